// Whole battles driven frame by frame: start, clock, knock-out, time over,
// the battle end's result and arcade bookkeeping, and replays that play the
// live battle again state for state.
#include <sys/wait.h>

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "app/game.h"
#include "battle/announcement.h"
#include "tests/battle_harness.h"
#include "core/audio.h"
#include "core/mathutil.h"
#include "core/trace.h"

using harness::BattleTest;
using harness::gDeviceWord;

namespace {

// A varied but fixed device script (no pause key).
struct Script {
  u32 state = 12345;
  PadWord Next() {
    state = state * 1103515245u + 12345u;
    return static_cast<PadWord>((state >> 16) & 0x3FF);
  }
};

struct FrameRecord {
  i32 battleFrame;
  PadWord words[2];
  u64 hash;
  bool operator==(const FrameRecord& o) const {
    return battleFrame == o.battleFrame && words[0] == o.words[0] && words[1] == o.words[1] && hash == o.hash;
  }
};

i32 gOverAt = -1;  // battle frame counter when the battle was decided

// Steps to the end, recording every pass; knocks player `loser` out once
// the counter reaches koAt (no knock-out when koAt < 0); feeds the script
// to both devices when given.
std::vector<FrameRecord> Play(i32 loser, i32 koAt, Script* script) {
  std::vector<FrameRecord> out;
  gOverAt = -1;
  for (i32 n = 0; n < 30000; ++n) {
    if (script) {
      gDeviceWord[0] = script->Next();
      gDeviceWord[1] = script->Next();
    }
    if (koAt >= 0 && gBattleFrame == koAt && !gSceneInit && gPlayers[loser].state != PSTATE_DOWN)
      gPlayers[loser].life = 0;
    const bool wasOver = gBattleOver && !gSceneInit;
    RunSceneFrame();
    if (!wasOver && gBattleOver && gOverAt < 0) gOverAt = gBattleFrame;
    i32 f = 0;
    u64 h = 0;
    EXPECT_TRUE(BattleTraceState(&f, &h));
    out.push_back({f, {gPadWords[0], gPadWords[1]}, h});
    if (gScene != SCENE_BATTLE || gSceneInit) break;
  }
  return out;
}

}  // namespace

TEST_F(BattleTest, FirstFrameCountsDownAndShowsNothingOfTheInput) {
  Start(MODE_VERSUS, CHAR_EKU, CHAR_PIM, STAGE_FOREST);
  const PadWord all = 0x3F0 | PAD_UP | PAD_RIGHT;
  gDeviceWord[0] = gDeviceWord[1] = all;
  ASSERT_TRUE(Step());
  EXPECT_EQ(gCountdown, 199);
  EXPECT_EQ(gBattleFrame, 1);
  EXPECT_EQ(gPadWords[0], 0);
  EXPECT_EQ(gPadWords[1], 0);
  EXPECT_EQ(gTimeLeft, 99);
  EXPECT_EQ(gPlayers[0].x, -100.0f);
  EXPECT_EQ(gPlayers[1].x, 100.0f);
  EXPECT_EQ(gPlayers[0].life, 6000);
  // The time limit ticks during the countdown too.
  RunTo(200);
  EXPECT_EQ(gCountdown, 0);
  EXPECT_EQ(gTimeLeft, 97);
  // From the countdown's end every bit passes.
  Step();
  EXPECT_EQ(gPadWords[0], all);
}

TEST_F(BattleTest, ZoomEasesFromThreeToOneInSingleSteps) {
  Start(MODE_VERSUS, CHAR_EKU, CHAR_PIM, STAGE_FOREST);
  RunTo(100);
  EXPECT_EQ(gZoom, 1.0000019f);
  Step();
  EXPECT_EQ(gZoom, 1.0f);
}

