// The result screen: slide timing, skipping, the count-up, the replay save,
// the continue offer after an arcade loss, where its exit leads, and a few
// drawn layers.
#include <cstring>
#include <fstream>

#include "battle/battle_end.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/replay.h"
#include "battle/arcade_rules.h"
#include "frontend/result.h"
#include "tests/frontend_harness.h"

using frontend_test::SceneTest;

namespace {

// Fixture that puts the result screen in the state right after a battle won by side 0, with a
// recorded replay ready to be saved. Tests move it one frame at a time with Step and may write
// gResultScreen directly to reach a state quickly.
class Result : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Leftover replays from an earlier test would take names, so the folder is emptied before
    // FindFreeReplayName looks for a free one.
    for (const auto& e : std::filesystem::directory_iterator(*home_ / "replay")) std::filesystem::remove(e.path());
    gGameMode = MODE_VS_CPU;
    gPlayback = 0;
    gWinner = 0;
    gArcadeStage = 0;
    gTitleEntry = 4;
    // The parts add up: 2345 + 4321 + 7000 = 13666, the total, while the running count behind it
    // starts at 0. The 12 and 2345 come back as hits and damage in the saved replay's header.
    gResult = ResultData{1, 12, 2345, 4321, 7000, 2, 1, 13666, 0};
    gPlayers[0].charId = 1;
    gPlayers[1].charId = 2;
    ASSERT_TRUE(FindFreeReplayName(gResultScreen.replayFileName));
    const i32 character[2] = {1, 2}, colour[2] = {0, 1};
    BeginReplayRecording(character, colour, 3, MODE_VS_CPU, 1, 42);
    gReplay.words[0].assign(300, 0x10);
    gReplay.words[1].assign(300, 0x20);
    InitResultScene();
    // Reading the sounds also empties the list, so this drops whatever the setup played and each
    // test hears only its own.
    Sounds();
  }
  void TearDown() override {
    // A set skySphere means the scene is still open. ExitLeadsOn closes it itself, and the check
    // keeps it from being closed twice.
    if (gResultScreen.skySphere) ExitResultScene();
    // ExitResultScene picks a next scene, which must not carry over into the following test.
    gScene = 0;
  }
  // Runs one frame with exactly these keys down for side p. Releasing first makes every key a
  // fresh press, even when the same key is given in two Steps in a row.
  static void Step(std::initializer_list<i32> keys, i32 p = 0) {
    Release();
    Keys(keys, p);
    UpdateResultScene();
  }
  // The opening state waits for the transition to finish. Clearing busy by hand lets a single
  // frame reach the panels.
  static void ToPanels() {
    gTransition.busy = 0;
    Step({});
    ASSERT_EQ(gResultScreen.state, RESULT_STATE_PANELS);
  }
};

TEST_F(Result, PanelsSlideInOneAfterAnother) {
  EXPECT_EQ(gResultScreen.state, RESULT_STATE_OPENING);
  ToPanels();
  // The frame of state 10 moved nothing; 200 frames of state 20 bring the heading to 0.
  for (int i = 0; i < 200; ++i) Step({});
  EXPECT_NEAR(gResultScreen.titleSlide, 0.0f, 1e-4);
  // Slides move 0.05 a frame, so -0.5 is ten frames behind the heading and -3.0 is sixty.
  EXPECT_NEAR(gResultScreen.lifeSlide, -0.5f, 1e-4);
  EXPECT_NEAR(gResultScreen.gradeSlide, -3.0f, 1e-4);
  EXPECT_FLOAT_EQ(gResultScreen.standSlide, 1.0f);
  EXPECT_FLOAT_EQ(gResultScreen.bandSlide, 1.0f);
  // The grade comes last and needs 80 of these frames: 60 to reach 0 and 20 more to reach 1. The
  // count needs 249 frames in all, since 13666 / 55 is about 248.5.
  for (int i = 0; i < 100; ++i) Step({});
  for (f32 v : {gResultScreen.titleSlide, gResultScreen.lifeSlide, gResultScreen.bonusSlide, gResultScreen.comboSlide,
                gResultScreen.totalSlide, gResultScreen.gradeSlide})
    EXPECT_FLOAT_EQ(v, 1.0f);
  // The total counted up by 55 a frame and landed on the total.
  EXPECT_EQ(gResult.scoreBefore, gResult.total);
  Step({KEY_SHOT}, 1);  // either player leaves once the heading moves
  EXPECT_EQ(gResultScreen.state, RESULT_STATE_LEAVING);
  // Leaving waits for the fade, so done is set only after busy has been cleared.
  gTransition.busy = 0;
  Step({});
  EXPECT_EQ(gResultScreen.done, 1);
}

