// The title's list pages: the replay rows with their info panel and the
// no-replay notice, the ranking tables and the name entry of a new row.
#include <cmath>

#include "battle/arcade_rules.h"
#include "core/datafiles.h"
#include "core/draw_cells.h"
#include "core/mathutil.h"
#include "frontend/title.h"

namespace {

// Draws the list pages from gTitle, the ranking tables and the run's slot without changing them;
// only the two pulse phases below move. DrawReplayPage works out the list indices of the current
// page and hands each to DrawReplayRow. DrawRankingPage draws its headings, then the rows of one
// table, then the name entry on top. Fades drive both the alpha and the slide of rows and
// headings. List and table indices are checked in the two page functions, and the helpers rely on
// that.
constexpr f32 kTwoPiF = 6.2831855f;

// Pulse phases of the ranking highlight and the name-entry cursor, kept for
// the whole run; each advances only on frames that draw its highlight.
f32 gRowPulse = 0.0f;
f32 gCursorPulse = 0.0f;

// Moves the phase as well as returning the colour, so a highlight should call it once a frame; a
// second call would double its speed.
u32 Pulse(f32* phase) {
  *phase += 0.1f;
  if (*phase > kTwoPiF) *phase -= kTwoPiF;
  // The alpha swings between 40 and 200 and so fits the top byte.
  return u32(120 + i32(80.0f * std::sin(*phase))) << 24 | 0x96DCFFu;
}

// A cell of w x h pixels centred on (x, y).
void DrawCentred(LunaTexture* t, i32 x, i32 y, i32 w, i32 h, i32 sl, i32 st, i32 sr, i32 sb, u32 colour,
                 i32 blend = LUNA_BLEND_ADD) {
  DrawCell(t, x - w / 2, y - h / 2, x + w / 2, y + h / 2, sl, st, sr, sb, colour, blend);
}

// `digits` digits of n from the highest, at x0, x0 + 10, ...; digits the
// number lacks show the blank cell at half the alpha.
void DrawRowNumber(i32 n, i32 digits, i32 x0, i32 y, i32 a) {
  LunaTexture* t = gTitle.replayTexture;
  for (i32 i = 0; i < digits; ++i) {
    // Place counted from the right: with 4 digits, i = 0 asks for place 4 and i = 3 for place 1.
    // Places above `digits` have no column.
    const i32 k = digits - i;
    const i32 x = x0 + 10 * i;
    if (CountDigits(n) < k) {
      // This is also the cell of digit 0, so 350 in four columns shows a dim 0 and then 3, 5, 0.
      DrawCentred(t, x, y, 10, 20, 0, 40, 10, 59, Alpha(a / 2));
    } else {
      const i32 v = DecimalDigit(n, k);
      DrawCentred(t, x, y, 10, 20, 10 * v, 40, 10 * v + 10, 59, Alpha(a));
    }
  }
}

void DrawDate(const i8 digits[12], i32 s, i32 y2, u32 colour) {
  LunaTexture* t = gTitle.replayTexture;
  // x of each date digit byte, then the separators between the fields.
  static const i32 kDigitX[12] = {170, 175, 180, 185, 195, 200, 210, 215, 225, 230, 240, 245};
  for (i32 i = 0; i < 12; ++i) {
    // Keeps the column within the ten digit cells: a negative byte would point left of the
    // texture, and 11 would pick a separator.
    const i32 v = digits[i] < 0 ? 0 : digits[i] % 10;
    const i32 x = kDigitX[i] + s;
    DrawCell(t, x - 3, y2 - 5, x + 3, y2 + 10, 10 * v, 40, 10 * v + 10, 59, colour, LUNA_BLEND_ADD);
  }
  static const i32 kSeparatorX[4] = {190, 205, 220, 235};
  for (i32 i = 0; i < 4; ++i) {
    const i32 x = kSeparatorX[i] + s;
    const i32 sl = i == 3 ? 120 : 110;  // the last one stands between hour and minute
    DrawCell(t, x - 3, y2 - 5, x + 3, y2 + 10, sl, 40, sl + 10, 59, colour, LUNA_BLEND_ADD);
  }
}

// r is the place on the page, index the place in the whole list. Neither is checked here;
// DrawReplayPage passes only indices inside replayHeaders.
void DrawReplayRow(i32 r, i32 index) {
  const ReplayHeader& h = gTitle.replayHeaders[size_t(index)];
  LunaTexture* t = gTitle.replayTexture;
  const f32 A = gTitle.replayPanelAlpha;
  const i32 s = i32(50.0f * A);
  const i32 y = 85 + 70 * r, y2 = y + 20;
  const bool sel = gTitle.state == TITLE_STATE_REPLAYS && gTitle.cursor == r;
  const i32 a = i32(A * (sel ? 255.0f : 100.0f));
  const u32 c1 = Alpha(a);

  // Alpha blending has to be asked for: DrawCentred adds by default, and adding black would leave
  // the picture unchanged.
  DrawCentred(gBlackTexture, 120 + s, y + 15, 300, 60, 0, 0, 10, 10, Alpha(i32(A * (sel ? 100.0f : 50.0f)), 0),
              LUNA_BLEND_ALPHA);
  // Two digits are enough because BuildReplayList stops at 100 entries; index 47 takes the cells
  // at 40 and 70.
  DrawCentred(t, -10 + s, y, 10, 20, 10 * (index / 10), 40, 10 * (index / 10) + 9, 59, c1);
  DrawCentred(t, 0 + s, y, 10, 20, 10 * (index % 10), 40, 10 * (index % 10) + 9, 59, c1);
  DrawCentred(t, 10 + s, y, 10, 20, 100, 40, 109, 59, c1);
  for (i32 side = 0; side < 2; ++side) {
    const i32 c = h.character[side];
    // A side has lost when winnerSide names the other one; a value other than 0 or 1 dims neither
    // name.
    const bool lost = side == 0 ? h.winnerSide == 1 : h.winnerSide == 0;
    DrawCentred(t, (side == 0 ? 40 : 120) + s, y, 60, 20, (c % 8) * 60, (c / 8) * 20, (c % 8) * 60 + 59,
                (c / 8) * 20 + 19, lost ? Alpha(a / 2) : c1);
  }
  DrawCentred(t, 80 + s, y, 30, 20, 130, 40, 159, 59, c1);
  const i32 m = h.mode;
  DrawCentred(t, 200 + s, y, 100, 20, 0, 60 + 20 * m, 99, 79 + 20 * m, c1);
  if (m == MODE_ARCADE) {
    const i32 d = h.difficulty;
    DrawCentred(t, 235 + s, y, 60, 20, 100, 60 + 20 * d, 159, 79 + 20 * d, c1);
  }
  DrawRowNumber(h.damage, 4, 10 + s, y2, a);
  DrawCell(t, 65 + s - 18, y2 - 5, 65 + s + 20, y2 + 10, 284, 40, 343, 59, c1, LUNA_BLEND_ADD);
  DrawCentred(t, 120 + s, y2, 70, 20, 344, 40, 413, 59, c1);
  DrawRowNumber(h.hits, 3, 100 + s, y2, a);
  DrawDate(h.dateDigits, s, y2, c1);
}

// The ranking table's cell of a fighter's name.
void DrawRankingName(i32 character, i32 l, i32 t, i32 r, i32 b, i32 a) {
  const i32 sl = (character % 3) * 80, st = 160 + (character / 3) * 20;
  DrawCell(gTitle.replayTexture, l, t, r, b, sl, st, sl + 79, st + 19, Alpha(a, 0x969696));
}

void DrawSymbol(i32 v, i32 l, i32 t, i32 r, i32 b, u32 colour) {
  const i32 sl = (v % 6) * 30, st = (v / 6) * 35;
  DrawCell(gTitle.rankingTexture, l, t, r, b, sl, st, sl + 29, st + 34, colour);
}

// The seven score cells from x0 on, with the label after them at labelX.
void DrawScore(i32 score, i32 x0, i32 top, i32 bottom, i32 labelX, i32 a) {
  LunaTexture* t = gTitle.menuTexture;
  for (i32 m = 0; m < 7; ++m) {
    const i32 k = 7 - m;
    const i32 l = x0 + 24 * m;
    if (CountDigits(score) < k) {
      // Missing places use the cell of digit 0 at half alpha, so 12345 shows two dim zeros before
      // its digits.
      DrawCell(t, l, top, l + 25, bottom, 0, 350, 24, 379, Alpha(a / 2));
    } else {
      const i32 v = DecimalDigit(score, k);
      DrawCell(t, l, top, l + 25, bottom, 25 * v, 350, 25 * v + 24, 379, Alpha(a));
    }
  }
  DrawCell(t, labelX, top, labelX + 60, bottom, 250, 350, 309, 379, Alpha(a));
}

// A heading: shadow 4 pixels right and down at a quarter of the alpha.
void DrawHeading(i32 x, i32 hw, i32 top, i32 bottom, i32 sl, i32 st, i32 sr, i32 sb, i32 a) {
  LunaTexture* t = gTitle.menuTexture;
  DrawCell(t, x + 4 - hw, top + 4, x + 4 + hw, bottom + 4, sl, st, sr, sb, Alpha(a / 4, 0));
  DrawCell(t, x - hw, top, x + hw, bottom, sl, st, sr, sb, Alpha(a));
}

bool ValidTable(i32 table) { return table >= 0 && table < RANKING_TABLES; }

}  // namespace

