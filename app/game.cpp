/*
 * Starts the game once and then runs it one frame for each pass of the message pump. GameMain
 * prepares the shared state and picks the first scene; RunSceneFrame then finds the table row for
 * gScene and gGameMode and calls its functions. The row is looked up afresh on each call, so a
 * scene hands over to another by writing gScene and setting gSceneInit. After each frame the
 * scene's state and the battle's hash go to the trace.
 */
#include "app/game.h"

#include "battle/battle_scene.h"
#include "core/audio.h"
#include "core/datafiles.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/shell.h"
#include "core/trace.h"
#include "fighters/roster.h"
#include "frontend/animation.h"
#include "frontend/gallery.h"
#include "frontend/logos.h"
#include "frontend/net_select.h"
#include "frontend/result.h"
#include "frontend/select.h"
#include "frontend/staff_roll.h"
#include "frontend/title.h"
#include "frontend/versus_intro.h"
#include "kit/luna.h"

namespace {

// These small readers give the table one function signature for state kept in differently typed
// records, and they read it at call time.
i32 LogosState() { return gLogos.state; }
i32 TitleState() { return gTitle.state; }
i32 SelectState() { return gSelect.state; }
i32 VersusState() { return gVersusIntro.subState; }
i32 ResultState() { return gResultScreen.state; }
i32 AnimationState() { return gAnimation.state; }
i32 GalleryState() { return gGallery.state; }
i32 StaffRollState() { return gStaffRoll.state; }

// Rows for one scene are tried in order: a row for the mode before the row
// for every mode.
constexpr SceneRow kScenes[] = {
    {SCENE_LOGOS, -1, InitLogosScene, LogosSceneFrame, LogosState},
    {SCENE_TITLE, -1, InitTitleScene, TitleSceneFrame, TitleState},
    {SCENE_SELECT, MODE_VERSUS, InitSelectScene, VersusSelectSceneFrame, SelectState},
    {SCENE_SELECT, MODE_ARCADE, InitArcadeSelectScene, ArcadeSelectSceneFrame, SelectState},
    {SCENE_SELECT, MODE_NETWORK, InitNetSelectScene, NetSelectSceneFrame, SelectState},
    {SCENE_SELECT, -1, InitSelectScene, SelectSceneFrame, SelectState},
    {SCENE_VERSUS, -1, InitVersusScene, VersusSceneFrame, VersusState},
    {SCENE_BATTLE, -1, InitBattleScene, BattleSceneFrame, nullptr},
    {SCENE_RESULT, -1, InitResultScene, ResultSceneFrame, ResultState},
    {SCENE_ANIMATION, -1, InitAnimationScene, AnimationSceneFrame, AnimationState},
    {SCENE_GALLERY, -1, InitGalleryScene, GallerySceneFrame, GalleryState},
    {SCENE_STAFF_ROLL, -1, InitStaffRollScene, StaffRollSceneFrame, StaffRollState},
};

}  // namespace

const SceneRow* CurrentScene() {
  // The first match wins: SCENE_SELECT with MODE_ARCADE stops at the arcade row, while a mode
  // without its own row reaches the -1 row.
  for (const SceneRow& row : kScenes)
    if (row.scene == gScene && (row.mode < 0 || row.mode == gGameMode)) return &row;
  return nullptr;
}

void RunSceneFrame() {
  const SceneRow* row = CurrentScene();
  if (!row) return;
  // Init and the first frame share one pass and one row, even if init changes gScene. The flag is
  // not cleared here: while it stays set, init runs again on each pass.
  if (gSceneInit && row->init) row->init();
  row->frame();
}

i32 CurrentSceneState() {
  // A scene selected but not started has no state of its own yet (its
  // record still holds the last visit's).
  if (gSceneInit) return 0;
  const SceneRow* row = CurrentScene();
  // The battle row has no state reader, so a running battle reports 0.
  return row && row->state ? row->state() : 0;
}

void WireGame() { InstallFighters(); }

void GameMain() {
  // The runtime generator starts from the clock, as the C runtime's would be seeded.
  SeedRandom(LunaStartSeed());
  SetupGameShell();
  LoadSystemData();
  LoadSoundEffects();
  WireGame();
  gScene = SCENE_LOGOS;
  gSceneInit = 1;
  gDifficulty = 0;
  gBgm = BgmState{};

  OpenTrace();
  while (LunaMessagePump()) {
    RunSceneFrame();
    i32 battleFrame = 0;
    u64 hash = 0;
    const bool battle = BattleTraceState(&battleFrame, &hash);
    // Read after the frame has run, so a pass that has just selected a new scene is traced with
    // state 0.
    TraceFrame(LunaFrameCount() - 1, CurrentSceneState(), battle, battleFrame, hash);
  }
  CloseTrace();
}
