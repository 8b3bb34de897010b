#include "core/mathutil.h"

#include <cmath>

namespace {
// The classic C runtime state: 1 until the first seed.
u32 sRandomState = 1;
}  // namespace

void WrapAngleF(f32* angle) {
  if (*angle > kPi) {
    *angle = *angle - kTwoPi;
  } else if (*angle < -kPi) {
    *angle = *angle + kTwoPi;
  }
}

void WrapAngleD(f64* angle) {
  const f64 pi = kPi;
  const f64 twoPi = kTwoPi;
  if (*angle > pi) {
    *angle = *angle - twoPi;
  } else if (*angle < -pi) {
    *angle = *angle + twoPi;
  }
}

void TurnAngleToward(f32* angle, f32 target, f32 maxStep) {
  WrapAngleF(angle);
  f32 t = target;
  WrapAngleF(&t);
  f32 d = t - *angle;
  if (d > kPi) {
    d = -(kTwoPi - d);
  } else if (d < -kPi) {
    d = d + kTwoPi;
  }
  if (std::fabs(d) < maxStep) {
    *angle = t;
  } else if (d > 0.0f) {
    *angle = *angle + maxStep;
  } else if (d < 0.0f) {
    *angle = *angle - maxStep;
  }
}

f32 NegateAngle(f32 angle) { return angle * -1.0f; }

void RotateVector(f32 v[2], f64 angle) {
  // Sine and cosine at full precision; every product and sum rounds to float.
  const f64 c = Cos(angle);
  const f64 s = Sin(angle);
  const f32 x = v[0];
  const f32 y = v[1];
  const f32 xc = static_cast<f32>(x * c);
  const f32 ys = static_cast<f32>(y * s);
  const f32 xs = static_cast<f32>(x * s);
  const f32 yc = static_cast<f32>(y * c);
  v[0] = xc - ys;
  v[1] = xs + yc;
}

i32 CountDigits(i32 n) {
  i32 count = 1;
  while (n >= 10) {
    n /= 10;
    ++count;
  }
  return count;
}

i32 DecimalDigit(i32 n, i32 k) {
  // Repeated truncating division equals one division by 10^(k-1) and cannot
  // overflow for large k.
  for (i32 i = 1; i < k && n != 0; ++i) {
    n /= 10;
  }
  return n % 10;
}

bool SegmentsCross(const f32 a[2], const f32 b[2], const f32 c[2], const f32 d[2]) {
  const f32 dx = a[0] - b[0];
  const f32 dy = a[1] - b[1];
  const f32 s1 = (c[1] - a[1]) * dx + (a[0] - c[0]) * dy;
  const f32 s2 = (d[1] - a[1]) * dx + (a[0] - d[0]) * dy;
  if (!(s1 * s2 < 0.0f)) {
    return false;
  }
  const f32 ex = c[0] - d[0];
  const f32 ey = c[1] - d[1];
  const f32 r1 = (a[1] - c[1]) * ex + (c[0] - a[0]) * ey;
  const f32 r2 = (c[0] - b[0]) * ey + (b[1] - c[1]) * ex;
  return r1 * r2 < 0.0f;
}

void SeedRandom(u32 seed) { sRandomState = seed; }

u32 GetRandomState() { return sRandomState; }

i32 RandomDraw() {
  sRandomState = sRandomState * 214013u + 2531011u;
  return static_cast<i32>((sRandomState >> 16) & 0x7FFFu);
}

i32 RandomInt(i32 lo, i32 hi) {
  const i32 a = RandomDraw();
  const i32 b = RandomDraw();
  // The product never exceeds 32767^2, so it fits a signed 32-bit value.
  const i64 count = static_cast<i64>(hi) - lo + 1;
  if (count <= 0) {
    return lo;  // hi < lo: nothing sensible to pick, and no division by zero
  }
  return static_cast<i32>(lo + (static_cast<i64>(a * b) % count));
}

f32 RandomFloat(f32 lo, f32 hi) {
  const f32 r = static_cast<f32>(RandomDraw());
  const f32 unit = r * kRandomScale;
  const f32 span = hi - lo;
  const f32 scaled = unit * span;
  return scaled + lo;
}
