// Drawing of the object lists: bullets and heavy bullets by their kinds' rows
// (battle/object_rows.h), and the effects and the players' rings here. Each
// object is one or two rotated cells of its owner's item or ring picture,
// sized through the battle camera.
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
  for (const Bullet& b : gBullets) {
    if (b.age < 0) continue;
    const BulletKindRow* row = BulletRowOf(b.kind);
    if (row && row->draw) row->draw(b);
  }
}

void DrawHeavyBullets() {
  for (const HeavyBullet& h : gHeavyBullets) {
    const HeavyBulletKindRow* row = HeavyBulletRowOf(h.kind);
    if (row && row->draw) row->draw(h);
  }
}

void DrawEffects() {
  DrawPlayerRing(0);
  DrawPlayerRing(1);
  for (const Effect& e : gEffects)
    if (e.age >= 0) DrawEffect(e);
}
