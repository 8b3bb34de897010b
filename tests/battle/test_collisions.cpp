// The collision pass: the shape test, the hit rule's steps, the clash passes,
// grazes, the knock-out and the list-walk rules.
#include <gtest/gtest.h>

#include "tests/list_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/battle_scene.h"
#include "battle/bullets.h"
#include "battle/collisions.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/hit_codes.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/game.h"
#include "core/mathutil.h"

namespace {

// Starts each test from the same battle: two fighters of one character in versus mode, where life
// can fall to 0. The seed is set after the reset, so the battle's random draws begin from the same
// point each time.
void ResetBattle() {
  ResetFightingBattle(CHAR_MIRELA, CHAR_MIRELA, MODE_VERSUS);
  SeedRandom(777);
}

// The battle lives in globals such as gPlayers, gBullets and gHitAreas, so a test would see the
// records of the one before it without this reset. Table tests that loop over cases call
// ResetBattle again for each case.
class CollisionTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetBattle(); }
};

// A plain shot record at pos, owned by owner, with a radius.
Bullet MakeBullet(i32 owner, f32 x, f32 y, i32 damage, u8 vanish, f32 radius = 5.0f) {
  // Value initialisation zeroes the fields not set below, among them the half width and half
  // height of hitShape and the grazed flag.
  Bullet b{};
  b.kind = 101;
  b.owner = owner;
  // Players are numbered 0 and 1, so 1 - owner is the opponent.
  b.target = 1 - owner;
  // 1 makes a shot that is erased once it hits; 0 makes a persistent one that hits and stays in
  // the list.
  b.vanishOnHit = vanish;
  b.knocksBack = 1;
  // All three positions are equal, so the shot has no path this frame and cannot cross a trail.
  // Mover pulls prevPos and movedPos apart to make one that can.
  b.pos[0] = b.prevPos[0] = b.movedPos[0] = x;
  b.pos[1] = b.prevPos[1] = b.movedPos[1] = y;
  b.hitShape[2] = radius;
  // Against a heavy bullet this same number is taken off its strength.
  b.damage = damage;
  b.knockSpeed = 3.0f;
  return b;
}

// Strength and damage do separate jobs. Strength is what clashes wear down until the record goes;
// damage is what it takes from a player's life or from another heavy bullet's strength.
HeavyBullet MakeHeavy(i32 kind, i32 owner, f32 x, f32 y, i32 strength, i32 damage, f32 radius = 10.0f) {
  HeavyBullet h{};
  h.kind = kind;
  h.owner = owner;
  h.target = 1 - owner;
  h.strength = strength;
  h.damage = damage;
  h.knockSpeed = 2.0f;
  h.knocksBack = 1;
  // As with MakeBullet, equal positions give a standing object. A test that wants a graze sets
  // prevPos afterwards.
  h.pos[0] = h.prevPos[0] = h.movedPos[0] = x;
  h.pos[1] = h.prevPos[1] = h.movedPos[1] = y;
  h.hitShape[2] = radius;
  return h;
}

// ---------------------------------------------------------------- shape test

struct ShapeCase {
  const char* name;
  // Centres of the two shapes, A first and then B.
  f32 ax, ay, bx, by;
  // Each triple is half width, half height, radius. A radius acts as a square's half side in the
  // square test and as a circle against a rectangle. With neither half width nor radius there is
  // no shape at all.
  f32 a[3], b[3];
  // Radians. They turn the rectangles only: a 10 by 2 half-size rectangle turned by kPi / 2
  // reaches 2 along x, so against an unturned one the limit is 10 + 2 = 12, and 11 hits while 12.5
  // misses.
  f32 angleA, angleB;
  bool hit;
};

// The cases walk through square against square, rectangle against rectangle and circle against
// rectangle, with pairs on both sides of a limit. For circle and rectangle that limit is 5 + 2 =
// 7, so 6.9 hits and 7.5 misses. With A as {20, 1, 1}, a centre 15 away is beyond the squares' 1 +
// 1 = 2 but inside the half width of 20, so a failed square test must not end the search.
TEST(HitShapes, TouchingNearMissAndTheCascade) {
  // The smallest float above 15. Touching at exactly 10 + 5 counts as a hit, so this value pins
  // the comparison as inclusive.
  const f32 justOver = std::nextafter(15.0f, 100.0f);
  const ShapeCase cases[] = {
      {"squares touch at rA + rB on both axes", 0, 0, 15, 15, {0, 0, 10}, {0, 0, 5}, 0, 0, true},
      {"square corner counts beyond the distance", 0, 0, 14, -14, {0, 0, 10}, {0, 0, 5}, 0, 0, true},
      {"one ulp past the square", 0, 0, justOver, 0, {0, 0, 10}, {0, 0, 5}, 0, 0, false},
      {"rectangles overlap", 0, 0, 19, 0, {10, 2, 0}, {10, 2, 0}, 0, 0, true},
      {"rectangles apart", 0, 0, 25, 0, {10, 2, 0}, {10, 2, 0}, 0, 0, false},
      {"turned rectangle reaches", 0, 0, 11, 0, {10, 2, 0}, {10, 2, 0}, 0, kPi / 2, true},
      {"turned rectangle misses", 0, 0, 12.5f, 0, {10, 2, 0}, {10, 2, 0}, 0, kPi / 2, false},
      {"rectangle turned by A's angle", 0, 0, 0, 15, {20, 1, 0}, {0, 0, 2}, kPi / 2, 0, true},
      {"circle A overlaps rectangle B", 0, 0, 0, 6.9f, {0, 0, 5}, {10, 2, 0}, 0, 0, true},
      {"circle A misses rectangle B", 0, 0, 0, 7.5f, {0, 0, 5}, {10, 2, 0}, 0, 0, false},
      {"circle B inside rectangle A", 0, 0, 15, 0, {20, 1, 1}, {0, 0, 1}, 0, 0, true},
      {"square fails, rectangle of A still tested", 0, 0, 15, 0, {20, 1, 1}, {0, 0, 1}, 0, 0, true},
      {"empty shape touches nothing", 0, 0, 0, 0, {0, 0, 0}, {0, 0, 50}, 0, 0, false},
      {"half height alone is no shape", 0, 0, 0, 0, {0, 30, 0}, {0, 30, 0}, 0, 0, false},
      {"both empty", 0, 0, 0, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, false},
  };
  for (const ShapeCase& c : cases) {
    const f32 pa[2] = {c.ax, c.ay}, pb[2] = {c.bx, c.by};
    EXPECT_EQ(TestHitShapes(pa, pb, c.a, c.b, c.angleA, c.angleB), c.hit) << c.name;
    // Swapping the shapes together with their positions and angles must not change the answer;
    // callers may pass the two objects in either order.
    EXPECT_EQ(TestHitShapes(pb, pa, c.b, c.a, c.angleB, c.angleA), c.hit) << c.name << " (swapped)";
  }
}

