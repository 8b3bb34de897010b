// Heavy bullets: every kind's spawn values, motion and end; lasers, rotors,
// absorbers and bounces; impacts and remnants; the walk rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/game.h"
#include "tests/list_fixture.h"
#include "battle/bullets.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/mathutil.h"

namespace {

// Marks a table value that is not compared as a number. It equals nothing, itself included, so the
// tests must ask std::isnan before they use it.
const f32 kNone = std::numeric_limits<f32>::quiet_NaN();
const f32 kOrigin[2] = {0.0f, 0.0f};

// Fixes the start for each test and each table row. Several expected numbers below rest on the
// players standing at (-100, 0) and (100, 0) after it.
void ResetLists() {
  ResetFightingBattle(6, 6, MODE_VERSUS);
  SeedRandom(4242);
}

class HeavyBulletTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLists(); }
};

// Where a new bullet's shapeAngle comes from: the spawn angle itself, zero, a draw over the full
// turn, or the spawn angle plus a quarter turn.
enum Sa { ANGLE, ZERO, RANDOM, QUARTER };

// The values right after the spawn. The shape columns w, h and r are hitShape 0, 1 and 2. Many
// kinds start with all three at zero and get a shape only later from their update, as 730 and 631
// do in the tests below.
struct StartRow {
  i32 kind;
  i32 strength, damage;
  f32 knockSpeed;
  f32 w, h, r;
  f32 speed;  // kNone: random (kind 210)
  i32 age;
  Sa shapeAngle;
  // Not an acceleration for every kind: 225 uses it as its turn per frame, and 0.012 gives the
  // angle of 0.036 after three updates in the motion table.
  f32 speedDelta;
};

const StartRow kStartRows[] = {
    {101, 50, 60, 10, 0, 0, 10, 12, 0, ANGLE, 0},      {110, 30, 80, 10, 0, 0, 10, -4, 1, ANGLE, 0},
    {120, 10, 15, 0, 0, 0, 5, 18, 1, ANGLE, 0},        {210, 80, 40, 8, 0, 0, 10, kNone, 0, RANDOM, 0},
    {221, 200, 80, 12, 0, 0, 0, 18, 0, RANDOM, 0},     {222, 200, 80, 12, 0, 0, 0, 18, 0, RANDOM, 0},
    {225, 200, 80, 8, 0, 0, 0, 10, 0, RANDOM, 0.012f}, {231, 200, 80, 14, 0, 0, 0, 20, 0, RANDOM, 0},
    {232, 200, 80, 14, 0, 0, 0, 20, 0, RANDOM, 0},     {301, 300, 10, 10, 0, 0, 5, 0, 0, ANGLE, 0},
    {310, 50, 50, 8, 0, 0, 10, 16, 0, ANGLE, 0},       {315, 30, 30, 4, 0, 0, 8, 12, 0, ANGLE, 0},
    {320, 50, 300, 10, 0, 0, 15, 3, 0, ANGLE, 0},      {410, 20, 80, 4, 0, 0, 10, 14, 0, ANGLE, 0},
    {420, 20, 100, 4, 0, 0, 10, 12, 0, ANGLE, 0},      {510, 20, 40, 6, 0, 0, 10, 12, 0, ANGLE, 0},
    {610, 180, 40, 6, 0, 0, 0, 0, 0, ZERO, 0},         {615, 360, 50, 6, 0, 0, 0, 0, 0, ZERO, 0},
    {620, 150, 20, 6, 10, 40, 0, 0, 0, ZERO, 0},       {621, 150, 20, 6, 10, 40, 0, 0, 0, ZERO, 0},
    {630, 360, 50, 6, 0, 0, 0, 0, 0, QUARTER, 0},      {631, 360, 50, 6, 0, 0, 0, 0, 0, QUARTER, 0},
    {632, 360, 50, 6, 0, 0, 0, 0, 0, QUARTER, 0},      {702, 30, 100, 8, 12, 6, 0, 0, 0, ANGLE, 0},
    {703, 30, 100, 8, 12, 6, 0, 0, 0, ANGLE, 0},       {710, 9999, 120, 0, 0, 0, 0, 20, 0, ZERO, 0},
    {715, 9999, 120, 0, 0, 0, 0, 20, 0, ZERO, 0},      {717, 9999, 120, 0, 0, 0, 0, 20, 0, ZERO, 0},
    {711, 9999, 20, 6, 0, 0, 0, 10, 0, ZERO, 0},       {712, 9999, 20, 6, 0, 0, 0, 10, 0, ZERO, 0},
    {713, 9999, 20, 6, 0, 0, 0, 10, 0, ZERO, 0},       {716, 9999, 20, 6, 0, 0, 0, 10, 0, ZERO, 0},
    {718, 9999, 20, 6, 0, 0, 0, 10, 0, ZERO, 0},       {720, 150, 60, 6, 30, 8, 0, -8, 0, ANGLE, 1.0f},
    {721, 150, 20, 2, 30, 8, 0, 0, 0, ANGLE, 0},       {730, 9999, 20, 2, 0, 0, 0, 0, 0, ANGLE, 0},
    {741, 120, 60, 6, 0, 0, 0, 1, 0, ANGLE, 0},        {770, 120, 60, 2, 0, 0, 0, 10, 0, ANGLE, 0},
    {801, 30, 80, 10, 0, 0, 10, 5, 1, ANGLE, 0},       {802, 150, 100, 10, 0, 0, 10, 6, 1, ANGLE, 0},
};

