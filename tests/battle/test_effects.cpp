// Effects: every kind's spawn values, a few frames, its end; the walk rules.
#include <gtest/gtest.h>

#include <cmath>

#include "app/game.h"
#include "tests/list_fixture.h"
#include "battle/effects.h"
#include "battle/hit_areas.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/mathutil.h"

namespace {

// Puts the battle back to its start and fixes the generator. The loops over kinds call it again
// for each row, so that element 0 is that row's own effect and nothing spawned or drawn for an
// earlier row reaches it.
void ResetLists() {
  ResetFightingBattle(1, 1, MODE_VERSUS);
  SeedRandom(777);
}

class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLists(); }
};

const f32 kOrigin[2] = {0.0f, 0.0f};

// Updates until the list is empty; the number of the update that removed it.
i32 UpdatesUntilGone(i32 limit) {
  // Counts from 1 and waits for the whole list, so children and later cluster members count too. A
  // caller that has already made updates adds them to the result. The value -1 means the list
  // outlived the limit.
  for (i32 n = 1; n <= limit; ++n) {
    UpdateEffects();
    if (gEffects.empty()) return n;
  }
  return -1;
}

// One kind's expected life. The step per frame can be read off two columns: kind 10 goes from
// alpha 1 to 0.88 in three updates, 0.04 a frame, and is gone at update 25. The size can end an
// effect first: kind 110 loses 0.08 a frame and goes at update 13 with much of its alpha left.
struct PlainRow {
  i32 kind;
  f32 alpha, size;    // at spawn
  f32 alpha3, size3;  // after three updates
  f32 x3;             // x after three updates along angle 0
  // Counted from the spawn, not from the third update. Rounding shows here: kind 102 loses 0.2 a
  // frame, which on paper reaches zero at update 5, yet the row expects 6.
  i32 gone;           // the update that removes it
};

// Expected values worked out in single precision outside the game's code.
const PlainRow kPlain[] = {
    {10, 1, 1, 0.88f, 1.24f, 0, 25},       {22, 1, 0.5f, 0.85f, 0.74f, 0, 20},    {31, 1, 1, 0.88f, 1.6f, 0, 25},
    {32, 1, 1, 0.88f, 1.6f, 0, 25},        {101, 1, 1, 0.7f, 0.94f, 0, 10},       {102, 1, 1, 0.4f, 0.94f, 0, 6},
    {110, 1, 1, 0.94f, 0.76f, 0, 13},      {111, 1, 1, 0.97f, 0.85f, 0, 20},      {130, 1, 1, 0.4f, 1.06f, 0, 6},
    {140, 1, 0.5f, 0.88f, 1.1f, 0, 25},    {200, 0, 1, 0.06f, 0.85f, 0, 20},      {201, 1, 0, 0.94f, 0.3f, 0, 51},
    {202, 1, 0.2f, 0.94f, 0.5f, 0, 51},    {320, 1, 0.5f, 0.88f, 1.1f, 0, 25},    {321, 1, 0.5f, 0.88f, 1.1f, 0, 25},
    {401, 1, 0.5f, 0.88f, 1.1f, 0, 25},    {410, 1, 1, 0.7f, 0.94f, 0, 10},       {420, 1, 1, 0.85f, 1.0f, 0, 20},
    {421, 1, 0.5f, 0.85f, 0.95f, 0, 20},   {501, 1, 0.5f, 0.88f, 1.1f, 0, 25},    {502, 1, 1, 0.94f, 0.7f, 0, 10},
    {503, 1, 1, 0.97f, 0.85f, 0, 20},      {510, 1, 1, 0.7f, 0.85f, 0, 10},       {511, 1, 1, 0.775f, 0.85f, 0, 14},
    {520, 1, 1, 0.85f, 0.85f, 12, 20},     {521, 1, 0.5f, 0.85f, 0.44f, 6, 20},   {530, 1, 0.5f, 0.94f, 0.56f, 0, 51},
    {610, 1, 1, 0.4f, 1.0f, 0, 6},         {611, 1, 1, 0.7f, 1.0f, 0, 10},        {630, 1, 0, 0.85f, 1.5f, 6, 20},
    {631, 1, 1, 0.97f, 0.85f, 0, 20},      {701, 1, 1, 0.7f, 0.85f, 0, 10},       {702, 1, 1, 0.7f, 0.85f, 0, 10},
    {711, 1, 1, 0.97f, 0.85f, 0, 20},      {712, 1, 1, 0.97f, 0.85f, 0, 20},      {720, 1, 1.5f, 0.85f, 2.25f, 0, 20},
    {730, 1, 1, 1.0f, 1.0f, 0, 51},        {741, 1, 1.5f, 0.85f, 2.25f, 0, 20},   {750, 1, 0, 0.85f, 1.5f, 12, 20},
    {760, 1, 0.5f, 0.94f, 0.56f, 0, 51},   {810, 1, 0.5f, 0.88f, 1.1f, 0, 25},    {890, 1, 1, 0.94f, 0.97f, 0.03f, 51},
    {900, 0, 1, 0.3f, 1.0f, 0, 40},        {310, 1, 1, 1.0f, 1.0f, 0, 50},        {315, 1, 1, 1.0f, 1.0f, 0, 50},
    {522, 1, 0.5f, 0.925f, 0.47f, 9, 41},  {620, 1, 0.5f, 0.94f, 0.86f, 0, 51},   {635, 1, 0, 0.85f, 1.5f, 30, 20},
    {636, 1, 0, 0.85f, 1.5f, 30, 20},      {1001, 1, 0.5f, 0.925f, 0.74f, 0, 41}, {1005, 1, 0.5f, 0.925f, 0.74f, 0, 41},
    {1008, 1, 0.5f, 0.925f, 0.74f, 0, 41}, {1100, 1, 0, 0.85f, 0.3f, 30, 20},     {1101, 1, 0, 0.85f, 0.3f, 45, 20},
    {1200, 1, 0, 0.925f, 0.18f, 0, 41},    {1300, 0, 1, 0.015f, 0.985f, 0, 201},  {1301, 1, 0, 0.85f, 0.15f, 0, 20},
};

