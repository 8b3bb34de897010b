// Quin's drawing on the null backend's draw log: body and action frames, the
// action blend, the turns of her edge cases, a sweep of every state, timer
// and side that must draw frames she has, and her barrage beam on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/fighter_draw_log.h"
#include "battle/battle_draw.h"
#include "battle/bullets.h"
#include "core/mathutil.h"
#include "fighters/quin.h"

namespace {

using Rec = LunaDrawRecord;
using Sprites = std::vector<std::string>;

// Counts, not last indices: body frames run from 0 to 56 and action frames from 0 to 19. They must
// match her real art, because the fixture provides exactly this many and a frame beyond them
// leaves no record.
constexpr i32 kBodyFrames = 57, kActionFrames = 20;

// Her own body and action frames: one past them draws nothing.
class QuinDrawTest : public drawlog::FighterDrawLog {
 protected:
  void SetUp() override {
    FighterDrawLog::SetUp();
    Use(CHAR_QUIN, QuinDraw, kBodyFrames, kActionFrames);
    gPlayers[0].x = -100.0f;
  }
  // Sets the aim on every call, 0 unless given, so that one case's turn does not carry over into
  // the next.
  static void Put(i32 state, i32 timer, f32 aim = 0.0f) {
    Set(state, timer);
    gPlayers[0].aim = aim;
  }
};

// Names are compared in drawing order, body before action, and an empty list means that nothing is
// drawn. 114 borrows the swings' frames: at 10 it shows what 111 shows at 8, and at 20 what 112
// shows at 9.
TEST_F(QuinDrawTest, StatesPickBodyAndActionFrames) {
  struct Case {
    i32 state, timer;
    Sprites drawn;
  } cases[] = {
      {PSTATE_HIT, 3, {"body55"}},
      {PSTATE_BLOWN, 3, {"body55"}},
      {PSTATE_DOWN, 1, {"body55"}},
      {PSTATE_DOWN, 2, {"body56"}},
      {PSTATE_DOWN, 179, {"body56"}},
      {PSTATE_DOWN, 180, {}},
      {PSTATE_SHIELD, 35, {"body45"}},
      {PSTATE_HALF_SPECIAL, 100, {"body50"}},
      {105, 0, {"body20", "act0"}},
      {105, 14, {"body20", "act0"}},
      {105, 15, {"body21", "act1"}},
      {105, 21, {"body23", "act2"}},
      {105, 40, {"body24", "act2"}},
      {106, 15, {"body20", "act0"}},
      {106, 19, {"body21", "act1"}},
      {107, 39, {"body20", "act0"}},
      {107, 103, {"body21", "act1"}},
      {108, 30, {"body20", "act0"}},
      {109, 50, {"body20", "act0"}},
      {120, 70, {"body20", "act0"}},
      {111, 0, {"body25", "act3"}},
      {111, 8, {"body27", "act5"}},
      {111, 12, {"body28", "act6"}},
      {111, 40, {"body29", "act6"}},
      {112, 9, {"body32", "act9"}},
      {112, 20, {"body34", "act10"}},
      {113, 12, {"body38", "act14"}},
      {115, 1, {"body35", "act11"}},
      {114, 0, {"body25", "act3"}},
      {114, 5, {"body30", "act7"}},
      {114, 9, {"body32", "act9"}},
      {114, 10, {"body27", "act5"}},
      {114, 14, {"body29", "act6"}},
      {114, 20, {"body32", "act9"}},
      {114, 59, {"body27", "act5"}},
      {114, 60, {"body34", "act10"}},
      {116, 4, {"body51", "act15"}},
      {116, 5, {"body38", "act19"}},
      {116, 6, {"body39", "act19"}},
      {116, 10, {"body52", "act16"}},
      {116, 14, {"body53", "act18"}},
      {116, 30, {"body54", "act19"}},
      {117, 8, {"body42"}},
      {118, 25, {"body46"}},
      {119, 100, {"body50"}},
      {110, 0, {"body0"}},
  };
  for (const Case& c : cases) {
    Put(c.state, c.timer);
    // 110 is drawn like the neutral state, whose frame follows the clock, so the clock has to be 0
    // for body0.
    gPlayers[0].clock = 0;
    EXPECT_EQ(Names(), c.drawn) << c.state << " at " << c.timer;
  }
}

TEST_F(QuinDrawTest, ActionFramesBlendByTheirRowAndTheAlphaComesBack) {
  struct Case {
    i32 state;
    i32 blend;
  } cases[] = {{105, LUNA_BLEND_ALPHA}, {109, LUNA_BLEND_ALPHA}, {111, LUNA_BLEND_ADD},
               {114, LUNA_BLEND_ADD},   {116, LUNA_BLEND_ADD},   {115, LUNA_BLEND_ADD}};
  for (const Case& c : cases) {
    Put(c.state, 2);
    // Starts from the wrong mode on purpose: the body can come out in alpha only if the drawing
    // sets that mode itself.
    LunaSetBlendMode(LUNA_BLEND_ADD);
    const auto m = Draw();
    // Has to stop the test on failure, since both records are indexed below.
    ASSERT_EQ(m.size(), 2u) << c.state;
    EXPECT_EQ(m[0].blend, LUNA_BLEND_ALPHA) << c.state;
    EXPECT_EQ(m[1].blend, c.blend) << c.state;
    // Additive blending left on would spill into whatever is drawn next.
    EXPECT_EQ(kit::GetRenderState().blend, LUNA_BLEND_ALPHA) << c.state;
    // The action frame turns with the body.
    EXPECT_EQ(m[0].mirrored, m[1].mirrored);
  }
}

// The key picks the walking direction and the clock the step: with RIGHT held, 10 gives body5 and
// 15 gives body4. While paused the key is ignored, so the same clock of 10 gives the standing
// body2.
TEST_F(QuinDrawTest, StandingWalkingAndDashingFrames) {
  struct Case {
    i32 state;
    f32 x, aim;
    i32 key, clock, paused;
    const char* body;
    bool mirrored, rolled;
  } cases[] = {
      {PSTATE_NEUTRAL, -100, 0, -1, 0, 0, "body0", false, false},
      {PSTATE_NEUTRAL, -100, 0, -1, 15, 0, "body1", false, false},
      {PSTATE_NEUTRAL, -100, 0, KEY_RIGHT, 10, 0, "body5", false, false},
      {PSTATE_NEUTRAL, -100, 0, KEY_RIGHT, 15, 0, "body4", false, false},
      {PSTATE_NEUTRAL, -100, 0, KEY_LEFT, 5, 0, "body7", false, false},
      {PSTATE_NEUTRAL, 200, 3.0f, KEY_LEFT, 10, 0, "body5", true, false},
      {PSTATE_NEUTRAL, 200, 0, KEY_DOWN, 0, 0, "body6", true, false},
      {PSTATE_NEUTRAL, -100, 0, KEY_RIGHT, 10, 1, "body2", false, false},
      // Forward: cycles 16 to 19 in the aim pose.
      {PSTATE_DASH, -100, 0.2f, -1, 7, 0, "body18", false, true},
      {PSTATE_DASH, 200, 3.0f, -1, 9, 0, "body19", true, true},
      // |aim| exactly pi/2 is not forward; away frames are rolled, never mirrored.
      {PSTATE_DASH, -100, 1.5707964f, -1, 13, 0, "body15", false, true},
      {PSTATE_DASH, -100, 2.5f, -1, 2, 0, "body10", false, true},
      {PSTATE_DASH, 200, 0.5f, -1, 14, 0, "body9", false, true},
      // The aim pose elsewhere.
      {PSTATE_HIT, -100, -2.0f, -1, 0, 0, "body55", true, true},
      {117, -100, 0.0f, -1, 0, 0, "body40", false, false},
  };
  for (const Case& c : cases) {
    Put(c.state, 0, c.aim);
    gPlayers[0].x = c.x;
    gPlayers[0].clock = c.clock;
    // Pad and pause are globals, so every case sets both afresh; a key of -1 leaves all keys up.
    gPadStates[0] = PadState{};
    if (c.key >= 0) gPadStates[0][c.key] = KEYSTATE_HELD;
    gPaused = c.paused;
    const auto m = Draw();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].name, c.body) << c.state << " x " << c.x << " aim " << c.aim << " clock " << c.clock;
    EXPECT_EQ(m[0].mirrored, c.mirrored) << c.state << " x " << c.x << " aim " << c.aim;
    EXPECT_EQ(m[0].Rolled(), c.rolled) << c.state << " x " << c.x << " aim " << c.aim;
    EXPECT_EQ(m[0].x, c.x);
  }
}

