// Bullets: every kind's spawn values, motion and end; impacts; the walk rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/game.h"
#include "tests/list_fixture.h"
#include "battle/bullets.h"
#include "battle/collisions.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/mathutil.h"

namespace {

// NaN compares unequal even to itself, so a field holding kNone has to be tested with std::isnan;
// an == test against it would fail for each row.
const f32 kNone = std::numeric_limits<f32>::quiet_NaN();
const f32 kOrigin[2] = {0.0f, 0.0f};

// SetUp calls this once per test, so tests that loop over rows call it again for each row.
// Otherwise bullets, effects, sparks or hit areas left by one row would upset the counts and
// indexes of the next. The fixed seed makes random values repeat from run to run.
void ResetLists() {
  ResetFightingBattle(1, 1, MODE_VERSUS);
  SeedRandom(2024);
}

class BulletTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLists(); }
};

// Expected state straight after SpawnBullet, before any update. The fields w, h and r are compared
// with hitShape[0], [1] and [2].
struct StartRow {
  i32 kind;
  f32 speed, speedDelta;
  f32 w, h, r;
  i32 damage;
  f32 knockSpeed;
  u8 vanishOnHit;
};

// Rows are filled by position, so the order must match StartRow. A zero shape or damage here
// describes the spawn only: 210 starts with no shape and is given one at age 10, and 830 has its
// radius of 160 replaced in its first update. Only 230, 730, 804 and 830 have vanishOnHit 0.
const StartRow kStartRows[] = {
    {101, 15, 0, 12, 6, 0, 120, 8, 1},  {102, 14, 0, 12, 6, 0, 60, 8, 1},   {103, 16, 0, 20, 10, 0, 140, 14, 1},
    {104, 16, 0, 0, 0, 0, 30, 10, 1},   {114, 0, 0, 0, 0, 0, 0, 8, 1},      {115, 0, 0, 0, 0, 0, 0, 8, 1},
    {120, 20, 0, 0, 0, 0, 0, 0, 1},     {121, 16, 0, 20, 60, 0, 120, 6, 1}, {210, 5, -0.1f, 0, 0, 0, 50, 3, 1},
    {211, 5, -0.1f, 0, 0, 0, 50, 3, 1}, {220, 5, 0, 0, 0, 0, 50, 8, 1},     {221, 5, 0, 0, 0, 0, 50, 8, 1},
    {230, 0, 0, 0, 0, 0, 0, 0, 0},      {301, 15, 0, 12, 6, 0, 80, 8, 1},   {302, 20, 0, 25, 12, 0, 200, 8, 1},
    {310, 20, 0, 0, 0, 0, 0, 0, 1},     {401, 12, 0, 0, 0, 10, 40, 8, 1},   {402, 14, 0, 0, 0, 8, 100, 8, 1},
    {403, 12, 0, 0, 0, 10, 50, 6, 1},   {411, 0, 0, 0, 0, 0, 10, 4, 1},     {420, 0, 0, 0, 0, 0, 0, 0, 1},
    {421, 0, 0, 0, 0, 0, 0, 0, 1},      {422, 0, 0, 0, 0, 0, 0, 0, 1},      {510, 12, 0, 10, 40, 0, 30, 6, 1},
    {512, 16, 0, 20, 8, 0, 50, 6, 1},   {520, 0, 0, 0, 0, 0, 0, 0, 1},      {610, -8, 0, 40, 5, 0, 60, 6, 1},
    {611, 16, 0, 20, 5, 0, 40, 6, 1},   {612, 16, 0, 20, 10, 0, 80, 6, 1},  {613, 16, 0, 20, 10, 0, 80, 6, 1},
    {650, 0, 0, 0, 0, 0, 0, 0, 1},      {701, 15, 0, 12, 6, 0, 120, 8, 1},  {702, 0, 0, 12, 6, 0, 120, 8, 1},
    {703, 0, 0, 12, 6, 0, 120, 8, 1},   {710, 0, 0, 0, 0, 0, 0, 0, 1},      {720, -8, 1.0f, 30, 8, 0, 60, 6, 1},
    {721, 0, 0, 30, 8, 0, 20, 2, 1},    {730, 0, 0, 0, 0, 0, 20, 2, 0},     {740, -5, 0, 0, 0, 0, 60, 6, 1},
    {741, 1, 0, 0, 0, 0, 60, 6, 1},     {750, 0, 0, 0, 0, 0, 0, 0, 1},      {760, 0, -0.1f, 0, 0, 0, 0, 0, 1},
    {761, 0, 0.1f, 0, 0, 0, 0, 0, 1},   {762, 0, -0.1f, 0, 0, 0, 0, 0, 1},  {763, 0, 0.1f, 0, 0, 0, 0, 0, 1},
    {770, 10, 0, 0, 0, 0, 60, 2, 1},    {801, 15, 0, 12, 6, 0, 120, 8, 1},  {802, 14, 0, 12, 6, 0, 60, 8, 1},
    {803, 16, 0, 20, 10, 0, 80, 8, 1},  {804, 6, 0, 0, 0, 0, 20, 6, 0},     {820, 0, 0, 0, 0, 0, 0, 0, 1},
    {830, 30, 0, 0, 0, 160, 75, 15, 0},
};

