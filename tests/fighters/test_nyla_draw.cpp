// Nyla's drawing on the null backend's draw log: the frame and the turn of
// her edge cases, and a sweep of every state, timer and side that must draw
// one frame she has.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/fighter_draw_log.h"
#include "battle/battle_draw.h"
#include "core/mathutil.h"
#include "fighters/nyla.h"

namespace {

constexpr i32 kBodyFrames = 74;

// Her own 74 body frames and no action frames: one past them draws nothing.
class NylaDrawTest : public drawlog::FighterDrawLog {
 protected:
  void SetUp() override {
    FighterDrawLog::SetUp();
    Use(CHAR_NYLA, NylaDraw, kBodyFrames, 0);
    gPlayers[0].x = -100.0f;
  }
  static void Put(i32 state, i32 timer, f32 aim = 0.0f) {
    Set(state, timer);
    gPlayers[0].aim = aim;
  }
};

using Sprites = std::vector<std::string>;

TEST_F(NylaDrawTest, StatesPickTheirBodyFrame) {
  struct Case {
    i32 state, timer;
    const char* body;  // nullptr: nothing drawn
  } cases[] = {
      {PSTATE_HIT, 7, "body72"},           {PSTATE_BLOWN, 30, "body72"},        {PSTATE_DOWN, 0, "body72"},
      {PSTATE_DOWN, 2, "body73"},          {PSTATE_DOWN, 5, "body72"},          {PSTATE_DOWN, 179, "body73"},
      {PSTATE_DOWN, 180, nullptr},         {PSTATE_DOWN, 250, nullptr},         {PSTATE_SHIELD, 0, "body41"},
      {PSTATE_HALF_SPECIAL, 29, "body46"}, {PSTATE_HALF_SPECIAL, 40, "body46"}, {NYLA_SHOT, 10, "body24"},
      {NYLA_SHOT, 13, "body25"},           {NYLA_LASER, 22, "body28"},          {NYLA_BEAM, 70, "body28"},
      {NYLA_CHAIN, 0, "body29"},           {NYLA_CHAIN_VOLLEY, 0, "body29"},    {NYLA_TRIPLE_FAN, 35, "body40"},
      {NYLA_TRIPLE_FAN, 36, "body37"},     {NYLA_TRIPLE_FAN, 48, "body36"},     {NYLA_TRI_SHOT, 5, "body41"},
      {NYLA_TRI_SHOT, 8, "body42"},        {NYLA_TRI_SHOT, 100, "body46"},      {NYLA_RING, 19, "body59"},
      {NYLA_RING, 38, "body65"},           {NYLA_RING, 41, "body62"},           {NYLA_STRIKE, 17, "body71"},
      {NYLA_STRIKE, 18, "body67"},         {NYLA_STRIKE, 30, "body71"},         {NYLA_STRIKE, 33, "body67"},
      {NYLA_STORM, 0, "body47"},           {NYLA_STORM, 35, "body58"},          {NYLA_STORM, 36, "body51"},
      {NYLA_STORM, 59, "body58"},          {NYLA_STORM, 62, "body50"},
  };
  for (const Case& c : cases) {
    Put(c.state, c.timer);
    EXPECT_EQ(Names(), c.body ? Sprites{c.body} : Sprites{}) << c.state << " at " << c.timer;
  }
}

TEST_F(NylaDrawTest, NeutralCyclesByForwardKeyAndStandsWhilePaused) {
  struct Case {
    f32 x;  // her x; the opponent stands at 100
    i32 key, clock, paused;
    const char* body;
    bool mirrored;
  } cases[] = {
      {-100, -1, 0, 0, "body0", false},        {-100, -1, 19, 0, "body3", false},
      {-100, KEY_RIGHT, 5, 0, "body5", false}, {-100, KEY_LEFT, 5, 0, "body9", false},
      {-100, KEY_UP, 10, 0, "body10", false},  {200, KEY_LEFT, 15, 0, "body7", true},
      {200, KEY_RIGHT, 0, 0, "body8", true},   {100, KEY_LEFT, 0, 0, "body4", true},
      {-100, KEY_RIGHT, 5, 1, "body1", false},
  };
  Put(PSTATE_NEUTRAL, 0);
  for (const Case& c : cases) {
    gPlayers[0].x = c.x;
    gPadStates[0] = PadState{};
    if (c.key >= 0) gPadStates[0][c.key] = KEYSTATE_HELD;
    gPlayers[0].clock = c.clock;
    gPaused = c.paused;
    const auto m = Draw();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].name, c.body) << c.x << " " << c.key << " " << c.clock;
    EXPECT_EQ(m[0].mirrored, c.mirrored) << c.x << " " << c.key;
    EXPECT_FALSE(m[0].Rolled());
    EXPECT_EQ(m[0].x, c.x);
  }
  // The unused ids 96, 100 and 101 draw as neutral.
  for (i32 s : {96, 100, 101, 87, 105}) {
    gPadStates[0] = PadState{};
    gPlayers[0].x = -100.0f;
    gPlayers[0].clock = 0;
    Put(s, 3);
    EXPECT_EQ(Names(), Sprites{"body0"}) << s;
  }
}

