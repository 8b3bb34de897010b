// The shared control states every fighter runs, driven by one table of the
// values that differ between fighters.
#pragma once

#include "battle/player.h"
#include "core/pad.h"
#include "core/types.h"

// Key words of the two families of fighter rules. Eku, Pim, Vessa and Nyla
// say "not up" for anything but KEYSTATE_UP; Mirela, Tova, Rosali and Quin
// say "up" for anything below KEYSTATE_HELD (a release counts as up).
inline bool KeyPressed(const PadState& k, i32 key) { return k[key] == KEYSTATE_PRESSED; }
inline bool KeyHeld(const PadState& k, i32 key) { return k[key] > KEYSTATE_RELEASED; }
inline bool KeyExactlyHeld(const PadState& k, i32 key) { return k[key] == KEYSTATE_HELD; }
inline bool KeyNotUp(const PadState& k, i32 key) { return k[key] != KEYSTATE_UP; }
inline bool KeyUp(const PadState& k, i32 key) { return k[key] < KEYSTATE_HELD; }

using DashStarter = void (*)(i32 p, f32 facing);

// One test of the 1.0 special: when key is held, state replaces the choice.
struct SpecialChoice {
  i32 key;
  i32 state;
};

struct FighterSkeleton {
  i32 charId;
  f32 inlineDashHeat;        // heat of the dash pressed in neutral or dash
  i32 trailEffect;           // dash trail Effect kind
  i32 hyperState;            // 3.0 special
  i32 specialState;          // 1.0 special with no modifier
  SpecialChoice specialChoices[3];  // tested in order, the last true one wins
  i32 specialChoiceCount;
  i32 halfSpecialSparkOffset;
  i32 halfSpecialInvincible;
  bool counterStops;         // the shield counter also sets moveSpeed 0
  DashStarter hitDash;
  DashStarter shieldDash;
  DashStarter blownDash;
  DashStarter halfSpecialDash;
  void (*selectAction)(i32 p);
  // The fighter's own action states; null while they are not built. Without
  // them the gauge specials, which only lead into actions, stay shut.
  void (*actionHandler)(i32 p, f32 facing);
  // Tova's half special chooses an action before it looks at DASH.
  bool halfSpecialSelectsFirst;
  // Steps some fighters add to the shared ones (null: none): after the dash
  // press of the walk and dash step, after the trail of the sustained dash,
  // between the walk's motion and the action selection, and after the
  // defeat blast.
  void (*afterDashPress)(i32 p);
  void (*afterDashTrail)(i32 p);
  void (*afterWalkMotion)(i32 p);
  void (*afterDefeatBlast)(i32 p);
};

// Row charId - 1 of the table; row 0 for an id outside 1..8.
const FighterSkeleton& SkeletonOf(i32 charId);

// One frame of the control of player p with the given values.
void RunFighterSkeleton(i32 p, const FighterSkeleton& s);

// facing of player p this frame: pi when its x is at or right of the
// opponent's, else 0.
f32 FacingOf(i32 p);

// The dash start pattern with row `row` of gFighterParams.
void StartDashWithRow(i32 p, f32 facing, i32 row);
// Quin's fan of ten dash puffs behind her aim.
void QuinDashPuffs(i32 p);
// The half special test of every action selection (SPECIAL with 0.5 gauge).
void SelectHalfSpecial(i32 p);

// Shared steps of the action states.
void AimAtOpponent(i32 p);
// x += cos(moveAngle) * moveSpeed ...; then the speed falls by decay.
void MoveWithDecay(i32 p, f32 decay);
// stateTimer + 1; past end back to neutral with stateTimer 0.
void TimerStep(i32 p, i32 end);
void StreakBurst(i32 p);
