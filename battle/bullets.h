// Light projectiles of a battle: shots, homing shots, lasers, beams, blades
// circling their owner and tracers. One list, walked by index every frame.
#pragma once

#include <cstddef>
#include <vector>

#include "battle/bullet_kinds.h"
#include "core/types.h"

// Plain record, copied by value; the pad bytes are explicit so the record can
// be hashed and compared as bytes (they stay 0).
struct Bullet {
  i32 kind;
  i32 age;     // negative after the increment: dormant
  i32 target;  // the owner's opponent
  u8 grazed;
  u8 pad0[3];
  i32 owner;
  u8 vanishOnHit;
  u8 knocksBack;
  u8 pad1[2];
  f32 pos[2];
  f32 prevPos[2];
  f32 movedPos[2];  // prevPos..movedPos is the swept graze segment
  f32 angle;
  f32 shapeAngle;
  f32 speed;
  f32 speedDelta;   // per-kind parameter (beam width, size, turn step...)
  f32 hitShape[3];  // half width, half height, radius
  i32 damage;
  f32 knockSpeed;
};
static_assert(sizeof(Bullet) == 84, "Bullet layout");
static_assert(offsetof(Bullet, owner) == 16, "Bullet layout");
static_assert(offsetof(Bullet, pos) == 24, "Bullet layout");
static_assert(offsetof(Bullet, angle) == 48, "Bullet layout");
static_assert(offsetof(Bullet, hitShape) == 64, "Bullet layout");
static_assert(offsetof(Bullet, knockSpeed) == 80, "Bullet layout");

extern std::vector<Bullet> gBullets;

// Appends a Bullet of the kind with its starting values; returns the index of
// the list's last element (-1 when empty). Unknown kinds append nothing.
i32 SpawnBullet(i32 kind, f32 angle, const f32 pos[2], i32 owner);
// One update of every Bullet, in list order.
void UpdateBullets();
// The visible and audible result of the Bullet at index hitting something at
// hitPos. Does not erase the Bullet.
void SpawnBulletImpact(i32 index, const f32 hitPos[2]);
