// Versus-computer battles of Rosali and of Pim against every fighter on each
// difficulty: each runs to its end, repeats hash for hash, plays back from
// its replay in-process and in the replay program.
// Test labels: long
#include <cinttypes>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "app/game.h"
#include "battle/cpu_opponent.h"
#include "tests/battle_harness.h"
#include "tests/cpu_battle.h"
#include "core/mathutil.h"
#include "core/trace.h"

using harness::BattleTest;
using harness::gDeviceWord;

namespace {

using cpubattle::FrameRecord;
using cpubattle::Play;
using cpubattle::Script;

// (the computer's fighter, difficulty)
class CpuRosaliPim : public BattleTest, public ::testing::WithParamInterface<std::tuple<i32, i32>> {};

// Each battle is played twice from the same seeds and the passes compared, then the recording left
// by the second run is written, read back and played without a script. The fatal checks stand
// between these stages because each one uses the results of the one before.
TEST_P(CpuRosaliPim, AgainstEveryFighterEndsRepeatsAndPlaysBack) {
  const i32 cpu = std::get<0>(GetParam());
  const i32 difficulty = std::get<1>(GetParam());
  for (i32 human = 1; human <= 8; ++human) {
    // With human from 1 to 8 and difficulty below 10, no two battles share a k, so seeds and
    // replay files stay apart.
    const i32 k = cpu * 100 + difficulty * 10 + human;
    SCOPED_TRACE("player 1 fighter " + std::to_string(human));
    // The clock has to run: time running out is one of the endings accepted below.
    gConfig.noTimeLimit = 0;
    std::vector<FrameRecord> runs[2];
    for (i32 run = 0; run < 2; ++run) {
      gDifficulty = difficulty;
      // The runs begin with different leftover pads, 0 and 0x1FF, so equal passes also show that
      // the old value has no influence.
      gCpuPadState[0] = gCpuPadState[1] = static_cast<u16>(run * 0x1FF);
      SeedRandom(static_cast<u32>(700 + k));
      Script script{static_cast<u32>(57 + k)};
      Start(MODE_VS_CPU, human, cpu, k % 9, 0, human == cpu ? 1 : 0);
      runs[run] = Play(&script);
      ASSERT_NE(gScene, SCENE_BATTLE) << "the battle did not end";
      EXPECT_GT(gBattleFrame, 200);
      EXPECT_TRUE(gPlayers[0].life == 0 || gPlayers[1].life == 0 || gTimeLeft <= 0);
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[0][i], runs[1][i]) << "pass " << i;

    const std::string path = home_->string() + "/cpu" + std::to_string(k) + ".rpl";
    ASSERT_TRUE(WriteReplayFile(path.c_str(), false, gWinner, gPlayers[gWinner].bestComboDamage,
                                gPlayers[gWinner].bestComboHits));
    ASSERT_EQ(ReadReplayFile(path.c_str()), 0);
    EXPECT_EQ(gReplay.header.character[1], cpu);
    // The generic routines' held pads are not in a replay; the first frame
    // re-rolls them.
    gCpuPadState[0] = gCpuPadState[1] = 0xFFFF;
    gDifficulty = gReplay.header.difficulty;
    // Unlike the recorded battle's 700 + k, so a match cannot come from reusing that seed.
    SeedRandom(1);
    // Set before Start and cleared straight after Play, ahead of the fatal checks, so a mismatch
    // cannot leave playback on for the next test.
    gPlayback = 1;
    Start(gReplay.header.mode, gReplay.header.character[0], gReplay.header.character[1], gReplay.header.stage,
          gReplay.header.colour[0], gReplay.header.colour[1]);
    const auto played = Play(nullptr);
    gPlayback = 0;
    ASSERT_EQ(played.size(), runs[0].size());
    for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], runs[0][i]) << "replay pass " << i;

    cpubattle::ExpectReplayProgramEndsAs(path, gWinner, runs[0].back());
  }
}

std::string Name(const ::testing::TestParamInfo<std::tuple<i32, i32>>& info) {
  static const char* const kDifficulty[3] = {"easy", "normal", "hard"};
  // The difficulty indexes the array directly and must stay within 0 to 2; a fighter other than
  // Rosali is labelled pim.
  return std::string(std::get<0>(info.param) == CHAR_ROSALI ? "rosali_" : "pim_") +
         kDifficulty[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(
    Computer, CpuRosaliPim,
    ::testing::Combine(::testing::Values(static_cast<i32>(CHAR_ROSALI), static_cast<i32>(CHAR_PIM)),
                       ::testing::Values(static_cast<i32>(DIFFICULTY_EASY), static_cast<i32>(DIFFICULTY_NORMAL),
                                         static_cast<i32>(DIFFICULTY_HARD))),
    Name);

}  // namespace
