// The seven fighters besides Mirela until their own actions are built: they
// run the shared states with their own values; choosing an action (SHOT,
// SUB, the gauge specials) does nothing yet; the half special and their own
// steps in the shared states (Quin's dash puffs, Rosali's formation switch)
// work.
#include "battle/player.h"
#include "fighters/fighters.h"
#include "fighters/skeleton.h"

#define STAND_IN_FIGHTER_BUT_DASH(Name, id)                            \
  void Name##SelectAction(i32 p) { SelectHalfSpecial(p); }             \
  void Name##Control(i32 p) { RunFighterSkeleton(p, SkeletonOf(id)); } \
  void Name##Draw(i32) {}

#define STAND_IN_FIGHTER(Name, id)                                                \
  void Name##StartDash(i32 p, f32 facing) { StartDashWithRow(p, facing, id - 1); } \
  STAND_IN_FIGHTER_BUT_DASH(Name, id)

STAND_IN_FIGHTER(Tova, 2)
STAND_IN_FIGHTER(Eku, 3)
STAND_IN_FIGHTER(Rosali, 4)
STAND_IN_FIGHTER(Pim, 5)
STAND_IN_FIGHTER(Vessa, 6)
STAND_IN_FIGHTER(Nyla, 7)
STAND_IN_FIGHTER_BUT_DASH(Quin, 8)

void QuinStartDash(i32 p, f32 facing) {
  StartDashWithRow(p, facing, 7);
  QuinDashPuffs(p);
}

#undef STAND_IN_FIGHTER
#undef STAND_IN_FIGHTER_BUT_DASH

// No fighter with satellites is built yet.
void UpdateSatellites(i32) {}
void DrawSatellites(i32) {}
