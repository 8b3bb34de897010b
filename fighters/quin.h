// Quin: her action ids and her operations.
#pragma once

#include "core/types.h"

enum QuinAction : i32 {
  QUIN_SHOT = 105,
  QUIN_DASH_SHOT = 106,
  QUIN_CHARGE_SHOT = 107,
  QUIN_DELAYED_SHOT = 108,  // charged shot after QUIN_THRUST
  QUIN_SPECIAL_BARRAGE = 109,
  // 110 is not used.
  QUIN_STRIKE = 111,
  QUIN_STRIKE_2 = 112,
  QUIN_STRIKE_3 = 113,
  QUIN_SPECIAL_COMBO = 114,
  QUIN_COMBO_FINISH = 115,
  QUIN_THRUST = 116,
  QUIN_SUB_SPRAY = 117,
  QUIN_SUB_FAN = 118,
  QUIN_SPECIAL_SPRAY = 119,
  QUIN_HYPER = 120,
};

struct FighterDescriptor;
extern const FighterDescriptor kQuinFighter;
// The rows of the object kinds Quin spawns (quin_objects.cpp).
struct FighterObjects;
extern const FighterObjects kQuinObjects;

void QuinStartDash(i32 p, f32 facing);
void QuinSelectAction(i32 p);
// Her action states (105 to 120); any other state does nothing.
void QuinActions(i32 p, f32 facing);
void QuinControl(i32 p);
void QuinDraw(i32 p);
void QuinCpuInput(u16* pad, i32 p);
