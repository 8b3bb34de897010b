// The title's list pages: the name entry of a new ranking row and its save,
// the ranking rows and highlight, the replay rows, the info text, and the
// replay folder scan past files it cannot use.
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "battle/arcade_rules.h"
#include "battle/battle_end.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "frontend/result.h"
#include "frontend/title.h"
#include "tests/frontend_harness.h"

using frontend_test::SceneTest;

namespace {

class TitleLists : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    for (const auto& e : std::filesystem::directory_iterator(*home_ / "replay")) std::filesystem::remove(e.path());
    std::filesystem::remove_all(*home_ / "ranking.dat");
    gSystemData = SystemData{};
    gReturnToReplays = 0;
    gTitleEntry = 4;
    gDifficulty = 0;
    gPlayback = 0;
    for (auto& table : gRanking) SetDefaultRanking(table);
  }
  void TearDown() override {
    gTitle.action = TITLE_ACTION_NONE;
    ExitTitleScene();
    std::filesystem::remove_all(*home_ / "ranking.dat");
    gScene = 0;
  }
  static void Step(std::initializer_list<i32> keys) {
    Keys(keys);
    UpdateTitleMenu();
  }
  // The title after an arcade run on normal whose score took row `slot`.
  void OpenNameEntry(i32 slot) {
    gDifficulty = DIFFICULTY_NORMAL;
    gArcadeRun.rankSlot = slot;
    gTitleEntry = 5;
    InitTitleScene();
    gTransition.busy = 0;
    Sounds();
  }
  static const i32* Name(i32 slot) { return gRanking[DIFFICULTY_NORMAL][slot].name; }
};

TEST_F(TitleLists, NameEntryLetters) {
  gRanking[1][2] = RankingEntry{4, 9000, {0, 0, 0, 0, 0}};
  OpenNameEntry(2);
  ASSERT_EQ(gTitle.state, TITLE_STATE_NAME_ENTRY);
  EXPECT_EQ(gTitle.cursor, 0);
  EXPECT_EQ(gTitle.rankingPage, 1);
  EXPECT_EQ(gTitleEntry, 4);
  Step({KEY_UP});  // below symbol 0: 41
  EXPECT_EQ(Name(2)[0], 41);
  Step({KEY_DOWN});
  Step({KEY_DOWN});
  Step({KEY_DOWN});
  EXPECT_EQ(Name(2)[0], 2);
  Sounds();
  Step({KEY_SUB});  // on the first letter: nothing
  EXPECT_EQ(gTitle.cursor, 0);
  EXPECT_TRUE(Sounds().empty());
  Step({KEY_SHOT});
  Step({KEY_DOWN});
  Step({KEY_SHOT});
  Step({KEY_DOWN});
  EXPECT_EQ(gTitle.cursor, 2);
  Step({KEY_SUB});  // the third letter back to 0, the second stays
  EXPECT_EQ(Name(2)[2], 0);
  EXPECT_EQ(Name(2)[1], 1);
  EXPECT_EQ(gTitle.cursor, 1);
  // The row was not saved yet: the file does not exist.
  EXPECT_FALSE(std::filesystem::exists(*home_ / "ranking.dat"));
}

// The fifth shot saves and shows the table with the row; an up or a sub of
// that frame writes no sixth letter into the next row.
TEST_F(TitleLists, FifthLetterSavesAndTheSameFrameWritesNothingMore) {
  for (const std::vector<i32>& extra : {std::vector<i32>{KEY_UP}, {KEY_DOWN}, {KEY_SUB}}) {
    for (auto& table : gRanking) SetDefaultRanking(table);
    gRanking[1][2] = RankingEntry{4, 9000, {0, 0, 0, 0, 0}};
    OpenNameEntry(2);
    for (i32 k = 0; k < 4; ++k) Step({KEY_SHOT});
    Step({KEY_DOWN});
    RankingEntry before[3][10];
    memcpy(before, gRanking, sizeof before);
    Sounds();
    Keys({KEY_SHOT});
    for (i32 k : extra) gPadStates[0][k] = KEYSTATE_PRESSED;
    UpdateTitleMenu();
    EXPECT_EQ(gTitle.state, TITLE_STATE_RANKING);
    EXPECT_EQ(gTitle.cursor, 5);
    EXPECT_EQ(memcmp(before, gRanking, sizeof before), 0);
    EXPECT_EQ(Sounds(), std::vector<std::string>{Se(SE_DECIDE)});
    EXPECT_FLOAT_EQ(gTitle.rowAlpha[1], -0.2f + 0.05f);
    // The file holds all three tables as they stand.
    std::ifstream in(*home_ / "ranking.dat", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), sizeof gRanking);
    EXPECT_EQ(memcmp(bytes.data(), gRanking, sizeof gRanking), 0);
    ExitTitleScene();
  }
  InitTitleScene();
}

