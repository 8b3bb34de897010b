/*
 * Runs the tile wipes and fades from the single gTransition. StartTransition reduces the requested
 * pattern to a stored kind, a step and per-tile delays. Each DrawTransition call draws the current
 * values and then advances them, until the drawing function clears busy. Time is therefore counted
 * in draw calls, and a caller's own step must be set after StartTransition, which writes that
 * field.
 */
#include "core/transition.h"

#include "core/draw_cells.h"
#include "core/game.h"
#include "core/mathutil.h"

TransitionState gTransition;

namespace {

constexpr i32 kTileCount = TRANSITION_COLUMNS * TRANSITION_ROWS;

// Tile start delays by pattern; c column, r row.
i32 TileDelay(i32 kind, i32 c, i32 r) {
  // The more negative the delay, the later the tile starts. With -2 * c column 0 leads and column
  // 15 follows at -30; 2 * c - 30 mirrors this, so column 15 leads. Mixing both by row or column
  // makes the halves or strips run against each other.
  const bool evenRow = (r % 2) == 0;
  switch (kind) {
    case TRANSITION_REVEAL_SWEEP:
    case TRANSITION_COVER_SWEEP: return -2 * c;
    case TRANSITION_REVEAL_SPLIT: return r < 6 ? -2 * c : 2 * c - 30;
    case TRANSITION_REVEAL_WEAVE:
    case TRANSITION_COVER_WEAVE: return evenRow ? -2 * c : 2 * c - 30;
    case TRANSITION_REVEAL_COLUMNS: return (c % 2) == 0 ? -2 * r : 2 * r - 22;
    case TRANSITION_REVEAL_WEAVE_FAST:
    case TRANSITION_COVER_WEAVE_FAST: return evenRow ? -c : c - 15;
    case TRANSITION_COVER_LATE: return evenRow ? -200 - 2 * c : 2 * c - 230;
    default: return 0;
  }
}

void SetTiles(i32 kind, f32 alpha) {
  for (i32 c = 0; c < TRANSITION_COLUMNS; ++c) {
    for (i32 r = 0; r < TRANSITION_ROWS; ++r) {
      gTransition.tiles[c][r].alpha = alpha;
      gTransition.tiles[c][r].delay = TileDelay(kind, c, r);
    }
  }
}

void DrawTile(i32 c, i32 r, i32 half, i32 a, i32 angle) {
  // The centres run from 20 to 620 across and 20 to 460 down, so tiles with half = 20 exactly fill
  // 640 x 480.
  DrawCellAround(gBlackTexture, 20 + 40 * c, 20 + 40 * r, half, half, CellRect(0, 0, 10, 10), angle, Alpha(a),
                 LUNA_BLEND_ALPHA);
}

void AdvanceTile(TransitionTile* tile) {
  tile->delay += 1;
  // The count rises before the test, so a delay of 0 or -1 moves on the first draw and one of -30
  // on the thirtieth.
  if (tile->delay >= 0) {
    tile->alpha = tile->alpha + gTransition.step;
  }
}

void DrawReveal() {
  i32 drawn = 0;
  for (i32 r = 0; r < TRANSITION_ROWS; ++r) {
    for (i32 c = 0; c < TRANSITION_COLUMNS; ++c) {
      TransitionTile* tile = &gTransition.tiles[c][r];
      // A tile whose alpha has dropped below 0 is done and no longer drawn. Tiles still waiting
      // keep alpha 1 and stay black. Written as a negation, the test also rejects NaN.
      if (!(tile->alpha >= 0.0f && tile->alpha <= 1.0f)) {
        continue;
      }
      const i32 half = static_cast<i32>(tile->alpha * 20.0f);
      const i32 a = static_cast<i32>(tile->alpha * 255.0f);
      const i32 angle = LunaRadianToAngle(tile->alpha * kPi);
      DrawTile(c, r, half, a, angle);
      AdvanceTile(tile);
      ++drawn;
    }
  }
  // The flag falls on the first draw that finds no tile left in range, one draw after the last
  // tile was shown.
  if (drawn == 0) {
    gTransition.busy = 0;
  }
}

void DrawCover() {
  const i32 maxAngle = LunaRadianToAngle(kPi);
  i32 full = 0;
  for (i32 r = 0; r < TRANSITION_ROWS; ++r) {
    for (i32 c = 0; c < TRANSITION_COLUMNS; ++c) {
      TransitionTile* tile = &gTransition.tiles[c][r];
      if (!(tile->alpha >= 0.0f)) {
        continue;
      }
      i32 half = static_cast<i32>(tile->alpha * 20.0f);
      if (half > 20) half = 20;
      i32 a = static_cast<i32>(tile->alpha * 255.0f);
      // Finished tiles keep advancing past 1, so size, alpha and angle are clamped to hold them in
      // place. A tile counts as full only once it has overshot: alpha 1.0 gives 255 and does not
      // count, 1.02 gives 260 and does.
      if (a > 255) {
        a = 255;
        ++full;
      }
      i32 angle = LunaRadianToAngle(tile->alpha * kPi);
      if (angle > maxAngle) angle = maxAngle;
      DrawTile(c, r, half, a, angle);
      AdvanceTile(tile);
    }
  }
  // With a positive step a full tile stays full, so the early ones still count when the last
  // arrives. After this the tiles are no longer drawn.
  if (full == kTileCount) {
    gTransition.busy = 0;
  }
}

void DrawFade() {
  if (gBlackTexture != nullptr) {
    // A fade's drawn alpha stays within 0..1; the clamp only keeps a stale
    // state from wrapping into the colour's other bytes.
    i32 a = static_cast<i32>(gTransition.alpha * 255.0f);
    if (a < 0) a = 0;
    if (a > 255) a = 255;
    DrawCell(gBlackTexture, 0, 0, 640, 480, 32, 0, 42, 10, Alpha(a), LUNA_BLEND_ADD);
  }
  // This part runs even without the black picture, so a fade still comes to its end. The step is
  // positive for both fades and the kind chooses its sign; 0.025 takes about 40 draws.
  if (gTransition.kind == TRANSITION_FADE_IN) {
    gTransition.alpha = gTransition.alpha - gTransition.step;
    if (gTransition.alpha < 0.0f) gTransition.busy = 0;
  } else {
    gTransition.alpha = gTransition.alpha + gTransition.step;
    if (gTransition.alpha > 1.0f) gTransition.busy = 0;
  }
}

}  // namespace