// Runs 23 states through 251 timers, five aims and three positions, and relies on a missing frame
// leaving no record: a wrong index shows up as a count that is too low.
TEST_F(QuinDrawTest, EveryStateTimerAndSideDrawsFramesSheHas) {
  std::vector<i32> states = {PSTATE_NEUTRAL, PSTATE_HIT,   PSTATE_DOWN,        PSTATE_DASH,
                             PSTATE_SHIELD,  PSTATE_BLOWN, PSTATE_HALF_SPECIAL};
  for (i32 s = 105; s <= 120; ++s) states.push_back(s);
  // 110, 117, 118 and 119 are left out because they draw the body alone.
  auto withAction = [](i32 s) { return (s >= 105 && s <= 109) || (s >= 111 && s <= 116) || s == 120; };
  // Includes the edges where the choice of side flips or wraps: exactly pi/2 and -pi.
  const f32 aims[] = {0.0f, 1.5707964f, 2.5f, -kPi, -0.7f};
  const f32 xs[] = {-100.0f, 100.0f, 300.0f};
  for (i32 state : states) {
    for (i32 t = 0; t <= 250; ++t) {
      for (f32 aim : aims) {
        for (f32 x : xs) {
          Put(state, t, aim);
          gPlayers[0].x = x;
          // The clock runs seven times as fast as the timer, so the clock-driven frames are met at
          // many different timers.
          gPlayers[0].clock = t * 7;
          gPadStates[0] = PadState{};
          gPadStates[0][t % 2 == 0 ? KEY_LEFT : KEY_RIGHT] = KEYSTATE_HELD;
          const auto m = Draw();
          // A defeated Quin is gone from timer 180 on, so no record at all is right there.
          size_t want = state == PSTATE_DOWN && t >= 180 ? 0u : 1u;
          if (withAction(state)) ++want;
          // A frame beyond her 57 body or 20 action frames would draw nothing.
          ASSERT_EQ(m.size(), want) << state << " at " << t << " aim " << aim << " x " << x;
          // act17 is among the 20 frames provided, so the count above would not notice it; it has
          // to be ruled out by name.
          for (const auto& d : m) ASSERT_NE(d.name, "act17") << state << " at " << t;
        }
      }
    }
  }
}

