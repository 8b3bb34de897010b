/*
 * Defines globals that the scenes share and prepares the kit and the drawing state. GameInit loads
 * the configuration before anything else, since colour depth and window mode depend on it, and
 * hooks OnKeyDown. SetupGameShell creates the shared drawing objects, sets the render states and
 * prepares the output folders. From then on OnKeyDown turns Escape into QuitGame and Space into a
 * numbered screenshot.
 */
#include "core/shell.h"

#include <cstdio>

#include "core/audio.h"
#include "core/datafiles.h"
#include "core/mathutil.h"
#include "core/net.h"

i32 gScene = 0;
u8 gSceneInit = 0;
i32 gGameMode = 0;
i32 gDifficulty = 0;
i32 gTitleEntry = -1;
i32 gReturnToReplays = 0;
i32 gLastCharacter[2] = {1, 2};
i32 gLastStage = 1;
i32 gReplayIndex = 0;
i32 gScreenshotCount = 0;
LunaSurface* gDepthSurface = nullptr;
LunaTexture* gBlackTexture = nullptr;
LunaCamera* gCamera3D = nullptr;

void GameInit() {
  LoadConfig();
  if (gConfig.colour32 != 0) {
    LunaSetFullScreen32Bit();
    LunaSetTexture32Bit();
  }
  LunaSetAppName("Velkyra of MIRELA");
  LunaSetScreenSize(640, 480);
  LunaSetFrameRate(60);
  // The kit's flag has the opposite sense of the setting: a non-zero fullScreen passes 0.
  LunaSetWindowed(gConfig.fullScreen != 0 ? 0 : 1);
  LunaSetCursorVisible(0);
  LunaAddMessageHook(LUNA_WM_KEYDOWN, OnKeyDown);
  LunaSetModules(7);
  LunaSetBootMessages(0);
}

void SetupGameShell() {
  gDepthSurface = LunaCreateDepthSurface(640, 480, nullptr);
  gDepthSurface->SetAsDepthBuffer();
  gBlackTexture = LunaCreateTextureFromPack("gf\\system.dat", "black", 1, nullptr);
  gCamera3D = LunaCreateCamera();

  LunaSetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  LunaSetRenderState(D3DRS_ZENABLE, 1);
  LunaSetRenderState(D3DRS_ZWRITEENABLE, 1);
  LunaSetRenderState(D3DRS_FOGENABLE, 1);
  LunaSetFillMode(3);
  LunaSetRenderState(D3DRS_CULLMODE, 1);

  // In Direct3D's numbering 2 is the texture, 1 the current colour (on stage 0 the vertex colour)
  // and 4 multiplies them. Colour and alpha are both set so, which lets a vertex alpha fade a
  // textured picture.
  LunaSetTextureStageState(0, D3DTSS_COLORARG1, 2);
  LunaSetTextureStageState(0, D3DTSS_COLORARG2, 1);
  LunaSetTextureStageState(0, D3DTSS_COLOROP, 4);
  LunaSetTextureStageState(0, D3DTSS_ALPHAARG1, 2);
  LunaSetTextureStageState(0, D3DTSS_ALPHAARG2, 1);
  LunaSetTextureStageState(0, D3DTSS_ALPHAOP, 4);
  LunaSetTextureStageState(0, D3DTSS_MAGFILTER, 2);
  LunaSetTextureStageState(0, D3DTSS_MINFILTER, 2);

  gTitleEntry = -1;
  gLastCharacter[0] = 1;
  gLastStage = 1;
  gReturnToReplays = 0;
  gReplayIndex = 0;

  char path[512];
  LunaRemoveWriteLeftovers(LunaGetProgramFolder());
  // The one path buffer serves both folders, so creating and tidying the first must be finished
  // before the second name is built.
  snprintf(path, sizeof path, "%s\\replay", LunaGetProgramFolder());
  LunaCreateFolder(path);
  LunaRemoveWriteLeftovers(path);
  snprintf(path, sizeof path, "%s\\screen", LunaGetProgramFolder());
  LunaCreateFolder(path);
  LunaRemoveWriteLeftovers(path);
}

void QuitGame() {
  ReleaseSoundEffects();
  ReleaseBgm();
  CloseNetSession();
  LunaRequestQuit();
}

void OnKeyDown(u32 virtualKey, u32) {
  if (virtualKey == LUNA_VK_ESCAPE) {
    QuitGame();
  } else if (virtualKey == LUNA_VK_SPACE) {
    char path[64];
    // Numbers below 10 get a leading zero: 3 gives screen03.bmp and 12 gives screen12.bmp.
    if (gScreenshotCount < 10)
      snprintf(path, sizeof path, "screen\\screen0%d.bmp", gScreenshotCount);
    else
      snprintf(path, sizeof path, "screen\\screen%d.bmp", gScreenshotCount);
    LunaSaveScreenshot(path);
    ++gScreenshotCount;
  }
}
