// Eku's drawing on the draw log: her frames by state, timer and clock, the
// order of her action sprites, the turns, and a sweep of every state.
#include <gtest/gtest.h>

#include "core/mathutil.h"
#include "tests/fighter_draw_log.h"
#include "fighters/eku.h"

namespace {

using drawlog::Drawn;

// Checks which sprites EkuDraw puts on the draw log for a given battle state. The tests write
// state, timer, clock, aim, held keys or the opponent's position straight into the globals, draw
// once, and compare sprite names in drawing order, so no battle has to be played to reach a frame.
// The tables cover frames by timer, then the neutral cycle, then mirroring and roll, and a sweep
// goes over the remaining states.
class EkuDrawing : public drawlog::FighterDrawLog {
 protected:
  void SetUp() override {
    FighterDrawLog::SetUp();
    Use(CHAR_EKU, EkuDraw);
  }
};

using Sprites = std::vector<std::string>;

// The timers are picked around the changes of frame: the shot still shows body16 at 10 and body17
// at 11, and defeat still draws at 179 but not at 180. The order within each list matters, since a
// spray draws one action sprite before the body and one after it.
TEST_F(EkuDrawing, FramesByStateAndTimer) {
  struct Case {
    i32 state, t;
    Sprites drawn;
  } cases[] = {
      // Defeat blinks every two frames and is gone from 180.
      {PSTATE_DOWN, 0, {"body38"}},
      {PSTATE_DOWN, 2, {"body39"}},
      {PSTATE_DOWN, 179, {"body39"}},
      {PSTATE_DOWN, 180, {}},
      {PSTATE_HIT, 7, {"body38"}},
      {PSTATE_BLOWN, 7, {"body38"}},
      {PSTATE_SHIELD, 0, {"body15"}},
      {PSTATE_HALF_SPECIAL, 40, {"body20"}},
      // The shot: 15, 16 ... 20, then 19, 20, 18 by threes; action 0 then 1.
      {EKU_SHOT, 0, {"act0", "body15"}},
      {EKU_SHOT, 4, {"act1", "body16"}},
      {EKU_SHOT, 10, {"act1", "body16"}},
      {EKU_SHOT, 11, {"act1", "body17"}},
      {EKU_SHOT, 14, {"act1", "body18"}},
      {EKU_SHOT, 17, {"act1", "body19"}},
      {EKU_SHOT, 20, {"act1", "body20"}},
      {EKU_SHOT, 23, {"act1", "body19"}},
      {EKU_SHOT, 26, {"act1", "body20"}},
      {EKU_SHOT, 29, {"act1", "body18"}},
      {EKU_SHOT_BURST, 12, {"act1", "body17"}},
      {EKU_DASH_SHOT, 3, {"act0", "body15"}},
      {EKU_ORB, 0, {"body27"}},
      {EKU_ORB_CROSS, 30, {"body30"}},
      // Sprays: action, body, action.
      {EKU_SPRAY, 0, {"act2", "body21", "act3"}},
      {EKU_WIDE_SPRAY, 4, {"act4", "body22", "act5"}},
      {EKU_HEAVY_SPRAY, 9, {"act4", "body23", "act5"}},
      {EKU_BLAST, 19, {"act4", "body26", "act5"}},
      {EKU_BLAST, 22, {"act4", "body24", "act5"}},
      {EKU_BLAST, 31, {"act4", "body23", "act5"}},
      // Beams: 30 alone, 31 with action 6, then 36, 37, 35, 36, 37, 34 with 7.
      {EKU_BEAM, 4, {"body30"}},
      {EKU_BEAM, 5, {"body31", "act6"}},
      {EKU_BEAM, 19, {"body31", "act6"}},
      {EKU_FULL_BEAM, 20, {"body36", "act7"}},
      {EKU_FULL_BEAM, 23, {"body37", "act7"}},
      {EKU_FULL_BEAM, 26, {"body35", "act7"}},
      {EKU_BEAM, 29, {"body36", "act7"}},
      {EKU_BEAM, 32, {"body37", "act7"}},
      {EKU_BEAM, 35, {"body34", "act7"}},
      // Other fighters' ids and unknown ones stand.
      {20, 5, {"body0"}},
      {99, 0, {"body0"}},
  };
  for (const Case& c : cases) {
    Set(c.state, c.t);
    // Not fatal, so one wrong frame does not hide the rest of the table; state and timer name the
    // failing row.
    EXPECT_EQ(Names(), c.drawn) << c.state << " at " << c.t;
  }
}

// The clock steps through three frames as 0, 1, 2, 1 at 0, 5, 10 and 15. Moving toward the
// opponent shifts that to bodies 3 to 5, moving away or up to 6 to 8: LEFT with the opponent on
// the right at clock 15 gives 6 + 1, body7. While paused the held key is ignored, so RIGHT at
// clock 10 falls back to body2.
TEST_F(EkuDrawing, NeutralByClockKeysAndPause) {
  struct Case {
    std::initializer_list<i32> keys;
    f32 foeX;
    i32 clock, paused;
    const char* body;
    bool mirrored;
  } cases[] = {
      {{}, 100.0f, 0, 0, "body0", false},          {{}, 100.0f, 5, 0, "body1", false},
      {{}, 100.0f, 10, 0, "body2", false},         {{}, 100.0f, 15, 0, "body1", false},
      {{}, -100.0f, 10, 0, "body2", true},         {{}, 0.0f, 0, 0, "body0", true},  // level: left
      {{KEY_RIGHT}, 100.0f, 5, 0, "body4", false}, {{KEY_RIGHT}, 100.0f, 10, 0, "body5", false},
      {{KEY_LEFT}, -100.0f, 0, 0, "body3", true},  {{KEY_LEFT}, 100.0f, 15, 0, "body7", false},
      {{KEY_UP}, 100.0f, 10, 0, "body8", false},   {{KEY_RIGHT}, 100.0f, 10, 1, "body2", false},
  };
  for (const Case& c : cases) {
    Hold(c.keys);
    gPlayers[1].x = c.foeX;
    gPlayers[0].clock = c.clock;
    gPaused = c.paused;
    const std::vector<Drawn> d = Draw();
    // Fatal, because the checks below read d[0].
    ASSERT_EQ(d.size(), 1u) << c.body;
    EXPECT_EQ(d[0].name, c.body) << c.clock;
    EXPECT_EQ(d[0].mirrored, c.mirrored) << c.body;
    EXPECT_EQ(d[0].roll, 0.0f);
    EXPECT_EQ(d[0].blend, LUNA_BLEND_ALPHA);
  }
}

// A mirrored sprite already points left, so its roll is the aim less half a turn: 2.5 becomes
// about -0.64, and -2.0 becomes about 1.14. The dash picks its frames by whether the aim is toward
// the opponent, but mirrors by the aim alone; the orb takes its side from the aim too and stays
// level.
TEST_F(EkuDrawing, TurnsFollowTheAim) {
  struct Case {
    i32 state;
    f32 aim, foeX;
    i32 clock;
    const char* body;
    bool mirrored;
    f32 roll;
  } cases[] = {
      {PSTATE_DASH, 0.5f, 100.0f, 2, "body10", false, 0.5f},       // toward the opponent
      {PSTATE_DASH, 2.5f, 100.0f, 4, "body14", true, 2.5f - kPi},  // away, mirrored
      {PSTATE_DASH, 2.5f, -100.0f, 6, "body10", true, 2.5f - kPi},
      {PSTATE_DASH, 1.5707964f, 100.0f, 0, "body9", false, 1.5707964f},  // exactly up: toward
      {PSTATE_DASH, -1.5707964f, -100.0f, 0, "body9", false, -1.5707964f},
      {EKU_ORB, 2.5f, 100.0f, 0, "body27", true, 0.0f},  // aim side: level
      {EKU_ORB, 0.5f, -100.0f, 0, "body27", false, 0.0f},
      {PSTATE_HIT, -2.0f, 100.0f, 0, "body38", true, -2.0f + kPi},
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
    EXPECT_NEAR(d[0].roll, c.roll, 1e-3) << c.state << " " << c.aim;
    // Turning and mirroring must not shift the sprite off the fighter's position.
    EXPECT_EQ(d[0].x, gPlayers[0].x);
  }
}

TEST_F(EkuDrawing, EveryStateAndTimerStaysInsideThePack) { SweepStaysInsideThePack(40, 8); }

}  // namespace
