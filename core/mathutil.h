// Angle, vector, digit and random helpers shared by the battle and the
// screens. Replays and network play need every result bit for bit the same
// on every machine: all float arithmetic here rounds to single precision per
// operation, and the random generator is our own copy of the classic C
// runtime generator rather than the host's rand().
#pragma once

#include "core/types.h"

// Single-precision pi and 2 pi; the double wrap widens these same values.
constexpr f32 kPi = 3.14159274f;
constexpr f32 kTwoPi = 6.28318548f;
// Nearest float to 1/32767: draw 32767 times it rounds to exactly 1.0.
constexpr f32 kRandomScale = 3.0518509e-05f;

// One-step wrap into [-pi, pi]: a single add or subtract of 2 pi, no loop.
void WrapAngleF(f32* angle);
void WrapAngleD(f64* angle);
// Turns angle toward target the short way by at most maxStep; lands on the
// (wrapped) target when closer than maxStep. The result is not wrapped again.
void TurnAngleToward(f32* angle, f32 target, f32 maxStep);
// World angles point y up, the screen y down.
f32 NegateAngle(f32 angle);
// Counter-clockwise, in place.
void RotateVector(f32 v[2], f64 angle);
// 1 for any n below 10, negatives included.
i32 CountDigits(i32 n);
// k-th decimal digit counted from the units (k = 1), remainder signed like n.
i32 DecimalDigit(i32 n, i32 k);
// Strict crossing: touching, shared end points and collinear overlaps are false.
bool SegmentsCross(const f32 a[2], const f32 b[2], const f32 c[2], const f32 d[2]);

void SeedRandom(u32 seed);
// One generator step: 0..32767.
i32 RandomDraw();
u32 GetRandomState();
// lo + (draw * draw) mod (hi - lo + 1): always two draws, not uniform.
i32 RandomInt(i32 lo, i32 hi);
// (draw * kRandomScale) * (hi - lo) + lo: one draw, both ends reachable.
f32 RandomFloat(f32 lo, f32 hi);
