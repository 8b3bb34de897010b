// Sparks: group table, random draws, motion, fading, the walk; screen flashes.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/battle_scene.h"
#include "battle/battle_textures.h"
#include "battle/sparks.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "kit/kit_internal.h"
#include "kit/luna.h"

namespace {

// The spark and flash lists are globals shared by all tests in the process, so each test starts
// with them empty, unpaused and with a fixed random seed.
class SparksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gSparks.clear();
    gScreenFlashes.clear();
    gPaused = 0;
    SeedRandom(1234);
  }
};

// Draw count of a call, read from the generator state.
i32 DrawsUsed(u32 before, u32 after) {
  // Puts the generator back to the earlier state and draws one at a time until the later state
  // appears. On a match the generator is left where the measured call had left it.
  SeedRandom(before);
  for (i32 n = 0; n < 10000; ++n) {
    if (GetRandomState() == after) return n;
    RandomDraw();
  }
  // Reached when 10000 draws never give the later state; -1 cannot be mistaken for a count.
  return -1;
}

// In the cases below the last digit of the group gives the kind, as 13 gives 103. The tens select
// the motion: 1x a cone, 2x a fast burst, 3x a slower burst.
struct GroupCase {
  i32 group;
  i32 kind;
  bool cone;  // within 1.2 of the given angle, else anywhere in 0..2pi
  f32 speedLo, speedHi;
};

TEST_F(SparksTest, EveryGroupSpawnsItsKindDirectionAndSpeed) {
  const GroupCase cases[] = {
      {10, 100, true, 2, 8},   {13, 103, true, 2, 8},   {16, 106, true, 2, 8},
      {20, 100, false, 2, 12}, {24, 104, false, 2, 12}, {26, 106, false, 2, 12},
      {27, 107, false, 2, 12}, {30, 100, false, 1, 6},  {36, 106, false, 1, 6},
  };
  const f32 at[2] = {12.5f, -40.0f};
  const f32 given = 2.0f;
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.group);
    gSparks.clear();
    SeedRandom(77);
    SpawnSparks(c.group, 60, given, at);
    ASSERT_EQ(gSparks.size(), 60u);
    bool anyFarFromGiven = false;
    for (const Spark& s : gSparks) {
      EXPECT_EQ(s.kind, c.kind);
      EXPECT_GE(s.age, 0);
      EXPECT_LE(s.age, 8);
      EXPECT_EQ(s.pos[0], at[0]);
      EXPECT_EQ(s.pos[1], at[1]);
      EXPECT_EQ(s.alpha, 1.0f);
      EXPECT_EQ(s.scale, 1.0f);
      EXPECT_GE(s.speed, c.speedLo);
      EXPECT_LE(s.speed, c.speedHi);
      if (c.cone) {
        // The small slack covers float rounding, since the angle is the given one plus an offset
        // and is subtracted again here.
        EXPECT_LE(std::fabs(s.angle - given), 1.2f + 1e-6f);
      } else {
        EXPECT_GE(s.angle, 0.0f);
        EXPECT_LE(s.angle, kTwoPi);
        // A burst may also land within the cone's 0.8 to 3.2, so one spark outside that range is
        // enough to tell the two apart.
        if (std::fabs(s.angle - given) > 1.2f) anyFarFromGiven = true;
      }
    }
    if (!c.cone) {
      EXPECT_TRUE(anyFarFromGiven) << "a burst ignores the given angle";
    }
  }
}

