// Mirela's drawing on the null backend's draw log: her neutral cycle by
// the held direction and the pause, the body and action sprites of her
// states, and her dash's turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighters/mirela.h"
#include "tests/fighter_draw_log.h"

namespace {

// Her own 59 body and 21 action sprites: one past them draws nothing.
class MirelaDrawTest : public drawlog::FighterDrawLog {
 protected:
  void SetUp() override {
    FighterDrawLog::SetUp();
    Use(CHAR_MIRELA, MirelaDraw, 59, 21);
    gPlayers[0].x = -100.0f;
  }
};

TEST_F(MirelaDrawTest, NeutralCyclesByHeldDirectionAndPause) {
  struct Case {
    i32 key;
    i32 clock;
    i32 paused;
    const char* body;
  } cases[] = {
      {-1, 0, 0, "body0"},        {-1, 24, 0, "body1"},     {KEY_RIGHT, 5, 0, "body4"},  {KEY_RIGHT, 15, 0, "body4"},
      {KEY_LEFT, 10, 0, "body8"}, {KEY_UP, 15, 0, "body7"}, {KEY_RIGHT, 10, 1, "body1"},
  };
  for (const Case& c : cases) {
    gPadStates[0] = PadState{};
    if (c.key >= 0) gPadStates[0][c.key] = KEYSTATE_HELD;
    gPlayers[0].clock = c.clock;
    gPaused = c.paused;
    EXPECT_EQ(Names(), std::vector<std::string>{c.body}) << c.key << " " << c.clock;
  }
  gPaused = 0;
  gPadStates[0] = PadState{};
}

TEST_F(MirelaDrawTest, StatesPickBodyAndActionSprites) {
  struct Case {
    i32 state, timer;
    std::vector<std::string> drawn;
  } cases[] = {
      {PSTATE_DOWN, 2, {"body58"}},    {PSTATE_DOWN, 180, {}},       {7, 0, {"body20", "act13"}},
      {7, 15, {"body21", "act14"}},    {7, 40, {"body24", "act15"}}, {10, 100, {"body30", "act3"}},
      {12, 8, {"body39", "act10"}},    {19, 5, {"body43"}},          {19, 37, {"body47", "act17"}},
      {23, 3, {"body26", "act1"}},     {14, 7, {"body22"}},          {18, 20, {"body39", "act10"}},
      {PSTATE_SHIELD, 40, {"body56"}}, {99, 0, {"body0"}},
  };
  for (const Case& c : cases) {
    gPlayers[0].state = c.state;
    gPlayers[0].stateTimer = c.timer;
    EXPECT_EQ(Names(), c.drawn) << c.state << " " << c.timer;
  }
}

TEST_F(MirelaDrawTest, DashTowardIsRolledAndNeverMirrored) {
  gPlayers[0].state = PSTATE_DASH;
  gPlayers[0].x = 100.0f;  // facing left
  gPlayers[1].x = -100.0f;
  gPlayers[0].aim = 3.0f;  // dashing left: toward
  gPlayers[0].clock = 4;
  EXPECT_EQ(Names(), std::vector<std::string>{"body11"});
  gPlayers[0].aim = 0.0f;  // away from the facing side
  gPlayers[0].clock = 3;
  EXPECT_EQ(Names(), std::vector<std::string>{"body18"});
  // The sprite stands at the fighter's world position.
  const auto drawn = Draw();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().x, 100.0f);
}

}  // namespace
