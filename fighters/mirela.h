// Mirela: her action ids and her operations.
#pragma once

#include "core/types.h"

enum MirelaAction : i32 {
  MIRELA_SHOT = 7,
  MIRELA_DASH_SHOT = 8,
  MIRELA_CHARGE_SHOT = 9,
  MIRELA_STRIKE = 10,
  MIRELA_STRIKE_2 = 11,
  MIRELA_STRIKE_3 = 12,
  MIRELA_SUB_SHOT = 14,
  MIRELA_SUB_BARRAGE = 15,
  MIRELA_SPECIAL_LASER = 17,
  MIRELA_SPECIAL_DASH = 18,
  MIRELA_RUSH = 19,
  MIRELA_RUSH_FOLLOW_UP = 20,
  MIRELA_SPECIAL_SHOT = 21,
  MIRELA_HYPER = 22,
  MIRELA_FAR_STRIKE = 23,
};

struct FighterDescriptor;
extern const FighterDescriptor kMirelaFighter;
// The rows of the object kinds Mirela spawns (mirela_objects.cpp).
struct FighterObjects;
extern const FighterObjects kMirelaObjects;

// Every fighter's half special may leave by Mirela's dash start.
void MirelaStartDash(i32 p, f32 facing);
void MirelaSelectAction(i32 p);
// Her action states (7 to 23); any other state does nothing.
void MirelaActions(i32 p, f32 facing);
void MirelaControl(i32 p);
void MirelaDraw(i32 p);
void MirelaCpuInput(u16* pad, i32 p);