// Each kind is spawned for both owners, since the target must be the other player. Only 730
// survives its own hit, and only 120 does not knock back.
TEST_F(HeavyBulletTest, EveryKindSpawnsWithItsStartingValues) {
  const f32 p[2] = {-12.0f, 33.0f};
  for (const StartRow& r : kStartRows) {
    SCOPED_TRACE(r.kind);
    for (i32 owner = 0; owner < 2; ++owner) {
      gHeavyBullets.clear();
      SeedRandom(11);
      ASSERT_EQ(SpawnHeavyBullet(r.kind, 0.6f, p, owner), 0);
      // The state is kept here because the generator is seeded again below to replay the spawn's
      // draws. The comparison after them shows that kinds without a random start draw nothing.
      const u32 drawn = GetRandomState();
      ASSERT_EQ(gHeavyBullets.size(), 1u);
      const HeavyBullet& h = gHeavyBullets[0];
      EXPECT_EQ(h.strength, r.strength);
      EXPECT_EQ(h.damage, r.damage);
      EXPECT_EQ(h.knockSpeed, r.knockSpeed);
      EXPECT_EQ(h.kind, r.kind);
      EXPECT_EQ(h.age, r.age);
      EXPECT_EQ(h.target, 1 - owner);
      EXPECT_EQ(h.grazed, 0);
      EXPECT_EQ(h.owner, owner);
      EXPECT_EQ(h.vanishOnHit, r.kind == 730 ? 0 : 1);
      EXPECT_EQ(h.knocksBack, r.kind == 120 ? 0 : 1);
      for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(h.pos[k], p[k]);
        EXPECT_EQ(h.prevPos[k], p[k]);
        EXPECT_EQ(h.movedPos[k], p[k]);
      }
      EXPECT_EQ(h.angle, 0.6f);
      SeedRandom(11);
      switch (r.shapeAngle) {
        case ANGLE: EXPECT_EQ(h.shapeAngle, 0.6f); break;
        case ZERO: EXPECT_EQ(h.shapeAngle, 0.0f); break;
        case QUARTER: EXPECT_EQ(h.shapeAngle, 0.6f + 1.5707964f); break;
        case RANDOM: EXPECT_EQ(h.shapeAngle, RandomFloat(0.0f, kTwoPi)); break;
      }
      if (std::isnan(r.speed)) {
        // Kind 210 draws twice, the shape angle and then the speed. Swapping the two in the spawn
        // would give both fields other values.
        EXPECT_EQ(h.speed, RandomFloat(2.0f, 8.0f));  // after the shape angle
      } else {
        EXPECT_EQ(h.speed, r.speed);
      }
      // Only the random starts draw.
      EXPECT_EQ(GetRandomState(), drawn);
      EXPECT_EQ(h.speedDelta, r.speedDelta);
      EXPECT_EQ(h.hitShape[0], r.w);
      EXPECT_EQ(h.hitShape[1], r.h);
      EXPECT_EQ(h.hitShape[2], r.r);
    }
  }
}

// As with effects, a refused kind returns the size minus one, so the 0 here is the index of the
// 301 that was there before. 714 lies between two valid kinds, which shows that kinds are matched
// one by one and not by range.
TEST_F(HeavyBulletTest, UnknownKindsAppendNothingAndReturnTheLastIndex) {
  EXPECT_EQ(SpawnHeavyBullet(714, 0.0f, kOrigin, 0), -1);
  SpawnHeavyBullet(301, 0.0f, kOrigin, 0);
  EXPECT_EQ(SpawnHeavyBullet(0, 0.0f, kOrigin, 0), 0);
  EXPECT_EQ(SpawnHeavyBullet(999999, 0.0f, kOrigin, 0), 0);
  EXPECT_EQ(gHeavyBullets.size(), 1u);
}

// Update numbers count from the spawn, and a kind is erased at the start of an update by its age.
// 221 starts at age 0, has age 30 after thirty updates and is gone in the 31st.
struct MotionRow {
  i32 kind;
  f32 x3;      // x of element 0 after three updates (kNone: not checked)
  f32 angle3;  // its angle after three updates (kNone: not checked)
  i32 gone;    // update that empties the list; -2 leaves the square; 0 unchecked
};

const MotionRow kMotion[] = {
    {101, 33, 0, -2},         {110, -9, 0, 0},          {120, 54, 0, 42},         {210, kNone, -0.12f, 0},
    {221, kNone, 0.36f, 31},  {222, kNone, -0.36f, 31}, {225, kNone, 0.036f, 0},  {231, kNone, 0.24f, 71},
    {232, kNone, -0.24f, 71}, {301, 0, 0, 421},         {310, 42, 0, 0},          {315, 30, 0, 0},
    {320, 10.5f, 0, 0},       {410, 39, 0, 0},          {420, 34.8f, 0, 0},       {510, 30, 0, 0},
    {610, 0, 0, -2},          {615, 0, 0, 1016},        {620, kNone, 0.24f, 521}, {621, 0, 0, 121},
    {630, 0, 0, -2},          {631, 0, 0, -2},          {632, 0, 0, -2},          {702, 0, 0, -2},
    {703, 0, 0, -2},          {710, 60, 0, 0},          {715, 60, 0, 0},          {717, 60, 0, 0},
    {711, 0, 0, 102},         {712, 0, 0, 102},         {713, 0, 0, 102},         {716, 0, 0, 102},
    {718, 0, 0, 102},         {720, -19.2f, 0, 51},     {721, 3, 0, 41},          {730, 0, 0, 101},
    {741, kNone, -0.15f, -2}, {770, 27, 0, 101},        {801, 13.5f, 0, -2},      {802, 16.8f, 0, -2},
};

