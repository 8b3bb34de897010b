// One frame of the network select: the select screen with locked fighters
// and stages as black silhouettes, the win counts and the link notices. Both
// machines draw the same picture from the same state.
#include <cmath>
#include <cstdlib>

#include "core/datafiles.h"
#include "core/draw_cells.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/net.h"
#include "core/transition.h"
#include "battle/arcade_rules.h"
#include "battle/fighter.h"
#include "frontend/net_select.h"
#include "frontend/select.h"

namespace {

// Kept across frames and visits.
f32 gSkyScroll = 0.0f;
// Spin angle in radians, shared by both players' rings and the ring behind the stage wheel.
// Nothing in this file assigns it; only BeginSelectFrame, which receives its address, can change
// it.
f32 gSpin = 0.0f;


// An index outside the roster gives id 0 instead of reading past the end, so callers can pass
// wheel slots and cursor values unchecked.
i32 RosterId(i32 index) {
  const i32 n = i32(gSelect.characterRoster.size());
  return (index >= 0 && index < n) ? gSelect.characterRoster[index] : 0;
}

// An id outside 0..19 counts as locked, which also keeps the table read in bounds.
bool CharacterOpen(i32 id) { return id >= 0 && id < 20 && gSystemData.characterOpen[id] != 0; }
bool StageOpen(i32 id) { return id >= 0 && id < 20 && gSystemData.stageOpen[id] != 0; }

// Holds only the upper end: 255 * 1.2 = 306 becomes 255, while a negative product passes through
// unchanged.
i32 Capped(f32 scale, f32 value, i32 cap) {
  const i32 v = i32(scale * value);
  return v > cap ? cap : v;
}

// Locked fighters keep their alpha but lose all colour, which leaves the silhouette. Open ones are
// grey until the cursor value reaches 100, then full white.
u32 PortraitColour(i32 p, i32 id, i32 a) {
  if (!CharacterOpen(id)) return Alpha(a, 0);
  return Alpha(a, gSelect.cursor[p] >= 100 ? 0xFFFFFF : 0xA0A0A0);
}

// The rings shrink into place as show goes from 0 to 1: the outer half-size from 520 to 320, the
// inner from 280 to 190. They turn in opposite directions.
void DrawRings(i32 cx, i32 cy, f32 show) {
  const u32 colour = Alpha(i32(255.0f * show));
  const i32 spin = LunaRadianToAngle(gSpin);
  const i32 outer = 520 - i32(200.0f * show);
  DrawCellTurned(gSelect.wheelTexture, cx - outer, cy - outer, cx + outer, cy + outer, 0, 0, 511, 511, -spin, colour,
                 LUNA_BLEND_ADD);
  const i32 inner = 280 - i32(90.0f * show);
  DrawCellTurned(gSelect.wheelTexture, cx - inner, cy - inner, cx + inner, cy + inner, 0, 0, 511, 511, spin, colour,
                 LUNA_BLEND_ADD);
}

void DrawFaces(i32 p, f32 show) {
  const f32 d = f32(300 - i32(100.0f * show));
  const i32 half = 120 - i32(60.0f * show);
  const i32 a = i32(255.0f * show);
  for (i32 j = 0; j < SELECT_WHEEL_SLOTS; ++j) {
    // Slots are 30 degrees apart, and with no wheel turn slot 0 starts at -45 degrees. Player 2
    // adds half a turn, because its wheel is centred on the opposite corner of the screen (640,
    // 480).
    f32 theta = f32(j) * (1.0f / 12.0f) * kTwoPi - kQuarterPi + gSelect.wheelTurn[p];
    if (p == 1) theta = f32(j) * (1.0f / 12.0f) * kTwoPi + kPi - kQuarterPi + gSelect.wheelTurn[1];
    f32 v[2] = {0.0f, d};
    RotateVector(v, theta);
    f32 cx = v[0], cy = v[1];
    if (p == 1) {
      cx += 640.0f;
      cy += 480.0f;
    }
    const i32 id = RosterId(gSelect.wheelSlots[p][j]);
    u32 rgb = 0xA0A0A0;
    // The lock test comes before the highlight, so a locked fighter in slot 0 stays black.
    if (!CharacterOpen(id))
      rgb = 0;
    else if (j == 0 && gSelect.state == SELECT_STATE_FIGHTERS)
      rgb = 0xFFFFFF;
    const i32* face = FighterOf(id).presentation.faceCell;
    const i32 fl = face[0], ft = face[1];
    DrawCellTurned(gSelect.faceTexture, i32(cx - f32(half)), i32(cy - f32(half)), i32(cx + f32(half)),
                   i32(cy + f32(half)), fl, ft, fl + 127, ft + 127, LunaRadianToAngle(theta), Alpha(a, rgb),
                   LUNA_BLEND_ALPHA);
  }
}

// A locked fighter gets no plate at all, so its name is not shown. The shadow is the same cell in
// black at a quarter of the alpha.
void DrawNamePlate(i32 id, i32 shadowL, i32 shadowT, i32 l, i32 t, i32 a) {
  if (!CharacterOpen(id)) return;
  const i32 sl = FighterOf(id).presentation.plateCell[0], st = FighterOf(id).presentation.plateCell[1];
  DrawCell(gSelect.namePlateTexture, shadowL, shadowT, shadowL + 140, shadowT + 40, sl, st, sl + 127, st + 39,
           Alpha(a / 4, 0), LUNA_BLEND_ALPHA);
  DrawCell(gSelect.namePlateTexture, l, t, l + 140, t + 40, sl, st, sl + 127, st + 39, Alpha(a), LUNA_BLEND_ALPHA);
}

// Two digits are always drawn, so the count is held to 0..99 and 7 shows as 07. Digit cells are 25
// pixels apart: digit 3 spans 331 to 355.
void DrawCount(i32 count, i32 left, i32 top, u32 colour) {
  if (count > 99) count = 99;
  if (count < 0) count = 0;
  const i32 digits[2] = {count / 10, count % 10};
  for (i32 k = 0; k < 2; ++k) {
    const i32 d = digits[k];
    DrawCell(gSelect.stageNameTexture, left + 25 * k, top, left + 25 * k + 25, top + 35, 256 + 25 * d, 0, 280 + 25 * d,
             34, colour, LUNA_BLEND_ALPHA);
  }
}

void DrawConnectingNotice() {
  DrawCell(gSelect.faceTexture, 475, 435, 625, 465, 0, 400, 149, 429, 0xFFFFFFFF, LUNA_BLEND_ALPHA);
}

// Order matters here: later cells cover or brighten earlier ones, so the notices come last.
void DrawLayers() {
  const SelectState& s = gSelect;
  const f32 w0 = s.wheelShow[0], w1 = s.wheelShow[1];
  const f32 s0 = s.standSlide[0], s1 = s.standSlide[1];
  const i32 y0 = 75 + i32(30.0f * w0);
  const i32 y1 = 405 - i32(30.0f * w1);
  const i32 a0 = Capped(255.0f, s0, 255), a1 = Capped(255.0f, s1, 255);
  // A cursor value of 100 or more still holds the roster index in its last two digits: 103 gives
  // index 3. PortraitColour reads the undivided value.
  const i32 c0 = RosterId(s.cursor[0] % 100), c1 = RosterId(s.cursor[1] % 100);
  LunaTexture* black = gBlackTexture;

  if (s.stageShow > 0.0f) {
    const i32 r = 150 + i32(200.0f * s.stageShow);
    DrawCellTurned(s.wheel2Texture, 320 - r, 240 - r, 320 + r, 240 + r, 0, 0, 511, 511, -LunaRadianToAngle(gSpin),
                   Alpha(i32(255.0f * s.stageShow)), LUNA_BLEND_ADD);
  }
  if (s.state >= SELECT_STATE_FIGHTERS && s.state != SELECT_STATE_CANCELLED) {
    DrawCell(black, 0, y0 - 75, 640, y0 + 75, 0, 0, 30, 30, 0x64FFFFFF, LUNA_BLEND_ALPHA);
    DrawCell(black, 0, y1 - 75, 640, y1 + 75, 0, 0, 30, 30, 0x64FFFFFF, LUNA_BLEND_ALPHA);
  }

  // Player 1 at the top.
  {
    // The black copy follows the slide without a stop, while the portrait halts at 440. At a slide
    // of 1.1 the copy is at 420, so it shows as a shadow 20 pixels to the left.
    const i32 x = 640 - i32(200.0f * s0);
    DrawSelectPortrait(c0, x - 256, y0 - 75, x + 256, y0 + 75, Alpha(Capped(100.0f, s0, 100), 0));
    const i32 xs = x < 440 ? 440 : x;
    DrawSelectPortrait(c0, xs - 256, y0 - 75, xs + 256, y0 + 75, PortraitColour(0, c0, a0));
  }
  DrawRings(0, 0, w0);
  DrawFaces(0, w0);
  {
    const i32 y = 130 + i32(30.0f * w0);
    DrawNamePlate(c0, 464, y - 16, 470, y - 20, a0);
  }
  if (s.pickFlash[0] > 0.0f)
    DrawCell(black, 0, y0 - 75, 640, y0 + 75, 32, 0, 62, 30, Alpha(i32(150.0f * s.pickFlash[0]), 0xC8FFFF),
             LUNA_BLEND_ADD);

  // Player 2 at the bottom, mirrored.
  {
    const i32 x = i32(200.0f * s1);
    // Passing the right edge as the left one flips the picture. The shadow runs past the
    // portrait's stop at 200, to the right this time.
    DrawSelectPortrait(c1, x + 256, y1 - 75, x - 256, y1 + 75, Alpha(Capped(100.0f, s1, 100), 0));
    const i32 xs = x > 200 ? 200 : x;
    DrawSelectPortrait(c1, xs + 256, y1 - 75, xs - 256, y1 + 75, PortraitColour(1, c1, a1));
  }
  DrawRings(640, 480, w1);
  DrawFaces(1, w1);
  {
    const i32 y = 460 - i32(30.0f * w1);
    DrawNamePlate(c1, 36, y - 16, 30, y - 20, a1);
  }
  if (s.pickFlash[1] > 0.0f)
    DrawCell(black, 0, y1 - 75, 640, y1 + 75, 32, 0, 62, 30, Alpha(i32(150.0f * s.pickFlash[1]), 0xC8FFFF),
             LUNA_BLEND_ADD);

  {
    const u32 colour = Alpha(Capped(255.0f, w0, 255));
    DrawCell(s.faceTexture, -15, 40, 135, 70, 0, 430, 149, 459, colour, LUNA_BLEND_ALPHA);
    DrawCell(s.faceTexture, 505, 410, 655, 440, 0, 460, 149, 489, colour, LUNA_BLEND_ALPHA);
  }
  // Both counts stay hidden until either side has a win; after that a side without one shows 00.
  if (gWinCount[0] + gWinCount[1] > 0) {
    DrawCount(gWinCount[0], 27, 73, Alpha(i32(255.0f * w0)));
    DrawCount(gWinCount[1], 562, 373, Alpha(i32(255.0f * w1)));
  }

  // The stage wheel is given the lock test as a function, so the rule for open stages stays in
  // this file.
  DrawStageWheel(StageOpen);
  // The intro flash covers the whole screen but is drawn before the notices, which therefore stay
  // readable through it.
  DrawCell(black, 0, 0, 640, 480, 32, 0, 42, 10, Alpha(i32(255.0f * s.introFade)), LUNA_BLEND_ADD);

  if (s.state == SELECT_STATE_CONNECTING) DrawConnectingNotice();
  if (s.state >= SELECT_STATE_FIGHTERS && !gLinkUp)
    DrawCell(s.faceTexture, 200, 225, 440, 255, 150, 400, 389, 429, 0xFFFFFFFF, LUNA_BLEND_ALPHA);
}

}  // namespace

void DrawNetSelectScene() {
  if (LunaBeginScene()) {
    // Must run before DrawLayers, which reads gSpin for its rings.
    BeginSelectFrame(&gSkyScroll, &gSpin, false);
    DrawLayers();
    // Drawn after the layers so that the transition covers them.
    DrawTransition();
    // Stays on top of the fade-out while the accepted choice goes to battle.
    if (gSelect.state == SELECT_STATE_ACCEPTED && gLinkUp) DrawConnectingNotice();
    LunaEndScene();
  }
  // Presents even when the scene could not be begun and nothing was drawn.
  LunaPresent();
}
