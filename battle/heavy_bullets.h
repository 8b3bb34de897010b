// Sturdy projectiles and emitters with a strength that clashes wear down:
// homing orbs, rotors, fields, reflectors, charge orbs, laser heads, blades.
#pragma once

#include <cstddef>
#include <vector>

#include "battle/heavy_bullet_kinds.h"
#include "core/types.h"

// Plain record, copied by value; explicit pad bytes (kept 0).
struct HeavyBullet {
  i32 strength;
  i32 damage;
  f32 knockSpeed;
  i32 kind;
  i32 age;
  i32 target;
  u8 grazed;
  u8 pad0[3];
  i32 owner;
  u8 vanishOnHit;
  u8 knocksBack;
  u8 pad1[2];
  f32 pos[2];
  f32 prevPos[2];
  f32 movedPos[2];
  f32 angle;
  f32 shapeAngle;
  f32 speed;  // orbiting kinds: distance from the owner; remnants: beam length
  f32 speedDelta;
  f32 hitShape[3];  // half width, half height, radius
};
static_assert(sizeof(HeavyBullet) == 88, "HeavyBullet layout");
static_assert(offsetof(HeavyBullet, kind) == 12, "HeavyBullet layout");
static_assert(offsetof(HeavyBullet, owner) == 28, "HeavyBullet layout");
static_assert(offsetof(HeavyBullet, pos) == 36, "HeavyBullet layout");
static_assert(offsetof(HeavyBullet, angle) == 60, "HeavyBullet layout");
static_assert(offsetof(HeavyBullet, hitShape) == 76, "HeavyBullet layout");

extern std::vector<HeavyBullet> gHeavyBullets;

// Appends a HeavyBullet of the kind with its starting values (some kinds draw
// random numbers); returns the index of the list's last element (-1 when
// empty). Unknown kinds append nothing.
i32 SpawnHeavyBullet(i32 kind, f32 angle, const f32 pos[2], i32 owner);
// One update of every HeavyBullet; appended ones are updated in the same walk.
void UpdateHeavyBullets();
// Effects, sparks, flash, sound and remnant of the HeavyBullet at index that
// hit a player at hitPos or was destroyed; the caller erases it afterwards.
void SpawnHeavyBulletImpact(i32 index, const f32 hitPos[2]);
// For a behaviour that turns Bullets of one kind: their indices, in list
// order, as the Bullet list held them on the first call of this update
// (*upTo: its size then); the caller looks at those appended since itself.
// One kind per update.
const std::vector<u32>& BulletsOfKindThisUpdate(i32 kind, size_t* upTo);
