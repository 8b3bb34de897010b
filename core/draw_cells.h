// Picture cells: a source rectangle of a texture drawn into a screen
// rectangle at depth 0, the way every 2D layer of the game draws. A missing
// texture draws nothing, so a pack without a picture still runs.
#pragma once

#include "core/types.h"
#include "kit/luna.h"

// A colour of alpha a over rgb. No clamp: a beyond 0..255 spills into the
// colour bytes exactly as the drawing code has always let it.
inline u32 Alpha(i32 a, u32 rgb = 0xFFFFFFu) { return static_cast<u32>(a) << 24 | rgb; }

inline LunaRect CellRect(i32 l, i32 t, i32 r, i32 b) {
  LunaRect x;
  SetRect(&x, l, t, r, b);
  return x;
}

inline void DrawCell(LunaTexture* tex, const LunaRect& dst, const LunaRect& src, u32 colour,
                     i32 blend = LUNA_BLEND_ALPHA) {
  if (!tex) return;
  tex->Draw(&dst, 0.0f, &src, colour, blend);
}

inline void DrawCell(LunaTexture* tex, i32 l, i32 t, i32 r, i32 b, i32 sl, i32 st, i32 sr, i32 sb, u32 colour,
                     i32 blend = LUNA_BLEND_ALPHA) {
  DrawCell(tex, CellRect(l, t, r, b), CellRect(sl, st, sr, sb), colour, blend);
}

// Turned about the destination's centre by a kit angle.
inline void DrawCellTurned(LunaTexture* tex, const LunaRect& dst, const LunaRect& src, i32 angle, u32 colour,
                           i32 blend = LUNA_BLEND_ALPHA) {
  if (!tex) return;
  tex->DrawRotated(&dst, 0.0f, &src, angle, colour, blend);
}

inline void DrawCellTurned(LunaTexture* tex, i32 l, i32 t, i32 r, i32 b, i32 sl, i32 st, i32 sr, i32 sb, i32 angle,
                           u32 colour, i32 blend = LUNA_BLEND_ALPHA) {
  DrawCellTurned(tex, CellRect(l, t, r, b), CellRect(sl, st, sr, sb), angle, colour, blend);
}

// Half extents a, b about the screen point (x, y), turned by a kit angle.
inline void DrawCellAround(LunaTexture* tex, i32 x, i32 y, i32 a, i32 b, const LunaRect& src, i32 angle, u32 colour,
                           i32 blend) {
  DrawCellTurned(tex, CellRect(x - a, y - b, x + a, y + b), src, angle, colour, blend);
}
