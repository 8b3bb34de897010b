// The computer opponent: its draws and its quirks, frame by frame (its
// whole battles are in the fighters' tests).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game.h"
#include "battle/battle_scene.h"
#include "battle/cpu_opponent.h"
#include "battle/player.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "fighters/eku.h"
#include "fighters/mirela.h"
#include "fighters/rosali.h"

namespace {

// The generator state after n draws from seed.
u32 StateAfter(u32 seed, i32 n) {
  SeedRandom(seed);
  for (i32 i = 0; i < n; ++i) RandomDraw();
  return GetRandomState();
}

class CpuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WireGame();
    gPlayers[0].charId = CHAR_MIRELA;
    ResetBattleState();
    gPlayers[0].x = -50.0f;
    gPlayers[1].x = 50.0f;
  }
  // Draws made by one call (RandomInt takes two each).
  static i32 DrawsOf(void (*routine)(u16*, i32), i32 p = 1) {
    for (i32 n = 0; n < 40; n += 2) {
      SeedRandom(4242);
      u16 w = 0;
      const PlayerRecord saved[2] = {gPlayers[0], gPlayers[1]};
      const u16 held[2] = {gCpuPadState[0], gCpuPadState[1]};
      routine(&w, p);
      const u32 after = GetRandomState();
      gPlayers[0] = saved[0];
      gPlayers[1] = saved[1];
      gCpuPadState[0] = held[0];
      gCpuPadState[1] = held[1];
      for (i32 k = 0; k < 40; ++k)
        if (StateAfter(4242, k) == after) return k;
    }
    return -1;
  }
};

void Easy(u16* w, i32 p) {
  gDifficulty = DIFFICULTY_EASY;
  MakeCpuPad(w, p);
}

TEST_F(CpuTest, DrawCountsFollowTheOpenWindows) {
  PlayerRecord& me = gPlayers[1];
  // Clock 5: only the ALT window of the first routine (5 % 135 < 95) and the
  // dash window (5 % 225 < 55): two calls.
  me.clock = 5;
  EXPECT_EQ(DrawsOf(MakeRandomCpuPad), 4);
  // Clock 100: re-roll (two calls); 100 % 135 and 100 % 225 are past both
  // windows.
  me.clock = 100;
  EXPECT_EQ(DrawsOf(MakeRandomCpuPad), 4);
  // The rare-ALT routine at 100: re-roll, and its ALT window is open
  // (100 % 100 = 0 < 30); its dash window (100 % 250 < 60) is shut.
  EXPECT_EQ(DrawsOf(MakeRandomCpuPadRareAlt), 6);
  // Hit-stun adds one.
  me.state = PSTATE_HIT;
  EXPECT_EQ(DrawsOf(MakeRandomCpuPad), 6);
}

TEST_F(CpuTest, EasyIsTheGenericRoutineForEveryFighter) {
  gPlayers[1].clock = 10;
  for (i32 id = 1; id <= 8; ++id) {
    gPlayers[1].charId = id;
    EXPECT_EQ(DrawsOf(Easy), DrawsOf(MakeRandomCpuPad)) << id;
  }
}

TEST_F(CpuTest, NormalDrawsTheCommonEndAndMirelaSparesRuleThreeWhenTheOpponentStands) {
  gDifficulty = DIFFICULTY_NORMAL;
  gPlayers[1].charId = CHAR_MIRELA;
  gPlayers[1].clock = 5;
  gPlayers[0].state = PSTATE_NEUTRAL;
  // Generic two calls, then only the common end's one.
  EXPECT_EQ(DrawsOf(MirelaCpuInput), 6);
  gPlayers[0].state = PSTATE_DASH;  // busy: rule 3 draws
  EXPECT_EQ(DrawsOf(MirelaCpuInput), 8);
}

TEST_F(CpuTest, EkuDrawsForAltOnlyWhenTheWordHasIt) {
  gDifficulty = DIFFICULTY_NORMAL;
  gPlayers[1].charId = CHAR_EKU;
  gPlayers[1].clock = 75;  // no window of the rare-ALT routine is open
  gCpuPadState[1] = 0;
  EXPECT_EQ(DrawsOf(EkuCpuInput), 2);
  gCpuPadState[1] = PAD_ALT;
  EXPECT_EQ(DrawsOf(EkuCpuInput), 4);
}

TEST_F(CpuTest, HardCounterAlternatesWhileComboed) {
  gDifficulty = DIFFICULTY_HARD;
  PlayerRecord& me = gPlayers[1];
  me.charId = CHAR_MIRELA;
  me.state = PSTATE_HIT;
  me.gauge = 1.0f;
  gPlayers[0].comboDamage = 501;
  for (i32 t = 4; t < 8; ++t) {
    me.stateTimer = t;
    me.clock = 3 + t;
    u16 w = 0xFFFF;
    MakeCpuPad(&w, 1);
    EXPECT_EQ(w, t % 2 == 0 ? 0 : PAD_SPECIAL) << t;
  }
  gPlayers[0].comboDamage = 500;
  me.comboHits = 5;
  me.stateTimer = 5;
  u16 w = 0;
  SeedRandom(9);
  MakeCpuPad(&w, 1);
  EXPECT_NE(w, PAD_SPECIAL);
}

TEST_F(CpuTest, RosaliReadsHerSeventhSatelliteOnlyWhenItIsThere) {
  gDifficulty = DIFFICULTY_NORMAL;
  PlayerRecord& me = gPlayers[1];
  me.charId = CHAR_ROSALI;
  me.clock = 161;  // no re-roll, and the aim window (161 + 777) % 300 is shut
  for (i32 n = 0; n < 7; ++n) {
    Satellite s{};
    s.state = 302;
    gPlayers[1].satellites.push_back(s);
    SeedRandom(3);
    gCpuPadState[0] = PAD_SUB;
    u16 w = 0;
    RosaliCpuInput(&w, 1);
    if (n < 6)
      EXPECT_TRUE((w & PAD_SUB) != 0) << n;
    else
      EXPECT_EQ(w & (PAD_SHOT | PAD_SUB), PAD_SHOT);
  }
}

TEST_F(CpuTest, AimAddsDirectionsAndNeverClears) {
  gPlayers[1].x = 50.0f;
  gPlayers[1].y = 10.0f;
  gPlayers[0].x = -50.0f;
  gPlayers[0].y = 10.0f;
  u16 w = PAD_SHOT | PAD_RIGHT;
  AimCpuPadAtOpponent(&w, 1);
  EXPECT_EQ(w, PAD_SHOT | PAD_RIGHT | PAD_LEFT);
}

}  // namespace
