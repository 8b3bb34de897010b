// The battle's centre-screen calls: start, knock-out, time over.
#pragma once

#include <vector>

#include "core/types.h"

enum AnnouncementKind : i32 {
  ANNOUNCE_START = 0,
  ANNOUNCE_START_SECOND = 1,
  ANNOUNCE_START_END = 2,
  ANNOUNCE_KO = 3,
  ANNOUNCE_TIME_OVER = 4,
};

struct AnnouncementParticle {
  f32 x;
  f32 y;
  i32 variant;
  f32 heading;
};

struct Announcement {
  u8 active;
  i32 kind;
  i32 timer;
  f32 centreX;
  f32 centreY;
  std::vector<f32> letters;
  std::vector<AnnouncementParticle> particles;
};

extern Announcement gAnnouncement;

void StartAnnouncement(i32 kind);
// Draws and advances the announcement one frame.
void DrawAnnouncement();
