// Recorded battles that must keep their course: each replay in
// tests/data/golden is played by velkyra-replay and every frame's state hash
// is compared with the hashes recorded beside it. A change that moves any
// battle by one unit in the last place shows here, with the frame.
//
// The recorder (disabled; run it with --gtest_also_run_disabled_tests and
// VELKYRA_GOLDEN_OUT=DIR) plays the scenarios live, saves their replays,
// checks that the replay program reproduces the live hashes and writes them.
// Record anew only when a battle's course is meant to change.
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "battle/cpu_opponent.h"
#include "fighters/eku.h"
#include "fighters/mirela.h"
#include "fighters/rosali.h"
#include "tests/battle_harness.h"
#include "core/mathutil.h"
#include "app/game.h"

namespace {

using harness::BattleTest;
using harness::gDeviceWord;

struct Scenario {
  const char* name;
  i32 mode;
  i32 fighter[2];
  i32 colour[2];
  i32 stage;
  i32 difficulty;
  u8 noTimeLimit;
  i32 maxPasses;
};

// Every mode, every fighter, both colours, several stages and each difficulty.
constexpr Scenario kScenarios[] = {
    {"practice_mirela_tova", MODE_PRACTICE, {1, 2}, {0, 1}, 0, DIFFICULTY_NORMAL, 0, 2400},
    {"versus_eku_rosali", MODE_VERSUS, {3, 4}, {1, 0}, 4, DIFFICULTY_NORMAL, 0, 3600},
    {"versus_mirela_mirela_nolimit", MODE_VERSUS, {1, 1}, {0, 0}, 1, DIFFICULTY_NORMAL, 1, 3000},
    {"vscpu_mirela_pim_normal", MODE_VS_CPU, {1, 5}, {0, 0}, 2, DIFFICULTY_NORMAL, 0, 3600},
    {"vscpu_vessa_mirela_hard", MODE_VS_CPU, {6, 1}, {0, 1}, 7, DIFFICULTY_HARD, 0, 3600},
    {"vscpu_quin_nyla_easy", MODE_VS_CPU, {8, 7}, {1, 1}, 5, DIFFICULTY_EASY, 0, 3600},
    {"vscpu_tova_rosali_normal", MODE_VS_CPU, {2, 4}, {0, 0}, 6, DIFFICULTY_NORMAL, 0, 3600},
    {"arcade_mirela_quin_hard", MODE_ARCADE, {1, 8}, {0, 0}, 8, DIFFICULTY_HARD, 0, 3600},
    {"network_nyla_mirela", MODE_NETWORK, {7, 1}, {0, 1}, 3, DIFFICULTY_NORMAL, 0, 3600},
};

std::string GoldenPath(const Scenario& s, const char* ext) {
  return std::string(VELKYRA_TEST_DATA) + "/golden/" + s.name + ext;
}

// Pad words held for a few frames at a time, so dashes last and charges fill.
struct Presser {
  u32 state;
  PadWord word = 0;
  i32 left = 0;
  u32 Roll() {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  }
  PadWord Next() {
    if (left-- <= 0) {
      word = static_cast<PadWord>(Roll() & 0x37F);  // everything but pause
      left = static_cast<i32>(Roll() % 24);
    }
    return word;
  }
};

// The replay program's hash of every battle pass, at most frames of them.
std::vector<std::string> ToolHashes(const std::string& replay, size_t frames) {
  std::vector<std::string> out;
  const std::string command = std::string(VELKYRA_BIN_DIR) + "/velkyra-replay --trace --frames " +
                              std::to_string(frames) + " " + replay;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char line[256];
  while (fgets(line, sizeof line, pipe)) {
    int frame = 0;
    unsigned w0 = 0, w1 = 0;
    char hash[32] = {};
    if (sscanf(line, "%d %x %x %20s", &frame, &w0, &w1, hash) == 4) out.push_back(hash);
  }
  pclose(pipe);
  return out;
}

// The recorded hashes: one little-endian 64-bit word per pass, as text.
std::vector<std::string> ReadHashes(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path, std::ios::binary);
  unsigned char b[8];
  while (in.read(reinterpret_cast<char*>(b), sizeof b)) {
    u64 v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | b[i];
    char text[32];
    snprintf(text, sizeof text, "%016" PRIx64, v);
    out.push_back(text);
  }
  return out;
}

class GoldenReplays : public BattleTest {};

TEST_F(GoldenReplays, EveryRecordedBattlePlaysBackWithTheSameHashOnEveryFrame) {
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.name);
    const std::vector<std::string> expected = ReadHashes(GoldenPath(s, ".hashes"));
    ASSERT_GT(expected.size(), 200u);
    const std::vector<std::string> played = ToolHashes(GoldenPath(s, ".rpl"), expected.size());
    ASSERT_EQ(played.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(played[i], expected[i]) << "first change at pass " << i;
  }
}

TEST_F(GoldenReplays, DISABLED_Record) {
  const char* out = getenv("VELKYRA_GOLDEN_OUT");
  ASSERT_NE(out, nullptr) << "set VELKYRA_GOLDEN_OUT to the folder to write";
  u32 seed = 7;
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.name);
    gDifficulty = s.difficulty;
    gConfig.noTimeLimit = s.noTimeLimit;
    gCpuPadState[0] = gCpuPadState[1] = 0;
    SeedRandom(seed);
    Presser press[2] = {{seed * 31u + 1u}, {seed * 17u + 5u}};
    seed += 11;
    Start(s.mode, s.fighter[0], s.fighter[1], s.stage, s.colour[0], s.colour[1]);
    std::vector<u64> live;
    for (i32 n = 0; n < s.maxPasses; ++n) {
      gDeviceWord[0] = press[0].Next();
      gDeviceWord[1] = press[1].Next();
      RunSceneFrame();
      live.push_back(BattleStateHash());
      if (gScene != SCENE_BATTLE || gSceneInit) break;
    }
    const std::string replay = std::string(out) + "/" + s.name + ".rpl";
    ASSERT_TRUE(WriteReplayFile(replay.c_str(), false, gWinner, gPlayers[gWinner].bestComboDamage,
                                gPlayers[gWinner].bestComboHits));
    const std::vector<std::string> played = ToolHashes(replay, live.size());
    ASSERT_EQ(played.size(), live.size());
    std::ofstream hashes(std::string(out) + "/" + s.name + ".hashes", std::ios::binary);
    for (size_t i = 0; i < live.size(); ++i) {
      char text[32];
      snprintf(text, sizeof text, "%016" PRIx64, live[i]);
      ASSERT_EQ(played[i], text) << "the replay program parts from the live battle at pass " << i;
      unsigned char b[8];
      for (int k = 0; k < 8; ++k) b[k] = static_cast<unsigned char>(live[i] >> (8 * k));
      hashes.write(reinterpret_cast<const char*>(b), sizeof b);
    }
    printf("%s: %zu passes, winner %d\n", s.name, live.size(), gWinner + 1);
  }
  gConfig.noTimeLimit = 0;
}

}  // namespace