TEST_F(BattleTest, SameFighterAndColourGetsTwoColours) {
  for (i32 colour : {0, 1}) {
    Start(MODE_VERSUS, CHAR_VESSA, CHAR_VESSA, STAGE_POOL, colour, colour);
    Step();
    EXPECT_EQ(gPlayers[0].colour, 0);
    EXPECT_EQ(gPlayers[1].colour, 1);
  }
  Start(MODE_VERSUS, CHAR_VESSA, CHAR_VESSA, STAGE_POOL, 1, 0);
  Step();
  EXPECT_EQ(gPlayers[0].colour, 1);
  EXPECT_EQ(gPlayers[1].colour, 0);
}

TEST_F(BattleTest, TimeLimitByModeAndSetting) {
  struct Case {
    i32 mode;
    u8 noLimit;
    i32 expected;
  };
  const Case cases[] = {
      {MODE_PRACTICE, 0, 100}, {MODE_PRACTICE, 1, 100}, {MODE_VERSUS, 0, 99},
      {MODE_VERSUS, 1, 100},   {MODE_VS_CPU, 1, 100},   {MODE_NETWORK, 1, 99},
  };
  for (const Case& c : cases) {
    gConfig.noTimeLimit = c.noLimit;
    Start(c.mode, CHAR_MIRELA, CHAR_TOVA, STAGE_SKY);
    Step();
    EXPECT_EQ(gTimeLeft, c.expected) << "mode " << c.mode << " setting " << int(c.noLimit);
  }
  // No limit never ticks.
  gConfig.noTimeLimit = 0;
  Start(MODE_PRACTICE, CHAR_MIRELA, CHAR_TOVA, STAGE_SKY);
  RunTo(8000);
  EXPECT_EQ(gTimeLeft, 100);
  EXPECT_FALSE(gBattleOver);
}

TEST_F(BattleTest, SeedIsZeroOrDrawnAfterTheStartAnnouncement) {
  for (i32 mode : {MODE_PRACTICE, MODE_VERSUS}) {
    Start(mode, CHAR_MIRELA, CHAR_TOVA, STAGE_SKY);
    Step();
    EXPECT_EQ(gReplay.header.randomSeed, 0);
  }
  for (i32 stage : {STAGE_SKY, STAGE_MOON}) {
    SeedRandom(4242);
    // Before the seed: stage 7's star field (400 draws), the start call (72).
    for (i32 i = 0; i < (stage == STAGE_MOON ? 400 : 0) + 72; ++i) RandomDraw();
    const i32 expected = RandomInt(0, 9999);
    SeedRandom(4242);
    Start(MODE_VS_CPU, CHAR_MIRELA, CHAR_TOVA, stage);
    Step();
    EXPECT_EQ(gReplay.header.randomSeed, expected) << "stage " << stage;
    EXPECT_EQ(gReplay.header.mode, MODE_VS_CPU);
    EXPECT_EQ(gReplay.header.stage, stage);
  }
}

TEST_F(BattleTest, KnockOutEndsVersusWithTheResult) {
  Start(MODE_VERSUS, CHAR_EKU, CHAR_NYLA, STAGE_FOREST);
  gPlayers[0].bestComboDamage = 99;  // reset at the start, so it cannot count
  const auto frames = Play(1, 300, nullptr);
  // Down in frame 300, its timer reaches 50 fifty frames later.
  EXPECT_EQ(gOverAt, 351);
  EXPECT_EQ(gScene, SCENE_RESULT);
  EXPECT_EQ(gSceneInit, 1);
  EXPECT_EQ(gMatchExit, EXIT_RESULT);
  EXPECT_EQ(gWinner, 0);
  EXPECT_EQ(gWinCount[0], 1);
  EXPECT_EQ(gWinCount[1], 0);
  // The covering transition shows nothing for 200 frames: the fall stays visible.
  EXPECT_GT(gBattleFrame, gOverAt + 200);
  EXPECT_EQ(gResult.winnerChar, CHAR_EKU);
  EXPECT_EQ(gResult.life, 6000);
  EXPECT_EQ(gResult.timeBonus, 10000);
  EXPECT_EQ(gResult.total, 16000);
  EXPECT_EQ(gResult.scoreBefore, 0);
  EXPECT_EQ(gResult.grade, 0);
  EXPECT_EQ(static_cast<i32>(gReplay.words[0].size()), gBattleFrame);
  EXPECT_EQ(static_cast<i32>(frames.size()), gBattleFrame);
  EXPECT_EQ(gPlayers[1].state, PSTATE_DOWN);
  EXPECT_EQ(gPlayers[1].life, 0);
}

