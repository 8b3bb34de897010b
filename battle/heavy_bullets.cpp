// Heavy bullets: spawn table, per-kind behaviour, impacts and remnants.
#include "battle/heavy_bullets.h"

#include <cmath>

#include "battle/bullets.h"
#include "battle/collisions.h"
#include "battle/effects.h"
#include "battle/hit_areas.h"
#include "battle/object_rules.h"
#include "battle/sparks.h"
#include "core/audio.h"
#include "core/list_walk.h"
#include "core/mathutil.h"

using namespace objrules;

std::vector<HeavyBullet> gHeavyBullets;

namespace {

enum ShapeAngleRule : u8 { SA_ANGLE, SA_ZERO, SA_RANDOM, SA_QUARTER };

struct HeavyStart {
  i32 kind;
  i32 strength;
  i32 damage;
  f32 knockSpeed;
  f32 hitShape[3];
  f32 speed;
  i32 age;
  u8 shapeAngle;  // ShapeAngleRule
  f32 speedDelta;
};

#define RECT(a, b) \
  { a, b, 0.0f }
#define CIRCLE(r) \
  { 0.0f, 0.0f, r }
#define NONE \
  { 0.0f, 0.0f, 0.0f }

// Tova's falling star has a random speed too (drawn after its shape angle).
const HeavyStart kStarts[] = {
    {kHeavyBulletMirelaHomingOrb, 50, 60, 10, CIRCLE(10), 12, 0, SA_ANGLE, 0},
    {kHeavyBulletMirelaWobbler, 30, 80, 10, CIRCLE(10), -4, 1, SA_ANGLE, 0},
    {kHeavyBulletMirelaPellet, 10, 15, 0, CIRCLE(5), 18, 1, SA_ANGLE, 0},
    {kHeavyBulletTovaFallingStar, 80, 40, 8, CIRCLE(10), 0, 0, SA_RANDOM, 0},
    {kHeavyBulletTovaRotor, 200, 80, 12, NONE, 18, 0, SA_RANDOM, 0},
    {kHeavyBulletTovaRotorReversed, 200, 80, 12, NONE, 18, 0, SA_RANDOM, 0},
    {kHeavyBulletTovaBoomerang, 200, 80, 8, NONE, 10, 0, SA_RANDOM, 0.012f},
    {kHeavyBulletTovaWideRotor, 200, 80, 14, NONE, 20, 0, SA_RANDOM, 0},
    {kHeavyBulletTovaWideRotorReversed, 200, 80, 14, NONE, 20, 0, SA_RANDOM, 0},
    {kHeavyBulletEkuStormField, 300, 10, 10, CIRCLE(5), 0, 0, SA_ANGLE, 0},
    {kHeavyBulletEkuBomb, 50, 50, 8, CIRCLE(10), 16, 0, SA_ANGLE, 0},
    {kHeavyBulletEkuSmallBomb, 30, 30, 4, CIRCLE(8), 12, 0, SA_ANGLE, 0},
    {kHeavyBulletEkuRocket, 50, 300, 10, CIRCLE(15), 3, 0, SA_ANGLE, 0},
    {kHeavyBulletRosaliSpinningOrb, 20, 80, 4, CIRCLE(10), 14, 0, SA_ANGLE, 0},
    {kHeavyBulletRosaliCurvingOrb, 20, 100, 4, CIRCLE(10), 12, 0, SA_ANGLE, 0},
    {kHeavyBulletPimBouncer, 20, 40, 6, CIRCLE(10), 12, 0, SA_ANGLE, 0},
    {kHeavyBulletVessaFloatingOrb, 180, 40, 6, NONE, 0, 0, SA_ZERO, 0},
    {kHeavyBulletVessaAbsorber, 360, 50, 6, NONE, 0, 0, SA_ZERO, 0},
    {kHeavyBulletVessaOrbitMirror, 150, 20, 6, RECT(10, 40), 0, 0, SA_ZERO, 0},
    {kHeavyBulletVessaMirror, 150, 20, 6, RECT(10, 40), 0, 0, SA_ZERO, 0},
    {kHeavyBulletVessaChargeOrbSmall, 360, 50, 6, NONE, 0, 0, SA_QUARTER, 0},
    {kHeavyBulletVessaChargeOrbMedium, 360, 50, 6, NONE, 0, 0, SA_QUARTER, 0},
    {kHeavyBulletVessaChargeOrbLarge, 360, 50, 6, NONE, 0, 0, SA_QUARTER, 0},
    {kHeavyBulletNylaWaitingShot, 30, 100, 8, RECT(12, 6), 0, 0, SA_ANGLE, 0},
    {kHeavyBulletNylaWaitingShotSpread, 30, 100, 8, RECT(12, 6), 0, 0, SA_ANGLE, 0},
    {kHeavyBulletNylaLaserHead, 9999, 120, 0, NONE, 20, 0, SA_ZERO, 0},
    {kHeavyBulletNylaLongLaserHead, 9999, 120, 0, NONE, 20, 0, SA_ZERO, 0},
    {kHeavyBulletNylaShortLaserHead, 9999, 120, 0, NONE, 20, 0, SA_ZERO, 0},
    {kHeavyBulletNylaLaserPieceFirst, 9999, 20, 6, NONE, 10, 0, SA_ZERO, 0},
    {kHeavyBulletNylaLaserPiece, 9999, 20, 6, NONE, 10, 0, SA_ZERO, 0},
    {kHeavyBulletNylaLaserRemnant, 9999, 20, 6, NONE, 10, 0, SA_ZERO, 0},
    {kHeavyBulletNylaLongLaserRemnant, 9999, 20, 6, NONE, 10, 0, SA_ZERO, 0},
    {kHeavyBulletNylaShortLaserRemnant, 9999, 20, 6, NONE, 10, 0, SA_ZERO, 0},
    {kHeavyBulletNylaSlash, 150, 60, 6, RECT(30, 8), -8, 0, SA_ANGLE, 1.0f},
    {kHeavyBulletNylaSlashFollowThrough, 150, 20, 2, RECT(30, 8), 0, 0, SA_ANGLE, 0},
    {kHeavyBulletNylaOrbitBlade, 9999, 20, 2, NONE, 0, 0, SA_ANGLE, 0},
    {kHeavyBulletNylaCurvingLance, 120, 60, 6, NONE, 1, 0, SA_ANGLE, 0},
    {kHeavyBulletNylaDriftShot, 120, 60, 2, NONE, 10, 0, SA_ANGLE, 0},
    {kHeavyBulletQuinOrb, 30, 80, 10, CIRCLE(10), 5, 1, SA_ANGLE, 0},
    {kHeavyBulletQuinGreatOrb, 150, 100, 10, CIRCLE(10), 6, 1, SA_ANGLE, 0},
};

#undef RECT
#undef CIRCLE
#undef NONE

const HeavyStart* FindStart(i32 kind) {
  for (const HeavyStart& s : kStarts) {
    if (s.kind == kind) return &s;
  }
  return nullptr;
}

inline HeavyBullet& H(size_t i) { return gHeavyBullets[i]; }

HitArea* HitAreaFromIndex(i32 h) {
  if (h < 0 || static_cast<size_t>(h) >= gHitAreas.size()) return nullptr;
  return &gHitAreas[static_cast<size_t>(h)];
}

HeavyBullet* HeavyFromIndex(i32 n) {
  if (n < 0 || static_cast<size_t>(n) >= gHeavyBullets.size()) return nullptr;
  return &gHeavyBullets[static_cast<size_t>(n)];
}

f32 TowardOpponent(const HeavyBullet& h) { return DirectionToPlayer(OpponentOf(h.owner), h.pos[0], h.pos[1]); }

void HomeAt(size_t i, f32 s) {
  HeavyBullet& h = H(i);
  TurnAngleToward(&h.angle, TowardOpponent(h), s);
}

void Move(size_t i) {
  HeavyBullet& h = H(i);
  const CosSin t = CosSinOf(h.angle);
  h.pos[0] = h.pos[0] + Times(t.cos, h.speed);
  h.pos[1] = h.pos[1] + Times(t.sin, h.speed);
}

void Orbit(size_t i) {
  HeavyBullet& h = H(i);
  const PlayerRecord& o = PlayerOf(h.owner);
  const CosSin t = CosSinOf(h.angle);
  h.pos[0] = o.x + Times(t.cos, h.speed);
  h.pos[1] = o.y + Times(t.sin, h.speed);
}

void EffectAt(size_t i, i32 kind) {
  const HeavyBullet h = H(i);
  SpawnEffect(kind, h.shapeAngle, h.pos, h.owner);
}

void SparksAt(size_t i, i32 group, i32 n) {
  const HeavyBullet h = H(i);
  SpawnSparks(group, n, h.angle, h.pos);
}

// Its impact; the behaviour then returns true and the walk drops it.
void Burst(size_t i) {
  const f32 p[2] = {H(i).pos[0], H(i).pos[1]};
  SpawnHeavyBulletImpact(static_cast<i32>(i), p);
}

// Four hit areas around the rotor: kind a ahead and behind, b to the sides.
void Cross(size_t i, i32 a, i32 b) {
  const HeavyBullet h = H(i);
  const f32 turns[4] = {h.shapeAngle, h.shapeAngle + kPi, h.shapeAngle + kHalfPi, h.shapeAngle - kHalfPi};
  for (int k = 0; k < 4; ++k) {
    f32 v[2] = {20.0f, 0.0f};
    // The hit area keeps the turn as its angle: its tests find it remembered.
    RotateVectorBy(v, CosSinOf(turns[k]));
    const f32 p[2] = {h.pos[0] + v[0], h.pos[1] + v[1]};
    SpawnHitArea(k < 2 ? a : b, turns[k], p, h.owner);
  }
}

f32 Back(const HeavyBullet& h) {
  f32 a = h.angle + kPi;
  WrapAngleF(&a);
  return a;
}

// Beam length from the HeavyBullet's own age and speed.
f32 BeamLength(const HeavyBullet& h) {
  return static_cast<f32>(static_cast<i32>(static_cast<f32>(h.age) * h.speed * 0.5f) + 15);
}

bool PlayersClose() {
  const f32 dx = gPlayers[0].x - gPlayers[1].x;
  const f32 dy = gPlayers[0].y - gPlayers[1].y;
  return dx * dx + dy * dy < 10000.0f;
}

void Midpoint(const HeavyBullet& h, f32 out[2]) {
  const PlayerRecord& o = PlayerOf(h.owner);
  out[0] = (o.x + h.pos[0]) * 0.5f;
  out[1] = (o.y + h.pos[1]) * 0.5f;
}

// A laser head's beam pieces behind it: a drawn piece and a chain link Bullet.
void LaserPieces(size_t i, i32 pieceAge) {
  const HeavyBullet h = H(i);
  if (h.age == 0) return;
  const f32 p[2] = {h.pos[0] - CosTimes(h.angle, 10.0f), h.pos[1] - SinTimes(h.angle, 10.0f)};
  const i32 piece = h.age == 1 ? kHeavyBulletNylaLaserPieceFirst : kHeavyBulletNylaLaserPiece;
  const i32 n = SpawnHeavyBullet(piece, h.angle, p, h.owner);
  const i32 m = SpawnBullet(kBulletNylaChainLink, h.angle, h.pos, h.owner);
  if (HeavyBullet* piece = HeavyFromIndex(n)) piece->age = pieceAge;
  if (m >= 0) gBullets[static_cast<size_t>(m)].age = pieceAge;
}

// The head becomes its remnant where it stopped (the caller drops the head).
void LaserRemnant(size_t i, i32 kind, i32 remnantAge) {
  const HeavyBullet h = H(i);
  const i32 n = SpawnHeavyBullet(kind, h.angle, h.pos, h.owner);
  if (HeavyBullet* r = HeavyFromIndex(n)) {
    r->age = remnantAge;
    r->speed = static_cast<f32>(h.age) * h.speed * 0.5f + 15.0f;
  }
}

// The long remnant and the tail of the plain one: the long beam hit area.
void LongBeam(size_t i) {
  const HeavyBullet h = H(i);
  if (h.age % 30 == 0 && h.age < 90) {
    const f32 back = Back(h);
    const f32 p[2] = {h.pos[0] + CosTimes(back, 100.0f), h.pos[1] + SinTimes(back, 100.0f)};
    if (HitArea* a = HitAreaFromIndex(SpawnHitArea(kHitAreaNylaChainBeam, back, p, h.owner))) {
      a->hitShape[0] = BeamLength(h);
      a->hitShape[1] = 10.0f;
      a->knockSpeed = 0.0f;
      a->damage = 30;
    }
  }
}

void TovaRotor(size_t i, f32 spin, f32 turn) {
  HeavyBullet& h = H(i);
  if (h.speed < 40.0f) h.speed = h.speed + 2.0f;
  h.shapeAngle = h.shapeAngle + spin;
  h.angle = h.angle + turn;
  if (spin > 0.0f) {
    WrapAngleAbove(&h.shapeAngle);
    WrapAngleAbove(&h.angle);
  } else {
    WrapAngleBelow(&h.shapeAngle);
    WrapAngleBelow(&h.angle);
  }
  Orbit(i);
}

void TovaWideRotor(size_t i, f32 spin, f32 turn) {
  HeavyBullet& h = H(i);
  if (h.speed < 80.0f) h.speed = h.speed + 2.0f;
  h.shapeAngle = h.shapeAngle + spin;
  h.angle = h.angle + turn;
  if (spin > 0.0f) {
    WrapAngleAbove(&h.shapeAngle);
    WrapAngleAbove(&h.angle);
  } else {
    WrapAngleBelow(&h.shapeAngle);
    WrapAngleBelow(&h.angle);
  }
  Orbit(i);
}

// The Bullets an absorber may turn, gathered on the first absorber's turn of
// an update: the orbs in list order, and every Bullet appended since. During
// the walk no Bullet is erased and none becomes an orb (the laser heads
// append chain links, the absorbers make orbs reflected ones), so every orb
// of the list is among them and in the same order.
bool sOrbsSeen = false;
std::vector<u32> sOrbs;
size_t sOrbsUpTo = 0;

void GatherOrbs() {
  if (sOrbsSeen) return;
  sOrbsSeen = true;
  sOrbs.clear();
  sOrbsUpTo = gBullets.size();
  for (size_t j = 0; j < sOrbsUpTo; ++j)
    if (gBullets[j].kind == kBulletVessaOrb) sOrbs.push_back(static_cast<u32>(j));
}

void ZeroShape(HeavyBullet& h) {
  h.hitShape[0] = 0.0f;
  h.hitShape[1] = 0.0f;
  h.hitShape[2] = 0.0f;
}

// Each owner's kinds; true when the HeavyBullet was erased.
bool BehaveMirela(size_t i) {
  HeavyBullet& h = H(i);
  const i32 age = h.age;
  switch (h.kind) {
    case kHeavyBulletMirelaHomingOrb:
      if (age < 50) {
        if (h.speed > 2.0f) h.speed = h.speed - 0.5f;
        HomeAt(i, 0.02f);
      } else if (age < 100) {
        if (h.speed < 10.0f) h.speed = h.speed + 0.5f;
        HomeAt(i, 0.015f);
      }
      h.shapeAngle = h.angle;
      if (age > 50) EffectAt(i, kEffectSharedTrailPuff);
      Move(i);
      return false;
    case kHeavyBulletMirelaWobbler:
      if (age % 10 == 0) {
        f32 s = static_cast<f32>(age) * 0.02f;
        if (s > 1.0f) s = 1.0f;
        if ((age / 10) % 2 == 0) {
          h.angle = h.angle - RandomFloat(0.0f, s);
        } else {
          h.angle = h.angle + RandomFloat(0.0f, s);
        }
      }
      if (h.speed < 12.0f) h.speed = h.speed + 0.5f;
      h.shapeAngle = h.angle;
      Move(i);
      EffectAt(i, kEffectSharedTrailPuff);
      return false;
    case kHeavyBulletMirelaPellet: Move(i); return false;
    default: return false;
  }
}

bool BehaveTova(size_t i) {
  HeavyBullet& h = H(i);
  const i32 age = h.age;
  switch (h.kind) {
    case kHeavyBulletTovaFallingStar:
      TurnAngleToward(&h.angle, -kHalfPi, 0.04f);
      if (h.speed < 20.0f) h.speed = h.speed + 0.15f;
      h.shapeAngle = h.shapeAngle + 0.1f;
      WrapAngleAbove(&h.shapeAngle);
      Move(i);
      if (h.damage < 100 && age > 10) h.damage = 150;
      return false;
    case kHeavyBulletTovaRotor:
    case kHeavyBulletTovaRotorReversed:
      if (h.kind == kHeavyBulletTovaRotor) {
        TovaRotor(i, 0.5f, 0.12f);
      } else {
        TovaRotor(i, -0.5f, -0.12f);
      }
      if (age == 30) return true;
      if (age < 20) {
        if (age % 6 == 0) {
          Cross(i, kHitAreaTovaRotorFront, kHitAreaTovaRotorSide);
        } else {
          Cross(i, kHitAreaTovaRotorFrontPicture, kHitAreaTovaRotorSidePicture);
        }
      }
      return false;
    case kHeavyBulletTovaBoomerang:
      h.angle = h.angle + h.speedDelta;
      if (h.angle > kPi) h.angle = h.angle - kPi;
      if (h.angle < -kPi) h.angle = h.angle + kPi;
      if (h.speed > -12.0f) h.speed = h.speed - 0.2f;
      h.shapeAngle = h.shapeAngle - 0.5f;
      WrapAngleBelow(&h.shapeAngle);
      Move(i);
      if (age > 5) {
        if (age % 8 == 0) {
          Cross(i, kHitAreaTovaRotorFront, kHitAreaTovaRotorSide);
        } else {
          Cross(i, kHitAreaTovaRotorFrontPicture, kHitAreaTovaRotorSidePicture);
        }
      }
      return false;
    case kHeavyBulletTovaWideRotor:
    case kHeavyBulletTovaWideRotorReversed:
      if (h.kind == kHeavyBulletTovaWideRotor) {
        TovaWideRotor(i, 0.3f, 0.08f);
      } else {
        TovaWideRotor(i, -0.3f, -0.08f);
      }
      if (age == 70) return true;
      if (age > 10 && age < 50) {
        if (age % 6 == 0) {
          Cross(i, kHitAreaTovaRotorFront, kHitAreaTovaRotorSide);
        } else {
          Cross(i, kHitAreaTovaRotorFrontPicture, kHitAreaTovaRotorSidePicture);
        }
      }
      return false;
    default: return false;
  }
}

bool BehaveEku(size_t i) {
  HeavyBullet& h = H(i);
  const i32 age = h.age;
  switch (h.kind) {
    case kHeavyBulletEkuStormField:
      if (age >= 20 && age < 400) {
        const i32 kind = (age / 2) % 2 == 0 ? kHitAreaEkuStorm : kHitAreaEkuStormAlt;
        const f32 a = RandomFloat(-kPi, kPi);
        const HeavyBullet c = H(i);
        HitArea* area = HitAreaFromIndex(SpawnHitArea(kind, a, c.pos, c.owner));
        if (area && age % 4 == 0) area->hitShape[0] = 70.0f;
      }
      if (age == 420) return true;
      return false;
    case kHeavyBulletEkuBomb:
      if (age < 20) {
        if (h.speed > 2.0f) h.speed = h.speed - 1.0f;
        HomeAt(i, 0.05f);
      } else if (age < 40) {
        if (h.speed < 10.0f) h.speed = h.speed + 0.5f;
        HomeAt(i, 0.02f);
      }
      h.shapeAngle = h.angle;
      Move(i);
      EffectAt(i, kEffectSharedTrailPuff);
      if (IsOutsideArena(H(i).pos)) {
        Burst(i);
        return true;
      }
      return false;
    case kHeavyBulletEkuSmallBomb:
      if (age < 20) {
        if (h.speed > 2.0f) h.speed = h.speed - 1.0f;
      } else {
        if (h.speed < 10.0f) h.speed = h.speed + 0.2f;
      }
      Move(i);
      if (age % 2 == 0) EffectAt(i, kEffectSharedTrailPuff);
      if (IsOutsideArena(H(i).pos)) {
        Burst(i);
        return true;
      }
      return false;
    case kHeavyBulletEkuRocket: {
      if (h.speed < 16.0f) h.speed = h.speed + 0.25f;
      Move(i);
      EffectAt(i, kEffectSharedTrailPuff);
      const HeavyBullet c = H(i);
      const f32 p[2] = {c.pos[0] - CosTimes(c.shapeAngle, 30.0f), c.pos[1] - SinTimes(c.shapeAngle, 30.0f)};
      const i32 exhaust = (age / 2) % 2 == 0 ? kHitAreaEkuRocketExhaust : kHitAreaEkuRocketExhaustAlt;
      SpawnHitArea(exhaust, c.shapeAngle, p, c.owner);
      if (IsOutsideArena(c.pos)) {
        Burst(i);
        return true;
      }
      return false;
    }
    default: return false;
  }
}

bool BehaveRosali(size_t i) {
  HeavyBullet& h = H(i);
  const i32 age = h.age;
  switch (h.kind) {
    case kHeavyBulletRosaliSpinningOrb:
    case kHeavyBulletRosaliCurvingOrb:
      if (h.kind == kHeavyBulletRosaliSpinningOrb) {
        h.shapeAngle = h.shapeAngle + 0.08f;
        WrapAngleAbove(&h.shapeAngle);
        if (h.speed > 3.0f) h.speed = h.speed - 0.5f;
      } else {
        if (age < 100) h.angle = h.angle + h.speedDelta;
        if (h.speed > 6.0f) h.speed = h.speed - 0.2f;
        h.shapeAngle = h.angle;
      }
      Move(i);
      if (IsOutsideArena(H(i).pos)) {
        const i32 group = OwnerSparkColour(H(i).owner, 0) + (H(i).kind == kHeavyBulletRosaliSpinningOrb ? 30 : 20);
        EffectAt(i, kEffectRosaliBurst);
        SparksAt(i, group, 6);
        return true;
      }
      return false;
    default: return false;
  }
}

bool BehavePim(size_t i) {
  HeavyBullet& h = H(i);
  const i32 age = h.age;
  switch (h.kind) {
    case kHeavyBulletPimBouncer:
      if (age < 10) h.speed = h.speed - 1.0f;
      if (age > 20 && h.speed < 10.0f) h.speed = h.speed + 0.5f;
      Move(i);
      if (age < 1000 && IsOutsideArena(h.pos)) {
        const f32 a = AngleOf(h.pos[1], h.pos[0]);
        h.angle = (a - h.angle) + (a + kPi);
        WrapAngleF(&h.angle);
        h.pos[0] = CosTimes(a, 375.0f);
        h.pos[1] = SinTimes(a, 375.0f);
        h.shapeAngle = h.angle;
        h.age = 1000;
      }
      return false;
    default: return false;
  }
}

bool BehaveVessa(size_t i) {
  HeavyBullet& h = H(i);
  const i32 age = h.age;
  switch (h.kind) {
    case kHeavyBulletVessaFloatingOrb:
      if (age == 30) h.hitShape[2] = 30.0f;
      if (age == 150) h.angle = TowardOpponent(h);
      if (age >= 150 && age < 1000 && h.speed < 12.0f) h.speed = h.speed + 0.5f;
      if (age == 1000) {
        ZeroShape(h);
        h.speed = 0.0f;
      }
      if (age == 1015) return true;
      Move(i);
      return false;
    case kHeavyBulletVessaAbsorber: {
      if (age == 30) h.hitShape[2] = 20.0f;
      if (age > 30 && age < 1000) {
        const f32 shape[3] = {0.0f, 0.0f, 20.0f};
        auto turn = [i, &shape](size_t j) {
          Bullet& b = gBullets[j];
          HeavyBullet& c = H(i);
          if (b.kind != kBulletVessaOrb || b.owner != c.owner) return;
          if (!TestHitShapes(c.pos, b.pos, shape, shape, 0.0f, 0.0f)) return;
          b.kind = kBulletVessaOrbReflected;
          const f32 a = DirectionToPlayer(OpponentOf(c.owner), b.pos[0], b.pos[1]);
          b.angle = a;
          b.shapeAngle = a;
          if (b.speed < 12.0f) b.speed = 12.0f;
          b.age = 40;
          c.speedDelta = 1.0f;
          PlaySoundEffect(SE_REFLECT);
        };
        GatherOrbs();
        for (const u32 j : sOrbs) turn(j);
        for (size_t j = sOrbsUpTo; j < gBullets.size(); ++j) turn(j);
        const HeavyBullet c = H(i);
        if (c.speedDelta > 0.0f) SpawnHitArea(kHitAreaVessaAbsorberPulse, TowardOpponent(c), c.pos, c.owner);
      }
      HeavyBullet& c = H(i);
      if (age == 1000) {
        ZeroShape(c);
        c.speed = 0.0f;
      }
      if (age == 1015) return true;
      Move(i);
      return false;
    }
    case kHeavyBulletVessaOrbitMirror:
      if (h.speed < 60.0f) h.speed = h.speed + 3.0f;
      h.angle = h.angle + 0.08f;
      WrapAngleAbove(&h.angle);
      Orbit(i);
      if (age == 500) {
        h.hitShape[0] = 0.0f;
        h.hitShape[1] = 0.0f;
      }
      if (age == 520) return true;
      return false;
    case kHeavyBulletVessaMirror:
      if (age == 100) {
        h.hitShape[0] = 0.0f;
        h.hitShape[1] = 0.0f;
      }
      if (age == 120) return true;
      return false;
    case kHeavyBulletVessaChargeOrbSmall:
    case kHeavyBulletVessaChargeOrbMedium:
    case kHeavyBulletVessaChargeOrbLarge: {
      const int v = h.kind - kHeavyBulletVessaChargeOrbSmall;
      static const f32 kRadius[3] = {40.0f, 50.0f, 70.0f};
      static const i32 kDamage[3] = {50, 80, 100};
      static const f32 kGain[3] = {0.5f, 0.3f, 0.2f};
      if (h.age == 15) {
        h.hitShape[2] = kRadius[v];
        h.damage = kDamage[v];
        h.age = 150;
      }
      if (h.age >= 150 && h.age < 1000 && h.speed < 12.0f) h.speed = h.speed + kGain[v];
      Move(i);
      return false;
    }
    default: return false;
  }
}

bool BehaveNyla(size_t i) {
  HeavyBullet& h = H(i);
  const i32 age = h.age;
  switch (h.kind) {
    case kHeavyBulletNylaWaitingShot:
    case kHeavyBulletNylaWaitingShotSpread:
      if (age >= 20) EffectAt(i, kEffectNylaShotTrail);
      if (age == 20) {
        HeavyBullet& c = H(i);
        f32 a = TowardOpponent(c);
        if (c.kind == kHeavyBulletNylaWaitingShotSpread) a = a + RandomFloat(-0.2f, 0.2f);
        c.angle = a;
        c.shapeAngle = a;
        c.speed = 15.0f;
      }
      Move(i);
      return false;
    case kHeavyBulletNylaLaserHead: {
      LaserPieces(i, 80);
      if (age % 3 == 0) PlaySoundEffect(SE_CHAIN);
      Move(i);
      if (age % 3 == 0) {
        const HeavyBullet c = H(i);
        f32 mid[2];
        Midpoint(c, mid);
        if (HitArea* a = HitAreaFromIndex(SpawnHitArea(kHitAreaNylaChainBeam, Back(c), mid, c.owner))) {
          a->hitShape[0] = BeamLength(c);
          a->hitShape[1] = 10.0f;
          if (PlayersClose()) a->knockSpeed = 0.0f;
        }
      }
      if (IsOutsideArena(H(i).pos) || age > 10) {
        LaserRemnant(i, kHeavyBulletNylaLaserRemnant, 80);
        return true;
      }
      return false;
    }
    case kHeavyBulletNylaLaserPieceFirst:
    case kHeavyBulletNylaLaserPiece:
    case kHeavyBulletNylaShortLaserRemnant:
      if (age > 100) return true;
      return false;
    case kHeavyBulletNylaLaserRemnant: {
      if (age % 3 == 0 && age < 90) {
        const HeavyBullet c = H(i);
        f32 mid[2];
        Midpoint(c, mid);
        if (HitArea* a = HitAreaFromIndex(SpawnHitArea(kHitAreaNylaChainBeam, Back(c), mid, c.owner))) {
          a->hitShape[0] = static_cast<f32>(static_cast<i32>(c.speed));
          a->hitShape[1] = 10.0f;
          if (PlayersClose()) a->knockSpeed = 0.0f;
        }
      }
      if (age > 100) return true;
      LongBeam(i);
      return false;
    }
    case kHeavyBulletNylaLongLaserHead: {
      LaserPieces(i, 60);
      if (age % 3 == 0) PlaySoundEffect(SE_CHAIN);
      Move(i);
      if (age % 15 == 0) {
        const HeavyBullet c = H(i);
        const f32 back = Back(c);
        f32 q[2] = {static_cast<f32>(age) * c.speed * 0.25f, 0.0f};
        RotateVector(q, back);
        const f32 p[2] = {c.pos[0] + q[0], c.pos[1] + q[1]};
        if (HitArea* a = HitAreaFromIndex(SpawnHitArea(kHitAreaNylaChainBeam, back, p, c.owner))) {
          a->hitShape[0] = BeamLength(c);
          a->hitShape[1] = 10.0f;
          a->knockSpeed = 0.0f;
          a->damage = 30;
        }
      }
      if (age > 10) {
        LaserRemnant(i, kHeavyBulletNylaLongLaserRemnant, 60);
        return true;
      }
      return false;
    }
    case kHeavyBulletNylaLongLaserRemnant:
      LongBeam(i);
      if (age > 100) return true;
      return false;
    case kHeavyBulletNylaShortLaserHead: {
      LaserPieces(i, 40);
      if (age % 3 == 0) {
        PlaySoundEffect(SE_CHAIN);
        const HeavyBullet c = H(i);
        SpawnHitArea(kHitAreaNylaShortLaser, c.angle, c.pos, c.owner);
      }
      Move(i);
      if (age > 10) {
        LaserRemnant(i, kHeavyBulletNylaShortLaserRemnant, 40);
        return true;
      }
      return false;
    }
    case kHeavyBulletNylaSlash:
      h.speedDelta = RandomFloat(1.0f, 4.0f);
      if (h.speed < 16.0f) h.speed = h.speed + 0.8f;
      Move(i);
      if (age == 40) {
        h.hitShape[0] = 0.0f;
        h.hitShape[1] = 0.0f;
      }
      if (age == 50) return true;
      return false;
    case kHeavyBulletNylaSlashFollowThrough:
      if (h.speed < 16.0f) h.speed = h.speed + 0.5f;
      Move(i);
      if (age == 30) {
        h.hitShape[0] = 0.0f;
        h.hitShape[1] = 0.0f;
      }
      if (age == 40) return true;
      return false;
    case kHeavyBulletNylaOrbitBlade: {
      if (age % 5 == 0 && age >= 10 && age <= 80) {
        h.hitShape[0] = 100.0f;
        h.hitShape[1] = 40.0f;
        if (age == 80) h.knockSpeed = 16.0f;
      } else {
        h.hitShape[0] = 0.0f;
        h.hitShape[1] = 0.0f;
      }
      if (age > 10) {
        h.angle = h.angle - 0.1f;
        WrapAngleBelow(&h.angle);
      }
      const PlayerRecord& o = PlayerOf(h.owner);
      h.pos[0] = o.x + CosTimes(h.angle, 100.0f);
      h.pos[1] = o.y + SinTimes(h.angle, 100.0f);
      if (age == 100) return true;
      return false;
    }
    case kHeavyBulletNylaCurvingLance: {
      if (h.speed < 14.0f) h.speed = h.speed + 0.2f;
      if (h.speed < 10.0f) {
        h.angle = h.angle - 0.05f;
        WrapAngleBelow(&h.angle);
        h.shapeAngle = h.angle;
      }
      EffectAt(i, kEffectNylaShotTrail);
      Move(i);
      HeavyBullet& c = H(i);
      if (age == 30) {
        c.hitShape[0] = 20.0f;
        c.hitShape[1] = 5.0f;
      }
      if (age == 170) {
        c.hitShape[0] = 0.0f;
        c.hitShape[1] = 0.0f;
      }
      if (age == 190) return true;
      return false;
    }
    case kHeavyBulletNylaDriftShot:
      if (h.speed > 2.0f) h.speed = h.speed - 0.5f;
      Move(i);
      if (age == 10) h.hitShape[2] = 10.0f;
      if (age == 100) return true;
      return false;
    default: return false;
  }
}

bool BehaveQuin(size_t i) {
  HeavyBullet& h = H(i);
  const i32 age = h.age;
  switch (h.kind) {
    case kHeavyBulletQuinOrb:
      if (age < 20) {
        if (h.speed > 2.0f) h.speed = h.speed - 0.25f;
      } else if (age < 100) {
        if (h.speed < 12.0f) h.speed = h.speed + 0.8f;
        HomeAt(i, 0.01f);
      }
      H(i).shapeAngle = H(i).angle;
      Move(i);
      return false;
    case kHeavyBulletQuinGreatOrb:
      if (age < 100) {
        if (h.speed > 0.5f) h.speed = h.speed - 0.2f;
        HomeAt(i, 0.01f);
      } else if (age < 150) {
        if (h.speed < 16.0f) h.speed = h.speed + 1.0f;
        HomeAt(i, 0.05f);
        H(i).shapeAngle = H(i).angle;
      } else {
        h.shapeAngle = h.angle;
      }
      if (age > 100) EffectAt(i, kEffectSharedTrailPuff);
      Move(i);
      return false;
    default: return false;
  }
}

using Behaviour = bool (*)(size_t i);

// By the hundreds of the kind: whose behaviour it is.
const Behaviour kBehaviourByOwner[] = {nullptr,   BehaveMirela, BehaveTova, BehaveEku, BehaveRosali,
                                       BehavePim, BehaveVessa,  BehaveNyla, BehaveQuin};

// The kind's behaviour; true when the HeavyBullet was erased.
bool Behave(size_t i) {
  const i32 owner = H(i).kind / 100;
  if (owner < 1 || owner > 8) return false;
  return kBehaviourByOwner[owner](i);
}

}  // namespace

