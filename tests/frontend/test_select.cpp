// The practice and versus-computer select: the wheel layout, the cursor and
// pick rules, the stage wheel bounds, the exit's settings and a few drawn
// layers.
#include <cmath>

#include "battle/battle_scene.h"
#include "battle/player.h"
#include "frontend/select.h"
#include "tests/frontend_harness.h"

using frontend_test::SceneTest;

namespace {

class Select : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    gLastCharacter[0] = 1;
    gLastCharacter[1] = 2;
    gLastStage = 1;
    InitSelectScene();
    gTransition.busy = 0;
    gSelect.state = SELECT_STATE_FIGHTERS;
    Sounds();
  }
  void TearDown() override {
    gSelect.state = SELECT_STATE_CANCELLED;
    ExitSelectScene();
    gScene = 0;
  }
  static void Step(std::initializer_list<i32> keys) {
    Keys(keys);
    UpdateSelectScene();
  }
  static i32 Last() { return i32(gSelect.characterRoster.size()) - 1; }
};

TEST_F(Select, RostersAndWheelSlots) {
  ASSERT_EQ(gSelect.characterRoster, (std::vector<i32>{1, 2, 3, 4, 5, 6, 7, 8}));
  ASSERT_EQ(gSelect.stageRoster.size(), 18u);
  // Cursor at index 0 of eight: ahead in slots 0..5, behind in 11..7, slot 6 untouched.
  gSelect.cursor[0] = 0;
  gSelect.cursor[1] = 107;  // the pick mark does not move the wheel
  gSelect.wheelSlots[0][6] = 0;
  LayoutCharacterWheel();
  EXPECT_EQ(std::vector<i32>(gSelect.wheelSlots[0], gSelect.wheelSlots[0] + 12),
            (std::vector<i32>{0, 1, 2, 3, 4, 5, 0, 3, 4, 5, 6, 7}));
  EXPECT_EQ(std::vector<i32>(gSelect.wheelSlots[1], gSelect.wheelSlots[1] + 12),
            (std::vector<i32>{7, 0, 1, 2, 3, 4, 0, 2, 3, 4, 5, 6}));
}

TEST_F(Select, InitPlacesCursorsOnTheRememberedChoices) {
  struct Case {
    i32 last0, last1, stage, cursor0, cursor1, stageCursor;
  };
  // Stage 0 is index 0 and folds to 9; stage 4 is index 4 and stays.
  for (const Case& c : {Case{4, 8, 0, 3, 7, 9}, Case{1, 2, 4, 0, 1, 4}, Case{9, 0, 12, 0, 0, 9}}) {
    ExitSelectScene();
    gLastCharacter[0] = c.last0;
    gLastCharacter[1] = c.last1;
    gLastStage = c.stage;
    InitSelectScene();
    EXPECT_EQ(gSelect.state, SELECT_STATE_OPENING);
    EXPECT_EQ(gSelect.cursor[0], c.cursor0);
    EXPECT_EQ(gSelect.cursor[1], c.cursor1);
    EXPECT_EQ(gSelect.stageCursor, c.stageCursor);
    EXPECT_EQ(gSelect.standTextures.size(), 3u);
  }
  // Keys are ignored while the opening transition runs.
  Step({KEY_SHOT});
  EXPECT_EQ(gSelect.state, SELECT_STATE_OPENING);
  EXPECT_EQ(gSelect.cursor[0], 0);
  gTransition.busy = 0;
  Step({});
  EXPECT_EQ(gSelect.state, SELECT_STATE_FIGHTERS);
}

struct CursorCase {
  const char* what;
  i32 state, cursor0, cursor1;
  std::vector<i32> pressed;
  std::vector<i32> held;
  i32 wantState, wantCursor0, wantCursor1;
};

