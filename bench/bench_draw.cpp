// The battle drawing step with crowded lists, through whichever video
// backend the environment picks: VELKYRA_VIDEO=null for the kit's own cost,
// SDL_VIDEODRIVER=offscreen (VELKYRA_VIDEO unset) for OpenGL.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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
#include "core/shell.h"
#include "kit/kit_internal.h"
#include "tools/packs/standin.h"

namespace {

std::filesystem::path gHome;

void StopCrowdedBattle() {
  LunaShutdownForTests();
  std::filesystem::remove_all(gHome);
}

void StartCrowdedBattle() {
  static bool started = false;
  if (started) return;
  started = true;
  gHome = std::filesystem::temp_directory_path() / ("velkyra-bench-draw-" + std::to_string(getpid()));
  std::filesystem::create_directories(gHome);
  RunStandin(gHome.string());
  setenv("VELKYRA_HOME", gHome.c_str(), 1);
  setenv("VELKYRA_AUDIO", "null", 1);
  LunaStartForTests();
  // The sound thread must be joined before the statics go.
  atexit(StopCrowdedBattle);
  SetupGameShell();
  LunaEnableDrawLog(false);
  SetDefaultConfig(&gConfig);
  gConfig.soundOff = 1;
  WireGame();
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

// 300 bullets, 40 heavy bullets, 100 effects, 200 sparks on stage 7 with
// both gauges full and combos showing.
void BM_CrowdedBattleDraw(benchmark::State& state) {
  StartCrowdedBattle();
  state.SetLabel(kit::Video().IsNull() ? "null backend" : "OpenGL");
  for (auto _ : state) DrawBattleScene();
}
BENCHMARK(BM_CrowdedBattleDraw)->Unit(benchmark::kMillisecond);

}  // namespace
