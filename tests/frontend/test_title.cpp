// The title scene: key orders of every menu, the opening states, the replay
// list and its playback choice, the exits, and a few drawn layers.
#include <cstdio>
#include <cstring>
#include <fstream>

#include "battle/battle_scene.h"
#include "battle/player.h"
#include "battle/arcade_rules.h"
#include "frontend/title.h"
#include "tests/frontend_harness.h"

using frontend_test::SceneTest;

namespace {

// Runs the title scene one frame at a time, without the game's loop. The fixture empties the
// replay folder, resets the globals that steer the scene and opens it on the main menu. A test
// then writes a starting state into gTitle, presses keys through UpdateTitleMenu and reads gTitle,
// gTransition and the sound log back. InitTitleScene chooses the opening state from gTitleEntry
// and gReturnToReplays, and ExitTitleScene turns gTitle.action into the next scene, so a test that
// reopens the title calls the exit first and then the init. Drawing is checked apart, from the
// records DrawLog collects.
class Title : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // WriteReplay leaves its files in this folder. They must go before InitTitleScene, which lists
    // the folder, because some tests count rows and the "no replays" case needs an empty list.
    for (const auto& e : std::filesystem::directory_iterator(*home_ / "replay")) std::filesystem::remove(e.path());
    gSystemData = SystemData{};
    gReturnToReplays = 0;
    // Entry 4 opens straight on the main menu at item 0, so only the tests that set entry -1 go
    // through the opening fade.
    gTitleEntry = 4;
    gDifficulty = 0;
    gGameMode = MODE_PRACTICE;
    gPlayback = 0;
    InitTitleScene();
    gTransition.busy = 0;
    // Reading the sound log also empties it. A bare call like this drops what was played so far,
    // so that the next comparison sees only the sounds of the step under test.
    Sounds();
  }
  void TearDown() override {
    gTitle.action = TITLE_ACTION_NONE;  // never quit the test program
    ExitTitleScene();
    gScene = 0;
  }
  // One frame of the menu logic with player 1's keys.
  static void Step(std::initializer_list<i32> keys) {
    Keys(keys);
    UpdateTitleMenu();
  }
  // Writes a header and then cuts or zero-pads the file to the given size: 600 leaves an
  // incomplete header, sizeof(ReplayHeader) + 14 adds 14 zero bytes of recorded input.
  static void WriteReplay(const char* name, u32 format, i32 mode, size_t bytes = sizeof(ReplayHeader)) {
    ReplayHeader h{};
    h.formatNumber = format;
    h.character[0] = 1;
    h.character[1] = 2;
    h.stage = 3;
    h.mode = mode;
    h.difficulty = 2;
    h.randomSeed = 77;
    strcpy(h.comment, "a % comment");
    std::vector<char> data(reinterpret_cast<char*>(&h), reinterpret_cast<char*>(&h) + sizeof h);
    data.resize(bytes, 0);
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before the caller lists the folder.
    std::ofstream(*home_ / "replay" / name, std::ios::binary).write(data.data(), std::streamsize(data.size()));
  }
};

// One frame of one menu: the starting state, the keys that go down together in that frame, and the
// exact result. wantSounds is compared in order and in full, so an extra sound fails the case as
// well as a missing one.
struct KeyCase {
  const char* what;
  i32 state, cursor;
  u8 extraOpen;
  std::vector<i32> keys;
  i32 wantState, wantCursor, wantAction;
  std::vector<i32> wantSounds;
};

