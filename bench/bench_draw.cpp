// The battle drawing step through whichever video backend the environment
// picks: VELKYRA_VIDEO=null for the kit's own cost, SDL_VIDEODRIVER=offscreen
// (VELKYRA_VIDEO unset) for OpenGL.
//
// Counters, per frame: main_cpu_ms is the drawing thread's own CPU time (what
// the game loop pays), process_cpu_ms the whole process's (the renderer's
// threads too), both with the frames before and after waited for so no work
// leaks in or out. On Mesa's llvmpipe the cases with renderer_threads=1
// restart the kit with LP_NUM_THREADS=1: their wall time is a frame on one
// rasterising thread.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game.h"
#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/bullets.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/datafiles.h"
#include "core/game.h"
#include "core/pad.h"
#include "core/shell.h"
#include "kit/kit_internal.h"
#include "tools/packs/standin.h"

namespace {

std::filesystem::path gHome;
int gKitThreads = -1;  // LP_NUM_THREADS the running kit started with; -1 not started

void NoUpdate() {}
int32_t Active() { return 1; }
int32_t NoJoystick(int32_t, LunaJoystickState*) { return 0; }
int16_t NoKey(uint32_t) { return 0; }

void StopKit() {
  if (gKitThreads >= 0) LunaShutdownForTests();
  gKitThreads = -1;
  std::filesystem::remove_all(gHome);
}

// The renderer reads its thread count when its context is made, so a
// different count means a fresh kit. threads 0: the renderer's own choice.
void StartKit(int threads) {
  if (gKitThreads == threads) return;
  if (gHome.empty()) {
    gHome = std::filesystem::temp_directory_path() / ("velkyra-bench-draw-" + std::to_string(getpid()));
    std::filesystem::create_directories(gHome);
    RunStandin(gHome.string());
    setenv("VELKYRA_HOME", gHome.c_str(), 1);
    setenv("VELKYRA_AUDIO", "null", 1);
    setenv("VELKYRA_FAST", "1", 1);
  }
  if (gKitThreads >= 0) LunaShutdownForTests();
  if (threads > 0)
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
  else
    unsetenv("LP_NUM_THREADS");
  LunaStartForTests();
  static bool first = true;
  if (first) {
    // The sound thread must be joined before the statics the start made go.
    atexit(StopKit);
    SetupGameShell();
  }
  first = false;
  gKitThreads = threads;
  LunaEnableDrawLog(false);
  gPadDevices = {NoUpdate, Active, NoJoystick, NoKey};
  SetDefaultConfig(&gConfig);
  gConfig.soundOff = 1;
  WireGame();
}

// Threads of this process named by llvmpipe's rasteriser.
int RendererThreads() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
      std::string name;
      std::getline(comm, name);
      if (name.rfind("llvmpipe", 0) == 0) ++n;
    }
    closedir(d);
  }
  return n;
}

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// CPU clocks around a measured loop; reading the frame back waits for the
// renderer to finish what was queued.
struct CpuClocks {
  double thread0 = 0, process0 = 0;
  void Start() {
    LunaReadFrame();
    thread0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
    process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
  }
  void Stop(benchmark::State& state) {
    LunaReadFrame();
    const double thread = Seconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
    const double process = Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
    state.counters["main_cpu_ms"] = benchmark::Counter(thread * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["process_cpu_ms"] = benchmark::Counter(process * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["renderer_threads"] = RendererThreads();
  }
  // Work between measured frames (a new battle) left out of both clocks.
  template <class F>
  void Leave(F&& work) {
    const double thread = Seconds(CLOCK_THREAD_CPUTIME_ID), process = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    work();
    LunaReadFrame();
    thread0 += Seconds(CLOCK_THREAD_CPUTIME_ID) - thread;
    process0 += Seconds(CLOCK_PROCESS_CPUTIME_ID) - process;
  }
};

void StartCrowdedBattle() {
  ReleaseBattleAssets();
  ResetBattleState();
  gGameMode = MODE_VERSUS;
  gStage = STAGE_MOON;
  gPlayers[0].charId = CHAR_MIRELA;
  gPlayers[1].charId = CHAR_TOVA;
  InitBattleScene();
  for (i32 p = 0; p < 2; ++p) {
    gPlayers[p].gauge = 3.0f;
    gPlayers[p].comboDamage = 2500;
    gPlayers[p].comboHits = 20;
    gPlayers[p].comboTimer = 50;
  }
  for (i32 i = 0; i < 300; ++i) {
    Bullet b{};
    b.kind = 101;
    b.owner = i % 2;
    b.pos[0] = static_cast<f32>(i % 30) * 20.0f - 300.0f;
    b.pos[1] = static_cast<f32>(i / 30) * 30.0f - 150.0f;
    b.angle = static_cast<f32>(i) * 0.1f;
    gBullets.push_back(b);
  }
  for (i32 i = 0; i < 40; ++i) {
    HeavyBullet h{};
    h.kind = 310;
    h.owner = i % 2;
    gHeavyBullets.push_back(h);
  }
  for (i32 i = 0; i < 100; ++i) {
    Effect e{};
    e.kind = 21;
    e.alpha = e.size = 1.0f;
    gEffects.push_back(e);
  }
  const f32 at[2] = {0.0f, 0.0f};
  SpawnSparks(27, 200, 0.0f, at);
}

const char* BackendName() { return kit::Video().IsNull() ? "null backend" : "OpenGL"; }

// 300 bullets, 40 heavy bullets, 100 effects, 200 sparks on stage 7 with
// both gauges full and combos showing; the drawing step only. With one
// renderer thread too: what the process spends beyond that is the
// renderer's own cost of sharing the frame out.
void BM_CrowdedBattleDraw(benchmark::State& state) {
  StartKit(static_cast<int>(state.range(0)));
  StartCrowdedBattle();
  state.SetLabel(BackendName());
  CpuClocks clocks;
  clocks.Start();
  for (auto _ : state) DrawBattleScene();
  clocks.Stop(state);
}
BENCHMARK(BM_CrowdedBattleDraw)->ArgName("renderer_threads")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Mirela against the computer's Tova on the stage: the battle scene starts
// with the next frame.
void EnterBattle(i32 stage) {
  ReleaseBattleAssets();
  ResetBattleState();
  gGameMode = MODE_VS_CPU;
  gPlayback = 0;
  gPlayers[0].charId = CHAR_MIRELA;
  gPlayers[1].charId = CHAR_TOVA;
  gPlayers[0].colour = 0;
  gPlayers[1].colour = 1;
  gStage = stage;
  gScene = SCENE_BATTLE;
  gSceneInit = 1;
}

// A battle against the computer on the stage, past its countdown: whole
// frames (the rules, the drawing) with each frame read back, as a window's
// presentation waits for it. Restarted as it ends.
void BM_BattleFrame(benchmark::State& state) {
  const i32 stage = static_cast<i32>(state.range(0));
  StartKit(static_cast<int>(state.range(1)));
  auto start = [&] {
    EnterBattle(stage);
    for (i32 i = 0; i < 100000 && (gSceneInit || gBattleFrame < 240); ++i) {
      RunSceneFrame();
      if (gScene != SCENE_BATTLE) break;
    }
  };
  start();
  state.SetLabel(BackendName());
  CpuClocks clocks;
  clocks.Start();
  for (auto _ : state) {
    RunSceneFrame();
    LunaReadFrame();
    if (gScene != SCENE_BATTLE || gSceneInit) {
      state.PauseTiming();
      clocks.Leave(start);
      state.ResumeTiming();
    }
  }
  clocks.Stop(state);
}
// Every stage on the renderer's own threads, then on one.
BENCHMARK(BM_BattleFrame)
    ->ArgNames({"stage", "renderer_threads"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {0}})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {1}})
    ->Unit(benchmark::kMillisecond);