TEST_F(QuinDrawTest, HerBarrageBeamIsDrawn) {
  gItemTexture[0] = LunaCreateTexture(512, 512, 1);
  // The name is what the draw log reports as the picture, and the search below depends on it.
  gItemTexture[0]->name = "item1";
  gBattleCamera = {640.0f, 480.0f, 0.0f, 0.0f};
  const f32 pos[2] = {100.0f, 0.0f};
  ASSERT_EQ(SpawnBullet(kBulletQuinBarrageBeam, 0.0f, pos, 0), 0);
  i32 seen = 0;
  for (i32 age = 1; age <= 25; ++age) {
    // The update comes before the drawing, so the first picture is of age 1. Clearing the log each
    // time keeps an earlier frame's glow from counting for this one.
    UpdateBullets();
    LunaClearDrawLog();
    DrawBullets();
    if (gBullets.empty()) break;
    bool glow = false;
    for (const Rec& r : LunaGetDrawLog())
      if (r.picture == "item1" && r.src.left == 256 && r.src.top == 0) glow = true;
    EXPECT_TRUE(glow) << "age " << age;
    ++seen;
  }
  // Catches a beam that ends early: the loop breaks without failing when the bullet is gone, and
  // seen then falls short of 25.
  EXPECT_EQ(seen, 25);
  gItemTexture[0]->Release();
  // The texture slot is global and outlives the test, so it must not keep pointing at a released
  // texture.
  gItemTexture[0] = nullptr;
}

}  // namespace