// ---------------------------------------------------------------- hit rule

struct HitCase {
  const char* name;
  i32 victim;  // k
  i32 victimState;
  // Any value other than 0 blocks the hit, negative ones too: both 60 and -100 leave life at 6000.
  i32 victimInvincible;
  // An attacker with a non-zero timer still deals damage and builds the combo but gets no gauge;
  // the victim's 0.01 is paid as usual.
  i32 attackerInvincible;
  // The victim's heat adds to the damage taken: 100 at heat 1.5 costs 100 + 150 = 250. The product
  // is cut to a whole number before it is added, so 65 at 0.33 gives 21.45, then 21, and 86 in
  // total.
  f32 heat;
  // Hard doubles the base only, and only when the victim is index 0: 2 * 100 + 100 * 1.5 = 350.
  // The heat share is still worked out from the undoubled 100.
  i32 difficulty;
  // In practice a hit that would take life to 0 or below leaves 1, and the victim goes to the hit
  // state instead of down. In versus life stops at 0, and exactly 0 already means down.
  i32 mode;
  // The kind decides the attacker's gain, 0.05 for kind 11 but 0.01 for 201, and whether the
  // victim is knocked back. Kind 540 does not knock back, so a walking victim keeps its state, and
  // it passes a dashing one by.
  i32 kind;  // HitArea kind (radius made 80 when it has none)
  i32 damage;
  i32 victimLife;
  // Being hit ends the victim's own combo: 30 becomes -1. A blocked hit leaves the timer alone.
  i32 victimComboTimer;
  // A timer below 0 means no running combo, so the next hit starts a new one at 120 with one hit.
  // A running combo keeps its timer but never less than 100: 110 stays 110 and 40 is raised to
  // 100.
  i32 comboTimer, comboDamage, comboHits, bestDamage, bestHits;  // attacker before
  // expected
  bool hit;
  i32 life;
  i32 state;
  // Both gauges start at 0 after the reset, so these are also the gains of the single hit.
  f32 attackerGauge, victimGauge;
  i32 victimComboTimerAfter;
  // The best pair is replaced only by a strictly larger damage total. 50 + 50 only ties a best of
  // 100, so best hits stays 1 although the combo now has 4. Combo damage counts in full even past
  // the life left: 100 against a life of 50 adds 100.
  i32 comboTimerAfter, comboDamageAfter, comboHitsAfter, bestDamageAfter, bestHitsAfter;
};

constexpr i32 N = PSTATE_NEUTRAL, H = PSTATE_HIT, D = PSTATE_DOWN, S = PSTATE_SHIELD, DA = PSTATE_DASH;
constexpr i32 NORMAL = DIFFICULTY_NORMAL, HARD = DIFFICULTY_HARD;
constexpr i32 VS = MODE_VERSUS, PR = MODE_PRACTICE;

