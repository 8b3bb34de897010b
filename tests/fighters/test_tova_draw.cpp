// Tova's drawing on the draw log: her body frame by state, timer and clock,
// the strike's overlay and flash with their blends, the turns, and a sweep
// of every state.
#include <gtest/gtest.h>

#include "core/mathutil.h"
#include "tests/fighter_draw_log.h"
#include "fighters/tova.h"

namespace {

using drawlog::Drawn;
using Sprites = std::vector<std::string>;

// Each test puts player 0 into a situation, runs TovaDraw through the log and reads back the
// sprites by name, in the order they were drawn.
class TovaDrawing : public drawlog::FighterDrawLog {
 protected:
  void SetUp() override {
    FighterDrawLog::SetUp();
    Use(CHAR_TOVA, TovaDraw);
  }
};

TEST_F(TovaDrawing, FramesByStateAndTimer) {
  // The list is compared as a whole, so order and extra sprites count too. During the strike the
  // flash lies between the body and the overlay, and an empty list means nothing may be drawn, as
  // for DOWN at 180.
  struct Case {
    i32 state, t;
    Sprites drawn;
  } cases[] = {
      {PSTATE_DOWN, 1, {"body57"}},
      {PSTATE_DOWN, 2, {"body58"}},
      {PSTATE_DOWN, 180, {}},
      {PSTATE_BLOWN, 9, {"body57"}},
      {PSTATE_SHIELD, 29, {"body30"}},
      {TOVA_RING_SHOT, 3, {"body22"}},
      {TOVA_RING_SHOT, 40, {"body30"}},
      {TOVA_SPECIAL_RINGS, 8, {"body23"}},
      {TOVA_SUB_THROW, 0, {"body31"}},
      {TOVA_STRAIGHT_THROW, 13, {"body35"}},  // it goes on from the sub throw's count
      {TOVA_STRAIGHT_THROW, 40, {"body39"}},
      {TOVA_DASH_SHOT, 12, {"body51"}},
      // The vortex: 40, 41, 42, then 43 while it holds; 44, 45, 46 after the release.
      {TOVA_SPECIAL_VORTEX, 4, {"body41"}},
      {TOVA_SPECIAL_VORTEX, 79, {"body43"}},
      {TOVA_SPECIAL_VORTEX, 81, {"body44"}},
      {TOVA_SPECIAL_VORTEX, 85, {"body45"}},
      {TOVA_SPECIAL_VORTEX, 90, {"body46"}},
      {TOVA_SPECIAL_VORTEX, 100, {"body46"}},
      {TOVA_HYPER, 59, {"body43"}},
      {TOVA_HYPER, 60, {"body44"}},
      {TOVA_HYPER, 70, {"body46"}},
      {TOVA_SIDE_THROW, 8, {"body42"}},
      {TOVA_SPECIAL_FAN, 50, {"body43"}},
      {TOVA_SPECIAL_SCATTER, 3, {"body25"}},
      // The strike: overlay 0 to t 7, then 1; the flash 2 at 8-11, 3 at 12-15.
      {TOVA_STRIKE, 0, {"body52", "act0"}},
      {TOVA_STRIKE, 7, {"body53", "act0"}},
      {TOVA_STRIKE, 8, {"body54", "act2", "act1"}},
      {TOVA_STRIKE, 12, {"body55", "act3", "act1"}},
      {TOVA_STRIKE, 16, {"body56", "act1"}},
      {TOVA_STRIKE, 25, {"body56", "act1"}},
      {75, 0, {"body0"}},
  };
  // State 75 in the last row is outside her own action ids, 24 to 34, and falls back to body0.
  for (const Case& c : cases) {
    Set(c.state, c.t);
    EXPECT_EQ(Names(), c.drawn) << c.state << " at " << c.t;
  }
}

TEST_F(TovaDrawing, StrikeFlashIsAdditiveAndLeansFurther) {
  // Inside the flash's window of 8 to 11, so three sprites are expected: body, flash and overlay.
  Set(TOVA_STRIKE, 9);
  gPlayers[0].aim = kPi;  // pointing left: body level and mirrored
  std::vector<Drawn> d = Draw();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].blend, LUNA_BLEND_ALPHA);
  EXPECT_TRUE(d[0].mirrored);
  EXPECT_NEAR(d[0].roll, 0.0f, 1e-4);
  EXPECT_EQ(d[1].blend, LUNA_BLEND_ADD);
  EXPECT_EQ(d[2].blend, LUNA_BLEND_ALPHA);
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_TRUE(d[i].mirrored);
    // The extra lean is 0.1 beyond the body and changes sign with the mirroring: 0 becomes -0.1
    // here, while 0.5 becomes 0.6 for the unmirrored aim below.
    EXPECT_NEAR(d[i].roll, -0.1f, 1e-4);
  }
  gPlayers[0].aim = 0.5f;
  d = Draw();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_FALSE(d[2].mirrored);
  EXPECT_NEAR(d[0].roll, 0.5f, 1e-4);
  EXPECT_NEAR(d[2].roll, 0.6f, 1e-4);
}