TEST_F(HeavyBulletTest, EveryKindMovesAndEndsByItsRules) {
  for (const MotionRow& r : kMotion) {
    SCOPED_TRACE(r.kind);
    ResetLists();
    SpawnHeavyBullet(r.kind, 0.0f, kOrigin, 0);
    // Not zero for all kinds: 110, 120, 801 and 802 start at age 1.
    const i32 age0 = gHeavyBullets[0].age;
    for (int k = 0; k < 3; ++k) UpdateHeavyBullets();
    ASSERT_GE(gHeavyBullets.size(), 1u);
    EXPECT_EQ(gHeavyBullets[0].kind, r.kind);
    EXPECT_EQ(gHeavyBullets[0].age, age0 + 3);
    if (!std::isnan(r.x3)) {
      EXPECT_NEAR(gHeavyBullets[0].pos[0], r.x3, 1e-4f);
    }
    if (!std::isnan(r.angle3)) {
      EXPECT_NEAR(gHeavyBullets[0].angle, r.angle3, 1e-6f);
    }
    if (r.gone == 0) continue;
    i32 gone = -1;
    f32 last[2] = {0, 0};
    // Three updates are already done, so the count goes on from 4. The limit of 1100 leaves room
    // for the longest life in the table, 1016.
    for (i32 n = 4; n <= 1100; ++n) {
      // The position has to be kept before the update, because the one that removes the bullet
      // leaves nothing to read.
      last[0] = gHeavyBullets[0].pos[0];
      last[1] = gHeavyBullets[0].pos[1];
      UpdateHeavyBullets();
      if (gHeavyBullets.empty()) {
        gone = n;
        break;
      }
    }
    if (r.gone == -2) {
      ASSERT_GT(gone, 0) << "still flying";
      // The arena square ends at 750 on both axes. The last position inside it lies at most one
      // step short, and 700 leaves a margin for that step while still telling a flight outward
      // from an end in the middle.
      EXPECT_GT(std::max(std::fabs(last[0]), std::fabs(last[1])), 700.0f);
    } else {
      EXPECT_EQ(gone, r.gone);
    }
  }
}

// Kind 301 stands still, so the positions given are the ones tested. Exactly 750 stays, on either
// axis and with either sign; 750.5 is out even without any speed.
TEST_F(HeavyBulletTest, BoundsAreStrictWhateverTheSpeed) {
  const f32 at[2] = {750.0f, -750.0f};
  const f32 past[2] = {750.5f, 0.0f};
  SpawnHeavyBullet(301, 0.0f, at, 0);
  SpawnHeavyBullet(301, 0.0f, past, 0);
  UpdateHeavyBullets();
  ASSERT_EQ(gHeavyBullets.size(), 1u);
  EXPECT_EQ(gHeavyBullets[0].pos[0], 750.0f);
}

// Of the ages 30, 5 and 0, the first is erased and the others must become 6 and 1. A skipped
// neighbour would stay at 5, and one that also received the erased bullet's increment would show
// 7.
TEST_F(HeavyBulletTest, AnEraseInTheWalkSkipsNothingAndTheErasedDoesNotAge) {
  SpawnHeavyBullet(221, 0.0f, kOrigin, 0);
  SpawnHeavyBullet(301, 0.0f, kOrigin, 0);
  SpawnHeavyBullet(301, 0.0f, kOrigin, 0);
  gHeavyBullets[0].age = 30;
  gHeavyBullets[1].age = 5;
  UpdateHeavyBullets();
  ASSERT_EQ(gHeavyBullets.size(), 2u);
  EXPECT_EQ(gHeavyBullets[0].age, 6);
  EXPECT_EQ(gHeavyBullets[1].age, 1);
}

// pieceAge is the age at which pieces and remnant begin. The remnant is updated once in the walk
// that makes it, so it shows one more afterwards.
struct LaserRow {
  i32 head, remnant, pieceAge;
  i32 remnantAgeAfter;
};

// The head leaves nothing at age 0, then one piece in each of the updates at ages 1 to 11. The
// last of these also replaces the head by its remnant at x = 12 * 20 = 240.
TEST_F(HeavyBulletTest, LaserHeadsMoveTwelveUpdatesThenBecomeTheirRemnant) {
  const LaserRow rows[] = {{710, 713, 80, 81}, {715, 716, 60, 61}, {717, 718, 40, 41}};
  for (const LaserRow& r : rows) {
    SCOPED_TRACE(r.head);
    ResetLists();
    gHeavyBullets.reserve(1);
    gHeavyBullets.shrink_to_fit();  // every piece makes the list move
    SpawnHeavyBullet(r.head, 0.0f, kOrigin, 1);
    for (i32 n = 1; n <= 11; ++n) {
      UpdateHeavyBullets();
      ASSERT_EQ(gHeavyBullets[0].kind, r.head) << n;
      EXPECT_EQ(gHeavyBullets[0].pos[0], 20.0f * static_cast<f32>(n));
    }
    UpdateHeavyBullets();
    // Eleven pieces (711 first, then 712s) and the remnant, all updated once.
    ASSERT_EQ(gHeavyBullets.size(), 12u);
    EXPECT_EQ(gHeavyBullets[0].kind, 711);
    // The first piece was born in the head's second update and has been updated eleven times
    // since, counting the walk of its birth. The last piece, at index 10, has had only one.
    EXPECT_EQ(gHeavyBullets[0].age, r.pieceAge + 11);
    EXPECT_EQ(gHeavyBullets[0].pos[0], 20.0f - 10.0f);
    for (size_t k = 1; k < 11; ++k) {
      EXPECT_EQ(gHeavyBullets[k].kind, 712);
    }
    EXPECT_EQ(gHeavyBullets[10].age, r.pieceAge + 1);
    const HeavyBullet& rem = gHeavyBullets[11];
    EXPECT_EQ(rem.kind, r.remnant);
    EXPECT_EQ(rem.age, r.remnantAgeAfter);
    EXPECT_EQ(rem.pos[0], 240.0f);
    // Half the beam's length at age 11 plus 15, which is 125. A remnant does not move, so its
    // speed field is free to carry the width of the beam areas it lays.
    EXPECT_EQ(rem.speed, 11.0f * 20.0f * 0.5f + 15.0f);
    EXPECT_EQ(rem.owner, 1);
    // One bullet per piece. The bullets keep their starting age because nothing here updates the
    // bullet list.
    ASSERT_EQ(gBullets.size(), 11u);
    for (const Bullet& b : gBullets) {
      EXPECT_EQ(b.kind, 710);
      EXPECT_EQ(b.age, r.pieceAge);
    }
  }
}

