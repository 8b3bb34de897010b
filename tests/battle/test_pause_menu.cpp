// The pause menu inside running battles: opening, moving, closing with the
// key states of the moment it opened, and the three ways out.
#include "battle/pause_menu.h"
#include "battle/battle_textures.h"
#include "tests/battle_harness.h"
#include "core/net.h"

using harness::BattleTest;
using harness::gDeviceWord;

namespace {

// Each test starts inside a running versus battle. A test that needs another mode or a new battle
// calls Start again, which releases the assets of the earlier one first.
class PauseMenuTest : public BattleTest {
 protected:
  // A versus battle past its countdown.
  void SetUp() override {
    // The base set-up comes first because it installs the scripted pads and resets the battle
    // state that Start and RunTo build on.
    BattleTest::SetUp();
    Start(MODE_VERSUS, CHAR_EKU, CHAR_PIM, STAGE_FOREST);
    RunTo(210);
  }
  void TearDown() override {
    // The harness set-up does not assign the link flag itself, so it is cleared here to keep it
    // from reaching the next test.
    gLinkUp = 0;
    BattleTest::TearDown();
  }
  // Presses word on pad for one pass, then releases it for another.
  static void Tap(i32 pad, PadWord word) {
    gDeviceWord[pad] = word;
    Step();
    // The empty pass lets the next Tap of the same key count as a new press. Without it, two taps
    // in a row would read as one held key.
    gDeviceWord[pad] = 0;
    Step();
  }
  // The 25 passes outlast the 20 passes of the fade-in, so the menu accepts input on return. A
  // failed ASSERT leaves only this helper, and the calling test goes on.
  static void OpenAndSettle() {
    Tap(0, PAD_PAUSE);
    ASSERT_EQ(gPaused, 1);
    for (i32 i = 0; i < 25; ++i) Step();
    ASSERT_EQ(gPauseMenu.state, PAUSE_CHOOSING);
  }
};

}  // namespace

TEST_F(PauseMenuTest, OpensFreezesTheBattleAndFadesIn) {
  // A single Step rather than Tap: the release pass of Tap would already advance the fade, and the
  // count of 20 below would come out short.
  gDeviceWord[0] = PAD_PAUSE;
  Step();
  EXPECT_EQ(gPaused, 1);
  EXPECT_EQ(gPauseMenu.state, PAUSE_FADING_IN);
  EXPECT_EQ(gPauseMenu.cursor, 0);
  gDeviceWord[0] = 0;
  const i32 frame = gBattleFrame;
  const i32 clock = gPlayers[0].clock;
  const size_t recorded = gReplay.words[0].size();
  i32 passes = 0;
  // The cap makes a fade that never ends fail the count below instead of hanging the run.
  while (gPauseMenu.state == PAUSE_FADING_IN && passes < 100) {
    Step();
    ++passes;
  }
  EXPECT_EQ(passes, 20);
  EXPECT_EQ(gPauseMenu.alpha, 1.0f);
  EXPECT_EQ(gBattleFrame, frame);
  EXPECT_EQ(gPlayers[0].clock, clock);
  EXPECT_EQ(gReplay.words[0].size(), recorded) << "paused frames record nothing";
}

TEST_F(PauseMenuTest, CursorWrapsBothWaysAndPlayerTwoMovesItThroughItsWord) {
  OpenAndSettle();
  Tap(0, PAD_UP);
  EXPECT_EQ(gPauseMenu.cursor, 2);
  Tap(0, PAD_DOWN);
  EXPECT_EQ(gPauseMenu.cursor, 0);
  Tap(1, PAD_DOWN);  // versus: player 2's device is its input word
  EXPECT_EQ(gPauseMenu.cursor, 1);
  // Player 2 moves from 1 to 2, then player 1 steps past the last of the three items back to 0, so
  // both pads drive one shared cursor.
  Tap(1, PAD_DOWN);
  Tap(0, PAD_DOWN);
  EXPECT_EQ(gPauseMenu.cursor, 0);
}

