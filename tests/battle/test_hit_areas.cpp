// Hit areas: every kind's spawn values, the list's index rules, impacts, drawing.
#include <gtest/gtest.h>

#include "tests/list_fixture.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_draw.h"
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
#include "kit/kit_internal.h"
#include "kit/luna.h"

namespace {

// Fixed seed and fixed fighters, so random draws and full life (6000) come out the same for each
// test. Tests that loop over cases call this again per case, because damage, effects and sparks
// from one hit would otherwise count in the next.
void ResetBattle() {
  ResetFightingBattle(CHAR_MIRELA, CHAR_MIRELA, MODE_VERSUS);
  SeedRandom(4321);
}

class HitAreaTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetBattle(); }
};

// One expected spawn. `kind` is what is asked for and `stored` what the area then holds; they
// differ where one kind reuses another's behaviour with its own numbers, as 121 does with 120, 502
// with 501, 513 with 510 and 514 with 511.
struct KindRow {
  i32 kind, stored;
  f32 halfWidth, halfHeight, radius;
  i32 damage;
  f32 knockSpeed, alpha, scale;  // scale -1: one random draw in 0.9..1.1
  // spareDash 1 lets a dashing player go unhit; knocksBack 0, used by 540 alone, leaves the
  // target's state as it was.
  i32 spareDash, knocksBack;
};

// A row has either a box (half width and half height) or a radius, not both. Rows with all three
// at zero spawn without a shape, so such an area touches nobody until a size is set on it.
const KindRow kRows[] = {
    {10, 10, 600, 50, 0, 30, 4, 0, 0, 0, 1},    {11, 11, 0, 0, 80, 110, 2, 0, 0, 0, 1},
    {101, 101, 0, 0, 60, 120, 2, 0, 0, 0, 1},   {102, 102, 0, 0, 60, 120, 2, 0, 0, 0, 1},
    {110, 110, 160, 70, 0, 500, 4, 0, 0, 0, 1}, {120, 120, 60, 10, 0, 65, 4, 0, 0, 0, 1},
    {121, 120, 60, 10, 0, 85, 12, 0, 0, 0, 1},  {122, 122, 80, 20, 0, 85, 12, 0, 0, 0, 1},
    {130, 130, 150, 150, 0, 85, 5, 0, 0, 0, 1}, {201, 201, 0, 0, 0, 30, 8, 0, 0, 0, 1},
    {202, 202, 0, 0, 0, 0, 0, 0, 0, 0, 1},      {203, 203, 0, 0, 180, 1000, 20, 0, 0, 0, 1},
    {210, 210, 20, 10, 0, 25, 2, 0, 0, 0, 1},   {211, 211, 0, 0, 0, 25, 2, 0, 0, 0, 1},
    {212, 212, 20, 10, 0, 25, 2, 0, 0, 0, 1},   {213, 213, 0, 0, 0, 25, 2, 0, 0, 0, 1},
    {220, 220, 0, 0, 40, 180, 14, 0, 0, 0, 1},  {221, 221, 0, 0, 40, 360, 14, 0, 0, 0, 1},
    {225, 225, 0, 0, 60, 20, 14, 0, 0, 0, 1},   {301, 301, 0, 0, 0, 30, 2, 1, -1, 0, 1},
    {302, 302, 0, 0, 0, 30, 2, 1, -1, 0, 1},    {310, 310, 0, 0, 60, 20, 3, 0, 0, 1, 1},
    {311, 311, 0, 0, 180, 45, 6, 0, 0, 0, 1},   {312, 312, 0, 0, 0, 0, 0, 1, 1, 0, 1},
    {313, 313, 0, 0, 0, 0, 0, 1, 1, 0, 1},      {320, 320, 0, 0, 0, 30, 4, 1, 1, 0, 1},
    {321, 321, 0, 0, 0, 30, 4, 1, 1, 0, 1},     {401, 401, 600, 30, 0, 15, 2, 0, 0, 0, 1},
    {402, 402, 40, 20, 0, 70, 2, 0, 0, 0, 1},   {420, 420, 600, 40, 0, 18, 4, 0, 0, 0, 1},
    {430, 430, 35, 15, 0, 10, 2, 1, 1, 0, 1},   {501, 501, 0, 0, 80, 140, 1, 0, 0, 0, 1},
    {502, 501, 0, 0, 60, 50, 1, 0, 0, 0, 1},    {503, 503, 0, 0, 80, 90, 16, 0, 0, 0, 1},
    {510, 510, 60, 40, 0, 50, 4, 0, 0, 0, 1},   {511, 511, 60, 50, 0, 160, 20, 0, 0, 0, 1},
    {513, 510, 60, 40, 0, 95, 4, 0, 0, 0, 1},   {514, 511, 60, 50, 0, 435, 20, 0, 0, 0, 1},
    {520, 520, 60, 40, 0, 85, 0, 0, 0, 0, 1},   {521, 521, 60, 20, 0, 175, 20, 0, 0, 0, 1},
    {530, 530, 0, 0, 40, 25, 6, 0, 0, 0, 1},    {540, 540, 0, 0, 60, 10, 0, 0, 0, 1, 0},
    {630, 630, 80, 20, 0, 60, 1, 0, 0, 0, 1},   {635, 635, 140, 40, 0, 40, 1, 0, 0, 0, 1},
    {640, 640, 0, 0, 50, 40, 10, 0, 0, 1, 1},   {650, 650, 550, 35, 0, 20, 6, 0, 0, 0, 1},
    {710, 710, 40, 15, 0, 5, 12, 0, 0, 0, 1},   {711, 711, 0, 0, 0, 5, 8, 0, 0, 0, 1},
    {715, 715, 40, 10, 0, 20, 4, 0, 0, 0, 1},   {720, 720, 90, 20, 0, 65, 2, 0, 0, 0, 1},
    {730, 730, 0, 0, 120, 65, 0, 0, 0, 0, 1},   {740, 740, 0, 0, 0, 15, 8, 1, 1, 0, 1},
    {741, 741, 0, 0, 0, 15, 8, 1, 1, 0, 1},     {801, 801, 0, 0, 70, 100, 2, 0, 0, 0, 1},
    {802, 802, 0, 0, 70, 100, 2, 0, 0, 0, 1},   {820, 820, 600, 35, 0, 20, 4, 0, 0, 0, 1},
    {830, 830, 0, 0, 0, 65, 6, 1, 0, 0, 1},     {831, 831, 0, 0, 0, 65, 6, 1, 0, 0, 1},
};

