// VELKYRA_TRACE: one line per frame for scripted runs and tests.
#pragma once

#include "core/types.h"

// Opens the trace named by VELKYRA_TRACE (no file: tracing off).
void OpenTrace();
// Writes the line of the frame just run: gScene, the scene's state number
// and, once a battle exists, its frame and state hash.
void TraceFrame(i64 frame, i32 sceneState, bool battle, i32 battleFrame, u64 hash);
void CloseTrace();
