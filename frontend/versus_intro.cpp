// The versus intro: both fighters slide through two dark bands, the letters
// zoom in and the name plates open; then a fade to black and the battle.
#include "frontend/versus_intro.h"

#include <algorithm>

#include "battle/fighter.h"
#include "battle/player.h"
#include "core/audio.h"
#include "core/draw_cells.h"
#include "core/pad.h"
#include "core/transition.h"
#include "frontend/select_common.h"

// Runs the scene from one shared state: InitVersusScene loads the pictures and resets the
// counters, then VersusSceneFrame draws, counts and reads the pads once a frame. Every position in
// DrawVersusScene is computed from frameCount alone, so nothing else has to be stored for the
// animation. subState goes from VERSUS_SHOWING to VERSUS_FADING on a shot key or after a time
// limit. When the fade has ended, ExitVersusScene releases the pictures and selects the battle
// scene. Both players' charId must be set before the scene starts.
VersusIntro gVersusIntro;

namespace {

constexpr const char* kSystemPack = "gf\\system.dat";

void DrawSelectStand(LunaTexture* texture, i32 character, i32 l, i32 t, i32 r, i32 b) {
  // portrait[1] is the top line of the fighter's 150-line strip; portrait[0] picks the sheet, in
  // SelectStandPictureName.
  const i32 top = FighterOf(character).presentation.portrait[1];
  DrawCell(texture, l, t, r, b, 0, top, 511, top + 149, 0x64FFFFFF);
}

void DrawPlate(i32 character, i32 x, i32 y, i32 hh) {
  const FighterPresentation& look = FighterOf(character).presentation;
  const i32 sl = look.plateCell[0], st = look.plateCell[1];
  LunaTexture* t = gVersusIntro.namePlate;
  // The shadow is the same cell in black, 5 pixels right and down. hh is half the height, so the
  // plate opens from its middle line.
  DrawCell(t, x - 128 + 5, y - hh + 5, x + 128 + 5, y + hh + 5, sl, st, sl + 127, st + 39, 0x96000000);
  DrawCell(t, x - 128, y - hh, x + 128, y + hh, sl, st, sl + 127, st + 39, 0xFFFFFFFF);
}

// Setting VERSUS_FADING is what keeps later key presses and the time limit from starting the fade
// again.
void StartFadeOut() {
  StartTransition(TRANSITION_FADE_OUT);
  gTransition.step = 0.02f;
  gVersusIntro.subState = VERSUS_FADING;
}

template <typename T>
void ReleaseSlot(T*& object) {
  // Accepts an empty slot, and the null written afterwards keeps a repeated call from releasing
  // the same object twice.
  if (object) object->Release();
  object = nullptr;
}

}  // namespace

const char* StandPictureName(i32 character) {
  // Outside the roster, the first fighter's.
  const char* name = FighterOf(character).presentation.standPicture;
  // A row without a picture falls back to fighter 1, and then to an empty string, so callers get a
  // non-null pointer.
  if (!name) name = FighterOf(1).presentation.standPicture;
  return name ? name : "";
}

const char* SelectStandPictureName(i32 character) {
  return kSelectStandSheets[FighterOf(character).presentation.portrait[0]];
}

void InitVersusScene() {
  gVersusIntro.subState = VERSUS_SHOWING;
  gVersusIntro.frameCount = 0;
  gVersusIntro.exit = 0;
  // Each side fills its own slots even when both ids are equal, matching the one release per slot
  // in ExitVersusScene.
  const i32 c1 = gPlayers[0].charId, c2 = gPlayers[1].charId;
  gVersusIntro.p2SelectStand = LunaCreateTextureFromPack(kSystemPack, SelectStandPictureName(c2), 1, nullptr);
  gVersusIntro.p1SelectStand = LunaCreateTextureFromPack(kSystemPack, SelectStandPictureName(c1), 1, nullptr);
  gVersusIntro.p2Stand = LunaCreateTextureFromPack(kSystemPack, StandPictureName(c2), 1, nullptr);
  gVersusIntro.p1Stand = LunaCreateTextureFromPack(kSystemPack, StandPictureName(c1), 1, nullptr);
  gVersusIntro.namePlate = LunaCreateTextureFromPack(kSystemPack, "name_plate", 1, nullptr);
  gVersusIntro.vsFont = LunaCreateTextureFromPack(kSystemPack, "vs_font", 1, nullptr);
  gVersusIntro.background = LunaCreateSurfaceFromPack(kSystemPack, "vs_bgp", LUNA_SURFACE_BACKBUFFER, nullptr);
  RequestBgm(BGM_MENU);
  PlaySoundEffect(SE_VS);
  StartTransition(TRANSITION_FADE_IN);
  gTransition.step = 0.02f;
  gSceneInit = 0;
}

