// The collision pass. Its order, and with it the order of every spawn and
// random draw the impact handlers make, is part of the battle rules.
#include "battle/collisions.h"

#include <cmath>

#include "battle/battle_scene.h"
#include "battle/bullets.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/hit_codes.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/audio.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "kit/luna.h"

namespace {

constexpr f32 kGaugeCap = 3.0f;

void MakeRectangle(LunaPolygon* poly, const f32 pos[2], const f32 shape[3], f32 angle) {
  const f32 w = shape[0], h = shape[1];
  const f64 c = Cos(angle), s = Sin(angle);
  const f32 corners[4][2] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
  for (i32 i = 0; i < 4; ++i) {
    const f32 x = corners[i][0], y = corners[i][1];
    poly->points[i].x = (Times(c, x) - Times(s, y)) + pos[0];
    poly->points[i].y = (Times(s, x) + Times(c, y)) + pos[1];
  }
  poly->points[4] = poly->points[0];
  poly->count = 5;
}

template <typename T>
void EraseAt(std::vector<T>& list, size_t i) {
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

bool EmptyClashShape(const f32 shape[3]) { return shape[1] == 0.0f && shape[2] == 0.0f; }

// What the hit rule needs of the object that touched.
struct Hitter {
  i32 kind;
  i32 damage;
  f32 angle;
  f32 knockSpeed;
  u8 knocksBack;
  HitCodeBase list;
};

// Steps 1 to 9 of the hit rule; returns nothing, the caller runs the impact.
void ApplyHit(i32 k, const Hitter& o) {
  PlayerRecord& victim = gPlayers[k];
  PlayerRecord& attacker = gPlayers[1 - k];
  if (o.knocksBack) {
    victim.state = PSTATE_HIT;
    victim.stateTimer = 0;
    victim.aim = o.angle;
    victim.moveAngle = static_cast<f64>(o.angle);
    WrapAngleD(&victim.moveAngle);
    victim.moveSpeed = static_cast<f64>(o.knockSpeed);
  }
  i32 d = o.damage + static_cast<i32>(static_cast<f32>(o.damage) * victim.heat);
  victim.lastHitCode = HitCode(o.list, o.kind);
  if (gDifficulty == DIFFICULTY_HARD && k == 0) d += o.damage;
  victim.life -= d;
  if (attacker.invincibleTimer == 0)
    attacker.gauge += (o.list == HIT_CODE_HIT_AREA && o.kind == kHitAreaTovaSpinningBall) ? 0.01f : 0.05f;
  victim.gauge += 0.01f;
  if (victim.comboTimer >= 0) victim.comboTimer = -1;
  if (attacker.comboTimer < 0) {
    attacker.comboTimer = 120;
    attacker.comboDamage = d;
    attacker.comboHits = 1;
  } else {
    if (attacker.comboTimer < 100) attacker.comboTimer = 100;
    attacker.comboDamage += d;
    attacker.comboHits += 1;
  }
  if (attacker.comboDamage > attacker.bestComboDamage) {
    attacker.bestComboDamage = attacker.comboDamage;
    attacker.bestComboHits = attacker.comboHits;
  }
}

bool TouchesPlayer(i32 k, const f32 pos[2], const f32 shape[3], f32 angle) {
  const PlayerRecord& v = gPlayers[k];
  const f32 vp[2] = {v.x, v.y};
  return TestHitShapes(vp, pos, v.hitShape, shape, v.aim, angle);
}

void WritePlayerHitShape(PlayerRecord& p) {
  if (p.invincibleTimer != 0) {
    p.hitShape[0] = 0.0f;
    p.hitShape[1] = 0.0f;
    p.hitShape[2] = 0.0f;
  } else if (p.state == PSTATE_DASH) {
    p.hitShape[0] = 8.0f;
    p.hitShape[1] = 2.0f;
    p.hitShape[2] = 0.0f;
  } else {
    p.hitShape[0] = 0.0f;
    p.hitShape[1] = 0.0f;
    p.hitShape[2] = 8.0f;
  }
}

void KnockOut(PlayerRecord& p) {
  if (p.life > 0) return;
  if (gGameMode == MODE_PRACTICE) {
    p.life = 1;
  } else {
    p.life = 0;
    p.state = PSTATE_DOWN;
    p.stateTimer = 0;
  }
}

// Bullets and heavy bullets hit a player alike; only the hit code's base and
// the impact differ.
template <typename T>
void CollideShotsWithPlayer(i32 k, std::vector<T>& list, HitCodeBase codeBase, void (*impact)(i32, const f32*)) {
  for (size_t i = 0; i < list.size(); ++i) {
    const T& o = list[i];
    if (o.owner == k) continue;
    if (!TouchesPlayer(k, o.pos, o.hitShape, o.shapeAngle)) continue;
    ApplyHit(k, Hitter{o.kind, o.damage, o.angle, o.knockSpeed, o.knocksBack, codeBase});
    const f32 at[2] = {gPlayers[k].x, gPlayers[k].y};
    impact(static_cast<i32>(i), at);
    if (list[i].vanishOnHit) {
      EraseAt(list, i);
      --i;
    }
  }
}

}  // namespace

bool TestHitShapes(const f32 posA[2], const f32 posB[2], const f32 shapeA[3], const f32 shapeB[3], f32 angleA,
                   f32 angleB) {
  const f32 wA = shapeA[0], rA = shapeA[2];
  const f32 wB = shapeB[0], rB = shapeB[2];
  if (rA > 0.0f && rB > 0.0f) {
    const f32 reach = rA + rB;
    if (std::fabs(posA[0] - posB[0]) <= reach && std::fabs(posA[1] - posB[1]) <= reach) return true;
  }
  if (wA > 0.0f && wB > 0.0f) {
    LunaPolygon a, b;
    MakeRectangle(&a, posA, shapeA, angleA);
    MakeRectangle(&b, posB, shapeB, angleB);
    return LunaHitPolygonPolygon(&a, &b) != 0;
  }
  if (rA > 0.0f && wB > 0.0f) {
    LunaCircle c{posA[0], posA[1], rA};
    LunaPolygon b;
    MakeRectangle(&b, posB, shapeB, angleB);
    return LunaHitCirclePolygon(&c, &b) != 0;
  }
  if (rB > 0.0f && wA > 0.0f) {
    LunaCircle c{posB[0], posB[1], rB};
    LunaPolygon a;
    MakeRectangle(&a, posA, shapeA, angleA);
    return LunaHitCirclePolygon(&c, &a) != 0;
  }
  return false;
}

void CollideHitAreasWithHeavyBullets() {
  for (size_t i = 0; i < gHeavyBullets.size(); ++i) {
    if (EmptyClashShape(gHeavyBullets[i].hitShape)) continue;
    for (size_t j = 0; j < gHitAreas.size(); ++j) {
      HeavyBullet& hb = gHeavyBullets[i];
      const HitArea& ha = gHitAreas[j];
      if (ha.owner == hb.owner) continue;
      if (!TestHitShapes(hb.pos, ha.pos, hb.hitShape, ha.hitShape, hb.shapeAngle, ha.angle)) continue;
      hb.strength -= ha.damage;
      if (hb.strength <= 0) {
        const f32 at[2] = {hb.pos[0], hb.pos[1]};
        SpawnHeavyBulletImpact(static_cast<i32>(i), at);
        EraseAt(gHeavyBullets, i);
        --i;
        break;
      }
    }
  }
}

void CollideHeavyBullets() {
  for (size_t i = 0; i < gHeavyBullets.size(); ++i) {
    if (EmptyClashShape(gHeavyBullets[i].hitShape)) continue;
    bool iGone = false;
    for (size_t j = i; j < gHeavyBullets.size(); ++j) {
      HeavyBullet& a = gHeavyBullets[i];
      HeavyBullet& b = gHeavyBullets[j];
      if (a.owner == b.owner) continue;
      if (!TestHitShapes(a.pos, b.pos, a.hitShape, b.hitShape, a.shapeAngle, b.shapeAngle)) continue;
      a.strength -= b.damage;
      b.strength -= a.damage;
      const i32 ownerI = a.owner, ownerJ = b.owner;
      if (b.strength <= 0) {
        gPlayers[ownerI & 1].gauge += 0.02f;
        const f32 at[2] = {b.pos[0], b.pos[1]};
        SpawnHeavyBulletImpact(static_cast<i32>(j), at);
        EraseAt(gHeavyBullets, j);
        --j;
      }
      if (gHeavyBullets[i].strength <= 0) {
        gPlayers[ownerJ & 1].gauge += 0.02f;
        const f32 at[2] = {gHeavyBullets[i].pos[0], gHeavyBullets[i].pos[1]};
        SpawnHeavyBulletImpact(static_cast<i32>(i), at);
        EraseAt(gHeavyBullets, i);
        iGone = true;
        break;
      }
    }
    if (iGone) --i;
  }
}

void CollideBulletsWithHeavyBullets() {
  for (size_t i = 0; i < gHeavyBullets.size(); ++i) {
    if (EmptyClashShape(gHeavyBullets[i].hitShape)) continue;
    for (size_t j = 0; j < gBullets.size(); ++j) {
      HeavyBullet& hb = gHeavyBullets[i];
      const Bullet& b = gBullets[j];
      if (b.owner == hb.owner) continue;
      if (!TestHitShapes(hb.pos, b.pos, hb.hitShape, b.hitShape, hb.shapeAngle, b.shapeAngle)) continue;
      if (hb.kind == kHeavyBulletVessaOrbitMirror || hb.kind == kHeavyBulletVessaMirror) {
        if (b.vanishOnHit == 0) continue;
        const f32 angle = hb.angle;
        const f32 hbPos[2] = {hb.pos[0], hb.pos[1]};
        const f32 bPos[2] = {b.pos[0], b.pos[1]};
        const i32 owner = hb.owner;
        SpawnEffect(kEffectVessaFlare, angle, bPos, owner);
        SpawnBullet(kBulletVessaHomingShot, angle, hbPos, owner);
        PlaySoundEffect(SE_REFLECT);
        EraseAt(gBullets, j);
        --j;
        continue;
      }
      hb.strength -= b.damage;
      const f32 hbPos[2] = {hb.pos[0], hb.pos[1]};
      if (hb.strength <= 0) {
        gPlayers[b.owner & 1].gauge += 0.02f;
        SpawnHeavyBulletImpact(static_cast<i32>(i), hbPos);
        EraseAt(gHeavyBullets, i);
        --i;
        break;
      }
      SpawnBulletImpact(static_cast<i32>(j), hbPos);
      if (gBullets[j].vanishOnHit) {
        EraseAt(gBullets, j);
        --j;
      }
    }
  }
}

void CollideBulletsWithPlayer(i32 k) { CollideShotsWithPlayer(k, gBullets, HIT_CODE_BULLET, SpawnBulletImpact); }

void CollideHeavyBulletsWithPlayer(i32 k) {
  CollideShotsWithPlayer(k, gHeavyBullets, HIT_CODE_HEAVY_BULLET, SpawnHeavyBulletImpact);
}

void CollideHitAreasWithPlayer(i32 k) {
  for (size_t i = 0; i < gHitAreas.size(); ++i) {
    const HitArea& h = gHitAreas[i];
    if (h.owner == k) continue;
    if (h.spareDash == 1 && gPlayers[k].state == PSTATE_DASH) continue;
    if (!TouchesPlayer(k, h.pos, h.hitShape, h.angle)) continue;
    ApplyHit(k, Hitter{h.kind, h.damage, h.angle, h.knockSpeed, h.knocksBack, HIT_CODE_HIT_AREA});
    const f32 at[2] = {gPlayers[k].x, gPlayers[k].y};
    SpawnHitAreaImpact(static_cast<i32>(i), at);
  }
}

void CheckGrazes() {
  for (size_t e = 0; e < gEffects.size(); ++e) {
    const Effect& fx = gEffects[e];
    if (fx.kind < kEffectSharedDashTrail || !(fx.alpha >= 0.2f)) continue;
    const f32 h = 50.0f * fx.size;
    const f32 hs = SinTimes(fx.angle, h), hc = CosTimes(fx.angle, h);
    const f32 end1[2] = {fx.pos[0] + hs, fx.pos[1] - hc};
    const f32 end2[2] = {fx.pos[0] - hs, fx.pos[1] + hc};
    const i32 o = fx.owner;
    for (size_t i = 0; i < gBullets.size(); ++i) {
      Bullet& b = gBullets[i];
      if (b.owner == o || b.grazed != 0) continue;
      if (!SegmentsCross(end1, end2, b.movedPos, b.prevPos)) continue;
      const f32 at[2] = {b.pos[0], b.pos[1]};
      const f32 angle = b.angle;
      b.grazed = 1;
      SpawnSparks(10, 4, angle, at);
      SpawnEffect(kEffectSharedGraze, 0.0f, at, o);
      gPlayers[o & 1].gauge += 0.03f;
      PlaySoundEffect(SE_GRAZE);
    }
    for (size_t i = 0; i < gHeavyBullets.size(); ++i) {
      HeavyBullet& b = gHeavyBullets[i];
      if (b.owner == o || b.grazed != 0) continue;
      if (!SegmentsCross(end1, end2, b.movedPos, b.prevPos)) continue;
      const f32 at[2] = {b.pos[0], b.pos[1]};
      const f32 angle = b.angle;
      b.grazed = 1;
      SpawnSparks(10, 4, angle, at);
      SpawnEffect(kEffectSharedGraze, 0.0f, at, o);
      gPlayers[o & 1].gauge += 0.03f;
      PlaySoundEffect(SE_GRAZE);
    }
  }
  for (PlayerRecord& p : gPlayers)
    if (p.gauge > kGaugeCap) p.gauge = kGaugeCap;
}

void RunCollisions() {
  if (gBattleOver) return;
  CollideHitAreasWithHeavyBullets();
  CollideHeavyBullets();
  CollideBulletsWithHeavyBullets();
  if (gPlayers[0].state == PSTATE_DOWN || gPlayers[1].state == PSTATE_DOWN || gTimeLeft <= 0) return;
  WritePlayerHitShape(gPlayers[0]);
  WritePlayerHitShape(gPlayers[1]);
  if (gPlayers[0].state != PSTATE_DASH) CollideBulletsWithPlayer(0);
  if (gPlayers[1].state != PSTATE_DASH) CollideBulletsWithPlayer(1);
  CollideHeavyBulletsWithPlayer(0);
  CollideHeavyBulletsWithPlayer(1);
  CollideHitAreasWithPlayer(0);
  CollideHitAreasWithPlayer(1);
  CheckGrazes();
  KnockOut(gPlayers[0]);
  KnockOut(gPlayers[1]);
}
