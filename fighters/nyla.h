// Nyla: her action ids and her operations.
#pragma once

#include "core/types.h"

enum NylaAction : i32 {
  NYLA_SHOT = 88,
  NYLA_DASH_SHOT = 89,
  NYLA_TRIPLE_FAN = 90,
  NYLA_SCATTER = 91,
  NYLA_TRI_SHOT = 92,
  NYLA_SWARM = 93,
  NYLA_SWARM_SURROUND = 94,
  NYLA_RING = 95,
  // 96 is not used.
  NYLA_CHAIN = 97,
  NYLA_CHAIN_VOLLEY = 98,
  NYLA_STRIKE = 99,
  // 100 and 101 are not used.
  NYLA_STORM = 102,
  NYLA_LASER = 103,
  NYLA_BEAM = 104,
};

struct FighterDescriptor;
extern const FighterDescriptor kNylaFighter;
// The rows of the object kinds Nyla spawns (nyla_objects.cpp).
struct FighterObjects;
extern const FighterObjects kNylaObjects;

void NylaStartDash(i32 p, f32 facing);
void NylaSelectAction(i32 p);
// Her action states (88 to 104); any other state does nothing.
void NylaActions(i32 p, f32 facing);
void NylaControl(i32 p);
void NylaDraw(i32 p);
void NylaCpuInput(u16* pad, i32 p);
