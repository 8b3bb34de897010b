// What the battle needs of a fighter: one row per fighter. The rows belong to
// fighters/ (one file each, listed in its roster); the program installs the
// roster at start-up, so the battle reaches every fighter through FighterOf
// and never names one.
#pragma once

#include "battle/object_rows.h"
#include "battle/player.h"
#include "core/game.h"
#include "core/types.h"

// The shared control states' values of a fighter (fighters/skeleton.h); the
// battle only carries the pointer.
struct FighterSkeleton;

// The fighter's frames in its picture pack (gf\mdl_<id><colour>.dat): the
// body's "mdl00".., and the action's by two name formats (below ten and from
// ten on) when it has action frames.
struct FighterPictures {
  i32 bodyCount = 0;
  const char* actionShort = nullptr;  // as "act_sw0%d"
  const char* actionLong = nullptr;   // as "act_sw%d"
  i32 actionCount = 0;
  f32 actionSize = 0.0f;
};

// What the screens show of a fighter; the battle reads none of it.
struct FighterPresentation {
  const char* name = nullptr;          // lower case; the story pictures are named by it
  const char* standPicture = nullptr;  // in the system pack
  i32 plateCell[2] = {};               // left and top of its cell in the name plates
  i32 faceCell[2] = {};                // left and top of its cell in the select faces
  i32 portrait[2] = {};                // the select portrait: which of the three sheets, its top
  i32 upperPlateY = 50;                // the versus intro's plate in the upper band
  const char* winQuotes[4] = {};       // the result screen's lines by variant, UTF-8
  i32 storyLastPage = -1;              // -1: no story pages
  i32 storyRaisedPage = -1;            // the one page drawn 20 pixels higher
  bool storyOffered = true;            // the extra menu has an entry for its story
  // The fighter's story is the picture animation: its extra menu entry plays
  // it, and its arcade run does not play it before the last stage.
  bool storyIsAnimation = false;
};

struct FighterDescriptor {
  i32 id = 0;  // Character 1..kFighterCount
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
  FighterPresentation presentation = {};
};

// The row of fighter id; for an id outside 1..kFighterCount, or before a roster is
// installed, a row with zero parameters whose operations do nothing.
const FighterDescriptor& FighterOf(i32 id);
// The row of player p's fighter.
inline const FighterDescriptor& FighterOfPlayer(i32 p) { return FighterOf(gPlayers[p == 0 ? 0 : 1].charId); }

// rows[i] is fighter i + 1; every row must be given. Files the fighters'
// object rows by kind too.
void InstallRoster(const FighterDescriptor* const rows[kFighterCount]);

// Element e (0 primary, 1 secondary) of the spark colour pair of pl's fighter
// in its colour; 0 for a fighter or colour outside the table.
inline i32 SparkColourOf(const PlayerRecord& pl, i32 e) {
  if (pl.charId < 1 || pl.charId > kFighterCount || pl.colour < 0 || pl.colour > 9) return 0;
  return FighterOf(pl.charId).params.sparkColours[pl.colour][e];
}