// Spawns each kind alone at the origin with angle 0, so any movement shows in x, then checks it at
// the spawn, after three updates and at its end.
TEST_F(EffectTest, EveryPlainKindSpawnsMovesAndEndsByTheTable) {
  for (const PlainRow& r : kPlain) {
    SCOPED_TRACE(r.kind);
    ResetLists();
    EXPECT_EQ(SpawnEffect(r.kind, 0.0f, kOrigin, 1), 0);
    ASSERT_EQ(gEffects.size(), 1u);
    // Good only until the first update. An append or erase can move the list's elements, so the
    // later checks index the list again.
    const Effect& e = gEffects[0];
    EXPECT_EQ(e.kind, r.kind);
    EXPECT_EQ(e.owner, 1);
    EXPECT_EQ(e.age, 0);
    EXPECT_FLOAT_EQ(e.alpha, r.alpha);
    EXPECT_FLOAT_EQ(e.size, r.size);
    for (int k = 0; k < 3; ++k) UpdateEffects();
    ASSERT_EQ(gEffects.size(), 1u);
    EXPECT_NEAR(gEffects[0].alpha, r.alpha3, 1e-5f);
    EXPECT_NEAR(gEffects[0].size, r.size3, 1e-5f);
    EXPECT_NEAR(gEffects[0].pos[0], r.x3, 1e-4f);
    // The three updates above are added back, so kind 10 needs 22 more to make 25. A kind that
    // never ended would give -1 + 3 = 2, which no row expects, and 400 is well past the longest
    // life of 201.
    EXPECT_EQ(UpdatesUntilGone(400) + 3, r.gone);
  }
}

// The result is the list size minus one whether or not something was appended: -1 on an empty
// list, 1 with two effects in it. A caller can't tell a refused kind from the index alone.
TEST_F(EffectTest, UnknownKindsAppendNothingAndReturnTheLastIndex) {
  EXPECT_EQ(SpawnEffect(12345, 0.0f, kOrigin, 0), -1);
  EXPECT_EQ(SpawnEffect(999, 0.0f, kOrigin, 0), -1);
  SpawnEffect(31, 0.0f, kOrigin, 0);
  SpawnEffect(31, 0.0f, kOrigin, 0);
  EXPECT_EQ(SpawnEffect(-3, 0.0f, kOrigin, 0), 1);
  EXPECT_EQ(SpawnEffect(1009, 0.0f, kOrigin, 0), 1);
  EXPECT_EQ(gEffects.size(), 2u);
}

