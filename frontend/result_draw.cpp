// One frame of the result screen: the sky, the winner's picture, the quote
// band, the score rows, the grade, the continue panel and the save texts.
#include <cstdio>
#include <cstring>
#include <string>

#include "battle/battle_end.h"
#include "battle/battle_scene.h"
#include "core/draw_cells.h"
#include "core/mathutil.h"
#include "core/transition.h"
#include "frontend/result.h"
#include "frontend/select_common.h"

namespace {

// Digits stand 25 pixels apart in one strip of the picture, so d must be 0 to 9: digit 7 is cut
// from x 175 to 199.
void DrawDigit(i32 d, i32 l, i32 t, i32 r, i32 b, i32 alpha) {
  DrawCell(gResultScreen.conclusionPicture, l, t, r, b, 25 * d, 200, 25 * d + 24, 229, Alpha(alpha));
}

struct ScoreRow {
  f32 slide;
  i32 labelTop;  // label cell (240, top, 419, top + 29)
  i32 value;
  i32 unitTop;  // unit cell (420, top, 509, top + 29)
  i32 y;
};

// The slide runs from 0 to 1 and sets place and opacity together: the label's centre goes from x
// -100 to 100 while alpha climbs to 255.
void DrawScoreRow(const ScoreRow& row) {
  const f32 s = row.slide;
  if (s <= 0.0f) return;
  LunaTexture* t = gResultScreen.conclusionPicture;
  const i32 x = -100 + i32(200.0f * s);
  const i32 a = i32(255.0f * s);
  const i32 y = row.y;
  DrawCell(t, x - 90, y, x + 90, y + 30, 240, row.labelTop, 419, row.labelTop + 29, Alpha(a));
  const i32 digits = CountDigits(row.value);
  // Places run from the seventh digit on the left to the units on the right. Those beyond the
  // value's length become zeros at half opacity, so 1234 shows three faint zeros and then 1234.
  // Digits above the seventh place are not drawn.
  for (i32 k = 7; k >= 1; --k) {
    const i32 cx = i32(f32(x) + 270.0f - 22.0f * f32(k));
    if (k > digits)
      DrawDigit(0, cx - 12, y, cx + 13, y + 30, a / 2);
    else
      DrawDigit(DecimalDigit(row.value, k), cx - 12, y, cx + 13, y + 30, a);
  }
  // The unit travels the same 200 pixels as the label, so it keeps 305 pixels to its right
  // throughout the slide.
  const i32 ux = 205 + i32(200.0f * s);
  DrawCell(t, ux - 45, y + 5, ux + 45, y + 35, 420, row.unitTop, 509, row.unitTop + 29, Alpha(a));
}

// Shares the combo damage row's slide, so both lines enter together. Only three places are drawn;
// the padding zeros are smaller than real digits but centred on the same height, y 230.
void DrawComboHits(f32 s) {
  if (s <= 0.0f) return;
  const i32 x = -100 + i32(200.0f * s);
  const i32 a = i32(255.0f * s);
  const i32 hits = gResult.bestComboHits;
  const i32 digits = CountDigits(hits);
  for (i32 k = 3; k >= 1; --k) {
    const i32 cx = i32(f32(x) + 310.0f - 22.0f * f32(k));
    if (k > digits)
      DrawDigit(0, cx - 10, 218, cx + 10, 242, a / 2);
    else
      DrawDigit(DecimalDigit(hits, k), cx - 12, 215, cx + 13, 245, a);
  }
  const i32 hx = 245 + i32(200.0f * s);
  DrawCell(gResultScreen.conclusionPicture, hx - 45, 220, hx + 45, 250, 420, 30, 509, 59, Alpha(a));
}

// While b lies between 0 and 1 the band is built from 4 rows of 26 growing tiles; from 1 on, a
// single filled rectangle replaces them.
void DrawQuoteBand(f32 b) {
  LunaBegin2D(LUNA_BLEND_ALPHA);
  if (b >= 1.0f) {
    LunaRect r;
    SetRect(&r, 0, 359, 640, 459);
    LunaFillRect(&r, 0xC8FFFFFF);
  }
  LunaEnd2D();
  if (b <= 0.0f || b >= 1.0f || !gBlackTexture) return;
  for (i32 row = 0; row < 4; ++row) {
    const f32 cy = f32(372 + 25 * row);
    for (i32 i = 0; i < 26; ++i) {
      // Columns further right start later. At b = 0.5 column 0 has v = 0.75 and column 25 about
      // 0.27. The factor 1.5 lets the last column also reach 1 by the time b does.
      f32 v = b * 1.5f - f32(i) * (1.0f / 26.0f) * 0.5f;
      if (v < 0.0f) v = 0.0f;
      if (v > 1.0f) v = 1.0f;
      const f32 cx = f32(12 + 25 * i);
      const f32 half = 25.0f * v * 0.5f;
      // Each tile turns from 90 degrees to 0 as it grows to 25 pixels. Its final alpha of 200
      // equals the 0xC8 of the filled rectangle, so opacity does not jump at the switch.
      DrawCellTurned(gBlackTexture, i32(cx - half), i32(cy - half), i32(cx + half), i32(cy + half), 32, 0, 62, 20,
                     LunaDegreeToAngle(i32((1.0f - v) * 90.0f)), Alpha(i32(200.0f * v)));
    }
  }
}

// Depth testing is off when this runs, so call order alone decides what covers what: the shadow
// must come before the picture and the band before its text.
void DrawLayers() {
  const ResultScreen& r = gResultScreen;
  {  // stand picture and its shadow
    const f32 a = r.standSlide;
    // The shadow is the same picture drawn in black. Its extra terms grow with the slide, so it
    // ends 10 pixels left of the picture and 5 below it.
    const f32 sx = 640.0f - 200.0f * a - 10.0f * a;
    const f32 sy = 256.0f + 5.0f * a;
    DrawCell(r.standPicture, i32(sx - 256.0f), i32(sy - 256.0f), i32(sx + 256.0f), i32(sy + 256.0f), 0, 0, 511, 511,
             Alpha(i32(100.0f * a), 0));
    const f32 x = 640.0f - 200.0f * a;
    u32 rgb = 0xFFFFFF;
    if (r.titleSlide >= 0.0f) {
      // The picture darkens as the title arrives, from 255 per channel down to 105 at a full
      // slide, with 180 at the halfway point.
      const u32 g = u32(255 - i32(150.0f * r.titleSlide));
      rgb = (g << 16) | (g << 8) | g;
    }
    DrawCell(r.standPicture, i32(x - 256.0f), 0, i32(x + 256.0f), 512, 0, 0, 511, 511, Alpha(i32(255.0f * a), rgb));
  }
  const f32 b = r.bandSlide;
  DrawQuoteBand(b);
  if (b >= 1.0f) {
    // The quote texture holds two halves one above the other; they are laid side by side here, and
    // only once the band is complete.
    DrawCell(r.quoteTexture, 64, 360, 320, 460, 0, 0, 255, 100, 0xFFFFFFFF);
    DrawCell(r.quoteTexture, 320, 360, 576, 460, 0, 100, 255, 200, 0xFFFFFFFF);
  }
  if (r.titleSlide > 0.0f) {
    const i32 x = -40 + i32(200.0f * r.titleSlide);
    DrawCell(r.conclusionPicture, x - 150, 20, x + 150, 80, 0, 50, 239, 99, Alpha(i32(255.0f * r.titleSlide)));
  }
  DrawScoreRow({r.lifeSlide, 0, gResult.life, 60, 105});
  DrawScoreRow({r.bonusSlide, 30, gResult.timeBonus, 60, 145});
  DrawScoreRow({r.comboSlide, 60, gResult.bestComboDamage, 0, 185});
  DrawComboHits(r.comboSlide);
  DrawScoreRow({r.totalSlide, 90, gResult.scoreBefore, 60, 265});

  if (r.gradeSlide > 0.0f) {
    const i32 x = 300 + i32(200.0f * r.gradeSlide);
    const i32 a = i32(255.0f * r.gradeSlide);
    const i32 g = gResult.grade;
    DrawCell(r.conclusionPicture, x - 50, 300, x + 50, 340, 400, 230, 499, 269, Alpha(a));
    // A grade outside 0 to 6 has no cell, so only the label is shown. Grade 3 is cut from x 150.
    if (g >= 0 && g <= 6)
      DrawCell(r.conclusionPicture, x + 55, 295, x + 105, 345, 50 * g, 230, 50 * g + 49, 279, Alpha(a));
  }
  if (r.continueAlpha > 0.0f) {
    const i32 a = i32(255.0f * r.continueAlpha);
    DrawCell(r.conclusionPicture, 60, 75, 340, 125, 0, 280, 279, 329, Alpha(a));
    DrawCell(r.conclusionPicture, 125, 150, 275, 190, 0, 330, 149, 369, Alpha(a));
    // One shown number lasts 120 counts: 599 gives 4. The clamp keeps larger and negative counts
    // on the digits 0 to 9.
    i32 d = r.continueCountdown / 120;
    if (d < 0) d = 0;
    if (d > 9) d = 9;
    // The digits lie in two rows of five, so 7 is the third cell of the second row, at (200, 365).
    const i32 sl = 150 + 25 * (d % 5), st = 330 + 35 * (d / 5);
    DrawCell(r.conclusionPicture, 170, 198, 230, 282, sl, st, sl + 24, st + 34, Alpha(a));
  }
  // Begin is tested last, so it runs only when text is wanted, and End is reached only after a
  // Begin that succeeded.
  if (b >= 1.0f && gPlayback == 0 && r.font && r.font->Begin()) {
    r.font->SetTarget(LUNA_FONT_TARGET_BACKBUFFER);
    if (r.replaySaved == 0) {
      // "Ｈ(ハイパー)ボタンでリプレイを保存できます。"
      static const std::string hint = LunaUtf8ToSjis(
          "\xEF\xBC\xA8(\xE3\x83\x8F\xE3\x82\xA4\xE3\x83\x91\xE3\x83\xBC)"
          "\xE3\x83\x9C\xE3\x82\xBF\xE3\x83\xB3\xE3\x81\xA7\xE3\x83\xAA\xE3\x83\x97\xE3\x83\xAC"
          "\xE3\x82\xA4\xE3\x82\x92\xE4\xBF\x9D\xE5\xAD\x98\xE3\x81\xA7\xE3\x81\x8D\xE3\x81\xBE"
          "\xE3\x81\x99\xE3\x80\x82");
      r.font->DrawText(260, 440, 0xFF000000, hint.c_str());
    } else {
      // "%sに保存されました。" with the name after the folder prefix.
      static const std::string saved = LunaUtf8ToSjis(
          "\xE3\x81\xAB\xE4\xBF\x9D\xE5\xAD\x98\xE3\x81\x95\xE3\x82\x8C\xE3\x81\xBE\xE3\x81\x97\xE3\x81\x9F"
          "\xE3\x80\x82");
      char text[512];
      const char* name = r.replayFileName;
      // Skips the seven characters of the folder prefix. A name of seven characters or fewer gives
      // an empty string, leaving just the message.
      const char* shortName = strnlen(name, sizeof r.replayFileName) > 7 ? name + 7 : "";
      snprintf(text, sizeof text, "%s%s", shortName, saved.c_str());
      r.font->DrawText(370, 440, 0xFF000000, text);
    }
    r.font->End();
  }
}

}  // namespace

void DrawResultScene() {
  if (LunaBeginScene()) {
    LunaClearScreen(0xFF111111);
    LunaClearDepth(1.0f);
    LunaSetRenderState(D3DRS_ZENABLE, 1);
    LunaSetRenderState(D3DRS_ZWRITEENABLE, 1);
    LunaSetRenderState(D3DRS_FOGENABLE, 1);
    DrawMenuSky(gResultScreen.skySphere, &gResultSkyScroll);
    // The sky needs depth and fog; the flat layers after it must be free of both so that they
    // stack in call order.
    LunaSetRenderState(D3DRS_ZENABLE, 0);
    LunaSetRenderState(D3DRS_ZWRITEENABLE, 0);
    LunaSetRenderState(D3DRS_FOGENABLE, 0);
    LunaSetBlendMode(LUNA_BLEND_ALPHA);
    DrawLayers();
    // Drawn last so that it covers every layer.
    DrawTransition();
    LunaEndScene();
  }
  LunaPresent();
}
