// Whole versus-computer battles for the computer-opponent tests: player 1 on
// a seeded script of pad words, player 2 the computer, every pass recorded
// (battle frame, applied words, state hash) so that two runs and a playback
// can be compared frame by frame.
#pragma once

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "app/game.h"
#include "battle/battle_scene.h"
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

}  // namespace cpubattle
