// Whole versus-computer battles of every fighter on the three difficulties:
// against Mirela, and Eku, Vessa, Tova, Rosali, Pim, Nyla and Quin against
// other fighters on either side. Each runs to its end twice with the same
// hash on every frame and plays back from its replay, in-process and
// through the replay program. The tables keep each battle's seeds, stage
// and colours.
// Test labels: long
#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "app/game.h"
#include "tests/cpu_battle.h"

namespace {

using cpubattle::Battle;
using cpubattle::CpuBattleTest;

std::string Replay(const char* prefix, i32 k) { return prefix + std::to_string(k) + ".rpl"; }

class CpuBattle : public CpuBattleTest {};

TEST_F(CpuBattle, EveryFighterOnEveryDifficultyAgainstMirelaEndsRepeatsAndPlaysBack) {
  i32 k = 0;
  for (i32 difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD})
    for (i32 id = 1; id <= 8; ++id, ++k)
      ExpectEndsRepeatsAndPlaysBack({{CHAR_MIRELA, id},
                                     k % 9,
                                     {0, 0},
                                     difficulty,
                                     static_cast<u32>(100 + k),
                                     static_cast<u32>(31 + k),
                                     Replay("cpu", k)});
}

// The states the computer's fighter went through.
std::set<i32> gCpuStates;

void NoteCpuState() { gCpuStates.insert(gPlayers[1].state); }

// (the computer's fighter, player 1's fighter)
class CpuNewFighters : public CpuBattleTest, public ::testing::WithParamInterface<std::tuple<i32, i32>> {};

TEST_P(CpuNewFighters, EndsRepeatsAndPlaysBackOnEveryDifficulty) {
  const auto [cpu, human] = GetParam();
  // The computer used its fighter's own actions.
  const i32 first = cpu == CHAR_EKU ? 35 : (cpu == CHAR_VESSA ? 76 : 24);
  const i32 last = cpu == CHAR_EKU ? 45 : (cpu == CHAR_VESSA ? 87 : 34);
  const auto usedOwnActions = [&] {
    EXPECT_GE(std::count_if(gCpuStates.begin(), gCpuStates.end(), [&](i32 s) { return s >= first && s <= last; }), 3);
    gCpuStates.clear();
  };
  for (i32 difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
    const i32 k = cpu * 100 + human * 10 + difficulty;
    gCpuStates.clear();
    ExpectEndsRepeatsAndPlaysBack({{human, cpu},
                                   k % 9,
                                   {0, 1},
                                   difficulty,
                                   static_cast<u32>(500 + k),
                                   static_cast<u32>(77 + k),
                                   Replay("cpu", k)},
                                  NoteCpuState, usedOwnActions);
  }
}

INSTANTIATE_TEST_SUITE_P(EkuVessaTova, CpuNewFighters,
                         ::testing::Combine(::testing::Values(CHAR_EKU, CHAR_VESSA, CHAR_TOVA),
                                            ::testing::Values(CHAR_MIRELA, CHAR_EKU, CHAR_VESSA, CHAR_TOVA)),
                         [](const ::testing::TestParamInfo<std::tuple<i32, i32>>& info) {
                           return "cpu" + std::to_string(std::get<0>(info.param)) + "_vs" +
                                  std::to_string(std::get<1>(info.param));
                         });

// (the computer's fighter, difficulty)
class CpuRosaliPim : public CpuBattleTest, public ::testing::WithParamInterface<std::tuple<i32, i32>> {};

TEST_P(CpuRosaliPim, AgainstEveryFighterEndsRepeatsAndPlaysBack) {
  const auto [cpu, difficulty] = GetParam();
  for (i32 human = 1; human <= 8; ++human) {
    const i32 k = cpu * 100 + difficulty * 10 + human;
    ExpectEndsRepeatsAndPlaysBack({{human, cpu},
                                   k % 9,
                                   {0, human == cpu ? 1 : 0},
                                   difficulty,
                                   static_cast<u32>(700 + k),
                                   static_cast<u32>(57 + k),
                                   Replay("cpu", k)});
  }
}

std::string RosaliPimName(const ::testing::TestParamInfo<std::tuple<i32, i32>>& info) {
  static const char* const kDifficulty[3] = {"easy", "normal", "hard"};
  return std::string(std::get<0>(info.param) == CHAR_ROSALI ? "rosali_" : "pim_") +
         kDifficulty[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(
    Computer, CpuRosaliPim,
    ::testing::Combine(::testing::Values(static_cast<i32>(CHAR_ROSALI), static_cast<i32>(CHAR_PIM)),
                       ::testing::Values(static_cast<i32>(DIFFICULTY_EASY), static_cast<i32>(DIFFICULTY_NORMAL),
                                         static_cast<i32>(DIFFICULTY_HARD))),
    RosaliPimName);

// (ours, difficulty): one case each, so that CTest runs them side by side.
class NylaQuinCpuBattle : public CpuBattleTest, public ::testing::WithParamInterface<std::tuple<i32, i32>> {};

TEST_P(NylaQuinCpuBattle, AgainstEveryFighterEndRepeatAndPlayBack) {
  const auto [ours, difficulty] = GetParam();
  // The battle's number fixes its seeds, stage and colours: Nyla's battles
  // are 0-23, Quin's 24-47, eight to a difficulty.
  i32 k = ((ours == CHAR_NYLA ? 0 : 3) + (difficulty - DIFFICULTY_EASY)) * 8;
  for (i32 other = 1; other <= 8; ++other, ++k) {
    // Ours is the computer in one battle of two, the scripted player in the other.
    const bool oursIsCpu = k % 2 == 0;
    ExpectEndsRepeatsAndPlaysBack({{oursIsCpu ? other : ours, oursIsCpu ? ours : other},
                                   k % 9,
                                   {k % 2, (k / 2) % 2},
                                   difficulty,
                                   static_cast<u32>(300 + k),
                                   static_cast<u32>(57 + k),
                                   Replay("nq", k)});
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