// Values are compared exactly, which works because a spawn copies them without arithmetic. Each
// kind is spawned for both owners, so a target or owner fixed at one player would show up.
TEST_F(BulletTest, EveryKindSpawnsWithItsStartingValues) {
  const f32 p[2] = {12.5f, -40.0f};
  for (const StartRow& r : kStartRows) {
    SCOPED_TRACE(r.kind);
    for (i32 owner = 0; owner < 2; ++owner) {
      // The list must be empty here, as the index returned by the spawn is expected to be 0.
      gBullets.clear();
      ASSERT_EQ(SpawnBullet(r.kind, 0.75f, p, owner), 0);
      ASSERT_EQ(gBullets.size(), 1u);
      const Bullet& b = gBullets[0];
      EXPECT_EQ(b.kind, r.kind);
      EXPECT_EQ(b.age, 0);
      // Players are numbered 0 and 1, so 1 - owner is the opponent.
      EXPECT_EQ(b.target, 1 - owner);
      EXPECT_EQ(b.grazed, 0);
      EXPECT_EQ(b.owner, owner);
      EXPECT_EQ(b.vanishOnHit, r.vanishOnHit);
      EXPECT_EQ(b.knocksBack, 1);
      for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(b.pos[k], p[k]);
        // The previous and moved positions start at the spawn point too, so a new bullet has no
        // leftover path from elsewhere.
        EXPECT_EQ(b.prevPos[k], p[k]);
        EXPECT_EQ(b.movedPos[k], p[k]);
      }
      EXPECT_EQ(b.angle, 0.75f);
      EXPECT_EQ(b.shapeAngle, 0.75f);
      EXPECT_EQ(b.speed, r.speed);
      EXPECT_EQ(b.speedDelta, r.speedDelta);
      EXPECT_EQ(b.hitShape[0], r.w);
      EXPECT_EQ(b.hitShape[1], r.h);
      EXPECT_EQ(b.hitShape[2], r.r);
      EXPECT_EQ(b.damage, r.damage);
      EXPECT_EQ(b.knockSpeed, r.knockSpeed);
    }
  }
}

// The return value is the last index of the list whether or not something was appended: -1 for an
// empty list, 1 once two bullets exist. A caller can't tell an unknown kind from a known one by a
// non-negative result alone.
TEST_F(BulletTest, UnknownKindsAppendNothingAndReturnTheLastIndex) {
  EXPECT_EQ(SpawnBullet(999, 0.0f, kOrigin, 0), -1);
  EXPECT_EQ(SpawnBullet(110, 0.0f, kOrigin, 0), -1);  // appended by hand, never spawned
  SpawnBullet(101, 0.0f, kOrigin, 0);
  SpawnBullet(101, 0.0f, kOrigin, 0);
  EXPECT_EQ(SpawnBullet(-1, 0.0f, kOrigin, 0), 1);
  EXPECT_EQ(gBullets.size(), 2u);
}

struct MotionRow {
  i32 kind;
  f32 x0;      // spawn x (y 0, angle 0, owner 0)
  f32 x3;      // x after three updates (kNone: not checked)
  f32 angle3;  // angle after three updates (kNone: not checked)
  i32 gone;    // update that removes it; -2: leaves the square within 450; 0: not checked
};

// Players at (-100, 0) and (100, 0): a shot from the origin along +x homes
// straight on until it passes the opponent.
const MotionRow kMotion[] = {
    {101, 0, 45, 0, -2},       {102, 0, 42, 0, -2},        {103, 0, 48, 0, 47},          {104, 0, 48, 0, 47},
    {114, 0, 0, 0, 101},       {115, 0, 0, 0, 101},        {120, 0, 60, 0, 20},          {121, 0, 48, 0, 20},
    {210, 0, 14.4f, 0, -2},    {211, 0, 14.4f, 0, -2},     {220, 0, kNone, 0.24f, 0},    {221, 0, kNone, 0.24f, 0},
    {230, 0, 0.3f, 0, 0},      {301, 0, 45, 0, 51},        {302, 0, 60, 0, 38},          {310, 0, 60, 0, 38},
    {401, 0, 36, 0, 63},       {402, 0, 42, 0, 54},        {403, 0, 33, 0, 75},          {411, 0, 0, 0, 41},
    {420, 0, 0, 0, 41},        {421, 0, 0, 0, 41},         {422, 0, 0, 0, 41},           {510, 0, 36, 0, -2},
    {512, 0, 45, 0, 72},       {520, 0, 0, 0, 401},        {610, 0, -12, 0, -2},         {611, 0, 42, 0, -2},
    {612, 0, 42, 0, -2},       {613, 0, 42, 0, -2},        {650, 0, 0, 0, 21},           {701, 0, 45, 0, -2},
    {702, 0, 0, 0, -2},        {703, 0, 0, 0, -2},         {710, 0, 0, 0, 101},          {720, 0, -19.2f, 0, 50},
    {721, 0, 3, 0, 40},        {730, 0, 0, 0, 100},        {740, -600, -614.4f, 0, 190}, {741, 0, kNone, 0.15f, -2},
    {750, 0, 0, 0, 100},       {760, 0, kNone, -0.3f, 26}, {761, 0, kNone, 0.3f, 26},    {762, 0, kNone, -0.3f, 26},
    {763, 0, kNone, 0.3f, 26}, {770, 0, 27, 0, 100},       {801, 0, 45, 0, -2},          {802, 0, 42, 0, 28},
    {803, 0, 48, 0, 47},       {804, 0, 18, 0, 31},        {820, 0, 0, 0, 31},           {830, 0, 90, 0, 26},
};

