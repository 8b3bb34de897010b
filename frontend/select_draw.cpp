// One frame of the practice and versus-computer select: the sky sphere, both
// players' bands, portraits, wheels and plates, and the stage row.
#include <cmath>
#include <cstdlib>

#include "battle/arcade_rules.h"
#include "battle/fighter.h"
#include "core/draw_cells.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/transition.h"
#include "frontend/select.h"

namespace {

// Kept across frames and visits, one pair for each of the two drawings.
struct SelectDrawPhases {
  // Advanced through pointers by BeginSelectFrame, so the motion resumes where the last visit left
  // it and is never reset here.
  f32 spin;
  f32 skyScroll;
};
SelectDrawPhases gOnePlayer = {0.0f, 0.0f};
SelectDrawPhases gTwoPlayers = {0.0f, 0.0f};


// The remainder strips the pick marks, which sit in the hundreds: cursors 3, 103 and 203 all show
// roster entry 3. An index outside the roster, or an empty roster, gives character 0.
i32 ShownCharacter(i32 p) {
  const i32 n = i32(gSelect.characterRoster.size());
  const i32 index = gSelect.cursor[p] % 100;
  return (index >= 0 && index < n) ? gSelect.characterRoster[index] : 0;
}

// Both rings share one centre and turn against each other by the same angle. As show goes from 0
// to 1 they fade in while shrinking: the outer half size goes from 520 to 320, the inner from 280
// to 190.
void DrawRings(i32 cx, i32 cy, f32 show, f32 spinAngle) {
  const i32 a = i32(255.0f * show);
  const i32 spin = LunaRadianToAngle(spinAngle);
  const i32 outer = 520 - i32(200.0f * show);
  DrawCellTurned(gSelect.wheelTexture, cx - outer, cy - outer, cx + outer, cy + outer, 0, 0, 511, 511, -spin, Alpha(a),
                 LUNA_BLEND_ADD);
  const i32 inner = 280 - i32(90.0f * show);
  DrawCellTurned(gSelect.wheelTexture, cx - inner, cy - inner, cx + inner, cy + inner, 0, 0, 511, 511, spin, Alpha(a),
                 LUNA_BLEND_ADD);
}

// The faces close in with the rings: from 0 to 1, show takes the circle's radius from 300 to 200
// and a face's half size from 120 to 60.
void DrawWheelFaces(i32 p, f32 show, bool lit) {
  const f32 d = f32(300 - i32(100.0f * show));
  const i32 r = 120 - i32(60.0f * show);
  const i32 a = i32(255.0f * show);
  const i32 n = i32(gSelect.characterRoster.size());
  for (i32 j = 0; j < SELECT_WHEEL_SLOTS; ++j) {
    // Slots stand 30 degrees apart, and slot 0 rests at -45 degrees. wheelTurn is an offset on
    // top, so a cursor step can swing the faces into place rather than jump.
    f32 theta = f32(j) * kTwoPi / 12.0f - kQuarterPi + gSelect.wheelTurn[p];
    // Player 2's wheel starts half a turn further on, at 135 degrees, because its centre is the
    // opposite corner of the screen, (640, 480).
    if (p == 1) theta = f32(j) * kTwoPi / 12.0f + kPi - kQuarterPi + gSelect.wheelTurn[1];
    f32 v[2] = {0.0f, d};
    RotateVector(v, theta);
    f32 cx = v[0], cy = v[1];
    if (p == 1) {
      cx += 640.0f;
      cy += 480.0f;
    }
    const i32 slot = gSelect.wheelSlots[p][j];
    // wheelSlots holds roster positions, not character ids, so it needs this lookup; a slot
    // outside the roster falls back to character 0.
    const i32 k = (slot >= 0 && slot < n) ? gSelect.characterRoster[slot] : 0;
    const i32* face = FighterOf(k).presentation.faceCell;
    const i32 fl = face[0], ft = face[1];
    // Slot 0 is the chosen face; it alone is drawn at full brightness, and only while its player
    // may choose.
    const u32 rgb = (j == 0 && lit) ? 0xFFFFFF : 0xA0A0A0;
    DrawCellTurned(gSelect.faceTexture, i32(cx - f32(r)), i32(cy - f32(r)), i32(cx + f32(r)), i32(cy + f32(r)), fl, ft,
                   fl + 127, ft + 127, LunaRadianToAngle(theta), Alpha(a, rgb), LUNA_BLEND_ALPHA);
  }
}

// The win counts of the two-player select, two digits each.
void DrawWinCounts() {
  // Nothing is shown until one side has won a battle.
  if (gWinCount[0] + gWinCount[1] <= 0) return;
  static const i32 kLeft[2] = {27, 562}, kTop[2] = {73, 373};
  for (i32 p = 0; p < 2; ++p) {
    i32 count = gWinCount[p];
    // Two digit cells are all there is room for, so the count is held to 0..99 before it is split.
    if (count > 99) count = 99;
    if (count < 0) count = 0;
    const u32 colour = Alpha(i32(255.0f * gSelect.wheelShow[p]));
    const i32 digits[2] = {count / 10, count % 10};
    for (i32 k = 0; k < 2; ++k) {
      const i32 l = kLeft[p] + 25 * k, d = digits[k];
      // Digit cells are 25 wide from x 256 of the texture: a count of 37 draws digit 3 from x 331
      // and digit 7 from x 431.
      DrawCell(gSelect.stageNameTexture, l, kTop[p], l + 25, kTop[p] + 35, 256 + 25 * d, 0, 280 + 25 * d, 34, colour,
               LUNA_BLEND_ALPHA);
    }
  }
}

// versus: the two-player select, where both wheels are lit in state 10,
// player 2's flash comes before the labels and the win counts follow.
void DrawLayers(bool versus, f32 spin) {
  const SelectState& s = gSelect;
  const f32 w0 = s.wheelShow[0], w1 = s.wheelShow[1];
  const f32 s0 = s.standSlide[0], s1 = s.standSlide[1];
  // The band centres move inward as the wheels appear, the upper from 75 to 105 and the lower from
  // 405 to 375. Bands, portraits and flashes all hang on these two values.
  const i32 yT = 75 + i32(30.0f * w0);
  const i32 yB = 405 - i32(30.0f * w1);
  LunaTexture* black = gBlackTexture;

  if (s.stageShow > 0.0f) {  // 1
    const i32 r = 150 + i32(200.0f * s.stageShow);
    DrawCellTurned(s.wheel2Texture, 320 - r, 240 - r, 320 + r, 240 + r, 0, 0, 511, 511, -LunaRadianToAngle(spin),
                   Alpha(i32(255.0f * s.stageShow)), LUNA_BLEND_ADD);
  }
  // The bands lie under the portraits and wheels, so they are drawn first, and they vanish as soon
  // as the screen is cancelled.
  if (s.state >= 10 && s.state != SELECT_STATE_CANCELLED) {  // 2
    DrawCell(black, 0, yT - 75, 640, yT + 75, 0, 0, 30, 30, 0x64FFFFFF, LUNA_BLEND_ALPHA);
    DrawCell(black, 0, yB - 75, 640, yB + 75, 0, 0, 30, 30, 0x64FFFFFF, LUNA_BLEND_ALPHA);
  }

  const i32 k0 = ShownCharacter(0), k1 = ShownCharacter(1);
  // Player 1: portrait with its shadow, rings, faces, plate, flash.
  {
    // The shadow is placed before x is held at 440, so a slide above 1 carries it on past the
    // portrait: s0 = 1.25 puts the shadow at 390 and the portrait at 440. Alpha is capped
    // separately because it would otherwise pass its range.
    i32 x = 640 - i32(200.0f * s0);
    i32 sa = i32(100.0f * s0);
    if (sa > 100) sa = 100;
    DrawSelectPortrait(k0, x - 256, yT - 75, x + 256, yT + 75, Alpha(sa, 0));
    if (x < 440) x = 440;
    i32 a = i32(255.0f * s0);
    if (a > 255) a = 255;
    // The portrait stays grey until the cursor carries a pick mark, then goes to full brightness.
    DrawSelectPortrait(k0, x - 256, yT - 75, x + 256, yT + 75, Alpha(a, s.cursor[0] >= 100 ? 0xFFFFFF : 0xA0A0A0));
  }
  DrawRings(0, 0, w0, spin);
  DrawWheelFaces(0, w0, s.state == 10);
  {
    const i32 yN = 130 + i32(30.0f * w0);
    i32 a = i32(255.0f * s0);
    if (a > 255) a = 255;
    const i32 sl = FighterOf(k0).presentation.plateCell[0], st = FighterOf(k0).presentation.plateCell[1];
    // The same plate cell in black at a quarter of the alpha, 6 left and 4 down, makes the shadow
    // under the plate.
    DrawCell(s.namePlateTexture, 464, yN - 16, 604, yN + 24, sl, st, sl + 127, st + 39, Alpha(a / 4, 0),
             LUNA_BLEND_ALPHA);
    DrawCell(s.namePlateTexture, 470, yN - 20, 610, yN + 20, sl, st, sl + 127, st + 39, Alpha(a), LUNA_BLEND_ALPHA);
  }
  if (s.pickFlash[0] > 0.0f)
    DrawCell(black, 0, yT - 75, 640, yT + 75, 32, 0, 62, 30, Alpha(i32(150.0f * s.pickFlash[0]), 0xC8FFFF),
             LUNA_BLEND_ADD);

  // Player 2, mirrored.
  {
    i32 x = i32(200.0f * s1);
    i32 sa = i32(100.0f * s1);
    if (sa > 100) sa = 100;
    // Left and right are passed swapped, which flips the portrait so that it faces the other way
    // from player 1's.
    DrawSelectPortrait(k1, x + 256, yB - 75, x - 256, yB + 75, Alpha(sa, 0));
    if (x > 200) x = 200;
    i32 a = i32(255.0f * s1);
    if (a > 255) a = 255;
    DrawSelectPortrait(k1, x + 256, yB - 75, x - 256, yB + 75, Alpha(a, s.cursor[1] >= 100 ? 0xFFFFFF : 0xA0A0A0));
  }
  DrawRings(640, 480, w1, spin);
  // Against the computer the second wheel is lit in state 20, after the first; with two players
  // both choose at once in state 10.
  DrawWheelFaces(1, w1, s.state == (versus ? 10 : 20));
  {
    const i32 yM = 460 - i32(30.0f * w1);
    i32 a = i32(255.0f * s1);
    if (a > 255) a = 255;
    const i32 sl = FighterOf(k1).presentation.plateCell[0], st = FighterOf(k1).presentation.plateCell[1];
    DrawCell(s.namePlateTexture, 36, yM - 16, 176, yM + 24, sl, st, sl + 127, st + 39, Alpha(a / 4, 0),
             LUNA_BLEND_ALPHA);
    DrawCell(s.namePlateTexture, 30, yM - 20, 170, yM + 20, sl, st, sl + 127, st + 39, Alpha(a), LUNA_BLEND_ALPHA);
  }
  // Held in a lambda because the two screens draw the same flash at different depths.
  const auto secondFlash = [&] {
    if (s.pickFlash[1] > 0.0f)
      DrawCell(black, 0, yB - 75, 640, yB + 75, 32, 0, 62, 30, Alpha(i32(150.0f * s.pickFlash[1]), 0xC8FFFF),
               LUNA_BLEND_ADD);
  };
  if (versus) secondFlash();
  {  // 16: both labels follow player 1's wheel
    i32 a = i32(255.0f * w0);
    if (a > 255) a = 255;
    DrawCell(s.faceTexture, -15, 40, 135, 70, 0, 430, 149, 459, Alpha(a), LUNA_BLEND_ALPHA);
    DrawCell(s.faceTexture, 505, 410, 655, 440, 0, 460, 149, 489, Alpha(a), LUNA_BLEND_ALPHA);
  }
  if (versus)
    DrawWinCounts();
  else
    secondFlash();

  DrawStageWheel(nullptr);
  // Added over the whole screen after the other layers, so that it brightens them all; at
  // introFade 0 its alpha is 0.
  DrawCell(black, 0, 0, 640, 480, 32, 0, 42, 10, Alpha(i32(255.0f * s.introFade)), LUNA_BLEND_ADD);  // 21
}

}  // namespace

namespace {

// The phases move on inside BeginSelectFrame, so DrawLayers already sees this frame's spin. When
// the scene cannot begin, they stand still and only the present runs. The transition comes last to
// cover every layer.
void DrawSelectFrame(bool versus, SelectDrawPhases* phases) {
  if (LunaBeginScene()) {
    BeginSelectFrame(&phases->skyScroll, &phases->spin, !versus);
    DrawLayers(versus, phases->spin);
    DrawTransition();
    LunaEndScene();
  }
  LunaPresent();
}

}  // namespace

void DrawSelectScene() { DrawSelectFrame(false, &gOnePlayer); }

void DrawVersusSelectScene() { DrawSelectFrame(true, &gTwoPlayers); }
