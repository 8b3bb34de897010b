// Vessa: her action ids and her operations.
#pragma once

#include "core/types.h"

enum VessaAction : i32 {
  VESSA_SCATTER_SHOT = 76,
  VESSA_MINES = 77,
  VESSA_WALL = 78,
  VESSA_WALL_RING = 79,
  VESSA_FLURRY = 80,
  VESSA_GUN = 81,
  VESSA_BARRAGE = 82,
  // 83 is not used.
  VESSA_BIG_MINE = 84,
  VESSA_WALL_VOLLEY = 85,
  VESSA_MINEFIELD = 86,
  VESSA_RAIN = 87,
};

struct FighterDescriptor;
extern const FighterDescriptor kVessaFighter;
// The rows of the object kinds Vessa spawns (vessa_objects.cpp).
struct FighterObjects;
extern const FighterObjects kVessaObjects;

void VessaStartDash(i32 p, f32 facing);
void VessaSelectAction(i32 p);
// Her action states (76 to 87); any other state does nothing.
void VessaActions(i32 p, f32 facing);
void VessaDraw(i32 p);
void VessaCpuInput(u16* pad, i32 p);
