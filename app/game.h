// The program above the game libraries: the scene table, the start-up
// wiring and the frame loop.
#pragma once

#include "core/types.h"

// One screen of the game. A new screen is one row of the table.
struct SceneRow {
  i32 scene;        // gScene
  i32 mode;         // gGameMode the row is for; -1 for every mode
  void (*init)();   // run first when gSceneInit is set
  void (*frame)();  // one pass: draw, read the pads, step, maybe leave
  i32 (*state)();   // the number the trace shows; null: 0
};

// The row of gScene and gGameMode; null when there is none.
const SceneRow* CurrentScene();
// One pass of the current scene (its init first when gSceneInit is set).
// Without a scene the loop only pumps and paces.
void RunSceneFrame();
// The state number of the current scene for the trace: 0 while its init
// has not run yet.
i32 CurrentSceneState();

// Connects the layers: the fighters' roster into the battle. Everything that
// runs a battle calls it once before the first (the program, the tools, the
// test harnesses).
void WireGame();

// The kit's main callback: start-up, then the frame loop until quit.
void GameMain();