// Not a timing: with VELKYRA_FRAME_HASHES naming a file, every frame of a
// battle on each stage and of the crowded scene is read back and its hash
// written there, one line a frame, to compare two builds' pixels.
void BM_FrameHashes(benchmark::State& state) {
  const char* path = std::getenv("VELKYRA_FRAME_HASHES");
  if (!path) {
    state.SkipWithError("VELKYRA_FRAME_HASHES names no file");
    for (auto _ : state) {
    }
    return;
  }
  StartKit(0);
  std::ofstream out(path);
  auto hash = [] {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t p : LunaReadFrame()) h = (h ^ p) * 1099511628211ull;
    return h;
  };
  for (auto _ : state) {
    for (i32 stage = 0; stage <= 8; ++stage) {
      EnterBattle(stage);
      for (i32 i = 0; i < 900; ++i) {
        RunSceneFrame();
        out << "stage " << stage << " frame " << i << ' ' << std::hex << hash() << std::dec << '\n';
        if (gScene != SCENE_BATTLE) break;
      }
    }
    StartCrowdedBattle();
    for (i32 i = 0; i < 30; ++i) {
      DrawBattleScene();
      out << "crowded frame " << i << ' ' << std::hex << hash() << std::dec << '\n';
    }
  }
}
BENCHMARK(BM_FrameHashes)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
