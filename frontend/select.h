// The select screens' shared state: rosters, pick cursors, the character
// wheels and the stage wheel; the practice and versus-computer select.
#pragma once

#include <cstddef>
#include <vector>

#include "core/game.h"
#include "frontend/select_common.h"

enum SelectScreenState : i32 {
  SELECT_STATE_OPENING = 5,
  SELECT_STATE_CONNECTING = 9,
  SELECT_STATE_FIGHTERS = 10,
  SELECT_STATE_SECOND_FIGHTER = 20,
  SELECT_STATE_STAGE = 30,
  SELECT_STATE_ACCEPTED = 90,
  SELECT_STATE_CANCELLED = 91,
};

enum {
  SELECT_WHEEL_SLOTS = 12,
  SELECT_PICK_MARK = 100,  // cursor = roster index + 100 * mark
};

// One slot of the wheel (pi / 6) as the turn offset set on a cursor move.
constexpr f32 kSelectWheelStep = 0.5236f;

struct SelectState {
  i32 state;
  u8 done;
  u8 pad0[3];
  i32 frameCount;  // network select only
  f32 pickFlash[2];
  f32 wheelTurn[2];
  f32 standSlide[2];
  f32 wheelShow[2];
  f32 stageTurn;
  f32 introFade;
  f32 stageShow;
  i32 cursor[2];  // roster index + 100 * mark (0 none, 1 colour 0, 2 colour 1)
  i32 wheelSlots[2][SELECT_WHEEL_SLOTS];
  std::vector<i32> characterRoster;
  std::vector<i32> stageRoster;  // the offered stages written twice
  i32 stageCursor;
  u8 pad1[4];
  LunaTexture* faceTexture;
  LunaTexture* arcadeStandTexture;
  LunaTexture* stageTexture;
  LunaTexture* stageNameTexture;
  LunaTexture* namePlateTexture;
  std::vector<LunaTexture*> standTextures;
  LunaTexture* wheelTexture;
  LunaTexture* wheel2Texture;
  LunaModel* skySphere;
};
static_assert(offsetof(SelectState, frameCount) == 8);
static_assert(offsetof(SelectState, stageShow) == 52);
static_assert(offsetof(SelectState, cursor) == 56);
static_assert(offsetof(SelectState, wheelSlots) == 64);
static_assert(offsetof(SelectState, characterRoster) == 160);
static_assert(offsetof(SelectState, stageCursor) == 208);

extern SelectState gSelect;

void SelectSceneFrame();
void InitSelectScene();
void UpdateSelectScene();
void DrawSelectScene();
void ExitSelectScene();
void LayoutCharacterWheel();
// The two-player select: both players pick at once, each with its own pad.
void VersusSelectSceneFrame();
void UpdateVersusSelectScene();
void DrawVersusSelectScene();
// The arcade select: player 1 picks the fighter of a new arcade run.
void ArcadeSelectSceneFrame();
void InitArcadeSelectScene();
void UpdateArcadeSelectScene();
void DrawArcadeSelectScene();
void ExitArcadeSelectScene();
// The stand picture of the fighter under player 1's cursor into
// gSelect.arcadeStandTexture, replacing the one before.
void LoadArcadeStandPicture();
void AdvanceSelectAnimation();
// Fills both rosters (every fighter 1..kFighterCount, every stage 0..8 twice).
void FillSelectRosters();
// The fog and the sky sphere of the select screens.
void LoadSelectSky();
// The fog, the sky sphere and the select pictures; and their release.
void LoadSelectPictures();
void ReleaseSelectPictures();