// Rows are positional, one value per HitCase field in declaration order, so a field added in the
// middle shifts the meaning of what follows it in each row. Rows with hit set to false expect
// life, gauges and combo numbers unchanged.
const HitCase kHitCases[] = {
    {"plain first hit",
     1,
     N,
     0,
     0,
     0,
     NORMAL,
     VS,
     11,
     100,
     6000,
     0,
     -1,
     -1,
     -1,
     0,
     0,
     true,
     5900,
     H,
     0.05f,
     0.01f,
     -1,
     120,
     100,
     1,
     100,
     1},
    {"invincible +60",
     1,
     N,
     60,
     0,
     0,
     NORMAL,
     VS,
     11,
     100,
     6000,
     0,
     -1,
     -1,
     -1,
     0,
     0,
     false,
     6000,
     N,
     0,
     0,
     0,
     -1,
     -1,
     -1,
     0,
     0},
    {"invincible -100",
     1,
     N,
     -100,
     0,
     0,
     NORMAL,
     VS,
     11,
     100,
     6000,
     0,
     -1,
     -1,
     -1,
     0,
     0,
     false,
     6000,
     N,
     0,
     0,
     0,
     -1,
     -1,
     -1,
     0,
     0},
    {"shield counter (invincible 60)",
     0,
     S,
     60,
     0,
     0,
     NORMAL,
     VS,
     11,
     100,
     6000,
     0,
     -1,
     -1,
     -1,
     0,
     0,
     false,
     6000,
     S,
     0,
     0,
     0,
     -1,
     -1,
     -1,
     0,
     0},
    {"heat 1.5", 1, N, 0,    0,    1.5f, NORMAL, VS,    11, 100, 6000, 0, -1,  -1,
     -1,         0, 0, true, 5750, H,    0.05f,  0.01f, -1, 120, 250,  1, 250, 1},
    {"hard doubles base for player 1",
     0,
     N,
     0,
     0,
     1.5f,
     HARD,
     VS,
     11,
     100,
     6000,
     0,
     -1,
     -1,
     -1,
     0,
     0,
     true,
     5650,
     H,
     0.05f,
     0.01f,
     -1,
     120,
     350,
     1,
     350,
     1},
    {"hard spares player 2",
     1,
     N,
     0,
     0,
     1.5f,
     HARD,
     VS,
     11,
     100,
     6000,
     0,
     -1,
     -1,
     -1,
     0,
     0,
     true,
     5750,
     H,
     0.05f,
     0.01f,
     -1,
     120,
     250,
     1,
     250,
     1},
    {"heat product truncates",
     1,
     N,
     0,
     0,
     0.33f,
     NORMAL,
     VS,
     11,
     65,
     6000,
     0,
     -1,
     -1,
     -1,
     0,
     0,
     true,
     6000 - 86,
     H,
     0.05f,
     0.01f,
     -1,
     120,
     86,
     1,
     86,
     1},
    {"combo continues at 110",
     1,
     N,
     0,
     0,
     0,
     NORMAL,
     VS,
     11,
     50,
     6000,
     0,
     110,
     100,
     1,
     100,
     1,
     true,
     5950,
     H,
     0.05f,
     0.01f,
     -1,
     110,
     150,
     2,
     150,
     2},
    {"combo continues at 40: raised to 100",
     1,
     N,
     0,
     0,
     0,
     NORMAL,
     VS,
     11,
     50,
     6000,
     0,
     40,
     100,
     1,
     100,
     1,
     true,
     5950,
     H,
     0.05f,
     0.01f,
     -1,
     100,
     150,
     2,
     150,
     2},
    {"combo restarts below 0",
     1,
     N,
     0,
     0,
     0,
     NORMAL,
     VS,
     11,
     50,
     6000,
     0,
     -2,
     900,
     9,
     900,
     9,
     true,
     5950,
     H,
     0.05f,
     0.01f,
     -1,
     120,
     50,
     1,
     900,
     9},
    {"best combo needs strictly more damage",
     1,
     N,
     0,
     0,
     0,
     NORMAL,
     VS,
     11,
     50,
     6000,
     0,
     50,
     50,
     3,
     100,
     1,
     true,
     5950,
     H,
     0.05f,
     0.01f,
     -1,
     100,
     100,
     4,
     100,
     1},
    {"victim's own combo ends",
     1,
     N,
     0,
     0,
     0,
     NORMAL,
     VS,
     11,
     10,
     6000,
     30,
     -1,
     -1,
     -1,
     0,
     0,
     true,
     5990,
     H,
     0.05f,
     0.01f,
     -1,
     120,
     10,
     1,
     10,
     1},
    {"invincible attacker gains nothing",
     1,
     N,
     0,
     -30,
     0,
     NORMAL,
     VS,
     11,
     10,
     6000,
     0,
     -1,
     -1,
     -1,
     0,
     0,
     true,
     5990,
     H,
     0.0f,
     0.01f,
     -1,
     120,
     10,
     1,
     10,
     1},
    {"kind 201 gains 0.01",
     1,
     N,
     0,
     0,
     0,
     NORMAL,
     VS,
     201,
     30,
     6000,
     0,
     -1,
     -1,
     -1,
     0,
     0,
     true,
     5970,
     H,
     0.01f,
     0.01f,
     -1,
     120,
     30,
     1,
     30,
     1},
    {"non-knocking hit keeps a dash",
     1,
     DA,
     0,
     0,
     0,
     NORMAL,
     VS,
     540,
     10,
     6000,
     0,
     -1,
     -1,
     -1,
     0,
     0,
     false,
     6000,
     DA,
     0,
     0,
     0,
     -1,
     -1,
     -1,
     0,
     0},  // 540 spares the dash
    {"non-knocking hit keeps a walk",
     1,
     N,
     0,
     0,
     0,
     NORMAL,
     VS,
     540,
     10,
     6000,
     0,
     -1,
     -1,
     -1,
     0,
     0,
     true,
     5990,
     N,
     0.05f,
     0.01f,
     -1,
     120,
     10,
     1,
     10,
     1},
    {"knock-out", 1, N, 0,    0, 0, NORMAL, VS,    11, 100, 50,  0, -1,  -1,
     -1,          0, 0, true, 0, D, 0.05f,  0.01f, -1, 120, 100, 1, 100, 1},
    {"practice floors life at 1",
     1,
     N,
     0,
     0,
     0,
     NORMAL,
     PR,
     11,
     100,
     50,
     0,
     -1,
     -1,
     -1,
     0,
     0,
     true,
     1,
     H,
     0.05f,
     0.01f,
     -1,
     120,
     100,
     1,
     100,
     1},
    {"exactly 0 life is down",
     0,
     N,
     0,
     0,
     0,
     NORMAL,
     VS,
     11,
     100,
     100,
     0,
     -1,
     -1,
     -1,
     0,
     0,
     true,
     0,
     D,
     0.05f,
     0.01f,
     -1,
     120,
     100,
     1,
     100,
     1},
};

