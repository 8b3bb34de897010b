// Rosali's drawing on the null backend's draw log: which body sprite each
// state shows, how it is turned, and that no state reaches past her 53.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fighter_draw_log.h"
#include "battle/battle_draw.h"
#include "core/mathutil.h"
#include "fighters/rosali.h"

namespace {

// Her own 53 body sprites: one past them draws nothing.
class RosaliDrawTest : public drawlog::FighterDrawLog {
 protected:
  // The base SetUp has to come first; Use then selects her draw function and her 53 sprites, so a
  // test only has to set state, timers, aim and places.
  void SetUp() override {
    FighterDrawLog::SetUp();
    Use(CHAR_ROSALI, RosaliDraw, 53, 0);
    gPlayers[0].x = -100.0f;  // facing right
  }
};

// Each row of three sprites runs first, second, third, second, five clock frames a step. Holding
// the direction she faces picks 3 to 5, holding up or away from it 6 to 8, and no key or a pause 0
// to 2. Facing right with KEY_RIGHT at clock 15 is step 3, hence body4.
TEST_F(RosaliDrawTest, NeutralCyclesByHeldDirectionAndPause) {
  struct Case {
    i32 key;
    i32 clock;
    i32 paused;
    bool facingLeft;
    const char* body;
  } cases[] = {
      {KEY_RIGHT, 0, 0, false, "body3"},  {KEY_RIGHT, 5, 0, false, "body4"},  {KEY_RIGHT, 10, 0, false, "body5"},
      {KEY_RIGHT, 15, 0, false, "body4"}, {KEY_LEFT, 0, 0, false, "body6"},   {KEY_LEFT, 15, 0, false, "body7"},
      {KEY_LEFT, 10, 0, true, "body5"},   {KEY_RIGHT, 10, 0, true, "body8"},  {KEY_UP, 10, 0, false, "body8"},
      {-1, 0, 0, false, "body0"},         {-1, 10, 0, false, "body2"},        {-1, 15, 0, false, "body1"},
      {KEY_RIGHT, 10, 1, false, "body2"}, {KEY_RIGHT, 20, 1, false, "body0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " clock " + std::to_string(c.clock) + " paused " + std::to_string(c.paused));
    // Releases the key of the case before; a key of -1 leaves none held.
    gPadStates[0] = PadState{};
    if (c.key >= 0) gPadStates[0][c.key] = KEYSTATE_HELD;
    gPlayers[0].clock = c.clock;
    gPaused = c.paused;
    // Both fighters change sides, because facing is a matter of where the two stand relative to
    // each other.
    gPlayers[0].x = c.facingLeft ? 100.0f : -100.0f;
    gPlayers[1].x = c.facingLeft ? -100.0f : 100.0f;
    EXPECT_EQ(OneName(), c.body);
    EXPECT_EQ(Mirrored(), c.facingLeft);
  }
}

TEST_F(RosaliDrawTest, StatesPickTheirBodySprite) {
  struct Case {
    i32 state, timer;
    const char* body;
  } cases[] = {
      {PSTATE_HIT, 7, "body51"},
      {PSTATE_BLOWN, 0, "body51"},
      {PSTATE_DOWN, 0, "body51"},
      {PSTATE_DOWN, 2, "body52"},
      {PSTATE_DOWN, 176, "body51"},
      {PSTATE_DOWN, 179, "body52"},
      {PSTATE_DOWN, 180, ""},
      {PSTATE_SHIELD, 0, "body20"},
      {PSTATE_HALF_SPECIAL, 24, "body24"},
      {PSTATE_SHIELD, 60, "body30"},
      {ROSALI_SHOT, 0, "body45"},
      {ROSALI_AIMED_VOLLEY, 14, "body49"},
      {ROSALI_RAY_BARRAGE, 70, "body50"},
      {ROSALI_SUB_SHOT, 17, "body50"},
      {ROSALI_SPIN_BARRAGE, 11, "body39"},
      {ROSALI_DASH_SHOT, 40, "body44"},
      {ROSALI_VOLLEY_RAY, 26, "body44"},
      {ROSALI_FLANK, 30, "body30"},
      {ROSALI_CROSS, 33, "body23"},
      {ROSALI_HYPER, 57, "body22"},
      {ROSALI_HYPER, 60, "body23"},
      {ROSALI_HYPER, 80, "body29"},
      {ROSALI_CHARGE, 6, "body33"},
      {ROSALI_CHARGE, 30, "body35"},
      {ROSALI_CHARGE_2, 19, "body31"},
      {ROSALI_CHARGE_2, 24, "body33"},
      {ROSALI_CHARGE_2, 40, "body35"},
      {47, 0, "body0"},  // never entered: drawn as neutral
      {99, 5, "body1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + " at " + std::to_string(c.timer));
    gPlayers[0].state = c.state;
    gPlayers[0].stateTimer = c.timer;
    // The neutral drawing reads the clock, not stateTimer, so both get the value: state 99 at 5
    // falls back to neutral and lands on step 1, body1.
    gPlayers[0].clock = c.timer;
    EXPECT_EQ(OneName(), c.body);
  }
}

// Facing and aim together choose between the toward row (9 to 16) and the away row (from 17), two
// clock frames a sprite: clock 14 toward is 9 + 7 = 16. Mirroring follows the aim alone, so kPi
// mirrors her even when she faces right.
TEST_F(RosaliDrawTest, DashTowardOrAwayAndTheTurns) {
  struct Case {
    bool facingLeft;
    f32 aim;
    i32 clock;
    const char* body;
    bool mirrored;
  } cases[] = {
      {true, kPi, 4, "body11", true},           // toward the facing side, rolled by 0 and mirrored
      {false, kPi, 6, "body18", true},          // away: 17, 18, 19, 18
      {false, 0.5f, 14, "body16", false},       // toward
      {false, 1.57079637f, 0, "body9", false},  // exactly pi/2: toward on either side, not mirrored
      {true, 1.57079637f, 2, "body10", false}, {true, 0.0f, 2, "body18", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    gPlayers[0].state = PSTATE_DASH;
    gPlayers[0].aim = c.aim;
    gPlayers[0].clock = c.clock;
    gPlayers[0].x = c.facingLeft ? 100.0f : -100.0f;
    gPlayers[1].x = c.facingLeft ? -100.0f : 100.0f;
    EXPECT_EQ(OneName(), c.body);
    EXPECT_EQ(Mirrored(), c.mirrored);
  }
  // The flank, cross and hyper are not rolled: only mirrored by the aim.
  gPlayers[0].state = ROSALI_CROSS;
  gPlayers[0].aim = 0.3f;
  // The off-diagonal world[1] carries the sine of a roll, so zero at aim 0.3 means she was drawn
  // upright.
  auto m = Draw();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_FLOAT_EQ(m[0].world[1], 0.0f);
  EXPECT_FALSE(Mirrored());
  // 2.0 lies past pi/2, so the aim now points left and she is mirrored.
  gPlayers[0].aim = 2.0f;
  EXPECT_TRUE(Mirrored());
  // Any other action is rolled along the aim.
  gPlayers[0].state = ROSALI_SHOT;
  gPlayers[0].aim = 0.3f;
  m = Draw();
  ASSERT_EQ(m.size(), 1u);
  // The sine of 0.3 is about 0.3, well above the bound; the absolute value leaves the direction of
  // the roll open.
  EXPECT_GT(std::abs(m[0].world[1]), 0.1f);
  EXPECT_EQ(m[0].x, gPlayers[0].x);  // at her world position
}

TEST_F(RosaliDrawTest, EveryStateAndTimerStaysWithinHerSprites) {
  for (i32 state : {0, 1, 2, 3, 4, 5, 6, 46, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58}) {
    // ROSALI_CHARGE_2 takes over from the charge at stateTimer 18, so 19 is the first timer it is
    // drawn with.
    for (i32 t = state == ROSALI_CHARGE_2 ? 19 : 0; t < 400; ++t) {
      gPlayers[0].state = state;
      gPlayers[0].stateTimer = t;
      // A clock running seven times as fast lets the sprites chosen by clock meet other phases
      // than those chosen by stateTimer.
      gPlayers[0].clock = t * 7;
      // One aim on each side of pi/2, so that both dash rows and both mirrorings are covered.
      for (f32 aim : {0.0f, 2.5f}) {
        gPlayers[0].aim = aim;
        const std::string d = OneName();
        if (state == PSTATE_DOWN && t >= 180) {
          EXPECT_EQ(d, "");
          // Skips the parsing below, which needs a name with a number after its fourth character.
          continue;
        }
        ASSERT_FALSE(d.empty()) << state << " " << t;
        // The names are "body" and an index, so the number starts at character 4.
        const i32 n = std::stoi(d.substr(4));
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 52) << state << " " << t;
      }
    }
  }
}

}  // namespace
