// The state number the trace shows for the current scene.
#include "core/game.h"
#include "core/trace.h"
#include "frontend/logos.h"
#include "frontend/result.h"
#include "frontend/select.h"
#include "frontend/title.h"
#include "frontend/versus_intro.h"

i32 CurrentSceneState() {
  // A scene selected but not yet started has no state of its own yet (its
  // record still holds the last visit's).
  if (gSceneInit) return 0;
  switch (gScene) {
    case SCENE_LOGOS: return gLogos.state;
    case SCENE_TITLE: return gTitle.state;
    case SCENE_SELECT:
      // The select screens of the other modes report their own states once built.
      return (gGameMode == MODE_PRACTICE || gGameMode == MODE_VS_CPU || gGameMode == MODE_NETWORK) ? gSelect.state
                                                                                                    : 0;
    case SCENE_VERSUS: return gVersusIntro.subState;
    case SCENE_RESULT: return gResultScreen.state;
    default: return 0;
  }
}
