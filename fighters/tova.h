// Tova: her action ids and her operations.
#pragma once

#include "core/types.h"

enum TovaAction : i32 {
  TOVA_RING_SHOT = 24,
  TOVA_SPECIAL_RINGS = 25,
  TOVA_SUB_THROW = 26,
  TOVA_DASH_SHOT = 27,
  TOVA_SPECIAL_VORTEX = 28,
  TOVA_SIDE_THROW = 29,
  TOVA_SPECIAL_FAN = 30,
  TOVA_STRIKE = 31,
  TOVA_STRAIGHT_THROW = 32,
  TOVA_SPECIAL_SCATTER = 33,
  TOVA_HYPER = 34,
};

struct FighterDescriptor;
extern const FighterDescriptor kTovaFighter;
// The rows of the object kinds Tova spawns (tova_objects.cpp).
struct FighterObjects;
extern const FighterObjects kTovaObjects;

void TovaStartDash(i32 p, f32 facing);
void TovaSelectAction(i32 p);
// Her action states (24 to 34); any other state does nothing.
void TovaActions(i32 p, f32 facing);
void TovaDraw(i32 p);
void TovaCpuInput(u16* pad, i32 p);