// When ranking.dat cannot be written, the run's end says so, the title does
// not bring the old table back under the new row's slot, and the name entry
// says so again.
TEST_F(TitleLists, AFailedRankingSaveKeepsTheInsertedRow) {
  std::filesystem::create_directories(*home_ / "ranking.dat");  // cannot be written as a file
  InitTitleScene();
  ExitTitleScene();
  gGameMode = MODE_ARCADE;
  gPlayback = 0;
  gWinner = 1;
  gDifficulty = DIFFICULTY_NORMAL;
  gPlayers[0].charId = CHAR_PIM;
  gArcadeRun.score = 9500;
  gResultScreen.continueChosen = 0;
  Sounds();
  ExitResultScene();
  EXPECT_EQ(gScene, SCENE_TITLE);
  EXPECT_EQ(gArcadeRun.rankSlot, 1);
  EXPECT_EQ(Sounds(), std::vector<std::string>{Se(SE_ERROR)});

  InitTitleScene();
  gTransition.busy = 0;
  ASSERT_EQ(gTitle.state, TITLE_STATE_NAME_ENTRY);
  EXPECT_EQ(gRanking[1][1].character, CHAR_PIM);
  EXPECT_EQ(gRanking[1][1].score, 9500);
  Sounds();
  for (i32 k = 0; k < 5; ++k) Step({KEY_SHOT});
  EXPECT_EQ(gTitle.state, TITLE_STATE_RANKING);
  const auto sounds = Sounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), Se(SE_ERROR)), sounds.end());
}

TEST_F(TitleLists, RankingRowsHighlightAndDimLeadingCells) {
  InitTitleScene();
  gTransition.busy = 0;
  gRanking[1][3].score = 5000;
  gDifficulty = DIFFICULTY_NORMAL;
  gArcadeRun.rankSlot = 3;
  gTitle.state = TITLE_STATE_RANKING;
  gTitle.rankingPage = 1;
  for (f32& r : gTitle.rowAlpha) r = 1.0f;
  gTitle.rankingAlpha = 1.0f;
  const auto highlights = [](const std::vector<LunaDrawRecord>& log) {
    std::vector<LunaDrawRecord> out;
    for (const LunaDrawRecord& r : Named(log, "black"))
      if ((r.colour & 0xFFFFFF) == 0x96DCFF) out.push_back(r);
    return out;
  };
  auto log = DrawLog(DrawTitleScene);
  auto lit = highlights(log);
  ASSERT_EQ(lit.size(), 1u);
  EXPECT_EQ(lit[0].dst.top, 85 + 35 * 3 - 15);
  // Row 3's score of four digits: three dimmed cells in front (the zero
  // digit's cell, at half the alpha), then 5, 0, 0, 0.
  std::vector<LunaDrawRecord> cells;
  for (const LunaDrawRecord& r : Named(log, "menu_font"))
    if (r.dst.top == 85 + 35 * 3 - 15 && r.src.top == 350 && r.src.left < 250) cells.push_back(r);
  ASSERT_EQ(cells.size(), 7u);
  for (i32 m = 0; m < 3; ++m) {
    EXPECT_TRUE(SameRect(cells[m].src, 0, 350, 24, 379));
    EXPECT_EQ(cells[m].colour, 0x7FFFFFFFu);
  }
  EXPECT_EQ(cells[3].src.left, 125);
  EXPECT_EQ(cells[3].colour, 0xFFFFFFFFu);
  EXPECT_EQ(cells[6].dst.left, 270 + 50 - 2 + 24 * 6);
  // Another table, or the main menu's way in, shows no highlight.
  gTitle.rankingPage = 0;
  EXPECT_TRUE(highlights(DrawLog(DrawTitleScene)).empty());
  gTitle.rankingPage = 1;
  gArcadeRun.rankSlot = RANKING_NOT_ENTERED;
  EXPECT_TRUE(highlights(DrawLog(DrawTitleScene)).empty());
}

