// Vessa's drawing on the draw log: her one body frame by state, timer and
// clock, its turns, and a sweep of every state.
#include <gtest/gtest.h>

#include "core/mathutil.h"
#include "tests/fighter_draw_log.h"
#include "fighters/vessa.h"

namespace {

using drawlog::Drawn;
using Sprites = std::vector<std::string>;

// Checks which body sprite the registered draw function puts out, and how it is mirrored and
// rolled. The fixture runs the base set-up first and then binds the character and her draw
// function. Each table test sets state and timer, overrides the fields that matter to it, draws,
// and compares the log with the row. The last test hands over to the base class's sweep.
class VessaDrawing : public drawlog::FighterDrawLog {
 protected:
  void SetUp() override {
    FighterDrawLog::SetUp();
    Use(CHAR_VESSA, VessaDraw);
  }
};

// Rows sit on the edges where a frame changes. The scatter shot's fit three ticks a frame: 19 +
// 17/3 gives body24, and 18 gives body25, which then holds. The barrage's fit four: 25 + 47/4
// gives body36, then t 48 restarts at body28.
TEST_F(VessaDrawing, FramesByStateAndTimer) {
  struct Case {
    i32 state, t;
    Sprites drawn;
  } cases[] = {
      {PSTATE_DOWN, 0, {"body43"}},
      {PSTATE_DOWN, 3, {"body44"}},
      {PSTATE_DOWN, 180, {}},
      {PSTATE_HIT, 1, {"body43"}},
      {PSTATE_SHIELD, 12, {"body17"}},
      {PSTATE_HALF_SPECIAL, 20, {"body18"}},
      // The scatter shot holds 25 from 18 to its end.
      {VESSA_SCATTER_SHOT, 0, {"body19"}},
      {VESSA_SCATTER_SHOT, 17, {"body24"}},
      {VESSA_SCATTER_SHOT, 18, {"body25"}},
      {VESSA_SCATTER_SHOT, 60, {"body25"}},
      {VESSA_GUN, 6, {"body21"}},
      {VESSA_WALL_VOLLEY, 80, {"body25"}},
      {VESSA_WALL, 4, {"body16"}},
      {VESSA_WALL_RING, 40, {"body18"}},
      {VESSA_MINES, 0, {"body37"}},
      {VESSA_BIG_MINE, 20, {"body42"}},
      {VESSA_RAIN, 100, {"body42"}},
      // The barrage: 25 to 36 for t 0 to 47, then 28, 29, 30, 31.
      {VESSA_BARRAGE, 0, {"body25"}},
      {VESSA_BARRAGE, 47, {"body36"}},
      {VESSA_BARRAGE, 48, {"body28"}},
      {VESSA_BARRAGE, 52, {"body29"}},
      {VESSA_BARRAGE, 56, {"body30"}},
      {VESSA_BARRAGE, 60, {"body31"}},
      {VESSA_FLURRY, 30, {"body32"}},
      // The minefield stands like the neutral state.
      {VESSA_MINEFIELD, 40, {"body0"}},
      {83, 0, {"body0"}},
      {30, 0, {"body0"}},
  };
  for (const Case& c : cases) {
    Set(c.state, c.t);
    // The whole list is compared, so an extra sprite fails too, and the empty row requires that
    // nothing is drawn.
    EXPECT_EQ(Names(), c.drawn) << c.state << " at " << c.t;
  }
}

// The rows fit a 0, 1, 2, 1 cycle of five clock ticks a step, added to a base of 0 at rest, 3
// moving toward the foe and 6 moving away. Right held with the foe at -100 and clock 5 gives 6 +
// 1, body7. Down takes the base of 6 here as well.
TEST_F(VessaDrawing, NeutralAndMinefieldFollowClockKeysAndSide) {
  struct Case {
    i32 state;
    std::initializer_list<i32> keys;
    f32 foeX;
    // With paused set, the held key no longer picks the base: left at clock 10 still gives body2.
    i32 clock, paused;
    const char* body;
    bool mirrored;
  } cases[] = {
      {PSTATE_NEUTRAL, {}, 100.0f, 0, 0, "body0", false},
      {PSTATE_NEUTRAL, {}, 100.0f, 9, 0, "body1", false},
      {PSTATE_NEUTRAL, {}, 100.0f, 14, 0, "body2", false},
      {PSTATE_NEUTRAL, {}, 100.0f, 19, 0, "body1", false},
      {PSTATE_NEUTRAL, {}, 0.0f, 0, 0, "body0", true},
      {PSTATE_NEUTRAL, {KEY_RIGHT}, 100.0f, 0, 0, "body3", false},
      {PSTATE_NEUTRAL, {KEY_RIGHT}, -100.0f, 5, 0, "body7", true},
      {PSTATE_NEUTRAL, {KEY_DOWN}, -100.0f, 10, 0, "body8", true},
      {PSTATE_NEUTRAL, {KEY_LEFT}, 100.0f, 10, 1, "body2", false},
      {VESSA_MINEFIELD, {KEY_LEFT}, -100.0f, 10, 0, "body5", true},
  };
  for (const Case& c : cases) {
    // The timer stays at 3 in every row, so the differing frames can't come from it.
    Set(c.state, 3);
    Hold(c.keys);
    gPlayers[1].x = c.foeX;
    gPlayers[0].clock = c.clock;
    gPaused = c.paused;
    // A nonzero aim gives the zero roll check below its meaning: these states must ignore it.
    gPlayers[0].aim = 0.7f;
    const std::vector<Drawn> d = Draw();
    // Stops the test here, because d[0] below would read past the end of an empty log.
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].name, c.body) << c.state << " " << c.clock;
    EXPECT_EQ(d[0].mirrored, c.mirrored) << c.body;
    EXPECT_EQ(d[0].roll, 0.0f) << c.body;
  }
}

