// Bullets: spawn table, per-kind behaviour and impacts.
#include "battle/bullets.h"

#include <cmath>

#include "battle/effects.h"
#include "battle/hit_areas.h"
#include "battle/object_rules.h"
#include "battle/sparks.h"
#include "core/audio.h"
#include "core/list_walk.h"
#include "core/mathutil.h"

using namespace objrules;

std::vector<Bullet> gBullets;

namespace {

struct BulletStart {
  i32 kind;
  f32 speed;
  f32 speedDelta;
  f32 hitShape[3];
  i32 damage;
  f32 knockSpeed;
  u8 vanishOnHit;
};

#define RECT(a, b) \
  { a, b, 0.0f }
#define CIRCLE(r) \
  { 0.0f, 0.0f, r }
#define NONE \
  { 0.0f, 0.0f, 0.0f }

const BulletStart kStarts[] = {
    {kBulletMirelaShot, 15, 0, RECT(12, 6), 120, 8, 1},
    {kBulletMirelaDashShot, 14, 0, RECT(12, 6), 60, 8, 1},
    {kBulletMirelaChargeShot, 16, 0, RECT(20, 10), 140, 14, 1},
    {kBulletMirelaChargeBurst, 16, 0, NONE, 30, 10, 1},
    {kBulletMirelaHyperBeam, 0, 0, NONE, 0, 8, 1},
    {kBulletMirelaHyperSideBeam, 0, 0, NONE, 0, 8, 1},
    {kBulletMirelaSpecialWave, 20, 0, NONE, 0, 0, 1},
    {kBulletMirelaFarStrikeWave, 16, 0, RECT(20, 60), 120, 6, 1},
    {kBulletTovaRing, 5, -0.1f, NONE, 50, 3, 1},
    {kBulletTovaRingReversed, 5, -0.1f, NONE, 50, 3, 1},
    {kBulletTovaHoverOrb, 5, 0, NONE, 50, 8, 1},
    {kBulletTovaHoverOrbAlt, 5, 0, NONE, 50, 8, 1},
    {kBulletTovaSpinningBall, 0, 0, NONE, 0, 0, 0},
    {kBulletEkuShot, 15, 0, RECT(12, 6), 80, 8, 1},
    {kBulletEkuHugeShot, 20, 0, RECT(25, 12), 200, 8, 1},
    {kBulletEkuBlastTrail, 20, 0, NONE, 0, 0, 1},
    {kBulletRosaliShot, 12, 0, CIRCLE(10), 40, 8, 1},
    {kBulletRosaliFastShot, 14, 0, CIRCLE(8), 100, 8, 1},
    {kBulletRosaliStallingShot, 12, 0, CIRCLE(10), 50, 6, 1},
    {kBulletRosaliLongRay, 0, 0, NONE, 10, 4, 1},
    {kBulletRosaliRay, 0, 0, NONE, 0, 0, 1},
    {kBulletRosaliRayLight, 0, 0, NONE, 0, 0, 1},
    {kBulletRosaliRayHeavy, 0, 0, NONE, 0, 0, 1},
    {kBulletPimShot, 12, 0, RECT(10, 40), 30, 6, 1},
    {kBulletPimSlowingShot, 16, 0, RECT(20, 8), 50, 6, 1},
    {kBulletPimFireField, 0, 0, NONE, 0, 0, 1},
    {kBulletVessaDart, -8, 0, RECT(40, 5), 60, 6, 1},
    {kBulletVessaHomingShot, 16, 0, RECT(20, 5), 40, 6, 1},
    {kBulletVessaOrb, 16, 0, RECT(20, 10), 80, 6, 1},
    {kBulletVessaOrbReflected, 16, 0, RECT(20, 10), 80, 6, 1},
    {kBulletVessaBeam, 0, 0, NONE, 0, 0, 1},
    {kBulletNylaShot, 15, 0, RECT(12, 6), 120, 8, 1},
    {kBulletNylaWaitingShot, 0, 0, RECT(12, 6), 120, 8, 1},
    {kBulletNylaWaitingShotSpread, 0, 0, RECT(12, 6), 120, 8, 1},
    {kBulletNylaChainLink, 0, 0, NONE, 0, 0, 1},
    {kBulletNylaSlash, -8, 1.0f, RECT(30, 8), 60, 6, 1},
    {kBulletNylaSlashFollowThrough, 0, 0, RECT(30, 8), 20, 2, 1},
    {kBulletNylaOrbitBlade, 0, 0, NONE, 20, 2, 0},
    {kBulletNylaLance, -5, 0, NONE, 60, 6, 1},
    {kBulletNylaCurvingLance, 1, 0, NONE, 60, 6, 1},
    {kBulletNylaFlare, 0, 0, NONE, 0, 0, 1},
    {kBulletNylaSpiralClockwise, 0, -0.1f, NONE, 0, 0, 1},
    {kBulletNylaSpiralClockwiseAlt, 0, -0.1f, NONE, 0, 0, 1},
    {kBulletNylaSpiralAnticlockwise, 0, 0.1f, NONE, 0, 0, 1},
    {kBulletNylaSpiralAnticlockwiseAlt, 0, 0.1f, NONE, 0, 0, 1},
    {kBulletNylaDriftShot, 10, 0, NONE, 60, 2, 1},
    {kBulletQuinShot, 15, 0, RECT(12, 6), 120, 8, 1},
    {kBulletQuinJab, 14, 0, RECT(12, 6), 60, 8, 1},
    {kBulletQuinChargeShot, 16, 0, RECT(20, 10), 80, 8, 1},
    {kBulletQuinChargeBurst, 6, 0, NONE, 20, 6, 0},
    // Quin's barrage beam: a standing beam like Vessa's, which acts only
    // through the hit areas it lays.
    {kBulletQuinBarrageBeam, 0, 0, NONE, 0, 0, 1},
    {kBulletQuinHugeShot, 30, 0, CIRCLE(160), 75, 15, 0},
};

#undef RECT
#undef CIRCLE
#undef NONE

const BulletStart* FindStart(i32 kind) {
  for (const BulletStart& s : kStarts) {
    if (s.kind == kind) return &s;
  }
  return nullptr;
}

inline Bullet& B(size_t i) { return gBullets[i]; }

// Home at s: turn toward the opponent, the shape follows the direction.
void HomeAt(size_t i, f32 s) {
  Bullet& b = B(i);
  const f32 a = DirectionToPlayer(OpponentOf(b.owner), b.pos[0], b.pos[1]);
  TurnAngleToward(&b.angle, a, s);
  b.shapeAngle = b.angle;
}

void EffectAt(size_t i, i32 kind) {
  const Bullet b = B(i);
  SpawnEffect(kind, b.shapeAngle, b.pos, b.owner);
}

i32 HitAreaAt(size_t i, i32 kind) {
  const Bullet b = B(i);
  return SpawnHitArea(kind, b.shapeAngle, b.pos, b.owner);
}

HitArea* HitAreaFromIndex(i32 h) {
  if (h < 0 || static_cast<size_t>(h) >= gHitAreas.size()) return nullptr;
  return &gHitAreas[static_cast<size_t>(h)];
}

// n sparks of group G thrown backwards from the Bullet.
void SparksBack(size_t i, i32 group, i32 n) {
  const Bullet b = B(i);
  SpawnSparks(group, n, b.shapeAngle + kPi, b.pos);
}

// Beam width: the flicker of the first two ranges, then the fade, on even ages.
void BeamWidth(size_t i, i32 limit1, f32 a, f32 b, i32 limit2, f32 c, f32 d, i32 end, f32 f) {
  Bullet& bl = B(i);
  if (bl.age % 2 != 0) return;
  if (bl.age < limit1) {
    bl.speedDelta = RandomFloat(a, b);
  } else if (bl.age < limit2) {
    bl.speedDelta = RandomFloat(c, d);
  } else {
    bl.speedDelta = static_cast<f32>(end - bl.age) * f;
  }
}

void BeamWidthOne(size_t i, i32 limit, f32 a, f32 b, i32 end, f32 f) {
  Bullet& bl = B(i);
  if (bl.age % 2 != 0) return;
  if (bl.age < limit) {
    bl.speedDelta = RandomFloat(a, b);
  } else {
    bl.speedDelta = static_cast<f32>(end - bl.age) * f;
  }
}

void SetKnocksBackInCombo(size_t i, i32 least) {
  Bullet& b = B(i);
  const PlayerRecord& o = PlayerOf(b.owner);
  b.knocksBack = (o.comboDamage >= least && o.comboTimer > 0) ? 1 : 0;
}

// Mirela's hyper beams: their hit areas, flicker and sound.
void HyperBeam(size_t i, f32 halfHeight, i32 damage) {
  const i32 age = B(i).age;
  if (age % 4 == 0 && age >= 15 && age < 60) {
    if (HitArea* h = HitAreaFromIndex(HitAreaAt(i, kHitAreaSharedLaserStrip))) {
      h->hitShape[1] = halfHeight;
      h->damage = damage;
    }
  }
  BeamWidth(i, 20, 0.2f, 0.5f, 60, 1.2f, 1.8f, 100, 0.025f);
}

// Tova's rings, one turning each way.
void TovaRing(size_t i, f32 turn) {
  Bullet& b = B(i);
  if (b.age == 10) {
    b.hitShape[1] = 4.0f;
    b.hitShape[0] = 15.0f;
  }
  if (b.age == 50) b.speedDelta = 0.2f;
  if (b.age > 50 && b.age < 300) {
    b.angle = b.angle + turn;
    b.shapeAngle = b.angle;
  }
  b.speed = b.speed + b.speedDelta;
  if (b.hitShape[0] > 0.0f && IsOutsideArena(b.pos)) {
    b.hitShape[2] = 0.0f;
    b.hitShape[0] = 0.0f;
    b.hitShape[1] = 0.0f;
  }
}

// Rosali's rays: a ray laying hit areas every `every` frames.
void RosaliRay(size_t i, i32 every, i32 first, i32 last, void (*adjust)(HitArea*)) {
  const i32 age = B(i).age;
  if (age % every == 0 && age >= first && age < last) {
    HitArea* h = HitAreaFromIndex(HitAreaAt(i, kHitAreaRosaliRay));
    if (h && adjust) adjust(h);
  }
  BeamWidth(i, 5, 0.2f, 0.5f, 30, 1.2f, 1.8f, 40, 0.1f);
  if (age == 4) PlaySoundEffect(SE_RAY);
}

void VessaOrb(size_t i, i32 effect) {
  Bullet& b = B(i);
  if (b.age < 20) {
    if (b.speed > 2.0f) b.speed = b.speed - 1.0f;
  } else {
    if (b.speed < 20.0f) b.speed = b.speed + 1.0f;
    if (b.age < 40) {
      const f32 a = DirectionToPlayer(OpponentOf(b.owner), b.pos[0], b.pos[1]);
      TurnAngleToward(&b.angle, a, static_cast<f32>(50 - b.age) * 0.004f);
      b.shapeAngle = b.angle;
    }
  }
  EffectAt(i, effect);
}

// The walk drops a Bullet whose behaviour returns this; nothing reads it after.
bool Erase(size_t) { return true; }

// Each owner's kinds; true when the Bullet was erased.
bool BehaveMirela(size_t i) {
  Bullet& b = B(i);
  const i32 age = b.age;
  switch (b.kind) {
    case kBulletMirelaShot:
      HomeAt(i, 0.01f);
      EffectAt(i, kEffectMirelaShotTrail);
      return false;
    case kBulletMirelaDashShot:
      HomeAt(i, 0.01f);
      EffectAt(i, kEffectMirelaDashShotTrail);
      SetKnocksBackInCombo(i, 120);
      return false;
    case kBulletMirelaChargeShot: SparksBack(i, OwnerSparkColour(b.owner, 0) + 10, 2); return false;
    case kBulletMirelaChargeBurst:
      if (age == 3) {
        b.hitShape[1] = 10.0f;
        b.hitShape[0] = 16.0f;
      }
      SparksBack(i, OwnerSparkColour(b.owner, 0) + 10, 2);
      return false;
    case kBulletMirelaHyperBeam:
      HyperBeam(i, 60.0f, 60);
      if (age == 20) PlaySoundEffect(SE_RAY);
      if (age > 100) return Erase(i);
      return false;
    case kBulletMirelaHyperSideBeam: {
      HyperBeam(i, 40.0f, 25);
      Bullet& bb = B(i);
      if (age > 50) {
        const PlayerRecord& o = PlayerOf(bb.owner);
        const f32 a = static_cast<f32>(100 - age) * 0.02f * bb.angle + o.aim;
        bb.pos[0] = o.x + CosTimes(a, 625.0f);
        bb.pos[1] = o.y + SinTimes(a, 625.0f);
        bb.shapeAngle = a;
      }
      if (age == 20) PlaySoundEffect(SE_RAY);
      if (age > 100) return Erase(i);
      return false;
    }
    case kBulletMirelaSpecialWave:
      if (age < 10) {
        EffectAt(i, kEffectMirelaSpecialWave);
        if (age % 2 == 0) HitAreaAt(i, kHitAreaMirelaSpecialWave);
      }
      if (age == 10) B(i).speed = 0.0f;
      if (age >= 20) return Erase(i);
      return false;
    case kBulletMirelaFarStrikeWave:
      if (age == 10) b.speed = 5.0f;
      if (age >= 20) return Erase(i);
      return false;
    default: return false;
  }
}

bool BehaveTova(size_t i) {
  Bullet& b = B(i);
  const i32 age = b.age;
  switch (b.kind) {
    case kBulletTovaRing: TovaRing(i, 0.01f); return false;
    case kBulletTovaRingReversed: TovaRing(i, -0.01f); return false;
    case kBulletTovaHoverOrb:
    case kBulletTovaHoverOrbAlt:
      if (age < 200) {
        const f32 a = DirectionToPlayer(b.owner, b.pos[0], b.pos[1]);
        TurnAngleToward(&b.angle, a, 0.08f);
        b.shapeAngle = b.angle;
      } else if (age < 300) {
        if (b.speed < 16.0f) b.speed = b.speed + 0.1f;
        b.hitShape[2] = 15.0f;
        const f32 a = DirectionToPlayer(OpponentOf(b.owner), b.pos[0], b.pos[1]);
        TurnAngleToward(&b.angle, a, 0.04f);
        b.shapeAngle = b.angle;
      }
      SetKnocksBackInCombo(i, 150);
      return false;
    case kBulletTovaSpinningBall:
      b.shapeAngle = b.shapeAngle + 0.1f;
      WrapAngleAbove(&b.shapeAngle);
      if (age < 300) {
        if (b.speed < 8.0f - 1.8f * b.speedDelta) b.speed = b.speed + 0.05f;
        const f32 a = DirectionToPlayer(OpponentOf(b.owner), b.pos[0], b.pos[1]);
        TurnAngleToward(&b.angle, a, 0.03f);
      }
      if (age % 5 == 0) {
        HitArea* h = HitAreaFromIndex(HitAreaAt(i, kHitAreaTovaSpinningBall));
        Bullet& bb = B(i);
        if (h) h->hitShape[2] = bb.speedDelta * 50.0f;
        bb.grazed = 0;
      }
      return false;
    default: return false;
  }
}

bool BehaveEku(size_t i) {
  Bullet& b = B(i);
  const i32 age = b.age;
  switch (b.kind) {
    case kBulletEkuShot: EffectAt(i, kEffectMirelaDashShotTrail); return false;
    case kBulletEkuHugeShot:
      EffectAt(i, kEffectMirelaShotTrail);
      if (age % 4 == 0) EffectAt(i, kEffectEkuShotTrail);
      return false;
    case kBulletEkuBlastTrail:
      if (age % 3 == 0) {
        f32 v[2];
        v[0] = RandomFloat(-20.0f, 20.0f);
        v[1] = RandomFloat(0.0f, static_cast<f32>(age * 8));
        if ((age / 3) % 2 == 0) v[1] = -v[1];
        const Bullet bb = B(i);
        RotateVector(v, bb.angle);
        const f32 p[2] = {bb.pos[0] + v[0], bb.pos[1] + v[1]};
        SpawnEffect(kEffectEkuSmallBlast, 0.0f, p, bb.owner);
      }
      return false;
    default: return false;
  }
}

bool BehaveRosali(size_t i) {
  Bullet& b = B(i);
  const i32 age = b.age;
  switch (b.kind) {
    case kBulletRosaliShot: return false;
    case kBulletRosaliFastShot: EffectAt(i, kEffectRosaliShotTrail); return false;
    case kBulletRosaliStallingShot:
      if (b.speed > 2.0f) b.speed = b.speed - 0.5f;
      if (age == 50) {
        b.hitShape[2] = 0.0f;
        EffectAt(i, kEffectRosaliBurst);
        B(i).speed = 0.0f;
      }
      if (age == 75) return Erase(i);
      return false;
    case kBulletRosaliLongRay:
      if (age % 5 == 0 && age < 20) {
        HitAreaAt(i, kHitAreaRosaliLongRay);
        Bullet& bb = B(i);
        bb.prevPos[0] = bb.pos[0] - CosTimes(bb.shapeAngle, 600.0f);
        bb.prevPos[1] = bb.pos[1] - SinTimes(bb.shapeAngle, 600.0f);
        bb.grazed = 0;
      }
      if (age > 40) return Erase(i);
      return false;
    case kBulletRosaliRay:
      RosaliRay(i, 8, 8, 32, nullptr);
      if (age > 40) return Erase(i);
      return false;
    case kBulletRosaliRayLight:
      RosaliRay(i, 5, 5, 30, [](HitArea* h) { h->damage = 24; });
      if (age > 40) return Erase(i);
      return false;
    case kBulletRosaliRayHeavy:
      RosaliRay(i, 4, 4, 30, [](HitArea* h) {
        h->hitShape[1] = 70.0f;
        h->damage = 64;
        h->knockSpeed = 6.0f;
      });
      if (age > 40) return Erase(i);
      return false;
    default: return false;
  }
}

bool BehavePim(size_t i) {
  Bullet& b = B(i);
  const i32 age = b.age;
  switch (b.kind) {
    case kBulletPimShot: HomeAt(i, 0.01f); return false;
    case kBulletPimSlowingShot:
      if (b.speed > 10.0f) b.speed = b.speed - 0.5f;
      return false;
    case kBulletPimFireField:
      if (age % 10 == 0) {
        const Bullet bb = B(i);
        const f32 a = RandomFloat(-kPi, kPi);
        SpawnEffect(kEffectPimFireGlow, a, bb.pos, bb.owner);
      }
      if (age % 2 == 0) {
        const f32 a = RandomFloat(-kPi, kPi);
        const f32 r = RandomFloat(0.0f, 60.0f);
        const Bullet bb = B(i);
        const f32 p[2] = {bb.pos[0] + CosTimes(a, r), bb.pos[1] + SinTimes(a, r)};
        SpawnEffect(kEffectPimFlame, kHalfPi, p, bb.owner);
      }
      if (age > 30 && age < 350 && age % 12 == 0) {
        const Bullet bb = B(i);
        SpawnHitArea(kHitAreaPimHeat, 0.0f, bb.pos, bb.owner);
      }
      if (age > 400) return Erase(i);
      return false;
    default: return false;
  }
}

bool BehaveVessa(size_t i) {
  Bullet& b = B(i);
  const i32 age = b.age;
  switch (b.kind) {
    case kBulletVessaDart:
      if (b.speed < 20.0f) b.speed = b.speed + 2.0f;
      return false;
    case kBulletVessaHomingShot:
      if (age < 20) {
        if (b.speed > 2.0f) b.speed = b.speed - 1.0f;
      } else {
        if (b.speed < 12.0f) b.speed = b.speed + 2.0f;
        if (age < 50) {
          const f32 a = DirectionToPlayer(OpponentOf(b.owner), b.pos[0], b.pos[1]);
          TurnAngleToward(&b.angle, a, static_cast<f32>(50 - age) * 0.003f);
          b.shapeAngle = b.angle;
        }
      }
      EffectAt(i, kEffectVessaHomingShotTrail);
      return false;
    case kBulletVessaOrb:
    case kBulletVessaOrbReflected: VessaOrb(i, kEffectVessaOrbTrail); return false;
    case kBulletVessaBeam:
      if (age % 3 == 0 && age >= 6 && age < 10) HitAreaAt(i, kHitAreaVessaBeam);
      BeamWidthOne(i, 10, 1.0f, 1.4f, 20, 0.1f);
      if (age == 4) PlaySoundEffect(SE_RAY);
      if (age > 20) return Erase(i);
      return false;
    default: return false;
  }
}

bool BehaveNyla(size_t i) {
  Bullet& b = B(i);
  const i32 age = b.age;
  switch (b.kind) {
    case kBulletNylaShot:
      HomeAt(i, 0.01f);
      EffectAt(i, kEffectNylaShotTrail);
      return false;
    case kBulletNylaWaitingShot:
    case kBulletNylaWaitingShotSpread:
      if (age >= 20) EffectAt(i, kEffectNylaWaitingShotTrail);
      if (age == 20) {
        Bullet& bb = B(i);
        f32 a = DirectionToPlayer(OpponentOf(bb.owner), bb.pos[0], bb.pos[1]);
        if (bb.kind == kBulletNylaWaitingShotSpread) a = a + RandomFloat(-0.2f, 0.2f);
        bb.angle = a;
        bb.shapeAngle = a;
        bb.speed = 15.0f;
      }
      return false;
    case kBulletNylaChainLink:
      if (age > 100) {
        const Bullet bb = B(i);
        SpawnSparks(OwnerSparkColour(bb.owner, 1) + 10, 3, bb.angle, bb.pos);
        return Erase(i);
      }
      return false;
    case kBulletNylaSlash:
      b.speedDelta = RandomFloat(1.0f, 4.0f);
      if (b.speed < 16.0f) b.speed = b.speed + 0.8f;
      if (age == 40) {
        b.hitShape[0] = 0.0f;
        b.hitShape[1] = 0.0f;
      }
      if (age == 50) return Erase(i);
      return false;
    case kBulletNylaSlashFollowThrough:
      if (b.speed < 16.0f) b.speed = b.speed + 0.5f;
      if (age == 30) {
        b.hitShape[0] = 0.0f;
        b.hitShape[1] = 0.0f;
      }
      if (age == 40) return Erase(i);
      return false;
    case kBulletNylaOrbitBlade: {
      if (age >= 10 && age % 5 == 0) {
        b.hitShape[0] = 100.0f;
        b.hitShape[1] = 40.0f;
        if (age == 80) b.knockSpeed = 16.0f;
      } else {
        b.hitShape[0] = 0.0f;
        b.hitShape[1] = 0.0f;
      }
      if (age >= 11) {
        b.angle = b.angle + 0.1f;
        WrapAngleAbove(&b.angle);
      }
      const PlayerRecord& o = PlayerOf(b.owner);
      b.pos[0] = o.x + CosTimes(b.angle, 100.0f);
      b.pos[1] = o.y + SinTimes(b.angle, 100.0f);
      if (age == 100) return Erase(i);
      return false;
    }
    case kBulletNylaLance:
      if (b.speed < 12.0f) b.speed = b.speed + 0.1f;
      if (b.speed > 1.0f && b.speed < 12.0f) b.speed = b.speed + 0.1f;
      if (age == 30) {
        b.hitShape[0] = 20.0f;
        b.hitShape[1] = 5.0f;
      }
      if (age == 170) {
        b.hitShape[0] = 0.0f;
        b.hitShape[1] = 0.0f;
      }
      if (age == 190) return Erase(i);
      return false;
    case kBulletNylaCurvingLance: {
      if (b.speed < 14.0f) b.speed = b.speed + 0.2f;
      if (b.speed < 10.0f) {
        b.angle = b.angle + 0.05f;
        WrapAngleAbove(&b.angle);
        b.shapeAngle = b.angle;
      }
      EffectAt(i, kEffectNylaWaitingShotTrail);
      Bullet& bb = B(i);
      if (age == 30) {
        bb.hitShape[0] = 20.0f;
        bb.hitShape[1] = 5.0f;
      }
      if (age == 170) {
        bb.hitShape[0] = 0.0f;
        bb.hitShape[1] = 0.0f;
      }
      if (age == 190) return Erase(i);
      return false;
    }
    case kBulletNylaFlare: {
      if (age % 4 == 0) {
        const Bullet bb = B(i);
        SpawnEffect(kEffectVessaFlare, bb.angle, bb.pos, bb.owner);
      }
      Bullet& bb = B(i);
      if (bb.speedDelta < 1.0f) bb.speedDelta = bb.speedDelta + 0.2f;
      if (age == 100) return Erase(i);
      return false;
    }
    case kBulletNylaSpiralClockwise:
    case kBulletNylaSpiralAnticlockwise:
    case kBulletNylaSpiralClockwiseAlt:
    case kBulletNylaSpiralAnticlockwiseAlt: {
      b.angle = b.angle + b.speedDelta;
      const PlayerRecord& o = PlayerOf(b.owner);
      const f32 fa = static_cast<f32>(age);
      b.pos[0] = o.x + CosTimes(b.angle, fa) * 0.125f * 75.0f;
      b.pos[1] = o.y + SinTimes(b.angle, fa) * 0.125f * 75.0f;
      if (age > 25) return Erase(i);
      return false;
    }
    case kBulletNylaDriftShot:
      if (b.speed > 2.0f) b.speed = b.speed - 0.5f;
      if (age == 10) b.hitShape[2] = 10.0f;
      if (age == 100) return Erase(i);
      return false;
    default: return false;
  }
}

bool BehaveQuin(size_t i) {
  Bullet& b = B(i);
  const i32 age = b.age;
  switch (b.kind) {
    case kBulletQuinShot:
      HomeAt(i, 0.01f);
      EffectAt(i, kEffectMirelaShotTrail);
      return false;
    case kBulletQuinJab:
      if (age > 18) {
        b.hitShape[0] = 0.0f;
        b.hitShape[1] = 0.0f;
        b.speed = 8.0f;
      }
      if (age == 28) return Erase(i);
      return false;
    case kBulletQuinChargeShot: SparksBack(i, OwnerSparkColour(b.owner, 0) + 10, 2); return false;
    case kBulletQuinChargeBurst: {
      const f32 s = (age % 3 == 0) ? 20.0f : 0.0f;
      b.hitShape[0] = s;
      b.hitShape[1] = s;
      SparksBack(i, OwnerSparkColour(b.owner, 0) + 20, 2);
      if (age > 30) return Erase(i);
      return false;
    }
    case kBulletQuinBarrageBeam:
      if (age % 6 == 0 && age >= 6 && age < 20) HitAreaAt(i, kHitAreaQuinBarrageBeam);
      BeamWidthOne(i, 20, 1.0f, 1.4f, 30, 0.1f);
      if (age == 4) PlaySoundEffect(SE_RAY);
      if (age > 30) return Erase(i);
      return false;
    case kBulletQuinHugeShot: b.hitShape[2] = (age % 3 == 0) ? 260.0f : 0.0f; return false;
    default: return false;
  }
}
using Behaviour = bool (*)(size_t i);

// By the hundreds of the kind: whose behaviour it is.
const Behaviour kBehaviourByOwner[] = {nullptr,   BehaveMirela, BehaveTova, BehaveEku, BehaveRosali,
                                       BehavePim, BehaveVessa,  BehaveNyla, BehaveQuin};

// The kind's behaviour; true when the Bullet was erased.
bool Behave(size_t i) {
  const i32 owner = B(i).kind / 100;
  if (owner < 1 || owner > 8) return false;
  return kBehaviourByOwner[owner](i);
}

// Impact effect, sparks, sound.
void Impact(i32 effect, f32 effectAngle, const f32 effectPos[2], i32 group, i32 n, f32 sparkAngle,
            const f32 sparkPos[2], i32 owner, i32 sound) {
  SpawnEffect(effect, effectAngle, effectPos, owner);
  if (n > 0) SpawnSparks(group, n, sparkAngle, sparkPos);
  PlaySoundEffect(sound);
}

}  // namespace