TEST_F(Result, ShotBeforeTheHeadingBringsThePanelsForward) {
  ToPanels();
  for (int i = 0; i < 10; ++i) Step({});
  Step({KEY_SHOT});
  EXPECT_EQ(gResultScreen.state, RESULT_STATE_PANELS);
  EXPECT_NEAR(gResultScreen.titleSlide, 0.0f, 1e-5);
  // Rows keep their stagger behind the heading: 10, 20, 30, 40 and 60 frames.
  EXPECT_NEAR(gResultScreen.lifeSlide, -0.5f, 1e-4);
  EXPECT_NEAR(gResultScreen.bonusSlide, -1.0f, 1e-4);
  EXPECT_NEAR(gResultScreen.comboSlide, -1.5f, 1e-4);
  EXPECT_NEAR(gResultScreen.totalSlide, -2.0f, 1e-4);
  EXPECT_NEAR(gResultScreen.gradeSlide, -3.0f, 1e-4);
  // One plain frame takes the heading past 0. From then on a shot leaves the screen instead of
  // bringing the panels forward.
  Step({});
  Step({KEY_SHOT});
  EXPECT_EQ(gResultScreen.state, RESULT_STATE_LEAVING);
  // The count keeps running while the screen fades out.
  const i32 before = gResult.scoreBefore;
  Step({});
  // After little more than a dozen frames the count is far below 13666, so a whole step of 55
  // still fits.
  EXPECT_EQ(gResult.scoreBefore, before + 55);
}

TEST_F(Result, HyperSavesTheReplayOnce) {
  ToPanels();
  Step({KEY_HYPER}, 1);
  EXPECT_EQ(gResultScreen.replaySaved, 1);
  EXPECT_EQ(Sounds(), std::vector<std::string>{Se(SE_DECIDE)});
  // The stored name begins with a seven-character folder prefix, which is skipped because the path
  // already names the folder.
  const std::string path = (*home_ / "replay" / (gResultScreen.replayFileName + 7)).string();
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  ASSERT_TRUE(in.good()) << path;
  // The stream was opened at its end, so its position is the file size: the header plus four bytes
  // for each of the 300 frames, both sides together. It has to go back to 0 before the header is
  // read.
  EXPECT_EQ(size_t(in.tellg()), sizeof(ReplayHeader) + 300 * 4);
  ReplayHeader h{};
  in.seekg(0);
  in.read(reinterpret_cast<char*>(&h), sizeof h);
  EXPECT_EQ(h.formatNumber, REPLAY_FORMAT_NUMBER);
  EXPECT_EQ(h.winnerSide, 0);
  EXPECT_EQ(h.damage, 2345);
  EXPECT_EQ(h.hits, 12);
  EXPECT_EQ(h.randomSeed, 42);
  Step({KEY_HYPER});
  EXPECT_EQ(Sounds(), std::vector<std::string>{});  // once only
}

// After a failure replaySaved stays 0, so the key works again as soon as there is a usable name.
TEST_F(Result, AFailedSaveSaysSoAndCanBeTriedAgain) {
  ToPanels();
  const std::string name = gResultScreen.replayFileName;
  gResultScreen.replayFileName[0] = 0;  // all names taken: nothing to write under
  Step({KEY_HYPER});
  EXPECT_EQ(gResultScreen.replaySaved, 0);
  EXPECT_EQ(Sounds(), std::vector<std::string>{Se(SE_ERROR)});
  strcpy(gResultScreen.replayFileName, name.c_str());
  Step({KEY_HYPER});
  EXPECT_EQ(gResultScreen.replaySaved, 1);
}

