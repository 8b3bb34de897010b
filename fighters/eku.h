// Eku: her action ids and her operations.
#pragma once

#include "core/types.h"

enum EkuAction : i32 {
  EKU_SHOT_BURST = 35,
  EKU_SHOT = 36,
  EKU_DASH_SHOT = 37,
  EKU_ORB = 38,
  EKU_ORB_CROSS = 39,
  EKU_WIDE_SPRAY = 40,
  EKU_HEAVY_SPRAY = 41,
  EKU_SPRAY = 42,
  EKU_BEAM = 43,
  EKU_BLAST = 44,
  EKU_FULL_BEAM = 45,
};

struct FighterDescriptor;
extern const FighterDescriptor kEkuFighter;
// The rows of the object kinds Eku spawns (eku_objects.cpp).
struct FighterObjects;
extern const FighterObjects kEkuObjects;

void EkuStartDash(i32 p, f32 facing);
void EkuSelectAction(i32 p);
// Her action states (35 to 45); any other state does nothing.
void EkuActions(i32 p, f32 facing);
void EkuDraw(i32 p);
void EkuCpuInput(u16* pad, i32 p);
