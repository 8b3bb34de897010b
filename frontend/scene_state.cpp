// The state number the trace shows for the current scene.
#include "core/game.h"
#include "core/trace.h"
#include "frontend/logos.h"

i32 CurrentSceneState() {
  switch (gScene) {
    case SCENE_LOGOS: return gLogos.state;
    default: return 0;
  }
}