TEST_F(NylaDrawTest, TurnsByState) {
  struct Case {
    i32 state;
    f32 x, aim;
    i32 clock;
    const char* body;
    bool mirrored, rolled;
  } cases[] = {
      // Toward the opponent on her left: rolled by an aim near pi, not mirrored.
      {PSTATE_DASH, 200, 3.0f, 4, "body14", false, true},
      // Away from it: mirrored whenever |aim| > pi/2.
      {PSTATE_DASH, 200, 0.3f, 6, "body22", false, true},
      {PSTATE_DASH, -100, 2.9f, 3, "body21", true, true},
      {PSTATE_DASH, -100, 0.2f, 16, "body12", false, true},
      // Aim turn: mirrored on the left, rolled by aim - pi.
      {NYLA_SHOT, -100, 3.0f, 0, "body24", true, true},
      {NYLA_SHOT, -100, 0.0f, 0, "body24", false, false},
      {PSTATE_HIT, -100, -2.0f, 0, "body72", true, true},
      // Aim side turn: never rolled.
      {NYLA_TRI_SHOT, -100, 2.0f, 0, "body41", true, false},
      {NYLA_TRI_SHOT, -100, 1.0f, 0, "body41", false, false},
      {NYLA_STORM, -100, -1.8f, 0, "body47", true, false},
  };
  for (const Case& c : cases) {
    Put(c.state, 0, c.aim);
    gPlayers[0].x = c.x;
    gPlayers[0].clock = c.clock;
    const auto m = Draw();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].name, c.body) << c.state << " aim " << c.aim;
    EXPECT_EQ(m[0].mirrored, c.mirrored) << c.state << " aim " << c.aim;
    EXPECT_EQ(m[0].Rolled(), c.rolled) << c.state << " aim " << c.aim;
  }
  // The dash away at aim 0.3 rolls by 0.3 exactly as the aim does.
  Put(PSTATE_DASH, 0, 0.3f);
  gPlayers[0].x = 200.0f;
  const auto m = Draw();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NEAR(std::atan2(m[0].world[1], m[0].world[0]), 0.3, 1e-3);
}

TEST_F(NylaDrawTest, EveryStateTimerAndSideDrawsOneFrameSheHas) {
  std::vector<i32> states = {PSTATE_NEUTRAL, PSTATE_HIT,   PSTATE_DOWN,        PSTATE_DASH,
                             PSTATE_SHIELD,  PSTATE_BLOWN, PSTATE_HALF_SPECIAL};
  for (i32 s = 88; s <= 104; ++s) states.push_back(s);
  const f32 aims[] = {0.0f, 1.5707964f, 2.5f, -kPi, -0.7f};
  const f32 xs[] = {-100.0f, 100.0f, 300.0f};
  for (i32 state : states) {
    for (i32 t = 0; t <= 250; ++t) {
      for (f32 aim : aims) {
        for (f32 x : xs) {
          Put(state, t, aim);
          gPlayers[0].x = x;
          gPlayers[0].clock = t * 7;
          gPadStates[0] = PadState{};
          gPadStates[0][t % 2 == 0 ? KEY_LEFT : KEY_RIGHT] = KEYSTATE_HELD;
          const auto m = Draw();
          const size_t want = state == PSTATE_DOWN && t >= 180 ? 0u : 1u;
          // A frame beyond her 74 would draw nothing: one sprite means in range.
          ASSERT_EQ(m.size(), want) << state << " at " << t << " aim " << aim << " x " << x;
        }
      }
    }
  }
}

}  // namespace