// Rows are drawn in every state and vanish through replayPanelAlpha, while the heading and info
// panel also need TITLE_STATE_REPLAYS and go at once when it is left.
void DrawReplayPage() {
  if (gTitle.state == TITLE_STATE_REPLAYS) {
    const f32 L = gTitle.replayListAlpha;
    const i32 a = i32(200.0f * L);
    DrawHeading(570 - i32(100.0f * L), 165, 440, 460, 0, 280, 329, 299, a);
    const i32 x = 590 - i32(100.0f * L);
    DrawCell(gBlackTexture, x - 135, 105, x + 135, 375, 0, 0, 20, 20, Alpha(i32(100.0f * L)));
    // Added onto the dark frame, so the zero fill from RenderReplayInfo leaves no trace and just
    // the text shows.
    DrawCell(gTitle.infoTexture, x - 128, 112, x + 128, 368, 0, 0, 255, 255, Alpha(i32(255.0f * L)), LUNA_BLEND_ADD);
  }
  // An empty list gives -1, so the loop below stops at its first index. The size is made signed
  // before the subtraction, as an unsigned 0 - 1 would wrap.
  const i32 last = i32(gTitle.replayHeaders.size()) - 1;
  for (i32 r = 0; r < TITLE_REPLAYS_PER_PAGE; ++r) {
    const i32 index = gTitle.replayPage * TITLE_REPLAYS_PER_PAGE + r;
    // Page 2 of a list of 12 starts at 10 and stops after 11.
    if (index < 0 || index > last) break;
    DrawReplayRow(r, index);
  }
  if (gTitle.state == TITLE_STATE_NO_REPLAYS) {
    const f32 A = gTitle.replayPanelAlpha;
    DrawHeading(140 + i32(50.0f * A), 165, 230, 250, 0, 300, 329, 319, i32(255.0f * A));
  }
}