void DrawVersusScene() {
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  LunaSetRenderState(D3DRS_ZWRITEENABLE, 0);
  LunaSetRenderState(D3DRS_FOGENABLE, 0);
  if (LunaBeginScene()) {
    const i32 c = gVersusIntro.frameCount;
    const f32 cf = f32(c);
    const i32 c1 = gPlayers[0].charId, c2 = gPlayers[1].charId;
    LunaClearScreen(0xFF111111);
    if (gVersusIntro.background) gVersusIntro.background->CopyToRenderTarget(0, 0, 0, 0, 640, 480);

    DrawCell(gBlackTexture, 0, 20, 640, 220, 40, 0, 50, 10, 0xC8000000);
    DrawCell(gBlackTexture, 0, 260, 640, 460, 40, 0, 50, 10, 0xC8000000);

    // The two strips drift apart by one pixel a frame, the upper to the right and the lower to the
    // left.
    const i32 x2 = 320 + c;
    DrawSelectStand(gVersusIntro.p2SelectStand, c2, x2 - 384, 20, x2 + 384, 220);
    const i32 x1 = 320 - c;
    // Left and right are passed swapped, which mirrors player 1's strip.
    DrawSelectStand(gVersusIntro.p1SelectStand, c1, x1 + 384, 260, x1 - 384, 460);

    // Player 1 mirrored, rising; player 2 sinking.
    i32 y = i32(250.0f - 0.1f * cf + 5.0f);
    DrawCell(gVersusIntro.p1Stand, 421, y - 256, -91, y + 256, 0, 0, 511, 511, 0x96000000);
    // One pixel per ten frames: at frame 100 player 1 has risen from 250 to 240 and player 2 has
    // sunk from 230 to 240.
    y = i32(250.0f - 0.1f * cf);
    DrawCell(gVersusIntro.p1Stand, 416, y - 256, -96, y + 256, 0, 0, 511, 511, 0xFFFFFFFF);
    y = i32(230.0f + 0.1f * cf + 5.0f);
    DrawCell(gVersusIntro.p2Stand, 229, y - 256, 741, y + 256, 0, 0, 511, 511, 0x96000000);
    y = i32(230.0f + 0.1f * cf);
    DrawCell(gVersusIntro.p2Stand, 224, y - 256, 736, y + 256, 0, 0, 511, 511, 0xFFFFFFFF);

    const i32 w = std::min(c, 50);
    const i32 h = std::max(2 * (75 - c), 50);
    LunaTexture* vs = gVersusIntro.vsFont;
    // The shadow travels twice as fast as its letter, from 145 against 190. Both land at frame 50,
    // where it rests 5 pixels below; the second letter does the same from underneath.
    y = std::min(140 + 2 * c, 240) + 5;
    DrawCell(vs, 285 - w, y - h, 285 + w, y + h, 0, 0, 99, 99, 0x96000000);
    y = std::min(190 + c, 240);
    DrawCell(vs, 280 - w, y - h, 280 + w, y + h, 0, 0, 99, 99, 0xFFFFFFFF);
    y = std::max(340 - 2 * c, 240) + 5;
    DrawCell(vs, 365 - w, y - h, 365 + w, y + h, 100, 0, 199, 99, 0x96000000);
    y = std::max(290 - c, 240);
    DrawCell(vs, 360 - w, y - h, 360 + w, y + h, 100, 0, 199, 99, 0xFFFFFFFF);

    const i32 hh = std::min(c, 40);
    // The plates move one pixel every second frame and stop at frame 120, long after hh reached
    // its full 40.
    DrawPlate(c2, std::max(520 - c / 2, 460), FighterOf(c2).presentation.upperPlateY, hh);
    DrawPlate(c1, std::min(120 + c / 2, 180), 430, hh);

    // Last, so that the fade covers the whole picture.
    DrawTransition();
    LunaEndScene();
  }
  LunaPresent();
}

void ExitVersusScene() {
  ReleaseSlot(gVersusIntro.p2SelectStand);
  ReleaseSlot(gVersusIntro.p2Stand);
  ReleaseSlot(gVersusIntro.p1SelectStand);
  ReleaseSlot(gVersusIntro.p1Stand);
  ReleaseSlot(gVersusIntro.namePlate);
  ReleaseSlot(gVersusIntro.vsFont);
  ReleaseSlot(gVersusIntro.background);
  // Raises the flag InitVersusScene cleared, together with the change of scene.
  gSceneInit = 1;
  gScene = SCENE_BATTLE;
}

void VersusSceneFrame() {
  LunaLog("LOOP_START\n");
  LunaLog("SE_RESET\n");
  ResetSoundEffectFlags();
  LunaLog("MUSIC_CHECK\n");
  UpdateBgm();
  LunaLog("DRAW_START\n");
  DrawVersusScene();
  LunaLog("DRAW_END\n");
  // Counted after drawing, so the first picture shown is that of frame 0.
  ++gVersusIntro.frameCount;
  PollPads();
  const bool shot = gPadStates[0][KEY_SHOT] == KEYSTATE_PRESSED || gPadStates[1][KEY_SHOT] == KEYSTATE_PRESSED;
  if (gVersusIntro.subState != VERSUS_FADING && shot) StartFadeOut();
  // Tests for VERSUS_SHOWING, so a fade started by the shot key just above is not started a second
  // time.
  if (gVersusIntro.subState == VERSUS_SHOWING && gVersusIntro.frameCount > 200) StartFadeOut();
  // Also runs in the frame that starts the fade, so it relies on StartTransition having set busy;
  // otherwise the scene would leave without fading.
  if (gVersusIntro.subState == VERSUS_FADING && !gTransition.busy) gVersusIntro.exit = 1;
  LunaLog("Vs_Count[%d] = %d\n", gVersusIntro.frameCount, gVersusIntro.subState);
  if (gVersusIntro.exit) {
    LunaLog("EXIT");
    ExitVersusScene();
  }
  LunaLog("LOOP_END\n");
}