TEST_F(BattleTest, TimeOverAfter7920FramesAndAFullTieGoesToPlayerTwo) {
  Start(MODE_VERSUS, CHAR_MIRELA, CHAR_QUIN, STAGE_SKY);
  Play(0, -1, nullptr);
  EXPECT_EQ(gOverAt, 7920);
  EXPECT_EQ(gTimeLeft, 0);
  EXPECT_EQ(gScene, SCENE_RESULT);
  EXPECT_EQ(gWinner, 1);
  EXPECT_EQ(gWinCount[1], 1);
  EXPECT_EQ(gResult.winnerChar, CHAR_QUIN);
  EXPECT_EQ(gResult.timeBonus, ComputeTimeBonus(gBattleFrame));
  EXPECT_EQ(gResult.total, gResult.timeBonus + 6000);
}

TEST_F(BattleTest, KnockOutOnTheLastSecondStopsTheClock) {
  Start(MODE_VERSUS, CHAR_MIRELA, CHAR_QUIN, STAGE_SKY);
  // Down in frame 7869: declared in frame 7919, whose tick would end the time.
  RunTo(7869);
  gPlayers[0].life = 0;
  RunTo(7920);
  EXPECT_TRUE(gBattleOver);
  EXPECT_EQ(gTimeLeft, 1);
  EXPECT_EQ(gAnnouncement.kind, ANNOUNCE_KO);
  RunToEnd();
  EXPECT_EQ(gWinner, 1);
}

TEST_F(BattleTest, VersusComputerKnockOutOfPlayerOne) {
  Start(MODE_VS_CPU, CHAR_PIM, CHAR_ROSALI, STAGE_LAND);
  Step();
  EXPECT_EQ(gPlayers[1].satellites.size(), 7u);
  EXPECT_EQ(gPlayers[0].satellites.size(), 0u);
  EXPECT_EQ(gPlayers[1].satellites[6].timer, 121);  // made at 120, run once in the first frame
  Play(0, 1000, nullptr);
  EXPECT_EQ(gWinner, 1);
  EXPECT_EQ(gWinCount[1], 1);
  EXPECT_EQ(gScene, SCENE_RESULT);
  EXPECT_TRUE(gArcadeRun.grades.empty()) << "only the arcade keeps grades";
}