void DrawRankingPage() {
  const i32 table = gTitle.rankingPage;
  const f32 K = gTitle.rankingAlpha;
  if (K > 0.0f) {
    const i32 a = i32(200.0f * K);
    const i32 slide = i32(100.0f * K);
    const i32 p = table;
    DrawHeading(450 - slide, 60, 15, 45, 360, 30 * p, 479, 30 * p + 29, a);
    DrawHeading(600 - slide, 125, 440, 460, 0, 380, 249, 399, a);
    DrawHeading(250 - slide, 125, 15, 45, 250, 380, 499, 409, a);
  }
  // Stands before the rows and the name entry because both index gRanking with table.
  if (!ValidTable(table)) return;

  const i32 slot = gArcadeRun.rankSlot;
  for (i32 j = 0; j < TITLE_RANKING_ROWS; ++j) {
    // Each row has its own fade, so rows can arrive one after another.
    const f32 R = gTitle.rowAlpha[j];
    if (R <= 0.0f) continue;
    const RankingEntry& e = gRanking[table][j];
    const i32 y = 85 + 35 * j, top = y - 15, bottom = y + 15;
    const i32 cx = 270 + i32(50.0f * R);
    const i32 a = i32(255.0f * R);
    DrawCell(gBlackTexture, cx - 200, top, cx + 240, bottom, 0, 0, 10, 10, Alpha(i32(100.0f * R), 0));
    // The slot alone is not enough, since every table has a row with that number; the table must
    // also be the one of the current difficulty. The pulse advances only when all three tests
    // hold.
    if (slot == j && table == gDifficulty && gTitle.state == TITLE_STATE_RANKING)
      DrawCell(gBlackTexture, cx - 200, top, cx + 240, bottom, 32, 0, 42, 10, Pulse(&gRowPulse));
    DrawRankingName(e.character, cx - 260, top, cx - 140, bottom, a);
    DrawCell(gTitle.menuTexture, cx - 255, top, cx - 225, bottom, 30 * j, 320, 30 * j + 29, 349, Alpha(a));
    for (i32 k = 0; k < 5; ++k) DrawSymbol(e.name[k], cx - 132 + 24 * k, top, cx - 108 + 24 * k, bottom, Alpha(a));
    DrawScore(e.score, cx - 2, top, bottom, cx + 170, a);
  }

  const f32 N = gTitle.nameEntryAlpha;
  if (N <= 0.0f || slot < 0 || slot >= RANKING_ROWS) return;
  // Read through rankingPage, not gDifficulty, so the page must already be on the table that holds
  // the new row.
  const RankingEntry& e = gRanking[table][slot];
  const i32 a = i32(255.0f * N);
  DrawCell(gBlackTexture, 120, 225, 560, 255, 0, 0, 10, 10, Alpha(i32(100.0f * N), 0));
  DrawRankingName(e.character, 60, 225, 180, 255, a);
  DrawCell(gTitle.menuTexture, 65, 225, 95, 255, 30 * slot, 320, 30 * slot + 29, 349, Alpha(a));
  const bool entering = gTitle.state == TITLE_STATE_NAME_ENTRY;
  for (i32 k = 0; k < 5; ++k) {
    const i32 l = 188 + 24 * k;
    // Symbols past the cursor are half as strong: with cursor 2, those are 3 and 4. Once the state
    // is no longer name entry, all five take the full fade.
    DrawSymbol(e.name[k], l, 225, l + 24, 255, Alpha(entering && k > gTitle.cursor ? a / 2 : a));
    if (entering && k == gTitle.cursor)
      DrawCell(gBlackTexture, l, 225, l + 24, 255, 32, 0, 42, 10, Pulse(&gCursorPulse));
  }
  DrawScore(e.score, 318, 225, 255, 490, a);
  const i32 slide = i32(100.0f * N);
  DrawHeading(600 - slide, 125, 440, 460, 0, 420, 249, 439, i32(200.0f * N));
  // This heading's shadow stands 5 pixels to the right.
  DrawCell(gTitle.menuTexture, 135 - slide, 164, 335 - slide, 204, 0, 440, 199, 479, Alpha(a / 4, 0));
  DrawCell(gTitle.menuTexture, 130 - slide, 160, 330 - slide, 200, 0, 440, 199, 479, Alpha(a));
}
