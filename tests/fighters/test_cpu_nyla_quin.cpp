// Versus-computer battles of Nyla and Quin against every fighter on the
// three difficulties, on either side: each runs to its end, repeats hash for
// hash, and plays back from its replay in process and in the replay program.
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

// (ours, difficulty): one case each, so that CTest runs them side by side.
class NylaQuinCpuBattle : public BattleTest, public ::testing::WithParamInterface<std::tuple<i32, i32>> {};

TEST_P(NylaQuinCpuBattle, AgainstEveryFighterEndRepeatAndPlayBack) {
  const auto [ours, difficulty] = GetParam();
  // The battle's number fixes its seeds, stage and colours: Nyla's battles
  // are 0-23, Quin's 24-47, eight to a difficulty.
  i32 k = ((ours == CHAR_NYLA ? 0 : 3) + (difficulty - DIFFICULTY_EASY)) * 8;
  for (i32 other = 1; other <= 8; ++other, ++k) {
    // Ours is the computer in one battle of two, the scripted player in the other.
    const bool oursIsCpu = k % 2 == 0;
    const i32 c1 = oursIsCpu ? other : ours, c2 = oursIsCpu ? ours : other;
    SCOPED_TRACE(std::to_string(c1) + " vs computer " + std::to_string(c2) + ", difficulty " +
                 std::to_string(difficulty));
    gConfig.noTimeLimit = 0;
    std::vector<FrameRecord> runs[2];
    for (i32 run = 0; run < 2; ++run) {
      gDifficulty = difficulty;
      gCpuPadState[0] = gCpuPadState[1] = static_cast<u16>(run * 0x1FF);
      SeedRandom(300 + k);
      Script script{static_cast<u32>(57 + k)};
      Start(MODE_VS_CPU, c1, c2, k % 9, k % 2, (k / 2) % 2);
      runs[run] = Play(&script);
      ASSERT_NE(gScene, SCENE_BATTLE) << "the battle did not end";
      EXPECT_GT(gBattleFrame, 200);
      EXPECT_TRUE(gPlayers[0].life == 0 || gPlayers[1].life == 0 || gTimeLeft <= 0);
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[0][i], runs[1][i]) << "pass " << i;

    const std::string path = home_->string() + "/nq" + std::to_string(k) + ".rpl";
    ASSERT_TRUE(WriteReplayFile(path.c_str(), false, gWinner, gPlayers[gWinner].bestComboDamage,
                                gPlayers[gWinner].bestComboHits));
    ASSERT_EQ(ReadReplayFile(path.c_str()), 0);
    gCpuPadState[0] = gCpuPadState[1] = 0xFFFF;
    gDifficulty = gReplay.header.difficulty;
    SeedRandom(1);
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

INSTANTIATE_TEST_SUITE_P(NylaQuin, NylaQuinCpuBattle,
                         ::testing::Combine(::testing::Values(CHAR_NYLA, CHAR_QUIN),
                                            ::testing::Values(DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD)),
                         [](const ::testing::TestParamInfo<std::tuple<i32, i32>>& info) {
                           return "ours" + std::to_string(std::get<0>(info.param)) + "_difficulty" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
