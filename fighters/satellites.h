// Satellites: the small objects some fighters own (Rosali's seven, Pim's
// lunging ones, the circling kind), run after both players' controls and
// drawn after both fighters. They live in the owner's record.
#pragma once

#include "core/types.h"

enum SatelliteState : i32 {
  // Rosali's
  SAT_ORBIT = 300,
  SAT_SHOT = 301,
  SAT_RAY = 302,
  SAT_SPIN_HEAVY = 303,
  SAT_SPIN_SHOT = 304,
  SAT_AIMED_SHOT = 305,
  SAT_CURVE_SHOT = 306,
  SAT_FLANK = 320,
  SAT_FLANK_SHOT = 321,
  SAT_FLANK_2 = 322,
  SAT_FLANK_SHOT_2 = 323,
  SAT_CHARGE = 330,
  SAT_CHARGE_RETURN = 331,
  SAT_CROSS = 340,
  SAT_VOLLEY_RAY = 350,
  SAT_RING = 360,
  // Pim's
  SAT_HOVER = 410,
  SAT_LUNGE = 411,
  SAT_VANISH = 412,
  SAT_HOVER_SHORT = 420,
  SAT_LUNGE_LIGHT = 421,
  // circles its owner
  SAT_CIRCLE = 600,
};

// Runs each of player p's satellites once, in list order; a vanished one is
// removed and the one that takes its place runs in the same pass.
void UpdateSatellites(i32 p);
// Draws player p's satellites in list order; changes nothing.
void DrawSatellites(i32 p);