// Each row sets up both players, puts one hit area of the attacker on the victim and runs the
// whole pass, so the expected numbers cover the rule from the invincibility check to the combo
// records.
TEST_F(CollisionTest, HitRuleStepsInOrder) {
  for (const HitCase& c : kHitCases) {
    SCOPED_TRACE(c.name);
    ResetBattle();
    const i32 k = c.victim, a = 1 - k;
    PlayerRecord& v = gPlayers[k];
    PlayerRecord& at = gPlayers[a];
    v.state = c.victimState;
    // A non-zero start, so that the later check for 0 proves that the knock-back reset it.
    v.stateTimer = 7;
    v.invincibleTimer = c.victimInvincible;
    v.heat = c.heat;
    v.life = c.victimLife;
    v.comboTimer = c.victimComboTimer;
    at.invincibleTimer = c.attackerInvincible;
    at.comboTimer = c.comboTimer;
    at.comboDamage = c.comboDamage;
    at.comboHits = c.comboHits;
    at.bestComboDamage = c.bestDamage;
    at.bestComboHits = c.bestHits;
    gDifficulty = c.difficulty;
    gGameMode = c.mode;
    // The area is centred on the victim, so position never decides the outcome; only the rule
    // under test does.
    const f32 pos[2] = {v.x, v.y};
    const i32 h = SpawnHitArea(c.kind, 0.5f, pos, a);
    ASSERT_GE(h, 0);
    // The table's damage replaces the one that comes with the kind, which keeps the sums
    // independent of the kind's own data.
    gHitAreas[h].damage = c.damage;
    // Gives kinds without a radius one large enough to reach, as an empty shape touches nothing.
    if (gHitAreas[h].hitShape[2] == 0.0f) gHitAreas[h].hitShape[2] = 80.0f;
    RunCollisions();
    EXPECT_EQ(v.life, c.life);
    EXPECT_EQ(v.state, c.state);
    // The reset leaves the last hit code at none, so a blocked hit must not write one.
    EXPECT_EQ(v.lastHitCode, c.hit ? HitCode(HIT_CODE_HIT_AREA, c.kind) : HIT_CODE_NONE);
    EXPECT_EQ(at.gauge, c.attackerGauge);
    EXPECT_EQ(v.gauge, c.victimGauge);
    EXPECT_EQ(v.comboTimer, c.victimComboTimerAfter);
    EXPECT_EQ(at.comboTimer, c.comboTimerAfter);
    EXPECT_EQ(at.comboDamage, c.comboDamageAfter);
    EXPECT_EQ(at.comboHits, c.comboHitsAfter);
    EXPECT_EQ(at.bestComboDamage, c.bestDamageAfter);
    EXPECT_EQ(at.bestComboHits, c.bestHitsAfter);
    // Only a knocked-back victim takes over the area's angle and speed. Knocked-out victims and
    // those hit by a non-knocking kind are left out here.
    if (c.hit && c.state == H) {
      EXPECT_EQ(v.aim, 0.5f);
      EXPECT_EQ(v.moveAngle, static_cast<f64>(0.5f));
      // The area can still be read by its index after the pass because RunCollisions does not
      // erase hit areas.
      EXPECT_EQ(v.moveSpeed, static_cast<f64>(gHitAreas[h].knockSpeed));
      EXPECT_EQ(v.stateTimer, 0);
    }
  }
}

// The aim keeps the raw angle of 4.0, while the move angle is brought back by one full turn, to
// about -2.28. The subtraction is done in f64, so the expected value is built from widened
// operands to match exactly.
TEST_F(CollisionTest, KnockBackWrapsTheMoveAngleOnce) {
  const f32 pos[2] = {gPlayers[1].x, gPlayers[1].y};
  const i32 h = SpawnHitArea(11, 4.0f, pos, 0);
  RunCollisions();
  EXPECT_EQ(gPlayers[1].aim, 4.0f);
  EXPECT_EQ(gPlayers[1].moveAngle, static_cast<f64>(4.0f) - static_cast<f64>(kTwoPi));
  EXPECT_EQ(h, 0);
  EXPECT_EQ(gHitAreas.size(), 1u) << "hit areas are never erased by the pass";
}

// The shape is rebuilt on each pass from the current state: a dash gives an 8 by 2 half-size
// rectangle, neutral a radius of 8, and an invincible player an empty shape that nothing can
// touch. The second pass shows that no value of the first is left behind.
TEST_F(CollisionTest, PlayerHitShapesByState) {
  gPlayers[0].state = PSTATE_DASH;
  gPlayers[1].invincibleTimer = 5;
  RunCollisions();
  EXPECT_EQ(gPlayers[0].hitShape[0], 8.0f);
  EXPECT_EQ(gPlayers[0].hitShape[1], 2.0f);
  EXPECT_EQ(gPlayers[0].hitShape[2], 0.0f);
  EXPECT_EQ(gPlayers[1].hitShape[0], 0.0f);
  EXPECT_EQ(gPlayers[1].hitShape[2], 0.0f);
  gPlayers[0].state = PSTATE_NEUTRAL;
  gPlayers[1].invincibleTimer = 0;
  RunCollisions();
  EXPECT_EQ(gPlayers[0].hitShape[0], 0.0f);
  EXPECT_EQ(gPlayers[0].hitShape[2], 8.0f);
  EXPECT_EQ(gPlayers[1].hitShape[2], 8.0f);
}

// The check for a downed player is not repeated between the two victims. If it were, the first
// knock-out would spare the other player and a double knock-out could not happen.
TEST_F(CollisionTest, BothPlayersCanGoDownInOnePass) {
  gPlayers[0].life = 10;
  gPlayers[1].life = 10;
  const f32 p0[2] = {gPlayers[0].x, gPlayers[0].y}, p1[2] = {gPlayers[1].x, gPlayers[1].y};
  SpawnHitArea(11, 0, p0, 1);
  SpawnHitArea(11, 0, p1, 0);
  RunCollisions();
  EXPECT_EQ(gPlayers[0].state, PSTATE_DOWN);
  EXPECT_EQ(gPlayers[1].state, PSTATE_DOWN);
  EXPECT_EQ(gPlayers[0].life, 0);
  EXPECT_EQ(gPlayers[1].life, 0);
}

// Nothing is spawned here, so the floor of 1 is applied by the pass itself and not only by a hit;
// even -500 comes back to 1.
TEST_F(CollisionTest, PracticeKeepsBothAtLifeOne) {
  gGameMode = MODE_PRACTICE;
  gPlayers[0].life = -500;
  gPlayers[1].life = 0;
  RunCollisions();
  EXPECT_EQ(gPlayers[0].life, 1);
  EXPECT_EQ(gPlayers[1].life, 1);
  EXPECT_NE(gPlayers[0].state, PSTATE_DOWN);
  EXPECT_NE(gPlayers[1].state, PSTATE_DOWN);
}

