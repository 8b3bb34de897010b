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
  if (!path || !*path || gTraceFile) return;
  gTraceFile = fopen(path, "w");
  if (!gTraceFile) fprintf(stderr, "velkyra: cannot write trace %s\n", path);
}

void TraceFrame(i64 frame) {
  if (!gTraceFile) return;
  i32 battleFrame = 0;
  u64 hash = 0;
  if (BattleTraceState(&battleFrame, &hash))
    fprintf(gTraceFile, "%" PRId64 " %d %d %d %016" PRIx64 "\n", frame, gScene, CurrentSceneState(), battleFrame,
            hash);
  else
    fprintf(gTraceFile, "%" PRId64 " %d %d\n", frame, gScene, CurrentSceneState());
}

void CloseTrace() {
  if (gTraceFile) fclose(gTraceFile);
  gTraceFile = nullptr;
}
