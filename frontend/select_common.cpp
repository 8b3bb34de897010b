/*
 * Moves the stage cursor, accepts a choice and draws the portraits, the stage wheel and the sky
 * for the select screens. Nearly all of it works on gSelect, so the rosters must be filled before
 * the cursor functions are called. TurnStageWheel and AcceptRandomStage keep the cursor in the
 * middle of the doubled stage roster, which lets DrawStageWheel read neighbours on both sides
 * without wrapping. AcceptSelection only sets the state and starts the fade; the screen's own
 * update waits for its end. BeginSelectFrame opens a frame and leaves the render state ready for
 * flat layers.
 */
#include "frontend/select_common.h"

#include <cmath>
#include <cstdlib>

#include "battle/fighter.h"
#include "core/audio.h"
#include "core/draw_cells.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/transition.h"
#include "frontend/select.h"

// The order matters: a fighter's portrait data names its sheet by position in this list.
const char* const kSelectStandSheets[3] = {"select_stand", "select_stand2", "select_stand3"};

i32 FirstIndexOf(const std::vector<i32>& roster, i32 value) {
  for (size_t i = 0; i < roster.size(); ++i)
    if (roster[i] == value) return i32(i);
  return 0;
}

// Copies of a stage lie h entries apart, so jumping by h keeps the stage. With h = 9 the cursor
// stays within 3 to 11: a step up from 11 gives 12 and then 3, a step down from 3 gives 2 and then
// 11.
i32 StepStageCursor(i32 cursor, i32 step) {
  const i32 h = i32(gSelect.stageRoster.size()) / 2;
  cursor += step;
  if (step > 0 && cursor >= h + 3) cursor -= h;
  if (step < 0 && cursor < 3) cursor += h;
  return cursor;
}

void FoldStageCursor() {
  const i32 h = i32(gSelect.stageRoster.size()) / 2;
  if (gSelect.stageCursor >= h + 3) gSelect.stageCursor -= h;
  if (gSelect.stageCursor < 3) gSelect.stageCursor += h;
}

void TurnStageWheel(i32 step) {
  gSelect.stageCursor = StepStageCursor(gSelect.stageCursor, step);
  // A full turn value shifts the wheel by one place, 130 pixels, so it starts where it stood
  // before the move and slides to the new stage.
  gSelect.stageTurn = step > 0 ? 1.0f : -1.0f;
  PlaySoundEffect(SE_CURSOR);
}

void AcceptRandomStage() {
  // Draws from both copies, then folds the index into the cursor's range: 16 becomes 7, the same
  // stage.
  gSelect.stageCursor = RandomInt(0, i32(gSelect.stageRoster.size()) - 1);
  FoldStageCursor();
  gSelect.stageTurn = -1.0f;
  AcceptSelection();
}

void AcceptSelection() {
  gSelect.state = SELECT_STATE_ACCEPTED;
  StartTransition(TRANSITION_FADE_OUT);
  RequestBgm(BGM_MENU);
  PlaySoundEffect(SE_DECIDE);
}

void DrawSelectPortrait(i32 id, i32 l, i32 t, i32 r, i32 b, u32 colour) {
  const i32* portrait = FighterOf(id > kFighterCount ? kFighterCount : id).presentation.portrait;
  const size_t sheet = size_t(portrait[0]);
  // The index is unsigned here, so a negative sheet number becomes huge and is turned away as
  // well.
  if (sheet >= gSelect.standTextures.size()) return;
  const i32 top = portrait[1];
  DrawCell(gSelect.standTextures[sheet], l, t, r, b, 0, top, 512, top + 149, colour, LUNA_BLEND_ALPHA);
}

// A null open means that every stage may be chosen. Otherwise closed stages are tinted black and
// their names are withheld.
void DrawStageWheel(bool (*open)(i32 stage)) {
  const SelectState& s = gSelect;
  const i32 m = i32(s.stageRoster.size());
  if (s.state != SELECT_STATE_STAGE || m <= 0) return;
  for (i32 k = -2; k <= 2; ++k) {
    const i32 index = s.stageCursor + k;
    if (index < 0 || index >= m) continue;
    const i32 id = s.stageRoster[index];
    const i32 x = 320 + 130 * k + i32(130.0f * s.stageTurn);
    // The stage pictures lie four to a row, so stage 6 is cut from (256, 128).
    const i32 sl = 128 * (id % 4), st = 128 * (id / 4);
    const u32 tint = !open || open(id) ? 0xFFFFFF : 0;
    DrawCell(s.stageTexture, x - 64, 176, x + 64, 304, sl, st, sl + 127, st + 127, Alpha(255 - 100 * std::abs(k), tint),
             LUNA_BLEND_ALPHA);
  }
  if (s.stageCursor >= 0 && s.stageCursor < m && (!open || open(s.stageRoster[s.stageCursor]))) {
    const i32 id = s.stageRoster[s.stageCursor];
    const i32 sl = 256 * (id / 12), st = 40 * (id % 12);
    // The name is invisible at the start of a turn and fades in as the wheel comes to rest.
    DrawCell(s.stageNameTexture, 192, 280, 448, 320, sl, st, sl + 255, st + 39,
             Alpha(255 - i32(255.0f * std::fabs(s.stageTurn))), LUNA_BLEND_ALPHA);
  }
}

void DrawMenuSky(LunaModel* sphere, f32* scroll) {
  if (gCamera3D) {
    gCamera3D->SetPerspective(30.0f, 1.0f, 2000.0f, 0.0f);
    gCamera3D->ResetTransform();
    const LunaVector3 eye{0.0f, 250.0f, 0.0f};
    const LunaVector3 target{0.0f, -100.0f, 0.0f};
    gCamera3D->LookAt(&eye, &target, nullptr);
    gCamera3D->UpdateView();
    gCamera3D->Apply();
  }
  *scroll -= 0.002f;
  // Keeps the offset within one texture length; a full pass takes 500 frames.
  if (*scroll < 0.0f) *scroll += 1.0f;
  if (sphere) {
    sphere->ResetTransform();
    sphere->SetTextureOffsetV(*scroll, -1);
    sphere->UpdateTransform();
    sphere->Render();
  }
}

void DrawSelectSky(f32* scroll) { DrawMenuSky(gSelect.skySphere, scroll); }

void BeginSelectFrame(f32* skyScroll, f32* spin, bool depthTest) {
  LunaClearScreen(0xFF111111);
  LunaClearDepth(1.0f);
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  // Without depthTest the depth test keeps whatever setting it had; it is not switched off.
  if (depthTest) LunaSetRenderState(D3DRS_ZENABLE, 1);
  LunaSetRenderState(D3DRS_ZWRITEENABLE, 1);
  LunaSetRenderState(D3DRS_FOGENABLE, 1);
  DrawSelectSky(skyScroll);
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  LunaSetRenderState(D3DRS_ZWRITEENABLE, 0);
  LunaSetRenderState(D3DRS_FOGENABLE, 0);
  *spin += 0.002f;
  if (*spin > kTwoPi) *spin -= kTwoPi;
}