TEST_F(Result, PlaybackNeitherSavesNorShowsTheHint) {
  gPlayback = 1;
  ToPanels();
  Step({KEY_HYPER});
  EXPECT_EQ(gResultScreen.replaySaved, 0);
  EXPECT_EQ(Sounds(), std::vector<std::string>{});
  // Text appears only once the band is fully in. With a lower value the missing text would prove
  // nothing about playback.
  gResultScreen.bandSlide = 1.0f;
  auto log = DrawLog(DrawResultScene);
  for (const LunaDrawRecord& r : log) EXPECT_NE(r.op, LunaDrawRecord::TEXT);
  gPlayback = 0;
  log = DrawLog(DrawResultScene);
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const LunaDrawRecord& r) { return r.op == LunaDrawRecord::TEXT; }),
            1);
}

TEST_F(Result, ArcadeLossOffersAContinue) {
  gGameMode = MODE_ARCADE;
  gWinner = 1;
  gArcadeStage = 3;
  gArcadeRun.grades = {1, 2, 0, 99};
  gArcadeRun.score = 5000;
  ToPanels();
  i32 frames = 0;
  while (gResultScreen.state == RESULT_STATE_PANELS && frames < 1000) {
    Step({});
    ++frames;
    // On an arcade loss the score rows stay out for the whole wait; the screen goes from the
    // heading straight to the offer.
    ASSERT_LT(gResultScreen.lifeSlide, 0.0f);
  }
  EXPECT_NEAR(frames, 400, 2);
  EXPECT_EQ(gResultScreen.state, RESULT_STATE_CONTINUE);
  EXPECT_FLOAT_EQ(gResultScreen.standSlide, 1.0f);
  // Drops the sounds of the panel phase so that only countdown ticks are counted. Nine ticks match
  // the nine multiples of 120 between 1199 and 0, from 1080 down to 120.
  Sounds();
  // Nine cursor ticks while the countdown runs out by itself.
  i32 ticks = 0;
  while (gResultScreen.state == RESULT_STATE_CONTINUE) {
    Step({});
    for (const std::string& s : Sounds()) ticks += s == Se(SE_CURSOR);
  }
  EXPECT_EQ(ticks, 9);
  EXPECT_EQ(gResultScreen.continueCountdown, 0);
  EXPECT_EQ(gResultScreen.continueChosen, 0);
  EXPECT_EQ(gResultScreen.state, RESULT_STATE_LEAVING_OFFER);
}

TEST_F(Result, ContinueKeys) {
  gGameMode = MODE_ARCADE;
  gWinner = 1;
  gArcadeStage = 2;
  ToPanels();
  // On a loss the first shot already opens the offer, without the step that brings the panels
  // forward.
  Step({KEY_SHOT});
  ASSERT_EQ(gResultScreen.state, RESULT_STATE_CONTINUE);
  Step({});
  Step({KEY_SUB});  // 1199 - 1 - 1 - 120
  EXPECT_EQ(gResultScreen.continueCountdown, 1077);
  // The frame's own tick comes off before the key's 120, so 121 is the highest count that one
  // press can end: 121 - 1 - 120 = 0. From 122 a frame would remain.
  gResultScreen.continueCountdown = 121;
  Step({KEY_SUB});  // 120 after the tick: the offer ends without a continue
  EXPECT_EQ(gResultScreen.continueCountdown, 0);
  EXPECT_EQ(gResultScreen.state, RESULT_STATE_LEAVING_OFFER);
  EXPECT_EQ(gResultScreen.continueChosen, 0);
  EXPECT_EQ(gTransition.kind, TRANSITION_STORED_COVER);

  // The offer is reopened by hand to try the other key at the very end of the countdown.
  gResultScreen.state = RESULT_STATE_CONTINUE;
  gResultScreen.continueCountdown = 1;
  Step({KEY_SHOT});  // taken in the frame the count reaches 0: the cover wins
  EXPECT_EQ(gResultScreen.continueChosen, 1);
  EXPECT_EQ(gTransition.kind, TRANSITION_STORED_COVER);
  EXPECT_EQ(gResultScreen.state, RESULT_STATE_LEAVING_OFFER);
}

// One way out of the result screen: the globals before ExitResultScene and the scene, arcade stage
// and title entry expected after it.
struct ExitCase {
  const char* what;
  i32 mode, playback, winner, stage, p1Char;
  u8 continued;
  i32 wantScene, wantStage, wantEntry;
};