// A bullet, a heavy bullet and a hit area of player index 1 all lie on that same player, and none
// may take life or be used up.
TEST_F(CollisionTest, ObjectsNeverHitTheirOwner) {
  gBullets.push_back(MakeBullet(1, 100, 0, 100, 1));
  gHeavyBullets.push_back(MakeHeavy(801, 1, 100, 0, 100, 100));
  const f32 p1[2] = {100, 0};
  SpawnHitArea(11, 0, p1, 1);
  RunCollisions();
  EXPECT_EQ(gPlayers[1].life, 6000);
  EXPECT_EQ(gBullets.size(), 1u);
  EXPECT_EQ(gHeavyBullets.size(), 1u);
}

TEST_F(CollisionTest, DashingPlayerDodgesBulletsButNotHeavyBulletsAndAreas) {
  gPlayers[1].state = PSTATE_DASH;
  gBullets.push_back(MakeBullet(0, 100, 0, 100, 1));
  RunCollisions();
  EXPECT_EQ(gPlayers[1].life, 6000);
  // A dodged bullet stays in the list, so the second pass below meets it again.
  EXPECT_EQ(gBullets.size(), 1u);

  // A heavy bullet knocks it out of the dash; a spareDash area later in the pass then hits.
  gHeavyBullets.push_back(MakeHeavy(801, 0, 100, 0, 100, 100));
  const f32 p1[2] = {100, 0};
  SpawnHitArea(310, 0, p1, 0);
  RunCollisions();
  // Order matters: bullets come first and are skipped while the dash lasts, then the heavy bullet
  // takes 100 and ends the dash, then the area takes 20. With the areas before the heavy bullets,
  // the dash would still hold and the 20 would be missing.
  EXPECT_EQ(gPlayers[1].life, 6000 - 100 - 20);
  EXPECT_EQ(gPlayers[1].lastHitCode, HitCode(HIT_CODE_HIT_AREA, 310));
  EXPECT_EQ(gBullets.size(), 1u) << "the bullet pass was skipped as it began";
}

// Variants 0 and 1 stop hits but let heavy bullets clash; variant 2, the battle being over, stops
// the clashes as well.
TEST_F(CollisionTest, DownOrTimeUpStopsHitsButNotClashes) {
  for (i32 variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    ResetBattle();
    if (variant == 0) gPlayers[0].state = PSTATE_DOWN;
    if (variant == 1) gTimeLeft = 0;
    if (variant == 2) gBattleOver = 1;
    // Above the cap of 3 on purpose: the value surviving shows that the pass ended before the
    // capping step.
    gPlayers[1].gauge = 3.5f;
    gHeavyBullets.push_back(MakeHeavy(801, 0, 0, 0, 100, 30));
    gHeavyBullets.push_back(MakeHeavy(802, 1, 5, 0, 100, 40));
    gBullets.push_back(MakeBullet(0, 100, 0, 100, 1));
    RunCollisions();
    EXPECT_EQ(gPlayers[1].life, 6000);
    EXPECT_EQ(gPlayers[1].gauge, 3.5f);
    ASSERT_EQ(gHeavyBullets.size(), 2u);
    // Each loses the other's damage: 100 - 40 = 60 here and 100 - 30 = 70 below.
    EXPECT_EQ(gHeavyBullets[0].strength, variant == 2 ? 100 : 60);
    EXPECT_EQ(gHeavyBullets[1].strength, variant == 2 ? 100 : 70);
  }
  // A pass that gets past the stop caps the gauge.
  ResetBattle();
  gPlayers[1].gauge = 3.5f;
  RunCollisions();
  EXPECT_EQ(gPlayers[1].gauge, 3.0f);
}

// ---------------------------------------------------------------- clashes

TEST_F(CollisionTest, BulletOfThirtyAgainstHeavyOfTwenty) {
  gPlayers[0].x = -300;
  gHeavyBullets.push_back(MakeHeavy(801, 1, 0, 0, 20, 50));
  gBullets.push_back(MakeBullet(0, 0, 0, 30, 1));
  CollideBulletsWithHeavyBullets();
  ASSERT_GE(gBullets.size(), 1u);
  // A bullet that wears a heavy bullet out flies on with its damage undiminished: the 20 of
  // strength it used up is not taken from its 30.
  EXPECT_EQ(gBullets[0].damage, 30);
  EXPECT_EQ(gBullets[0].owner, 0);
  for (const HeavyBullet& h : gHeavyBullets) EXPECT_FALSE(h.kind == 801 && h.owner == 1);
  // The gain goes to the owner of the shot that finished the heavy bullet. A heavy bullet that
  // survives pays nothing, as the next test shows.
  EXPECT_EQ(gPlayers[0].gauge, 0.02f);
}

TEST_F(CollisionTest, SurvivingHeavyBulletStopsAVanishingBullet) {
  gHeavyBullets.push_back(MakeHeavy(801, 1, 0, 0, 100, 50));
  gBullets.push_back(MakeBullet(0, 0, 0, 30, 1));
  gBullets.push_back(MakeBullet(0, 0, 0, 30, 0));  // persistent: wears and stays
  gBullets.push_back(MakeBullet(0, 1, 0, 30, 1));
  CollideBulletsWithHeavyBullets();
  // All three shots wear it, the persistent one too: 100 - 3 * 30 = 10.
  EXPECT_EQ(gHeavyBullets[0].strength, 10);
  size_t shots = 0;
  for (const Bullet& b : gBullets)
    if (b.kind == 101) ++shots;
  EXPECT_EQ(shots, 1u);  // the two vanishing ones are gone, none skipped
  EXPECT_EQ(gBullets[0].vanishOnHit, 0);
  EXPECT_EQ(gPlayers[0].gauge, 0.0f);
}

