// VELKYRA_TRACE: one line per frame for scripted runs and tests.
#pragma once

#include "core/types.h"

// Opens the trace named by VELKYRA_TRACE (no file: tracing off).
void OpenTrace();
// Writes the line of the frame just run.
void TraceFrame(i64 frame);
void CloseTrace();

// What the scenes give the trace: the current scene's state number, and
// whether a battle exists (its frame and state hash).
i32 CurrentSceneState();
bool BattleTraceState(i32* battleFrame, u64* hash);