TEST_F(BattleTest, ArcadeWinsKeepTheScoreAndOpenStagesAndFighters) {
  // Won stages add their totals; a won stage 7 opens the stage and, with no
  // loss in the run, fighter 7.
  gArcadeRun.grades = {0, 1};
  gArcadeRun.score = 5000;
  Start(MODE_ARCADE, CHAR_MIRELA, CHAR_NYLA, STAGE_MOON);
  Play(1, 300, nullptr);
  EXPECT_EQ(gWinner, 0);
  EXPECT_EQ(gResult.scoreBefore, 5000);
  EXPECT_EQ(gResult.total, 5000 + 16000);
  EXPECT_EQ(gArcadeRun.score, 21000);
  ASSERT_EQ(gArcadeRun.grades.size(), 3u);
  EXPECT_EQ(gArcadeRun.grades[2], gResult.grade);
  EXPECT_EQ(gSystemData.stageOpen[7], 1);
  EXPECT_EQ(gSystemData.characterOpen[7], 1);

  // A lost stage appends 99 and leaves the score; a later win on stage 7
  // opens the stage but not the fighter.
  SetDefaultSystemData(&gSystemData);
  Start(MODE_ARCADE, CHAR_MIRELA, CHAR_PIM, STAGE_CLOUDS);
  Play(0, 300, nullptr);
  EXPECT_EQ(gWinner, 1);
  EXPECT_EQ(gArcadeRun.grades.back(), 99);
  EXPECT_EQ(gArcadeRun.score, 21000);
  EXPECT_EQ(gResult.scoreBefore, 0);
  Start(MODE_ARCADE, CHAR_MIRELA, CHAR_NYLA, STAGE_MOON);
  Play(1, 300, nullptr);
  EXPECT_EQ(gSystemData.stageOpen[7], 1);
  EXPECT_EQ(gSystemData.characterOpen[7], 0);

  // Stage 0 opens fighter 8 after a clean run; stage 8 only its stage.
  gArcadeRun.grades = {0};
  Start(MODE_ARCADE, CHAR_MIRELA, CHAR_QUIN, STAGE_SKY);
  Play(1, 300, nullptr);
  EXPECT_EQ(gSystemData.stageOpen[0], 1);
  EXPECT_EQ(gSystemData.characterOpen[8], 1);
  Start(MODE_ARCADE, CHAR_MIRELA, CHAR_NYLA, STAGE_SEAL);
  Play(1, 300, nullptr);
  EXPECT_EQ(gSystemData.stageOpen[8], 1);
}

TEST_F(BattleTest, PlaybackKeepsTheArcadeRunAndTheWinCountsAlone) {
  Start(MODE_ARCADE, CHAR_MIRELA, CHAR_TOVA, STAGE_FOREST);
  Play(1, 300, nullptr);
  ASSERT_TRUE(WriteReplayFile((home_->string() + "/arcade.rpl").c_str(), false, gWinner, 0, 0));
  const ArcadeRun before = gArcadeRun;
  const i32 wins = gWinCount[0];
  ASSERT_EQ(ReadReplayFile((home_->string() + "/arcade.rpl").c_str()), 0);
  gPlayback = 1;
  Start(MODE_ARCADE, CHAR_MIRELA, CHAR_TOVA, STAGE_FOREST);
  RunToEnd();
  gPlayback = 0;
  EXPECT_EQ(gScene, SCENE_RESULT);
  EXPECT_EQ(gArcadeRun.score, before.score);
  EXPECT_EQ(gArcadeRun.grades, before.grades);
  EXPECT_EQ(gWinCount[0], wins);
}