// The head moves from 360 to 380, past the wall at 375, and turns in its first update. With age 0
// the beam length is zero and only the 15 remain as speed. The remnant stays at 380 and is not
// pulled back to the wall.
TEST_F(HeavyBulletTest, AHeadThatLeavesTheArenaTurnsAtOnce) {
  const f32 p[2] = {360.0f, 0.0f};
  SpawnHeavyBullet(710, 0.0f, p, 0);
  UpdateHeavyBullets();
  ASSERT_EQ(gHeavyBullets.size(), 1u);  // no piece at age 0
  EXPECT_EQ(gHeavyBullets[0].kind, 713);
  EXPECT_EQ(gHeavyBullets[0].speed, 15.0f);
  EXPECT_EQ(gHeavyBullets[0].pos[0], 380.0f);
}

TEST_F(HeavyBulletTest, HeadsLayBeamHitAreasBetweenOwnerAndHead) {
  SpawnHeavyBullet(710, 0.0f, kOrigin, 0);
  UpdateHeavyBullets();  // age 0: every third frame
  ASSERT_EQ(gHitAreas.size(), 1u);
  const HitArea& h = gHitAreas[0];
  EXPECT_EQ(h.kind, 711);
  EXPECT_FLOAT_EQ(h.angle, kPi);  // back along the beam
  // The middle between the owner at -100 and the head, which has already moved to 20, so -40.
  EXPECT_EQ(h.pos[0], (-100.0f + 20.0f) * 0.5f);
  EXPECT_EQ(h.hitShape[0], 15.0f);  // trunc(0 * 20 * 0.5) + 15
  EXPECT_EQ(h.hitShape[1], 10.0f);
  // Players closer than 100: no knock-back.
  ResetLists();
  // Fifty apart instead of two hundred.
  gPlayers[1].x = -50.0f;
  SpawnHeavyBullet(710, 0.0f, kOrigin, 0);
  // The next age after 0 at which a head lays an area.
  gHeavyBullets[0].age = 3;
  UpdateHeavyBullets();
  ASSERT_FALSE(gHitAreas.empty());
  EXPECT_EQ(gHitAreas.back().knockSpeed, 0.0f);
  EXPECT_EQ(gHitAreas.back().hitShape[0], 45.0f);  // trunc(3 * 20 * 0.5) + 15
}