TEST_F(HitAreaTest, EveryKindSpawnsItsValues) {
  const f32 at[2] = {31.0f, -7.5f};
  for (const KindRow& row : kRows) {
    SCOPED_TRACE(row.kind);
    gHitAreas.clear();
    // Taken before the spawn so that the generator can be rewound and the spawn's own draw
    // repeated below.
    const u32 seed = GetRandomState();
    const i32 index = SpawnHitArea(row.kind, 0.25f, at, 1);
    ASSERT_EQ(index, 0);
    ASSERT_EQ(gHitAreas.size(), 1u);
    const HitArea& h = gHitAreas[0];
    // Exact comparison is fine for the floats here: 31, -7.5 and 0.25 have exact binary forms, and
    // the table values are compared as the same f32 constants.
    EXPECT_EQ(h.kind, row.stored);
    EXPECT_EQ(h.spareDash, row.spareDash);
    EXPECT_EQ(h.pos[0], at[0]);
    EXPECT_EQ(h.pos[1], at[1]);
    EXPECT_EQ(h.angle, 0.25f);
    EXPECT_EQ(h.alpha, row.alpha);
    EXPECT_EQ(h.owner, 1);
    EXPECT_EQ(h.hitShape[0], row.halfWidth);
    EXPECT_EQ(h.hitShape[1], row.halfHeight);
    EXPECT_EQ(h.hitShape[2], row.radius);
    EXPECT_EQ(h.damage, row.damage);
    EXPECT_EQ(h.knockSpeed, row.knockSpeed);
    EXPECT_EQ(h.knocksBack, row.knocksBack);
    if (row.scale < 0) {
      // Rewinding to the state before the spawn makes the same RandomFloat call give the value the
      // spawn must have used.
      SeedRandom(seed);
      EXPECT_EQ(h.scale, RandomFloat(0.9f, 1.1f));
      EXPECT_GE(h.scale, 0.9f);
      EXPECT_LE(h.scale, 1.1f);
      EXPECT_EQ(GetRandomState(), (SeedRandom(seed), RandomDraw(), GetRandomState()));
    } else {
      EXPECT_EQ(h.scale, row.scale);
      EXPECT_EQ(GetRandomState(), seed) << "only 301 and 302 draw at spawn";
    }
  }
}