// Kinds 10 and 900 drop the angle they are given and store 0, while 31 keeps it.
TEST_F(EffectTest, AnglesStoredAtSpawn) {
  const f32 p[2] = {5.0f, 6.0f};
  SpawnEffect(10, 1.5f, p, 0);
  SpawnEffect(900, 1.5f, p, 0);
  SpawnEffect(31, 1.5f, p, 0);
  EXPECT_EQ(gEffects[0].angle, 0.0f);
  EXPECT_EQ(gEffects[1].angle, 0.0f);
  EXPECT_EQ(gEffects[2].angle, 1.5f);
  EXPECT_EQ(gEffects[2].pos[0], 5.0f);
  EXPECT_EQ(gEffects[2].pos[1], 6.0f);
}

// The spawn's draws are replayed from the same seed: angle, x offset, y offset, member after
// member. Another order would hand the same numbers to other fields and move the whole cluster.
// The angle passed in, 0.3, is not used, and the result is the index of the last member, 4.
TEST_F(EffectTest, ClustersDrawThreeNumbersPerMemberInOrder) {
  for (i32 kind : {11, 21}) {
    SCOPED_TRACE(kind);
    ResetLists();
    const f32 p[2] = {100.0f, -50.0f};
    SeedRandom(99);
    EXPECT_EQ(SpawnEffect(kind, 0.3f, p, 1), 4);
    ASSERT_EQ(gEffects.size(), 5u);
    SeedRandom(99);
    for (i32 k = 0; k < 5; ++k) {
      const f32 r1 = RandomFloat(0.0f, kTwoPi);
      const f32 r2 = RandomFloat(-20.0f, 20.0f);
      const f32 r3 = RandomFloat(-20.0f, 20.0f);
      const Effect& e = gEffects[static_cast<size_t>(k)];
      EXPECT_EQ(e.kind, kind);
      // Ages 0, -5, -10, -15 and -20: a negative age keeps a member waiting until it has counted
      // up to zero.
      EXPECT_EQ(e.age, -5 * k);
      EXPECT_EQ(e.angle, r1);
      EXPECT_EQ(e.pos[0], 100.0f + r2);
      EXPECT_EQ(e.pos[1], -50.0f + r3);
      EXPECT_EQ(e.alpha, 1.0f);
      EXPECT_EQ(e.size, 1.0f);
    }
  }
}

TEST_F(EffectTest, Kind12BecomesOneKind11AndKind22TakesARandomAngle) {
  // Both spawns share one stream. Kind 12 must take exactly one number, because an offset draw
  // like those of the cluster would shift the angle of the 22 behind it.
  SeedRandom(5);
  SpawnEffect(12, 0.3f, kOrigin, 0);
  SpawnEffect(22, 0.3f, kOrigin, 0);
  SeedRandom(5);
  const f32 a12 = RandomFloat(0.0f, kTwoPi);
  const f32 a22 = RandomFloat(0.0f, kTwoPi);
  ASSERT_EQ(gEffects.size(), 2u);
  EXPECT_EQ(gEffects[0].kind, 11);
  EXPECT_EQ(gEffects[0].angle, a12);
  EXPECT_EQ(gEffects[1].kind, 22);
  EXPECT_EQ(gEffects[1].angle, a22);
  EXPECT_EQ(gEffects[1].size, 0.5f);
}

// A waiting member only ages; its alpha stays at 1 until its age reaches zero. The end is that of
// the last member, since the count waits for the list to empty.
TEST_F(EffectTest, ClusterMembersAppearFiveFramesApart) {
  SpawnEffect(11, 0.0f, kOrigin, 0);
  UpdateEffects();
  // Ages 1, -4, -9, -14, -19: only the first has moved on.
  EXPECT_EQ(gEffects[0].alpha, 1.0f - 0.025f);
  EXPECT_EQ(gEffects[1].alpha, 1.0f);
  EXPECT_EQ(gEffects[1].age, -4);
  // The last of the five (age -20) first acts in update 20, its 41st rule run is update 60.
  EXPECT_EQ(UpdatesUntilGone(200) + 1, 60);
}

// The age is raised before it is tested. The update that brings -12 up to 0 therefore also runs
// the rule, and alpha drops by 0.04 in that same update.
TEST_F(EffectTest, ADormantEffectWakesOnItsTwelfthUpdate) {
  SpawnEffect(31, 0.0f, kOrigin, 0);
  gEffects[0].age = -12;
  for (int k = 0; k < 11; ++k) UpdateEffects();
  EXPECT_EQ(gEffects[0].age, -1);
  EXPECT_EQ(gEffects[0].alpha, 1.0f);
  UpdateEffects();
  EXPECT_EQ(gEffects[0].age, 0);
  EXPECT_EQ(gEffects[0].alpha, 1.0f - 0.04f);
}

