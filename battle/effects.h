// Short-lived visual objects. Some kinds spawn hit areas or more effects as
// they age, kinds 1001 and above are graze segments, and several draw random
// numbers every frame: the list is part of the deterministic battle state.
#pragma once

#include <cstddef>
#include <vector>

#include "core/types.h"

struct Effect {
  i32 owner;
  i32 age;     // negative: dormant
  i32 kind;
  f32 pos[2];
  f32 angle;
  f32 alpha;
  f32 size;
};
static_assert(sizeof(Effect) == 32, "Effect layout");
static_assert(offsetof(Effect, pos) == 12, "Effect layout");

enum : i32 {
  EFFECT_GRAZE = 900,
  EFFECT_AURA = 1000,
  EFFECT_DASH_TRAIL = 1001,
  EFFECT_STREAK = 1100,
  EFFECT_STREAK_FAST = 1101,
  EFFECT_BURST = 1200,
  EFFECT_DEFEAT_GLOW = 1300,
  EFFECT_DEFEAT_BLAST = 1301,
};

extern std::vector<Effect> gEffects;

// Appends the kind's Effect(s) with age 0 (clusters append five); returns the
// index of the list's last element (-1 when empty).
i32 SpawnEffect(i32 kind, f32 angle, const f32 pos[2], i32 owner);
// One update of every Effect; appended ones are updated in the same walk.
void UpdateEffects();