i32 SpawnBullet(i32 kind, f32 angle, const f32 pos[2], i32 owner) {
  const BulletStart* s = FindStart(kind);
  if (s != nullptr) {
    Bullet b{};
    b.kind = kind;
    b.age = 0;
    b.target = OpponentOf(owner);
    b.grazed = 0;
    b.owner = owner;
    b.vanishOnHit = s->vanishOnHit;
    b.knocksBack = 1;
    b.pos[0] = b.prevPos[0] = b.movedPos[0] = pos[0];
    b.pos[1] = b.prevPos[1] = b.movedPos[1] = pos[1];
    b.angle = angle;
    b.shapeAngle = angle;
    b.speed = s->speed;
    b.speedDelta = s->speedDelta;
    b.hitShape[0] = s->hitShape[0];
    b.hitShape[1] = s->hitShape[1];
    b.hitShape[2] = s->hitShape[2];
    b.damage = s->damage;
    b.knockSpeed = s->knockSpeed;
    gBullets.push_back(b);
  }
  return static_cast<i32>(gBullets.size()) - 1;
}

namespace {

// One Bullet's step; false when it is gone.
bool StepBullet(size_t i) {
  Bullet& b = gBullets[i];
  b.age = b.age + 1;
  if (b.age < 0) return true;
  b.prevPos[0] = b.pos[0];
  b.prevPos[1] = b.pos[1];
  if (Behave(i)) return false;
  Bullet& m = gBullets[i];
  const CosSin t = CosSinOf(m.angle);
  m.pos[0] = m.pos[0] + Times(t.cos, m.speed);
  m.pos[1] = m.pos[1] + Times(t.sin, m.speed);
  m.movedPos[0] = m.pos[0];
  m.movedPos[1] = m.pos[1];
  return !(m.speed != 0.0f && IsOutsideSquare(m.pos));
}

}  // namespace