// Each row is checked in two stages: position and angle after three updates, then the update in
// which the bullet disappears. The players stay where the reset put them, so homing kinds have a
// fixed target.
TEST_F(BulletTest, EveryKindMovesAndEndsByItsRules) {
  for (const MotionRow& r : kMotion) {
    SCOPED_TRACE(r.kind);
    ResetLists();
    const f32 p[2] = {r.x0, 0.0f};
    SpawnBullet(r.kind, 0.0f, p, 0);
    for (int k = 0; k < 3; ++k) UpdateBullets();
    ASSERT_EQ(gBullets.size(), 1u);
    EXPECT_EQ(gBullets[0].age, 3);
    if (!std::isnan(r.x3)) {
      // The distance is the sum of the steps. A 101 covers 3 * 15 = 45, while a 210 loses 0.1
      // before each step and covers 4.9 + 4.8 + 4.7 = 14.4. The tolerance absorbs the rounding of
      // such sums.
      EXPECT_NEAR(gBullets[0].pos[0], r.x3, 1e-4f);
    }
    if (!std::isnan(r.angle3)) {
      EXPECT_NEAR(gBullets[0].angle, r.angle3, 1e-6f);
    }
    if (r.gone == 0) continue;
    // Stays -1 if the bullet outlives all 450 updates, which fails both kinds of check below.
    i32 gone = -1;
    f32 last[2] = {0, 0};
    // Counting starts at 4 because three updates have already run, so n is also the age the bullet
    // reaches in that update.
    for (i32 n = 4; n <= 450; ++n) {
      // The place is saved before the update, because a removed bullet can no longer be read
      // afterwards.
      last[0] = gBullets[0].pos[0];
      last[1] = gBullets[0].pos[1];
      UpdateBullets();
      if (gBullets.empty()) {
        gone = n;
        break;
      }
    }
    if (r.gone == -2) {
      ASSERT_GT(gone, 0) << "still flying";
      // It left by the bounds: its last place was near them.
      EXPECT_GT(std::max(std::fabs(last[0]), std::fabs(last[1])), 700.0f);
    } else {
      EXPECT_EQ(gone, r.gone);
    }
  }
}

// A negative age is a countdown. Each update raises it by one, and the bullet neither moves nor
// spawns an effect until the raised age reaches 0.
TEST_F(BulletTest, ADormantBulletWaitsAndIsUntouched) {
  SpawnBullet(101, 0.0f, kOrigin, 0);
  gBullets[0].age = -3;
  UpdateBullets();
  UpdateBullets();
  EXPECT_EQ(gBullets[0].age, -1);
  EXPECT_EQ(gBullets[0].pos[0], 0.0f);
  EXPECT_EQ(gEffects.size(), 0u);
  UpdateBullets();  // age 0: it acts and moves
  EXPECT_EQ(gBullets[0].age, 0);
  EXPECT_EQ(gBullets[0].pos[0], 15.0f);
  EXPECT_EQ(gEffects.size(), 1u);
  // Age -1 acts in the very next update.
  gBullets[0].age = -1;
  UpdateBullets();
  // The step from 15 to 30 shows that the age is raised first and tested afterwards; testing the
  // old value of -1 would have cost one more idle update.
  EXPECT_EQ(gBullets[0].pos[0], 30.0f);
}

// Erasing an element shifts the later ones down by one, so a walk that still advanced its index
// would miss the next bullet. The kind that ends must therefore come first in the list, with
// others behind it.
TEST_F(BulletTest, AnEraseInTheWalkDoesNotSkipTheNext) {
  SpawnBullet(121, 0.0f, kOrigin, 0);
  SpawnBullet(101, 0.0f, kOrigin, 0);
  SpawnBullet(101, 0.0f, kOrigin, 0);
  // A 121 ends when its age reaches 20, so 19 makes the coming update its last.
  gBullets[0].age = 19;  // erased in this update
  UpdateBullets();
  ASSERT_EQ(gBullets.size(), 2u);
  // Both remaining shots have age 1, so each was updated exactly once in the pass that erased the
  // one before them.
  EXPECT_EQ(gBullets[0].age, 1);
  EXPECT_EQ(gBullets[1].age, 1);
  // Bounds erase too: the first leaves, the second still moves.
  gBullets[0].pos[0] = 749.0f;
  UpdateBullets();
  ASSERT_EQ(gBullets.size(), 1u);
  // This is the former second shot. It has age 2 after two updates; had the erase made the walk
  // skip it, it would still be 1.
  EXPECT_EQ(gBullets[0].age, 2);
}

