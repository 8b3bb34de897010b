// The start-up logos: the first scene of every run.
#pragma once

#include "core/game.h"

struct LogosState {
  i32 state;    // 10 first logo, 20 fading to black, 30 second logo, 90 fading out
  i32 counter;  // frames shown in state 10 or 30
  u8 done;
  LunaSurface* firstLogo;
  LunaSurface* secondLogo;
};
extern LogosState gLogos;

void LogosSceneFrame();
void InitLogosScene();
void UpdateLogosScene();
void DrawLogosScene();
void ExitLogosScene();