i32 SpawnHeavyBullet(i32 kind, f32 angle, const f32 pos[2], i32 owner) {
  const HeavyStart* s = FindStart(kind);
  if (s != nullptr) {
    HeavyBullet h{};
    h.strength = s->strength;
    h.damage = s->damage;
    h.knockSpeed = s->knockSpeed;
    h.kind = kind;
    h.age = s->age;
    h.target = OpponentOf(owner);
    h.grazed = 0;
    h.owner = owner;
    h.vanishOnHit = kind == kHeavyBulletNylaOrbitBlade ? 0 : 1;
    h.knocksBack = kind == kHeavyBulletMirelaPellet ? 0 : 1;
    h.pos[0] = h.prevPos[0] = h.movedPos[0] = pos[0];
    h.pos[1] = h.prevPos[1] = h.movedPos[1] = pos[1];
    h.angle = angle;
    switch (s->shapeAngle) {
      case SA_ZERO: h.shapeAngle = 0.0f; break;
      case SA_RANDOM: h.shapeAngle = RandomFloat(0.0f, kTwoPi); break;
      case SA_QUARTER: h.shapeAngle = angle + kHalfPi; break;
      default: h.shapeAngle = angle; break;
    }
    h.speed = kind == kHeavyBulletTovaFallingStar ? RandomFloat(2.0f, 8.0f) : s->speed;
    h.speedDelta = s->speedDelta;
    h.hitShape[0] = s->hitShape[0];
    h.hitShape[1] = s->hitShape[1];
    h.hitShape[2] = s->hitShape[2];
    gHeavyBullets.push_back(h);
  }
  return static_cast<i32>(gHeavyBullets.size()) - 1;
}

