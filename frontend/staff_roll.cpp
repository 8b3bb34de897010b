// The staff roll: eight parts of "ed_staff" rise half a pixel per timer
// unit; sub held runs the roll five times as fast, shot ends it, and the
// last strip stays in place until the roll is over.
#include "frontend/staff_roll.h"

#include "core/audio.h"
#include "core/draw_cells.h"
#include "core/pad.h"
#include "core/transition.h"

StaffRoll gStaffRoll;

// Starts are in timer units and must suit the half-pixel rise. The first part appears after 50 and
// goes from 550 to its limit of -50 in 1200 units, so it is gone at 1250. The last part's limit is
// out of reach, so it never leaves by height.
const StaffRollPart kStaffRollParts[STAFF_ROLL_PARTS] = {
    {50.0f, 0, 300, 255, 349, 192, 448, 25, 550.0f, -50.0f},
    {900.0f, 0, 0, 255, 49, 192, 448, 25, 550.0f, -50.0f},
    {1200.0f, 0, 50, 255, 99, 192, 448, 25, 550.0f, -50.0f},
    {1500.0f, 0, 100, 255, 149, 192, 448, 25, 550.0f, -50.0f},
    {1800.0f, 0, 150, 255, 199, 192, 448, 25, 550.0f, -50.0f},
    {2100.0f, 0, 200, 255, 249, 192, 448, 25, 550.0f, -50.0f},
    {2600.0f, 256, 0, 511, 511, 202, 458, 256, 740.0f, -260.0f},
    {4000.0f, 0, 250, 255, 299, 192, 448, 25, 550.0f, -1.0e9f},
};

namespace {

constexpr i32 kLastPart = STAFF_ROLL_PARTS - 1;
// The last part starts at 4000 and has 330 pixels to rise, so it comes to rest at 4660, well
// before the roll ends past 5000.
constexpr f32 kLastPartStop = 220.0f;

void FadeOut() {
  StartTransition(TRANSITION_FADE_OUT);
  // Set after StartTransition so that this speed is the one the fade runs with.
  gTransition.step = 0.02f;
  gStaffRoll.state = STAFF_ROLL_STATE_FADING;
}

// Either pad works, and shot wins over sub. Once fading, input is ignored, so the fade cannot be
// started again; done waits for the transition to finish.
void UpdateStaffRoll() {
  StaffRoll& r = gStaffRoll;
  if (r.state != STAFF_ROLL_STATE_FADING) {
    const auto pressed = [](i32 p) { return gPadStates[p][KEY_SHOT] == KEYSTATE_PRESSED; };
    const auto held = [](i32 p) { return gPadStates[p][KEY_SUB] > KEYSTATE_RELEASED; };
    if (pressed(0) || pressed(1))
      FadeOut();
    else if (held(0) || held(1))
      r.timer += 4.0f;
  }
  if (r.state == STAFF_ROLL_STATE_ROLLING && r.timer > 5000.0f)
    FadeOut();
  else if (r.state == STAFF_ROLL_STATE_FADING && !gTransition.busy)
    r.done = 1;
}

}  // namespace

f32 StaffRollPartY(i32 part, f32 timer) {
  const StaffRollPart& p = kStaffRollParts[part];
  const f32 y = p.startY - (timer - p.start) * 0.5f;
  return part == kLastPart && y < kLastPartStop ? kLastPartStop : y;
}

// Both comparisons are strict: a part is hidden at its exact start time and on its limit line.
bool StaffRollPartShown(i32 part, f32 timer) {
  const StaffRollPart& p = kStaffRollParts[part];
  return timer > p.start && StaffRollPartY(part, timer) > p.limit;
}

void InitStaffRollScene() {
  gStaffRoll.done = 0;
  gStaffRoll.timer = 0.0f;
  gStaffRoll.state = STAFF_ROLL_STATE_ROLLING;
  gStaffRoll.picture = LunaCreateTextureFromPack("gf\\system.dat", "ed_staff", 1, nullptr);
  RequestBgm(BGM_ENDING);
  StartTransition(TRANSITION_FADE_IN);
  gTransition.step = 0.02f;
  gSceneInit = 0;
}

void DrawStaffRollScene() {
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  LunaSetRenderState(D3DRS_ZWRITEENABLE, 0);
  LunaSetRenderState(D3DRS_FOGENABLE, 0);
  if (LunaBeginScene()) {
    LunaClearScreen(0xFF111111);
    const f32 timer = gStaffRoll.timer;
    for (i32 i = 0; i < STAFF_ROLL_PARTS; ++i) {
      if (!StaffRollPartShown(i, timer)) continue;
      const StaffRollPart& p = kStaffRollParts[i];
      const i32 y = i32(StaffRollPartY(i, timer));
      DrawCell(gStaffRoll.picture, p.left, y - p.halfHeight, p.right, y + p.halfHeight, p.sl, p.st, p.sr, p.sb,
               0xFFFFFFFF, LUNA_BLEND_ADD);
    }
    DrawTransition();
    LunaEndScene();
  }
  LunaPresent();
}

void StaffRollSceneFrame() {
  ResetSoundEffectFlags();
  UpdateBgm();
  DrawStaffRollScene();
  // Advanced after drawing, so the first frame shows timer 0.
  gStaffRoll.timer += 1.0f;
  PollPads();
  UpdateStaffRoll();
  if (gStaffRoll.done) {
    // The picture is null if it could not be loaded. Clearing the pointer leaves no released
    // texture behind for the next visit.
    if (gStaffRoll.picture) gStaffRoll.picture->Release();
    gStaffRoll.picture = nullptr;
    gSceneInit = 1;
    gScene = SCENE_TITLE;
  }
}