void StartTransition(i32 kind) {
  gTransition.busy = 1;
  switch (kind) {
    case TRANSITION_REVEAL_SWEEP:
    case TRANSITION_REVEAL_SPLIT:
    case TRANSITION_REVEAL_WEAVE:
    case TRANSITION_REVEAL_COLUMNS:
      gTransition.kind = TRANSITION_STORED_REVEAL;
      // Reveal steps are negative because AdvanceTile adds the step. The stored kind no longer
      // tells the pattern; from here on only the delays carry it.
      gTransition.step = -0.02f;
      SetTiles(kind, 1.0f);
      break;
    case TRANSITION_REVEAL_WEAVE_FAST:
      gTransition.kind = TRANSITION_STORED_REVEAL;
      gTransition.step = -0.025f;
      SetTiles(kind, 1.0f);
      break;
    case TRANSITION_COVER_SWEEP:
      gTransition.kind = TRANSITION_STORED_COVER;
      gTransition.step = 0.01f;
      SetTiles(kind, 0.0f);
      break;
    case TRANSITION_COVER_WEAVE:
    case TRANSITION_COVER_LATE:
      gTransition.kind = TRANSITION_STORED_COVER;
      gTransition.step = 0.02f;
      SetTiles(kind, 0.0f);
      break;
    case TRANSITION_COVER_WEAVE_FAST:
      gTransition.kind = TRANSITION_STORED_COVER;
      gTransition.step = 0.025f;
      SetTiles(kind, 0.0f);
      break;
    case TRANSITION_FADE_IN:
      gTransition.kind = TRANSITION_FADE_IN;
      gTransition.alpha = 1.0f;
      gTransition.step = 0.025f;
      break;
    case TRANSITION_FADE_OUT:
      gTransition.kind = TRANSITION_FADE_OUT;
      gTransition.alpha = 0.0f;
      gTransition.step = 0.025f;
      break;
    default: break;  // only the busy flag
  }
}

void DrawTransition() {
  if (gTransition.busy == 0) {
    return;
  }
  switch (gTransition.kind) {
    case TRANSITION_STORED_REVEAL: DrawReveal(); break;
    case TRANSITION_STORED_COVER: DrawCover(); break;
    case TRANSITION_FADE_IN:
    case TRANSITION_FADE_OUT: DrawFade(); break;
    default: break;
  }
}