void UpdateHeavyBullets() {
  sOrbsSeen = false;
  // Survivors close the gaps as the walk goes. A behaviour reads no
  // HeavyBullet but its own and the ones it appends (by the index the spawn
  // returns), so the stale run behind the walk is never seen; appended ones are
  // reached in this walk as before.
  WalkKeeping(gHeavyBullets, [](size_t i) {
    HeavyBullet& h = gHeavyBullets[i];
    h.prevPos[0] = h.pos[0];
    h.prevPos[1] = h.pos[1];
    if (Behave(i)) return false;
    HeavyBullet& m = gHeavyBullets[i];
    m.age = m.age + 1;
    m.movedPos[0] = m.pos[0];
    m.movedPos[1] = m.pos[1];
    return !IsOutsideSquare(m.pos);
  });
}

void SpawnHeavyBulletImpact(i32 index, const f32 hitPos[2]) {
  if (index < 0 || static_cast<size_t>(index) >= gHeavyBullets.size()) return;
  // A copy: the remnant spawn may move the list.
  const HeavyBullet h = gHeavyBullets[static_cast<size_t>(index)];
  const f32 hit[2] = {hitPos[0], hitPos[1]};
  const f32 a = h.angle;
  const i32 primary = OwnerSparkColour(h.owner, 0);
  const i32 secondary = OwnerSparkColour(h.owner, 1);
  switch (h.kind) {
    case kHeavyBulletMirelaPellet: SpawnSparks(22, 3, 0.0f, hit); break;
    case kHeavyBulletTovaFallingStar:
      SpawnEffect(kEffectSharedExplosion, 0.0f, h.pos, h.owner);
      SpawnSparks(21, 10, 0.0f, hit);
      PlaySoundEffect(SE_BOMB);
      break;
    case kHeavyBulletEkuStormField:
      SpawnEffect(kEffectSharedExplosion, 0.0f, h.pos, h.owner);
      PlaySoundEffect(SE_BOMB);
      break;
    case kHeavyBulletEkuBomb:
    case kHeavyBulletEkuSmallBomb:
      SpawnEffect(kEffectEkuBlast, 0.0f, h.pos, h.owner);
      PlaySoundEffect(SE_BOMB);
      break;
    case kHeavyBulletEkuRocket:
      SpawnEffect(kEffectEkuBigBlast, 0.0f, h.pos, h.owner);
      StartScreenFlash();
      PlaySoundEffect(SE_DON);
      break;
    case kHeavyBulletRosaliSpinningOrb:
    case kHeavyBulletRosaliCurvingOrb:
      SpawnEffect(kEffectSharedExplosion, 0.0f, h.pos, h.owner);
      SpawnSparks(primary + 20, 10, 0.0f, hit);
      PlaySoundEffect(SE_BOMB);
      break;
    case kHeavyBulletVessaFloatingOrb:
    case kHeavyBulletVessaAbsorber:
      SpawnEffect(kEffectSharedImpact, a, h.pos, h.owner);
      SpawnSparks(primary + 20, 15, 0.0f, hit);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHeavyBulletVessaOrbitMirror:
    case kHeavyBulletVessaMirror:
      SpawnEffect(kEffectSharedImpact, a, h.pos, h.owner);
      SpawnSparks(primary + 20, 10, 0.0f, hit);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHeavyBulletVessaChargeOrbSmall:
    case kHeavyBulletVessaChargeOrbMedium:
    case kHeavyBulletVessaChargeOrbLarge: {
      SpawnEffect(kEffectSharedImpact, a, h.pos, h.owner);
      SpawnSparks(primary + 20, 10, 0.0f, hit);
      PlaySoundEffect(SE_DAMAGE);
      if (HeavyBullet* r = HeavyFromIndex(SpawnHeavyBullet(h.kind, a, h.pos, h.owner))) {
        r->age = h.age;
      }
      break;
    }
    case kHeavyBulletNylaWaitingShot:
    case kHeavyBulletNylaWaitingShotSpread:
      SpawnEffect(kEffectSharedImpact, a, h.pos, h.owner);
      SpawnSparks(primary + 10, 10, a, h.pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHeavyBulletNylaSlash:
      SpawnEffect(kEffectSharedImpact, a, h.pos, h.owner);
      SpawnSparks(primary + 20, 15, a, h.pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHeavyBulletNylaSlashFollowThrough: {
      SpawnEffect(kEffectNylaHitSlash, a + kHalfPi, hit, h.owner);
      SpawnSparks(primary + 20, 5, a, h.pos);
      PlaySoundEffect(SE_DAMAGE);
      const i32 n = SpawnHeavyBullet(kHeavyBulletNylaSlashFollowThrough, a, h.pos, h.owner);
      if (HeavyBullet* r = HeavyFromIndex(n)) {
        r->hitShape[1] = 0.0f;
        r->hitShape[0] = 0.0f;
        r->age = h.age;
      }
      break;
    }
    case kHeavyBulletNylaOrbitBlade:
      SpawnEffect(kEffectSharedImpactAlt, a, h.pos, h.owner);
      SpawnSparks(secondary + 20, 5, a, h.pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHeavyBulletNylaCurvingLance:
      SpawnEffect(kEffectSharedImpact, a, h.pos, h.owner);
      SpawnSparks(primary + 20, 10, a, h.pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHeavyBulletNylaDriftShot:
      SpawnEffect(kEffectSharedImpact, a, h.pos, h.owner);
      SpawnSparks(primary + 10, 5, a, h.pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    default:
      SpawnEffect(kEffectSharedExplosion, 0.0f, h.pos, h.owner);
      SpawnSparks(21, 10, 0.0f, hit);
      PlaySoundEffect(SE_DAMAGE);
      break;
  }
}