TEST_F(Select, CursorAndPickRules) {
  const i32 last = 7;
  const std::vector<CursorCase> cases = {
      {"left steps forward", 10, 3, 0, {KEY_LEFT}, {}, 10, 4, 0},
      {"left on the last wraps", 10, last, 0, {KEY_LEFT}, {}, 10, 0, 0},
      {"right on the first wraps", 10, 0, 0, {KEY_RIGHT}, {}, 10, last, 0},
      {"shot picks colour 0", 10, 5, 0, {KEY_SHOT}, {}, 20, 105, 0},
      {"shot with special held picks colour 1", 10, 5, 0, {KEY_SHOT}, {KEY_SPECIAL}, 20, 205, 0},
      {"shot with special pressed", 10, 5, 0, {KEY_SHOT, KEY_SPECIAL}, {}, 20, 205, 0},
      {"sub cancels", 10, 2, 0, {KEY_SUB}, {}, 91, 2, 0},
      {"second: right steps forward", 20, 105, last, {KEY_RIGHT}, {}, 20, 105, 0},
      {"second: left on the first wraps", 20, 105, 0, {KEY_LEFT}, {}, 20, 105, last},
      {"second: sub takes player 1's pick back", 20, 205, 3, {KEY_SUB}, {}, 10, 5, 3},
      {"second: shot picks", 20, 105, 3, {KEY_SHOT}, {KEY_SPECIAL}, 30, 105, 203},
      // Mended: the step back wins, nobody goes on un-picked.
      {"second: sub with shot", 20, 105, 3, {KEY_SUB, KEY_SHOT}, {}, 10, 5, 3},
      {"second: sub with hyper", 20, 105, 3, {KEY_SUB, KEY_HYPER}, {}, 10, 5, 3},
      {"stage: sub takes player 2's pick back", 30, 105, 203, {KEY_SUB}, {}, 20, 105, 3},
      {"stage: sub with shot", 30, 105, 203, {KEY_SUB, KEY_SHOT}, {}, 20, 105, 3},
      {"stage: shot accepts", 30, 105, 203, {KEY_SHOT}, {}, 90, 105, 203},
      {"accepted ignores keys", 90, 105, 203, {KEY_SUB}, {}, 90, 105, 203},
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(c.what);
    gSelect.state = c.state;
    gSelect.cursor[0] = c.cursor0;
    gSelect.cursor[1] = c.cursor1;
    gTransition.busy = 1;  // states 90 and 91 wait for it
    Keys({});
    for (i32 k : c.pressed) gPadStates[0][k] = KEYSTATE_PRESSED;
    for (i32 k : c.held) gPadStates[0][k] = KEYSTATE_HELD;
    UpdateSelectScene();
    EXPECT_EQ(gSelect.state, c.wantState);
    EXPECT_EQ(gSelect.cursor[0], c.wantCursor0);
    EXPECT_EQ(gSelect.cursor[1], c.wantCursor1);
  }
}

TEST_F(Select, HyperPicksAtRandomInTheFirstColour) {
  for (int i = 0; i < 20; ++i) {
    gSelect.state = SELECT_STATE_FIGHTERS;
    gSelect.cursor[0] = 2;
    // Shot and hyper together end with the random pick.
    Step({KEY_SHOT, KEY_HYPER});
    ASSERT_EQ(gSelect.state, SELECT_STATE_SECOND_FIGHTER);
    EXPECT_GE(gSelect.cursor[0], 100);
    EXPECT_LE(gSelect.cursor[0], 100 + Last());
    EXPECT_FLOAT_EQ(gSelect.pickFlash[0], 0.97f);
    EXPECT_FLOAT_EQ(gSelect.wheelTurn[0], -kSelectWheelStep + 0.05f);
  }
  gSelect.state = SELECT_STATE_STAGE;
  for (int i = 0; i < 40; ++i) {
    gSelect.state = SELECT_STATE_STAGE;
    Step({KEY_HYPER});
    EXPECT_EQ(gSelect.state, SELECT_STATE_ACCEPTED);
    EXPECT_GE(gSelect.stageCursor, 3);
    EXPECT_LT(gSelect.stageCursor, 12);
  }
}

