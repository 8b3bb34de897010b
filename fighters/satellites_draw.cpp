// The satellites' drawing: one or a few flat cells of the owner's item
// picture (or, for Pim's, of her body pictures) at each satellite's screen
// point, sized by the camera's view width. Reads the satellites only.
#include <cmath>
#include <utility>
#include <vector>

#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/draw_cells.h"
#include "core/mathutil.h"
#include "fighters/fighter_sprite.h"
#include "fighters/satellites.h"

namespace {


i32 Clamp(i32 v, i32 lo, i32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Cell f of the item picture's first row.
LunaRect ItemCell(i32 f) { return CellRect(60 * f, 0, 60 * f + 59, 59); }

// One layer centred on (sx, sy) with half sizes in pixels; a flip swaps the
// rectangle's edges.
void Layer(LunaTexture* tex, i32 sx, i32 sy, f32 halfWidth, f32 halfHeight, const LunaRect& src, i32 angle, i32 blend,
           bool flipX = false, bool flipY = false) {
  const i32 hw = TruncToInt(halfWidth), hh = TruncToInt(halfHeight);
  LunaRect dst = CellRect(sx - hw, sy - hh, sx + hw, sy + hh);
  if (flipX) std::swap(dst.left, dst.right);
  if (flipY) std::swap(dst.top, dst.bottom);
  DrawCellTurned(tex, dst, src, angle, 0xFFFFFFFF, blend);
}

// Cell of the shots that open, hold and close: below timer 0 closed, then
// opening two timer steps a cell up to 3, held until `closeAt`.
i32 OpeningCell(i32 t, i32 closeAt) {
  if (t < 0) return 0;
  if (t < 10) return Clamp(t / 2, 0, 3);
  if (t < closeAt) return 3;
  return Clamp(4 - (t - closeAt) / 2, 0, 3);
}

// Body picture 11 + (0, 1, 2, 1) or 14 + ... by the given step.
LunaTexture* BodyPicture(i32 p, i32 first, i32 step) {
  const std::vector<LunaTexture*>& pictures = gBodyFrames[p].pictures;
  const size_t i = static_cast<size_t>(Cycle(first, step));
  return i < pictures.size() ? pictures[i] : nullptr;
}

}  // namespace

void DrawSatellites(i32 p) {
  if (p < 0 || p > 1) return;
  const PlayerRecord& foe = gPlayers[1 - p];
  LunaTexture* item = gItemTexture[p];
  const f32 s = BattleZoom();
  const LunaRect whole = CellRect(0, 0, 63, 63);
  for (const Satellite& sat : gPlayers[p].satellites) {
    const i32 sx = WorldToScreenX(sat.pos[0]), sy = WorldToScreenY(sat.pos[1]);
    const i32 aim = LunaRadianToAngle(NegateAngle(sat.aim));
    const i32 t = sat.timer;
    const f32 small = 20.0f * s;
    switch (sat.state) {
      case SAT_ORBIT:
      case SAT_FLANK:
      case SAT_FLANK_2:
      case SAT_CHARGE_RETURN: Layer(item, sx, sy, small, small, ItemCell(0), aim, LUNA_BLEND_ALPHA); break;
      case SAT_SHOT:
      case SAT_CURVE_SHOT: {
        const i32 f = t < 0 ? 0 : (t < 5 ? t : 9 - t);
        Layer(item, sx, sy, small, small, ItemCell(Clamp(f, 0, 3)), aim, LUNA_BLEND_ALPHA);
        break;
      }
      case SAT_AIMED_SHOT:
        Layer(item, sx, sy, small, small, ItemCell(OpeningCell(t, 20)), aim, LUNA_BLEND_ALPHA);
        break;
      case SAT_RAY:
      case SAT_SPIN_HEAVY:
      case SAT_SPIN_SHOT:
      case SAT_VOLLEY_RAY:
      case SAT_RING: Layer(item, sx, sy, small, small, ItemCell(OpeningCell(t, 40)), aim, LUNA_BLEND_ALPHA); break;
      case SAT_FLANK_SHOT:
      case SAT_FLANK_SHOT_2: {
        const i32 f = t < 0 ? 0 : (t < 5 ? t : 3);
        Layer(item, sx, sy, small, small, ItemCell(Clamp(f, 0, 3)), aim, LUNA_BLEND_ALPHA);
        break;
      }
      case SAT_CHARGE: {
        Layer(item, sx, sy, small, small, ItemCell(0), aim, LUNA_BLEND_ALPHA);
        if (t >= 1 && t <= 14) {
          // Two streaks behind it while it rams.
          const i32 back = LunaRadianToAngle(NegateAngle(sat.aim + kPi));
          const LunaRect streak = CellRect(130, 240, 429, 319);
          Layer(item, sx, sy, 150.0f * s, 50.0f * s, streak, back, LUNA_BLEND_ADD);
          Layer(item, sx, sy, 150.0f * s, 20.0f * s, streak, back, LUNA_BLEND_ADD);
        }
        break;
      }
      case SAT_CROSS: {
        i32 f = 0;
        if (t >= 0) f = t < 10 ? t / 5 : (t < 40 ? 2 : 2 - (t - 40) / 3);
        f = Clamp(f, 0, 2);
        Layer(item, sx, sy, small, small, CellRect(30 + 60 * f, 170, 89 + 60 * f, 229), aim, LUNA_BLEND_ALPHA);
        break;
      }
      case SAT_HOVER:
      case SAT_HOVER_SHORT: {
        // Grows from a thin, tall sprite; faces the opponent by a flip.
        f32 hw = 40.0f * s, hh = 40.0f * s;
        if (t < 16) {
          hw = static_cast<f32>(2 * t) * s;
          hh = static_cast<f32>(4 * (26 - t)) * s;
        }
        Layer(BodyPicture(p, 11, t / 5), sx, sy, hw, hh, whole, 0, LUNA_BLEND_ADD, sat.pos[0] >= foe.x);
        break;
      }
      case SAT_LUNGE:
      case SAT_LUNGE_LIGHT:
        Layer(BodyPicture(p, 14, t / 2), sx, sy, 40.0f * s, 40.0f * s, whole, aim, LUNA_BLEND_ADD, false,
              std::fabs(sat.moveAngle) > kHalfPi);
        break;
      case SAT_VANISH:
        Layer(BodyPicture(p, 11, t / 5), sx, sy, static_cast<f32>(2 * (20 - t)) * s, static_cast<f32>(4 * t + 40) * s,
              whole, 0, LUNA_BLEND_ADD, sat.pos[0] >= foe.x);
        break;
      case SAT_CIRCLE: {
        f32 hw = small, hh = small;
        if (t < 20) {
          hw = static_cast<f32>(t) * s;
          hh = static_cast<f32>(40 - t) * s;
        }
        Layer(item, sx, sy, hw, hh, CellRect(130, 0, 179, 49), 0, LUNA_BLEND_ADD);
        break;
      }
      default: break;
    }
  }
}