// The bounds are tested after the move and only for moving bullets. From 720 a step of 30 ends
// exactly on 750 and stays, from 720.5 it ends on 750.5 and goes, and from -780 it ends on -750
// and stays. The y axis has the same limit, so 760 is removed although the bullet moves along x.
TEST_F(BulletTest, BoundsAreStrictAndSpareStandingBullets) {
  struct Row {
    i32 kind;
    f32 x, y;
    bool stays;
  };
  // 820 stands (speed 0); 114 too; 830 moves 30 a frame.
  const Row rows[] = {
      {820, 900.0f, 0.0f, true},  {114, -2000.0f, 2000.0f, true}, {830, 720.0f, 0.0f, true},
      {830, 720.5f, 0.0f, false}, {830, -780.0f, 0.0f, true},     {830, 0.0f, 760.0f, false},
  };
  for (const Row& r : rows) {
    ResetLists();
    const f32 p[2] = {r.x, r.y};
    SpawnBullet(r.kind, 0.0f, p, 0);
    UpdateBullets();
    EXPECT_EQ(gBullets.size() == 1, r.stays) << r.kind << " at " << r.x << ", " << r.y;
  }
}

// The speed starts at -8 and gains 2 before each move, so the first step is -6, and after 14
// updates it reaches 20 and stays there. All values are whole numbers that a float holds exactly,
// hence the exact comparison.
TEST_F(BulletTest, Kind610BacksUpThenShootsForward) {
  SpawnBullet(610, 0.0f, kOrigin, 0);
  const f32 steps[] = {-6, -4, -2, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 20};
  f32 x = 0.0f;
  for (f32 s : steps) {
    UpdateBullets();
    EXPECT_EQ(gBullets[0].pos[0] - x, s);
    x = gBullets[0].pos[0];
  }
}

// Two conditions must both hold: the combo timer is above 0, and the combo damage has reached 120
// for kind 102 or 150 for kinds 220 and 221. Rows sit on both sides of each limit, such as 120
// against 119 and 150 against 149.
TEST_F(BulletTest, FollowUpShotsKnockBackOnlyInsideARunningCombo) {
  struct Row {
    i32 kind, comboDamage, comboTimer;
    u8 knocks;
  };
  const Row rows[] = {
      {102, 120, 1, 1}, {102, 119, 50, 0}, {102, 500, 0, 0},  {102, -1, -1, 0},
      {220, 150, 5, 1}, {221, 149, 5, 0},  {221, 300, 90, 1},
  };
  for (const Row& r : rows) {
    ResetLists();
    // The combo is read from the bullet's owner, player 1 here, not from the player being hit.
    gPlayers[1].comboDamage = r.comboDamage;
    gPlayers[1].comboTimer = r.comboTimer;
    SpawnBullet(r.kind, 0.0f, kOrigin, 1);
    UpdateBullets();
    // A spawn sets knocksBack to 1, so a 0 here was written by the update.
    EXPECT_EQ(gBullets[0].knocksBack, r.knocks) << r.kind << " " << r.comboDamage;
  }
}

// The radius is 260 at ages 3, 6 and 9 and 0 in between, so the shot can touch something in only
// one frame of three. The first update already overwrites the spawn radius of 160.
TEST_F(BulletTest, HugeShotHasItsShapeEveryThirdFrame) {
  SpawnBullet(830, 0.0f, kOrigin, 0);
  for (i32 age = 1; age <= 9; ++age) {
    UpdateBullets();
    EXPECT_EQ(gBullets[0].hitShape[2], age % 3 == 0 ? 260.0f : 0.0f) << age;
  }
}

// The same kind is flown twice, once from near the rim and once from the centre. Only the second
// run keeps its shape at age 10, so the loss comes from the place and not from the age.
TEST_F(BulletTest, RingShotLosesItsShapeBeyondTheArenaRim) {
  const f32 p[2] = {340.0f, 0.0f};
  SpawnBullet(210, 0.0f, p, 0);
  for (i32 age = 1; age <= 9; ++age) UpdateBullets();
  EXPECT_EQ(gBullets[0].hitShape[0], 0.0f);  // no shape before age 10, even outside
  UpdateBullets();
  // Age 10: shape given, then taken at once (x is about 383).
  EXPECT_GT(gBullets[0].pos[0], 375.0f);
  EXPECT_EQ(gBullets[0].hitShape[0], 0.0f);
  EXPECT_EQ(gBullets[0].hitShape[1], 0.0f);
  ResetLists();
  SpawnBullet(210, 0.0f, kOrigin, 0);
  for (i32 age = 1; age <= 10; ++age) UpdateBullets();
  EXPECT_EQ(gBullets[0].hitShape[0], 15.0f);
  EXPECT_EQ(gBullets[0].hitShape[1], 4.0f);
  // Speed: 5 less 0.1 a frame, then up 0.2 a frame from age 50.
  for (i32 age = 11; age <= 52; ++age) UpdateBullets();
  // By age 49 the speed has fallen to 5 - 4.9 = 0.1; ages 50, 51 and 52 add 0.2 each, giving 0.7.
  EXPECT_NEAR(gBullets[0].speed, 0.7f, 1e-4f);
  EXPECT_NEAR(gBullets[0].angle, 0.02f, 1e-6f);
}