TEST_F(EffectTest, RandomAgesDrawOnceAFrame) {
  for (i32 kind : {620, 1001, 1004, 1008}) {
    SCOPED_TRACE(kind);
    ResetLists();
    SpawnEffect(kind, 0.0f, kOrigin, 0);
    // Seeded after the spawn, so that only the draws of the two updates are compared.
    SeedRandom(31);
    UpdateEffects();
    UpdateEffects();
    const u32 after = GetRandomState();
    SeedRandom(31);
    // The first update's age, overwritten by the second. Equal generator states afterwards show
    // that nothing else was drawn.
    RandomInt(0, 400);
    const i32 age = RandomInt(0, 400);
    EXPECT_EQ(GetRandomState(), after);
    EXPECT_EQ(gEffects[0].age, age);
  }
}

// The aura is spawned at the origin and the owner moved afterwards, so the position can only come
// from the update reading the player. The angle is drawn anew instead of being turned from the old
// one.
TEST_F(EffectTest, AuraFollowsItsOwnerAndSpinsAtRandom) {
  SpawnEffect(EFFECT_AURA, 0.0f, kOrigin, 1);
  gPlayers[1].x = 42.0f;
  gPlayers[1].y = -7.0f;
  SeedRandom(8);
  UpdateEffects();
  SeedRandom(8);
  EXPECT_EQ(gEffects[0].angle, RandomFloat(0.0f, kTwoPi));
  EXPECT_EQ(gEffects[0].pos[0], 42.0f);
  EXPECT_EQ(gEffects[0].pos[1], -7.0f);
  UpdateEffects();
  UpdateEffects();
  EXPECT_NEAR(gEffects[0].size, 0.74f, 1e-6f);
  EXPECT_EQ(UpdatesUntilGone(100) + 3, 41);
}

TEST_F(EffectTest, DashTrailAndStreakEndWhereSinglePrecisionPutsThem) {
  SpawnEffect(EFFECT_DASH_TRAIL, 0.0f, kOrigin, 0);
  EXPECT_EQ(UpdatesUntilGone(100), 41);
  // The list is empty again here, which makes the streak element 0.
  SpawnEffect(EFFECT_STREAK, 0.0f, kOrigin, 0);
  gEffects[0].alpha = 100.0f;  // whatever its alpha
  EXPECT_EQ(UpdatesUntilGone(100), 20);
}

TEST_F(EffectTest, GrazeMarkFadesInHoldsThenShrinks) {
  SpawnEffect(EFFECT_GRAZE, 2.0f, kOrigin, 0);
  for (int k = 0; k < 10; ++k) UpdateEffects();
  // Ten additions of 0.1 in single precision give 1.0000001, and the exact comparison shows that
  // alpha is not clamped to 1. The next ten updates must leave it as it is.
  EXPECT_EQ(gEffects[0].alpha, 1.0000001f);
  for (int k = 0; k < 10; ++k) UpdateEffects();
  EXPECT_EQ(gEffects[0].alpha, 1.0000001f);
  EXPECT_EQ(gEffects[0].size, 1.0f);
  EXPECT_EQ(UpdatesUntilGone(100) + 20, 40);
}

// The two kinds differ in the direction of their turn, 0.1 a frame down for 120 and up for 121.
TEST_F(EffectTest, SpinningKindsTurnEachFrame) {
  SpawnEffect(120, 1.0f, kOrigin, 0);
  SpawnEffect(121, 1.0f, kOrigin, 0);
  UpdateEffects();
  EXPECT_EQ(gEffects[0].angle, 1.0f - 0.1f);
  EXPECT_EQ(gEffects[1].angle, 1.0f + 0.1f);
  EXPECT_EQ(UpdatesUntilGone(100) + 1, 10);
}

