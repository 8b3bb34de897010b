// Drawing of the object lists: each kind by its row (battle/object_rows.h),
// and here the effects without one and the players' rings. Each object is
// one or two rotated cells of its owner's item or ring picture, sized
// through the battle camera.
#include <cmath>

#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/battle_textures.h"
#include "battle/bullets.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/object_draw.h"
#include "battle/object_rows.h"
#include "battle/player.h"
#include "core/draw_cells.h"
#include "core/mathutil.h"

namespace {

using namespace objdraw;

// ---------------------------------------------------------------- effects

void DrawPlayerRing(i32 p) {
  LunaTexture* sys = gBattleTextures[BATTLE_TEXTURE_SYSTEM];
  const PlayerRecord& pl = gPlayers[p];
  const f32 k = BattleZoom();
  const i32 sx = WorldToScreenX(pl.x), sy = WorldToScreenY(pl.y);
  // Invincibility comes before the hit ring: a player in hit-stun shows the red ring only while
  // this timer is exactly zero.
  const i32 t = pl.invincibleTimer;
  const LunaRect cell = R(240, 100, 399, 259);
  if (t > 50 || t < -50) {
    const i32 a = TruncToInt(k * 200.0f);
    DrawCellAround(sys, sx, sy, a, a, cell, pl.phase, 0x96FFFFFFu, LUNA_BLEND_ADD);
  } else if (t != 0) {
    // The size is four times the timer, scaled by the zoom. At 25 it is 100, and at 50 it reaches
    // the 200 used above, so the ring changes size without a jump.
    const i32 a = TruncToInt(F(2 * t) * k * 2.0f);
    DrawCellAround(sys, sx, sy, a, a, cell, pl.phase, 0x96FFFFFFu, LUNA_BLEND_ADD);
  } else if (pl.state == PSTATE_HIT && pl.gauge >= 1.0f) {
    // The hit ring needs a full gauge stock. It widens and fades with stateTimer: at 10 the size
    // is 70 before zoom and alpha is 155.
    const i32 a = TruncToInt(k * F(4 * pl.stateTimer + 30));
    const u32 alpha = static_cast<u32>(255 - 10 * pl.stateTimer) & 0xFFu;
    DrawCellAround(sys, sx, sy, a, a, cell, pl.phase, alpha << 24 | 0xFF0000u, LUNA_BLEND_ADD);
  }
}

// Fallback for kinds whose row has no draw function. Position, zoom, angle and pictures are worked
// out once, then the switch picks the cell, size and blend. A kind with no case draws nothing.
void DrawSharedEffect(const Effect& e) {
  const i32 age = e.age;
  const f32 s = e.size, A = e.alpha;
  const f32 k = BattleZoom();
  const i32 sx = WorldToScreenX(e.pos[0]), sy = WorldToScreenY(e.pos[1]);
  LunaTexture* item = ItemOf(e.owner);
  LunaTexture* ring = RingOf(e.owner);
  LunaTexture* sys = gBattleTextures[BATTLE_TEXTURE_SYSTEM];
  LunaTexture* fx = gBattleTextures[BATTLE_TEXTURE_EFFECT];
  const i32 turned = Turn(e.angle);
  auto W = [&](f32 n) { return Alpha(TruncToInt(A * n)); };
  // Sizes through ks follow both the camera zoom and the effect's own size; those through kn
  // follow the zoom alone.
  auto ks = [&](f32 n) { return TruncToInt(k * s * n); };  // k×s×n
  auto kn = [&](f32 n) { return TruncToInt(k * n); };      // k×n
  // Grows while the effect's size shrinks: with n = 300, a size of 0.25 gives 225 before zoom.
  auto oneMinus = [&](f32 n) { return TruncToInt((1.0f - s) * k * n); };
  auto put = [&](LunaTexture* tex, LunaRect src, i32 a, i32 b, u32 colour, i32 blend = LUNA_BLEND_ADD) {
    DrawCellAround(tex, sx, sy, a, b, src, turned, colour, blend);
  };
  // Four 60 pixel frames repeat with age, taken from the upper row while alpha is at least 0.6 and
  // from the lower one after that. Age 6 at alpha 0.5 takes the cell starting at (120, 180).
  const LunaRect trail = R(60 * (age % 4), A >= 0.6f ? 0 : 180, 60 * (age % 4) + 59, (A >= 0.6f ? 0 : 180) + 179);
  switch (e.kind) {
    case kEffectSharedFlicker: {
      // Two cells alternate, each held for two frames of age.
      const i32 l = 100 * ((age / 2) % 2);
      put(fx, R(l, 0, l + 99, 99), ks(30), ks(30), W(255));
      break;
    }
    case kEffectSharedSmoke: {
      // The column moves on every 6 frames of age and does not wrap: age 13 is frame 2, at x =
      // 128. The explosion, trail puff and impact cells step the same way at their own rates.
      const i32 l = 64 * (age / 6);
      put(fx, R(l, 100, l + 63, 163), ks(40), ks(40), W(255), LUNA_BLEND_ALPHA);
      break;
    }
    case kEffectSharedExplosion: {
      const i32 l = 64 * (age / 6);
      put(fx, R(l, 164, l + 63, 227), ks(40), ks(40), W(255));
      break;
    }
    case kEffectSharedTrailPuff: {
      const i32 l = 64 * (age / 3);
      put(fx, R(l, 100, l + 63, 163), ks(30), ks(30), W(200), LUNA_BLEND_ALPHA);
      break;
    }
    case kEffectSharedImpact:
    case kEffectSharedImpactAlt: {
      const i32 l = 64 * (age / 7), t = e.kind == kEffectSharedImpact ? 360 : 424;
      // Alpha covers only the upper half of the range, from 127 to 255, so the impact stays
      // clearly visible even when the effect's alpha is near 0.
      put(ring, R(l, t, l + 63, t + 63), ks(20), ks(40), Alpha(127 + TruncToInt(128.0f * A)));
      break;
    }
    case kEffectMirelaShotTrail:
    case kEffectMirelaDashShotTrail: put(item, R(64, 0, 127, 23), kn(60), ks(20), W(255)); break;
    case kEffectMirelaSpecialDashFlash: {
      // The fade also drives red and green while blue stays full, so the flash turns from white to
      // blue as it dims: alpha 0.5 gives 0x7F7F7FFF.
      const u32 v = static_cast<u32>(TruncToInt(A * 255.0f)) & 0xFFu;
      put(item, R(0, 210, 499, 241), TruncToInt(((1.0f - s) * 600.0f + 300.0f) * k), ks(80),
          v << 24 | v << 16 | v << 8 | 0xFFu);
      break;
    }
    case kEffectMirelaHitSlash: put(item, R(256, 160, 455, 189), oneMinus(300), ks(80), W(255)); break;
    case kEffectVessaFlare: put(ring, trail, ks(8), ks(60), W(255)); break;
    case kEffectSharedGraze:
      if (sys) {
        // Widens from 60 to 100 and flattens to nothing as the size goes from 1 to 0. It is drawn
        // straight to a rectangle, so the effect's angle has no part in it.
        const i32 a = TruncToInt(((1.0f - s) * 40.0f + 60.0f) * k), b = ks(15);
        DrawCell(sys, R(sx - a, sy - b, sx + a, sy + b), R(0, 425, 119, 454), W(255), LUNA_BLEND_ADD);
      }
      break;
    case kEffectSharedAura: put(ring, R(240, 0, 439, 199), ks(100), ks(100), W(255)); break;
    case kEffectSharedDashTrail:
    case kEffectSharedDashTrail2:
    case kEffectSharedDashTrail3:
    case kEffectSharedDashTrail4:
    case kEffectSharedDashTrail5:
    case kEffectSharedDashTrail6:
    case kEffectSharedDashTrail7:
    case kEffectSharedDashTrail8: put(ring, trail, ks(15), ks(80), W(255)); break;
    case kEffectSharedStreak:
    case kEffectSharedStreakFast: {
      // The thickness holds at 20 until size 1 and then thins: 1.5 gives 10 and 2 gives 0. Both
      // formulas agree at size 1.
      const i32 b = s < 1.0f ? kn(20) : TruncToInt((2.0f - s) * k * 20.0f);
      put(ring, R(240, 200, 439, 249), ks(e.kind == kEffectSharedStreak ? 100 : 150), b, W(255));
      break;
    }
    case kEffectSharedBurst:
      // The position is already in screen pixels here and skips the world conversion, though the
      // size still follows the zoom.
      DrawCellAround(sys, TruncToInt(e.pos[0]), TruncToInt(e.pos[1]), ks(50), ks(50), R(240, 200, 339, 299), turned,
                     W(255), LUNA_BLEND_ADD);
      break;
    case kEffectSharedDefeatGlow: put(fx, R(0, 292, 199, 491), ks(600), ks(600), W(255)); break;
    case kEffectSharedDefeatBlast: put(fx, R(200, 292, 399, 491), ks(600), ks(600), W(255)); break;
    default: break;
  }
}

}  // namespace

void DrawBullets() {
  for (const Bullet& b : gBullets) {
    // A record with a negative age is not drawn. A kind without a row, or with a row that has no
    // draw function, is passed over as well.
    if (b.age < 0) continue;
    const BulletKindRow* row = BulletRowOf(b.kind);
    if (row && row->draw) row->draw(b);
  }
}

void DrawHeavyBullets() {
  for (const HeavyBullet& h : gHeavyBullets) {
    // Heavy bullets have no age test here; the row lookup alone decides whether one is drawn.
    const HeavyBulletKindRow* row = HeavyBulletRowOf(h.kind);
    if (row && row->draw) row->draw(h);
  }
}

void DrawEffects() {
  // The rings go first, so the effects lie over them.
  DrawPlayerRing(0);
  DrawPlayerRing(1);
  for (const Effect& e : gEffects) {
    // This skip also protects DrawSharedEffect, whose cell columns are worked out from age and
    // would go negative.
    if (e.age < 0) continue;
    const EffectKindRow* row = EffectRowOf(e.kind);
    if (row && row->draw)
      row->draw(e);
    else
      DrawSharedEffect(e);
  }
}
