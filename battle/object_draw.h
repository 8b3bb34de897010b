// Drawing support for the object lists, shared by the engine's own kinds
// (battle/draw_objects.cpp) and the fighters' (fighters/<name>_objects.cpp):
// an object is one or two rotated cells of its owner's item or ring picture,
// sized through the battle camera.
#pragma once

#include "battle/battle_draw.h"
#include "battle/bullets.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "core/draw_cells.h"
#include "core/mathutil.h"
#include "kit/luna.h"

namespace objdraw {

inline f32 F(i32 v) { return static_cast<f32>(v); }

inline LunaTexture* ItemOf(i32 owner) { return owner == 0 || owner == 1 ? gItemTexture[owner] : nullptr; }
inline LunaTexture* RingOf(i32 owner) { return owner == 0 || owner == 1 ? gRingTexture[owner] : nullptr; }

// Short, for the cell tables.
inline LunaRect R(i32 l, i32 t, i32 r, i32 b) { return CellRect(l, t, r, b); }

inline i32 Turn(f32 radians) { return LunaRadianToAngle(NegateAngle(radians)); }

constexpr i32 A1 = LUNA_BLEND_ALPHA, A2 = LUNA_BLEND_ADD;

// A Bullet's cells: around (cx, cy), turned by its shape angle or, byAngle,
// by its direction.
struct BulletCells {
  f32 k;
  i32 sx, sy;
  i32 angle;
  i32 age;
  f32 width;  // the Bullet's speedDelta
  LunaTexture* item;

  BulletCells(const Bullet& bu, f32 cx, f32 cy, bool byAngle)
      : k(BattleZoom()),
        sx(WorldToScreenX(cx)),
        sy(WorldToScreenY(cy)),
        angle(Turn(byAngle ? bu.angle : bu.shapeAngle)),
        age(bu.age),
        width(bu.speedDelta),
        item(ItemOf(bu.owner)) {}
  explicit BulletCells(const Bullet& bu) : BulletCells(bu, bu.pos[0], bu.pos[1], false) {}

  void One(LunaRect src, f32 a, f32 b, i32 alpha = 255, LunaTexture* tex = nullptr, i32 blend = LUNA_BLEND_ADD) const {
    DrawCellAround(tex ? tex : item, sx, sy, TruncToInt(k * a), TruncToInt(k * b), src, angle, Alpha(alpha), blend);
  }
  // The glow at alpha 100 under the core, whose cell cycles every two frames.
  void Beam(LunaRect glow, f32 length, f32 glowWidth, const LunaRect core[3], f32 coreWidth) const {
    One(glow, length, glowWidth * width, 100);
    One(core[(age / 2) % 3], length, coreWidth * width);
  }
};

// A HeavyBullet's cells, around its position.
struct HeavyCells {
  f32 k;
  i32 sx, sy;
  LunaTexture* item;

  explicit HeavyCells(const HeavyBullet& hb)
      : k(BattleZoom()), sx(WorldToScreenX(hb.pos[0])), sy(WorldToScreenY(hb.pos[1])), item(ItemOf(hb.owner)) {}

  i32 Nk(f32 n) const { return TruncToInt(n * k); }
  void Put(i32 a, i32 b, LunaRect src, f32 radians, i32 blend, u32 colour = 0xFFFFFFFFu) const {
    DrawCellAround(item, sx, sy, a, b, src, Turn(radians), colour, blend);
  }
};

// An Effect's cells, around its position, turned by its angle (PutAt: by
// another), scaled by its size and faded by its alpha.
struct EffectCells {
  f32 s, A;  // size, alpha
  f32 k;
  i32 sx, sy;
  LunaTexture* item;
  LunaTexture* ring;
  i32 turned;

  explicit EffectCells(const Effect& e)
      : s(e.size),
        A(e.alpha),
        k(BattleZoom()),
        sx(WorldToScreenX(e.pos[0])),
        sy(WorldToScreenY(e.pos[1])),
        item(ItemOf(e.owner)),
        ring(RingOf(e.owner)),
        turned(Turn(e.angle)) {}

  u32 W(f32 n) const { return Alpha(TruncToInt(A * n)); }
  i32 Ks(f32 n) const { return TruncToInt(k * s * n); }  // k×s×n
  i32 Kn(f32 n) const { return TruncToInt(k * n); }      // k×n
  i32 OneMinus(f32 n) const { return TruncToInt((1.0f - s) * k * n); }
  void Put(LunaTexture* tex, LunaRect src, i32 a, i32 b, u32 colour, i32 blend = LUNA_BLEND_ADD) const {
    DrawCellAround(tex, sx, sy, a, b, src, turned, colour, blend);
  }
  void PutAt(LunaTexture* tex, LunaRect src, i32 a, i32 b, u32 colour, i32 angle) const {
    DrawCellAround(tex, sx, sy, a, b, src, angle, colour, LUNA_BLEND_ADD);
  }
};

}  // namespace objdraw
