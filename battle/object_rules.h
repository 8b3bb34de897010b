// Small rules shared by the bullet, heavy-bullet and effect updates: who the
// opponent is, where the players stand, the owner's spark colours.
#pragma once

#include <cmath>

#include "battle/fighter.h"
#include "battle/player.h"
#include "core/mathutil.h"
#include "core/types.h"

namespace objrules {

inline i32 OpponentOf(i32 owner) { return owner == 0 ? 1 : 0; }

// Owners outside 0..1 would be a caller's fault; read player 2 rather than
// outside the array.
inline const PlayerRecord& PlayerOf(i32 p) { return gPlayers[p == 0 ? 0 : 1]; }

// Element e (0 primary, 1 secondary) of the owner's spark colour pair.
inline i32 OwnerSparkColour(i32 owner, i32 e) { return SparkColourOf(PlayerOf(owner), e); }

// Direction from (x, y) to player p, as one float.
inline f32 DirectionToPlayer(i32 p, f32 x, f32 y) {
  const PlayerRecord& pl = PlayerOf(p);
  return AngleOf(pl.y - y, pl.x - x);
}

inline bool IsOutsideArena(const f32 pos[2]) { return pos[0] * pos[0] + pos[1] * pos[1] > kArenaRadiusSquared; }

inline bool IsOutsideSquare(const f32 pos[2]) {
  return pos[0] > 750.0f || pos[0] < -750.0f || pos[1] > 750.0f || pos[1] < -750.0f;
}

inline void WrapAngleAbove(f32* a) {
  if (*a > kPi) *a = *a - kTwoPi;
}
inline void WrapAngleBelow(f32* a) {
  if (*a < -kPi) *a = *a + kTwoPi;
}


}  // namespace objrules
