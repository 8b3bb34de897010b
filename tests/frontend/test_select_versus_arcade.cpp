// The two-player and the arcade select: each pad's own wheel and pick, the
// stage wheel of either pad, cancels that end the frame's step, the arcade
// run's start, and a few drawn layers of both.
#include "battle/arcade_rules.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/mathutil.h"
#include "frontend/select.h"
#include "tests/frontend_harness.h"

using frontend_test::SceneTest;

namespace {

class VersusSelect : public SceneTest {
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
  // One frame with each player's keys.
  static void Step(std::initializer_list<i32> p1, std::initializer_list<i32> p2 = {}) {
    Keys(p1, 0);
    Keys(p2, 1);
    UpdateVersusSelectScene();
  }
};

struct VersusCase {
  const char* what;
  i32 state, cursor0, cursor1;
  std::vector<i32> p1, p2;
  i32 wantState, wantCursor0, wantCursor1;
};

TEST_F(VersusSelect, EachPadItsOwnWheelAndPick) {
  const std::vector<VersusCase> cases = {
      {"p1 left and p2 right both step on", 10, 0, 0, {KEY_LEFT}, {KEY_RIGHT}, 10, 1, 1},
      {"p1 right and p2 left step back", 10, 0, 0, {KEY_RIGHT}, {KEY_LEFT}, 10, 7, 7},
      {"a picked player's wheel stands", 10, 102, 3, {KEY_LEFT}, {}, 10, 102, 3},
      {"a picked player cannot pick again", 10, 102, 3, {KEY_SHOT}, {}, 10, 102, 3},
      {"special held picks the second colour", 10, 2, 3, {}, {KEY_SHOT, KEY_SPECIAL}, 10, 2, 203},
      {"both pick in one frame", 10, 2, 3, {KEY_SHOT}, {KEY_SHOT}, 30, 102, 103},
      {"sub takes the own pick back", 10, 2, 103, {}, {KEY_SUB}, 10, 2, 3},
      {"an un-picked sub cancels though the other picked", 10, 2, 103, {KEY_SUB}, {}, 91, 2, 103},
      // The cancel ends the step: the hyper of the same frame picks nothing
      // and the stage wheel never opens under the cover.
      {"cancel then hyper", 10, 102, 3, {}, {KEY_SUB, KEY_HYPER}, 91, 102, 3},
      {"stage: both rights move one", 30, 102, 103, {KEY_RIGHT}, {KEY_RIGHT}, 30, 102, 103},
      {"stage: sub takes both picks back", 30, 102, 103, {}, {KEY_SUB}, 10, 2, 3},
      {"stage: sub and shot never accept", 30, 102, 103, {KEY_SHOT}, {KEY_SUB}, 10, 2, 3},
      {"stage: player 2's hyper does nothing", 30, 102, 103, {}, {KEY_HYPER}, 30, 102, 103},
      {"stage: player 1's hyper accepts", 30, 102, 103, {KEY_HYPER}, {}, 90, 102, 103},
      {"stage: player 2's shot accepts", 30, 102, 103, {}, {KEY_SHOT}, 90, 102, 103},
  };
  for (const VersusCase& c : cases) {
    SCOPED_TRACE(c.what);
    gSelect.state = c.state;
    gSelect.cursor[0] = c.cursor0;
    gSelect.cursor[1] = c.cursor1;
    gSelect.stageCursor = 4;
    gTransition.busy = 0;
    Keys({}, 0);
    Keys({}, 1);
    for (i32 k : c.p1) gPadStates[0][k] = KEYSTATE_PRESSED;
    for (i32 k : c.p2) gPadStates[1][k] = KEYSTATE_PRESSED;
    if (std::find(c.p2.begin(), c.p2.end(), KEY_SPECIAL) != c.p2.end()) gPadStates[1][KEY_SPECIAL] = KEYSTATE_HELD;
    UpdateVersusSelectScene();
    EXPECT_EQ(gSelect.state, c.wantState);
    EXPECT_EQ(gSelect.cursor[0], c.wantCursor0);
    EXPECT_EQ(gSelect.cursor[1], c.wantCursor1);
    if (c.state == 30 && c.wantState == 30 && !c.p1.empty()) {
      EXPECT_EQ(gSelect.stageCursor, 5);
    }
    if (c.wantState == 91) {
      EXPECT_EQ(gTransition.kind, TRANSITION_STORED_COVER);
    }
    if (c.wantState == 90) {
      EXPECT_EQ(gTransition.kind, TRANSITION_FADE_OUT);
    }
    Sounds();
  }
}

TEST_F(VersusSelect, HyperReplacesAPickWithARandomFighterInTheFirstColour) {
  gSelect.cursor[1] = 205;
  SeedRandom(3);
  Step({}, {KEY_HYPER});
  EXPECT_GE(gSelect.cursor[1], 100);
  EXPECT_LT(gSelect.cursor[1], 108);
  EXPECT_FLOAT_EQ(gSelect.pickFlash[1], 1.0f - 0.03f);
  EXPECT_EQ(gSelect.state, SELECT_STATE_FIGHTERS);  // player 1 has not picked
}

TEST_F(VersusSelect, DrawnWinCountsAndPlayerTwoLitWhileChoosing) {
  gWinCount[0] = 7;
  gWinCount[1] = 150;
  gSelect.wheelShow[0] = gSelect.wheelShow[1] = 1.0f;
  auto log = DrawLog(DrawVersusSelectScene);
  auto digits = Named(log, "select_stagename");
  ASSERT_EQ(digits.size(), 4u);
  EXPECT_TRUE(SameRect(digits[0].dst, 27, 73, 52, 108));
  EXPECT_EQ(digits[0].src.left, 256);  // 0
  EXPECT_EQ(digits[1].src.left, 256 + 25 * 7);
  EXPECT_TRUE(SameRect(digits[2].dst, 562, 373, 587, 408));
  EXPECT_EQ(digits[2].src.left, 256 + 25 * 9);  // capped at 99
  EXPECT_EQ(digits[3].src.left, 256 + 25 * 9);
  // Both players' slot-0 faces are lit in state 10.
  auto faces = Named(log, "select_face");
  ASSERT_GE(faces.size(), 24u);
  EXPECT_EQ(faces[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(faces[12].colour, 0xFFFFFFFFu);
  // No win yet since the title: no digits.
  gWinCount[0] = gWinCount[1] = 0;
  EXPECT_TRUE(Named(DrawLog(DrawVersusSelectScene), "select_stagename").empty());
}

// The one-player select's cancel ends its step too: a hyper of the same
// frame does not go on to player 2's fighter.
TEST_F(VersusSelect, PracticeSelectCancelEndsTheFrame) {
  Keys({KEY_SUB, KEY_HYPER});
  UpdateSelectScene();
  EXPECT_EQ(gSelect.state, SELECT_STATE_CANCELLED);
  EXPECT_LT(gSelect.cursor[0], 100);
}

class ArcadeSelect : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    gLastCharacter[0] = 3;
    gLastCharacter[1] = 2;
    InitArcadeSelectScene();
    gTransition.busy = 0;
    gSelect.state = SELECT_STATE_FIGHTERS;
    Sounds();
  }
  void TearDown() override {
    if (gSelect.faceTexture) {
      gSelect.state = SELECT_STATE_CANCELLED;
      ExitArcadeSelectScene();
    }
    gScene = 0;
  }
  static void Step(std::initializer_list<i32> keys) {
    Keys(keys);
    UpdateArcadeSelectScene();
  }
};

TEST_F(ArcadeSelect, CursorPickAndCancel) {
  EXPECT_EQ(gSelect.cursor[0], 2);  // Eku remembered
  EXPECT_EQ(gSelect.state, SELECT_STATE_FIGHTERS);
  // Left steps on, right back; the stand picture follows the cursor.
  Step({KEY_LEFT});
  EXPECT_EQ(gSelect.cursor[0], 3);
  EXPECT_EQ(Sounds(), std::vector<std::string>{Se(SE_CURSOR)});
  auto stand = Named(DrawLog(DrawArcadeSelectScene), "stand_rosali");
  EXPECT_EQ(stand.size(), 2u);  // shadow and picture
  Step({KEY_RIGHT});
  Step({KEY_RIGHT});
  EXPECT_EQ(gSelect.cursor[0], 1);
  // Left and shot in one frame pick the fighter just reached.
  Step({KEY_LEFT, KEY_SHOT});
  EXPECT_EQ(gSelect.cursor[0], 102);
  EXPECT_EQ(gSelect.state, SELECT_STATE_ACCEPTED);
  EXPECT_EQ(gTransition.kind, TRANSITION_FADE_OUT);

  // Shot and sub in one frame: the cancel wins, the exit goes to the title.
  gSelect.state = SELECT_STATE_FIGHTERS;
  gSelect.cursor[0] = 2;
  Step({KEY_SHOT, KEY_SUB});
  EXPECT_EQ(gSelect.state, SELECT_STATE_CANCELLED);
  gTransition.busy = 0;
  Step({});
  ASSERT_EQ(gSelect.done, 1);
  ExitArcadeSelectScene();
  EXPECT_EQ(gScene, SCENE_TITLE);
}

TEST_F(ArcadeSelect, AcceptedPickStartsTheRun) {
  gArcadeStage = 4;
  gArcadeRun.score = 5000;
  gArcadeRun.grades = {1, 2};
  gPlayback = 1;
  gPlayers[1].colour = 1;
  gSelect.cursor[0] = 101;  // Tova, picked
  gSelect.state = SELECT_STATE_ACCEPTED;
  ExitArcadeSelectScene();
  EXPECT_EQ(gScene, SCENE_VERSUS);
  EXPECT_EQ(gSceneInit, 1);
  EXPECT_EQ(gPlayers[0].charId, CHAR_TOVA);
  EXPECT_EQ(gPlayers[0].colour, 0);
  EXPECT_EQ(gPlayers[1].colour, 0);
  EXPECT_EQ(gArcadeStage, 0);
  // Tova against Tova: the first opponent becomes Mirela.
  EXPECT_EQ(gPlayers[1].charId, CHAR_MIRELA);
  EXPECT_EQ(gStage, STAGE_FOREST);
  EXPECT_EQ(gArcadeRun.score, 0);
  EXPECT_TRUE(gArcadeRun.grades.empty());
  EXPECT_EQ(gPlayback, 0);
  EXPECT_EQ(gLastCharacter[0], CHAR_TOVA);
  EXPECT_EQ(gSelect.arcadeStandTexture, nullptr);
}

TEST_F(ArcadeSelect, DrawnLayers) {
  for (i32 i = 0; i < 20; ++i) AdvanceSelectAnimation();
  gSelect.introFade = 0.0f;
  gSelect.wheelTurn[0] = 0.0f;
  auto log = DrawLog(DrawArcadeSelectScene);
  auto stand = Named(log, "stand_eku");
  ASSERT_EQ(stand.size(), 2u);
  // The slide rests at 1.05f: 215 x 1.05f truncates to 225, 200 x 1.05f,
  // just under 210 in single precision, to 209.
  EXPECT_TRUE(SameRect(stand[0].dst, 640 - 225 - 256, -6, 640 - 225 + 256, 506));
  EXPECT_EQ(stand[0].colour, 0x55000000u);
  EXPECT_TRUE(SameRect(stand[1].dst, 640 - 209 - 256, -16, 640 - 209 + 256, 496));
  EXPECT_EQ(stand[1].colour, 0xFFFFFFFFu);
  auto plates = Named(log, "name_plate");
  ASSERT_EQ(plates.size(), 2u);
  EXPECT_TRUE(SameRect(plates[1].dst, 45, 395, 255, 465));
  EXPECT_TRUE(SameRect(plates[1].src, 128, 40, 255, 79));  // Eku: column 1, row 1
  auto faces = Named(log, "select_face");
  ASSERT_EQ(faces.size(), 12u);
  // Slot 0 below and right of the wheel's centre in the top-left corner, lit.
  EXPECT_NEAR((faces[0].dst.left + faces[0].dst.right) / 2.0, 30 + 141.4, 2.0);
  EXPECT_NEAR((faces[0].dst.top + faces[0].dst.bottom) / 2.0, 30 + 141.4, 2.0);
  EXPECT_EQ(faces[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(faces[1].colour, 0xFFA0A0A0u);
}

}  // namespace
