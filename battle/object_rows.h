// What the object lists need of a kind that a fighter spawns: one row per
// kind, with its behaviour, impact and drawing. The rows belong to fighters/
// (each descriptor lists its fighter's); installing the roster files them by
// kind, so the lists reach every fighter's objects without naming one. A kind
// without a row (the shared ones, or before a roster is installed) has no
// behaviour and no drawing, and the list's own impact; an Effect without a
// row has the list's own rule and drawing.
#pragma once

#include <cstddef>
#include <span>

#include "core/types.h"
#include "kit/luna.h"

struct Bullet;
struct Effect;
struct HeavyBullet;
struct HitArea;

struct BulletKindRow {
  i32 kind = 0;
  // The step between the age and the move (the previous position is set);
  // true when the Bullet is gone, and then nothing reads it.
  bool (*behave)(size_t i) = nullptr;
  // What a hit shows and sounds; b is a copy, as spawns may move the list.
  void (*impact)(const Bullet& b, const f32 hitPos[2]) = nullptr;
  void (*draw)(const Bullet& b) = nullptr;
};

struct HeavyBulletKindRow {
  i32 kind = 0;
  // The step between the previous position and the age; true when the
  // HeavyBullet is gone.
  bool (*behave)(size_t i) = nullptr;
  // Null: the shared burst (explosion, sparks, sound). h is a copy.
  void (*impact)(const HeavyBullet& h, const f32 hitPos[2]) = nullptr;
  void (*draw)(const HeavyBullet& h) = nullptr;
  // Set for a mirror: a Bullet that vanishes on hit and touches it is sent
  // back by this and erased, instead of wearing the HeavyBullet down.
  void (*reflect)(const HeavyBullet& h, const Bullet& b) = nullptr;
};

// A hit area's picture: one cell of its owner's item picture around its
// position, turned by its angle, added.
struct HitAreaPicture {
  f32 width = 0.0f;  // half sizes in pixels, before truncation
  f32 height = 0.0f;
  LunaRect src = {};
  i32 alpha = 255;
};

enum : u8 {
  HIT_AREA_ROW_SMALL_GAUGE = 1,  // its hits fill the attacker's gauge by 0.01, not 0.05
};

struct HitAreaKindRow {
  i32 kind = 0;  // as the records store it
  // Null: the shared impact. c1, c2: the owner's spark colours.
  void (*impact)(const HitArea& h, const f32 pos[2], i32 c1, i32 c2) = nullptr;
  // Null or false: no picture. k: half the screen pixels per world unit.
  bool (*picture)(const HitArea& h, f32 k, HitAreaPicture* out) = nullptr;
  u8 flags = 0;  // HIT_AREA_ROW_*
};

// What the spawn table gives an Effect kind to change per frame; a row's
// step may use it.
struct EffectPlainStep {
  f32 dAlpha = 0.0f;
  f32 dSize = 0.0f;
  f32 move = 0.0f;  // distance along the angle
};

struct EffectKindRow {
  i32 kind = 0;
  // The frame's rule of a kind the spawn table marks as written out (the age
  // is raised already); null: the list's own.
  void (*step)(size_t i, const EffectPlainStep& plain) = nullptr;
  // Null: the list's own drawing.
  void (*draw)(const Effect& e) = nullptr;
};

// A fighter's object rows, one list each.
struct FighterObjects {
  std::span<const BulletKindRow> bullets;
  std::span<const HeavyBulletKindRow> heavyBullets;
  std::span<const HitAreaKindRow> hitAreas;
  std::span<const EffectKindRow> effects;
};

// Kinds with rows are below this (the shared effect kinds from 900 on have
// none).
constexpr i32 kObjectKindLimit = 1000;

// Forgets every row (the roster's install starts with it).
void ClearObjectRows();
// Files the rows by kind; a later row of a kind replaces an earlier one.
void InstallObjectRows(const FighterObjects& objects);

// The row of the kind, or null.
const BulletKindRow* BulletRowOf(i32 kind);
const HeavyBulletKindRow* HeavyBulletRowOf(i32 kind);
const HitAreaKindRow* HitAreaRowOf(i32 kind);
const EffectKindRow* EffectRowOf(i32 kind);