// The strongest test: a recorded battle, saved and loaded, plays the same
// state on every frame, in-process and in the velkyra-replay program.
TEST_F(BattleTest, ReplayReproducesTheLiveBattleOnEveryFrame) {
  struct Case {
    i32 mode, c1, c2, stage, loser, koAt;
  };
  const Case cases[] = {
      {MODE_VS_CPU, CHAR_ROSALI, CHAR_PIM, STAGE_MOON, 1, 900},
      {MODE_VERSUS, CHAR_NYLA, CHAR_ROSALI, STAGE_SEAL, 0, 2500},
      {MODE_ARCADE, CHAR_VESSA, CHAR_TOVA, STAGE_FOREST, -1, -1},
  };
  i32 k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(k);
    gConfig.noTimeLimit = 0;
    SeedRandom(777 + k);
    Script script;
    script.state = 99 + k;
    Start(c.mode, c.c1, c.c2, c.stage);
    const auto live = Play(c.loser < 0 ? 0 : c.loser, c.koAt, &script);
    ASSERT_FALSE(live.empty());
    const i32 liveWinner = gWinner;
    const std::string path = home_->string() + "/case" + std::to_string(k) + ".rpl";
    ASSERT_TRUE(WriteReplayFile(path.c_str(), false, gWinner, gPlayers[gWinner].bestComboDamage,
                                gPlayers[gWinner].bestComboHits));

    // Playback in-process, the viewer pressing nothing and with another
    // generator state before the start. The stand-in fighters cannot be
    // knocked out by input, so the same life loss is dealt at the same frame.
    ASSERT_EQ(ReadReplayFile(path.c_str()), 0);
    gDeviceWord[0] = gDeviceWord[1] = 0;
    SeedRandom(1);
    gPlayback = 1;
    Start(c.mode, gReplay.header.character[0], gReplay.header.character[1], gReplay.header.stage,
          gReplay.header.colour[0], gReplay.header.colour[1]);
    const auto played = Play(c.loser < 0 ? 0 : c.loser, c.koAt, nullptr);
    gPlayback = 0;
    ASSERT_EQ(played.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) ASSERT_EQ(played[i], live[i]) << "first difference at pass " << i;
    EXPECT_EQ(gWinner, liveWinner);

    // The program gives the same course and the same final hash; with a
    // knock-out dealt by the test it is compared up to that frame. A fighter
    // that fights may decide the battle before the test's knock-out is due:
    // then the whole battle is in the replay.
    const std::string command = std::string(VELKYRA_BIN_DIR) + "/velkyra-replay --trace " + path;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> lines;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) lines.push_back(buffer);
    EXPECT_EQ(pclose(pipe), 0);
    const bool dealt = c.koAt >= 0 && live.size() > static_cast<size_t>(c.koAt);
    const size_t compared = dealt ? static_cast<size_t>(c.koAt) : live.size();
    if (!dealt) {
      ASSERT_EQ(lines.size(), live.size() + 1);
    }
    ASSERT_GE(lines.size(), compared);
    for (size_t i = 0; i < compared; ++i) {
      char expected[128];
      snprintf(expected, sizeof expected, "%d %04x %04x %016" PRIx64 "\n", live[i].battleFrame, live[i].words[0],
               live[i].words[1], live[i].hash);
      ASSERT_EQ(lines[i], expected) << "line " << i;
    }
    char summary[128];
    snprintf(summary, sizeof summary, "winner %d frames %d hash %016" PRIx64 "\n", liveWinner + 1,
             live.back().battleFrame, live.back().hash);
    if (!dealt) {
      EXPECT_EQ(lines.back(), summary);
    }
    ++k;
  }
}

// A replay plays under the time limit it was recorded with.
TEST_F(BattleTest, PlaybackUsesTheRecordedTimeLimit) {
  for (u8 recorded : {0, 1}) {
    gConfig.noTimeLimit = recorded;
    Start(MODE_VERSUS, CHAR_EKU, CHAR_PIM, STAGE_POOL);
    Play(1, 300, nullptr);
    const std::string path = home_->string() + "/limit.rpl";
    ASSERT_TRUE(WriteReplayFile(path.c_str(), false, gWinner, 0, 0));
    ASSERT_EQ(ReadReplayFile(path.c_str()), 0);
    gConfig.noTimeLimit = recorded ? 0 : 1;
    gPlayback = 1;
    Start(MODE_VERSUS, CHAR_EKU, CHAR_PIM, STAGE_POOL);
    Step();
    EXPECT_EQ(gTimeLeft, recorded ? 100 : 99);
    RunToEnd();
    gPlayback = 0;
  }
}

TEST_F(BattleTest, ReplayShorterThanTheBattleGivesZeroWords) {
  Start(MODE_VERSUS, CHAR_EKU, CHAR_PIM, STAGE_POOL);
  gPlayback = 1;
  gReplay.words[0].assign(250, PAD_SHOT);
  gReplay.words[1].assign(250, PAD_SUB);
  gReplay.header.noTimeLimit = 0;
  RunTo(249);
  Step();
  EXPECT_EQ(gPadWords[0], PAD_SHOT);
  EXPECT_EQ(gPadWords[1], PAD_SUB);
  Step();
  EXPECT_EQ(gPadWords[0], 0);
  EXPECT_EQ(gPadWords[1], 0);
  gPlayback = 0;
}

