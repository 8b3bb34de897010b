// Angle, vector, digit and random helpers shared by the battle and the
// screens. Replays and network play need every result bit for bit the same
// on every machine: all float arithmetic here rounds to single precision per
// operation, and the random generator is our own copy of the classic C
// runtime generator rather than the host's rand().
#pragma once

#include <cmath>
#include <cstring>

#include "core/types.h"

// Battle trigonometry. Sines, cosines and arctangents are taken at full
// precision; a product of one with a single-precision value is rounded once
// to single precision; an angle kept in a float field is the full-precision
// result rounded once. Battle code uses these and never the float overloads
// (std::cos(float), std::sin(float), std::atan2(float, float), cosf, sinf,
// atan2f), which round the sine first and part from the rule by one unit in
// the last place on some angles.
inline f64 Cos(f64 angle) { return std::cos(angle); }
inline f64 Sin(f64 angle) { return std::sin(angle); }
inline f64 Atan2(f64 y, f64 x) { return std::atan2(y, x); }
// v times a full-precision sine or cosine, rounded once.
inline f32 Times(f64 trig, f32 v) { return static_cast<f32>(trig * static_cast<f64>(v)); }
inline f32 CosTimes(f64 angle, f32 v) { return Times(Cos(angle), v); }
inline f32 SinTimes(f64 angle, f32 v) { return Times(Sin(angle), v); }
// The direction of (dx, dy) as a float angle.
inline f32 AngleOf(f32 dy, f32 dx) { return static_cast<f32>(Atan2(dy, dx)); }

// Cos and Sin of one float angle, the very values they give, remembered in a
// small table: battle objects are turned by the same angles again and again
// within a frame and from one frame to the next, and a table look-up costs a
// fraction of the two. The table holds only what those calls returned, so it
// changes no result and needs no reset; like the battle state it is one per
// program.
struct CosSin {
  f64 cos;
  f64 sin;
};

namespace cos_sin_memo {
constexpr u32 kSlotBits = 12;
struct Slot {
  u32 angleBits;
  CosSin value;
};
// Every slot starts as the angle +0, whose cosine is exactly 1 and sine +0.
struct Table {
  Slot slots[1u << kSlotBits];
  constexpr Table() : slots() {
    for (Slot& s : slots) s = Slot{0, CosSin{1.0, 0.0}};
  }
};
constinit inline Table gTable;
}  // namespace cos_sin_memo

inline CosSin CosSinOf(f32 angle) {
  u32 bits;
  std::memcpy(&bits, &angle, sizeof bits);
  cos_sin_memo::Slot& s = cos_sin_memo::gTable.slots[(bits * 0x9E3779B1u) >> (32 - cos_sin_memo::kSlotBits)];
  if (s.angleBits != bits) s = cos_sin_memo::Slot{bits, CosSin{Cos(angle), Sin(angle)}};
  return s.value;
}

// Single-precision pi and 2 pi; the double wrap widens these same values.
constexpr f32 kPi = 3.14159274f;
constexpr f32 kTwoPi = 6.28318548f;
// Fractions of pi, each the float nearest its value.
constexpr f32 kHalfPi = 1.57079637f;
constexpr f32 kThirdPi = 1.04719758f;
constexpr f32 kQuarterPi = 0.785398185f;
constexpr f32 kSixthPi = 0.523598790f;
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
// RotateVector by the cosine and sine of its angle, the same roundings.
inline void RotateVectorBy(f32 v[2], const CosSin& t) {
  const f32 x = v[0];
  const f32 y = v[1];
  const f32 xc = static_cast<f32>(x * t.cos);
  const f32 ys = static_cast<f32>(y * t.sin);
  const f32 xs = static_cast<f32>(x * t.sin);
  const f32 yc = static_cast<f32>(y * t.cos);
  v[0] = xc - ys;
  v[1] = xs + yc;
}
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