struct DrawRow {
  i32 kind;
  i32 updates;
  i32 draws;  // RandomFloat calls the Bullet makes itself
};

// Draws are counted by comparing generator states: the updates run from a known seed, then the
// same seed is advanced by the expected number of draws. Equal states mean equal counts. One draw
// too many or too few would change all random values that follow it.
TEST_F(BulletTest, RandomDrawsFollowTheKindsCount) {
  // Kinds whose own spawns draw nothing, so the count is the Bullet's alone.
  const DrawRow rows[] = {
      {720, 7, 7}, {703, 25, 1}, {702, 25, 0}, {310, 9, 6}, {520, 10, 11}, {650, 5, 2}, {820, 5, 2}, {101, 10, 0},
  };
  for (const DrawRow& r : rows) {
    SCOPED_TRACE(r.kind);
    ResetLists();
    SpawnBullet(r.kind, 0.0f, kOrigin, 0);
    // Seeding after the spawn keeps any draw made by SpawnBullet out of the count.
    SeedRandom(555);
    for (i32 n = 0; n < r.updates; ++n) UpdateBullets();
    const u32 state = GetRandomState();
    SeedRandom(555);
    for (i32 n = 0; n < r.draws; ++n) RandomDraw();
    EXPECT_EQ(GetRandomState(), state);
  }
}

// For this kind speedDelta holds the width of the beam instead of a change of speed. It changes at
// even ages only: random and thin before 20, random and wide before 60, then a straight fade.
TEST_F(BulletTest, BeamWidthFlickersThenFades) {
  SpawnBullet(114, 0.0f, kOrigin, 0);
  for (i32 age = 1; age <= 100; ++age) {
    const f32 before = gBullets[0].speedDelta;
    UpdateBullets();
    const f32 w = gBullets[0].speedDelta;
    if (age % 2 != 0) {
      EXPECT_EQ(w, before) << age;
    } else if (age < 20) {
      EXPECT_TRUE(w >= 0.2f && w <= 0.5f) << age;
    } else if (age < 60) {
      EXPECT_TRUE(w >= 1.2f && w <= 1.8f) << age;
    } else {
      // The fade starts at 40 * 0.025 = 1.0 at age 60, passes 0.5 at age 80 and reaches 0 at age
      // 100. The bullet is removed one update later, so reading it at age 100 is still valid.
      EXPECT_FLOAT_EQ(w, static_cast<f32>(100 - age) * 0.025f) << age;
    }
  }
}

// What a bullet lays as it ages. The value -1 skips the check of a field, so that row makes no
// claim about it.
struct LayRow {
  i32 kind;
  i32 areaKind;
  std::vector<i32> ages;
  f32 halfHeight;  // -1: the hit area's own
  i32 damage;      // -1: the hit area's own
  f32 knockSpeed;  // -1: the hit area's own
};

// The ages at which hit areas appear are gathered and compared as a whole list, so a missing,
// extra or shifted one fails. Kind 114, for example, lays one every 4 frames from age 16 to 56 and
// none in the rest of its 100 frames.
TEST_F(BulletTest, BeamsAndTrailsLayTheirHitAreas) {
  const LayRow rows[] = {
      {114, 10, {16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56}, 60, 60, -1},
      {115, 10, {16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56}, 40, 25, -1},
      {120, 130, {2, 4, 6, 8}, -1, -1, -1},
      {411, 401, {5, 10, 15}, -1, -1, -1},
      {420, 420, {8, 16, 24}, -1, -1, -1},
      {421, 420, {5, 10, 15, 20, 25}, -1, 24, -1},
      {422, 420, {4, 8, 12, 16, 20, 24, 28}, 70, 64, 6.0f},
      {650, 650, {6, 9}, -1, -1, -1},
      {820, 820, {6, 12, 18}, -1, -1, -1},
  };
  for (const LayRow& r : rows) {
    SCOPED_TRACE(r.kind);
    ResetLists();
    // Owner 1 is used so that an area left with owner 0 would be noticed.
    SpawnBullet(r.kind, 0.25f, kOrigin, 1);
    std::vector<i32> laid;
    for (i32 age = 1; age <= 120 && !gBullets.empty(); ++age) {
      const size_t before = gHitAreas.size();
      UpdateBullets();
      // Hit areas are not updated in this loop, so a list that has grown means the bullet laid one
      // in this update.
      if (gHitAreas.size() == before) continue;
      ASSERT_EQ(gHitAreas.size(), before + 1);
      laid.push_back(age);
      const HitArea& h = gHitAreas.back();
      EXPECT_EQ(h.kind, r.areaKind);
      EXPECT_EQ(h.owner, 1);
      if (r.halfHeight >= 0) {
        EXPECT_EQ(h.hitShape[1], r.halfHeight);
      }
      if (r.damage >= 0) {
        EXPECT_EQ(h.damage, r.damage);
      }
      if (r.knockSpeed >= 0) {
        EXPECT_EQ(h.knockSpeed, r.knockSpeed);
      }
    }
    EXPECT_EQ(laid, r.ages);
  }
}

