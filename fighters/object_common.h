// Steps shared by the fighters' objects (fighters/<name>_objects.cpp): the
// bullet, heavy-bullet and effect steps and the impacts several fighters'
// kinds make alike. Each works on the record at an index of its list.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "battle/bullets.h"
#include "battle/collisions.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/object_rows.h"
#include "battle/object_rules.h"
#include "battle/sparks.h"
#include "core/audio.h"
#include "core/mathutil.h"

// The hit area at an index a spawn returned, or null.
inline HitArea* HitAreaFromIndex(i32 h) {
  if (h < 0 || static_cast<size_t>(h) >= gHitAreas.size()) return nullptr;
  return &gHitAreas[static_cast<size_t>(h)];
}

constexpr f32 kFifthPi = 0.62831855f;
constexpr f32 kFourFifthsPi = 2.5132742f;

namespace bullet_steps {

using namespace objrules;

inline Bullet& B(size_t i) { return gBullets[i]; }

// Home at s: turn toward the opponent, the shape follows the direction.
inline void HomeAt(size_t i, f32 s) {
  Bullet& b = B(i);
  const f32 a = DirectionToPlayer(OpponentOf(b.owner), b.pos[0], b.pos[1]);
  TurnAngleToward(&b.angle, a, s);
  b.shapeAngle = b.angle;
}

inline void EffectAt(size_t i, i32 kind) {
  const Bullet b = B(i);
  SpawnEffect(kind, b.shapeAngle, b.pos, b.owner);
}

inline i32 HitAreaAt(size_t i, i32 kind) {
  const Bullet b = B(i);
  return SpawnHitArea(kind, b.shapeAngle, b.pos, b.owner);
}

// n sparks of group G thrown backwards from the Bullet.
inline void SparksBack(size_t i, i32 group, i32 n) {
  const Bullet b = B(i);
  SpawnSparks(group, n, b.shapeAngle + kPi, b.pos);
}

// Beam width: the flicker of the first two ranges, then the fade, on even ages.
inline void BeamWidth(size_t i, i32 limit1, f32 a, f32 b, i32 limit2, f32 c, f32 d, i32 end, f32 f) {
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

inline void BeamWidthOne(size_t i, i32 limit, f32 a, f32 b, i32 end, f32 f) {
  Bullet& bl = B(i);
  if (bl.age % 2 != 0) return;
  if (bl.age < limit) {
    bl.speedDelta = RandomFloat(a, b);
  } else {
    bl.speedDelta = static_cast<f32>(end - bl.age) * f;
  }
}

inline void SetKnocksBackInCombo(size_t i, i32 least) {
  Bullet& b = B(i);
  const PlayerRecord& o = PlayerOf(b.owner);
  b.knocksBack = (o.comboDamage >= least && o.comboTimer > 0) ? 1 : 0;
}

// The walk drops a Bullet whose behaviour returns this; nothing reads it after.
inline bool Erase(size_t) { return true; }

// Impact effect, sparks, sound.
inline void Impact(i32 effect, f32 effectAngle, const f32 effectPos[2], i32 group, i32 n, f32 sparkAngle,
                   const f32 sparkPos[2], i32 owner, i32 sound) {
  SpawnEffect(effect, effectAngle, effectPos, owner);
  if (n > 0) SpawnSparks(group, n, sparkAngle, sparkPos);
  PlaySoundEffect(sound);
}

}  // namespace bullet_steps

namespace heavy_steps {

using namespace objrules;

inline HeavyBullet& H(size_t i) { return gHeavyBullets[i]; }

inline HeavyBullet* HeavyFromIndex(i32 n) {
  if (n < 0 || static_cast<size_t>(n) >= gHeavyBullets.size()) return nullptr;
  return &gHeavyBullets[static_cast<size_t>(n)];
}

inline f32 TowardOpponent(const HeavyBullet& h) { return DirectionToPlayer(OpponentOf(h.owner), h.pos[0], h.pos[1]); }

inline void HomeAt(size_t i, f32 s) {
  HeavyBullet& h = H(i);
  TurnAngleToward(&h.angle, TowardOpponent(h), s);
}

inline void Move(size_t i) {
  HeavyBullet& h = H(i);
  const CosSin t = CosSinOf(h.angle);
  h.pos[0] = h.pos[0] + Times(t.cos, h.speed);
  h.pos[1] = h.pos[1] + Times(t.sin, h.speed);
}

inline void Orbit(size_t i) {
  HeavyBullet& h = H(i);
  const PlayerRecord& o = PlayerOf(h.owner);
  const CosSin t = CosSinOf(h.angle);
  h.pos[0] = o.x + Times(t.cos, h.speed);
  h.pos[1] = o.y + Times(t.sin, h.speed);
}

inline void EffectAt(size_t i, i32 kind) {
  const HeavyBullet h = H(i);
  SpawnEffect(kind, h.shapeAngle, h.pos, h.owner);
}

inline void SparksAt(size_t i, i32 group, i32 n) {
  const HeavyBullet h = H(i);
  SpawnSparks(group, n, h.angle, h.pos);
}

// Its impact; the behaviour then returns true and the walk drops it.
inline void Burst(size_t i) {
  const f32 p[2] = {H(i).pos[0], H(i).pos[1]};
  SpawnHeavyBulletImpact(static_cast<i32>(i), p);
}

}  // namespace heavy_steps

namespace effect_steps {

using namespace objrules;

// Grows by 0.5 up to 3.0 (the waves and shockwaves).
inline void GrowToThree(Effect& e) {
  if (e.size < 3.0f) e.size = e.size + 0.5f;
}

}  // namespace effect_steps
