// The versus intro between a select screen and the battle.
#pragma once

#include <cstddef>

#include "core/game.h"

enum { VERSUS_SHOWING = 0, VERSUS_FADING = 90 };

struct VersusIntro {
  u8 exit;
  u8 pad0[3];
  i32 subState;
  i32 frameCount;
  u8 pad1[4];
  LunaTexture* p2Stand;
  LunaTexture* p1Stand;
  LunaTexture* p2SelectStand;
  LunaTexture* p1SelectStand;
  LunaTexture* namePlate;
  LunaTexture* vsFont;
  LunaSurface* background;
};
static_assert(offsetof(VersusIntro, subState) == 4);
static_assert(offsetof(VersusIntro, p2Stand) == 16);
static_assert(sizeof(VersusIntro) == 72);

extern VersusIntro gVersusIntro;

void VersusSceneFrame();
void InitVersusScene();
void DrawVersusScene();
void ExitVersusScene();

// The fighter's stand picture, from its row; an id outside the roster gives
// the first fighter's.
const char* StandPictureName(i32 character);
// The portrait sheet that holds the fighter's portrait, from its row.
const char* SelectStandPictureName(i32 character);