TEST_F(PauseMenuTest, PlayerTwosDeviceAloneDoesNotMoveIt) {
  gGameMode = MODE_VS_CPU;  // player 2's word now comes from the computer
  OpenAndSettle();
  Tap(1, PAD_DOWN);
  EXPECT_EQ(gPauseMenu.cursor, 0);
}

TEST_F(PauseMenuTest, CancelOrPauseClosesAndRestoresTheKeysOfTheOpening) {
  for (PadWord close : {PAD_SUB, PAD_PAUSE}) {
    // Dash held when the menu opens, released inside it.
    gDeviceWord[0] = PAD_DASH;
    // The first pass makes dash pressed and the second makes it held. This also works in the
    // second round, which goes on in the same battle after dash was released.
    Step();
    Step();
    ASSERT_EQ(gPadStates[0][KEY_DASH], KEYSTATE_HELD);
    // Dash stays down while pause joins it, so at the opening dash is held and pause is freshly
    // pressed. These are the two states expected back after closing.
    gDeviceWord[0] = PAD_DASH | PAD_PAUSE;
    Step();
    ASSERT_EQ(gPaused, 1);
    gDeviceWord[0] = 0;
    for (i32 i = 0; i < 25; ++i) Step();
    Tap(0, close);
    EXPECT_EQ(gPauseMenu.state, PAUSE_FADING_OUT);
    i32 passes = 0;
    while (gPaused && passes < 100) {
      Step();
      ++passes;
    }
    // An upper bound, not an exact count: the release pass inside Tap has already run since the
    // close key was pressed.
    EXPECT_LE(passes, 20);
    EXPECT_EQ(gPaused, 0);
    // The device word is 0 by now, so a held dash can only come from the states kept at the
    // opening.
    EXPECT_EQ(gPadStates[0][KEY_DASH], KEYSTATE_HELD) << "as it was at the opening";
    EXPECT_EQ(gPadStates[0][KEY_PAUSE], KEYSTATE_PRESSED);
    const i32 frame = gBattleFrame;
    // The first running pass compares the restored states with the empty device word: dash turns
    // from held to released, and pause must not open the menu again.
    Step();
    EXPECT_EQ(gBattleFrame, frame + 1);
    EXPECT_EQ(gPadStates[0][KEY_DASH], KEYSTATE_RELEASED);
    EXPECT_EQ(gPaused, 0) << "the restored pause press is not a fresh one";
  }
}

TEST_F(PauseMenuTest, ChoicesLeaveTheBattleByTheirExit) {
  struct Case {
    i32 downs;
    i32 exit;
    i32 scene;
  };
  const Case cases[] = {
      {0, EXIT_SELECT, SCENE_SELECT},
      {1, EXIT_RETRY, SCENE_BATTLE},
      {2, EXIT_TITLE, SCENE_TITLE},
  };
  for (const Case& c : cases) {
    // The previous case has left the battle scene, so each one needs a battle of its own.
    Start(MODE_VERSUS, CHAR_EKU, CHAR_PIM, STAGE_FOREST);
    RunTo(210);
    OpenAndSettle();
    for (i32 i = 0; i < c.downs; ++i) Tap(0, PAD_DOWN);
    // Cleared before the choice, so that the 4 checked below must have been set by the title exit.
    gTitleEntry = 0;
    Tap(0, PAD_SHOT);
    EXPECT_EQ(gPauseMenu.state, PAUSE_DECIDED);
    // The choice marks the battle over and records the exit at once, while the scene itself
    // changes only during RunToEnd.
    EXPECT_EQ(gBattleOver, 1);
    EXPECT_EQ(gMatchExit, c.exit);
    RunToEnd();
    EXPECT_EQ(gScene, c.scene);
    EXPECT_EQ(gSceneInit, 1);
    EXPECT_EQ(gWinCount[0] + gWinCount[1], 0);
    if (c.exit == EXIT_TITLE) {
      EXPECT_EQ(gTitleEntry, 4);
    }
  }
  // The retried battle starts afresh.
  Start(MODE_VERSUS, CHAR_EKU, CHAR_PIM, STAGE_FOREST);
  // The first pass both sets up the battle and runs a frame, so the counter reads 1, not 0.
  Step();
  EXPECT_EQ(gBattleFrame, 1);
  EXPECT_EQ(gPaused, 0);
}