// A reflector of kind 620 replaces each vanishing enemy shot by one of kind 611 that has the
// reflector's owner and angle. It loses no strength, and neither player gains gauge.
TEST_F(CollisionTest, ReflectorTurnsVanishingShotsBack) {
  gHeavyBullets.push_back(MakeHeavy(620, 1, 0, 0, 50, 10));
  gHeavyBullets[0].angle = 1.25f;
  gBullets.push_back(MakeBullet(0, 3, 0, 30, 1));
  gBullets.push_back(MakeBullet(0, 4, 0, 30, 0));  // a laser: ignored
  gBullets.push_back(MakeBullet(0, -3, 0, 30, 1));
  CollideBulletsWithHeavyBullets();
  EXPECT_EQ(gHeavyBullets[0].strength, 50);
  i32 reflected = 0, mine = 0;
  for (const Bullet& b : gBullets) {
    if (b.kind == 611) {
      ++reflected;
      EXPECT_EQ(b.owner, 1);
      EXPECT_EQ(b.angle, 1.25f);
    }
    if (b.kind == 101 && b.owner == 0) ++mine;
  }
  EXPECT_EQ(reflected, 2);
  EXPECT_EQ(mine, 1);
  EXPECT_EQ(std::count_if(gEffects.begin(), gEffects.end(), [](const Effect& e) { return e.kind == 620; }), 2);
  EXPECT_EQ(gPlayers[0].gauge, 0.0f);
  EXPECT_EQ(gPlayers[1].gauge, 0.0f);
}

// Both must take their damage before either is removed, otherwise the one handled second would
// survive. With strength 10 against damage 50 both go, and each owner gains 0.02.
TEST_F(CollisionTest, TwoHeavyBulletsWearEachOtherOut) {
  gHeavyBullets.push_back(MakeHeavy(801, 0, 0, 0, 10, 50));
  gHeavyBullets.push_back(MakeHeavy(801, 1, 5, 0, 10, 50));
  CollideHeavyBullets();
  for (const HeavyBullet& h : gHeavyBullets) EXPECT_NE(h.kind, 801);
  EXPECT_EQ(gPlayers[0].gauge, 0.02f);
  EXPECT_EQ(gPlayers[1].gauge, 0.02f);
}

TEST_F(CollisionTest, HeavyBulletWithoutHeightOrRadiusDoesNotClash) {
  HeavyBullet flat = MakeHeavy(801, 0, 0, 0, 10, 50, 0.0f);
  flat.hitShape[0] = 30.0f;  // half width only
  gHeavyBullets.push_back(flat);
  const f32 at[2] = {0, 0};
  // The area deals 110, so strength 10 would be gone if the two clashed.
  SpawnHitArea(11, 0, at, 1);
  CollideHitAreasWithHeavyBullets();
  ASSERT_EQ(gHeavyBullets.size(), 1u);
  EXPECT_EQ(gHeavyBullets[0].strength, 10);
}

TEST_F(CollisionTest, HitAreasWearHeavyBulletsAndStay) {
  // Falls to 150 - 110 = 40 on the first area and below 0 on the second.
  gHeavyBullets.push_back(MakeHeavy(801, 0, 0, 0, 150, 50));
  gHeavyBullets.push_back(MakeHeavy(802, 0, 3, 0, 300, 50));
  const f32 at[2] = {0, 0};
  SpawnHitArea(11, 0, at, 1);  // damage 110
  SpawnHitArea(11, 0, at, 1);
  CollideHitAreasWithHeavyBullets();
  // The first wears out on the second area; the second survives both.
  bool first = false;
  for (const HeavyBullet& h : gHeavyBullets) {
    if (h.kind == 801 && h.owner == 0) first = true;
    if (h.kind == 802 && h.owner == 0) {
      EXPECT_EQ(h.strength, 300 - 220);
    }
  }
  EXPECT_FALSE(first);
  EXPECT_EQ(gHitAreas.size(), 2u);
  EXPECT_EQ(gPlayers[1].gauge, 0.0f) << "wearing by hit areas gains nothing";
}

// ---------------------------------------------------------------- grazes

Effect MakeTrail(i32 owner, f32 x, f32 y, f32 angle, f32 alpha) {
  Effect e{};
  e.owner = owner;
  // The kind used here for a trail that enemy projectiles can graze.
  e.kind = 1002;
  e.pos[0] = x;
  e.pos[1] = y;
  e.angle = angle;
  e.alpha = alpha;
  e.size = 1.0f;
  return e;
}

// A shot that moved this frame from (x0, y) to (x1, y).
Bullet Mover(i32 owner, f32 x0, f32 x1, f32 y) {
  // Radius 0 makes the shape empty, so the shot can only graze and never hits a player or wears a
  // heavy bullet.
  Bullet b = MakeBullet(owner, x1, y, 10, 1, 0.0f);
  b.prevPos[0] = x0;
  b.movedPos[0] = x1;
  return b;
}