TEST_F(Select, StageWheelStaysWithinItsBounds) {
  struct Case {
    i32 from, key, to;
  };
  // h = 9: the cursor lives in [3, 12).
  for (const Case& c : {Case{11, KEY_RIGHT, 3}, Case{3, KEY_LEFT, 11}, Case{5, KEY_RIGHT, 6}, Case{5, KEY_LEFT, 4}}) {
    gSelect.state = SELECT_STATE_STAGE;
    gSelect.stageCursor = c.from;
    Step({c.key});
    EXPECT_EQ(gSelect.stageCursor, c.to) << c.from;
    EXPECT_FLOAT_EQ(std::fabs(gSelect.stageTurn), 0.9f);
  }
  // Every position of the fold shows five neighbours inside the roster.
  for (i32 s = 3; s < 12; ++s) {
    EXPECT_GE(s - 2, 0);
    EXPECT_LT(s + 2, 18);
  }
}

TEST_F(Select, ExitTurnsTheChoiceIntoBattleSettings) {
  struct Case {
    i32 cursor0, cursor1, stageCursor;
    i32 char0, colour0, char1, colour1, stage;
  };
  const Case cases[] = {
      {103, 205, 4, 4, 0, 6, 1, 4},
      {201, 201, 12, 2, 0, 2, 1, 3},  // same fighter, both colour 1
      {100, 100, 9, 1, 0, 1, 1, 0},
      {107, 207, 10, 8, 0, 8, 1, 1},
  };
  for (const Case& c : cases) {
    ExitSelectScene();
    InitSelectScene();
    gSelect.state = SELECT_STATE_ACCEPTED;
    gSelect.cursor[0] = c.cursor0;
    gSelect.cursor[1] = c.cursor1;
    gSelect.stageCursor = c.stageCursor;
    gPlayback = 1;
    ExitSelectScene();
    EXPECT_EQ(gScene, SCENE_VERSUS);
    EXPECT_EQ(gSceneInit, 1);
    EXPECT_EQ(gPlayback, 0);
    EXPECT_EQ(gPlayers[0].charId, c.char0);
    EXPECT_EQ(gPlayers[0].colour, c.colour0);
    EXPECT_EQ(gPlayers[1].charId, c.char1);
    EXPECT_EQ(gPlayers[1].colour, c.colour1);
    EXPECT_EQ(gStage, c.stage);
    EXPECT_EQ(gLastCharacter[0], c.char0);
    EXPECT_EQ(gLastCharacter[1], c.char1);
    EXPECT_EQ(gLastStage, c.stage);
    EXPECT_TRUE(gSelect.standTextures.empty());
    EXPECT_EQ(gSelect.faceTexture, nullptr);
    InitSelectScene();
  }
  gSelect.state = SELECT_STATE_CANCELLED;
  ExitSelectScene();
  EXPECT_EQ(gScene, SCENE_TITLE);
  InitSelectScene();
}

TEST_F(Select, AnimationValues) {
  // standSlide reaches 1.05 after 14 choosing frames; a cancel leaves it near 0.075.
  gSelect.standSlide[0] = 0.0f;
  for (int i = 0; i < 14; ++i) AdvanceSelectAnimation();
  EXPECT_NEAR(gSelect.standSlide[0], 1.05f, 1e-5);
  AdvanceSelectAnimation();
  EXPECT_NEAR(gSelect.standSlide[0], 1.05f, 1e-5);
  EXPECT_FLOAT_EQ(gSelect.wheelShow[0], 1.0f);
  gSelect.state = SELECT_STATE_CANCELLED;
  for (int i = 0; i < 40; ++i) AdvanceSelectAnimation();
  EXPECT_NEAR(gSelect.standSlide[0], 0.075f, 1e-4);
  EXPECT_FLOAT_EQ(gSelect.wheelShow[0], 0.0f);
}