TEST_F(SparksTest, EachSparkDrawsAgeThenDirectionThenSpeed) {
  const f32 at[2] = {0, 0};
  SeedRandom(99);
  SpawnSparks(kSparkCone + 2, 2, 0.5f, at);
  ASSERT_EQ(gSparks.size(), 2u);
  // The same seed is replayed with the draws written out in the expected order. Swapping two draws
  // in the spawn would change the values, even if their ranges stayed right.
  SeedRandom(99);
  for (i32 i = 0; i < 2; ++i) {
    const i32 age = RandomInt(0, 8);
    const f32 angle = 0.5f + RandomFloat(-1.2f, 1.2f);
    // The speed is drawn from 0 to 6 and then raised by 2. Exact equality needs this same
    // arithmetic, not a draw from 2 to 8.
    const f32 speed = RandomFloat(0.0f, 6.0f) + 2.0f;
    EXPECT_EQ(gSparks[i].age, age);
    EXPECT_EQ(gSparks[i].angle, angle);
    EXPECT_EQ(gSparks[i].speed, speed);
  }
}

TEST_F(SparksTest, DrawCountsAndGroupsThatSpawnNothing) {
  const f32 at[2] = {0, 0};
  u32 before = GetRandomState();
  SpawnSparks(10 + 3, 5, 1.0f, at);
  // Five sparks take 20 draws, four each. A different number would shift every later random result
  // drawn from the same generator.
  EXPECT_EQ(DrawsUsed(before, GetRandomState()), 20);

  // These include the ids right beside the valid ranges, such as 9 and 17 around 10 to 16, or 28
  // and 37 after the two bursts.
  const i32 nothing[] = {9, 17, 18, 19, 28, 29, 37, -1, 0, 1000};
  for (i32 g : nothing) {
    gSparks.clear();
    before = GetRandomState();
    SpawnSparks(g, 5, 0.0f, at);
    EXPECT_TRUE(gSparks.empty()) << g;
    // A group that spawns nothing must not draw either, so the random sequence stays as it was.
    EXPECT_EQ(GetRandomState(), before) << g;
  }
  for (i32 count : {0, -3}) {
    before = GetRandomState();
    SpawnSparks(20, count, 0.0f, at);
    EXPECT_TRUE(gSparks.empty());
    EXPECT_EQ(GetRandomState(), before);
  }
}

TEST_F(SparksTest, UpdateMovesFadesAndEndsAfterFiftyUpdates) {
  Spark s{3, 105, {10.0f, 20.0f}, 0.7f, 1.0f, 1.0f, 4.5f};
  gSparks.push_back(s);
  f32 x = 10.0f, y = 20.0f, alpha = 1.0f, scale = 1.0f;
  i32 updates = 0;
  while (!gSparks.empty() && updates < 200) {
    UpdateSparks();
    ++updates;
    // The expected values are built up with the same float steps as the update, so they can be
    // compared exactly.
    x += std::cos(0.7f) * 4.5f;
    y += std::sin(0.7f) * 4.5f;
    alpha -= 0.02f;
    scale -= 0.02f;
    // A spark whose alpha has reached 0 is removed in that update, so the loop must stop before it
    // reads element 0.
    if (alpha <= 0.0f) break;
    ASSERT_EQ(gSparks.size(), 1u);
    EXPECT_EQ(gSparks[0].age, 3 + updates);
    EXPECT_EQ(gSparks[0].pos[0], x);
    EXPECT_EQ(gSparks[0].pos[1], y);
    EXPECT_EQ(gSparks[0].alpha, alpha);
    EXPECT_EQ(gSparks[0].scale, scale);
  }
  EXPECT_TRUE(gSparks.empty());
  // 1.0 / 0.02 is 50 updates, but the repeated float subtraction may cross zero one update sooner
  // or later.
  EXPECT_GE(updates, 49);
  EXPECT_LE(updates, 51);
}

