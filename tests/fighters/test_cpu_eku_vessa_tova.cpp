// Versus-computer battles of Eku, Vessa and Tova against every fighter built
// with actions of their own, on the three difficulties: each runs to its end
// twice with the same hash on every frame and plays back from its replay,
// in-process and through the replay program.
// Test labels: long
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <set>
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

// The states the computer's fighter went through.
std::set<i32> gCpuStates;

// Play takes a plain function pointer, which a capturing lambda can't convert to, so the states
// are gathered in a global set. Index 1 is the computer's side.
void NoteCpuState() { gCpuStates.insert(gPlayers[1].state); }

// (the computer's fighter, player 1's fighter)
class CpuNewFighters : public BattleTest, public ::testing::WithParamInterface<std::tuple<i32, i32>> {};

TEST_P(CpuNewFighters, EndsRepeatsAndPlaysBackOnEveryDifficulty) {
  const auto [cpu, human] = GetParam();
  for (i32 difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
    // The number picks the stage and both seeds and names the replay file. For example cpu 4,
    // human 1 and difficulty 2 give 412: stage 7, generator seed 912, script seed 489.
    const i32 k = cpu * 100 + human * 10 + difficulty;
    SCOPED_TRACE("computer " + std::to_string(cpu) + " against " + std::to_string(human) + " difficulty " +
                 std::to_string(difficulty));
    gConfig.noTimeLimit = 0;
    std::vector<FrameRecord> runs[2];
    for (i32 run = 0; run < 2; ++run) {
      gDifficulty = difficulty;
      // The two runs start from different held pads, 0 and 0x1FF, so equal records also show that
      // leftovers there don't matter.
      gCpuPadState[0] = gCpuPadState[1] = static_cast<u16>(run * 0x1FF);
      SeedRandom(static_cast<u32>(500 + k));
      Script script{static_cast<u32>(77 + k)};
      Start(MODE_VS_CPU, human, cpu, k % 9, 0, 1);
      gCpuStates.clear();
      runs[run] = Play(&script, NoteCpuState);
      // Play also stops after 12000 passes with the battle still running; this check tells that
      // apart from a finished battle.
      ASSERT_NE(gScene, SCENE_BATTLE) << "the battle did not end";
      EXPECT_GT(gBattleFrame, 200);
      EXPECT_TRUE(gPlayers[0].life == 0 || gPlayers[1].life == 0 || gTimeLeft <= 0);
      // The computer used its fighter's own actions.
      const i32 first = cpu == CHAR_EKU ? 35 : (cpu == CHAR_VESSA ? 76 : 24);
      const i32 last = cpu == CHAR_EKU ? 45 : (cpu == CHAR_VESSA ? 87 : 34);
      // The set holds each state once, so this asks for three different states in the inclusive
      // range, not three passes.
      EXPECT_GE(std::count_if(gCpuStates.begin(), gCpuStates.end(), [&](i32 s) { return s >= first && s <= last; }), 3);
    }
    // Equal sizes come first, as the loop indexes both records by the first one's length.
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[0][i], runs[1][i]) << "pass " << i;

    const std::string path = home_->string() + "/cpu" + std::to_string(k) + ".rpl";
    // The winner and combo figures are still those of the second run here, so the file is written
    // before the playback starts another battle.
    ASSERT_TRUE(WriteReplayFile(path.c_str(), false, gWinner, gPlayers[gWinner].bestComboDamage,
                                gPlayers[gWinner].bestComboHits));
    ASSERT_EQ(ReadReplayFile(path.c_str()), 0);
    gCpuPadState[0] = gCpuPadState[1] = 0xFFFF;
    gDifficulty = gReplay.header.difficulty;
    // Differs from the runs' 500 + k, so a match can't come from reusing their seed.
    SeedRandom(1);
    gPlayback = 1;
    Start(gReplay.header.mode, gReplay.header.character[0], gReplay.header.character[1], gReplay.header.stage,
          gReplay.header.colour[0], gReplay.header.colour[1]);
    gCpuStates.clear();
    const auto played = Play(nullptr, NoteCpuState);
    // Cleared before the assertions, since a failing ASSERT returns at once and would leave
    // playback on for later tests.
    gPlayback = 0;
    ASSERT_EQ(played.size(), runs[0].size());
    for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], runs[0][i]) << "replay pass " << i;

    cpubattle::ExpectReplayProgramEndsAs(path, gWinner, runs[0].back());
  }
}

INSTANTIATE_TEST_SUITE_P(EkuVessaTova, CpuNewFighters,
                         ::testing::Combine(::testing::Values(CHAR_EKU, CHAR_VESSA, CHAR_TOVA),
                                            ::testing::Values(CHAR_MIRELA, CHAR_EKU, CHAR_VESSA, CHAR_TOVA)),
                         [](const ::testing::TestParamInfo<std::tuple<i32, i32>>& info) {
                           return "cpu" + std::to_string(std::get<0>(info.param)) + "_vs" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