TEST_F(PauseMenuTest, DecideAndCancelTogetherEndTheBattleInARunningFrame) {
  OpenAndSettle();
  Tap(0, PAD_SHOT | PAD_SUB);
  // The cancel in the same pass does not take back the decision: the exit of item 0 stands and the
  // battle still ends.
  EXPECT_EQ(gMatchExit, EXIT_SELECT);
  EXPECT_EQ(gBattleOver, 1);
  RunToEnd();
  EXPECT_EQ(gScene, SCENE_SELECT);
}

TEST_F(PauseMenuTest, PlaybackSelectReturnsToTheTitlesReplayList) {
  Start(MODE_VERSUS, CHAR_EKU, CHAR_PIM, STAGE_FOREST);
  gPlayback = 1;
  // 5000 empty words per player outlast the 210 frames run here, so the playback does not run out
  // of input before the menu opens.
  gReplay.words[0].assign(5000, 0);
  gReplay.words[1].assign(5000, 0);
  gReturnToReplays = 1;
  gTitleEntry = 2;
  RunTo(210);
  // Input words come from the replay; the devices still open the menu.
  OpenAndSettle();
  Tap(0, PAD_SHOT);
  RunToEnd();
  gPlayback = 0;
  EXPECT_EQ(gScene, SCENE_TITLE);
  EXPECT_EQ(gReturnToReplays, 1);
  // An ordinary title exit sets 4, so an unchanged 2 shows that the entry held before the battle
  // was kept.
  EXPECT_EQ(gTitleEntry, 2);
}

TEST_F(PauseMenuTest, ArcadeRetryRestartsTheRun) {
  // A run in progress with values other than the starting ones, so that each reset below is
  // visible.
  gArcadeRun.grades = {0, 1, 2};
  gArcadeRun.score = 40000;
  gArcadeStage = 3;
  Start(MODE_ARCADE, CHAR_MIRELA, CHAR_PIM, STAGE_CLOUDS);
  RunTo(210);
  OpenAndSettle();
  Tap(0, PAD_DOWN);
  Tap(0, PAD_SHOT);
  RunToEnd();
  EXPECT_EQ(gScene, SCENE_BATTLE);
  EXPECT_EQ(gArcadeStage, 0);
  EXPECT_TRUE(gArcadeRun.grades.empty());
  EXPECT_EQ(gArcadeRun.score, 0);
  // Opponent and stage go back to those of arcade stage 0, in place of CHAR_PIM and STAGE_CLOUDS
  // given to Start.
  EXPECT_EQ(gPlayers[1].charId, CHAR_TOVA);
  EXPECT_EQ(gStage, STAGE_FOREST);
}

TEST_F(PauseMenuTest, NothingOpensItWhileDecidedOrDuringTheCountdown) {
  Start(MODE_VERSUS, CHAR_EKU, CHAR_PIM, STAGE_FOREST);
  gDeviceWord[0] = PAD_PAUSE;
  for (i32 i = 0; i < 50; ++i) Step();
  EXPECT_EQ(gPaused, 0) << "the countdown masks the pause key";
  gDeviceWord[0] = 0;
  RunTo(300);
  gBattleOver = 1;
  gMatchExit = EXIT_RESULT;
  // Called directly, past any key handling, so the function itself has to refuse once the battle
  // is decided.
  OpenPauseMenu();
  EXPECT_EQ(gPaused, 0);
}

