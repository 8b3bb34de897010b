// Whole arcade runs by scripted keys through the game's own loop, each
// battle decided by a fixed life loss at a fixed frame: a lost run with a
// continue that ends in the name entry and its row in ranking.dat; a won run
// through the picture animation before the last stage, the staff roll and
// the ranking to the opened extra menu with its story viewer and animation.
#include <cstring>

#include "frontend/animation.h"
#include "frontend/gallery.h"
#include "frontend/result.h"
#include "frontend/select.h"
#include "frontend/staff_roll.h"
#include "frontend/title.h"
#include "tests/road_harness.h"

using road::gWord;
using road::Road;
using road::Visit;

namespace {

class ArcadeRoad : public Road {
 protected:
  // From the main menu's cursor on item 0: the arcade at a difficulty, then
  // the fighter under the remembered cursor.
  void StartRun(i32 downs) {
    Press(PAD_SHOT);
    ASSERT_TRUE(RunUntil(SCENE_TITLE, TITLE_STATE_ARCADE));
    for (i32 i = 0; i < downs; ++i) Press(PAD_DOWN);
    Press(PAD_SHOT);
    PressWhen(SCENE_SELECT, SELECT_STATE_FIGHTERS, PAD_SHOT);
    ASSERT_EQ(gGameMode, MODE_ARCADE);
  }
  // A won stage's result: panels forward, then leave.
  void LeaveWonResult() {
    PressWhen(SCENE_RESULT, RESULT_STATE_PANELS, PAD_SHOT, 0, 5, 30000);
    PressWhen(SCENE_RESULT, RESULT_STATE_PANELS, PAD_SHOT);
  }
  // The name entry of the row just taken: down, shot for each letter wanted
  // (down k times gives symbol k), the fifth shot with up held in the same
  // frame, which must write nothing.
  void EnterName(const i32 symbols[5]) {
    ASSERT_TRUE(RunUntil(SCENE_TITLE, TITLE_STATE_NAME_ENTRY));
    for (i32 k = 0; k < 5; ++k) {
      for (i32 d = 0; d < symbols[k]; ++d) Press(PAD_DOWN);
      Press(k == 4 ? PAD_SHOT | PAD_UP : PAD_SHOT);
    }
    ASSERT_TRUE(RunUntil(SCENE_TITLE, TITLE_STATE_RANKING, 10));
  }
};

TEST_F(ArcadeRoad, LossContinueWinLossNameEntryAndTheRankingFile) {
  Start();
  ToMainMenu();
  if (HasFatalFailure()) return;
  ForceLoser(0);
  StartRun(1);  // normal
  if (HasFatalFailure()) return;

  // Stage 0 lost: the offer comes, player 1 takes the continue.
  PressWhen(SCENE_RESULT, RESULT_STATE_PANELS, PAD_SHOT, 0, 10, 30000);
  PressWhen(SCENE_RESULT, RESULT_STATE_CONTINUE, PAD_SHOT);
  ASSERT_TRUE(RunUntil(SCENE_VERSUS, 0));
  EXPECT_EQ(gArcadeStage, 0);
  EXPECT_EQ(gArcadeRun.score, 0);
  EXPECT_EQ(gArcadeRun.grades, (std::vector<i32>{kGradeLost}));
  EXPECT_EQ(gPlayers[1].charId, CHAR_TOVA);

  // Stage 0 won this time: the score of the stage, on to stage 1.
  ForceLoser(1);
  LeaveWonResult();
  ASSERT_TRUE(RunUntil(SCENE_VERSUS, 0));
  EXPECT_EQ(gArcadeStage, 1);
  EXPECT_EQ(gPlayers[1].charId, CHAR_EKU);
  const i32 score = gArcadeRun.score;
  EXPECT_GT(score, 10000);  // beats the best default row

  // Stage 1 lost; sub runs the countdown out without a continue.
  ForceLoser(0);
  PressWhen(SCENE_RESULT, RESULT_STATE_PANELS, PAD_SHOT, 0, 10, 30000);
  ASSERT_TRUE(RunUntil(SCENE_RESULT, RESULT_STATE_CONTINUE));
  for (i32 i = 0; i < 12 && gResultScreen.state == RESULT_STATE_CONTINUE; ++i) Press(PAD_SUB);
  EXPECT_EQ(gResultScreen.continueChosen, 0);
  ASSERT_TRUE(RunUntil(SCENE_TITLE, TITLE_STATE_NAME_ENTRY));
  EXPECT_EQ(gArcadeRun.rankSlot, 0);
  EXPECT_EQ(gTitle.rankingPage, DIFFICULTY_NORMAL);
  // The run's end wrote the new row with its blank name already.
  std::vector<char> bytes = ReadFile("ranking.dat");
  ASSERT_EQ(bytes.size(), 840u);

  const i32 name[5] = {1, 2, 3, 0, 1};
  EnterName(name);
  if (HasFatalFailure()) return;
  EXPECT_EQ(gTitle.cursor, 5);

  bytes = ReadFile("ranking.dat");
  ASSERT_EQ(bytes.size(), 840u);
  RankingEntry file[3][10];
  memcpy(file, bytes.data(), sizeof file);
  const RankingEntry want = {CHAR_MIRELA, score, {1, 2, 3, 0, 1}};
  EXPECT_EQ(memcmp(&file[1][0], &want, sizeof want), 0);
  // The rows below moved down by one; the up of the last frame wrote
  // nothing into the next row.
  RankingEntry defaults[10];
  SetDefaultRanking(defaults);
  for (i32 i = 1; i < 10; ++i) EXPECT_EQ(memcmp(&file[1][i], &defaults[i - 1], sizeof(RankingEntry)), 0) << i;
  for (i32 t : {0, 2})
    for (i32 i = 0; i < 10; ++i) EXPECT_EQ(memcmp(&file[t][i], &defaults[i], sizeof(RankingEntry)), 0) << t << i;

  // The ranking view goes back to the main menu on its item.
  Press(PAD_SUB);
  EXPECT_EQ(gTitle.state, TITLE_STATE_MAIN);
  EXPECT_EQ(gTitle.cursor, 3);
}

TEST_F(ArcadeRoad, WonRunOpensTheExtraMenuWithItsRoads) {
  // Quin's story flag from an earlier run; the extra menu itself still shut.
  SystemData data;
  SetDefaultSystemData(&data);
  data.galleryFlags[0][CHAR_QUIN] = 1;
  WriteFile("system.dat", &data, sizeof data);
  Start();
  ToMainMenu();
  if (HasFatalFailure()) return;
  ForceLoser(1);
  StartRun(2);  // hard
  if (HasFatalFailure()) return;

  const i32 opponents[7] = {CHAR_TOVA, CHAR_EKU, CHAR_ROSALI, CHAR_PIM, CHAR_VESSA, CHAR_NYLA, CHAR_QUIN};
  const i32 stages[7] = {STAGE_FOREST, STAGE_POOL, STAGE_LAND, STAGE_CLOUDS, STAGE_MODEL, STAGE_MOON, STAGE_SKY};
  for (i32 stage = 0; stage < 7; ++stage) {
    SCOPED_TRACE(stage);
    ASSERT_TRUE(RunUntil(SCENE_BATTLE, 0, 30000));
    EXPECT_EQ(gArcadeStage, stage);
    EXPECT_EQ(gPlayers[1].charId, opponents[stage]);
    EXPECT_EQ(gStage, stages[stage]);
    LeaveWonResult();
    if (HasFatalFailure()) return;
    if (stage == 5) {
      // After stage index 5 the animation plays, then the last versus intro.
      ASSERT_TRUE(RunUntil(SCENE_ANIMATION, ANIMATION_STATE_OPENING));
      ASSERT_TRUE(RunUntil(SCENE_VERSUS, 0, 5000));
      const Visit& animation = visits_[visits_.size() - 2];
      EXPECT_EQ(animation.scene, SCENE_ANIMATION);
      EXPECT_EQ(animation.states, (std::vector<i32>{5, 10, 20, 30, 90}));
    }
  }
  // The completed run: the staff roll (sub held runs it fast), then the
  // name entry of its row.
  ASSERT_TRUE(RunUntil(SCENE_STAFF_ROLL, STAFF_ROLL_STATE_ROLLING));
  gWord[0] = PAD_SUB;
  ASSERT_TRUE(RunUntil(SCENE_TITLE, TITLE_STATE_NAME_ENTRY, 2000));
  gWord[0] = 0;
  EXPECT_EQ(gArcadeRun.rankSlot, 0);
  const i32 name[5] = {4, 0, 0, 0, 0};
  EnterName(name);
  if (HasFatalFailure()) return;

  // system.dat holds the reward: the extra menu and Mirela's hard pages.
  const std::vector<char> bytes = ReadFile("system.dat");
  ASSERT_EQ(bytes.size(), sizeof(SystemData));
  SystemData saved;
  memcpy(&saved, bytes.data(), sizeof saved);
  EXPECT_EQ(saved.extraOpen, 1);
  EXPECT_EQ(saved.galleryFlags[DIFFICULTY_HARD][CHAR_MIRELA], 1);
  EXPECT_EQ(saved.galleryFlags[0][CHAR_QUIN], 1);
  EXPECT_EQ(saved.characterOpen[CHAR_NYLA], 1);
  EXPECT_EQ(saved.characterOpen[CHAR_QUIN], 1);

  // Ranking view → main menu; up from the ranking item reaches the extra item.
  Press(PAD_SUB);
  ASSERT_EQ(gTitle.state, TITLE_STATE_MAIN);
  for (i32 i = 0; i < 4; ++i) Press(PAD_UP);
  ASSERT_EQ(gTitle.cursor, 5);
  Press(PAD_SHOT);
  ASSERT_EQ(gTitle.state, TITLE_STATE_EXTRA);

  // Entry 0: Mirela's story pages, one page on and back, then sub.
  Press(PAD_SHOT);
  PressWhen(SCENE_GALLERY, GALLERY_STATE_BACKGROUND, PAD_RIGHT);
  EXPECT_EQ(gGallery.state, GALLERY_STATE_READING);
  PressWhen(SCENE_GALLERY, GALLERY_STATE_READING, PAD_RIGHT, 0, 60);
  EXPECT_EQ(gGallery.page, 1);
  Press(PAD_LEFT);
  EXPECT_EQ(gGallery.page, 0);
  Press(PAD_SUB);
  ASSERT_TRUE(RunUntil(SCENE_TITLE, TITLE_STATE_EXTRA));
  EXPECT_EQ(gTitle.cursor, 0);

  // Entry 7: Quin's picture animation, skipped by shot, back to entry 7.
  for (i32 i = 0; i < 6; ++i) Press(PAD_DOWN);
  ASSERT_EQ(gTitle.cursor, 7);
  Press(PAD_SHOT);
  PressWhen(SCENE_ANIMATION, ANIMATION_STATE_OPENING, PAD_SHOT, 0, 20);
  EXPECT_EQ(gAnimation.state, ANIMATION_STATE_FADING);
  ASSERT_TRUE(RunUntil(SCENE_TITLE, TITLE_STATE_EXTRA, 400));
  EXPECT_EQ(gTitle.cursor, 7);
  EXPECT_EQ(gGameMode, MODE_EXTRA);
}

}  // namespace
