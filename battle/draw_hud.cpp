// The battle's head-up display: life bars, gauge dials, heat, combo and the
// timer, all cut from the system picture and the name plates.
#include <cmath>

#include "battle/battle_scene.h"
#include "battle/battle_draw.h"
#include "battle/battle_textures.h"
#include "battle/player.h"
#include "core/draw_cells.h"
#include "core/mathutil.h"

// Draws each player's display from the player record and the fixed coordinates in kPlaces, then
// the timer. DrawBattleHud is the entry. When drawing is seen it runs DrawPlayerHud for both
// players, and that steps the two pulse phases as it goes. When drawing is unseen it calls
// StepPulses, which steps the same phases under the same gauge conditions. The phases are the only
// state kept here from frame to frame, so the conditions in the two paths have to stay alike.
f64 gHudStockPhase[2] = {0.0, 0.0};
// Radians, one per player. Held in single precision while the stock phase is double, and each step
// function uses constants of its own width.
f32 gHudReadyPhase[2] = {0.0f, 0.0f};

namespace {

constexpr u32 kWhite = 0xFFFFFFFFu;

// Corners run clockwise from the top left as player 1's bars pass them. The source is always an
// upright rectangle, so the slant comes from the corners alone. A null texture draws nothing.
void Quad(LunaTexture* tex, f32 x0, f32 y0, f32 x1, f32 y1, f32 x2, f32 y2, f32 x3, f32 y3, i32 sl, i32 st, i32 sr,
          i32 sb, u32 colour) {
  if (!tex) return;
  const LunaVector2 corners[4] = {{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}};
  LunaRect src;
  SetRect(&src, sl, st, sr, sb);
  tex->DrawQuad(corners, 0.0f, &src, colour, LUNA_BLEND_ALPHA);
}

f32 F(i32 v) { return static_cast<f32>(v); }

// Keeps a colour channel inside its byte, since the callers shift it into a packed word where a
// negative or larger value would spill into the neighbouring channels.
i32 Clamp255(i32 v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Where player 1's and player 2's displays differ.
struct HudPlace {
  // For player 2 the left value is the larger one (620 to 540), so the cell is handed over with
  // its sides swapped.
  i32 charL, charR;    // character cell destination's left and right
  i32 lifeX, lifeDir;  // bar origin and direction (+1 right, -1 left)
  i32 dialL;           // dial destination left
  bool mirrored;       // source columns and angles mirrored
  i32 stockX;
  i32 plateL;
  i32 heatLabelL, heatDigitX, percentL;
  i32 glowL;
};
// Most of player 2's places reflect player 1's about x = 320: the bar origin 30 becomes 610, and
// the dial at 5 to 65 becomes 575 to 635. The three heat places are shifted by 285 instead, so the
// number still reads from left to right.
constexpr HudPlace kPlaces[2] = {
    {20, 100, 30, 1, 5, false, 28, 98, 120, 202, 217, 47},
    {620, 540, 610, -1, 575, true, 612, 478, 405, 487, 502, 517},
};

void DrawLife(LunaTexture* sys, const PlayerRecord& pl, const HudPlace& pc) {
  const i32 X = pc.lifeX, D = pc.lifeDir;
  // Frame: (30, 34), (230, 34), (240, 50), (40, 50) for player 1.
  Quad(sys, F(X), 34.0f, F(X + D * 200), 34.0f, F(X + D * 210), 50.0f, F(X + D * 10), 50.0f, 0, 20, 99, 39, kWhite);
  // Life is shown as three stacked bars, each worth a third. With maxLife 900 and life 450, bar 0
  // is full, bar 1 is 100 of 200 pixels wide, and bar 2 comes out at -100 and is skipped.
  const i32 third = pl.maxLife / 3;
  for (i32 k = 0; k < 3; ++k) {
    const i32 lo = k * third;
    const i32 y = 30 - 2 * k;
    i32 w, ws = 0, a;
    bool trail = false;
    if (pl.life >= lo + third) {
      w = 200;
      // Full bars are dimmed to 200 unless life is at its maximum, which leaves the bar now being
      // drained as the brightest.
      a = pl.life == pl.maxLife ? 255 : 200;
    } else {
      w = TruncToInt(F(pl.life - lo) / F(third) * 200.0f);
      ws = TruncToInt(F(pl.shownLife - lo) / F(third) * 200.0f);
      // shownLife may still lie in a higher third. With life 450 and shownLife 700 of 900, bar 1
      // would get a trail end of 266, so it is cut to the bar's 200.
      if (ws > 200) ws = 200;
      a = 255;
      if (w < 0) continue;
      trail = ws > 0 && ws != w;
    }
    // Multiplying by 0x010101 copies the level into red, green and blue; alpha stays full, so this
    // darkens the bar without making it transparent.
    const u32 colour = 0xFF000000u | static_cast<u32>(a) * 0x010101u;
    Quad(sys, F(X), F(y), F(X + D * w), F(y), F(X + D * (w + 10)), F(y + 16), F(X + D * 10), F(y + 16), 100, 20 * k,
         199, 20 * k + 19, colour);
    // The trail covers only the stretch between current and shown life, from w to ws, with the
    // same 10 pixel slant so that it joins the bar's end.
    if (trail)
      Quad(sys, F(X + D * w), F(y), F(X + D * ws), F(y), F(X + D * (ws + 10)), F(y + 16), F(X + D * (w + 10)),
           F(y + 16), 100, 60, 199, 79, kWhite);
  }
}

i32 StripAngle(i32 i, bool mirrored) {
  // The step is a hundredth of pi, so the 100 strips sweep half a turn, from 1 radian to about
  // 4.11.
  const f32 r = F(i) * 0.03141593f + 1.0f;
  return LunaRadianToAngle(mirrored ? NegateAngle(r) : r);
}

// The dial's 100 strip angles, both ways, worked out once: up to 800 strips a frame.
struct StripAngleTable {
  i32 angle[2][100];
  StripAngleTable() {
    for (i32 i = 0; i < 100; ++i) {
      angle[0][i] = StripAngle(i, false);
      angle[1][i] = StripAngle(i, true);
    }
  }
};

const i32* StripAngles(bool mirrored) {
  // Built on the first call rather than at program start, so LunaRadianToAngle does not run during
  // static initialisation.
  static const StripAngleTable table;
  return table.angle[mirrored ? 1 : 0];
}

void DrawDial(LunaTexture* sys, const PlayerRecord& pl, const HudPlace& pc) {
  const i32 l = pc.dialL, r = pc.dialL + 60;
  const i32* angle = StripAngles(pc.mirrored);
  for (i32 i = 0; i < 100; ++i) {
    if (pc.mirrored)
      DrawCellTurned(sys, l, 43, r, 45, 240, 130 + i, 181, 132 + i, angle[i], kWhite);
    else
      DrawCellTurned(sys, l, 43, r, 45, 180, 130 + i, 239, 132 + i, angle[i], kWhite);
  }
  // Each level is a full sweep of 100 strips laid over the one before. A gauge of 2.3 gives two
  // full sweeps in the dimmer colour and then 30 white strips. At exactly 1.0 the first sweep is
  // full and still white, because dimming needs n above 100.
  for (i32 level = 1; level <= 3; ++level) {
    if (level == 2 && !(pl.gauge > 1.0f)) break;
    if (level == 3 && !(pl.gauge > 2.0f)) break;
    i32 n = TruncToInt((pl.gauge - F(level - 1)) * 100.0f);
    u32 colour = kWhite;
    if (n > 100) {
      n = 100;
      if (level < 3) colour = 0xC8C8C8C8u;
    }
    const i32 c0 = 60 * (level - 1);
    for (i32 i = 0; i < n; ++i) {
      // The mirrored side passes the source columns right to left, like the background strips
      // above.
      if (pc.mirrored)
        DrawCellTurned(sys, l, 39, r, 41, c0 + 60, 130 + i, c0 + 1, 132 + i, angle[i], colour);
      else
        DrawCellTurned(sys, l, 39, r, 41, c0, 130 + i, c0 + 59, 132 + i, angle[i], colour);
    }
  }
}

void DrawHeat(LunaTexture* sys, const PlayerRecord& pl, const HudPlace& pc) {
  const i32 h = TruncToInt(pl.heat * 100.0f);
  // Blue fades first and green follows 100 points later: heat 0 is white, 100 gives green 255 and
  // blue 155, 200 gives 155 and 55, and from 355 on only red is left.
  const u32 g = static_cast<u32>(Clamp255(355 - h)), b = static_cast<u32>(Clamp255(255 - h));
  const u32 colour = 0xFFFF0000u | g << 8 | b;
  const u32 faint = 0x7FFF0000u | g << 8 | b;
  DrawCell(sys, pc.heatLabelL, 50, pc.heatLabelL + 50, 70, 80, 105, 139, 129, colour);
  const i32 digits = CountDigits(h);
  // Place 1 is the units digit, and each higher place sits 14 pixels further left. Three places
  // are always drawn, those beyond the number's length at half alpha, so 57 shows a faint leading
  // digit.
  for (i32 k = 1; k <= 3; ++k) {
    const i32 x = pc.heatDigitX - 14 * (k - 1);
    const i32 d = DecimalDigit(h, k);
    DrawCell(sys, x, 50, x + 16, 70, 20 * d, 80, 20 * d + 19, 104, k > digits ? faint : colour);
  }
  DrawCell(sys, pc.percentL, 54, pc.percentL + 16, 70, 140, 105, 164, 129, colour);
}

void LargeDigit(LunaTexture* sys, i32 l, i32 t, i32 r, i32 b, i32 d, u32 colour) {
  // The large digits lie five to a row: 7 is row 1, column 2, which puts its source corner at
  // (300, 335).
  const i32 row = d / 5, col = d % 5;
  DrawCell(sys, l, t, r, b, 240 + 30 * col, 300 + 35 * row, 269 + 30 * col, 334 + 35 * row, colour);
}

void DrawCombo(LunaTexture* sys, const PlayerRecord& pl, i32 p) {
  // Nothing is drawn once the timer reaches -100, which is also where the fade below reaches zero.
  if (!(pl.comboTimer > -100 && pl.comboDamage > 0)) return;
  const i32 t = pl.comboTimer;
  i32 x0;
  if (p == 0)
    x0 = t > 100 ? (102 - t) * 5 : 10;
  else
    x0 = t > 100 ? t * 5 - 50 : 450;
  // Below zero the panel fades: -50 gives an alpha of 127.
  const u32 A = t < 0 ? static_cast<u32>(TruncToInt(F(t + 100) * 0.01f * 255.0f)) & 0xFFu : 255u;
  const u32 white = 0xFFFFFFu;
  const i32 damageDigits = CountDigits(pl.comboDamage);
  for (i32 k = 1; k <= 6; ++k) {
    const i32 x = x0 + 123 - 22 * (k - 1);
    const i32 d = DecimalDigit(pl.comboDamage, k);
    if (k <= damageDigits) {
      // A black copy at quarter alpha, 3 pixels right and down, is the shadow and must be drawn
      // before the digit. Unused leading places get no shadow, only a faint digit.
      LargeDigit(sys, x, 77, x + 24, 109, d, (A / 4) << 24);
      LargeDigit(sys, x - 3, 74, x + 21, 106, d, A << 24 | white);
    } else {
      LargeDigit(sys, x - 3, 74, x + 21, 106, d, (A / 4) << 24 | white);
    }
  }
  DrawCell(sys, x0 + 85, 100, x0 + 175, 130, 90, 370, 179, 399, A << 24 | white);
  const i32 hitDigits = CountDigits(pl.comboHits);
  for (i32 k = 1; k <= 3; ++k) {
    const i32 x = x0 + 46 - 12 * (k - 1);
    const i32 d = DecimalDigit(pl.comboHits, k);
    const u32 a = k > hitDigits ? A / 2 : A;
    DrawCell(sys, x, 109, x + 16, 127, 20 * d, 80, 20 * d + 19, 104, a << 24 | white);
  }
  DrawCell(sys, x0 + 55, 110, x0 + 95, 130, 180, 370, 229, 399, A << 24 | white);
}

// The two pulses move each frame the display is drawn, seen or not.
void StepStockPulse(i32 p) {
  gHudStockPhase[p] += 0.1;
  // Subtracting the turn instead of setting zero keeps the overshoot, so the sine taken from the
  // phase does not jump.
  if (gHudStockPhase[p] > 6.2831854820251465) gHudStockPhase[p] -= 6.2831854820251465;
}

void StepReadyPulse(i32 p) {
  gHudReadyPhase[p] = gHudReadyPhase[p] + 0.1f;
  if (gHudReadyPhase[p] > 6.2831855f) gHudReadyPhase[p] = gHudReadyPhase[p] - 6.2831855f;
}

// The conditions repeat those around the pulses in DrawPlayerHud; a change to one belongs in the
// other too.
void StepPulses(i32 p) {
  const PlayerRecord& pl = gPlayers[p];
  if (TruncToInt(pl.gauge) >= 1) StepStockPulse(p);
  if (pl.gauge >= 0.5f) StepReadyPulse(p);
}

void DrawPlayerHud(i32 p) {
  LunaTexture* sys = gBattleTextures[BATTLE_TEXTURE_SYSTEM];
  LunaTexture* plate = gBattleTextures[BATTLE_TEXTURE_NAME_PLATE];
  const PlayerRecord& pl = gPlayers[p];
  const HudPlace& pc = kPlaces[p];
  const i32 c = pl.charId;
  // The double remainder keeps the column from 0 to 2 even for a negative charId. Character 7
  // gives column 1, row 2, so its source starts at (320, 40).
  const i32 cm = ((c % 3) + 3) % 3, cd = c / 3;
  DrawCell(sys, pc.charL, 5, pc.charR, 26, 240 + 80 * cm, 20 * cd, 319 + 80 * cm, 20 * cd + 20, kWhite);
  DrawLife(sys, pl, pc);
  DrawDial(sys, pl, pc);
  const i32 s = TruncToInt(pl.gauge);
  if (s >= 1) {
    StepStockPulse(p);
    // The half size swings between 12 and 20 pixels around the stock's centre. The source row
    // follows the whole stocks: two stocks take rows 30 to 60.
    const i32 e = static_cast<i32>(std::sin(gHudStockPhase[p]) * 4.0 + 16.0);
    DrawCell(sys, pc.stockX - e, 40 - e, pc.stockX + e, 40 + e, 200, 30 * s - 30, 224, 30 * s, kWhite);
  }
  const i32 pm = ((c % 2) + 2) % 2, pd = c / 2;
  DrawCell(plate, pc.plateL, 6, pc.plateL + 64, 26, 128 * pm, 40 * pd, 128 * pm + 127, 40 * pd + 39, kWhite);
  DrawHeat(sys, pl, pc);
  if (pl.gauge >= 0.5f) {
    StepReadyPulse(p);
    // Alpha swings between 150 and 250 around 200, and the additive blend turns that into a
    // pulsing glow.
    const i32 alpha = 200 - TruncToInt(std::sin(gHudReadyPhase[p]) * -50.0f);
    DrawCell(sys, pc.glowL, 48, pc.glowL + 76, 72, 0, 370, 89, 399, (static_cast<u32>(alpha) & 0xFFu) << 24 | 0xFFFFFFu,
             LUNA_BLEND_ADD);
  }
  DrawCombo(sys, pl, p);
}

void DrawTimer() {
  LunaTexture* sys = gBattleTextures[BATTLE_TEXTURE_SYSTEM];
  i32 t = gTimeLeft;
  if (t < 0) t = 0;
  // The last ten counts, 9 down to 0, lower green and blue to 150, which tints the timer red.
  const u32 g = t < 10 ? 150u : 255u;
  const u32 colour = 0xFFFF0000u | g << 8 | g;
  if (t < 100) {
    // Two digits are always shown, so 7 appears as 07. From 100 upward one fixed cell stands in
    // for the number.
    const i32 tens = t / 10, units = t % 10;
    DrawCell(sys, 296, 16, 320, 51, 240 + 25 * (tens % 5), 370 + 35 * (tens / 5), 264 + 25 * (tens % 5),
             404 + 35 * (tens / 5), colour);
    DrawCell(sys, 320, 16, 344, 51, 240 + 25 * (units % 5), 370 + 35 * (units / 5), 265 + 25 * (units % 5),
             404 + 35 * (units / 5), colour);
  } else {
    DrawCell(sys, 295, 16, 345, 51, 365, 370, 414, 404, colour);
  }
  DrawCell(sys, 280, 0, 360, 20, 120, 425, 199, 444, colour);
}

}  // namespace

void DrawBattleHud() {
  // Hundreds of cells a frame (the dial strips): unseen, only the pulses move.
  if (!LunaDrawingSeen()) {
    StepPulses(0);
    StepPulses(1);
    return;
  }
  DrawPlayerHud(0);
  DrawPlayerHud(1);
  DrawTimer();
}
