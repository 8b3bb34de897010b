// The staff roll after a completed arcade run: the credits picture scrolled
// upward to the ending music, then the title.
#pragma once

#include <cstddef>

#include "core/game.h"

enum StaffRollState : i32 {
  STAFF_ROLL_STATE_ROLLING = 0,
  STAFF_ROLL_STATE_FADING = 90,
};

struct StaffRoll {
  u8 done;
  u8 pad0[3];
  i32 state;
  f32 timer;  // roll time in frames; sub held adds four more a frame
  u8 pad1[4];
  LunaTexture* picture;
};
static_assert(offsetof(StaffRoll, timer) == 8);
static_assert(offsetof(StaffRoll, picture) == 16);

extern StaffRoll gStaffRoll;

void StaffRollSceneFrame();
void InitStaffRollScene();
void DrawStaffRollScene();

// One part of the roll: its start time, source cell, destination half size
// and the line it starts from.
struct StaffRollPart {
  f32 start;
  i32 sl, st, sr, sb;
  i32 left, right, halfHeight;
  f32 startY;
  f32 limit;  // drawn while y is above it
};
constexpr i32 STAFF_ROLL_PARTS = 8;
extern const StaffRollPart kStaffRollParts[STAFF_ROLL_PARTS];
// The y of part i at the given timer (the last part stops at 220).
f32 StaffRollPartY(i32 part, f32 timer);
// Whether part i is drawn at the given timer.
bool StaffRollPartShown(i32 part, f32 timer);