// The return value is the list size minus one whether or not anything was added: -1 on an empty
// list, 1 when two areas exist. With areas present, a caller can't tell an unknown kind from a new
// area by the index, and writing through it would change the older one.
TEST_F(HitAreaTest, UnknownKindAppendsNothingAndReturnsLastIndex) {
  const f32 at[2] = {0, 0};
  for (i32 kind : {0, 1, 100, 200, 504, 999, -5}) EXPECT_EQ(SpawnHitArea(kind, 0, at, 0), -1) << kind;
  EXPECT_TRUE(gHitAreas.empty());
  EXPECT_EQ(SpawnHitArea(10, 0, at, 0), 0);
  EXPECT_EQ(SpawnHitArea(11, 0, at, 0), 1);
  EXPECT_EQ(SpawnHitArea(12345, 0, at, 0), 1);
  EXPECT_EQ(gHitAreas.size(), 2u);
}

// Code may keep an index across spawns but not a reference or pointer, since growth moves the
// elements. The values written through the index must survive that move.
TEST_F(HitAreaTest, IndexStaysValidWhenStorageMovesAndClearKeepsIt) {
  const f32 at[2] = {0, 0};
  SpawnHitArea(10, 0, at, 0);
  // Drops spare capacity, so the next spawn has to reallocate.
  gHitAreas.shrink_to_fit();
  i32 h = SpawnHitArea(802, 0, at, 1);  // appends into full storage
  gHitAreas[h].damage = 120;
  gHitAreas[h].hitShape[0] = 100.0f;
  // A hundred more spawns force further growth after the fields were changed.
  for (i32 i = 0; i < 100; ++i) SpawnHitArea(430, 0, at, 0);
  EXPECT_EQ(gHitAreas[1].kind, 802);
  EXPECT_EQ(gHitAreas[1].damage, 120);
  EXPECT_EQ(gHitAreas[1].hitShape[0], 100.0f);
  EXPECT_EQ(gHitAreas[0].kind, 10);
  // Clearing empties the list but keeps its memory, so refilling it needs no new allocation.
  const size_t capacity = gHitAreas.capacity();
  ClearHitAreas();
  EXPECT_TRUE(gHitAreas.empty());
  EXPECT_EQ(gHitAreas.capacity(), capacity);
}

// Runs the hit-area pass against player 2 with one area of player 1.
i32 HitPlayer2With(i32 kind, f32 angle = 0.0f) {
  // Placed on player 2's own position, so any area with a size overlaps them.
  const f32 at[2] = {gPlayers[1].x, gPlayers[1].y};
  const i32 h = SpawnHitArea(kind, angle, at, 0);
  // Shapeless kinds such as 211 and 741 get a radius of 10 so that they can hit; a kind with a box
  // or radius keeps its own.
  if (gHitAreas[h].hitShape[0] == 0.0f && gHitAreas[h].hitShape[2] == 0.0f) gHitAreas[h].hitShape[2] = 10.0f;
  RunCollisions();
  return h;
}

size_t CountEffects(i32 kind) {
  return static_cast<size_t>(
      std::count_if(gEffects.begin(), gEffects.end(), [kind](const Effect& e) { return e.kind == kind; }));
}