TEST_F(Result, ExitLeadsOn) {
  // The stage advances only for an arcade win outside playback, and stage 6 is the last, so it
  // stays at 6. A win at stage 5 passes through the animation unless player 1 is character 8.
  // Entry 5 appears only where an arcade run ends.
  const std::vector<ExitCase> cases = {
      {"practice", MODE_PRACTICE, 0, 1, 0, 1, 0, SCENE_SELECT, 0, 4},
      {"network", MODE_NETWORK, 0, 0, 0, 1, 0, SCENE_SELECT, 0, 4},
      {"playback", MODE_ARCADE, 1, 1, 3, 1, 0, SCENE_TITLE, 3, 4},
      {"arcade win", MODE_ARCADE, 0, 0, 2, 1, 0, SCENE_VERSUS, 3, 4},
      {"arcade win before the last", MODE_ARCADE, 0, 0, 5, 1, 0, SCENE_ANIMATION, 6, 4},
      {"arcade win before the last as Quin", MODE_ARCADE, 0, 0, 5, 8, 0, SCENE_VERSUS, 6, 4},
      {"arcade continue", MODE_ARCADE, 0, 1, 4, 1, 1, SCENE_VERSUS, 4, 4},
      {"arcade loss", MODE_ARCADE, 0, 1, 4, 1, 0, SCENE_TITLE, 4, 5},
      {"arcade run complete", MODE_ARCADE, 0, 0, 6, 2, 0, SCENE_STAFF_ROLL, 6, 5},
  };
  i32 score = 900000;
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.what);
    score += 1000;  // each run beats the last, so each takes the first row
    // The previous case closed the scene, so it is opened again; the first case uses the one from
    // SetUp. The values below are set afterwards so that opening cannot overwrite them.
    if (!gResultScreen.skySphere) InitResultScene();
    gGameMode = c.mode;
    gPlayback = c.playback;
    gWinner = c.winner;
    gArcadeStage = c.stage;
    gPlayers[0].charId = c.p1Char;
    gResultScreen.continueChosen = c.continued;
    gTitleEntry = 4;
    gDifficulty = 1;
    gArcadeRun.grades = {3, 99};
    gArcadeRun.score = score;
    // 11 is no row of the ten-row table, so a 0 afterwards must have been written by the exit.
    gArcadeRun.rankSlot = 11;
    ExitResultScene();
    EXPECT_EQ(gScene, c.wantScene);
    EXPECT_EQ(gSceneInit, 1);
    EXPECT_EQ(gArcadeStage, c.wantStage);
    EXPECT_EQ(gTitleEntry, c.wantEntry);
    EXPECT_EQ(gResultScreen.standPicture, nullptr);
    if (c.continued) {
      // A continue keeps the number of grades but turns each into 99 and clears the score.
      EXPECT_EQ(gArcadeRun.grades, (std::vector<i32>{99, 99}));
      EXPECT_EQ(gArcadeRun.score, 0);
    }
    if (c.wantEntry == 5) {
      EXPECT_EQ(gArcadeRun.rankSlot, 0);  // the best score of the table
      EXPECT_EQ(gRanking[1][0].score, score);
      EXPECT_EQ(gRanking[1][0].character, c.p1Char);
      // Loading replaces the table in memory with the stored one, so the second check reads what
      // was really written.
      LoadRanking();  // and it was stored
      EXPECT_EQ(gRanking[1][0].score, score);
    }
    // Watching a replay must leave the player's own arcade run untouched.
    if (c.playback) {
      EXPECT_EQ(gArcadeRun.score, score);
    }
  }
}

