// Pim: her action ids and her operations.
#pragma once

#include "core/types.h"

enum PimAction : i32 {
  PIM_SHOT = 59,
  PIM_SWEEP_SHOT = 60,
  PIM_HEAVY_SHOT = 61,
  PIM_CROSS_SHOT = 62,
  PIM_STRIKE_1 = 63,
  PIM_STRIKE_2 = 64,
  PIM_STRIKE_3 = 65,
  PIM_STRIKE_4 = 66,
  PIM_RUSH = 67,
  PIM_SUMMON = 68,
  PIM_SATELLITE_RING = 69,
  PIM_GRAB = 70,
  PIM_POWER_UP = 71,
  PIM_POWERED_RUSH = 72,
  PIM_POWERED_SWEEP = 73,
  PIM_POWERED_BLAST = 74,
  PIM_FINAL_GRAB = 75,
};

struct FighterDescriptor;
extern const FighterDescriptor kPimFighter;
// The rows of the object kinds Pim spawns (pim_objects.cpp).
struct FighterObjects;
extern const FighterObjects kPimObjects;

void PimStartDash(i32 p, f32 facing);
void PimSelectAction(i32 p);
// One frame: the shared states, her actions, then her power mode.
void PimControl(i32 p);
void PimDraw(i32 p);
void PimCpuInput(u16* pad, i32 p);
