// Rosali: her action ids and her operations.
#pragma once

#include "core/types.h"

enum RosaliAction : i32 {
  ROSALI_RAY_BARRAGE = 46,
  // 47 is not used.
  ROSALI_SHOT = 48,
  ROSALI_AIMED_VOLLEY = 49,
  ROSALI_SPIN_BARRAGE = 50,
  ROSALI_FLANK = 51,
  ROSALI_CHARGE = 52,
  ROSALI_CHARGE_2 = 53,
  ROSALI_DASH_SHOT = 54,
  ROSALI_SUB_SHOT = 55,
  ROSALI_CROSS = 56,
  ROSALI_VOLLEY_RAY = 57,
  ROSALI_HYPER = 58,
};

struct FighterDescriptor;
extern const FighterDescriptor kRosaliFighter;
// The rows of the object kinds Rosali spawns (rosali_objects.cpp).
struct FighterObjects;
extern const FighterObjects kRosaliObjects;

void RosaliStartDash(i32 p, f32 facing);
void RosaliSelectAction(i32 p);
void RosaliControl(i32 p);
void RosaliDraw(i32 p);
void RosaliCpuInput(u16* pad, i32 p);
