// What last hit a player, as PlayerRecord.lastHitCode holds it: the hitting
// object's kind plus the base of its list, so one number names both.
#pragma once

#include "core/types.h"

enum HitCodeBase : i32 {
  HIT_CODE_NONE = -1,  // no hit yet this round
  HIT_CODE_BULLET = 1000,
  HIT_CODE_HEAVY_BULLET = 2000,
  HIT_CODE_HIT_AREA = 3000,
};

constexpr i32 HitCode(HitCodeBase list, i32 kind) { return list + kind; }
