// One frame of the title scene: backdrop, letterbox, logo and the menus,
// each with its own fade.
#include <cmath>

#include "battle/fighter.h"
#include "core/datafiles.h"
#include "core/draw_cells.h"
#include "core/transition.h"
#include "frontend/title.h"

namespace {

// Backdrop phases, kept for the whole run.
f32 gPhaseA = 0.0f;
// Steps by 0.03 a frame against 0.02 for gPhaseA, so the two sines run at different speeds and
// their sum swells unevenly.
f32 gPhaseB = 0.0f;

// A menu item centred on (x, y) with the half sizes of its menu; the item
// under the cursor gets its shadow first.
void DrawItem(LunaTexture* texture, i32 x, i32 y, i32 hw, i32 sl, i32 st, i32 sr, i32 sb, i32 alpha) {
  // Full alpha doubles as the mark of the selected item: callers pass 255 for the cursor row of
  // the active menu, while a fade of 1 gives the other rows 100.
  if (alpha == 255) DrawCell(texture, x - hw + 4, y - 11, x + hw + 4, y + 19, sl, st, sr, sb, 0x3F000000);
  DrawCell(texture, x - hw, y - 15, x + hw, y + 15, sl, st, sr, sb, Alpha(alpha));
}

// A caption at the bottom: shadow at a quarter of the text's alpha.
void DrawCaption(LunaTexture* texture, i32 x, i32 hw, i32 sl, i32 st, i32 sr, i32 sb, f32 fade) {
  const i32 a = i32(200.0f * fade);
  DrawCell(texture, x - hw + 4, 444, x + hw + 4, 464, sl, st, sr, sb, Alpha(a / 4, 0));
  DrawCell(texture, x - hw, 440, x + hw, 460, sl, st, sr, sb, Alpha(a));
}

// The id counts from 1 and is used directly as the column; a flag in one of the three rows is
// enough.
bool GalleryOpen(i32 character) {
  for (i32 row = 0; row < 3; ++row)
    if (gSystemData.galleryFlags[row][character] != 0) return true;
  return false;
}

void DrawMainMenu() {
  const f32 m = gTitle.mainAlpha;
  // Slides left from 600 to 550 as the fade goes from 0 to 1; the other menus move in by the same
  // 50 pixels.
  const i32 x = 600 - i32(50.0f * m);
  LunaTexture* t = gTitle.menuTexture;
  const i32 dim = i32(100.0f * m);
  for (i32 i = 0; i < 5; ++i) {
    const i32 a = (gTitle.state == TITLE_STATE_MAIN && gTitle.cursor == i) ? 255 : dim;
    DrawItem(t, x, 160 + 40 * i, 90, 0, 30 * i, 179, 30 * i + 29, a);
  }
  // The sixth item is cursor row 5 and sits at 370, 50 pixels below the fifth instead of the usual
  // 40.
  if (gSystemData.extraOpen != 0) {
    const i32 a = (gTitle.state == TITLE_STATE_MAIN && gTitle.cursor == 5) ? 255 : dim;
    DrawItem(t, x, 370, 90, 180, 120, 359, 149, a);
  }
  const i32 cx = 620 - i32(100.0f * m);
  const i32 c = gTitle.cursor;
  if (c == 5) {
    DrawCaption(t, cx, 100, 200, 230, 399, 249, m);
  } else {
    // The caption cells of rows 2 and 3 lie in swapped order: cursor 2 takes k = 3 and the cell at
    // 210, cursor 3 takes k = 2 and the cell at 190.
    const i32 k = c == 2 ? 3 : c == 3 ? 2 : c;
    DrawCaption(t, cx, 100, 0, 150 + 20 * k, 199, 169 + 20 * k, m);
  }
}

void DrawVersusMenu() {
  const f32 v = gTitle.versusAlpha;
  const i32 x = 600 - i32(50.0f * v);
  LunaTexture* t = gTitle.menuTexture;
  for (i32 i = 0; i < 4; ++i) {
    // The menus share one cursor, so the state test keeps a cursor that belongs to another menu
    // from lighting a row here.
    const i32 a = (gTitle.state == TITLE_STATE_VERSUS && gTitle.cursor == i) ? 255 : i32(100.0f * v);
    DrawItem(t, x, 180 + 40 * i, 90, 180, 30 * i, 359, 30 * i + 29, a);
  }
  const i32 c = gTitle.cursor;
  DrawCaption(t, 620 - i32(100.0f * v), 100, 200, 150 + 20 * c, 399, 169 + 20 * c, v);
}

void DrawExtraMenu() {
  const f32 e = gTitle.extraAlpha;
  const i32 x = 550 - i32(50.0f * e);
  LunaTexture* plate = gTitle.namePlateTexture;
  // A fighter whose story is not open shows the locked plate.
  static constexpr i32 kLockedPlate[2] = {128, 200};
  for (i32 i = 0; i < kFighterCount; ++i) {
    // A skipped fighter leaves a gap, because y and the cursor test both go by i; later rows do
    // not move up.
    if (!FighterOf(i + 1).presentation.storyOffered) continue;
    const i32 y = 100 + 40 * i;
    const i32* cell = GalleryOpen(i + 1) ? FighterOf(i + 1).presentation.plateCell : kLockedPlate;
    const i32 sl = cell[0], st = cell[1];
    const i32 a = (gTitle.state == TITLE_STATE_EXTRA && gTitle.cursor == i) ? 255 : i32(100.0f * e);
    if (a == 255) DrawCell(plate, x - 60, y - 16, x + 68, y + 24, sl, st, sl + 127, st + 39, 0x3F000000);
    DrawCell(plate, x - 64, y - 20, x + 64, y + 20, sl, st, sl + 127, st + 39, Alpha(a));
  }
  LunaTexture* t = gTitle.menuTexture;
  DrawCaption(t, 600 - i32(100.0f * e), 115, 0, 480, 229, 499, e);
  const i32 a = i32(200.0f * e);
  const i32 hx = 254 - i32(100.0f * e);
  DrawCell(t, hx - 100, 19, hx + 100, 49, 250, 410, 449, 439, Alpha(a / 4, 0));
  const i32 tx = 250 - i32(100.0f * e);
  DrawCell(t, tx - 100, 15, tx + 100, 45, 250, 410, 449, 439, Alpha(a));
}

void DrawArcadeMenu() {
  const f32 r = gTitle.arcadeAlpha;
  const i32 x = 550 - i32(50.0f * r);
  LunaTexture* t = gTitle.menuTexture;
  for (i32 i = 0; i < 3; ++i) {
    const i32 y = 180 + 60 * i;
    const i32 a = (gTitle.state == TITLE_STATE_ARCADE && gTitle.cursor == i) ? 255 : i32(100.0f * r);
    // DrawRankingPage cuts its table heading from these same cells, so row i here and ranking
    // table i must stay in the same order.
    DrawItem(t, x, y, 60, 360, 30 * i, 479, 30 * i + 29, a);
  }
  DrawCaption(t, 580 - i32(100.0f * r), 125, 0, 400, 249, 419, r);
}

}  // namespace

