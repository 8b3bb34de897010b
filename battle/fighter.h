// What the battle needs of a fighter: one row per fighter. The rows belong to
// fighters/ (one file each, listed in its roster); the program installs the
// roster at start-up, so the battle reaches every fighter through FighterOf
// and never names one.
#pragma once

#include "battle/object_rows.h"
#include "battle/player.h"
#include "core/types.h"

// The shared control states' values of a fighter (fighters/skeleton.h); the
// battle only carries the pointer.
struct FighterSkeleton;

// The frames the battle loads from a fighter's pack: its body, and the
// action frames of those that have them.
struct FighterPictures {
  i32 bodyCount = 0;
  const char* actionShort = nullptr;  // "act_sw0%d", or null: no action frames
  const char* actionLong = nullptr;   // the name from frame 10 on
  i32 actionCount = 0;
  f32 actionSize = 0.0f;
};

struct FighterDescriptor {
  i32 id = 0;  // Character 1..8
  FighterParams params = {};
  const FighterSkeleton* skeleton = nullptr;
  void (*control)(i32 p) = nullptr;  // one battle frame of player p
  void (*draw)(i32 p) = nullptr;
  void (*cpuInput)(u16* pad, i32 p) = nullptr;  // the computer's pad word above easy
  // The satellites a fighter owns (null: none): made at battle start,
  // run after both players' control, drawn after both fighters.
  void (*startSatellites)(i32 p) = nullptr;
  void (*updateSatellites)(i32 p) = nullptr;
  void (*drawSatellites)(i32 p) = nullptr;
  // The rows of the object kinds the fighter spawns (null: none).
  const FighterObjects* objects = nullptr;
  FighterPictures pictures = {};
};

// The row of fighter id; for an id outside 1..8, or before a roster is
// installed, a row with zero parameters whose operations do nothing.
const FighterDescriptor& FighterOf(i32 id);
// The row of player p's fighter.
inline const FighterDescriptor& FighterOfPlayer(i32 p) { return FighterOf(gPlayers[p == 0 ? 0 : 1].charId); }

// rows[i] is fighter i + 1; every row must be given. Files the fighters'
// object rows by kind too.
void InstallRoster(const FighterDescriptor* const rows[8]);
