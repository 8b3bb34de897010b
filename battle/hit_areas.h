// Hit areas: damage regions that live for exactly one collision pass.
#pragma once

#include <cstddef>
#include <vector>

#include "battle/hit_area_kinds.h"
#include "core/types.h"

struct HitArea {
  i32 kind;
  i32 spareDash;  // 1 = does not hit a dashing player
  f32 pos[2];
  f32 angle;        // knock-back direction, turn of the shape and the picture
  f32 alpha;        // picture opacity factor
  f32 scale;        // picture size factor
  i32 owner;        // 0 or 1; never hits its owner
  f32 hitShape[3];  // half width, half height, radius
  i32 damage;
  f32 knockSpeed;
  u8 knocksBack;
  u8 pad[3];  // explicit, so the record hashes as bytes
};
static_assert(sizeof(HitArea) == 56);
static_assert(offsetof(HitArea, pos) == 8);
static_assert(offsetof(HitArea, alpha) == 20);
static_assert(offsetof(HitArea, scale) == 24);
static_assert(offsetof(HitArea, owner) == 28);
static_assert(offsetof(HitArea, hitShape) == 32);
static_assert(offsetof(HitArea, damage) == 44);
static_assert(offsetof(HitArea, knockSpeed) == 48);
static_assert(offsetof(HitArea, knocksBack) == 52);

extern std::vector<HitArea> gHitAreas;

// Appends one hit area of the kind and returns the list's last index (-1 when
// empty); an unknown kind appends nothing.
i32 SpawnHitArea(i32 kind, f32 angle, const f32 pos[2], i32 owner);
// Empties the list, keeping its storage.
void ClearHitAreas();
// The hit area at index has just hit the player standing at pos.
void SpawnHitAreaImpact(i32 index, const f32 pos[2]);
// Draws the hit areas that have a picture (needs the battle camera and the
// fighters' item pictures).
void DrawHitAreas();