TEST_F(VessaDrawing, TurnsFollowTheAim) {
  struct Case {
    i32 state;
    f32 aim, foeX;
    i32 clock;
    const char* body;
    bool mirrored;
    // A mirrored sprite already faces the other way, so its roll is the aim less half a turn: aim
    // 3.0 gives about -0.14.
    f32 roll;
  } cases[] = {
      {PSTATE_DASH, 0.5f, 100.0f, 2, "body10", false, 0.5f},
      {PSTATE_DASH, 0.5f, -100.0f, 2, "body13", false, 0.5f},              // away
      {PSTATE_DASH, 1.5707964f, -100.0f, 4, "body11", false, 1.5707964f},  // exactly up: toward either side
      {PSTATE_DASH, 1.5707964f, 100.0f, 4, "body11", false, 1.5707964f},
      {VESSA_GUN, 3.0f, 100.0f, 0, "body19", true, 3.0f - kPi},
      {VESSA_GUN, -1.5707964f, 100.0f, 0, "body19", false, -1.5707964f},
      // The mines and the rain stay level, mirrored by the aim only.
      {VESSA_MINES, 3.0f, -100.0f, 0, "body37", true, 0.0f},
      {VESSA_RAIN, 1.0f, -100.0f, 0, "body37", false, 0.0f},
      {VESSA_BIG_MINE, -2.0f, 100.0f, 0, "body37", true, 0.0f},
  };
  for (const Case& c : cases) {
    Set(c.state, 0);
    gPlayers[0].aim = c.aim;
    gPlayers[1].x = c.foeX;
    gPlayers[0].clock = c.clock;
    const std::vector<Drawn> d = Draw();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].name, c.body) << c.state << " " << c.aim;
    EXPECT_EQ(d[0].mirrored, c.mirrored) << c.state << " " << c.aim;
    // The tolerance absorbs float rounding in values such as 3.0f - kPi.
    EXPECT_NEAR(d[0].roll, c.roll, 1e-3) << c.state << " " << c.aim;
    EXPECT_EQ(d[0].blend, LUNA_BLEND_ALPHA);
  }
}

TEST_F(VessaDrawing, EveryStateAndTimerStaysInsideThePack) { SweepStaysInsideThePack(45, 0); }

}  // namespace