// A graze needs a true crossing of the shot's path and the trail's segment. Ending on the segment
// at x = 0, or passing through its end point at y = 50, does not count. Alpha must be at least
// 0.2, and the shot must belong to the other player.
TEST_F(CollisionTest, GrazeCrossingsTable) {
  struct Case {
    const char* name;
    f32 alpha;
    i32 bulletOwner;
    f32 x0, x1, y;
    bool grazed;
  };
  // Trail of player 1 at the origin, angle 0: its segment runs from (0, -50) to (0, 50).
  const Case cases[] = {
      {"crosses", 1.0f, 1, -5, 5, 0, true},
      {"crosses near the end", 0.2f, 1, -5, 5, 49, true},
      {"alpha 0.19 grazes nothing", 0.19f, 1, -5, 5, 0, false},
      {"own shot", 1.0f, 0, -5, 5, 0, false},
      {"touches the end point", 1.0f, 1, -5, 5, 50, false},
      {"stops on the segment", 1.0f, 1, -5, 0, 0, false},
      {"misses", 1.0f, 1, 1, 5, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetBattle();
    // Moves both players away from the origin, so the gauge can change through the graze alone.
    gPlayers[0].x = -300;
    gPlayers[1].x = 300;
    gEffects.push_back(MakeTrail(0, 0, 0, 0, c.alpha));
    gBullets.push_back(Mover(c.bulletOwner, c.x0, c.x1, c.y));
    RunCollisions();
    // A graze sets the flag, pays the trail's owner 0.03, and leaves four sparks and one graze
    // effect.
    EXPECT_EQ(gBullets[0].grazed, c.grazed ? 1 : 0);
    EXPECT_EQ(gPlayers[0].gauge, c.grazed ? 0.03f : 0.0f);
    EXPECT_EQ(gSparks.size(), c.grazed ? 4u : 0u);
    EXPECT_EQ(std::count_if(gEffects.begin(), gEffects.end(), [](const Effect& e) { return e.kind == EFFECT_GRAZE; }),
              c.grazed ? 1 : 0);
  }
}

// Two identical trails and two projectiles allow four crossings, but each projectile pays only
// once, hence two gains of 0.03.
TEST_F(CollisionTest, GrazeOncePerProjectileAndHeavyBulletsToo) {
  gPlayers[0].x = -300;
  gPlayers[1].x = 300;
  gEffects.push_back(MakeTrail(0, 0, 0, 0, 1.0f));
  gEffects.push_back(MakeTrail(0, 0, 0, 0, 1.0f));
  gBullets.push_back(Mover(1, -5, 5, 0));
  HeavyBullet h = MakeHeavy(801, 1, 5, 10, 100, 10, 0.0f);
  h.prevPos[0] = -5;
  gHeavyBullets.push_back(h);
  RunCollisions();
  EXPECT_EQ(gBullets[0].grazed, 1);
  EXPECT_EQ(gHeavyBullets[0].grazed, 1);
  EXPECT_EQ(gPlayers[0].gauge, 0.03f + 0.03f);
  // Puts the path across the trails for the second pass, so that the grazed flag is what prevents
  // another gain.
  gBullets[0].prevPos[0] = -5;
  RunCollisions();
  EXPECT_EQ(gPlayers[0].gauge, 0.03f + 0.03f);
}

TEST_F(CollisionTest, GrazeSpawnsIntoFullStorageWithoutLosingTheWalk) {
  // Each graze appends an Effect to the list being walked; with no spare
  // capacity the first append moves the storage.
  gPlayers[0].x = -300;
  gPlayers[1].x = 300;
  gEffects.push_back(MakeTrail(0, 0, 0, 0, 1.0f));
  gEffects.push_back(MakeTrail(0, 100, 0, 0, 1.0f));
  // Asks the vector to drop spare capacity. A pointer or reference into gEffects kept across the
  // first append would then dangle, and the second trail would be read from freed memory.
  gEffects.shrink_to_fit();
  gBullets.push_back(Mover(1, -5, 5, 0));
  gBullets.push_back(Mover(1, 95, 105, 0));
  gBullets.shrink_to_fit();
  RunCollisions();
  EXPECT_EQ(gBullets[0].grazed, 1);
  EXPECT_EQ(gBullets[1].grazed, 1);
  EXPECT_EQ(gPlayers[0].gauge, 0.03f + 0.03f);
}

// The hit adds 0.05 to 2.99, giving 3.04, which the cap brings down to 3. Capping before the gain
// would leave the gauge above the limit.
TEST_F(CollisionTest, GaugeCapComesAfterAllGains) {
  gPlayers[0].gauge = 2.99f;
  const f32 p1[2] = {gPlayers[1].x, gPlayers[1].y};
  SpawnHitArea(11, 0, p1, 0);
  RunCollisions();
  EXPECT_EQ(gPlayers[0].gauge, 3.0f);
}

// ---------------------------------------------------------------- list walks

TEST_F(CollisionTest, ErasedShotsAreNotSteppedOver) {
  // Erasing moves the next shot into the freed place. A walk that stepped on regardless would hit
  // with the first and third shots only and count 2 hits instead of 4.
  for (i32 i = 0; i < 3; ++i) gBullets.push_back(MakeBullet(0, 100, 0, 10, 1));
  gBullets.push_back(MakeBullet(0, 100, 0, 10, 0));
  // Makes the first hit start a new combo, so comboHits counts exactly the hits of this walk.
  gPlayers[0].comboTimer = -1;
  CollideBulletsWithPlayer(1);
  EXPECT_EQ(gPlayers[1].comboTimer, -1);
  EXPECT_EQ(gPlayers[0].comboHits, 4);
  size_t left = 0;
  for (const Bullet& b : gBullets)
    if (b.kind == 101) ++left;
  EXPECT_EQ(left, 1u);
}

TEST_F(CollisionTest, ShotsAppendedDuringTheWalkAreVisited) {
  // The reflector appends shots of its owner; an enemy reflector further on
  // is then met by them in the same pass.
  gHeavyBullets.push_back(MakeHeavy(620, 1, 0, 0, 50, 10));
  // The order of the two reflectors matters. The shot of owner 0 becomes a 611 of owner 1 at the
  // first, then a 611 of owner 0 at the second, and there the exchange ends with one shot left.
  gHeavyBullets.push_back(MakeHeavy(620, 0, 0, 0, 50, 10));
  gBullets.push_back(MakeBullet(0, 0, 0, 30, 1));
  CollideBulletsWithHeavyBullets();
  i32 byOwner[2] = {0, 0};
  for (const Bullet& b : gBullets)
    if (b.kind == 611) ++byOwner[b.owner & 1];
  // Player 2's reflected shot was met by player 1's reflector in the same pass.
  EXPECT_EQ(byOwner[1], 0);
  EXPECT_EQ(byOwner[0], 1);
  EXPECT_EQ(std::count_if(gBullets.begin(), gBullets.end(), [](const Bullet& b) { return b.kind == 101; }), 0);
}

// ---------------------------------------------------------------- crowded frames

// The test's own choices, apart from the battle's generator.
struct Lcg {
  // Unsigned 32-bit state, so the multiplication in Next wraps by definition and the sequence is
  // the same for a given seed.
  u32 s;
  u32 Next() { return s = s * 1664525u + 1013904223u; }
  // Both ends are included: Range(0, 9) gives ten values. The low 8 bits are dropped because the
  // low bits of such a generator repeat after short periods. hi must not be below lo.
  i32 Range(i32 lo, i32 hi) { return lo + static_cast<i32>((Next() >> 8) % static_cast<u32>(hi - lo + 1)); }
  // Sixteen bits divided by 65535 give 0 to 1 with both ends possible, so lo and hi can both come
  // up.
  f32 Real(f32 lo, f32 hi) { return lo + (hi - lo) * static_cast<f32>((Next() >> 8) & 0xFFFF) / 65535.0f; }
};

// Holds 58 kinds. RunCrowd draws an index from 0 to 57, so that range has to change with the list.
const i32 kAreaKinds[] = {10,  11,  101, 102, 110, 120, 121, 122, 130, 201, 202, 203, 210, 211, 212,
                          213, 220, 221, 225, 301, 302, 310, 311, 312, 313, 320, 321, 401, 402, 420,
                          430, 501, 502, 503, 510, 511, 513, 514, 520, 521, 530, 540, 630, 635, 640,
                          650, 710, 711, 715, 720, 730, 740, 741, 801, 802, 820, 830, 831};

// Frames of spawning, moving and colliding; returns the state hash of each.
std::vector<u64> RunCrowd(u32 seed, i32 frames) {
  ResetBattle();
  gPlayers[0].charId = CHAR_PIM;
  gPlayers[1].charId = CHAR_QUIN;
  // Must follow ResetBattle, which sets a fixed seed of its own and would otherwise undo this one.
  SeedRandom(seed);
  Lcg pick{seed};
  std::vector<u64> hashes;
  for (i32 f = 0; f < frames; ++f) {
    for (i32 p = 0; p < 2; ++p) {
      PlayerRecord& r = gPlayers[p];
      r.x = pick.Real(-200, 200);
      r.y = pick.Real(-200, 200);
      r.aim = pick.Real(-3, 3);
      r.heat = pick.Real(0, 3);
      // Invincible in about one frame out of ten.
      r.invincibleTimer = pick.Range(0, 9) == 0 ? 30 : 0;
      // Drawn anew each frame, about one in five a dash, so a knock-out in one frame does not stop
      // the hits of the next.
      r.state = pick.Range(0, 4) == 0 ? PSTATE_DASH : PSTATE_NEUTRAL;
      r.comboTimer -= 2;
      // Refills life early, so that most frames go on taking damage instead of ending in a
      // knock-out.
      if (r.life < 1000) r.life = 6000;
      r.fighterMode = pick.Range(0, 1);
    }
    for (i32 n = 0; n < 4; ++n) {
      const i32 o = pick.Range(0, 1);
      const PlayerRecord& v = gPlayers[1 - o];
      // Within 30 of the opponent on each axis, so that many areas connect.
      const f32 at[2] = {v.x + pick.Real(-30, 30), v.y + pick.Real(-30, 30)};
      const i32 h = SpawnHitArea(kAreaKinds[pick.Range(0, 57)], pick.Real(-3, 3), at, o);
      // A shape with neither half width nor radius would touch nothing, so it is given a radius.
      if (gHitAreas[h].hitShape[0] == 0.0f && gHitAreas[h].hitShape[2] == 0.0f) gHitAreas[h].hitShape[2] = 40.0f;
    }
    for (i32 n = 0; n < 6; ++n) {
      const i32 o = pick.Range(0, 1);
      const f32 at[2] = {pick.Real(-250, 250), pick.Real(-250, 250)};
      // Spreads the kinds from 100 to 870; a draw of 3 and 45, for example, gives 345.
      const i32 kind = pick.Range(1, 8) * 100 + pick.Range(0, 70);
      if (pick.Range(0, 1))
        SpawnBullet(kind, pick.Real(-3, 3), at, o);
      else
        SpawnHeavyBullet(kind, pick.Real(-3, 3), at, o);
    }
    if (f % 3 == 0) {
      const i32 o = pick.Range(0, 1);
      const f32 at[2] = {gPlayers[o].x, gPlayers[o].y};
      // Kinds 1001 to 1008 include the 1002 that MakeTrail uses, so grazes can occur in the crowd
      // as well.
      SpawnEffect(1001 + pick.Range(0, 7), gPlayers[o].aim, at, o);
    }
    // Everything moves before the collision pass, because grazes are judged by the path travelled
    // in this frame.
    UpdateBullets();
    UpdateHeavyBullets();
    UpdateEffects();
    UpdateSparks();
    RunCollisions();
    for (PlayerRecord& r : gPlayers)
      if (r.state == PSTATE_DOWN) r.state = PSTATE_NEUTRAL;
    // One hash per frame, so a mismatch points to the first frame that went a different way.
    hashes.push_back(BattleStateHash());
    // The pass keeps hit areas, so without this the four spawned in each frame would pile up to
    // 1600 over 400 frames.
    ClearHitAreas();
  }
  return hashes;
}

TEST_F(CollisionTest, CrowdedFramesRepeatBitForBit) {
  for (u32 seed : {1u, 2024u}) {
    SCOPED_TRACE(seed);
    const std::vector<u64> first = RunCrowd(seed, 400);
    // Equal hashes would prove little if nothing had happened, so the first run must leave objects
    // behind and have hit both players.
    const size_t objects = gBullets.size() + gHeavyBullets.size() + gEffects.size() + gSparks.size();
    EXPECT_GT(objects, 0u);
    EXPECT_NE(gPlayers[0].lastHitCode, HIT_CODE_NONE);
    EXPECT_NE(gPlayers[1].lastHitCode, HIT_CODE_NONE);
    // The second run starts from the globals the first one left, so hashed state that ResetBattle
    // fails to restore shows up here, as does any dependence on something other than the seed.
    EXPECT_EQ(RunCrowd(seed, 400), first);
  }
}

}  // namespace