TEST_F(TitleLists, ReplayRowsAndInfoText) {
  ReplayHeader h{};
  h.formatNumber = REPLAY_FORMAT_NUMBER;
  h.character[0] = 3;
  h.character[1] = 8;
  h.winnerSide = 1;
  h.mode = MODE_ARCADE;
  h.difficulty = 2;
  h.damage = 345;
  h.hits = 7;
  const i8 date[12] = {2, 0, 2, 4, -1, 5, 1, 2, -1, 9, 0, 7};
  memcpy(h.dateDigits, date, sizeof date);
  // A long comment with a "%" and a two-byte character at the wrap.
  std::string comment = "50% ";
  while (comment.size() < 31) comment += 'a';
  comment += "\x82\xa0";  // crosses the 32nd byte of its line
  comment += std::string(600, 'b');
  memcpy(h.comment, comment.data(), comment.size());
  std::ofstream(*home_ / "replay" / "a.rpl", std::ios::binary).write(reinterpret_cast<const char*>(&h), sizeof h);
  InitTitleScene();
  gTransition.busy = 0;
  ASSERT_EQ(gTitle.replayHeaders.size(), 1u);

  const std::string text = ReplayInfoText(0);
  EXPECT_EQ(text.rfind("FileName:a.rpl\nComment :\n50% aaaa", 0), 0u);
  size_t start = 0;
  for (size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
    EXPECT_LE(nl - start, size_t(TITLE_INFO_COLUMNS));
    start = nl + 1;
  }
  EXPECT_NE(text.find("aa\n\x82\xa0"), std::string::npos);  // the pair moved whole
  EXPECT_EQ(ReplayInfoText(1), "");

  gTitle.state = TITLE_STATE_REPLAYS;
  gTitle.cursor = 0;
  gTitle.replayPage = 0;
  gTitle.replayPanelAlpha = gTitle.replayListAlpha = 1.0f;
  const auto log = Named(DrawLog(DrawTitleScene), "replay_font");
  const auto at = [&](i32 cx, i32 w, i32 top) {
    for (const LunaDrawRecord& r : log)
      if (r.dst.left == cx - w / 2 && r.dst.right == cx + w / 2 && r.dst.top == top) return r;
    return LunaDrawRecord{};
  };
  const i32 s = 50, y = 85;
  // Player 1 lost: its name at half the alpha; player 2's bright.
  EXPECT_EQ(at(40 + s, 60, y - 10).colour, 0x7FFFFFFFu);
  EXPECT_TRUE(SameRect(at(40 + s, 60, y - 10).src, 180, 0, 239, 19));
  EXPECT_EQ(at(120 + s, 60, y - 10).colour, 0xFFFFFFFFu);
  EXPECT_TRUE(SameRect(at(120 + s, 60, y - 10).src, 0, 20, 59, 39));
  // The arcade's difficulty cell.
  EXPECT_TRUE(SameRect(at(235 + s, 60, y - 10).src, 100, 100, 159, 119));
  // Damage 345 in four cells: one blank in front.
  EXPECT_TRUE(SameRect(at(10 + s, 10, y + 10).src, 0, 40, 10, 59));
  EXPECT_TRUE(SameRect(at(20 + s, 10, y + 10).src, 30, 40, 40, 59));
  // The month's absent tens digit shows 0.
  for (const LunaDrawRecord& r : log)
    if (r.dst.left == 195 + s - 3 && r.dst.top == y + 15) {
      EXPECT_EQ(r.src.left, 0);
    }
}

TEST_F(TitleLists, ScanSkipsWhatItCannotUseAndListsTheRest) {
  const auto write = [&](const std::string& name, u32 format, i32 c1) {
    ReplayHeader h{};
    h.formatNumber = format;
    h.character[0] = c1;
    h.character[1] = 2;
    h.mode = MODE_VERSUS;
    std::ofstream(*home_ / "replay" / name, std::ios::binary).write(reinterpret_cast<const char*>(&h), sizeof h);
  };
  write("a.rpl", REPLAY_FORMAT_NUMBER, 1);
  ASSERT_EQ(symlink("/nonexistent/velkyra", (*home_ / "replay" / "b.rpl").c_str()), 0);  // cannot be opened
  write("c.rpl", REPLAY_FORMAT_NUMBER, 9);                                               // no fighter 9
  write("d.rpl", REPLAY_FORMAT_NUMBER, 2);
  write(std::string(250, 'e') + ".rpl", REPLAY_FORMAT_NUMBER, 3);  // too long with its folder
  write("f.rpl", REPLAY_FORMAT_NUMBER, 4);
  BuildReplayList();
  ASSERT_EQ(gTitle.replayNames.size(), 3u);
  EXPECT_STREQ(gTitle.replayNames[0].data(), "a.rpl");
  EXPECT_STREQ(gTitle.replayNames[1].data(), "d.rpl");
  EXPECT_STREQ(gTitle.replayNames[2].data(), "f.rpl");

  // At most 100 are listed.
  for (i32 i = 0; i < 105; ++i) write("m" + std::to_string(100 + i) + ".rpl", REPLAY_FORMAT_NUMBER, 1);
  BuildReplayList();
  EXPECT_EQ(gTitle.replayNames.size(), 100u);
  InitTitleScene();
}

}  // namespace
