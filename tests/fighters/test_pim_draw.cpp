// Pim's drawing on the null backend's draw log: which body frame each state
// and timer shows, how it is turned, and that nothing reaches past her 49.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fighter_draw_log.h"
#include "battle/battle_draw.h"
#include "core/mathutil.h"
#include "fighters/pim.h"

namespace {

// Her own 49 body frames: one past them draws nothing.
class PimDrawTest : public drawlog::FighterDrawLog {
 protected:
  void SetUp() override {
    FighterDrawLog::SetUp();
    Use(CHAR_PIM, PimDraw, 49, 0);
    gPlayers[0].x = -100.0f;  // the opponent to her right
  }
};

TEST_F(PimDrawTest, NeutralFramesFollowTheKeysAndThePause) {
  struct Case {
    i32 key;
    i32 clock;
    i32 paused;
    bool foeLeft;
    i32 frame;
  } cases[] = {
      {-1, 0, 0, false, 0},         {-1, 35, 0, false, 7},        {-1, 40, 0, false, 0},
      {KEY_RIGHT, 0, 0, false, 8},  {KEY_RIGHT, 15, 0, false, 9}, {KEY_RIGHT, 10, 0, false, 10},
      {KEY_LEFT, 10, 0, false, 13}, {KEY_UP, 15, 0, false, 12},   {KEY_LEFT, 5, 0, true, 9},
      {KEY_RIGHT, 5, 0, true, 12},  {KEY_RIGHT, 30, 1, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " clock " + std::to_string(c.clock));
    gPadStates[0] = PadState{};
    if (c.key >= 0) gPadStates[0][c.key] = KEYSTATE_HELD;
    gPlayers[0].clock = c.clock;
    gPaused = c.paused;
    gPlayers[0].x = c.foeLeft ? 100.0f : -100.0f;
    gPlayers[1].x = c.foeLeft ? -100.0f : 100.0f;
    EXPECT_EQ(OneFrame(), c.frame);
    EXPECT_EQ(Mirrored(), c.foeLeft);
    EXPECT_FALSE(Rolled());
  }
  // Level with the opponent counts as the opponent to her left.
  gPadStates[0] = PadState{};
  gPlayers[0].x = gPlayers[1].x = 0.0f;
  EXPECT_TRUE(Mirrored());
}

TEST_F(PimDrawTest, StatesAndTimersPickTheirFrames) {
  struct Case {
    i32 state, t, frame;
  } cases[] = {
      {PSTATE_HIT, 3, 47},
      {PSTATE_BLOWN, 0, 47},
      {PSTATE_DOWN, 1, 47},
      {PSTATE_DOWN, 2, 48},
      {PSTATE_DOWN, 180, -1},
      {PSTATE_SHIELD, 12, 31},
      {PSTATE_HALF_SPECIAL, 40, 32},
      {PIM_SHOT, 9, 22},
      {PIM_SWEEP_SHOT, 50, 23},
      {PIM_HEAVY_SHOT, 30, 28},
      {PIM_CROSS_SHOT, 13, 27},
      {PIM_STRIKE_1, 5, 37},
      {PIM_STRIKE_1, 10, 41},
      {PIM_RUSH, 21, 41},
      {PIM_STRIKE_2, 7, 42},
      {PIM_STRIKE_2, 8, 45},
      {PIM_POWERED_SWEEP, 12, 43},
      {PIM_STRIKE_3, 5, 30},
      {PIM_STRIKE_4, 5, 34},
      {PIM_STRIKE_4, 30, 35},
      {PIM_SUMMON, 10, 31},
      {PIM_SATELLITE_RING, 12, 32},
      {PIM_SATELLITE_RING, 49, 32},
      {PIM_SATELLITE_RING, 50, 35},
      {PIM_POWER_UP, 0, 23},
      {PIM_POWER_UP, 3, 23},
      {PIM_POWER_UP, 4, 22},
      {PIM_POWER_UP, 11, 20},
      {PIM_POWER_UP, 12, 21},
      {PIM_POWER_UP, 29, 21},
      // The grab that catches: the hold from 100, then the two runs of eight.
      {PIM_GRAB, 9, 38 - 1},
      {PIM_GRAB, 100, 39},
      {PIM_GRAB, 102, 40},
      {PIM_GRAB, 105, 41},
      {PIM_GRAB, 120, 42},
      {PIM_GRAB, 127, 45},
      {PIM_GRAB, 128, 37},
      {PIM_GRAB, 135, 40},
      {PIM_GRAB, 176, 37},
      {PIM_GRAB, 180, 39},
      {PIM_GRAB, 181, 43},
      {PIM_GRAB, 199, 45},
      // The final grab: 42 to 46 from 100, then 44, 45, 46, 43, ...
      {PIM_FINAL_GRAB, 100, 42},
      {PIM_FINAL_GRAB, 112, 46},
      {PIM_FINAL_GRAB, 115, 44},
      {PIM_FINAL_GRAB, 121, 46},
      {PIM_FINAL_GRAB, 124, 43},
      {PIM_FINAL_GRAB, 160, 43},
      {PIM_FINAL_GRAB, 161, 29},
      {PIM_FINAL_GRAB, 164, 30},
      {PIM_FINAL_GRAB, 168, 31},
      {PIM_FINAL_GRAB, 199, 32},
      {PIM_FINAL_GRAB, 50, 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + " at " + std::to_string(c.t));
    Set(c.state, c.t);
    EXPECT_EQ(OneFrame(), c.frame);
  }
}

TEST_F(PimDrawTest, PoweredRushAndBlastAndOtherFightersIdsDrawAsNeutral) {
  gPadStates[0] = PadState{};
  gPadStates[0][KEY_RIGHT] = KEYSTATE_HELD;
  gPlayers[0].clock = 5;
  for (i32 state : {0, 72, 74, 7, 30, 58, 99}) {  // neutral, the powered rush and blast, others
    SCOPED_TRACE(state);
    Set(state, 20);
    EXPECT_EQ(OneFrame(), 9);
    EXPECT_FALSE(Rolled());
  }
}

TEST_F(PimDrawTest, AimTurnAndDashSide) {
  struct Case {
    bool foeLeft;
    f32 aim;
    i32 clock;
    i32 frame;
    bool mirrored;
  } cases[] = {
      {false, 0.3f, 0, 14, false},         // toward the opponent on her right
      {false, 2.5f, 2, 18, true},          // away
      {true, 2.5f, 4, 16, true},           // toward the opponent on her left
      {true, 0.3f, 6, 18, false},          // away
      {false, 1.57079637f, 0, 14, false},  // exactly pi/2: toward on either side, unmirrored
      {true, -1.57079637f, 0, 14, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    Set(PSTATE_DASH, 0);
    gPlayers[0].aim = c.aim;
    gPlayers[0].clock = c.clock;
    gPlayers[0].x = c.foeLeft ? 100.0f : -100.0f;
    gPlayers[1].x = c.foeLeft ? -100.0f : 100.0f;
    EXPECT_EQ(OneFrame(), c.frame);
    EXPECT_EQ(Mirrored(), c.mirrored);
    EXPECT_TRUE(Rolled());
  }
}

TEST_F(PimDrawTest, EveryStateAndTimerStaysWithinHerFrames) {
  for (i32 state = 0; state <= 80; ++state) {
    for (i32 t = 0; t < 400; t += 1) {
      Set(state, t);
      gPlayers[0].clock = t * 3;
      const i32 f = OneFrame();
      if (state == PSTATE_DOWN && t >= 180) {
        EXPECT_EQ(f, -1);
        continue;
      }
      ASSERT_GE(f, 0) << state << " " << t;
      EXPECT_LE(f, 48) << state << " " << t;
    }
  }
}

}  // namespace
