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

void TitleSceneFrame() { ClearAndPresent(); }
void SelectSceneFrame() { ClearAndPresent(); }
void VersusSelectSceneFrame() { ClearAndPresent(); }
void ArcadeSelectSceneFrame() { ClearAndPresent(); }
void NetSelectSceneFrame() { ClearAndPresent(); }
void ResultSceneFrame() { ClearAndPresent(); }
void AnimationSceneFrame() { ClearAndPresent(); }
void GallerySceneFrame() { ClearAndPresent(); }
void VersusSceneFrame() { ClearAndPresent(); }
void StaffRollSceneFrame() { ClearAndPresent(); }
