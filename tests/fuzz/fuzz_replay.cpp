// Replay files: read as the game reads them, and what it accepts played back
// for up to 300 battle frames, as the replay tool plays it.
#include "app/game.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/datafiles.h"
#include "core/game.h"
#include "core/pad.h"
#include "core/replay.h"
#include "core/shell.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
void NoUpdate() {}
int32_t Inactive() { return 0; }
int32_t NoJoystick(int32_t, LunaJoystickState*) { return 0; }
int16_t NoKey(uint32_t) { return 0; }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartKit();
  SetupGameShell();
  gPadDevices = {NoUpdate, Inactive, NoJoystick, NoKey};
  SetDefaultConfig(&gConfig);
  gConfig.soundOff = 1;
  WireGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile("input.rpl", data, size);
  if (ReadReplayFile("input.rpl") != 0) return 0;
  StartPlayback(gReplay.header);
  bool ended = false;
  for (int frame = 0; frame < 300 && !ended; ++frame) {
    RunSceneFrame();
    ended = gScene != SCENE_BATTLE || gSceneInit;
  }
  if (!ended) ReleaseBattleAssets();
  LunaClearDrawLog();
  return 0;
}