TEST_F(SparksTest, EraseDuringTheWalkSkipsNoSpark) {
  // Two that fade out this update, then one that lives: the survivor is updated once.
  gSparks.push_back(Spark{0, 100, {0, 0}, 0.0f, 0.01f, 1.0f, 0.0f});
  // Exactly one step of alpha is left, so this spark lands on 0 and checks that 0 itself already
  // ends it.
  gSparks.push_back(Spark{0, 101, {0, 0}, 0.0f, 0.02f, 1.0f, 0.0f});
  gSparks.push_back(Spark{0, 102, {0, 0}, 0.0f, 0.5f, 1.0f, 0.0f});
  // A fading spark after the survivor makes the walk erase its last element too, where it must
  // stop cleanly at the new end.
  gSparks.push_back(Spark{0, 103, {0, 0}, 0.0f, 0.015f, 1.0f, 0.0f});
  UpdateSparks();
  ASSERT_EQ(gSparks.size(), 1u);
  EXPECT_EQ(gSparks[0].kind, 102);
  // An age of 1 shows one update: a survivor skipped after an erase would still be 0, and one
  // visited twice would be 2.
  EXPECT_EQ(gSparks[0].age, 1);
  EXPECT_EQ(gSparks[0].alpha, 0.5f - 0.02f);
}

TEST_F(SparksTest, SpawnIntoFullStorageKeepsEarlierSparks) {
  const f32 at[2] = {1, 2};
  SpawnSparks(20, 3, 0.0f, at);
  // With the spare capacity dropped, adding 50 sparks has to move the storage, which is when
  // earlier elements could be lost.
  gSparks.shrink_to_fit();
  const std::vector<Spark> before = gSparks;
  SpawnSparks(30, 50, 0.0f, at);
  ASSERT_EQ(gSparks.size(), 53u);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(gSparks[i].speed, before[i].speed);
}

class FlashTest : public SparksTest {};

TEST_F(FlashTest, OneFlashFollowsItsCurveAndEndsAtAge100) {
  StartScreenFlash();
  std::vector<i32> shown;
  while (!gScreenFlashes.empty() && shown.size() < 200) {
    // The alpha is read before the draw because drawing is what ages the flash, so shown[n] is the
    // value at age n.
    shown.push_back(ScreenFlashAlpha());
    DrawScreenFlashes();
  }
  ASSERT_EQ(shown.size(), 101u);  // ages 0..100 are drawn, the last one removes it
  // The alpha climbs by 8 per age to 160 at age 20, holds to age 80, then falls as 8 * (100 -
  // age), so age 81 gives 152.
  EXPECT_EQ(shown[0], 0);
  EXPECT_EQ(shown[1], 8);
  EXPECT_EQ(shown[19], 152);
  EXPECT_EQ(shown[20], 160);
  EXPECT_EQ(shown[80], 160);
  EXPECT_EQ(shown[81], 152);
  EXPECT_EQ(shown[99], 8);
  EXPECT_EQ(shown[100], 0);
}

TEST_F(FlashTest, StrongestOfTwoWinsAndPauseHoldsTheAge) {
  StartScreenFlash();
  for (i32 i = 0; i < 30; ++i) DrawScreenFlashes();
  StartScreenFlash();
  // First one at age a + 30, second at age a: 160 while the second is at most 80.
  for (i32 a = 0; a <= 110; ++a) {
    const i32 first = a + 30, second = a;
    // The expected curve for one flash, with 0 once it is gone. At a = 60 the first is at age 90
    // and gives 80, the second gives 160, so 160 is expected.
    auto strength = [](i32 g) { return g > 100 ? 0 : g < 20 ? 8 * g : g <= 80 ? 160 : 8 * (100 - g); };
    const i32 expect = std::max(strength(first), strength(second));
    ASSERT_EQ(ScreenFlashAlpha(), expect) << a;
    DrawScreenFlashes();
    // The second flash is removed by the draw at a = 100, which ends the loop before its bound of
    // 110.
    if (gScreenFlashes.empty()) break;
  }
  EXPECT_TRUE(gScreenFlashes.empty());

  StartScreenFlash();
  DrawScreenFlashes();
  gPaused = 1;
  // One draw has brought the age to 1. While paused, 300 more, three times a flash's whole life,
  // must leave it there.
  for (i32 i = 0; i < 300; ++i) DrawScreenFlashes();
  ASSERT_EQ(gScreenFlashes.size(), 1u);
  EXPECT_EQ(gScreenFlashes[0], 1);
  gPaused = 0;
}

