// Whole versus-computer battles for the computer-opponent tests: player 1 on
// a seeded script of pad words, player 2 the computer, every pass recorded
// (battle frame, applied words, state hash) so that two runs and a playback
// can be compared frame by frame, in-process and in the replay program.
#pragma once

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/game.h"
#include "battle/battle_scene.h"
#include "battle/cpu_opponent.h"
#include "core/mathutil.h"
#include "core/replay.h"
#include "tests/battle_harness.h"
#include "core/pad.h"

namespace cpubattle {

// Player 1's scripted pad: a fresh word every frame.
struct Script {
  u32 state;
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

// Runs the battle scene until it is left (at most 12000 passes); without a
// script player 1's device is silent (a playback). afterPass, when given,
// sees every pass.
inline std::vector<FrameRecord> Play(Script* script, void (*afterPass)() = nullptr) {
  std::vector<FrameRecord> out;
  for (i32 n = 0; n < 12000; ++n) {
    harness::gDeviceWord[0] = script ? script->Next() : 0;
    harness::gDeviceWord[1] = 0;
    RunSceneFrame();
    i32 f = 0;
    u64 h = 0;
    EXPECT_TRUE(BattleTraceState(&f, &h));
    out.push_back({f, {gPadWords[0], gPadWords[1]}, h});
    if (afterPass) afterPass();
    if (gScene != SCENE_BATTLE || gSceneInit) break;
  }
  return out;
}

// The replay program, a fresh process, plays the saved replay: its last line
// must be the summary of the battle's last pass.
inline void ExpectReplayProgramEndsAs(const std::string& path, i32 winner, const FrameRecord& last) {
  const std::string command = std::string(VELKYRA_BIN_DIR) + "/velkyra-replay --trace " + path;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string line;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) line = buffer;
  EXPECT_EQ(pclose(pipe), 0);
  char summary[128];
  snprintf(summary, sizeof summary, "winner %d frames %d hash %016" PRIx64 "\n", winner + 1, last.battleFrame,
           last.hash);
  EXPECT_EQ(line, summary) << path;
}

// One battle: its fighters, stage and colours, difficulty, the seed of the
// generator and of player 1's script, and the replay file it saves.
struct Battle {
  i32 characters[2];
  i32 stage;
  i32 colours[2];
  i32 difficulty;
  u32 seed, script;
  std::string replay;  // in the test's home
};

class CpuBattleTest : public harness::BattleTest {
 protected:
  // The battle runs to its end twice with the same record, then plays back
  // from its replay to the same record, in-process and in the replay
  // program. afterPass sees every pass; afterRun runs after each of the two
  // runs, before the next starts.
  static void ExpectEndsRepeatsAndPlaysBack(const Battle& b, void (*afterPass)() = nullptr,
                                            const std::function<void()>& afterRun = {}) {
    SCOPED_TRACE(std::to_string(b.characters[0]) + " vs computer " + std::to_string(b.characters[1]) + ", difficulty " +
                 std::to_string(b.difficulty) + ", " + b.replay);
    gConfig.noTimeLimit = 0;
    std::vector<FrameRecord> runs[2];
    for (i32 run = 0; run < 2; ++run) {
      gDifficulty = b.difficulty;
      gCpuPadState[0] = gCpuPadState[1] = static_cast<u16>(run * 0x1FF);
      SeedRandom(b.seed);
      Script script{b.script};
      Start(MODE_VS_CPU, b.characters[0], b.characters[1], b.stage, b.colours[0], b.colours[1]);
      runs[run] = Play(&script, afterPass);
      ASSERT_NE(gScene, SCENE_BATTLE) << "the battle did not end";
      EXPECT_GT(gBattleFrame, 200);
      EXPECT_TRUE(gPlayers[0].life == 0 || gPlayers[1].life == 0 || gTimeLeft <= 0);
      if (afterRun) afterRun();
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[0][i], runs[1][i]) << "pass " << i;

    const std::string path = home_->string() + "/" + b.replay;
    ASSERT_TRUE(WriteReplayFile(path.c_str(), false, gWinner, gPlayers[gWinner].bestComboDamage,
                                gPlayers[gWinner].bestComboHits));
    ASSERT_EQ(ReadReplayFile(path.c_str()), 0);
    EXPECT_EQ(gReplay.header.difficulty, b.difficulty);
    EXPECT_EQ(gReplay.header.character[0], b.characters[0]);
    EXPECT_EQ(gReplay.header.character[1], b.characters[1]);
    // The held pads of the generic routines are not part of a replay; the
    // first frame re-rolls them, so what earlier battles left there does
    // not matter.
    gCpuPadState[0] = gCpuPadState[1] = 0xFFFF;
    gDifficulty = gReplay.header.difficulty;
    SeedRandom(1);
    gPlayback = 1;
    Start(gReplay.header.mode, gReplay.header.character[0], gReplay.header.character[1], gReplay.header.stage,
          gReplay.header.colour[0], gReplay.header.colour[1]);
    const auto played = Play(nullptr, afterPass);
    gPlayback = 0;
    ASSERT_EQ(played.size(), runs[0].size());
    for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], runs[0][i]) << "replay pass " << i;

    // The replay program, a fresh process, ends on the same frame and hash.
    ExpectReplayProgramEndsAs(path, gWinner, runs[0].back());
  }
};

}  // namespace cpubattle
