// velkyra-replay FILE [--trace] [--shots DIR [--every N]] [--frames N]: plays a replay
// headless and prints the winner, the frames played and the final battle
// state hash; with --trace one line per battle frame before that. With
// --shots it draws through the OpenGL backend (offscreen when no display is
// chosen) and writes a screenshot every N frames (default 60) into DIR.
// --frames stops after that many frames.
#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "battle/battle_end.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/datafiles.h"
#include "core/game.h"
#include "core/pad.h"
#include "core/replay.h"
#include "app/game.h"
#include "core/shell.h"
#include "kit/kit_internal.h"
#include "kit/luna.h"

namespace {
// No devices: the viewer presses nothing, so the replay alone drives the battle.
void NoUpdate() {}
int32_t Inactive() { return 0; }
int32_t NoJoystick(int32_t, LunaJoystickState*) { return 0; }
int16_t NoKey(uint32_t) { return 0; }

int Usage() {
  fprintf(stderr, "usage: velkyra-replay FILE [--trace] [--shots DIR [--every N]] [--frames N]\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  const char* path = nullptr;
  const char* shots = nullptr;
  long every = 60;
  long maxFrames = -1;
  bool trace = false;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--trace") == 0) {
      trace = true;
    } else if (strcmp(argv[i], "--shots") == 0 && i + 1 < argc) {
      shots = argv[++i];
    } else if (strcmp(argv[i], "--every") == 0 && i + 1 < argc) {
      char* end = nullptr;
      every = strtol(argv[++i], &end, 10);
      if (*end || every < 1) return Usage();
    } else if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      char* end = nullptr;
      maxFrames = strtol(argv[++i], &end, 10);
      if (*end || maxFrames < 1) return Usage();
    } else if (argv[i][0] == '-' || path) {
      return Usage();
    } else {
      path = argv[i];
    }
  }
  if (!path) return Usage();

  // The shots folder, named absolutely before the kit enters the program folder.
  std::string shotFolder;
  if (shots) {
    mkdir(shots, 0755);
    char* dir = realpath(shots, nullptr);
    if (!dir) {
      fprintf(stderr, "velkyra-replay: cannot write into %s\n", shots);
      return 1;
    }
    shotFolder = dir;
    free(dir);
    unsetenv("VELKYRA_VIDEO");
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  } else {
    setenv("VELKYRA_VIDEO", "null", 1);
  }
  setenv("VELKYRA_AUDIO", "null", 1);
  setenv("VELKYRA_FAST", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  // The kit may change the current folder: name the file absolutely first.
  char* full = realpath(path, nullptr);
  if (!full) {
    fprintf(stderr, "velkyra-replay: cannot open %s\n", path);
    return 1;
  }
  kit::GetSettings().noJoysticks = true;
  if (!LunaStartForTests()) {
    fprintf(stderr, "velkyra-replay: the kit did not start\n");
    free(full);
    return 1;
  }
  const i32 read = ReadReplayFile(full);
  free(full);
  if (read != 0) {
    fprintf(stderr, "velkyra-replay: cannot play %s\n", path);
    LunaShutdownForTests();
    return 1;
  }
  // The game's start-up drawing state: black picture, depth surface, camera.
  SetupGameShell();
  gPadDevices = {NoUpdate, Inactive, NoJoystick, NoKey};
  SetDefaultConfig(&gConfig);
  gConfig.soundOff = 1;
  WireGame();

  StartPlayback(gReplay.header);

  // Past the recorded frames the input is 0; a battle without a time limit
  // may then never end, so stop a while after the record does.
  const size_t recorded = gReplay.words[0].size();
  const i64 limit = maxFrames > 0 ? maxFrames : static_cast<i64>(recorded) + 20000;
  i64 loops = 0;
  bool ended = false;
  while (loops < limit) {
    RunSceneFrame();
    ++loops;
    if (!shotFolder.empty() && loops % every == 0) {
      char name[64];
      snprintf(name, sizeof name, "/shot%06" PRId64 ".bmp", loops);
      LunaSaveScreenshot((shotFolder + name).c_str());
    }
    if (trace) printf("%d %04x %04x %016" PRIx64 "\n", gBattleFrame, gPadWords[0], gPadWords[1], BattleStateHash());
    if (gScene != SCENE_BATTLE || gSceneInit) {
      ended = true;
      break;
    }
  }
  if (ended)
    printf("winner %d frames %d hash %016" PRIx64 "\n", gWinner + 1, gBattleFrame, BattleStateHash());
  else
    printf("winner none frames %d hash %016" PRIx64 "\n", gBattleFrame, BattleStateHash());
  fflush(stdout);
  LunaShutdownForTests();
  return 0;
}
