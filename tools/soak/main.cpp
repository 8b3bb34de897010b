// The all-pairs soak: every pair of the fighters in the roster (player 1
// against player 2, both orders, and each against itself) at every
// difficulty, versus the computer: player 1 on a seeded random pad
// sequence, player 2 the computer's. Each battle runs to its end under the
// time limit, twice, and is then played back from its saved replay; all
// three must give the same state hash on every frame.
//
//   velkyra-soak [--sample N] [--seed S] [--jobs J] [--home DIR] [--frames DIR]
//
// --sample picks N battles of the whole set (a seeded choice); --jobs runs
// J processes side by side; --home is the program folder (packs are used
// when it has them; by default a fresh folder without). One line per battle
// (fighters, difficulty, stage, frames, winner, final hash, milliseconds,
// "same" or where it first differed), then a summary. Exit status 1 when any
// battle differed. --frames writes the first run's hash of every pass, one
// file per battle, into DIR: to compare two builds frame by frame.
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "battle/battle_scene.h"
#include "battle/cpu_opponent.h"
#include "battle/player.h"
#include "core/datafiles.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "core/replay.h"
#include "core/shell.h"
#include "core/transition.h"
#include "kit/kit_internal.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr i32 kDifficulties = 3;
constexpr i32 kMaxPasses = 30000;  // far beyond a timed battle

struct Battle {
  i32 fighter[2];
  i32 difficulty;
  i32 stage;
  u32 seed;
};

// Player 1's pad: a seeded word held for 4 to 15 frames, never pause.
struct Presser {
  u32 state;
  i32 left = 0;
  PadWord word = 0;
  PadWord Next() {
    if (left-- <= 0) {
      state = state * 1103515245u + 12345u;
      word = static_cast<PadWord>((state >> 8) & 0x3FF & ~PAD_PAUSE);
      state = state * 1103515245u + 12345u;
      left = 4 + static_cast<i32>((state >> 16) % 12);
    }
    return word;
  }
};

PadWord gDeviceWord = 0;
void NoUpdate() {}
int32_t Active() { return 1; }
int16_t NoKey(uint32_t) { return 0; }
int32_t Joystick(int32_t pad, LunaJoystickState* s) {
  *s = {};
  if (pad != 0) return 0;
  const PadWord w = gDeviceWord;
  if (w & PAD_UP) s->y = -65535;
  if (w & PAD_DOWN) s->y = 65535;
  if (w & PAD_LEFT) s->x = -65535;
  if (w & PAD_RIGHT) s->x = 65535;
  static constexpr u16 kBits[7] = {PAD_SHOT, PAD_SUB, PAD_DASH, PAD_HYPER, PAD_ALT, PAD_SPECIAL, PAD_PAUSE};
  for (i32 i = 0; i < 7; ++i) s->buttons[i] = (w & kBits[i]) ? 1 : 0;
  return 1;
}

void StartKit() {
  setenv("VELKYRA_VIDEO", "null", 1);
  setenv("VELKYRA_AUDIO", "null", 1);
  setenv("VELKYRA_FAST", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!LunaStartForTests()) {
    fprintf(stderr, "velkyra-soak: the kit did not start\n");
    exit(2);
  }
  SetupGameShell();
  gPadDevices = {NoUpdate, Active, Joystick, NoKey};
  SetDefaultConfig(&gConfig);
  gConfig.soundOff = 1;
  for (PadConfig& pad : gConfig.pads)
    for (u32 i = 0; i < 7; ++i) pad.buttons[i] = i;
  SetDefaultSystemData(&gSystemData);
  WireGame();
}

// One run to the battle's end: the hash after every pass.
std::vector<u64> Play(const Battle& b, bool playback) {
  ResetBattleState();
  gPlayback = playback ? 1 : 0;
  gGameMode = MODE_VS_CPU;
  gDifficulty = b.difficulty;
  gStage = b.stage;
  for (i32 p = 0; p < 2; ++p) {
    gPlayers[p].charId = b.fighter[p];
    gPlayers[p].colour = p == 1 && b.fighter[0] == b.fighter[1] ? 1 : 0;
  }
  gCpuPadState[0] = gCpuPadState[1] = 0;
  gTransition = TransitionState{};
  SeedRandom(b.seed);
  gScene = SCENE_BATTLE;
  gSceneInit = 1;
  Presser press{b.seed * 2654435761u + 17u};
  std::vector<u64> hashes;
  for (i32 n = 0; n < kMaxPasses; ++n) {
    gDeviceWord = playback ? 0 : press.Next();
    RunSceneFrame();
    hashes.push_back(BattleStateHash());
    if (gScene != SCENE_BATTLE || gSceneInit) break;
  }
  return hashes;
}

// The first pass where two runs differ, or -1.
long FirstDifference(const std::vector<u64>& a, const std::vector<u64>& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return long(i);
  return a.size() == b.size() ? -1 : long(n);
}

std::string gFramesDir;