TEST_F(TovaDrawing, NeutralByClockKeysAndPause) {
  // Idle frames last 5 clock ticks and wrap after eight: 34 gives 6, 39 gives 7, 40 gives 0.
  // Moving towards the opponent uses 11 to 13 and goes back through 12, as clock 15 shows. The
  // last row holds RIGHT while paused and still gets the idle frame, 30 / 5 = 6.
  struct Case {
    std::initializer_list<i32> keys;
    f32 foeX;
    i32 clock, paused;
    const char* body;
    bool mirrored;
  } cases[] = {
      {{}, 100.0f, 0, 0, "body0", false},
      {{}, 100.0f, 34, 0, "body6", false},
      {{}, 100.0f, 39, 0, "body7", false},
      {{}, 100.0f, 40, 0, "body0", false},
      {{}, 0.0f, 5, 0, "body1", true},
      {{KEY_RIGHT}, 100.0f, 0, 0, "body11", false},
      {{KEY_RIGHT}, 100.0f, 15, 0, "body12", false},
      {{KEY_LEFT}, 100.0f, 10, 0, "body10", false},
      {{KEY_UP}, -100.0f, 5, 0, "body9", true},
      {{KEY_LEFT}, -100.0f, 10, 0, "body13", true},
      {{KEY_RIGHT}, 100.0f, 30, 1, "body6", false},
  };
  for (const Case& c : cases) {
    Hold(c.keys);
    gPlayers[1].x = c.foeX;
    gPlayers[0].clock = c.clock;
    // Every row sets all its inputs, the pause included, so no row depends on the one before it.
    gPaused = c.paused;
    const std::vector<Drawn> d = Draw();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].name, c.body) << c.clock;
    EXPECT_EQ(d[0].mirrored, c.mirrored) << c.body;
  }
}

TEST_F(TovaDrawing, TurnsFollowTheAim) {
  // In a dash the body turns with the aim. Pointing left it is mirrored and pi is taken off, so
  // 2.9 gives a roll of about -0.24; exactly straight up stays unmirrored. The ring shot mirrors
  // in the same way but keeps the body level. Dashing away from the opponent uses 18 to 20,
  // changing every 2 clock ticks.
  struct Case {
    i32 state;
    f32 aim, foeX;
    i32 clock;
    const char* body;
    bool mirrored;
    f32 roll;
  } cases[] = {
      {PSTATE_DASH, 0.2f, -100.0f, 0, "body18", false, 0.2f},  // right, opponent left: away
      {PSTATE_DASH, 0.2f, -100.0f, 2, "body19", false, 0.2f},
      {PSTATE_DASH, 0.2f, -100.0f, 4, "body20", false, 0.2f},
      {PSTATE_DASH, 1.5707964f, -100.0f, 6, "body16", false, 1.5707964f},  // straight up
      {PSTATE_DASH, 2.9f, -100.0f, 0, "body15", true, 2.9f - kPi},
      {TOVA_RING_SHOT, 2.9f, 100.0f, 0, "body21", true, 0.0f},  // mirror: level
      {TOVA_RING_SHOT, 1.5707964f, 100.0f, 0, "body21", false, 0.0f},
      {PSTATE_HIT, -0.4f, -100.0f, 0, "body57", false, -0.4f},
  };
  for (const Case& c : cases) {
    Set(c.state, 0);
    gPlayers[0].aim = c.aim;
    gPlayers[1].x = c.foeX;
    gPlayers[0].clock = c.clock;
    const std::vector<Drawn> d = Draw();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].name, c.body) << c.state << " " << c.aim << " " << c.clock;
    EXPECT_EQ(d[0].mirrored, c.mirrored) << c.state << " " << c.aim;
    EXPECT_NEAR(d[0].roll, c.roll, 1e-3) << c.state << " " << c.aim;
  }
}

// The limits are one above the highest sprites named in the rows above, body58 and act3.
TEST_F(TovaDrawing, EveryStateAndTimerStaysInsideThePack) { SweepStaysInsideThePack(59, 4); }

}  // namespace