// Damage 85 and speed 12 come from 121's row, where 120 itself would give 65 and 4. The hit code
// and the impact follow the stored kind.
TEST_F(HitAreaTest, Kind121StoresAs120AndHitsWithItsOwnValues) {
  HitPlayer2With(121);
  EXPECT_EQ(gPlayers[1].lastHitCode, HitCode(HIT_CODE_HIT_AREA, 120));
  EXPECT_EQ(gPlayers[1].life, 6000 - 85);
  EXPECT_EQ(gPlayers[1].state, PSTATE_HIT);
  EXPECT_EQ(gPlayers[1].moveSpeed, 12.0);
  EXPECT_EQ(CountEffects(111), 1u);  // kind 120's impact
}

TEST_F(HitAreaTest, Kind540BurnsWithoutKnockingBack) {
  gPlayers[1].heat = 0.5f;
  gPlayers[1].state = PSTATE_NEUTRAL;
  HitPlayer2With(540);
  EXPECT_EQ(gPlayers[1].state, PSTATE_NEUTRAL);
  // The extra 5 matches base damage 10 times the heat of 0.5 held before the hit. Using the raised
  // heat of 0.7 would give 7, so damage is settled before heat goes up.
  EXPECT_EQ(gPlayers[1].life, 6000 - (10 + 5));
  EXPECT_EQ(gPlayers[1].heat, 0.5f + 0.2f);
  EXPECT_EQ(gPlayers[1].lastHitCode, HitCode(HIT_CODE_HIT_AREA, 540));
  EXPECT_EQ(CountEffects(521), 1u);
}

TEST_F(HitAreaTest, SpareDashKindsMissADashingPlayer) {
  for (i32 kind : {310, 540, 640}) {
    SCOPED_TRACE(kind);
    ResetBattle();
    gPlayers[1].state = PSTATE_DASH;
    HitPlayer2With(kind);
    EXPECT_EQ(gPlayers[1].life, 6000);
    // No hit code means the area was skipped altogether, not that it hit for zero damage.
    EXPECT_EQ(gPlayers[1].lastHitCode, HIT_CODE_NONE);
  }
  ResetBattle();
  gPlayers[1].state = PSTATE_DASH;
  HitPlayer2With(311);  // no spareDash: hits the dash
  EXPECT_EQ(gPlayers[1].lastHitCode, HitCode(HIT_CODE_HIT_AREA, 311));
}

TEST_F(HitAreaTest, Kind221RecoilsItsOwnerAwayFromTheArea) {
  gPlayers[0].x = -100.0f;
  gPlayers[0].y = 0.0f;
  HitPlayer2With(221);
  const PlayerRecord& owner = gPlayers[0];
  EXPECT_EQ(owner.state, PSTATE_HIT);
  EXPECT_EQ(owner.stateTimer, 0);
  // The owner's recoil speed is 10, separate from the 14 in the table, which is the area's own
  // knockSpeed.
  EXPECT_EQ(owner.moveSpeed, 10.0);
  EXPECT_NEAR(owner.aim, kPi, 1e-6);  // the area stands to the owner's right
  EXPECT_NEAR(owner.moveAngle, kPi, 1e-6);
  // The near check would accept an angle slightly above kPi; this one holds it to the upper limit.
  EXPECT_LE(owner.moveAngle, static_cast<f64>(kPi));
  EXPECT_EQ(CountEffects(1100), 6u);
}

TEST_F(HitAreaTest, Kind501BurnsOnlyWhenTheOwnersModeIsSet) {
  for (i32 mode : {0, 1}) {
    SCOPED_TRACE(mode);
    ResetBattle();
    gPlayers[0].fighterMode = mode;
    HitPlayer2With(501);
    // This effect appears in both modes; just the 521 effects depend on fighterMode.
    EXPECT_EQ(CountEffects(503), 1u);
    std::vector<i32> ages;
    for (const Effect& e : gEffects)
      if (e.kind == 521) ages.push_back(e.age);
    if (mode == 0) {
      EXPECT_TRUE(ages.empty());
    } else {
      // Four effects in list order, each starting four lower in age than the one before, so they
      // are staggered rather than in step.
      EXPECT_EQ(ages, (std::vector<i32>{0, -4, -8, -12}));
    }
  }
}