// The emitter makes a child at every third update, from 3 to 30, and is gone at 31. The walk has
// to read the list's size afresh, or a child would wait a frame for its first update.
TEST_F(EffectTest, EmitterLaysItsChildrenInTheSameWalk) {
  SpawnEffect(740, 0.5f, kOrigin, 1);
  EXPECT_EQ(gEffects[0].alpha, 10.0f);
  EXPECT_EQ(gEffects[0].size, 0.0f);
  i32 born = 0;
  for (i32 n = 1; n <= 31; ++n) {
    const size_t before = gEffects.size();
    UpdateEffects();
    if (n < 31) {
      ASSERT_EQ(gEffects[0].kind, 740) << n;
    }
    if (n % 3 == 0) {
      ++born;
      // The child was updated in the walk that made it.
      const Effect& c = gEffects.back();
      EXPECT_EQ(c.kind, 741);
      EXPECT_EQ(c.age, 1);
      EXPECT_EQ(c.owner, 1);
      EXPECT_EQ(c.angle, 0.5f);
      EXPECT_EQ(c.alpha, 1.0f - 0.05f);
    } else if (n < 20) {
      // Sizes are compared only this early because children die later: the first is born in update
      // 3, lives twenty updates and goes in update 22.
      EXPECT_EQ(gEffects.size(), before);
    }
  }
  EXPECT_EQ(born, 10);
  // The emitter was erased, and the oldest living child has moved into its place.
  EXPECT_NE(gEffects[0].kind, 740);
}

struct AreaRow {
  i32 kind;
  i32 areaKind;
  std::vector<i32> ages;  // the ages that lay a hit area
  f32 radius;             // -1: the hit area's own value
  f32 knockSpeed;         // -1: the hit area's own value
};

// The spawn has age 0 and each update adds one, so the update number stands for the age. Comparing
// the whole list of numbers catches a missing layer as well as an extra one.
TEST_F(EffectTest, HitAreaLayersLayAtTheirAges) {
  const AreaRow rows[] = {
      {310, 310, {7, 14}, -1, -1}, {315, 310, {5, 10, 15}, 100.0f, -1}, {522, 530, {4}, -1, -1},
      {635, 635, {5}, -1, -1},     {636, 635, {5}, -1, 14.0f},
  };
  for (const AreaRow& r : rows) {
    SCOPED_TRACE(r.kind);
    ResetLists();
    const f32 p[2] = {10.0f, 20.0f};
    SpawnEffect(r.kind, 0.0f, p, 1);
    std::vector<i32> laid;
    for (i32 n = 1; n <= 40 && !gEffects.empty(); ++n) {
      const size_t before = gHitAreas.size();
      // Read before the update, because 635 and 636 lay their area where they stood and then move
      // on.
      const f32 x = gEffects[0].pos[0];
      UpdateEffects();
      if (gHitAreas.size() > before) {
        ASSERT_EQ(gHitAreas.size(), before + 1);
        laid.push_back(n);
        const HitArea& h = gHitAreas.back();
        EXPECT_EQ(h.kind, r.areaKind);
        EXPECT_EQ(h.owner, 1);
        if (r.radius >= 0) {
          EXPECT_EQ(h.hitShape[2], r.radius);
        }
        if (r.knockSpeed >= 0) {
          EXPECT_EQ(h.knockSpeed, r.knockSpeed);
        }
        // 522 lays after its move, 635 and 636 before theirs.
        if (r.kind == 522) {
          EXPECT_EQ(h.pos[0], gEffects[0].pos[0]);
        }
        if (r.kind >= 635) {
          EXPECT_EQ(h.pos[0], x);
        }
      }
    }
    EXPECT_EQ(laid, r.ages);
  }
}

// These kinds grow by 0.5 a frame and would reach 5 in ten updates without the cap.
TEST_F(EffectTest, GrowingKindsStopAtThree) {
  for (i32 kind : {630, 635, 636, 750}) {
    SCOPED_TRACE(kind);
    ResetLists();
    SpawnEffect(kind, 0.0f, kOrigin, 0);
    for (int k = 0; k < 10; ++k) UpdateEffects();
    EXPECT_EQ(gEffects[0].size, 3.0f);
  }
}