// For this kind speedDelta holds the size of the ball, and 1.5 gives the area a radius of 75,
// fifty times as much.
TEST_F(BulletTest, SpinningBallLaysGrazeableAreasOfItsSize) {
  SpawnBullet(230, 0.0f, kOrigin, 0);
  gBullets[0].speedDelta = 1.5f;
  // Set by hand so that the check below can see it cleared: laying a new area allows the bullet to
  // be grazed again.
  gBullets[0].grazed = 1;
  for (i32 age = 1; age <= 5; ++age) UpdateBullets();
  ASSERT_EQ(gHitAreas.size(), 1u);
  EXPECT_EQ(gHitAreas[0].kind, 201);
  EXPECT_EQ(gHitAreas[0].hitShape[2], 75.0f);
  EXPECT_NEAR(gHitAreas[0].angle, 0.5f, 1e-6f);  // the spinning shape angle
  EXPECT_EQ(gBullets[0].grazed, 0);
}

// The beam doesn't move, so its segment is made by placing prevPos 600 behind it along its angle.
// Facing kPi from x = 10, behind means 10 + 600 = 610, while movedPos stays at the bullet.
TEST_F(BulletTest, StandingBeamDrawsItsGrazeSegmentBehindIt) {
  const f32 p[2] = {10.0f, 20.0f};
  SpawnBullet(411, kPi, p, 0);
  for (i32 age = 1; age <= 5; ++age) UpdateBullets();
  EXPECT_NEAR(gBullets[0].prevPos[0], 610.0f, 1e-3f);
  EXPECT_NEAR(gBullets[0].prevPos[1], 20.0f, 1e-3f);
  EXPECT_EQ(gBullets[0].movedPos[0], 10.0f);
}

TEST_F(BulletTest, SwingingSideLaserSwingsOntoTheAim) {
  gPlayers[0].aim = 0.5f;
  SpawnBullet(115, 0.3f, kOrigin, 0);
  for (i32 age = 1; age <= 51; ++age) UpdateBullets();
  // The spawn angle acts as an offset from the owner's aim that shrinks by 0.02 of itself a frame:
  // at age 51 it is 49 * 0.02 * 0.3 = 0.294, giving 0.794. The result is compared exactly, so the
  // order of the multiplications matters.
  const f32 a = static_cast<f32>(100 - 51) * 0.02f * 0.3f + 0.5f;
  EXPECT_EQ(gBullets[0].shapeAngle, a);
  // The bullet's position is 625 out from its owner at (-100, 0), along the current angle.
  EXPECT_NEAR(gBullets[0].pos[0], -100.0f + 625.0f * std::cos(a), 1e-3f);
  EXPECT_NEAR(gBullets[0].pos[1], 625.0f * std::sin(a), 1e-3f);
  for (i32 age = 52; age <= 100; ++age) UpdateBullets();
  // At age 100 the factor is 0, so the angle equals the aim with no rounding left.
  EXPECT_EQ(gBullets[0].shapeAngle, 0.5f);
}

// The owner is moved between two updates, and both bullets must be placed around the new position
// in the next one. This shows that they use the owner's current place, not the one at spawn.
TEST_F(BulletTest, BladeAndSpiralFollowTheirOwner) {
  SpawnBullet(730, 0.0f, kOrigin, 1);
  SpawnBullet(761, 0.0f, kOrigin, 1);
  for (i32 age = 1; age <= 10; ++age) UpdateBullets();
  gPlayers[1].x = 200.0f;
  gPlayers[1].y = 50.0f;
  UpdateBullets();  // age 11
  EXPECT_NEAR(gBullets[0].angle, 0.1f, 1e-6f);
  EXPECT_NEAR(gBullets[0].pos[0], 200.0f + 100.0f * std::cos(0.1f), 1e-3f);
  EXPECT_NEAR(gBullets[0].pos[1], 50.0f + 100.0f * std::sin(0.1f), 1e-3f);
  EXPECT_EQ(gBullets[0].hitShape[0], 0.0f);
  EXPECT_NEAR(gBullets[1].angle, 1.1f, 1e-5f);
  // The spiral's distance grows with age: 11 * 0.125 * 75 = 103.125. The angle is read from the
  // bullet because it is a sum of eleven small turns and carries their rounding.
  EXPECT_NEAR(gBullets[1].pos[0], 200.0f + std::cos(gBullets[1].angle) * 11.0f * 0.125f * 75.0f, 1e-3f);
  for (i32 age = 12; age <= 15; ++age) UpdateBullets();
  // The blade had no shape at age 11 but has one at age 15, so it swings harmlessly at first.
  EXPECT_EQ(gBullets[0].hitShape[0], 100.0f);
  EXPECT_EQ(gBullets[0].hitShape[1], 40.0f);
  EXPECT_EQ(gBullets[0].shapeAngle, 0.0f);
}