// Expected kinds are 100 plus the colour, so primary 4 gives 104 and secondary 6 gives 106. Kind
// 225 makes no sparks, so its sparkKind of 0 is not compared with anything.
TEST_F(HitAreaTest, ImpactsSpawnSparksOfTheOwnersColours) {
  struct Case {
    i32 kind;
    i32 sparkKind;  // 100 + colour
    size_t count;
  };
  // Player 1 is Mirela in colour 0: primary 4, secondary 6.
  const Case cases[] = {
      {10, 104, 5},  {101, 106, 10}, {102, 106, 30}, {122, 106, 20}, {203, 104, 30},
      {402, 104, 8}, {741, 106, 4},  {225, 0, 0},    {211, 104, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ResetBattle();
    HitPlayer2With(c.kind);
    // Checked before the spark count, so that a count of zero means a hit without sparks and not a
    // miss.
    ASSERT_EQ(gPlayers[1].lastHitCode, HitCode(HIT_CODE_HIT_AREA, c.kind));
    ASSERT_EQ(gSparks.size(), c.count);
    for (const Spark& s : gSparks) EXPECT_EQ(s.kind, c.sparkKind);
  }
}

TEST_F(HitAreaTest, DrawingSizesAndMirrorsCells) {
  LunaTexture item;
  item.name = "item";
  LunaTexture* saved = gItemTexture[0];
  gItemTexture[0] = &item;
  // With this camera the world origin lands at (320, 240), the centre for the rectangles below.
  gBattleCamera = BattleCamera{640.0f, 480.0f, 0.0f, 0.0f};
  const f32 at[2] = {0, 0};
  SpawnHitArea(313, 0.0f, at, 0);
  SpawnHitArea(210, 1.0f, at, 0);
  SpawnHitArea(10, 0.0f, at, 0);  // not drawn
  SpawnHitArea(320, 0.0f, at, 0);
  gHitAreas.back().alpha = 0.5f;
  SpawnHitArea(211, 1.0f, at, 0);
  LunaEnableDrawLog(true);
  LunaClearDrawLog();
  DrawHitAreas();
  const auto& log = LunaGetDrawLog();
  // Five areas were spawned and kind 10 draws nothing, so entries 0 to 3 are 313, 210, 320 and
  // 211, in spawn order.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].dst.left, 320 - 17);
  EXPECT_EQ(log[0].dst.right, 320 + 17);
  EXPECT_EQ(log[0].dst.top, 240 - 17);
  EXPECT_EQ(log[0].colour, 0xC8FFFFFFu);
  EXPECT_EQ(log[0].blend, LUNA_BLEND_ADD);
  // A left edge greater than the right one mirrors the cell horizontally.
  EXPECT_EQ(log[1].src.left, 47);
  EXPECT_EQ(log[1].src.right, 1);
  // The area's angle is negated before conversion to the drawing library's units.
  EXPECT_EQ(log[1].angle, LunaRadianToAngle(NegateAngle(1.0f)));
  // Alpha scales the 0xC8 (200) seen at full alpha: 200 * 0.5 = 100, or 0x64.
  EXPECT_EQ(log[2].colour, 0x64FFFFFFu);
  EXPECT_EQ(log[2].dst.right - log[2].dst.left, 2 * 600);
  // 211 draws 210's mirrored cell.
  EXPECT_EQ(log[3].src.left, log[1].src.left);
  EXPECT_EQ(log[3].src.right, log[1].src.right);
  EXPECT_EQ(log[3].dst.left, log[1].dst.left);
  LunaEnableDrawLog(false);
  // The texture is a local of this test, so the global pointer has to be put back before it goes
  // out of scope.
  gItemTexture[0] = saved;
}

}  // namespace