TEST_F(Title, KeyOrdersOfEveryMenu) {
  const std::vector<KeyCase> cases = {
      {"main up wraps to exit", TITLE_STATE_MAIN, 0, 0, {KEY_UP}, TITLE_STATE_MAIN, 4, 0, {SE_CURSOR}},
      {"main up wraps to extra", TITLE_STATE_MAIN, 0, 1, {KEY_UP}, TITLE_STATE_MAIN, 5, 0, {SE_CURSOR}},
      {"main down wraps", TITLE_STATE_MAIN, 4, 0, {KEY_DOWN}, TITLE_STATE_MAIN, 0, 0, {SE_CURSOR}},
      {"main down past extra", TITLE_STATE_MAIN, 5, 1, {KEY_DOWN}, TITLE_STATE_MAIN, 0, 0, {SE_CURSOR}},
      {"move applies before shot",
       TITLE_STATE_MAIN,
       0,
       0,
       {KEY_DOWN, KEY_SHOT},
       TITLE_STATE_VERSUS,
       0,
       0,
       {SE_CURSOR, SE_DECIDE}},
      {"arcade opens on difficulty", TITLE_STATE_MAIN, 0, 0, {KEY_SHOT}, TITLE_STATE_ARCADE, 0, 0, {SE_DECIDE}},
      {"no replays", TITLE_STATE_MAIN, 2, 0, {KEY_SHOT}, TITLE_STATE_NO_REPLAYS, 2, 0, {SE_DECIDE}},
      {"ranking", TITLE_STATE_MAIN, 3, 0, {KEY_SHOT}, TITLE_STATE_RANKING, 3, 0, {SE_DECIDE}},
      {"exit", TITLE_STATE_MAIN, 4, 0, {KEY_SHOT}, TITLE_STATE_LEAVING, 4, TITLE_ACTION_QUIT, {SE_DECIDE}},
      {"extra", TITLE_STATE_MAIN, 5, 1, {KEY_SHOT}, TITLE_STATE_EXTRA, 0, 0, {SE_DECIDE}},
      {"main ignores sub", TITLE_STATE_MAIN, 1, 0, {KEY_SUB}, TITLE_STATE_MAIN, 1, 0, {}},
      {"versus up wraps", TITLE_STATE_VERSUS, 0, 0, {KEY_UP}, TITLE_STATE_VERSUS, 3, 0, {SE_CURSOR}},
      {"versus down wraps", TITLE_STATE_VERSUS, 3, 0, {KEY_DOWN}, TITLE_STATE_VERSUS, 0, 0, {SE_CURSOR}},
      {"versus decides",
       TITLE_STATE_VERSUS,
       1,
       0,
       {KEY_SHOT},
       TITLE_STATE_LEAVING,
       1,
       TITLE_ACTION_SELECT,
       {SE_DECIDE}},
      {"versus back", TITLE_STATE_VERSUS, 2, 0, {KEY_SUB}, TITLE_STATE_MAIN, 1, 0, {SE_CANCEL}},
      // Shot is tested first and leaves: a sub in the same frame must not
      // reopen a menu while the cover runs with the mode already chosen.
      {"versus shot then sub",
       TITLE_STATE_VERSUS,
       0,
       0,
       {KEY_SHOT, KEY_SUB},
       TITLE_STATE_LEAVING,
       0,
       TITLE_ACTION_SELECT,
       {SE_DECIDE}},
      {"no-replay notice shot", TITLE_STATE_NO_REPLAYS, 2, 0, {KEY_SHOT}, TITLE_STATE_MAIN, 2, 0, {SE_CANCEL}},
      {"no-replay notice sub", TITLE_STATE_NO_REPLAYS, 0, 0, {KEY_SUB}, TITLE_STATE_MAIN, 2, 0, {SE_CANCEL}},
      {"ranking back", TITLE_STATE_RANKING, 0, 0, {KEY_SUB}, TITLE_STATE_MAIN, 3, 0, {SE_CANCEL}},
      {"ranking ignores shot", TITLE_STATE_RANKING, 0, 0, {KEY_SHOT}, TITLE_STATE_RANKING, 0, 0, {}},
      {"extra up wraps to 7", TITLE_STATE_EXTRA, 0, 1, {KEY_UP}, TITLE_STATE_EXTRA, 7, 0, {SE_CURSOR}},
      {"extra up skips 6", TITLE_STATE_EXTRA, 7, 1, {KEY_UP}, TITLE_STATE_EXTRA, 5, 0, {SE_CURSOR}},
      {"extra down skips 6", TITLE_STATE_EXTRA, 5, 1, {KEY_DOWN}, TITLE_STATE_EXTRA, 7, 0, {SE_CURSOR}},
      {"extra down wraps", TITLE_STATE_EXTRA, 7, 1, {KEY_DOWN}, TITLE_STATE_EXTRA, 0, 0, {SE_CURSOR}},
      {"extra refuses without flag", TITLE_STATE_EXTRA, 2, 1, {KEY_SHOT}, TITLE_STATE_EXTRA, 2, 0, {SE_ERROR}},
      {"extra back", TITLE_STATE_EXTRA, 3, 1, {KEY_SUB}, TITLE_STATE_MAIN, 5, 0, {SE_CANCEL}},
      {"difficulty up wraps", TITLE_STATE_ARCADE, 0, 0, {KEY_UP}, TITLE_STATE_ARCADE, 2, 0, {SE_CURSOR}},
      {"difficulty down wraps", TITLE_STATE_ARCADE, 2, 0, {KEY_DOWN}, TITLE_STATE_ARCADE, 0, 0, {SE_CURSOR}},
      {"difficulty decides",
       TITLE_STATE_ARCADE,
       2,
       0,
       {KEY_SHOT},
       TITLE_STATE_LEAVING,
       2,
       TITLE_ACTION_SELECT,
       {SE_DECIDE}},
      {"difficulty back", TITLE_STATE_ARCADE, 1, 0, {KEY_SUB}, TITLE_STATE_MAIN, 0, 0, {SE_CANCEL}},
      {"difficulty shot then sub",
       TITLE_STATE_ARCADE,
       1,
       0,
       {KEY_SHOT, KEY_SUB},
       TITLE_STATE_LEAVING,
       1,
       TITLE_ACTION_SELECT,
       {SE_DECIDE}},
      {"extra shot then sub",
       TITLE_STATE_EXTRA,
       0,
       1,
       {KEY_SHOT, KEY_SUB},
       TITLE_STATE_LEAVING,
       0,
       TITLE_ACTION_EXTRA,
       {SE_DECIDE}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // This flag decides how many items the main menu has: up from item 0 lands on 4 while it is 0
    // and on 5 while it is 1.
    gSystemData.extraOpen = c.extraOpen;
    // Extra row 0 belongs to character 1, so this flag lets row 0 be chosen, while row 2
    // (character 3) has none and answers with the error sound.
    gSystemData.galleryFlags[0][1] = 1;  // Mirela's pages open, no others
    gTitle.state = c.state;
    gTitle.cursor = c.cursor;
    gTitle.action = 0;
    // A leaving case sets busy to 1. Without this reset the check at the end of the loop could
    // pass on the value left by an earlier case.
    gTransition.busy = 0;
    Keys({});
    // Step takes an initializer list, which a vector cannot become, so the keys go into pad 0 by
    // hand once Keys({}) has released those of the case before.
    for (i32 k : c.keys) gPadStates[0][k] = KEYSTATE_PRESSED;
    UpdateTitleMenu();
    EXPECT_EQ(gTitle.state, c.wantState);
    EXPECT_EQ(gTitle.cursor, c.wantCursor);
    EXPECT_EQ(gTitle.action, c.wantAction);
    std::vector<std::string> want;
    for (i32 s : c.wantSounds) want.push_back(Se(s));
    EXPECT_EQ(Sounds(), want);
    if (c.wantState == TITLE_STATE_LEAVING) {
      EXPECT_EQ(gTransition.busy, 1);
      EXPECT_EQ(gTransition.kind, TRANSITION_STORED_COVER);
    }
  }
}

TEST_F(Title, ChoicesSetModeDifficultyAndEntry) {
  struct Case {
    i32 state, cursor, mode, difficulty, entry;
  };
  // The versus rows set difficulty 1 and store their mode as the title entry, which later reopens
  // the versus menu on the same row. The arcade rows take the difficulty from the cursor and store
  // entry 4, the main menu.
  const Case cases[] = {
      {TITLE_STATE_VERSUS, 0, MODE_VERSUS, 1, MODE_VERSUS},
      {TITLE_STATE_VERSUS, 1, MODE_VS_CPU, 1, MODE_VS_CPU},
      {TITLE_STATE_VERSUS, 2, MODE_NETWORK, 1, MODE_NETWORK},
      {TITLE_STATE_VERSUS, 3, MODE_PRACTICE, 1, MODE_PRACTICE},
      {TITLE_STATE_ARCADE, 0, MODE_ARCADE, 0, 4},
      {TITLE_STATE_ARCADE, 2, MODE_ARCADE, 2, 4},
  };
  for (const Case& c : cases) {
    gTitle.state = c.state;
    gTitle.cursor = c.cursor;
    // Starts at the opposite of the expected 0, so the check fails if the choice does not clear
    // the flag itself.
    gReturnToReplays = 1;
    gDifficulty = 0;
    Step({KEY_SHOT});
    EXPECT_EQ(gGameMode, c.mode);
    EXPECT_EQ(gDifficulty, c.difficulty);
    EXPECT_EQ(gTitleEntry, c.entry);
    EXPECT_EQ(gReturnToReplays, 0);
  }
  // The arcade item opens on the current difficulty; the ranking item marks no row.
  gDifficulty = 2;
  gTitle.state = TITLE_STATE_MAIN;
  gTitle.cursor = 0;
  Step({KEY_SHOT});
  EXPECT_EQ(gTitle.cursor, 2);
  gTitle.state = TITLE_STATE_MAIN;
  gTitle.cursor = 3;
  gTitle.rankingPage = 2;
  gArcadeRun.rankSlot = 4;
  Step({KEY_SHOT});
  EXPECT_EQ(gTitle.rankingPage, 0);
  EXPECT_EQ(gArcadeRun.rankSlot, RANKING_NOT_ENTERED);
  // Left from page 0 wraps to page 2 and right from page 2 wraps to 0, so the ranking has three
  // pages.
  Step({KEY_LEFT});
  EXPECT_EQ(gTitle.rankingPage, 2);
  Step({KEY_RIGHT});
  EXPECT_EQ(gTitle.rankingPage, 0);
}

TEST_F(Title, ExtraEntryWithAFlagLeavesForTheGallery) {
  gSystemData.extraOpen = 1;
  // Rows count from 0 and characters from 1, so row 2 is character 3. One flag in that character's
  // column is enough to open the row.
  gSystemData.galleryFlags[2][3] = 1;
  gTitle.state = TITLE_STATE_EXTRA;
  gTitle.cursor = 2;
  Step({KEY_SHOT});
  EXPECT_EQ(gTitle.state, TITLE_STATE_LEAVING);
  EXPECT_EQ(gTitle.action, TITLE_ACTION_EXTRA);
  EXPECT_EQ(gGalleryCharacter, 3);
  EXPECT_EQ(gGameMode, MODE_EXTRA);
  EXPECT_EQ(gTitleEntry, 6);
  ExitTitleScene();
  EXPECT_EQ(gScene, SCENE_GALLERY);
  EXPECT_EQ(gSceneInit, 1);
  InitTitleScene();  // reopens on the extra menu, on that character
  EXPECT_EQ(gTitle.state, TITLE_STATE_EXTRA);
  EXPECT_EQ(gTitle.cursor, 2);
}

TEST_F(Title, FirstEntryFadesInAndAKeyCutsTheOpening) {
  ExitTitleScene();
  gTitleEntry = -1;
  InitTitleScene();
  EXPECT_EQ(gTitle.state, TITLE_STATE_OPENING);
  EXPECT_FLOAT_EQ(gTitle.introFade, 2.0f);
  EXPECT_EQ(gTransition.kind, TRANSITION_FADE_IN);
  EXPECT_FLOAT_EQ(gTransition.step, 0.0025f);
  Step({});
  EXPECT_EQ(gTitle.state, TITLE_STATE_OPENING);
  EXPECT_FLOAT_EQ(gTitle.introFade, 1.975f);
  // The key does the whole cut in one step: it ends the running transition, drops introFade from
  // 1.975 to 0 and opens the main menu.
  Step({KEY_SUB});
  EXPECT_EQ(gTitle.state, TITLE_STATE_MAIN);
  EXPECT_EQ(gTransition.busy, 0);
  EXPECT_FLOAT_EQ(gTitle.introFade, 0.0f);
  // The fade step already counts the frame as the main menu's.
  EXPECT_FLOAT_EQ(gTitle.mainAlpha, 0.05f);
  // Without a key the menu opens when the fade ends.
  ExitTitleScene();
  // gTitleEntry is still -1, since the init leaves that value alone, so the opening runs a second
  // time.
  InitTitleScene();
  for (int i = 0; i < 10; ++i) Step({});
  EXPECT_EQ(gTitle.state, TITLE_STATE_OPENING);
  gTransition.busy = 0;
  Step({});
  EXPECT_EQ(gTitle.state, TITLE_STATE_MAIN);
}

TEST_F(Title, OpeningStateByEntry) {
  struct Case {
    i32 entry, rankSlot, state, cursor, entryAfter;
  };
  // Entry 5 splits on the rank slot: 3 goes to the name entry, 11 to the ranking. It is then
  // rewritten to 4, so the next visit opens the main menu. The ranking row expects cursor 7, the
  // value set in the loop, which shows that the init does not touch the cursor there.
  const Case cases[] = {
      {MODE_PRACTICE, 11, TITLE_STATE_VERSUS, 3, MODE_PRACTICE},
      {MODE_VERSUS, 11, TITLE_STATE_VERSUS, 0, MODE_VERSUS},
      {MODE_VS_CPU, 11, TITLE_STATE_VERSUS, 1, MODE_VS_CPU},
      {MODE_NETWORK, 11, TITLE_STATE_VERSUS, 2, MODE_NETWORK},
      {4, 11, TITLE_STATE_MAIN, 0, 4},
      {5, 3, TITLE_STATE_NAME_ENTRY, 0, 4},
      {5, 11, TITLE_STATE_RANKING, 7, 4},
      {-1, 11, TITLE_STATE_OPENING, 0, -1},
  };
  for (const Case& c : cases) {
    ExitTitleScene();
    gTitle.cursor = 7;
    gTitleEntry = c.entry;
    gArcadeRun.rankSlot = c.rankSlot;
    gDifficulty = 2;
    gWinCount[0] = 3;
    InitTitleScene();
    EXPECT_EQ(gTitle.state, c.state) << c.entry;
    EXPECT_EQ(gTitle.cursor, c.cursor) << c.entry;
    EXPECT_EQ(gTitleEntry, c.entryAfter) << c.entry;
    EXPECT_EQ(gWinCount[0], 0);
    EXPECT_EQ(gSceneInit, 0);
    if (c.entry == 5) {
      // The ranking page follows gDifficulty, set to 2 above.
      EXPECT_EQ(gTitle.rankingPage, 2);
    }
    // Row 9 starts far below zero while row 0 starts at 0. At 0.05 a frame it needs 36 frames to
    // reach 0, which makes the rows appear one after another.
    EXPECT_FLOAT_EQ(gTitle.rowAlpha[9], -1.8f);
  }
}

TEST_F(Title, ReplayListSkipsForeignFilesAndReopensOnThePlayedRow) {
  WriteReplay("a.rpl", REPLAY_FORMAT_NUMBER, MODE_NETWORK);
  WriteReplay("b.rpl", 1999, MODE_VERSUS);                       // another format
  WriteReplay("c.rpl", REPLAY_FORMAT_NUMBER, MODE_VERSUS, 600);  // short
  // With a.rpl these make seven rows at five a page: a and d0 to d3 on page 0, d4 and d5 on page
  // 1. The last row is therefore index 6, page 1, cursor 1.
  for (int i = 0; i < 6; ++i) {
    char name[16];
    snprintf(name, sizeof name, "d%d.rpl", i);
    WriteReplay(name, REPLAY_FORMAT_NUMBER, MODE_VS_CPU);
  }
  std::ofstream(*home_ / "replay" / "note.txt") << "not a replay";
  BuildReplayList();
  ASSERT_EQ(gTitle.replayHeaders.size(), 7u);
  EXPECT_STREQ(gTitle.replayNames[0].data(), "a.rpl");
  EXPECT_STREQ(gTitle.replayPaths[0].data(), "replay\\a.rpl");

  // Main menu on the replay item opens the list; up from the first row wraps
  // to the last file on the last page.
  gTitle.state = TITLE_STATE_MAIN;
  gTitle.cursor = 2;
  Step({KEY_SHOT});
  EXPECT_EQ(gTitle.state, TITLE_STATE_REPLAYS);
  Step({KEY_UP});
  EXPECT_EQ(gTitle.replayPage, 1);
  EXPECT_EQ(gTitle.cursor, 1);
  Step({KEY_DOWN});  // past the last file: back to the first
  EXPECT_EQ(gTitle.replayPage, 0);
  EXPECT_EQ(gTitle.cursor, 0);
  // Page 0 has a row 4 but page 1 holds only two files, so the cursor is pulled back from 4 to 1.
  gTitle.cursor = 4;
  Step({KEY_RIGHT});  // the shorter page keeps the row inside it
  EXPECT_EQ(gTitle.replayPage, 1);
  EXPECT_EQ(gTitle.cursor, 1);
  Sounds();

  // Sub with shot goes back only: the row under the cursor is not replaced
  // by the main menu's cursor and played.
  gTitle.replayPage = 1;
  gTitle.cursor = 1;
  // In this list sub beats shot, the reverse of the versus, difficulty and extra menus, where shot
  // leaves first.
  Step({KEY_SUB, KEY_SHOT});
  EXPECT_EQ(gTitle.state, TITLE_STATE_MAIN);
  EXPECT_EQ(gTitle.cursor, 2);
  EXPECT_EQ(gTitle.action, 0);
  EXPECT_EQ(Sounds(), std::vector<std::string>{Se(SE_CANCEL)});

  // A network replay plays back as two players on one machine.
  gTitle.state = TITLE_STATE_REPLAYS;
  gTitle.replayPage = 0;
  gTitle.cursor = 0;
  Step({KEY_SHOT});
  EXPECT_EQ(gTitle.state, TITLE_STATE_LEAVING);
  EXPECT_EQ(gTitle.action, TITLE_ACTION_PLAYBACK);
  EXPECT_EQ(Sounds(), std::vector<std::string>{Se(SE_DECIDE)});
  // The shot only records the action; the exit carries it out and sets the scene and the playback
  // flag.
  ExitTitleScene();
  EXPECT_EQ(gScene, SCENE_BATTLE);
  EXPECT_EQ(gPlayback, 1);
  EXPECT_EQ(gReturnToReplays, 1);
  EXPECT_EQ(gGameMode, MODE_VERSUS);
  // The 2 comes from the replay's header, as the fixture had set the difficulty to 0.
  EXPECT_EQ(gDifficulty, 2);
  EXPECT_EQ(gStage, 3);
  EXPECT_EQ(gPlayers[0].charId, 1);
  EXPECT_EQ(gPlayers[1].charId, 2);
  EXPECT_EQ(gReplay.header.randomSeed, 77);

  // Back from the playback: the list, on the row played.
  gReplayIndex = 6;
  InitTitleScene();
  EXPECT_EQ(gTitle.state, TITLE_STATE_REPLAYS);
  EXPECT_EQ(gTitle.replayPage, 1);
  EXPECT_EQ(gTitle.cursor, 1);
  EXPECT_EQ(gReturnToReplays, 0);
  // A remembered row beyond a shrunken list lands on its last row; an empty
  // list opens the main menu on the replay item.
  ExitTitleScene();
  std::filesystem::remove(*home_ / "replay" / "d5.rpl");
  std::filesystem::remove(*home_ / "replay" / "d4.rpl");
  gReturnToReplays = 1;
  // Five files are left, so index 6 is held to the last one, index 4: page 0, row 4.
  gReplayIndex = 6;
  InitTitleScene();
  EXPECT_EQ(gTitle.state, TITLE_STATE_REPLAYS);
  EXPECT_EQ(gTitle.replayPage * 5 + gTitle.cursor, 4);
  ExitTitleScene();
  for (const auto& e : std::filesystem::directory_iterator(*home_ / "replay")) std::filesystem::remove(e.path());
  gReturnToReplays = 1;
  InitTitleScene();
  EXPECT_EQ(gTitle.state, TITLE_STATE_MAIN);
  EXPECT_EQ(gTitle.cursor, 2);
}

TEST_F(Title, AReplayThatCannotBeReadIsNotPlayedBack) {
  WriteReplay("a.rpl", REPLAY_FORMAT_NUMBER, MODE_VERSUS);
  ExitTitleScene();
  InitTitleScene();
  gTransition.busy = 0;
  gTitle.state = TITLE_STATE_MAIN;
  gTitle.cursor = 2;
  Step({KEY_SHOT});
  ASSERT_EQ(gTitle.state, TITLE_STATE_REPLAYS);
  // The row was listed while the file existed, so its header is still in memory and the failure
  // shows only when the shot tries to read the file.
  std::filesystem::remove(*home_ / "replay" / "a.rpl");
  Sounds();
  Step({KEY_SHOT});
  EXPECT_EQ(gTitle.state, TITLE_STATE_REPLAYS);
  EXPECT_EQ(gTitle.action, 0);
  EXPECT_EQ(Sounds(), std::vector<std::string>{Se(SE_ERROR)});
}

// A replay whose last frame pair is cut (1112 + 4n + 2 bytes) plays its n
// whole frames: the list offers it and choosing it starts the playback.
TEST_F(Title, AReplayWithTrailingBytesIsListedAndPlayed) {
  // Each frame pair takes 4 bytes, so 14 bytes make three whole pairs with 2 bytes left over, and
  // each player gets three words.
  WriteReplay("a.rpl", REPLAY_FORMAT_NUMBER, MODE_VERSUS, sizeof(ReplayHeader) + 4 * 3 + 2);
  ExitTitleScene();
  InitTitleScene();
  gTransition.busy = 0;
  gTitle.state = 10;
  gTitle.cursor = 2;
  Step({KEY_SHOT});
  ASSERT_EQ(gTitle.state, 30);
  ASSERT_EQ(gTitle.replayHeaders.size(), 1u);
  Sounds();
  Step({KEY_SHOT});
  EXPECT_NE(gTitle.action, 0);
  EXPECT_EQ(gReplay.words[0].size(), 3u);
  EXPECT_EQ(gReplay.words[1].size(), 3u);
  for (const std::string& s : Sounds()) EXPECT_NE(s, Se(SE_ERROR));
}

TEST_F(Title, FadesRiseInTheirStatesAndRowsKeepTheirStagger) {
  gTitle.state = TITLE_STATE_RANKING;
  // Five frames at 0.05 raise the ranking and its rows by 0.25: row 0 from 0 to 0.25, row 9 from
  // -1.8 to -1.55.
  for (int i = 0; i < 5; ++i) Step({});
  EXPECT_FLOAT_EQ(gTitle.rankingAlpha, 0.25f);
  EXPECT_NEAR(gTitle.rowAlpha[0], 0.25f, 1e-6);
  EXPECT_NEAR(gTitle.rowAlpha[9], -1.55f, 1e-5);
  EXPECT_NEAR(gTitle.menuPanelAlpha, 0.0f, 1e-6);
  // The fades run after the keys and use the new state, so in this same frame row 0 already falls
  // to 0.2 and the main menu rises to 0.05.
  Step({KEY_SUB});
  EXPECT_EQ(gTitle.state, TITLE_STATE_MAIN);
  EXPECT_NEAR(gTitle.rowAlpha[0], 0.2f, 1e-6);
  EXPECT_NEAR(gTitle.rowAlpha[9], -1.55f, 1e-5);  // a negative row keeps its value
  EXPECT_NEAR(gTitle.mainAlpha, 0.05f, 1e-6);
  // Thirty more frames would add 1.5, so this also shows the alphas being held at 1 and at 0.
  for (int i = 0; i < 30; ++i) Step({});
  EXPECT_FLOAT_EQ(gTitle.mainAlpha, 1.0f);
  EXPECT_FLOAT_EQ(gTitle.rankingAlpha, 0.0f);
}

TEST_F(Title, DrawnLetterboxLogoAndSelectedItem) {
  // Collects the heights of the top letterbox band: with its top at 0, the bottom edge is the
  // height. Returning a list makes a missing or doubled band fail the comparison too.
  auto bands = [](const std::vector<LunaDrawRecord>& log) {
    std::vector<i32> heights;
    for (const LunaDrawRecord& r : Named(log, "black"))
      if (r.src.left == 32 && r.dst.top == 0) heights.push_back(r.dst.bottom);
    return heights;
  };
  struct Case {
    f32 fade;
    i32 band;
    bool logo;
  };
  // The heights fit 60 + 360 x (fade - 0.5), held between 60 and 240: a fade of 0.9 gives 60 + 144
  // = 204. The logo is drawn while the fade is above 0.
  for (const Case& c : {Case{2.0f, 240, true}, Case{1.0f, 240, true}, Case{0.5f, 60, true}, Case{0.9f, 204, true},
                        Case{0.0f, 60, false}}) {
    gTitle.introFade = c.fade;
    const auto log = DrawLog(DrawTitleScene);
    EXPECT_EQ(bands(log), std::vector<i32>{c.band}) << c.fade;
    EXPECT_EQ(Named(log, "title_logo").size(), c.logo ? 1u : 0u) << c.fade;
  }

  // Main menu, cursor on item 1: its shadow first, then the item at full alpha.
  gTitle.introFade = 0.0f;
  gTitle.state = TITLE_STATE_MAIN;
  gTitle.cursor = 1;
  gTitle.mainAlpha = 1.0f;
  gSystemData.extraOpen = 0;
  auto log = Named(DrawLog(DrawTitleScene), "menu_font");
  std::vector<LunaDrawRecord> items;
  for (const LunaDrawRecord& r : log)
    if (r.src.left == 0 && r.src.right == 179) items.push_back(r);
  // In draw order, records 1 and 2 are the shadow and the face of the selected item, the shadow 4
  // pixels right and down. Record 0 is an unselected item, at alpha 0x64.
  ASSERT_EQ(items.size(), 6u);  // five items, one shadow
  EXPECT_TRUE(SameRect(items[1].dst, 464, 189, 644, 219));
  EXPECT_EQ(items[1].colour, 0x3F000000u);
  EXPECT_TRUE(SameRect(items[2].dst, 460, 185, 640, 215));
  EXPECT_EQ(items[2].colour, 0xFFFFFFFFu);
  EXPECT_EQ(items[0].colour, 0x64FFFFFFu);
  // The extra item shows only while it is open.
  auto extraItems = [](const std::vector<LunaDrawRecord>& l) {
    // The extra item is cut from the column starting at 180, so the filter above does not count
    // it. With the cursor on item 1 it has no shadow and gives one record.
    return std::count_if(l.begin(), l.end(),
                         [](const LunaDrawRecord& r) { return r.src.left == 180 && r.src.top == 120; });
  };
  EXPECT_EQ(extraItems(log), 0);
  gSystemData.extraOpen = 1;
  EXPECT_EQ(extraItems(Named(DrawLog(DrawTitleScene), "menu_font")), 1);
}

}  // namespace
