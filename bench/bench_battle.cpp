// Battle frames per second headless (null video and audio, no pacing).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "app/game.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/datafiles.h"
#include "core/game.h"
#include "core/pad.h"
#include "kit/kit_internal.h"

namespace {
// These four fill gPadDevices in StartKit: a pad that reports itself active but has no joystick
// and no key down, so no real device can steer a measured battle.
void NoUpdate() {}
int32_t Active() { return 1; }
int32_t NoJoystick(int32_t, LunaJoystickState*) { return 0; }
int16_t NoKey(uint32_t) { return 0; }

bool StartKit() {
  // The static runs the lambda once per process, so both benchmarks share one kit. A failure is
  // remembered too: later calls return false without trying again.
  static const bool started = [] {
    setenv("VELKYRA_VIDEO", "null", 1);
    setenv("VELKYRA_AUDIO", "null", 1);
    setenv("VELKYRA_FAST", "1", 1);
    // The last argument 0 keeps a value the caller has already set, unlike the three settings
    // above, which are forced.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!LunaStartForTests()) return false;
    atexit(LunaShutdownForTests);  // the kit's threads end before the process
    gPadDevices = {NoUpdate, Active, NoJoystick, NoKey};
    SetDefaultConfig(&gConfig);
    gConfig.soundOff = 1;
    WireGame();
    return true;
  }();
  return started;
}

void StartBattle(i32 mode) {
  gGameMode = mode;
  gPlayback = 0;
  gPlayers[0].charId = CHAR_ROSALI;
  gPlayers[1].charId = CHAR_PIM;
  gStage = STAGE_MOON;
  gScene = SCENE_BATTLE;
  // Asks for the scene to be set up anew. The loops below also read this flag, together with
  // gScene, to notice that a battle has ended.
  gSceneInit = 1;
}

// Whole battles by time over, restarted as they end.
void BM_BattleFrames(benchmark::State& state) {
  if (!StartKit()) {
    state.SkipWithError("kit did not start");
    return;
  }
  StartBattle(static_cast<i32>(state.range(0)));
  for (auto _ : state) {
    RunSceneFrame();
    // The restart happens inside the timed loop, so setting up each following battle counts
    // towards the figures.
    if (gScene != SCENE_BATTLE || gSceneInit) StartBattle(static_cast<i32>(state.range(0)));
  }
  // One iteration runs one frame, so items per second are frames per second.
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items = battle frames");
}
BENCHMARK(BM_BattleFrames)->Arg(MODE_VERSUS)->Arg(MODE_VS_CPU);

// Versus-computer battles of the given pair (player 1, the computer).
void BM_BattleFramesOfPair(benchmark::State& state) {
  if (!StartKit()) {
    state.SkipWithError("kit did not start");
    return;
  }
  auto start = [&] {
    StartBattle(MODE_VS_CPU);
    // StartBattle writes its own pair of characters, so the wanted pair must be set after it, at
    // every restart.
    gPlayers[0].charId = static_cast<i32>(state.range(0));
    gPlayers[1].charId = static_cast<i32>(state.range(1));
  };
  start();
  for (auto _ : state) {
    RunSceneFrame();
    if (gScene != SCENE_BATTLE || gSceneInit) start();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items = battle frames");
}
BENCHMARK(BM_BattleFramesOfPair)
    ->Args({CHAR_MIRELA, CHAR_EKU})
    ->Args({CHAR_MIRELA, CHAR_VESSA})
    ->Args({CHAR_MIRELA, CHAR_TOVA})
    ->Args({CHAR_EKU, CHAR_VESSA})
    ->Args({CHAR_TOVA, CHAR_EKU})
    ->Args({CHAR_VESSA, CHAR_TOVA});
}  // namespace
