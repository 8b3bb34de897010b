// The shared control states every fighter runs (facing, defeat, the gauge
// specials, walking and dashing, hit-stun with the shield counter, shield,
// blown, the half special), driven by one row of the values that differ
// between fighters. Each fighter's row sits in its own file.
#pragma once

#include "fighters/fighter_common.h"

// One test of the 1.0 special: when key is held, state replaces the choice.
struct SpecialChoice {
  i32 key;
  i32 state;
};

struct FighterSkeleton {
  i32 charId = 0;
  f32 inlineDashHeat = 0.0f;             // heat of the dash pressed in neutral or dash
  i32 trailEffect = 0;                   // dash trail Effect kind
  i32 hyperState = 0;                    // 3.0 special
  i32 specialState = 0;                  // 1.0 special with no modifier
  SpecialChoice specialChoices[3] = {};  // tested in order, the last true one wins
  i32 specialChoiceCount = 0;
  // A 1.0 special refused from one more state than its own (Quin does not
  // start her dash combo from its finisher); 0: none.
  i32 specialRefusedState = 0;
  i32 specialRefusedFrom = 0;
  i32 halfSpecialSparkOffset = 0;
  i32 halfSpecialInvincible = 0;
  bool counterStops = false;  // the shield counter also sets moveSpeed 0
  DashStarter hitDash = nullptr;
  DashStarter shieldDash = nullptr;
  DashStarter blownDash = nullptr;
  DashStarter halfSpecialDash = nullptr;
  void (*selectAction)(i32 p) = nullptr;
  // The fighter's own action states; null while they are not built. Without
  // them the gauge specials, which only lead into actions, stay shut.
  void (*actionHandler)(i32 p, f32 facing) = nullptr;
  // Tova's half special chooses an action before it looks at DASH.
  bool halfSpecialSelectsFirst = false;
  // Steps some fighters add to the shared ones (null: none): after the dash
  // press of the walk and dash step, after the trail of the sustained dash,
  // between the walk's motion and the action selection, and after the
  // defeat blast.
  void (*afterDashPress)(i32 p) = nullptr;
  void (*afterDashTrail)(i32 p) = nullptr;
  void (*afterWalkMotion)(i32 p) = nullptr;
  void (*afterDefeatBlast)(i32 p) = nullptr;
};

// The row of fighter charId; Mirela's for an id outside 1..8.
const FighterSkeleton& SkeletonOf(i32 charId);

// One frame of the control of player p with the given values.
void RunFighterSkeleton(i32 p, const FighterSkeleton& s);
// One frame of the control of player p with its fighter's row: the control
// of every fighter that adds nothing around the shared states.
void SkeletonControl(i32 p);
