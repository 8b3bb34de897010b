// Sparks (particles thrown out in groups) and full-screen flashes.
#pragma once

#include <cstddef>
#include <vector>

#include "core/types.h"

struct Spark {
  i32 age;   // frames lived; picks the animation cell
  i32 kind;  // 100 + colour row, 107 = rainbow
  f32 pos[2];
  f32 angle;  // flight direction and sprite turn
  f32 alpha;
  f32 scale;
  f32 speed;  // distance per frame
};
static_assert(sizeof(Spark) == 32);
static_assert(offsetof(Spark, pos) == 8);
static_assert(offsetof(Spark, speed) == 28);

// First argument of SpawnSparks: the base plus a colour 0..6.
enum SparkGroup : i32 {
  kSparkCone = 10,
  kSparkBurst = 20,
  kSparkRainbow = 27,
  kSparkSoftBurst = 30,
};

// One running flash: its age in frames.
typedef i32 ScreenFlash;

extern std::vector<Spark> gSparks;
extern std::vector<ScreenFlash> gScreenFlashes;

// Appends count sparks of the group at pos; four random draws per spark.
void SpawnSparks(i32 group, i32 count, f32 angle, const f32 pos[2]);
void UpdateSparks();
void DrawSparks();
void StartScreenFlash();
// Draws the strongest flash and ages the flashes (unless paused).
void DrawScreenFlashes();
// The flash alpha DrawScreenFlashes would use for the current ages.
i32 ScreenFlashAlpha();