// The title fades and the cursor are only read here, but the backdrop phases advance, so the
// glow's speed follows the number of frames drawn. Depth testing is off, which makes the order of
// the calls the layering.
void DrawTitleScene() {
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  LunaSetRenderState(D3DRS_ZWRITEENABLE, 0);
  LunaSetRenderState(D3DRS_FOGENABLE, 0);
  if (LunaBeginScene()) {
    LunaClearScreen(0xFFAAAACC);
    LunaClearDepth(1.0f);
    LunaSetRenderState(D3DRS_ZENABLE, 0);

    gPhaseA += 0.02f;
    gPhaseB += 0.03f;
    // Taking off a full turn leaves the sine unchanged and keeps the phase small, so the tiny step
    // does not lose precision.
    if (gPhaseA > 6.2831855f) gPhaseA -= 6.2831855f;
    if (gPhaseB > 6.2831855f) gPhaseB -= 6.2831855f;

    if (gTitle.backdropSurface) gTitle.backdropSurface->CopyToRenderTarget(0, 0, 0, 0, 640, 480);
    // Each sine adds between -20 and 20, so the glow stays within 0 to 80.
    const i32 glow = 40 + i32(20.0f * std::sin(gPhaseB)) + i32(20.0f * std::sin(gPhaseA));
    DrawCell(gTitle.backdropTexture, 0, 0, 640, 480, 0, 0, 511, 511, Alpha(glow), LUNA_BLEND_ADD);

    const f32 f = gTitle.introFade;
    i32 band = 60;
    if (f > 1.0f) {
      band = 240;
    } else if (f > 0.0f) {
      // f = 0.75 gives 240 - 90 = 150 and f = 0.5 gives 60; lower values would shrink the band
      // further and are held at 60.
      band = 240 - i32((1.0f - f) * 360.0f);
      if (band < 60) band = 60;
    }
    DrawCell(gBlackTexture, 0, 0, 640, band, 32, 0, 62, 30, 0xFFFFFFFF);
    DrawCell(gBlackTexture, 0, 480 - band, 640, 480, 32, 0, 62, 30, 0xFFFFFFFF);

    const f32 p = gTitle.menuPanelAlpha;
    DrawCell(gTitle.menuTexture, 0, 385, 300, 415, 0, 250, 299, 279, Alpha(i32(255.0f * p)));
    if (gTitle.smallFont && gTitle.smallFont->Begin()) {
      const i32 a = i32(150.0f * p);
      // The grey falls from 255 to 105 as the alpha rises from 0 to 150, so the text darkens while
      // it appears.
      const u32 g = u32(255 - a);
      gTitle.smallFont->SetTarget(LUNA_FONT_TARGET_BACKBUFFER);
      gTitle.smallFont->DrawText(30, 440, (u32(a) << 24) | (g << 16) | (g << 8) | g, kTitleVersionText);
      gTitle.smallFont->End();
    }

    // These calls are made whatever the state is, which lets the menu being left fade out while
    // the next one fades in.
    DrawMainMenu();
    DrawVersusMenu();
    DrawReplayPage();
    DrawRankingPage();
    DrawExtraMenu();
    DrawArcadeMenu();

    DrawTransition();

    // Comes after DrawTransition, so the transition does not cover the logo.
    if (f > 0.0f) {
      // As f falls from 2 to 0 the logo rises and sinks: 1.5 gives 127, 1 gives 255, 0.5 gives
      // 127. It is brightest just as the bands start to open.
      const i32 a = f > 1.0f ? i32(255.0f * (2.0f - f)) : i32(255.0f * f);
      DrawCell(gTitle.logoTexture, 128, 150, 512, 330, 0, 0, 511, 239, Alpha(a));
    }
    LunaEndScene();
  }
  LunaPresent();
}