TEST_F(Select, DrawnLayers) {
  // Opening: no bands, a full intro flash.
  gSelect.state = SELECT_STATE_OPENING;
  gSelect.introFade = 1.0f;
  auto log = DrawLog(DrawSelectScene);
  auto black = Named(log, "black");
  ASSERT_FALSE(black.empty());
  EXPECT_EQ(black.back().colour, 0xFFFFFFFFu);
  EXPECT_EQ(black.back().blend, LUNA_BLEND_ADD);
  for (const LunaDrawRecord& r : black) EXPECT_NE(r.src.right, 30) << "band drawn in state 5";

  // Choosing, slides complete: player 1's portrait at 440, player 2's
  // mirrored at 200, bands drawn. The slide rests at 1.05f, and 200 x 1.05f
  // is just under 210 in single precision, so the shadows stand 9 pixels off.
  gSelect.state = SELECT_STATE_FIGHTERS;
  gSelect.introFade = 0.0f;
  gSelect.cursor[0] = 1;    // Tova, select_stand row 2
  gSelect.cursor[1] = 105;  // Vessa, picked: select_stand3 row 0
  gSelect.wheelShow[0] = gSelect.wheelShow[1] = 0.0f;
  gSelect.standSlide[0] = gSelect.standSlide[1] = 0.0f;
  for (int i = 0; i < 20; ++i) AdvanceSelectAnimation();  // slides complete as the screen runs them
  gSelect.wheelTurn[0] = gSelect.wheelTurn[1] = 0.0f;
  log = DrawLog(DrawSelectScene);
  auto p1 = Named(log, "select_stand");
  ASSERT_EQ(p1.size(), 2u);
  EXPECT_TRUE(SameRect(p1[0].dst, 175, 30, 687, 180));
  EXPECT_EQ(p1[0].colour, 0x64000000u);
  EXPECT_TRUE(SameRect(p1[1].dst, 184, 30, 696, 180));
  EXPECT_EQ(p1[1].colour, 0xFFA0A0A0u);  // not picked yet
  EXPECT_EQ(p1[1].src.top, 300);
  auto p2 = Named(log, "select_stand3");
  ASSERT_EQ(p2.size(), 2u);
  EXPECT_TRUE(SameRect(p2[0].dst, 465, 300, -47, 450));
  EXPECT_TRUE(SameRect(p2[1].dst, 456, 300, -56, 450));
  EXPECT_EQ(p2[1].colour, 0xFFFFFFFFu);
  EXPECT_EQ(p2[1].src.top, 0);
  black = Named(log, "black");
  EXPECT_EQ(std::count_if(black.begin(), black.end(),
                          [](const LunaDrawRecord& r) { return r.src.right == 30 && r.src.left == 0; }),
            2);
  // Player 1's wheel face of slot 0 is centred near (141, 141) and lit in state 10.
  auto faces = Named(log, "select_face");
  ASSERT_GE(faces.size(), 24u);
  const LunaDrawRecord& slot0 = faces[0];
  EXPECT_NEAR((slot0.dst.left + slot0.dst.right) / 2.0, 141.0, 1.5);
  EXPECT_NEAR((slot0.dst.top + slot0.dst.bottom) / 2.0, 141.0, 1.5);
  EXPECT_EQ(slot0.colour, 0xFFFFFFFFu);
  EXPECT_EQ(faces[12].colour, 0xFFA0A0A0u);  // player 2's slot 0 is lit only in state 20

  // Right after a stage move to the right the centre thumbnail is at 450 and the name invisible.
  gSelect.state = SELECT_STATE_STAGE;
  gSelect.stageCursor = 5;
  gSelect.stageTurn = 1.0f;
  log = DrawLog(DrawSelectScene);
  auto thumbs = Named(log, "select_stage");
  ASSERT_EQ(thumbs.size(), 5u);
  EXPECT_EQ((thumbs[2].dst.left + thumbs[2].dst.right) / 2, 450);
  EXPECT_EQ(thumbs[2].colour >> 24, 255u);
  EXPECT_EQ(thumbs[0].colour >> 24, 55u);
  auto names = Named(log, "select_stagename");
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].colour >> 24, 0u);
}

}  // namespace
