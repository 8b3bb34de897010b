// The program's shell: the kit's set-up callback, the one-time drawing
// set-up and the key hook. The frame loop and the scene table are the
// program's own (app/game.h).
#pragma once

#include "core/game.h"

void GameInit();
void SetupGameShell();
void OnKeyDown(u32 virtualKey, u32 unused);

// The quit sequence that Escape and the title's quit entry share.
void QuitGame();
