// Scenes whose screens are not built yet: each frame clears and presents.
#include "core/scenes.h"
#include "kit/luna.h"

namespace {
void ClearAndPresent() {
  if (LunaBeginScene()) {
    LunaClearScreen(0xFF000000);
    LunaEndScene();
  }
  LunaPresent();
}
} // namespace

void VersusSelectSceneFrame() { ClearAndPresent(); }
void ArcadeSelectSceneFrame() { ClearAndPresent(); }
void AnimationSceneFrame() { ClearAndPresent(); }
void GallerySceneFrame() { ClearAndPresent(); }
void StaffRollSceneFrame() { ClearAndPresent(); }
