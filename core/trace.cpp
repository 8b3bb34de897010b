/*
 * Writes the optional frame trace through one file pointer; while it is null, TraceFrame returns
 * at once, so callers need not ask whether tracing is on.
 */
#include "core/trace.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "core/game.h"

namespace {
FILE* gTraceFile = nullptr;
}

void OpenTrace() {
  const char* path = getenv("VELKYRA_TRACE");
  // A trace that is already open is kept, since opening it again would lose the handle and
  // truncate the file.
  if (!path || !*path || gTraceFile) return;
  gTraceFile = fopen(path, "w");
  if (!gTraceFile) {
    fprintf(stderr, "velkyra: cannot write trace %s\n", path);
    return;
  }
  // Whole lines as they happen: a watcher follows the run frame by frame.
  setvbuf(gTraceFile, nullptr, _IOLBF, 0);
}

void TraceFrame(i64 frame, i32 sceneState, bool battle, i32 battleFrame, u64 hash) {
  if (!gTraceFile) return;
  // Lines have five fields with a battle and three without.
  if (battle)
    fprintf(gTraceFile, "%" PRId64 " %d %d %d %016" PRIx64 "\n", frame, gScene, sceneState, battleFrame, hash);
  else
    fprintf(gTraceFile, "%" PRId64 " %d %d\n", frame, gScene, sceneState);
}

void CloseTrace() {
  if (gTraceFile) fclose(gTraceFile);
  // Clearing the pointer makes a second close harmless.
  gTraceFile = nullptr;
}