TEST_F(BattleTest, ReplayProgramRefusesWhatItCannotPlay) {
  const std::string dir = home_->string();
  // Short of a header, and a header naming fighter 9.
  {
    FILE* f = fopen((dir + "/short.rpl").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const char bytes[100] = {};
    fwrite(bytes, 1, sizeof bytes, f);
    fclose(f);
  }
  {
    ReplayHeader h{};
    h.character[0] = 9;
    h.character[1] = 1;
    FILE* f = fopen((dir + "/fighter9.rpl").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(&h, 1, sizeof h, f);
    fclose(f);
  }
  for (const char* name : {"short.rpl", "fighter9.rpl", "missing.rpl"}) {
    const std::string command = std::string(VELKYRA_BIN_DIR) + "/velkyra-replay " + dir + "/" + name + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256];
    EXPECT_EQ(fgets(buffer, sizeof buffer, pipe), nullptr) << name;
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << name;
  }
}

// A pause in the live battle records nothing; the playback, which does not
// pause, still meets the same state at every battle frame.
TEST_F(BattleTest, ReplayOfAPausedBattleMatchesEveryBattleFrame) {
  SeedRandom(31);
  Start(MODE_VS_CPU, CHAR_ROSALI, CHAR_NYLA, STAGE_LAND);
  Script script;
  std::vector<FrameRecord> live;  // the running pass of every battle frame
  i32 paused = 0;
  for (i32 n = 0; n < 30000; ++n) {
    gDeviceWord[0] = script.Next();
    gDeviceWord[1] = script.Next();
    if (gBattleFrame == 600 && !gPaused && paused == 0) gDeviceWord[0] = PAD_PAUSE | PAD_SHOT;
    if (gPaused) {
      ++paused;
      // Move about, then leave by the cancel key.
      gDeviceWord[0] = paused == 25 ? PAD_DOWN : paused == 40 ? PAD_SUB : 0;
    }
    if (gBattleFrame == 1500 && !gSceneInit && gPlayers[1].state != PSTATE_DOWN) gPlayers[1].life = 0;
    const i32 before = gSceneInit ? -1 : gBattleFrame;
    RunSceneFrame();
    i32 f = 0;
    u64 h = 0;
    ASSERT_TRUE(BattleTraceState(&f, &h));
    if (f != before) live.push_back({f, {gPadWords[0], gPadWords[1]}, h});
    if (gScene != SCENE_BATTLE || gSceneInit) break;
  }
  ASSERT_GT(paused, 40);
  ASSERT_EQ(static_cast<i32>(gReplay.words[0].size()), gBattleFrame);
  const std::string path = home_->string() + "/paused.rpl";
  ASSERT_TRUE(WriteReplayFile(path.c_str(), false, gWinner, 0, 0));
  ASSERT_EQ(ReadReplayFile(path.c_str()), 0);
  gDeviceWord[0] = gDeviceWord[1] = 0;
  gPlayback = 1;
  Start(MODE_VS_CPU, CHAR_ROSALI, CHAR_NYLA, STAGE_LAND);
  const auto played = Play(1, 1500, nullptr);
  gPlayback = 0;
  ASSERT_EQ(played.size(), live.size());
  for (size_t i = 0; i < live.size(); ++i) ASSERT_EQ(played[i], live[i]) << "battle frame " << live[i].battleFrame;
}

// The menu music is asked for when the deciding call has been drawn 200 times.
TEST_F(BattleTest, MenuMusicFollowsTheKnockOutCall) {
  gConfig.soundOff = 0;
  Start(MODE_VERSUS, CHAR_EKU, CHAR_PIM, STAGE_FOREST);
  RunTo(300);
  EXPECT_NE(gBgm.requested, BGM_MENU);
  gPlayers[0].life = 0;
  i32 askedAt = -1;
  while (Step()) {
    if (gBgm.requested == BGM_MENU) {
      askedAt = gAnnouncement.timer;
      break;
    }
  }
  EXPECT_EQ(askedAt, 200);
  EXPECT_TRUE(gBattleOver);
  RunToEnd();
  gConfig.soundOff = 1;
  ReleaseBgm();
  gBgm = BgmState{};
}
