// Two players on one machine through the game's own loop: each pad turns
// its own wheel and picks its fighter and colour, both turn the stage wheel,
// the battle takes both pads' words, and the select screen comes back with
// the remembered fighters and the win count.
#include "core/replay.h"
#include "frontend/result.h"
#include "frontend/select.h"
#include "frontend/title.h"
#include "tests/road_harness.h"

using road::gWord;
using road::Road;

namespace {

TEST_F(Road, TwoPlayersPickFightersColoursAndAStageAndBothPlay) {
  Start();
  ToMainMenu();
  if (HasFatalFailure()) return;
  Press(PAD_DOWN);
  Press(PAD_SHOT);
  ASSERT_EQ(gTitle.state, TITLE_STATE_VERSUS);
  Press(PAD_SHOT);  // two players
  ASSERT_TRUE(RunUntil(SCENE_SELECT, SELECT_STATE_FIGHTERS));
  ASSERT_EQ(gGameMode, MODE_VERSUS);

  // Player 1's left and player 2's right both step forward: Tova and Rosali.
  Press(PAD_LEFT, PAD_RIGHT);
  Press(0, PAD_RIGHT);
  EXPECT_EQ(gSelect.cursor[0], 1);
  EXPECT_EQ(gSelect.cursor[1], 3);
  // Both pick in one frame, player 2 in its second colour: the stage wheel.
  Press(PAD_SHOT, PAD_SHOT | PAD_SPECIAL);
  EXPECT_EQ(gSelect.state, SELECT_STATE_STAGE);
  EXPECT_EQ(gSelect.cursor[0], 101);
  EXPECT_EQ(gSelect.cursor[1], 203);
  // Either pad turns the stage wheel: forest, pool, then land.
  Press(0, PAD_RIGHT);
  Press(PAD_RIGHT, 0);
  Press(PAD_SHOT);
  ASSERT_TRUE(RunUntil(SCENE_VERSUS, 0));
  EXPECT_EQ(gPlayers[0].charId, CHAR_TOVA);
  EXPECT_EQ(gPlayers[0].colour, 0);
  EXPECT_EQ(gPlayers[1].charId, CHAR_ROSALI);
  EXPECT_EQ(gPlayers[1].colour, 1);
  EXPECT_EQ(gStage, STAGE_LAND);

  // In the battle each fighter follows its own pad.
  ASSERT_TRUE(RunUntil(SCENE_BATTLE, 0));
  while (gBattleFrame < 250) Frame();
  const f32 x0 = gPlayers[0].x, x1 = gPlayers[1].x;
  gWord[0] = PAD_RIGHT;
  gWord[1] = PAD_LEFT;
  for (i32 i = 0; i < 30; ++i) Frame();
  EXPECT_TRUE(gPadWords[0] & PAD_RIGHT);
  EXPECT_FALSE(gPadWords[0] & PAD_LEFT);
  EXPECT_TRUE(gPadWords[1] & PAD_LEFT);
  EXPECT_FALSE(gPadWords[1] & PAD_RIGHT);
  EXPECT_GT(gPlayers[0].x, x0);
  EXPECT_LT(gPlayers[1].x, x1);
  const size_t f = size_t(gBattleFrame) - 5;
  ASSERT_GT(gReplay.words[0].size(), f);
  EXPECT_TRUE(gReplay.words[0][f] & PAD_RIGHT);
  EXPECT_TRUE(gReplay.words[1][f] & PAD_LEFT);
  gWord[0] = gWord[1] = 0;
  EXPECT_EQ(gReplay.header.mode, MODE_VERSUS);

  ForceLoser(1, gBattleFrame + 10);
  // Player 2 may leave the result screen too.
  PressWhen(SCENE_RESULT, RESULT_STATE_PANELS, 0, PAD_SHOT, 5, 30000);
  PressWhen(SCENE_RESULT, RESULT_STATE_PANELS, 0, PAD_SHOT);
  ASSERT_TRUE(RunUntil(SCENE_SELECT, SELECT_STATE_FIGHTERS));
  EXPECT_EQ(gGameMode, MODE_VERSUS);
  EXPECT_EQ(gWinCount[0], 1);
  EXPECT_EQ(gWinCount[1], 0);
  EXPECT_EQ(gSelect.cursor[0], 1);
  EXPECT_EQ(gSelect.cursor[1], 3);

  // Player 2 picks, player 1 cancels while un-picked: the title's versus
  // sub-menu on its two-player item.
  Press(0, PAD_SHOT);
  Press(PAD_SUB);
  EXPECT_EQ(gSelect.state, SELECT_STATE_CANCELLED);
  ASSERT_TRUE(RunUntil(SCENE_TITLE, TITLE_STATE_VERSUS));
  EXPECT_EQ(gTitle.cursor, 0);
}

}  // namespace
