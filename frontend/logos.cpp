/*
 * Shows two full-screen logos in turn and then passes to the title scene. Each frame draws, polls
 * the pads and updates gLogos, whose state runs 10, 20, 30, 90. Time or shot ends a logo, while
 * the states between wait for gTransition to finish, so shot cannot shorten a fade.
 */
#include "frontend/logos.h"

#include "core/pad.h"
#include "core/transition.h"

LogosState gLogos;

void InitLogosScene() {
  gLogos.done = 0;
  gLogos.state = 10;
  gLogos.counter = 0;
  gLogos.firstLogo = LunaCreateSurfaceFromPack("gf\\system.dat", "mertol", LUNA_SURFACE_BACKBUFFER);
  gLogos.secondLogo = LunaCreateSurfaceFromPack("gf\\system.dat", "praxine", LUNA_SURFACE_BACKBUFFER);
  gSceneInit = 0;
  StartTransition(TRANSITION_REVEAL_WEAVE_FAST);
}

void UpdateLogosScene() {
  const bool shot = gPadStates[0][KEY_SHOT] == KEYSTATE_PRESSED;
  switch (gLogos.state) {
    case 10:
    case 30:
      ++gLogos.counter;
      // Without a press the logo ends on the 201st update.
      if (gLogos.counter > 200 || shot) {
        gLogos.counter = 0;
        gLogos.state = gLogos.state == 10 ? 20 : 90;
        StartTransition(TRANSITION_FADE_OUT);
      }
      break;
    case 20:
      if (!gTransition.busy) {
        gLogos.counter = 0;
        gLogos.state = 30;
        StartTransition(TRANSITION_FADE_IN);
      }
      break;
    case 90:
      if (!gTransition.busy) gLogos.done = 1;
      break;
    default: break;
  }
}

void DrawLogosScene() {
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  LunaSetRenderState(D3DRS_ZWRITEENABLE, 0);
  LunaSetRenderState(D3DRS_FOGENABLE, 0);
  if (LunaBeginScene()) {
    LunaClearScreen(0xFF000000);
    // State 20 still draws the first logo, so that it is the one fading out; the second appears
    // with the fade in of state 30.
    LunaSurface* logo = (gLogos.state == 10 || gLogos.state == 20) ? gLogos.firstLogo : gLogos.secondLogo;
    if (logo) logo->CopyToRenderTarget(0, 0, 0, 0, 640, 480);
    DrawTransition();
    LunaEndScene();
  }
  LunaPresent();
}

void ExitLogosScene() {
  if (gLogos.firstLogo) gLogos.firstLogo->Release();
  if (gLogos.secondLogo) gLogos.secondLogo->Release();
  gLogos.firstLogo = nullptr;
  gLogos.secondLogo = nullptr;
  gSceneInit = 1;
  gScene = SCENE_TITLE;
}

void LogosSceneFrame() {
  DrawLogosScene();
  PollPads();
  UpdateLogosScene();
  if (gLogos.done) ExitLogosScene();
}