// The shot stands still for 19 updates, then takes its speed, aims and moves all within update 20.
// The opponent is straight along +y, so the angle becomes kPi / 2 and the first step ends at y =
// 15.
TEST_F(BulletTest, WaitingShotsLaunchAtTheOpponentAtAgeTwenty) {
  gPlayers[1].x = 0.0f;
  gPlayers[1].y = 300.0f;
  SpawnBullet(702, 0.0f, kOrigin, 0);
  for (i32 age = 1; age <= 19; ++age) UpdateBullets();
  EXPECT_EQ(gEffects.size(), 0u);
  UpdateBullets();
  EXPECT_EQ(gBullets[0].speed, 15.0f);
  EXPECT_FLOAT_EQ(gBullets[0].angle, kPi / 2);
  EXPECT_NEAR(gBullets[0].pos[1], 15.0f, 1e-4f);
  ASSERT_EQ(gEffects.size(), 1u);
  EXPECT_EQ(gEffects[0].kind, 702);
  EXPECT_EQ(gEffects[0].angle, 0.0f);  // the shape angle before the aim
}

// Expected results of one SpawnBulletImpact call. The fields atTarget and effectTurn have no
// meaning when effect is 0.
struct ImpactRow {
  i32 kind;
  i32 effect;      // 0: none
  bool atTarget;   // else at the Bullet (or, 830, at the opponent)
  f32 effectTurn;  // added to the Bullet's angle (kNone: random)
  size_t sparks;
  i32 followUp;  // Bullet kind appended, 0 none
};

TEST_F(BulletTest, ImpactsByKind) {
  const ImpactRow rows[] = {
      {101, 31, false, 0, 15, 0},   {301, 31, false, 0, 15, 0},   {102, 31, false, 0, 10, 0},
      {103, 31, false, 0, 20, 104}, {104, 31, false, 0, 20, 104}, {121, 111, true, kNone, 0, 0},
      {210, 32, false, 0, 10, 0},   {220, 32, false, 0, 10, 0},   {211, 31, false, 0, 10, 0},
      {221, 31, false, 0, 10, 0},   {230, 31, true, 0, 10, 0},    {302, 31, false, 0, 20, 0},
      {401, 31, false, 0, 10, 0},   {402, 31, false, 0, 10, 0},   {403, 31, false, 0, 10, 0},
      {411, 31, false, 0, 10, 0},   {510, 31, false, 0, 10, 0},   {512, 31, false, 0, 10, 0},
      {610, 31, false, 0, 10, 0},   {611, 31, false, 0, 10, 0},   {802, 31, false, 0, 10, 0},
      {612, 31, false, 0, 15, 0},   {613, 31, false, 0, 15, 0},   {801, 31, false, 0, 15, 0},
      {701, 32, false, 0, 10, 0},   {702, 32, false, 0, 10, 0},   {703, 32, false, 0, 10, 0},
      {741, 32, false, 0, 10, 0},   {720, 32, false, 0, 15, 0},   {721, 712, true, kPi / 2, 5, 721},
      {730, 31, true, 0, 5, 0},     {740, 31, false, 0, 10, 0},   {770, 32, true, 0, 5, 0},
      {803, 31, false, 0, 20, 804}, {830, 31, false, 0, 5, 0},    {114, 0, false, 0, 0, 0},
      {310, 0, false, 0, 0, 0},     {820, 0, false, 0, 0, 0},
  };
  const f32 at[2] = {30.0f, 40.0f};
  const f32 target[2] = {-5.0f, 7.0f};
  for (const ImpactRow& r : rows) {
    SCOPED_TRACE(r.kind);
    ResetLists();
    // With 250 for the opponent, 30 for the bullet and -5 for the target, the x of the effect
    // alone tells which place was used.
    gPlayers[0].x = 250.0f;  // the opponent of owner 1
    SpawnBullet(r.kind, 0.4f, at, 1);
    // An age other than 0 shows whether a follow-up bullet inherits it or starts afresh.
    gBullets[0].age = 17;
    SeedRandom(9);
    SpawnBulletImpact(0, target);
    if (r.effect == 0) {
      EXPECT_TRUE(gEffects.empty());
      EXPECT_TRUE(gSparks.empty());
      EXPECT_EQ(gBullets.size(), 1u);
      continue;
    }
    ASSERT_EQ(gEffects.size(), 1u);
    const Effect& e = gEffects[0];
    EXPECT_EQ(e.kind, r.effect);
    EXPECT_EQ(e.owner, 1);
    const f32 ex = r.kind == 830 ? 250.0f : r.atTarget ? target[0] : at[0];
    EXPECT_EQ(e.pos[0], ex);
    if (std::isnan(r.effectTurn)) {
      // Repeating the seed set before the impact reproduces its random turn. This works only while
      // the effect's angle is the first draw made by the impact.
      SeedRandom(9);
      EXPECT_EQ(e.angle, 0.4f + RandomFloat(0.6283185f, 2.5132742f));
    } else {
      EXPECT_FLOAT_EQ(e.angle, 0.4f + r.effectTurn);
    }
    EXPECT_EQ(gSparks.size(), r.sparks);
    if (r.followUp == 0) {
      EXPECT_EQ(gBullets.size(), 1u);
    } else {
      ASSERT_EQ(gBullets.size(), 2u);
      const Bullet& f = gBullets[1];
      EXPECT_EQ(f.kind, r.followUp);
      EXPECT_EQ(f.owner, 1);
      EXPECT_EQ(f.pos[0], at[0]);
      EXPECT_EQ(f.angle, 0.4f);
      // A struck 721 is replaced by a copy of its kind that keeps the age but has no shape, so it
      // goes on without hitting again. Other follow-ups start at age 0.
      if (r.kind == 721) {
        EXPECT_EQ(f.hitShape[0], 0.0f);
        EXPECT_EQ(f.hitShape[1], 0.0f);
        EXPECT_EQ(f.age, 17);
      } else {
        EXPECT_EQ(f.age, 0);
      }
    }
  }
}

