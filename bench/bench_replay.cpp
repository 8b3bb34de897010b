// Replay verification speed: a recorded full timed battle played back the way
// velkyra-replay plays it (null video and audio), against its battle logic
// alone. The counter x_real_time is battle seconds (60 frames each) per
// second of wall time, per_frame the wall time of one frame. VELKYRA_BENCH_REPLAY names another replay file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game.h"
#include "battle/battle_end.h"
#include "battle/battle_input.h"
#include "battle/battle_scene.h"
#include "battle/bullets.h"
#include "battle/collisions.h"
#include "battle/effects.h"
#include "battle/fighter.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/audio.h"
#include "core/datafiles.h"
#include "core/game.h"
#include "core/pad.h"
#include "core/replay.h"
#include "core/shell.h"
#include "kit/kit_internal.h"
#include "tools/packs/standin.h"

namespace {

void NoUpdate() {}
int32_t Inactive() { return 0; }
int32_t NoJoystick(int32_t, LunaJoystickState*) { return 0; }
int16_t NoKey(uint32_t) { return 0; }

std::filesystem::path gHome;

void Stop() {
  LunaShutdownForTests();
  std::filesystem::remove_all(gHome);
}

std::string ReplayPath() {
  if (const char* path = getenv("VELKYRA_BENCH_REPLAY")) return path;
  // The longest computer battle of the golden set: time over at 8,201 frames.
  return (std::filesystem::path(__FILE__).parent_path().parent_path() /
          "tests/data/golden/vscpu_tova_rosali_normal.rpl")
      .string();
}

// The kit as velkyra-replay starts it, the replay read; false when either fails.
bool Start() {
  static const bool started = [] {
    const std::string replay = std::filesystem::absolute(ReplayPath()).string();
    gHome = std::filesystem::temp_directory_path() / ("velkyra-bench-replay-" + std::to_string(getpid()));
    std::filesystem::create_directories(gHome);
    RunStandin(gHome.string());
    setenv("VELKYRA_HOME", gHome.c_str(), 1);
    setenv("VELKYRA_VIDEO", "null", 1);
    setenv("VELKYRA_AUDIO", "null", 1);
    setenv("VELKYRA_FAST", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!LunaStartForTests()) return false;
    atexit(Stop);  // the sound thread ends before the statics go
    if (ReadReplayFile(replay.c_str()) != 0) return false;
    SetupGameShell();
    gPadDevices = {NoUpdate, Inactive, NoJoystick, NoKey};
    SetDefaultConfig(&gConfig);
    gConfig.soundOff = 1;
    WireGame();
    return true;
  }();
  return started;
}

// Scene frames until the battle scene ends, as velkyra-replay counts them.
i64 PlayToTheEnd() {
  const i64 limit = static_cast<i64>(gReplay.words[0].size()) + 20000;
  i64 loops = 0;
  while (loops < limit) {
    RunSceneFrame();
    ++loops;
    if (gScene != SCENE_BATTLE || gSceneInit) break;
  }
  return loops;
}

void Report(benchmark::State& state, i64 frames) {
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(frames) / 60.0,
                                                     benchmark::Counter::kIsIterationInvariantRate);
  state.counters["per_frame"] = benchmark::Counter(static_cast<double>(frames),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// The whole playback: battle start (pictures, models), every frame, the end.
void BM_ReplayPlayback(benchmark::State& state) {
  if (!Start()) return state.SkipWithError("kit or replay did not start");
  i64 frames = 0;
  for (auto _ : state) {
    StartPlayback(gReplay.header);
    frames = PlayToTheEnd();
  }
  Report(state, frames);
}
BENCHMARK(BM_ReplayPlayback)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frames of the playback without the battle start.
void BM_ReplayFrames(benchmark::State& state) {
  if (!Start()) return state.SkipWithError("kit or replay did not start");
  i64 frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    StartPlayback(gReplay.header);
    RunSceneFrame();  // the start and the first frame
    state.ResumeTiming();
    frames = PlayToTheEnd() + 1;
  }
  Report(state, frames);
}
BENCHMARK(BM_ReplayFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// The battle frame's logic with the drawing step left out, fed the replay's
// words, for as many frames as the playback runs (the end of the battle is
// not looked for: without drawing neither transition nor announcement moves).
// A copy of the scene's steps, not a call, so that the bench also builds on
// earlier trees and gives their figures in the same run.
void LogicFrame() {
  ResetSoundEffectFlags();
  UpdateBgm();
  if (gCountdown > 0) gCountdown -= 1;
  if (gZoom > 1.0f) {
    gZoom = gZoom - 0.02f;
    if (gZoom < 1.0f) gZoom = 1.0f;
  } else if (gZoom < 1.0f) {
    gZoom = gZoom + 0.02f;
    if (gZoom > 1.0f) gZoom = 1.0f;
  }
  ReadBattleInput(0);
  ReadBattleInput(1);
  ReadPad(0, &gPlayers[0].devicePad);
  ReadPad(1, &gPlayers[1].devicePad);
  ClearHitAreas();
  SyncPlayerInput(0);
  SyncPlayerInput(1);
  UpdatePlayer(0);
  UpdatePlayer(1);
  for (i32 p = 0; p < 2; ++p)
    if (const auto update = FighterOfPlayer(p).updateSatellites) update(p);
  UpdateBullets();
  UpdateHeavyBullets();
  UpdateEffects();
  UpdateSparks();
  RunCollisions();
  gBattleFrame += 1;
  if (gBattleFrame % kFramesPerSecondTick == 0 && gTimeLeft < kNoTimeLimit && gTimeLeft > 0) gTimeLeft -= 1;
}

void BM_ReplayLogicOnly(benchmark::State& state) {
  if (!Start()) return state.SkipWithError("kit or replay did not start");
  StartPlayback(gReplay.header);
  const i64 frames = PlayToTheEnd();
  for (auto _ : state) {
    state.PauseTiming();
    StartPlayback(gReplay.header);
    RunSceneFrame();
    state.ResumeTiming();
    for (i64 i = 1; i < frames; ++i) LogicFrame();
    state.PauseTiming();
    ExitBattleScene();  // the pictures and models go, as at the playback's end
    state.ResumeTiming();
  }
  Report(state, frames);
}
BENCHMARK(BM_ReplayLogicOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
