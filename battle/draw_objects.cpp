// Drawing of the object lists: bullets, heavy bullets, effects and the
// players' rings. Each object is one or two rotated cells of its owner's
// item or ring picture, sized through the battle camera.
#include <cmath>

#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/battle_textures.h"
#include "battle/bullets.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/player.h"
#include "core/draw_cells.h"
#include "core/mathutil.h"

namespace {

f32 F(i32 v) { return static_cast<f32>(v); }

LunaTexture* ItemOf(i32 owner) { return owner == 0 || owner == 1 ? gItemTexture[owner] : nullptr; }
LunaTexture* RingOf(i32 owner) { return owner == 0 || owner == 1 ? gRingTexture[owner] : nullptr; }

// Short, for the cell tables below.
LunaRect R(i32 l, i32 t, i32 r, i32 b) { return CellRect(l, t, r, b); }

i32 Turn(f32 radians) { return LunaRadianToAngle(NegateAngle(radians)); }

// ---------------------------------------------------------------- bullets

void DrawBullet(const Bullet& bu) {
  const i32 t = bu.age;
  const f32 s = bu.speedDelta;
  const f32 k = BattleZoom();
  f32 cx = bu.pos[0], cy = bu.pos[1];
  if (bu.kind == kBulletNylaFlare) {
    f32 v[2] = {120.0f * s, 0.0f};
    RotateVector(v, bu.angle);
    cx = cx + v[0];
    cy = cy + v[1];
  }
  const i32 sx = WorldToScreenX(cx), sy = WorldToScreenY(cy);
  const bool byAngle = bu.kind == kBulletNylaChainLink || bu.kind == kBulletNylaOrbitBlade ||
                       (bu.kind >= kBulletNylaSpiralClockwise && bu.kind <= kBulletNylaSpiralAnticlockwiseAlt);
  const i32 angle = Turn(byAngle ? bu.angle : bu.shapeAngle);
  LunaTexture* item = ItemOf(bu.owner);
  auto one = [&](LunaRect src, f32 a, f32 b, i32 alpha = 255, LunaTexture* tex = nullptr, i32 blend = LUNA_BLEND_ADD) {
    DrawCellAround(tex ? tex : item, sx, sy, TruncToInt(k * a), TruncToInt(k * b), src, angle, Alpha(alpha), blend);
  };
  // The glow at alpha 100 under the core, whose cell cycles every two frames.
  auto beam = [&](LunaRect glow, f32 length, f32 glowWidth, const LunaRect core[3], f32 coreWidth) {
    one(glow, length, glowWidth * s, 100);
    one(core[(t / 2) % 3], length, coreWidth * s);
  };
  static const LunaRect kCore114[3] = {R(0, 72, 249, 111), R(0, 32, 249, 71), R(0, 112, 249, 151)};
  static const LunaRect kCore420[3] = {R(0, 370, 249, 409), R(0, 410, 249, 449), R(0, 450, 249, 489)};
  static const LunaRect kCore650[3] = {R(200, 80, 449, 119), R(200, 120, 449, 159), R(200, 160, 449, 199)};
  const LunaRect shot = R(0, 0, 63, 23);
  switch (bu.kind) {
    case kBulletMirelaShot:
    case kBulletEkuShot:
    case kBulletQuinShot: one(shot, 40, 20); break;
    case kBulletMirelaChargeShot:
    case kBulletMirelaChargeBurst:
    case kBulletQuinChargeShot: one(shot, 180, 50); break;
    case kBulletEkuHugeShot: one(shot, 80, 40); break;
    case kBulletQuinJab: one(shot, 40, 15, t >= 19 ? 255 - 25 * (t - 18) : 255); break;
    case kBulletQuinChargeBurst: one(shot, 120, t >= 21 ? F(50 - 5 * (t - 20)) : 50.0f); break;
    case kBulletMirelaSpecialWave: one(R(0, 250, 199, 449), 250, 200, t >= 11 ? 255 - 25 * (t - 10) : 255); break;
    case kBulletMirelaFarStrikeWave:
      one(R(260, 250, 379, 409), 120, 160, t >= 10 ? 255 - 25 * (t - 10) : 255, RingOf(bu.owner));
      break;
    case kBulletTovaRing: one(R(0, 0, 47, 47), 30, 30); break;
    case kBulletTovaRingReversed: one(R(48, 0, 95, 47), 30, 30); break;
    case kBulletTovaHoverOrb:
    case kBulletTovaHoverOrbAlt: {
      const LunaRect src = bu.kind == kBulletTovaHoverOrb ? R(0, 48, 47, 95) : R(48, 48, 95, 95);
      if (t >= 200)
        one(src, 40, 40);
      else
        one(src, 20, 20, 200);
      break;
    }
    case kBulletTovaSpinningBall: one(R(0, 96, 159, 255), 120.0f * s, 120.0f * s); break;
    case kBulletRosaliShot: one(R(288, 0, 335, 47), 30, 30); break;
    case kBulletRosaliFastShot: one(R(288, 0, 335, 47), 30, 20); break;
    case kBulletRosaliStallingShot: {
      const f32 e = t >= 51 ? F(75 - t) : 25.0f;
      one(R(240, 0, 287, 47), e, e);
      break;
    }
    case kBulletPimShot: one(R(0, 110, 119, 269), 40, 60); break;
    case kBulletPimSlowingShot: one(R(0, 110, 119, 269), 60, 20); break;
    case kBulletVessaDart: one(R(180, 0, 379, 49), t <= 10 ? F(8 * t) : 80.0f, 15); break;
    case kBulletVessaHomingShot: one(R(380, 0, 439, 49), 30, 15); break;
    case kBulletVessaOrb:
    case kBulletVessaOrbReflected: one(R(380, 0, 439, 49), 30, 30); break;
    case kBulletNylaShot: one(R(0, 24, 63, 47), 60, 40); break;
    case kBulletNylaWaitingShot:
    case kBulletNylaWaitingShotSpread:
      if (t <= 20)
        one(R(0, 310, 219, 369), F(4 * t), F(130 - 5 * t));
      else
        one(R(0, 310, 219, 369), 80, 30);
      break;
    case kBulletNylaCurvingLance: one(R(0, 310, 219, 369), 80, 30); break;
    case kBulletNylaChainLink: one(R(50, 100, 99, 149), 25, 20, 255, nullptr, LUNA_BLEND_ALPHA); break;
    case kBulletNylaSlash:
      if (t <= 40) {
        const i32 a = 185 - 5 * t;
        one(R(0, 430, 219, 489), F(a < 110 ? 110 : a), 10.0f * s);
      } else {
        one(R(0, 430, 219, 489), 110, F(3 * (50 - t)));
      }
      break;
    case kBulletNylaSlashFollowThrough:
      if (t <= 30) {
        const i32 a = 185 - 15 * t;
        one(R(0, 430, 219, 489), F(a < 110 ? 110 : a), 30);
      } else {
        one(R(0, 430, 219, 489), 110, F(3 * (40 - t)));
      }
      break;
    case kBulletNylaOrbitBlade: {
      const f32 b = t <= 10 ? F(8 * t) : (t <= 80 ? 80.0f : F(4 * (100 - t)));
      one(R(200, 100, 499, 199), 200, b);
      break;
    }
    case kBulletNylaLance:
      if (t <= 20)
        one(R(0, 50, 59, 74), F(120 - 4 * t), F(t));
      else if (t <= 170)
        one(R(0, 50, 59, 74), 40, 20);
      else
        one(R(0, 50, 59, 74), F(4 * (t - 60)), F(90 - t));
      break;
    case kBulletNylaFlare: one(R(250, 0, 499, 99), 120.0f * s, 50); break;
    case kBulletNylaSpiralClockwise:
    case kBulletNylaSpiralAnticlockwise:
    case kBulletNylaSpiralClockwiseAlt:
    case kBulletNylaSpiralAnticlockwiseAlt: {
      const LunaRect src = bu.kind <= kBulletNylaSpiralAnticlockwise ? R(200, 0, 499, 99) : R(200, 100, 499, 199);
      const f32 a = F(TruncToInt(18.75f * F(t)));
      const f32 b = F(TruncToInt(10.0f * F(t) / 3.0f));
      one(src, a, b, t >= 16 ? TruncToInt(F(25 - t) * 25.5f) : 255);
      break;
    }
    case kBulletNylaDriftShot:
      one(R(0, 75, 59, 99), 40, t >= 91 ? F(2 * (100 - t)) : 20.0f, t >= 61 ? 6 * (100 - t) : 255);
      break;
    case kBulletQuinHugeShot: one((t / 2) % 2 == 0 ? R(0, 360, 99, 459) : R(100, 360, 199, 459), 660, 660); break;
    // Her laser hits as wide as the hyper's beam and is drawn as it.
    case kBulletMirelaLaser:
    case kBulletMirelaHyperBeam: beam(R(256, 0, 511, 79), 1200, 200, kCore114, 120); break;
    case kBulletMirelaHyperSideBeam: beam(R(256, 80, 511, 159), 1200, 100, kCore114, 40); break;
    case kBulletQuinBarrageBeam: beam(R(256, 0, 511, 79), 1200, 60, kCore114, 20); break;
    case kBulletRosaliRay:
    case kBulletRosaliRayLight: beam(R(256, 370, 511, 449), 1200, 80, kCore420, 30); break;
    case kBulletRosaliRayHeavy: beam(R(256, 370, 511, 449), 1200, 200, kCore420, 80); break;
    case kBulletVessaBeam: beam(R(0, 430, 255, 509), 1150, 60, kCore650, 20); break;
    case kBulletRosaliLongRay: one((t / 2) % 2 == 0 ? R(0, 60, 249, 99) : R(0, 100, 249, 139), 1250, 30, 200); break;
    default: break;
  }
}

// ---------------------------------------------------------------- heavy bullets

void DrawHeavyBullet(const HeavyBullet& hb) {
  const i32 age = hb.age;
  const f32 k = BattleZoom();
  const i32 sx = WorldToScreenX(hb.pos[0]), sy = WorldToScreenY(hb.pos[1]);
  const i32 f3 = (age / 3) % 3, f4 = (age / 3) % 4;
  LunaTexture* item = ItemOf(hb.owner);
  auto Nk = [&](f32 n) { return TruncToInt(n * k); };
  auto put = [&](i32 a, i32 b, LunaRect src, f32 radians, i32 blend, u32 colour = 0xFFFFFFFFu) {
    DrawCellAround(item, sx, sy, a, b, src, Turn(radians), colour, blend);
  };
  const f32 sh = hb.shapeAngle, an = hb.angle;
  constexpr i32 A1 = LUNA_BLEND_ALPHA, A2 = LUNA_BLEND_ADD;
  switch (hb.kind) {
    case kHeavyBulletMirelaHomingOrb:
    case kHeavyBulletMirelaWobbler: put(Nk(40), Nk(40), R(0, 152, 49, 201), sh, A1); break;
    case kHeavyBulletMirelaPellet: put(Nk(20), Nk(20), R(128, 0, 175, 23), sh, A2); break;
    case kHeavyBulletTovaFallingStar: put(Nk(35), Nk(15), R(100, 0, 169, 29), sh, A1); break;
    case kHeavyBulletTovaRotor:
    case kHeavyBulletTovaRotorReversed: {
      const i32 a = age >= 20 ? Nk(F((30 - age) * 4)) : Nk(40);
      put(a, a, R(170, 0, 239, 69), sh, A1);
      break;
    }
    case kHeavyBulletTovaBoomerang: put(Nk(40), Nk(40), R(170, 0, 239, 69), sh, A1); break;
    case kHeavyBulletTovaWideRotor:
    case kHeavyBulletTovaWideRotorReversed: {
      const i32 a = age >= 50 ? Nk(F((70 - age) * 2)) : Nk(40);
      put(a, a, R(170, 0, 239, 69), sh, A1);
      break;
    }
    case kHeavyBulletEkuStormField: {
      const i32 a = age < 20 ? Nk(F(age + 10)) : (age > 400 ? Nk(F(430 - age)) : Nk(30));
      put(a, a, R(50 * f4, 100, 50 * f4 + 49, 149), sh, A1);
      break;
    }
    case kHeavyBulletEkuBomb: put(Nk(40), Nk(40), R(50 * f4, 150, 50 * f4 + 49, 199), sh, A1); break;
    case kHeavyBulletEkuSmallBomb: put(Nk(25), Nk(15), R(400, 30 * f3, 449, 30 * f3 + 29), sh, A1); break;
    case kHeavyBulletEkuRocket: put(Nk(40), Nk(25), R(0, 30, 79, 79), sh, A1); break;
    case kHeavyBulletRosaliSpinningOrb: put(Nk(30), Nk(30), R(336, 0, 383, 47), sh, A1); break;
    case kHeavyBulletRosaliCurvingOrb: {
      put(Nk(30), Nk(30), R(400, 0, 459, 59), sh, A1);
      const i32 a = Nk(std::sin(F(age) * 0.5f) * 10.0f + 40.0f);
      put(a, a, R(400, 0, 459, 59), sh, A2);
      break;
    }
    case kHeavyBulletPimBouncer:
      put(Nk(35), Nk(15), R(48, 0, 117, 29), sh, A1);
      if (age > 20) put(Nk(60), Nk(20), R(0, 50, 239, 79), sh, A2, 0xC8FFFFFFu);
      break;
    case kHeavyBulletVessaFloatingOrb: {
      i32 a = Nk(30), b = Nk(40);
      if (age < 15) {
        a = Nk(F(age * 2));
        b = Nk(40) + (15 - age) * 4;
      } else if (age > 1000) {
        a = Nk(F((1015 - age) * 2));
        b = Nk(40) + (age - 1000) * 4;
      }
      put(a, b, R(60 * f3, 0, 60 * f3 + 59, 79), sh, A2);
      break;
    }
    case kHeavyBulletVessaAbsorber: {
      i32 a = Nk(45), b = Nk(60);
      if (age < 15) {
        a = Nk(F(age * 3));
        b = Nk(60) + (15 - age) * 6;
      } else if (age > 1000) {
        a = Nk(F((1015 - age) * 3));
        b = Nk(60) + (age - 1000) * 6;
      }
      put(a, b, R(60 * f3, 350, 60 * f3 + 59, 429), sh, A2);
      if (hb.speedDelta > 0.0f) {
        const f32 swing = std::sin(F(age % 100) * 0.01f * kTwoPi);
        const i32 a2 = TruncToInt(swing * k * 100.0f);
        const f32 spin = F(age % 180) * (1.0f / 180.0f) * kTwoPi;
        const i32 alpha = 150 + TruncToInt(100.0f * std::sin(F(age % 160) * 0.00625f * kTwoPi));
        put(a2, Nk(100), R(0, 200, 119, 319), spin, A2, Alpha(alpha));
      }
      break;
    }
    case kHeavyBulletVessaOrbitMirror:
    case kHeavyBulletVessaMirror: {
      const i32 late = hb.kind == kHeavyBulletVessaOrbitMirror ? 500 : 100;
      i32 a = Nk(20), b = Nk(45);
      if (age < 20) {
        a = Nk(F(age));
        b = Nk(45) + (20 - age) * 10;
      } else if (age > late) {
        a = Nk(F(late + 20 - age));
        b = Nk(45) + (age - late) * 5;
      }
      put(a, b, R(40 * f3, 80, 40 * f3 + 39, 169), an, A2);
      break;
    }
    case kHeavyBulletVessaChargeOrbSmall:
    case kHeavyBulletVessaChargeOrbMedium:
    case kHeavyBulletVessaChargeOrbLarge: {
      const f32 fa = hb.kind == kHeavyBulletVessaChargeOrbSmall
                         ? 50.0f
                         : (hb.kind == kHeavyBulletVessaChargeOrbMedium ? 90.0f : 120.0f);
      const f32 fb = hb.kind == kHeavyBulletVessaChargeOrbSmall
                         ? 80.0f
                         : (hb.kind == kHeavyBulletVessaChargeOrbMedium ? 120.0f : 150.0f);
      i32 a = Nk(fa), b = Nk(fb);
      if (age < 15) {
        a = Nk(F(age * 2));
        b = Nk(fb) + (15 - age) * 4;
      }
      put(a, b, R(60 * f3, 0, 60 * f3 + 59, 79), sh, A2);
      break;
    }
    case kHeavyBulletNylaWaitingShot:
    case kHeavyBulletNylaWaitingShotSpread: {
      i32 a = Nk(80), b = Nk(30);
      if (age < 20) {
        a = Nk(F(age * 4));
        b = Nk(F((26 - age) * 5));
      }
      put(a, b, R(0, 250, 219, 309), sh, A2);
      break;
    }
    case kHeavyBulletNylaLaserHead:
    case kHeavyBulletNylaLongLaserHead:
    case kHeavyBulletNylaShortLaserHead: put(Nk(40), Nk(25), R(100, 100, 179, 149), an, A1); break;
    case kHeavyBulletNylaLaserPieceFirst: put(Nk(25), Nk(20), R(60, 50, 109, 99), an, A1); break;
    case kHeavyBulletNylaLaserPiece: put(Nk(25), Nk(20), R(0, 100, 49, 149), an, A1); break;
    case kHeavyBulletNylaLaserRemnant:
    case kHeavyBulletNylaLongLaserRemnant:
    case kHeavyBulletNylaShortLaserRemnant: put(Nk(40), Nk(20), R(100, 100, 179, 149), an, A1); break;
    case kHeavyBulletNylaSlash: {
      const i32 a = age < 15 ? Nk(F((15 - age) * 5 + 110)) : Nk(110);
      i32 b = age < 15 ? Nk(F(age * 2)) : Nk(30);
      LunaRect src = R(0, 250, 219, 309);
      if (hb.speed > 5.0f) {
        src = R(0, 370, 219, 429);
        b = TruncToInt(k * hb.speedDelta * 10.0f);
      }
      if (age > 40) {
        src = R(0, 370, 219, 429);
        b = TruncToInt(F(50 - age) * k * 3.0f);
      }
      put(a, b, src, sh, A2);
      break;
    }
    case kHeavyBulletNylaSlashFollowThrough: {
      const i32 a = age < 5 ? Nk(F((5 - age) * 15 + 110)) : Nk(110);
      i32 b = age < 5 ? Nk(F(age * 6)) : Nk(30);
      LunaRect src = R(0, 250, 219, 309);
      if (hb.speed > 5.0f) {
        src = R(0, 370, 219, 429);
        b = 30;
      }
      if (age > 30) {
        src = R(0, 370, 219, 429);
        b = TruncToInt(F(40 - age) * k * 3.0f);
      }
      put(a, b, src, sh, A2);
      break;
    }
    case kHeavyBulletNylaOrbitBlade: {
      i32 b = Nk(80);
      if (age < 10)
        b = Nk(F(age * 8));
      else if (age > 80)
        b = TruncToInt(F(100 - age) * k * 4.0f);
      put(Nk(200), b, R(200, 0, 499, 99), an, A2);
      break;
    }
    case kHeavyBulletNylaCurvingLance: put(Nk(80), Nk(30), R(0, 250, 219, 309), sh, A2); break;
    case kHeavyBulletNylaDriftShot: {
      const i32 b = age > 90 ? (100 - age) * 2 : Nk(20);
      const u32 colour = age > 60 ? Alpha((100 - age) * 6) : 0xFFFFFFFFu;
      put(Nk(40), b, R(0, 50, 59, 74), sh, A2, colour);
      break;
    }
    case kHeavyBulletQuinOrb: put(Nk(40), Nk(40), R(250, 80, 299, 129), sh, A1); break;
    case kHeavyBulletQuinGreatOrb: put(Nk(60), Nk(40), R(250, 80, 299, 129), sh, A1); break;
    default: break;
  }
}

// ---------------------------------------------------------------- effects

void DrawPlayerRing(i32 p) {
  LunaTexture* sys = gBattleTextures[BATTLE_TEXTURE_SYSTEM];
  const PlayerRecord& pl = gPlayers[p];
  const f32 k = BattleZoom();
  const i32 sx = WorldToScreenX(pl.x), sy = WorldToScreenY(pl.y);
  const i32 t = pl.invincibleTimer;
  const LunaRect cell = R(240, 100, 399, 259);
  if (t > 50 || t < -50) {
    const i32 a = TruncToInt(k * 200.0f);
    DrawCellAround(sys, sx, sy, a, a, cell, pl.phase, 0x96FFFFFFu, LUNA_BLEND_ADD);
  } else if (t != 0) {
    const i32 a = TruncToInt(F(2 * t) * k * 2.0f);
    DrawCellAround(sys, sx, sy, a, a, cell, pl.phase, 0x96FFFFFFu, LUNA_BLEND_ADD);
  } else if (pl.state == PSTATE_HIT && pl.gauge >= 1.0f) {
    const i32 a = TruncToInt(k * F(4 * pl.stateTimer + 30));
    const u32 alpha = static_cast<u32>(255 - 10 * pl.stateTimer) & 0xFFu;
    DrawCellAround(sys, sx, sy, a, a, cell, pl.phase, alpha << 24 | 0xFF0000u, LUNA_BLEND_ADD);
  }
}

void DrawEffect(const Effect& e) {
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
  auto ks = [&](f32 n) { return TruncToInt(k * s * n); };  // k×s×n
  auto kn = [&](f32 n) { return TruncToInt(k * n); };      // k×n
  auto oneMinus = [&](f32 n) { return TruncToInt((1.0f - s) * k * n); };
  auto put = [&](LunaTexture* tex, LunaRect src, i32 a, i32 b, u32 colour, i32 blend = LUNA_BLEND_ADD) {
    DrawCellAround(tex, sx, sy, a, b, src, turned, colour, blend);
  };
  auto putAt = [&](LunaTexture* tex, LunaRect src, i32 a, i32 b, u32 colour, i32 angle) {
    DrawCellAround(tex, sx, sy, a, b, src, angle, colour, LUNA_BLEND_ADD);
  };
  const LunaRect trail = R(60 * (age % 4), A >= 0.6f ? 0 : 180, 60 * (age % 4) + 59, (A >= 0.6f ? 0 : 180) + 179);
  const bool odd = age % 2 != 0;
  const i32 c310 = 200 + 100 * (age % 2);
  const i32 c520 = 260 + 80 * ((age / 2) % 2);
  switch (e.kind) {
    case kEffectSharedFlicker: {
      const i32 l = 100 * ((age / 2) % 2);
      put(fx, R(l, 0, l + 99, 99), ks(30), ks(30), W(255));
      break;
    }
    case kEffectSharedSmoke: {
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
      put(ring, R(l, t, l + 63, t + 63), ks(20), ks(40), Alpha(127 + TruncToInt(128.0f * A)));
      break;
    }
    case kEffectMirelaShotTrail:
    case kEffectMirelaDashShotTrail: put(item, R(64, 0, 127, 23), kn(60), ks(20), W(255)); break;
    case kEffectMirelaSpecialDashFlash: {
      const u32 v = static_cast<u32>(TruncToInt(A * 255.0f)) & 0xFFu;
      put(item, R(0, 210, 499, 241), TruncToInt(((1.0f - s) * 600.0f + 300.0f) * k), ks(80),
          v << 24 | v << 16 | v << 8 | 0xFFu);
      break;
    }
    case kEffectMirelaHitSlash: put(item, R(256, 160, 455, 189), oneMinus(300), ks(80), W(255)); break;
    case kEffectMirelaSwirl: put(item, R(256, 511, 511, 257), ks(120), ks(120), W(255)); break;
    case kEffectMirelaSwirlMirrored: put(item, R(256, 256, 511, 511), ks(120), ks(120), W(255)); break;
    case kEffectMirelaSpecialWave: {
      const LunaRect src = std::fabs(e.angle) >= kPi / 2.0f ? R(0, 449, 199, 251) : R(0, 250, 199, 449);
      const u32 a = static_cast<u32>(TruncToInt(A * 255.0f)) & 0xFFu;
      put(item, src, ks(250), ks(200), a << 24 | 0xFF00FFu);
      break;
    }
    case kEffectMirelaHyperMuzzle: put(item, R(200, 250, 229, 349), ks(15), ks(50), W(255)); break;
    case kEffectTovaHalo: putAt(ring, R(240, 0, 439, 199), ks(800), ks(100), W(255), 0); break;
    case kEffectTovaRingBloom: putAt(ring, R(240, 0, 439, 199), ks(600), ks(600), W(200), 0); break;
    case kEffectTovaBallBloom: putAt(item, R(0, 286, 99, 385), ks(500), ks(500), W(200), 0); break;
    case kEffectEkuBlast: put(item, R(c310, 0, c310 + 99, 99), ks(160), ks(160), W(odd ? 150 : 80)); break;
    case kEffectEkuBigBlast:
      put(item, R(400, 90, 499, 189), ks(460), ks(460), W(odd ? 80 : 40));
      put(item, R(c310, 0, c310 + 99, 99), ks(400), ks(400), W(odd ? 160 : 100));
      break;
    case kEffectEkuSmallBlast: put(item, R(c310, 0, c310 + 99, 99), ks(250), ks(250), W(odd ? 150 : 80)); break;
    case kEffectEkuShotTrail: put(item, R(0, 260, 29, 359), ks(12), ks(40), W(255)); break;
    case kEffectEkuShotTrailLarge: put(item, R(0, 260, 29, 359), ks(30), ks(120), W(255)); break;
    case kEffectRosaliStreak: put(item, R(0, 140, 29, 239), ks(10), ks(30), W(255)); break;
    case kEffectRosaliShotTrail: put(item, R(288, 0, 335, 47), kn(60), ks(20), W(255)); break;
    case kEffectRosaliGlow: put(item, R(0, 0, 59, 59), kn(20), kn(20), W(200)); break;
    case kEffectRosaliBurst: put(item, R(0, 240, 127, 367), ks(20), ks(20), W(255)); break;
    case kEffectPimStreak: put(item, R(120, 110, 149, 209), ks(15), ks(50), W(255)); break;
    case kEffectPimSwingFlash: put(item, R(0, 50, 239, 79), kn(150), ks(35), W(255)); break;
    case kEffectPimHitSlash: put(item, R(0, 270, 199, 299), oneMinus(300), ks(80), W(255)); break;
    case kEffectPimTrail: put(item, R(0, 50, 239, 79), ks(180), ks(70), W(120)); break;
    case kEffectPimTrailLarge: put(item, R(0, 50, 239, 79), ks(240), ks(100), W(120)); break;
    case kEffectPimFireball: put(item, R(c520, 0, c520 + 79, 79), oneMinus(360), ks(160), W(255)); break;
    case kEffectPimFlame:
      put(item, R(c520, 0, c520 + 79, 79), oneMinus(120), TruncToInt((s + 0.5f) * k * 60.0f), W(100));
      break;
    case kEffectPimFlameJet:
      putAt(item, R(c520, 0, c520 + 79, 79), oneMinus(160), TruncToInt((s + 0.5f) * k * 90.0f), W(100),
            -LunaRadianToAngle(kPi / 2.0f));
      break;
    case kEffectPimFireGlow: put(item, R(260, 80, 419, 239), ks(250), ks(250), W(100)); break;
    case kEffectVessaHomingShotTrail: put(item, R(380, 0, 439, 49), kn(46), kn(15), 0xFFFFFFFFu); break;
    case kEffectVessaOrbTrail: put(item, R(380, 0, 439, 49), kn(56), kn(30), 0xFFFFFFFFu); break;
    case kEffectVessaFlare: put(ring, trail, ks(8), ks(60), W(255)); break;
    case kEffectVessaWave:
      put(item, R(180, 50, 279, 79), ks(50), age <= 10 ? kn(20) : kn(F(2 * (20 - age))), 0xFFFFFFFFu);
      break;
    case kEffectVessaHitSlash: put(item, R(0, 170, 199, 199), oneMinus(300), ks(80), W(255)); break;
    case kEffectVessaShockwave:
    case kEffectVessaShockwaveStrong:
      put(item, R(150, 200, 429, 339), ks(100), age <= 10 ? kn(100) : kn(F(7 * (20 - age))), 0xFFFFFFFFu);
      break;
    case kEffectNylaShotTrail: put(item, R(64, 0, 127, 23), kn(60), ks(30), W(255)); break;
    case kEffectNylaWaitingShotTrail: put(item, R(64, 24, 127, 47), kn(60), ks(30), W(255)); break;
    case kEffectNylaHitSlash: put(item, R(290, 280, 489, 309), oneMinus(300), ks(80), W(255)); break;
    case kEffectNylaHitSlashAlt: put(item, R(290, 310, 489, 339), oneMinus(300), ks(80), W(255)); break;
    case kEffectNylaBurst: put(item, R(220, 310, 289, 489), oneMinus(35), ks(90), W(200)); break;
    case kEffectNylaPulse: {
      const i32 l = 100 * ((age / 2) % 2);
      put(item, R(l, 150, l + 99, 249), ks(80), ks(80), W(200));
      break;
    }
    case kEffectNylaEmitterPuff: put(item, R(220, 310, 289, 489), oneMinus(8), ks(25), W(200)); break;
    case kEffectNylaWave:
      put(item, R(200, 100, 499, 199), ks(50), age <= 10 ? kn(40) : kn(F(2 * (20 - age))), 0xFFFFFFFFu);
      break;
    case kEffectNylaGlow: put(item, R(290, 340, 449, 499), ks(600), ks(600), W(100)); break;
    case kEffectQuinStreak: put(item, R(0, 260, 29, 359), ks(20), ks(80), W(255)); break;
    case kEffectQuinPuff: {
      const f32 a = std::sin(F((7 * age) % 360) * 0.017453292f) * s * k * 20.0f;
      const f32 b = std::cos(F((3 * age) % 360) * 0.017453292f) * s * k * 20.0f;
      const i32 l = 30 * (age % 4);
      putAt(item, R(l, 460, l + 29, 489), TruncToInt(a), TruncToInt(b), W(200), LunaDegreeToAngle((17 * age) % 360));
      break;
    }
    case kEffectSharedGraze:
      if (sys) {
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
      const i32 b = s < 1.0f ? kn(20) : TruncToInt((2.0f - s) * k * 20.0f);
      put(ring, R(240, 200, 439, 249), ks(e.kind == kEffectSharedStreak ? 100 : 150), b, W(255));
      break;
    }
    case kEffectSharedBurst:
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
  for (const Bullet& b : gBullets)
    if (b.age >= 0) DrawBullet(b);
}

void DrawHeavyBullets() {
  for (const HeavyBullet& h : gHeavyBullets) DrawHeavyBullet(h);
}

void DrawEffects() {
  DrawPlayerRing(0);
  DrawPlayerRing(1);
  for (const Effect& e : gEffects)
    if (e.age >= 0) DrawEffect(e);
}