void UpdateBullets() {
  // Survivors close the gaps as the walk goes. A step reads no Bullet but its
  // own and ones appended behind it, so the stale run behind the walk is never seen
  // and the walk is the erasing walk's, record for record.
  WalkKeeping(gBullets, StepBullet);
}

void SpawnBulletImpact(i32 index, const f32 hitPos[2]) {
  if (index < 0 || static_cast<size_t>(index) >= gBullets.size()) return;
  // A copy: the follow-up spawns may move the list.
  const Bullet b = gBullets[static_cast<size_t>(index)];
  const f32 target[2] = {hitPos[0], hitPos[1]};
  const i32 primary = OwnerSparkColour(b.owner, 0) + 10;
  const i32 secondary = OwnerSparkColour(b.owner, 1) + 10;
  const f32 a = b.angle;
  switch (b.kind) {
    case kBulletMirelaShot:
    case kBulletEkuShot:
    case kBulletVessaOrb:
    case kBulletVessaOrbReflected:
    case kBulletQuinShot: Impact(kEffectSharedImpact, a, b.pos, primary, 15, a, b.pos, b.owner, SE_DAMAGE); break;
    case kBulletMirelaDashShot:
    case kBulletTovaRing:
    case kBulletTovaHoverOrb:
      Impact(b.kind == kBulletMirelaDashShot ? kEffectSharedImpact : kEffectSharedImpactAlt, a, b.pos, primary, 10, a,
             b.pos, b.owner, SE_DAMAGE);
      break;
    case kBulletMirelaChargeShot:
    case kBulletMirelaChargeBurst:
      Impact(kEffectSharedImpact, a, b.pos, primary, 20, a, b.pos, b.owner, SE_DAMAGE);
      SpawnBullet(kBulletMirelaChargeBurst, a, b.pos, b.owner);
      break;
    case kBulletMirelaFarStrikeWave: {
      const f32 ea = a + RandomFloat(0.6283185f, 2.5132742f);
      SpawnEffect(kEffectMirelaHitSlash, ea, target, b.owner);
      PlaySoundEffect(SE_HIT_S);
      break;
    }
    case kBulletTovaRingReversed:
    case kBulletTovaHoverOrbAlt:
      Impact(kEffectSharedImpact, a, b.pos, secondary, 10, a, b.pos, b.owner, SE_DAMAGE);
      break;
    case kBulletTovaSpinningBall:
      SpawnEffect(kEffectSharedImpact, a, target, b.owner);
      SpawnSparks(primary, 5, a, target);
      SpawnSparks(secondary, 5, a, target);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kBulletEkuHugeShot: Impact(kEffectSharedImpact, a, b.pos, primary, 20, a, b.pos, b.owner, SE_DAMAGE); break;
    case kBulletRosaliShot:
    case kBulletRosaliFastShot:
    case kBulletRosaliStallingShot:
    case kBulletRosaliLongRay:
    case kBulletPimShot:
    case kBulletPimSlowingShot:
    case kBulletVessaDart:
    case kBulletVessaHomingShot:
    case kBulletQuinJab: Impact(kEffectSharedImpact, a, b.pos, primary, 10, a, b.pos, b.owner, SE_DAMAGE); break;
    case kBulletNylaShot:
    case kBulletNylaWaitingShot:
    case kBulletNylaWaitingShotSpread:
    case kBulletNylaCurvingLance:
      Impact(kEffectSharedImpactAlt, a, b.pos, secondary, 10, a, b.pos, b.owner, SE_DAMAGE);
      break;
    case kBulletNylaSlash: Impact(kEffectSharedImpactAlt, a, b.pos, secondary, 15, a, b.pos, b.owner, SE_DAMAGE); break;
    case kBulletNylaSlashFollowThrough: {
      Impact(kEffectNylaHitSlashAlt, a + kHalfPi, target, secondary, 5, a, target, b.owner, SE_DAMAGE);
      const i32 n = SpawnBullet(kBulletNylaSlashFollowThrough, a, b.pos, b.owner);
      if (n >= 0) {
        Bullet& c = gBullets[static_cast<size_t>(n)];
        c.hitShape[0] = 0.0f;
        c.hitShape[1] = 0.0f;
        c.age = b.age;
      }
      break;
    }
    case kBulletNylaOrbitBlade:
      Impact(kEffectSharedImpact, a, target, primary, 5, a, target, b.owner, SE_DAMAGE);
      break;
    case kBulletNylaLance: Impact(kEffectSharedImpact, a, b.pos, secondary, 10, a, b.pos, b.owner, SE_DAMAGE); break;
    case kBulletNylaDriftShot:
      Impact(kEffectSharedImpactAlt, a, target, secondary, 5, a, target, b.owner, SE_DAMAGE);
      break;
    case kBulletQuinChargeShot:
      Impact(kEffectSharedImpact, a, b.pos, primary, 20, a, b.pos, b.owner, SE_DAMAGE);
      SpawnBullet(kBulletQuinChargeBurst, a, b.pos, b.owner);
      break;
    case kBulletQuinHugeShot: {
      const PlayerRecord& o = PlayerOf(OpponentOf(b.owner));
      const f32 p[2] = {o.x, o.y};
      Impact(kEffectSharedImpact, a, p, primary, 5, a, p, b.owner, SE_DAMAGE);
      break;
    }
    default: break;
  }
}
