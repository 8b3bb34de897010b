// Short-lived visual objects. Some kinds spawn hit areas or more effects as
// they age, the dash trails and all kinds after them are graze segments, and
// several draw random numbers every frame: the list is part of the
// deterministic battle state.
#pragma once

#include <cstddef>
#include <vector>

#include "battle/effect_kinds.h"
#include "core/mathutil.h"
#include "core/types.h"

struct Effect {
  i32 owner;
  i32 age;  // negative: dormant
  i32 kind;
  f32 pos[2];
  f32 angle;
  f32 alpha;
  f32 size;
};
static_assert(sizeof(Effect) == 32, "Effect layout");
static_assert(offsetof(Effect, pos) == 12, "Effect layout");

extern std::vector<Effect> gEffects;

// Moves the Effect v along its angle.
inline void MoveEffect(Effect& e, f32 v) {
  const CosSin t = CosSinOf(e.angle);
  e.pos[0] = e.pos[0] + Times(t.cos, v);
  e.pos[1] = e.pos[1] + Times(t.sin, v);
}

// Appends the kind's Effect(s) with age 0 (clusters append five); returns the
// index of the list's last element (-1 when empty).
i32 SpawnEffect(i32 kind, f32 angle, const f32 pos[2], i32 owner);
// One update of every Effect; appended ones are updated in the same walk.
void UpdateEffects();