TEST_F(Result, DrawnRows) {
  gResult.life = 0;
  gResult.bestComboHits = 7;
  gResult.scoreBefore = 12345;
  gResultScreen.lifeSlide = gResultScreen.comboSlide = gResultScreen.totalSlide = 1.0f;
  gResultScreen.bonusSlide = gResultScreen.gradeSlide = gResultScreen.titleSlide = -1.0f;
  gResultScreen.bandSlide = 0.5f;
  gTransition.busy = 0;
  auto log = Named(DrawLog(DrawResultScene), "conclusion_font");
  // Picks the digits drawn on one screen row. They share the strip at source row 200 and are 25
  // pixels wide, so source left / 25 is the digit: 175 is a 7.
  auto digitsOnRow = [&](i32 top) {
    std::vector<LunaDrawRecord> out;
    for (const LunaDrawRecord& r : log)
      if (r.src.top == 200 && r.dst.top == top) out.push_back(r);
    return out;
  };
  // Life 0: six dimmed zeros and one bright zero, positions 7 to 1 from x + 116.
  auto life = digitsOnRow(105);
  ASSERT_EQ(life.size(), 7u);
  // Leading zeros are drawn at half alpha. The last position stays bright even for 0, so an empty
  // life bar still shows a number.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(life[i].colour, 0x7FFFFFFFu) << i;
  EXPECT_EQ(life[6].colour, 0xFFFFFFFFu);
  EXPECT_EQ(life[0].dst.left, 100 + 270 - 154 - 12);
  EXPECT_EQ(life[6].src.left, 0);
  // Total 12345: two dimmed, then 1 2 3 4 5.
  auto total = digitsOnRow(265);
  ASSERT_EQ(total.size(), 7u);
  EXPECT_EQ(total[1].colour, 0x7FFFFFFFu);
  std::vector<i32> shown;
  for (int i = 2; i < 7; ++i) shown.push_back(total[i].src.left / 25);
  EXPECT_EQ(shown, (std::vector<i32>{1, 2, 3, 4, 5}));
  // Combo hits 7: two small dimmed zeros, one full digit.
  auto small = digitsOnRow(218);
  // Padding zeros of the hit count are shrunk to 20 pixels and sit three pixels lower than the
  // full digit, hence the separate row.
  ASSERT_EQ(small.size(), 2u);
  EXPECT_EQ(small[0].dst.right - small[0].dst.left, 20);
  auto hits = digitsOnRow(215);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].src.left, 175);
  // No heading, time bonus or grade while their slides are below 0.
  for (const LunaDrawRecord& r : log) {
    EXPECT_FALSE(r.src.top == 50 && r.src.left == 0) << "heading";
    EXPECT_NE(r.dst.top, 145) << "time bonus";
    EXPECT_NE(r.src.top, 230) << "grade";
  }
  // The band builds from tiles while it slides: no fill and no quote yet.
  auto all = DrawLog(DrawResultScene);
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [](const LunaDrawRecord& r) { return r.op == LunaDrawRecord::FILL_RECT; }),
            0);
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const LunaDrawRecord& r) { return r.op == LunaDrawRecord::TEXT; }),
            0);
  EXPECT_EQ(Named(all, "black").size(), 104u);
  // With the band fully in, a single filled rectangle takes the place of the tiles.
  gResultScreen.bandSlide = 1.0f;
  all = DrawLog(DrawResultScene);
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [](const LunaDrawRecord& r) { return r.op == LunaDrawRecord::FILL_RECT; }),
            1);
}

TEST_F(Result, QuoteRows) {
  for (i32 c = 1; c <= 8; ++c) {
    for (i32 v = 0; v < 10; ++v) {
      // Rows are numbered character * 10 + variant, and only variants 0 to 3 hold text: 23 is the
      // last quote of character 2 and 24 is empty.
      const char* row = ResultQuoteRow(c * 10 + v);
      EXPECT_EQ(strlen(row) > 0, v < 4) << c << " " << v;
      EXPECT_EQ(strchr(row, '%'), nullptr);
      i32 breaks = 0;
      for (const char* p = row; *p; ++p) breaks += *p == '\n';
      EXPECT_LE(breaks, 1);
      // Strictly less, which leaves room for the terminating zero in a buffer of that size.
      EXPECT_LT(strlen(row), size_t(RESULT_QUOTE_SIZE));
    }
  }
  EXPECT_STREQ(ResultQuoteRow(80), ResultQuoteRow(83));
  // Numbers outside the table give an empty string, not a null pointer, so the result can be read
  // without a check.
  EXPECT_STREQ(ResultQuoteRow(-1), "");
  EXPECT_STREQ(ResultQuoteRow(90), "");
}

}  // namespace
