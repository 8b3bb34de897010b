// The replay browser through the game's own loop: pages of five and seven
// files, the first and the last row, an empty folder, the info text of the
// row under the cursor, and files removed while a playback runs or after
// the list was built.
#include <cstring>

#include "core/replay.h"
#include "frontend/result.h"
#include "frontend/title.h"
#include "tests/road_harness.h"

using road::Road;

namespace {

class ReplayRoad : public Road {
 protected:
  void WriteReplays(i32 count) {
    for (i32 i = 0; i < count; ++i) {
      ReplayRecord r{};
      r.header.formatNumber = REPLAY_FORMAT_NUMBER;
      r.header.character[0] = 1 + i % 8;
      r.header.character[1] = 1 + (i + 1) % 8;
      r.header.stage = i % 9;
      r.header.mode = MODE_VERSUS;
      r.header.difficulty = 1;
      snprintf(r.header.comment, sizeof r.header.comment, "comment %d", i);
      const std::vector<u8> bytes = EncodeReplay(r);
      char name[32];
      snprintf(name, sizeof name, "replay/v%02d.rpl", i);
      WriteFile(name, bytes.data(), bytes.size());
    }
  }
  // From the main menu on its first item: the replay item.
  void OpenList() {
    Press(PAD_DOWN);
    Press(PAD_DOWN);
    Press(PAD_SHOT);
  }
  i32 Index() const { return gTitle.replayPage * 5 + gTitle.cursor; }
};

TEST_F(ReplayRoad, AnEmptyFolderShowsTheNoticeAndGoesBack) {
  Start();
  ToMainMenu();
  if (HasFatalFailure()) return;
  OpenList();
  EXPECT_EQ(gTitle.state, TITLE_STATE_NO_REPLAYS);
  for (i32 i = 0; i < 20; ++i) Frame();
  EXPECT_GT(gTitle.replayPanelAlpha, 0.9f);
  Press(PAD_SHOT);
  EXPECT_EQ(gTitle.state, TITLE_STATE_MAIN);
  EXPECT_EQ(gTitle.cursor, 2);
}

TEST_F(ReplayRoad, FiveFilesMakeOnePageThatWraps) {
  WriteReplays(5);
  Start();
  ToMainMenu();
  if (HasFatalFailure()) return;
  OpenList();
  ASSERT_EQ(gTitle.state, TITLE_STATE_REPLAYS);
  ASSERT_EQ(gTitle.replayHeaders.size(), 5u);
  for (i32 i = 0; i < 4; ++i) Press(PAD_DOWN);
  EXPECT_EQ(Index(), 4);
  for (i32 i = 0; i < 10; ++i) Frame();
  Press(PAD_DOWN);  // past the fifth row: the first, the rows' fade restarted
  EXPECT_EQ(Index(), 0);
  EXPECT_LT(gTitle.replayPanelAlpha, 0.2f);
  for (PadWord key : {PAD_RIGHT, PAD_LEFT}) {
    for (i32 i = 0; i < 10; ++i) Frame();
    Press(key);
    EXPECT_EQ(gTitle.replayPage, 0);
    EXPECT_LT(gTitle.replayPanelAlpha, 0.2f);
  }
  Press(PAD_UP);  // the first row's up: the last file
  EXPECT_EQ(Index(), 4);
  EXPECT_EQ(ReplayInfoText(4), "FileName:v04.rpl\nComment :\ncomment 4");
}

TEST_F(ReplayRoad, SevenFilesPlaybackReturnAndFilesRemovedMeanwhile) {
  WriteReplays(7);
  // Neither the other format nor a header out of range is listed.
  ReplayRecord bad{};
  bad.header.formatNumber = 1999;
  bad.header.character[0] = bad.header.character[1] = 1;
  std::vector<u8> bytes = EncodeReplay(bad);
  WriteFile("replay/a_format.rpl", bytes.data(), bytes.size());
  bad.header.formatNumber = REPLAY_FORMAT_NUMBER;
  bad.header.mode = 5;
  bytes = EncodeReplay(bad);
  WriteFile("replay/a_mode.rpl", bytes.data(), bytes.size());
  Start();
  ToMainMenu();
  if (HasFatalFailure()) return;
  OpenList();
  ASSERT_EQ(gTitle.replayHeaders.size(), 7u);
  EXPECT_STREQ(gTitle.replayNames[0].data(), "v00.rpl");

  for (i32 i = 0; i < 4; ++i) Press(PAD_DOWN);
  Press(PAD_RIGHT);  // row 4 of page 0 to the shorter page 1: its last row
  EXPECT_EQ(gTitle.replayPage, 1);
  EXPECT_EQ(gTitle.cursor, 1);
  Press(PAD_DOWN);  // past the last file: the first
  EXPECT_EQ(Index(), 0);
  Press(PAD_UP);
  EXPECT_EQ(Index(), 6);
  EXPECT_EQ(ReplayInfoText(6), "FileName:v06.rpl\nComment :\ncomment 6");

  // The last file plays; two files vanish while it runs.
  Press(PAD_SHOT);
  ASSERT_TRUE(RunUntil(SCENE_BATTLE, 0));
  EXPECT_EQ(gPlayback, 1);
  EXPECT_EQ(gPlayers[0].charId, 7);
  std::filesystem::remove(*home_ / "replay" / "v06.rpl");
  std::filesystem::remove(*home_ / "replay" / "v05.rpl");
  PressWhen(SCENE_RESULT, RESULT_STATE_PANELS, PAD_SHOT, 0, 5, 12000);
  PressWhen(SCENE_RESULT, RESULT_STATE_PANELS, PAD_SHOT);
  // The list reopens inside what is left: its last row.
  ASSERT_TRUE(RunUntil(SCENE_TITLE, TITLE_STATE_REPLAYS));
  ASSERT_EQ(gTitle.replayHeaders.size(), 5u);
  EXPECT_EQ(Index(), 4);
  EXPECT_EQ(gReturnToReplays, 0);

  // A file removed after the list was built is refused; the list stays.
  std::filesystem::remove(*home_ / "replay" / "v04.rpl");
  for (i32 i = 0; i < 30; ++i) Frame();
  Press(PAD_SHOT);
  EXPECT_EQ(gTitle.state, TITLE_STATE_REPLAYS);
  EXPECT_EQ(gTitle.action, TITLE_ACTION_NONE);

  // With every file gone during a playback the title opens on the main
  // menu's replay item.
  Press(PAD_UP);
  Press(PAD_SHOT);
  ASSERT_TRUE(RunUntil(SCENE_BATTLE, 0));
  for (const auto& e : std::filesystem::directory_iterator(*home_ / "replay")) std::filesystem::remove(e.path());
  PressWhen(SCENE_RESULT, RESULT_STATE_PANELS, PAD_SHOT, 0, 5, 12000);
  PressWhen(SCENE_RESULT, RESULT_STATE_PANELS, PAD_SHOT);
  ASSERT_TRUE(RunUntil(SCENE_TITLE, TITLE_STATE_MAIN));
  EXPECT_EQ(gTitle.cursor, 2);
  Press(PAD_SHOT);
  EXPECT_EQ(gTitle.state, TITLE_STATE_NO_REPLAYS);
}

}  // namespace
