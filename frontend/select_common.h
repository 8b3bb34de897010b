// What the select screens share beyond their state record: the stage wheel,
// the accepted choice's way out and the frame's start under the menu camera.
#pragma once

#include <vector>

#include "core/types.h"
#include "kit/luna.h"

// The first index of value in roster; 0 when it is not there.
i32 FirstIndexOf(const std::vector<i32>& roster, i32 value);

// The stage cursor one step (+1 or -1) on: the roster holds the stages twice,
// and the cursor stays in [3, h + 3), h the stages once.
i32 StepStageCursor(i32 cursor, i32 step);
// The stage cursor into [3, h + 3).
void FoldStageCursor();
// One step of the stage wheel, turning and sounding.
void TurnStageWheel(i32 step);
// The random stage of a hyper, accepted at once.
void AcceptRandomStage();
// The choice made: the fade to the battle, the menu music, the decide sound.
void AcceptSelection();

// The three portrait sheets of the system pack, the fighters' portraits
// stacked three to a sheet (FighterPresentation.portrait).
extern const char* const kSelectStandSheets[3];
// The portrait of fighter id from the loaded sheets, over l, t, r, b (an id
// beyond the roster shows the last fighter's, one below it the first
// sheet's top).
void DrawSelectPortrait(i32 id, i32 l, i32 t, i32 r, i32 b, u32 colour);

// The stage wheel in the middle of the screen while the stage is chosen;
// open (null: every stage) darkens and leaves unnamed the stages it refuses.
void DrawStageWheel(bool (*open)(i32 stage));

// The menus' sky (the select screens' and the result screen's): the
// look-down camera and the sphere, its texture scrolled on by one frame (each
// screen keeps its own scroll).
void DrawMenuSky(LunaModel* sphere, f32* scroll);
// The menus' sky with the select screens' sphere.
void DrawSelectSky(f32* scroll);
// A select frame's start: the clears, the sky under the menu camera (depth
// tested when depthTest), the flat states of the menu layers, and the
// wheels' spin one frame on.
void BeginSelectFrame(f32* skyScroll, f32* spin, bool depthTest);