// After the peer is gone a retry decides like any other: the battle that
// follows starts without a handshake, as a battle after a dropped link.
TEST_F(PauseMenuTest, NetworkRetryAfterTheLinkDroppedStartsALocalBattle) {
  gLinkUp = 0;
  Start(MODE_NETWORK, CHAR_EKU, CHAR_PIM, STAGE_FOREST);
  RunTo(210);
  gDeviceWord[0] = PAD_PAUSE;
  Step();
  gDeviceWord[0] = 0;
  Step();
  ASSERT_EQ(gPaused, 1) << "a network battle can be paused once its link is down";
  for (i32 i = 0; i < 25; ++i) Step();
  Tap(0, PAD_DOWN);
  ASSERT_EQ(gPauseMenu.cursor, 1);
  Tap(0, PAD_SHOT);
  EXPECT_EQ(gPauseMenu.state, PAUSE_DECIDED);
  EXPECT_EQ(gBattleOver, 1);
  EXPECT_EQ(gMatchExit, EXIT_RETRY);
  RunToEnd();
  ASSERT_EQ(gScene, SCENE_BATTLE);
  // The retry enters the same scene again, so only this flag tells the new battle from the old
  // one. It is also what makes Step return false and RunToEnd stop.
  ASSERT_EQ(gSceneInit, 1);

  // No peer to wait for: the new battle runs at once, and this machine's
  // pause key opens its menu again.
  RunTo(210);
  // RunTo returns without a word if the scene is left early, so the scene and the frame are both
  // checked after it.
  ASSERT_EQ(gScene, SCENE_BATTLE);
  EXPECT_EQ(gGameMode, MODE_NETWORK);
  EXPECT_EQ(gBattleFrame, 210);
  EXPECT_EQ(gLinkUp, 0);
  gDeviceWord[0] = PAD_PAUSE;
  Step();
  gDeviceWord[0] = 0;
  EXPECT_EQ(gPaused, 1);
}

TEST_F(PauseMenuTest, DrawingSlidesTheItemsInAndLightsTheCursor) {
  LunaTexture* system = LunaCreateTexture(512, 512, 1);
  system->name = "system";
  LunaTexture* saved = gBattleTextures[BATTLE_TEXTURE_SYSTEM];
  gBattleTextures[BATTLE_TEXTURE_SYSTEM] = system;
  LunaEnableDrawLog(true);
  struct Case {
    f32 alpha;
    i32 cursor;
    // Items 0 and 2 come in from the left and item 1 from the right, each 50 * (1 - alpha) away
    // from 220. At 0.5 that is 25, giving 195 and 245.
    i32 left[3];  // destination left edge of each item
    // The top byte is the opacity. The cursor's item takes alpha * 255 and the others a third of
    // it, cut to whole numbers: at 0.5 that is 127 (0x7F) and 42 (0x2A).
    u32 colour[3];
  };
  const Case cases[] = {
      {1.0f, 1, {220, 220, 220}, {0x55FFFFFF, 0xFFFFFFFF, 0x55FFFFFF}},
      {0.0f, 0, {170, 270, 170}, {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF}},
      {0.5f, 2, {195, 245, 195}, {0x2AFFFFFF, 0x2AFFFFFF, 0x7FFFFFFF}},
  };
  for (const Case& c : cases) {
    // The menu is never opened here. Setting the pause flag and the two fields by hand is enough
    // for drawing and allows alphas in mid-fade.
    gPaused = 1;
    gPauseMenu.alpha = c.alpha;
    gPauseMenu.cursor = c.cursor;
    LunaClearDrawLog();
    DrawPauseMenu();
    std::vector<LunaDrawRecord> items;
    for (const LunaDrawRecord& r : LunaGetDrawLog())
      if (r.picture == "system") items.push_back(r);
    ASSERT_EQ(items.size(), 3u);
    for (i32 i = 0; i < 3; ++i) {
      EXPECT_EQ(items[i].dst.left, c.left[i]) << c.alpha << " item " << i;
      EXPECT_EQ(items[i].dst.top, 160 + 60 * i);
      EXPECT_EQ(items[i].src.top, 240 + 40 * i);
      EXPECT_EQ(items[i].colour, c.colour[i]) << c.alpha << " item " << i;
    }
  }
  gPaused = 0;
  LunaClearDrawLog();
  DrawPauseMenu();
  EXPECT_TRUE(LunaGetDrawLog().empty());
  LunaEnableDrawLog(false);
  gBattleTextures[BATTLE_TEXTURE_SYSTEM] = saved;
  system->Release();
}