TEST_F(EffectTest, BigBlastStreaksGrowsAndPullsBothPlayers) {
  const f32 p[2] = {0.0f, 50.0f};
  SpawnEffect(311, 0.0f, p, 0);
  EXPECT_EQ(gEffects[0].size, 0.2f);
  // First update: six streaks, two draws each, in order.
  SeedRandom(3);
  UpdateEffects();
  SeedRandom(3);
  ASSERT_EQ(gEffects.size(), 7u);
  for (i32 k = 0; k < 6; ++k) {
    const i32 n = RandomInt(0, 100);
    const f32 r = RandomFloat(0.0f, 1.5707964f);
    const Effect& s = gEffects[static_cast<size_t>(k + 1)];
    EXPECT_EQ(s.kind, n < 50 ? 1100 : 1101);
    // The base angle steps by a quarter turn and is not wrapped, so streaks 4 and 5 fall in the
    // same quarters as 0 and 1 with angles above a full turn. The terms stand in this order for an
    // exact match.
    EXPECT_EQ(s.angle, r + static_cast<f32>(k) * 0.25f * kTwoPi);
    EXPECT_EQ(s.age, 1);  // updated in the walk that made it
  }
  EXPECT_FLOAT_EQ(gEffects[0].size, 0.3f);
  i32 pulls = 0;
  for (i32 n = 2; n <= 70; ++n) {
    const size_t before = gHitAreas.size();
    UpdateEffects();
    if (gHitAreas.size() > before) {
      ++pulls;
      EXPECT_EQ(n % 5, 0);
      ASSERT_EQ(gHitAreas.size(), before + 2);
      const HitArea& a = gHitAreas[before];
      const HitArea& b = gHitAreas[before + 1];
      EXPECT_EQ(a.kind, 311);
      // Each pull lays a pair, one area per owner, and each is aimed at the other player. Player 1
      // at (-100, 0) gets an angle of about 0.46, toward the blast at (0, 50).
      EXPECT_EQ(a.owner, 0);
      EXPECT_EQ(b.owner, 1);
      // Player 2 stands at (100, 0): its pull points away from it.
      EXPECT_EQ(a.angle, std::atan2(-50.0f, 100.0f) + kPi);
      EXPECT_EQ(b.angle, std::atan2(-50.0f, -100.0f) + kPi);
    }
  }
  EXPECT_EQ(pulls, 11);  // ages 5 to 55
  // Capped at 1.0, then ten frames of fading after age 60.
  EXPECT_EQ(gEffects[0].kind, 311);
  EXPECT_NEAR(gEffects[0].size, 0.9f, 1e-5f);
  EXPECT_NEAR(gEffects[0].alpha, 0.8f, 1e-5f);
}

// If the walk stepped on after an erase, the effect that slid into the freed slot would miss this
// update and still have age 5.
TEST_F(EffectTest, AnEraseInTheWalkDoesNotSkipTheNext) {
  SpawnEffect(102, 0.0f, kOrigin, 0);  // gone at its 6th update
  SpawnEffect(31, 0.0f, kOrigin, 0);
  SpawnEffect(31, 0.0f, kOrigin, 0);
  for (int k = 0; k < 5; ++k) UpdateEffects();
  ASSERT_EQ(gEffects.size(), 3u);
  UpdateEffects();
  ASSERT_EQ(gEffects.size(), 2u);
  EXPECT_EQ(gEffects[0].age, 6);
  EXPECT_EQ(gEffects[1].age, 6);
}

TEST_F(EffectTest, AppendsThatMoveStorageKeepTheWalkRight) {
  // An emitter behind a full list: its child forces a reallocation mid-walk.
  gEffects.shrink_to_fit();
  SpawnEffect(31, 0.0f, kOrigin, 0);
  SpawnEffect(740, 0.0f, kOrigin, 1);
  // Age 2 makes the child due in the next update.
  gEffects[1].age = 2;
  gEffects.shrink_to_fit();
  // The request to shrink is not binding, so the test makes sure that the next append really has
  // to move the storage.
  ASSERT_EQ(gEffects.capacity(), gEffects.size());
  const f32 p[2] = {3.0f, 4.0f};
  gEffects[1].pos[0] = p[0];
  gEffects[1].pos[1] = p[1];
  UpdateEffects();
  ASSERT_EQ(gEffects.size(), 3u);
  EXPECT_EQ(gEffects[2].kind, 741);
  // The child must get the emitter's position even though appending it moved the emitter. Kind 741
  // does not travel, so the values are still exact after its first update.
  EXPECT_EQ(gEffects[2].pos[0], 3.0f);
  EXPECT_EQ(gEffects[2].pos[1], 4.0f);
  EXPECT_EQ(gEffects[2].age, 1);
  // The streak burst appends to a list that has no room either.
  ResetLists();
  SpawnEffect(311, 0.0f, p, 0);
  gEffects.shrink_to_fit();
  UpdateEffects();
  ASSERT_EQ(gEffects.size(), 7u);
  for (size_t k = 1; k < 7; ++k) {
    // Each streak starts at the blast and has made one step, 10 for kind 1100 and 15 for 1101.
    EXPECT_NEAR(gEffects[k].pos[0], 3.0f + std::cos(gEffects[k].angle) * (gEffects[k].kind == 1100 ? 10.0f : 15.0f),
                1e-4f);
  }
}

}  // namespace