// The ages are read before each update, so they are the values the rule itself sees. 713 lays on
// multiples of three, 716 once at its starting age and 718 not at all.
TEST_F(HeavyBulletTest, RemnantsLayTheirBeamsOnTheirAges) {
  struct Row {
    i32 kind, age;
    std::vector<i32> ages;
    f32 width;
  };
  const Row rows[] = {
      {713, 80, {81, 84, 87}, 125.0f},
      {716, 60, {60}, static_cast<f32>(static_cast<i32>(60.0f * 125.0f * 0.5f) + 15)},
      {718, 40, {}, 0.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    ResetLists();
    SpawnHeavyBullet(r.kind, 0.0f, kOrigin, 0);
    gHeavyBullets[0].age = r.age;
    // The width a head of kind 710 hands over after twelve updates. 713 uses it as it is, while
    // 716 multiplies it by its age: trunc(60 * 125 * 0.5) + 15 = 3765.
    gHeavyBullets[0].speed = 125.0f;
    std::vector<i32> laid;
    while (!gHeavyBullets.empty()) {
      const i32 age = gHeavyBullets[0].age;
      const size_t before = gHitAreas.size();
      UpdateHeavyBullets();
      if (gHitAreas.size() > before) {
        laid.push_back(age);
        EXPECT_EQ(gHitAreas.back().kind, 711);
        EXPECT_EQ(gHitAreas.back().hitShape[0], r.width);
        EXPECT_EQ(gHitAreas.back().hitShape[1], 10.0f);
      }
    }
    EXPECT_EQ(laid, r.ages);
  }
}

// Four areas a frame at ages 0 to 19, with the strong kinds at ages 0, 6, 12 and 18 and the weak
// ones in between. They lie 20 from the centre and are placed after the bullet has moved and
// turned, so the position and angle read after the update match.
TEST_F(HeavyBulletTest, RotorLaysCrossesForTwentyFramesAndEndsAtThirty) {
  SpawnHeavyBullet(221, 0.0f, kOrigin, 1);
  for (i32 age = 0; age < 20; ++age) {
    const size_t before = gHitAreas.size();
    UpdateHeavyBullets();
    ASSERT_EQ(gHitAreas.size(), before + 4) << age;
    const bool strong = age % 6 == 0;
    EXPECT_EQ(gHitAreas[before].kind, strong ? 210 : 211);
    EXPECT_EQ(gHitAreas[before + 1].kind, strong ? 210 : 211);
    EXPECT_EQ(gHitAreas[before + 2].kind, strong ? 212 : 213);
    EXPECT_EQ(gHitAreas[before + 3].kind, strong ? 212 : 213);
    const HeavyBullet& h = gHeavyBullets[0];
    EXPECT_EQ(gHitAreas[before].angle, h.shapeAngle);
    EXPECT_NEAR(gHitAreas[before].pos[0], h.pos[0] + 20.0f * std::cos(h.shapeAngle), 1e-3f);
    EXPECT_NEAR(gHitAreas[before + 3].pos[1], h.pos[1] + 20.0f * std::sin(h.shapeAngle - 1.5707964f), 1e-3f);
  }
  for (i32 age = 20; age < 30; ++age) UpdateHeavyBullets();
  EXPECT_EQ(gHeavyBullets.size(), 1u);
  EXPECT_EQ(gHeavyBullets[0].speed, 40.0f);
  // This update starts at age 30 and removes it, in line with the 31 of the motion table.
  UpdateHeavyBullets();
  EXPECT_TRUE(gHeavyBullets.empty());
}

TEST_F(HeavyBulletTest, BoomerangWithoutTurnSlowsThenFliesBackwards) {
  SpawnHeavyBullet(225, 0.0f, kOrigin, 0);
  // Takes the turn away, so that only the change of speed is left to see.
  gHeavyBullets[0].speedDelta = 0.0f;
  for (int n = 0; n < 50; ++n) UpdateHeavyBullets();
  // It loses 0.2 a frame: 10 - 50 * 0.2 = 0, and after 110 updates 10 - 110 * 0.2 = -12. The way
  // back comes from the negative speed, while the angle stays as it was.
  EXPECT_NEAR(gHeavyBullets[0].speed, 0.0f, 1e-4f);
  for (int n = 50; n < 110; ++n) UpdateHeavyBullets();
  EXPECT_NEAR(gHeavyBullets[0].speed, -12.0f, 1e-4f);
  EXPECT_EQ(gHeavyBullets[0].angle, 0.0f);
  // Above pi it loses pi, not two pi.
  ResetLists();
  SpawnHeavyBullet(225, 3.5f, kOrigin, 0);
  gHeavyBullets[0].speedDelta = 0.0f;
  UpdateHeavyBullets();
  EXPECT_EQ(gHeavyBullets[0].angle, 3.5f - kPi);
  ResetLists();
  SpawnHeavyBullet(225, -3.5f, kOrigin, 0);
  gHeavyBullets[0].speedDelta = 0.0f;
  UpdateHeavyBullets();
  EXPECT_EQ(gHeavyBullets[0].angle, -3.5f + kPi);
}

// The speed drops before each move, so the first ten steps are 11 down to 2 and add up to 65,
// giving x = 365. Five steps of 2 reach exactly 375 at age 14, which is not yet past the wall. Age
// 15 makes it 377, and the bullet is set back to 375 and turned.
TEST_F(HeavyBulletTest, BouncerBouncesOffTheWallExactlyOnce) {
  const f32 p[2] = {300.0f, 0.0f};
  SpawnHeavyBullet(510, 0.0f, p, 0);
  i32 bounces = 0;
  f32 lastAngle = 0.0f;
  for (int n = 0; n < 400 && !gHeavyBullets.empty(); ++n) {
    UpdateHeavyBullets();
    if (gHeavyBullets.empty()) break;
    if (gHeavyBullets[0].angle != lastAngle) {
      ++bounces;
      EXPECT_EQ(n, 15);  // x passes 375 in the update at age 15
      EXPECT_EQ(gHeavyBullets[0].speed, 2.0f);
      EXPECT_EQ(gHeavyBullets[0].pos[0], 375.0f);
      EXPECT_EQ(gHeavyBullets[0].angle, kPi);
      // The bounce sets the age to 1000 and the same update adds one. An age that high marks the
      // bullet as having bounced, so the far wall lets it out.
      EXPECT_EQ(gHeavyBullets[0].age, 1001);
      lastAngle = gHeavyBullets[0].angle;
    }
  }
  EXPECT_EQ(bounces, 1);
  EXPECT_TRUE(gHeavyBullets.empty());  // it left through the far wall
  // It slows by 1 for ten frames and speeds up again only after age 20.
  ResetLists();
  SpawnHeavyBullet(510, 0.0f, kOrigin, 0);
  // Ages 0 to 20. The next update, at age 21, is the first that adds 0.5.
  for (int n = 0; n < 21; ++n) UpdateHeavyBullets();
  EXPECT_EQ(gHeavyBullets[0].speed, 2.0f);
  UpdateHeavyBullets();
  EXPECT_EQ(gHeavyBullets[0].speed, 2.5f);
}

TEST_F(HeavyBulletTest, WobblerDrawsAtAgeZeroToo) {
  SpawnHeavyBullet(110, 0.0f, kOrigin, 0);
  // The kind spawns with age 1, so age 0 has to be set by hand. With a spread of zero the draw
  // cannot change the angle, yet the number is still taken from the stream.
  gHeavyBullets[0].age = 0;
  SeedRandom(77);
  UpdateHeavyBullets();  // its own draw (spread 0), then Effect 22's
  const u32 after = GetRandomState();
  SeedRandom(77);
  RandomDraw();
  RandomDraw();
  EXPECT_EQ(after, GetRandomState());
  EXPECT_EQ(gHeavyBullets[0].angle, 0.0f);
}

// Counts draws by comparing generator states, because one draw more or less shifts each later
// random value in the battle. Kind 110 takes one a frame at ages 1 to 9, and at age 10 one more
// for its Effect 22, which makes 11 after ten updates.
TEST_F(HeavyBulletTest, RandomDrawsFollowTheKindsCount) {
  struct Row {
    i32 kind, age, updates, draws;
  };
  // Spawned children that draw: Effect 22 (one each).
  const Row rows[] = {
      {720, 0, 6, 6},   {703, 15, 10, 1}, {702, 15, 10, 0}, {110, 1, 9, 9},
      {110, 1, 10, 11}, {801, 1, 30, 0},  {101, 0, 50, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    ResetLists();
    SpawnHeavyBullet(r.kind, 0.0f, kOrigin, 0);
    gHeavyBullets[0].age = r.age;
    // Seeded after the spawn, so that random starting values do not count.
    SeedRandom(1234);
    for (i32 n = 0; n < r.updates; ++n) UpdateHeavyBullets();
    const u32 state = GetRandomState();
    SeedRandom(1234);
    for (i32 n = 0; n < r.draws; ++n) RandomDraw();
    EXPECT_EQ(GetRandomState(), state);
  }
}

TEST_F(HeavyBulletTest, FieldLaysAHitAreaEveryFrameFromTwentyTo399) {
  SpawnHeavyBullet(301, 0.0f, kOrigin, 0);
  // Starts two frames before the first area, which shows that ages 18 and 19 lay nothing.
  gHeavyBullets[0].age = 18;
  struct Seen {
    i32 age, kind;
    f32 width;
  };
  std::vector<Seen> seen;
  while (!gHeavyBullets.empty()) {
    const i32 age = gHeavyBullets[0].age;
    const size_t before = gHitAreas.size();
    UpdateHeavyBullets();
    if (gHitAreas.size() > before) seen.push_back({age, gHitAreas.back().kind, gHitAreas.back().hitShape[0]});
  }
  // 399 - 20 + 1.
  ASSERT_EQ(seen.size(), 380u);
  EXPECT_EQ(seen.front().age, 20);
  EXPECT_EQ(seen.back().age, 399);
  for (const Seen& s : seen) {
    // The kind changes every two frames: ages 20 and 21 give 301, 22 and 23 give 302, 24 gives 301
    // again.
    EXPECT_EQ(s.kind, (s.age / 2) % 2 == 0 ? 301 : 302) << s.age;
    if (s.age % 4 == 0) {
      EXPECT_EQ(s.width, 70.0f) << s.age;
    }
  }
}

// At age 31 it takes the kind 612 shots of its own owner that lie within 40 on each axis, a square
// with its edge included. The corner at (40, 40) therefore counts although it is over 56 away, and
// (41, 0) does not.
TEST_F(HeavyBulletTest, AbsorberTurnsItsOwnersShotsAndThenFires) {
  SpawnHeavyBullet(615, 0.0f, kOrigin, 0);
  gHeavyBullets[0].age = 31;
  const f32 near[2] = {30.0f, -35.0f};
  const f32 edge[2] = {40.0f, 40.0f};
  const f32 far[2] = {41.0f, 0.0f};
  SpawnBullet(612, 2.0f, near, 0);
  SpawnBullet(612, 2.0f, kOrigin, 1);  // not its owner's
  SpawnBullet(612, 2.0f, far, 0);      // 41 away on x
  SpawnBullet(611, 2.0f, kOrigin, 0);  // another kind
  SpawnBullet(612, 2.0f, edge, 0);     // exactly 40 on both axes
  gBullets[0].speed = 5.0f;
  gBullets[4].speed = 15.0f;
  UpdateHeavyBullets();
  // From the shot's own place at (30, -35) to the opponent at (100, 0), not from the absorber's.
  const f32 a = std::atan2(0.0f - (-35.0f), 100.0f - 30.0f);
  EXPECT_EQ(gBullets[0].kind, 613);
  EXPECT_EQ(gBullets[0].angle, a);
  EXPECT_EQ(gBullets[0].shapeAngle, a);
  EXPECT_EQ(gBullets[0].speed, 12.0f);
  EXPECT_EQ(gBullets[0].age, 40);
  EXPECT_EQ(gBullets[1].kind, 612);
  EXPECT_EQ(gBullets[2].kind, 612);
  EXPECT_EQ(gBullets[3].kind, 611);
  EXPECT_EQ(gBullets[4].kind, 613);
  EXPECT_EQ(gBullets[4].speed, 15.0f);  // only raised, never lowered
  EXPECT_EQ(gHeavyBullets[0].speedDelta, 1.0f);
  ASSERT_EQ(gHitAreas.size(), 1u);
  EXPECT_EQ(gHitAreas[0].kind, 640);
  EXPECT_EQ(gHitAreas[0].angle, 0.0f);  // toward the opponent at (100, 0)
  while (gHeavyBullets[0].age < 1000) UpdateHeavyBullets();
  // One area in the update at age 31 and one for each age from 32 to 999, which makes 969. The
  // update at age 1000 lays none and clears the radius.
  EXPECT_EQ(gHitAreas.size(), 1000u - 32u + 1u);
  UpdateHeavyBullets();
  EXPECT_EQ(gHitAreas.size(), 969u);
  EXPECT_EQ(gHeavyBullets[0].hitShape[2], 0.0f);
  while (!gHeavyBullets.empty() && gHeavyBullets[0].age < 1015) UpdateHeavyBullets();
  ASSERT_EQ(gHeavyBullets.size(), 1u);
  // Age 1015, the sixteenth update from 1000 on. The fifteen before it leave it in the list
  // without a radius.
  UpdateHeavyBullets();
  EXPECT_TRUE(gHeavyBullets.empty());
}

// Nothing grows for fifteen updates. The one at age 15 then sets radius, damage and speed
// together, and moves the age to 150 before adding one. The flight follows angle, 1.0, and not
// shapeAngle, which is a quarter turn ahead.
TEST_F(HeavyBulletTest, ChargeOrbGrowsAtOnceAndFliesAlongItsSpawnAngle) {
  SpawnHeavyBullet(631, 1.0f, kOrigin, 0);
  EXPECT_EQ(gHeavyBullets[0].shapeAngle, 1.0f + 1.5707964f);
  for (int n = 0; n < 15; ++n) UpdateHeavyBullets();
  EXPECT_EQ(gHeavyBullets[0].hitShape[2], 0.0f);
  EXPECT_EQ(gHeavyBullets[0].age, 15);
  UpdateHeavyBullets();
  EXPECT_EQ(gHeavyBullets[0].hitShape[2], 50.0f);
  EXPECT_EQ(gHeavyBullets[0].damage, 80);
  EXPECT_EQ(gHeavyBullets[0].age, 151);
  EXPECT_EQ(gHeavyBullets[0].speed, 0.3f);
  EXPECT_NEAR(gHeavyBullets[0].pos[0], 0.3f * std::cos(1.0f), 1e-6f);
  EXPECT_NEAR(gHeavyBullets[0].pos[1], 0.3f * std::sin(1.0f), 1e-6f);
}

TEST_F(HeavyBulletTest, RetiredOrbCreepsOnceThenFadesAway) {
  SpawnHeavyBullet(610, 0.0f, kOrigin, 0);
  for (int n = 0; n < 31; ++n) UpdateHeavyBullets();
  EXPECT_EQ(gHeavyBullets[0].hitShape[2], 30.0f);
  // Jumps to the last update before retirement. The speed is raised by 0.5 before the move, so
  // even from zero the orb still makes one step of 0.5.
  gHeavyBullets[0].age = 999;
  gHeavyBullets[0].speed = 0.0f;
  const f32 x = gHeavyBullets[0].pos[0];
  UpdateHeavyBullets();
  EXPECT_EQ(gHeavyBullets[0].pos[0] - x, 0.5f);
  UpdateHeavyBullets();  // age 1000
  EXPECT_EQ(gHeavyBullets[0].hitShape[2], 0.0f);
  EXPECT_EQ(gHeavyBullets[0].speed, 0.0f);
  // Ages 1001 to 1014, during which it only waits.
  for (int n = 1001; n < 1015; ++n) UpdateHeavyBullets();
  ASSERT_EQ(gHeavyBullets.size(), 1u);
  UpdateHeavyBullets();  // age 1015
  EXPECT_TRUE(gHeavyBullets.empty());
}

// The blade circles its owner, here player 2 at (100, 0), at a distance of 100. It has a width
// only in the updates that strike, at ages 10, 15 and so on to 80, fifteen in all, and loses it in
// the next one. The knock speed rises from 2 to 16 for the strike at 80.
TEST_F(HeavyBulletTest, OrbitingBladeStrikesEveryFifthFrameAndTheLastHarder) {
  SpawnHeavyBullet(730, 0.5f, kOrigin, 1);
  for (i32 age = 0; age <= 85; ++age) {
    UpdateHeavyBullets();
    const HeavyBullet& h = gHeavyBullets[0];
    const bool strikes = age >= 10 && age <= 80 && age % 5 == 0;
    EXPECT_EQ(h.hitShape[0], strikes ? 100.0f : 0.0f) << age;
    EXPECT_EQ(h.knockSpeed, age >= 80 ? 16.0f : 2.0f) << age;
    EXPECT_EQ(h.shapeAngle, 0.5f);
    EXPECT_NEAR(h.pos[0], 100.0f + 100.0f * std::cos(h.angle), 1e-3f);
  }
  // Of these 86 updates 75 turn it by -0.1. That gives 0.5 - 7.5 = -7.0, and a full turn is added
  // to bring it back to about -0.72.
  EXPECT_NEAR(gHeavyBullets[0].angle, 0.5f - 75 * 0.1f + kTwoPi, 1e-3f);
}

TEST_F(HeavyBulletTest, ArenaLeaversEndWithTheirOwnFarewell) {
  struct Row {
    i32 kind;
    i32 effect;
    size_t effects, sparks, flashes;
  };
  const Row rows[] = {
      {310, 310, 1, 0, 0}, {315, 310, 1, 0, 0}, {320, 311, 1, 0, 1}, {410, 421, 1, 6, 0}, {420, 421, 1, 6, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    ResetLists();
    // One unit inside the wall at 375, so that even the slowest kind here crosses it in a single
    // update.
    const f32 p[2] = {374.0f, 0.0f};
    SpawnHeavyBullet(r.kind, 0.0f, p, 0);
    gHeavyBullets[0].angle = 0.0f;
    gHeavyBullets[0].age = 50;  // past any homing
    UpdateHeavyBullets();
    EXPECT_TRUE(gHeavyBullets.empty());
    // The trail effect 22 of 310 and 320 comes first; 320 also lays a hit area.
    ASSERT_GE(gEffects.size(), r.effects);
    // The farewell is appended after any trail effect of the same update and so stands last.
    EXPECT_EQ(gEffects.back().kind, r.effect);
    EXPECT_EQ(gSparks.size(), r.sparks);
    EXPECT_EQ(gScreenFlashes.size(), r.flashes);
  }
}

// What one impact must leave behind. A turn of -A means that the effect's stored angle is 0
// whatever the bullet's angle, as for the blasts 310 and 311.
struct ImpactRow {
  i32 kind;
  i32 effect;      // 0 none
  size_t effects;  // appended (a 21 is five)
  bool atHit;      // effect at hitPos, else at the HeavyBullet
  f32 turn;        // effect angle = angle + turn; kNone: angle 0 (kNone for 21's random)
  size_t sparks;
  size_t flashes;
  bool remnant;
};

TEST_F(HeavyBulletTest, ImpactsByKind) {
  const f32 A = 0.7f;
  const ImpactRow rows[] = {
      {120, 0, 0, false, 0, 3, 0, false},          {210, 21, 5, false, kNone, 10, 0, false},
      {301, 21, 5, false, kNone, 0, 0, false},     {310, 310, 1, false, -A, 0, 0, false},
      {315, 310, 1, false, -A, 0, 0, false},       {320, 311, 1, false, -A, 0, 1, false},
      {410, 21, 5, false, kNone, 10, 0, false},    {420, 21, 5, false, kNone, 10, 0, false},
      {610, 31, 1, false, 0, 15, 0, false},        {615, 31, 1, false, 0, 15, 0, false},
      {620, 31, 1, false, 0, 10, 0, false},        {621, 31, 1, false, 0, 10, 0, false},
      {630, 31, 1, false, 0, 10, 0, true},         {631, 31, 1, false, 0, 10, 0, true},
      {632, 31, 1, false, 0, 10, 0, true},         {702, 31, 1, false, 0, 10, 0, false},
      {703, 31, 1, false, 0, 10, 0, false},        {720, 31, 1, false, 0, 15, 0, false},
      {721, 711, 1, true, 1.5707964f, 5, 0, true}, {730, 32, 1, false, 0, 5, 0, false},
      {741, 31, 1, false, 0, 10, 0, false},        {770, 31, 1, false, 0, 5, 0, false},
      {101, 21, 5, false, kNone, 10, 0, false},    {110, 21, 5, false, kNone, 10, 0, false},
      {510, 21, 5, false, kNone, 10, 0, false},    {801, 21, 5, false, kNone, 10, 0, false},
      {802, 21, 5, false, kNone, 10, 0, false},    {221, 21, 5, false, kNone, 10, 0, false},
  };
  // The bullet and the point of the hit are kept well apart, so that an effect placed at the wrong
  // one shows.
  const f32 at[2] = {50.0f, 60.0f};
  const f32 hit[2] = {-30.0f, 5.0f};
  for (const ImpactRow& r : rows) {
    SCOPED_TRACE(r.kind);
    ResetLists();
    SpawnHeavyBullet(r.kind, A, at, 1);
    gHeavyBullets[0].age = 160;
    gHeavyBullets.shrink_to_fit();  // a remnant must move the list
    SpawnHeavyBulletImpact(0, hit);
    ASSERT_EQ(gEffects.size(), r.effects);
    if (r.effects > 0) {
      const Effect& e = gEffects[0];
      EXPECT_EQ(e.kind, r.effect);
      EXPECT_EQ(e.owner, 1);
      // The five members of a 21 are scattered and turned at random, so only their number, kind
      // and owner are compared.
      if (r.effect != 21) {
        EXPECT_EQ(e.pos[0], r.atHit ? hit[0] : at[0]);
        EXPECT_FLOAT_EQ(e.angle, A + r.turn);
      }
    }
    EXPECT_EQ(gSparks.size(), r.sparks);
    EXPECT_EQ(gScreenFlashes.size(), r.flashes);
    // The struck one is left as it was; the caller erases it.
    EXPECT_EQ(gHeavyBullets[0].kind, r.kind);
    EXPECT_EQ(gHeavyBullets[0].age, 160);
    if (!r.remnant) {
      EXPECT_EQ(gHeavyBullets.size(), 1u);
      continue;
    }
    ASSERT_EQ(gHeavyBullets.size(), 2u);
    // The remnant takes over kind, age, owner, angle and place, but has no hit shape. It stands
    // behind the struck one, so the index the caller holds stays right for the erase.
    const HeavyBullet& c = gHeavyBullets[1];
    EXPECT_EQ(c.kind, r.kind);
    EXPECT_EQ(c.age, 160);
    EXPECT_EQ(c.owner, 1);
    EXPECT_EQ(c.angle, A);
    EXPECT_EQ(c.pos[0], at[0]);
    EXPECT_EQ(c.hitShape[0], 0.0f);
    EXPECT_EQ(c.hitShape[1], 0.0f);
    EXPECT_EQ(c.hitShape[2], 0.0f);
  }
}

TEST_F(HeavyBulletTest, AChargeOrbCopyNeverGrows) {
  SpawnHeavyBullet(630, 0.0f, kOrigin, 0);
  for (int n = 0; n < 20; ++n) UpdateHeavyBullets();
  SpawnHeavyBulletImpact(0, kOrigin);
  // Does the caller's part, so that the copy becomes element 0.
  gHeavyBullets.erase(gHeavyBullets.begin());
  for (int n = 0; n < 40; ++n) UpdateHeavyBullets();
  ASSERT_EQ(gHeavyBullets.size(), 1u);
  // The copy must go on flying without ever getting a radius, or one orb could strike a second
  // time through its remnant.
  EXPECT_EQ(gHeavyBullets[0].hitShape[2], 0.0f);
  EXPECT_GT(gHeavyBullets[0].pos[0], 0.0f);
}

TEST_F(HeavyBulletTest, BadImpactIndexesAreIgnored) {
  SpawnHeavyBullet(630, 0.0f, kOrigin, 0);
  // Equal to the size, so one past the last element. Both this and the negative index must return
  // before anything is spawned or copied.
  SpawnHeavyBulletImpact(1, kOrigin);
  SpawnHeavyBulletImpact(-1, kOrigin);
  EXPECT_EQ(gHeavyBullets.size(), 1u);
  EXPECT_TRUE(gEffects.empty());
}

}  // namespace
