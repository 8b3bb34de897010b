// The two versions of each saved file that tests/programs/save_loop.cpp
// alternates between, so that a test can tell a whole file of either
// version from a cut or mixed one.
#pragma once

#include "core/datafiles.h"
#include "core/replay.h"

namespace SaveLoopImages {

constexpr int kReplayFrames = 600;  // times the version

// Fills gConfig, gSystemData, gRanking and gReplay with version 1 or 2.
inline void Fill(int version) {
  SetDefaultConfig(&gConfig);
  gConfig.port = static_cast<u16>(50000 + version);
  SetDefaultSystemData(&gSystemData);
  gSystemData.extraOpen = static_cast<u8>(version);
  for (auto& table : gRanking) SetDefaultRanking(table);
  gRanking[0][0].score = 100000 * version;
  const i32 characters[2] = {1, 2}, colours[2] = {0, 0};
  BeginReplayRecording(characters, colours, 1, 0, 0, version);
  for (int f = 0; f < kReplayFrames * version; ++f) {
    gReplay.words[0].push_back(static_cast<u16>((f * version) & 0x3FF));
    gReplay.words[1].push_back(static_cast<u16>((f + version) & 0x3FF));
  }
}

}  // namespace SaveLoopImages
