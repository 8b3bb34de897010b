// One frame of the arcade select: the sky, player 1's wheel in the top-left
// corner, the large stand picture of the fighter under the cursor and its
// name plate.
#include "battle/fighter.h"
#include "core/draw_cells.h"
#include "core/mathutil.h"
#include "core/transition.h"
#include "frontend/select.h"

namespace {

// Kept across frames and visits.
f32 gSkyScroll = 0.0f;
// Angle of the turning rings in radians. BeginSelectFrame advances it and wraps it at a full turn.
f32 gWheelAngle = 0.0f;


// Strips the pick mark, so the name plate stays the same after the pick. Gives 0 when the index is
// outside the roster.
i32 ShownCharacter() {
  const i32 n = i32(gSelect.characterRoster.size());
  const i32 index = gSelect.cursor[0] % SELECT_PICK_MARK;
  return index >= 0 && index < n ? gSelect.characterRoster[size_t(index)] : 0;
}

// As h goes from 0 to 1 the circle closes in from radius 300 to 200 and each face shrinks from 240
// to 120 pixels across, while fading in.
void DrawFaces(f32 h) {
  const f32 d = f32(300 - i32(100.0f * h));
  const f32 r = f32(120 - i32(60.0f * h));
  const i32 a = i32(255.0f * h);
  const i32 n = i32(gSelect.characterRoster.size());
  for (i32 i = 0; i < SELECT_WHEEL_SLOTS; ++i) {
    // Slots lie 30 degrees apart with slot 0 at -45 degrees, the place of the chosen fighter.
    // wheelTurn shifts them all by up to one slot until it has run down to 0.
    const f32 theta = f32(i) * (1.0f / 12.0f) * kTwoPi - kQuarterPi + gSelect.wheelTurn[0];
    f32 v[2] = {0.0f, d};
    RotateVector(v, theta);
    const f32 cx = 30.0f + v[0], cy = 30.0f + v[1];
    const i32 slot = gSelect.wheelSlots[0][i];
    const i32 c = slot >= 0 && slot < n ? gSelect.characterRoster[size_t(slot)] : 0;
    const i32* face = FighterOf(c).presentation.faceCell;
    const i32 fl = face[0], ft = face[1];
    // Only the fighter under the cursor is bright, and only while choosing; after a pick or a
    // cancel the whole wheel is dimmed.
    const u32 rgb = (i == 0 && gSelect.state == SELECT_STATE_FIGHTERS) ? 0xFFFFFF : 0xA0A0A0;
    DrawCellTurned(gSelect.faceTexture, i32(cx - r), i32(cy - r), i32(cx + r), i32(cy + r), fl, ft, fl + 127, ft + 127,
                   LunaRadianToAngle(theta), Alpha(a, rgb), LUNA_BLEND_ALPHA);
  }
}

void DrawLayers() {
  const SelectState& sel = gSelect;
  const f32 s = sel.standSlide[0], h = sel.wheelShow[0], f = sel.pickFlash[0];
  i32 a = i32(255.0f * s);
  // The slide can settle at about 1.05, which would give an alpha of 267.
  if (a > 255) a = 255;
  LunaTexture* black = gBlackTexture;

  DrawCell(black, 0, 400, 640, 465, 0, 0, 30, 30, 0x64FFFFFF);
  const i32 xs = 640 - i32(215.0f * s);
  // A black copy at a third of the opacity serves as the shadow. At a full slide it lies 15 pixels
  // left of the picture and 10 below it.
  DrawCellTurned(sel.arcadeStandTexture, xs - 256, -6, xs + 256, 506, 0, 0, 512, 512, 0, Alpha(a / 3, 0));
  const i32 x = 640 - i32(200.0f * s);
  DrawCellTurned(sel.arcadeStandTexture, x - 256, -16, x + 256, 496, 0, 0, 512, 512, 0, Alpha(a));

  const i32 ring = i32(255.0f * h);
  // One angle drives both rings, negated for the outer one, so they turn against each other.
  const i32 angle = LunaRadianToAngle(gWheelAngle);
  const i32 outer = 520 - i32(200.0f * h);
  DrawCellTurned(sel.wheelTexture, 30 - outer, 30 - outer, 30 + outer, 30 + outer, 0, 0, 511, 511, -angle, Alpha(ring),
                 LUNA_BLEND_ADD);
  const i32 inner = 280 - i32(90.0f * h);
  DrawCellTurned(sel.wheelTexture, 30 - inner, 30 - inner, 30 + inner, 30 + inner, 0, 0, 511, 511, angle, Alpha(ring),
                 LUNA_BLEND_ADD);
  DrawFaces(h);

  const i32 c = ShownCharacter();
  const i32 sl = FighterOf(c).presentation.plateCell[0], st = FighterOf(c).presentation.plateCell[1];
  DrawCell(sel.namePlateTexture, 40, 400, 250, 470, sl, st, sl + 127, st + 39, Alpha(a / 4, 0));
  DrawCell(sel.namePlateTexture, 45, 395, 255, 465, sl, st, sl + 127, st + 39, Alpha(a));
  // The test also drops the slightly negative value the flash ends on. The strip is 150 pixels
  // high and centred on y 105 once the wheel is fully shown.
  if (f > 0.0f) {
    const i32 y = 75 + i32(30.0f * h);
    DrawCell(black, 0, y - 75, 640, y + 75, 32, 0, 62, 30, Alpha(i32(150.0f * f), 0xC8FFFF), LUNA_BLEND_ADD);
  }
  DrawCell(black, 0, 0, 640, 480, 32, 0, 42, 10, Alpha(i32(255.0f * sel.introFade)), LUNA_BLEND_ADD);
}

}  // namespace

void DrawArcadeSelectScene() {
  if (LunaBeginScene()) {
    // Has to come first: it clears the screen, draws the sky and turns off depth writes and fog
    // for the layers that follow.
    BeginSelectFrame(&gSkyScroll, &gWheelAngle, true);
    DrawLayers();
    DrawTransition();
    LunaEndScene();
  }
  LunaPresent();
}