void WriteFrames(const Battle& b, const std::vector<u64>& hashes) {
  if (gFramesDir.empty()) return;
  const std::string name = gFramesDir + "/" + std::to_string(b.fighter[0]) + "-" + std::to_string(b.fighter[1]) + "-" +
                           std::to_string(b.difficulty) + ".txt";
  FILE* f = fopen(name.c_str(), "w");
  if (!f) return;
  for (const u64 h : hashes) fprintf(f, "%016" PRIx64 "\n", h);
  fclose(f);
}

// Runs one battle three ways; true when all agree.
bool Soak(const Battle& b) {
  const Clock::time_point start = Clock::now();
  const std::vector<u64> first = Play(b, false);
  WriteFrames(b, first);
  const i32 winner = gWinner;
  const i32 frames = gBattleFrame;
  const bool saved = WriteReplayFile("replay\\soak.rpl", false, gWinner, gPlayers[gWinner].bestComboDamage,
                                     gPlayers[gWinner].bestComboHits);
  const std::vector<u64> second = Play(b, false);
  std::vector<u64> replayed;
  if (saved && ReadReplayFile("replay\\soak.rpl") == 0) replayed = Play(b, true);
  const long again = FirstDifference(first, second);
  const long back = saved ? FirstDifference(first, replayed) : 0;
  const bool ended = first.size() < size_t(kMaxPasses);
  const long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
  char verdict[96] = "same";
  if (!ended)
    snprintf(verdict, sizeof verdict, "never-ended");
  else if (again >= 0)
    snprintf(verdict, sizeof verdict, "second-run-differs-at-pass-%ld", again);
  else if (back >= 0)
    snprintf(verdict, sizeof verdict, "replay-differs-at-pass-%ld", back);
  printf("%d %d difficulty %d stage %d frames %d winner %d hash %016" PRIx64 " ms %ld %s\n", b.fighter[0], b.fighter[1],
         b.difficulty, b.stage, frames, winner + 1, first.empty() ? 0 : first.back(), ms, verdict);
  fflush(stdout);
  return ended && again < 0 && back < 0;
}

std::vector<Battle> AllBattles(u32 seed) {
  std::vector<Battle> all;
  for (i32 a = 1; a <= kFighterCount; ++a)
    for (i32 c = 1; c <= kFighterCount; ++c)
      for (i32 d = 0; d < kDifficulties; ++d) {
        const u32 index = u32(all.size());
        all.push_back({{a, c}, d, i32(index % 9), seed * 7919u + index * 104729u + 1u});
      }
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  long sample = -1;
  u32 seed = 1;
  int jobs = 1;
  std::string home;
  bool ownHome = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i];
    if (k == "--sample")
      sample = atol(argv[i + 1]);
    else if (k == "--seed")
      seed = u32(strtoul(argv[i + 1], nullptr, 10));
    else if (k == "--frames")
      gFramesDir = argv[i + 1];
    else if (k == "--jobs")
      jobs = std::max(1, atoi(argv[i + 1]));
    else if (k == "--home")
      home = argv[i + 1];
  }
  if (home.empty()) {
    char folder[] = "/tmp/velkyra-soak-XXXXXX";
    if (!mkdtemp(folder)) return 2;
    home = folder;
    ownHome = true;
  }
  if (chdir(home.c_str()) != 0) {
    fprintf(stderr, "velkyra-soak: no folder %s\n", home.c_str());
    return 2;
  }

  std::vector<Battle> battles = AllBattles(seed);
  if (sample >= 0 && size_t(sample) < battles.size()) {
    // A seeded shuffle, the first N.
    u32 s = seed * 2246822519u + 3u;
    for (size_t i = battles.size() - 1; i > 0; --i) {
      s = s * 1103515245u + 12345u;
      std::swap(battles[i], battles[(s >> 8) % (i + 1)]);
    }
    battles.resize(size_t(sample));
  }

  const Clock::time_point start = Clock::now();
  // Each job its own process (the game's state is global), started before
  // the kit, each with its own replay folder.
  std::vector<pid_t> children;
  int job = 0;
  bool child = false;
  for (; job + 1 < jobs; ++job) {
    pid_t pid = fork();
    if (pid == 0) {
      child = true;
      break;
    }
    children.push_back(pid);
  }
  // Each job its own program folder: the replay each saves is its own.
  const std::string own = home + "/job" + std::to_string(job);
  mkdir(own.c_str(), 0755);
  setenv("VELKYRA_HOME", own.c_str(), 1);
  if (chdir(own.c_str()) != 0) return 2;
  mkdir("replay", 0755);
  StartKit();
  int differed = 0;
  for (size_t i = size_t(job); i < battles.size(); i += size_t(jobs))
    if (!Soak(battles[i])) ++differed;
  LunaShutdownForTests();
  if (child) return differed ? 1 : 0;
  for (pid_t c : children) {
    int status = 0;
    waitpid(c, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++differed;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  printf("soak: %zu battles, %s, %.1f s with %d jobs\n", battles.size(),
         differed ? "SOME DIFFERED" : "every one the same three times", seconds, jobs);
  // A folder of its own goes again unless it holds a replay that differed.
  if (ownHome && !differed) {
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  }
  return differed ? 1 : 0;
}