TEST_F(FlashTest, FlashDrawsBlackCellOverTheScreen) {
  LunaTexture black;
  black.name = "black";
  LunaTexture* saved = gBlackTexture;
  gBlackTexture = &black;
  LunaEnableDrawLog(true);
  LunaClearDrawLog();
  StartScreenFlash();
  DrawScreenFlashes();  // age 0: nothing drawn
  EXPECT_TRUE(LunaGetDrawLog().empty());
  for (i32 i = 0; i < 24; ++i) DrawScreenFlashes();
  const auto& log = LunaGetDrawLog();
  ASSERT_FALSE(log.empty());
  const LunaDrawRecord& r = log.back();
  EXPECT_EQ(r.op, LunaDrawRecord::DRAW);
  EXPECT_EQ(r.picture, "black");
  // The first draw moved the age to 1, so the last of the 24 draws shows age 24, on the plateau:
  // 160 is 0xA0 in the top byte.
  EXPECT_EQ(r.colour, 0xA0FFFFFFu);
  EXPECT_EQ(r.blend, LUNA_BLEND_ALPHA);
  EXPECT_EQ(r.dst.right, 640);
  EXPECT_EQ(r.dst.bottom, 480);
  EXPECT_EQ(r.src.right, 29);
  LunaEnableDrawLog(false);
  gBlackTexture = saved;
}

TEST_F(SparksTest, DrawPicksCellByAgeAndKind) {
  LunaTexture particle;
  particle.name = "perticle";
  LunaTexture* saved = gBattleTextures[BATTLE_TEXTURE_PARTICLE];
  gBattleTextures[BATTLE_TEXTURE_PARTICLE] = &particle;
  // A 640 by 480 view centred on the origin maps one unit to one pixel with y pointing up: (100,
  // 50) lands at 320 + 100 and 240 - 50.
  gBattleCamera = BattleCamera{640.0f, 480.0f, 0.0f, 0.0f};
  gSparks.push_back(Spark{9, 103, {100.0f, 50.0f}, 0.5f, 1.0f, 1.0f, 0.0f});
  gSparks.push_back(Spark{9, 107, {0.0f, 0.0f}, 0.0f, 0.5f, 0.5f, 0.0f});
  LunaEnableDrawLog(true);
  LunaClearDrawLog();
  DrawSparks();
  const auto& log = LunaGetDrawLog();
  ASSERT_EQ(log.size(), 2u);
  // Column 4, row 3; screen centre (420, 190); half size trunc(0.5 * 1 * 10) = 5.
  EXPECT_EQ(log[0].op, LunaDrawRecord::DRAW_ROTATED);
  // Cells are 24 pixels apart: column 4 starts at 96 and row 3 at 72. The right edge 119 is the
  // cell's last pixel, not one past it.
  EXPECT_EQ(log[0].src.left, 96);
  EXPECT_EQ(log[0].src.top, 72);
  EXPECT_EQ(log[0].src.right, 119);
  EXPECT_EQ(log[0].dst.left, 415);
  EXPECT_EQ(log[0].dst.top, 185);
  EXPECT_EQ(log[0].dst.right, 425);
  EXPECT_EQ(log[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(log[0].angle, LunaRadianToAngle(0.5f));
  EXPECT_EQ(log[0].blend, LUNA_BLEND_ADD);
  // Rainbow: row age % 7 = 2; alpha trunc(0.5 * 255) = 127; half size trunc(2.5) = 2.
  EXPECT_EQ(log[1].src.left, 96);
  EXPECT_EQ(log[1].src.top, 48);
  EXPECT_EQ(log[1].colour, 0x7FFFFFFFu);
  // The half size is cut to 2 before it is doubled, so the width is 4, where the uncut 2.5 would
  // give 5.
  EXPECT_EQ(log[1].dst.right - log[1].dst.left, 4);
  LunaEnableDrawLog(false);
  gBattleTextures[BATTLE_TEXTURE_PARTICLE] = saved;
}

}  // namespace