// The replacement inherits age 12 and so still ends at 40, the same update as an unstruck 721.
// Starting again at age 0 would make the beam last too long.
TEST_F(BulletTest, AStruckBeamGoesOnHarmlesslyToItsOldEnd) {
  SpawnBullet(721, 0.0f, kOrigin, 0);
  for (i32 age = 1; age <= 12; ++age) UpdateBullets();
  SpawnBulletImpact(0, kOrigin);
  gBullets.erase(gBullets.begin());  // the collision pass erases the struck one
  ASSERT_EQ(gBullets.size(), 1u);
  i32 n = 12;
  // The limit of 100 stops the loop if the bullet never ends.
  while (!gBullets.empty() && n < 100) {
    UpdateBullets();
    ++n;
  }
  EXPECT_EQ(n, 40);
}

// Appending the follow-up can reallocate the vector, after which a reference to the struck bullet
// would point to freed memory. The list is filled to its capacity to force this, and the
// follow-up's owner, angle and position must still be right.
TEST_F(BulletTest, AnImpactWhoseFollowUpMovesStorageReadsNothingStale) {
  const f32 p[2] = {1.0f, 2.0f};
  SpawnBullet(101, 0.0f, kOrigin, 0);
  SpawnBullet(803, 1.25f, p, 1);
  gBullets.shrink_to_fit();
  // shrink_to_fit is only a request, so the test checks that no spare room is left before relying
  // on a reallocation.
  ASSERT_EQ(gBullets.capacity(), gBullets.size());
  const Bullet* before = gBullets.data();
  SpawnBulletImpact(1, kOrigin);
  ASSERT_EQ(gBullets.size(), 3u);
  EXPECT_NE(gBullets.data(), before);  // the spawn did move the list
  EXPECT_EQ(gBullets[1].kind, 803);
  EXPECT_EQ(gBullets[2].kind, 804);
  EXPECT_EQ(gBullets[2].owner, 1);
  EXPECT_EQ(gBullets[2].angle, 1.25f);
  EXPECT_EQ(gBullets[2].pos[0], 1.0f);
  EXPECT_EQ(gBullets[2].pos[1], 2.0f);
  // Out of range indexes are ignored.
  SpawnBulletImpact(3, kOrigin);
  SpawnBulletImpact(-1, kOrigin);
  EXPECT_EQ(gBullets.size(), 3u);
}

// The collision replaces player 0's shot with a 611 that takes the owner and the angle 0.5 of the
// heavy bullets, not the shot's own 2.0. Its target is turned round to player 0 as well.
TEST_F(BulletTest, AReflectedShotBelongsToTheReflectorAndUsesItsColours) {
  gPlayers[0].charId = 1;  // Mirela, colour 0: sparks 4 and 6
  gPlayers[1].charId = 6;  // Vessa, colour 1: sparks 3 and 3
  SpawnHeavyBullet(620, 0.5f, kOrigin, 1);
  SpawnHeavyBullet(621, 0.5f, kOrigin, 1);
  SpawnBullet(101, 2.0f, kOrigin, 0);
  CollideBulletsWithHeavyBullets();
  ASSERT_EQ(gBullets.size(), 1u);
  const Bullet& r = gBullets[0];
  EXPECT_EQ(r.kind, 611);
  EXPECT_EQ(r.owner, 1);
  EXPECT_EQ(r.target, 0);
  EXPECT_EQ(r.angle, 0.5f);
  // Whatever the collision itself spawned is cleared, so only the impact's own sparks are counted.
  gSparks.clear();
  gEffects.clear();
  SpawnBulletImpact(0, kOrigin);
  ASSERT_EQ(gSparks.size(), 10u);
  for (const Spark& s : gSparks) {
    // Kind 103 matches the spark colour 3 noted for player 1, not the 4 and 6 of the player who
    // fired, so the colour follows the current owner.
    EXPECT_EQ(s.kind, 103);
  }
}

}  // namespace
