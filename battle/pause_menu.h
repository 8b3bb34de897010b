// The battle's pause menu: back to select, retry, back to the title.
#pragma once

#include "core/types.h"

enum PauseMenuState : i32 {
  PAUSE_FADING_IN = 10,
  PAUSE_CHOOSING = 20,
  PAUSE_DECIDED = 80,
  PAUSE_FADING_OUT = 90,
};

struct PauseMenu {
  i32 state;
  f32 alpha;
  f32 alphaStep;
  i32 cursor;
};
static_assert(sizeof(PauseMenu) == 16);

extern PauseMenu gPauseMenu;

void OpenPauseMenu();
void UpdatePauseMenu();
void DrawPauseMenu();
