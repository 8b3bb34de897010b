// The program's frame: the kit's two callbacks, the one-time set-up, the key
// hook and the scene switch.
#pragma once

#include "core/game.h"

void GameInit();
void GameMain();
void SetupGameShell();
void OnKeyDown(u32 virtualKey, u32 unused);
// One pass of the scene switch on gScene.
void RunSceneFrame();

// The quit sequence that Escape and the title's quit entry share.
void QuitGame();
