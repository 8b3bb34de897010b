// Angle, digit, segment and random helpers: the values replays depend on.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/mathutil.h"
#include "kit/luna.h"

namespace {

// The classic C runtime generator, written out independently of the game's.
struct ReferenceRng {
  unsigned long long state;
  int Draw() {
    state = (state * 214013ull + 2531011ull) % 4294967296ull;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

u32 Bits(f32 v) {
  u32 b;
  memcpy(&b, &v, sizeof b);
  return b;
}

// The seed whose first draw yields the given state (214013 is odd, so it
// has an inverse modulo 2^32).
u32 SeedForState(u32 wanted) {
  u32 inverse = 214013u;
  for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;
  return (wanted - 2531011u) * inverse;
}

}  // namespace

TEST(Random, FirstDrawsOfSeedZeroAreTheRuntimeSequence) {
  SeedRandom(0);
  const i32 expected[] = {38, 7719, 21238, 2437, 8855};
  for (i32 e : expected) EXPECT_EQ(RandomDraw(), e);
}

TEST(Random, SequencesMatchReferenceForSeveralSeeds) {
  const u32 seeds[] = {0u, 1u, 42u, 9999u, 12345u, 0x80000000u, 0xFFFFFFFFu};
  for (u32 seed : seeds) {
    SeedRandom(seed);
    ReferenceRng ref{seed};
    for (int i = 0; i < 1000; ++i) {
      ASSERT_EQ(RandomDraw(), ref.Draw()) << "seed " << seed << " draw " << i;
    }
    EXPECT_EQ(GetRandomState(), static_cast<u32>(ref.state));
  }
}

TEST(Random, SeedOneIsTheUnseededSequence) {
  // The runtime's unseeded state is 1: its well-known first draws.
  SeedRandom(1);
  const i32 expected[] = {41, 18467, 6334, 26500, 19169};
  for (i32 e : expected) EXPECT_EQ(RandomDraw(), e);
}

TEST(Random, RandomIntUsesTheProductOfTwoDraws) {
  SeedRandom(0);
  EXPECT_EQ(RandomInt(0, 9), 2);  // (38 * 7719) % 10
  EXPECT_EQ(GetRandomState(), [] {
    ReferenceRng r{0};
    r.Draw();
    r.Draw();
    return static_cast<u32>(r.state);
  }());

  struct Case {
    i32 lo, hi;
  };
  const Case cases[] = {{0, 9}, {1, 8}, {-5, 5}, {0, 9999}, {-100000, -99990}, {0, 1}, {3, 3}};
  for (u32 seed : {0u, 7u, 31337u}) {
    SeedRandom(seed);
    ReferenceRng ref{seed};
    for (const Case& c : cases) {
      for (int i = 0; i < 50; ++i) {
        const int a = ref.Draw();
        const int b = ref.Draw();
        const i32 want = c.lo + (a * b) % (c.hi - c.lo + 1);
        const i32 got = RandomInt(c.lo, c.hi);
        ASSERT_EQ(got, want) << c.lo << ".." << c.hi;
        ASSERT_GE(got, c.lo);
        ASSERT_LE(got, c.hi);
      }
    }
  }
}

TEST(Random, RandomIntOfOneValueStillDrawsTwice) {
  SeedRandom(77);
  EXPECT_EQ(RandomInt(5, 5), 5);
  ReferenceRng ref{77};
  ref.Draw();
  ref.Draw();
  EXPECT_EQ(GetRandomState(), static_cast<u32>(ref.state));
}

TEST(Random, RandomIntOutsideItsContractStaysDefined) {
  // hi = lo - 1 would divide by zero; the full i32 range would overflow.
  SeedRandom(5);
  ReferenceRng ref{5};
  EXPECT_EQ(RandomInt(4, 3), 4);
  ref.Draw();
  ref.Draw();
  const long long a = ref.Draw(), b = ref.Draw();
  EXPECT_EQ(RandomInt(INT_MIN, INT_MAX), static_cast<i32>(INT_MIN + a * b));
  EXPECT_EQ(GetRandomState(), static_cast<u32>(ref.state));
}

TEST(Random, ScaleIsTheFloatNearestOneOver32767) {
  EXPECT_EQ(kRandomScale, static_cast<f32>(1.0 / 32767.0));
  EXPECT_EQ(32767.0f * kRandomScale, 1.0f);
}

TEST(Random, RandomFloatReachesBothEnds) {
  // State whose draw is 0, then one whose draw is 32767.
  SeedRandom(SeedForState(0x00000000u));
  EXPECT_EQ(RandomFloat(-2.5f, 7.25f), -2.5f);
  SeedRandom(SeedForState(0x7FFF0000u));
  EXPECT_EQ(RandomFloat(-2.5f, 7.25f), 7.25f);
  SeedRandom(SeedForState(0x7FFF0000u));
  EXPECT_EQ(RandomFloat(0.9f, 1.1f), 1.1f);
}

TEST(Random, RandomFloatRoundsEveryStepToSinglePrecision) {
  struct Case {
    f32 lo, hi;
  };
  const Case cases[] = {{0.0f, 1.0f},  {0.9f, 1.1f},  {-3.14159274f, 3.14159274f},
                        {0.0f, 10.0f}, {-0.3f, 0.7f}, {5.0f, 2.0f}};
  for (u32 seed : {0u, 3u, 2024u}) {
    SeedRandom(seed);
    ReferenceRng ref{seed};
    for (const Case& c : cases) {
      for (int i = 0; i < 200; ++i) {
        volatile f32 r = static_cast<f32>(ref.Draw());
        volatile f32 unit = r * 3.0518509e-05f;
        volatile f32 span = c.hi - c.lo;
        volatile f32 scaled = unit * span;
        volatile f32 want = scaled + c.lo;
        const f32 got = RandomFloat(c.lo, c.hi);
        ASSERT_EQ(Bits(got), Bits(want)) << c.lo << ".." << c.hi << " draw " << i;
      }
    }
  }
  // Seed 0's first draw is 38: 38 / 32767 of the way from 0 to 10.
  SeedRandom(0);
  EXPECT_NEAR(RandomFloat(0.0f, 10.0f), 0.0115970f, 1e-7f);
}

TEST(Random, RandomFloatDiffersFromADoublePrecisionFormula) {
  // Single rounding per step is a rule: at least some draws must differ from
  // the double formula rounded once at the end.
  int differing = 0;
  ReferenceRng ref{123};
  SeedRandom(123);
  for (int i = 0; i < 5000; ++i) {
    const int r = ref.Draw();
    const f32 viaDouble = static_cast<f32>(r * (1.0 / 32767.0) * (1.1 - 0.9) + 0.9);
    if (Bits(RandomFloat(0.9f, 1.1f)) != Bits(viaDouble)) ++differing;
  }
  EXPECT_GT(differing, 0);
}

TEST(Angles, WrapIsOneStepOnly) {
  struct Case {
    f32 in, out;
  };
  const Case cases[] = {
      {7.0f, 7.0f - 6.28318548f},    // 0.716815
      {10.0f, 10.0f - 6.28318548f},  // 3.716815: still above pi
      {-7.0f, -7.0f + 6.28318548f}, {-10.0f, -10.0f + 6.28318548f},
      {3.14159274f, 3.14159274f},  // pi itself stays
      {-3.14159274f, -3.14159274f}, {0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    f32 a = c.in;
    WrapAngleF(&a);
    EXPECT_EQ(Bits(a), Bits(c.out)) << c.in;
  }
  f32 a = 7.0f;
  WrapAngleF(&a);
  EXPECT_NEAR(a, 0.716815f, 1e-6f);
}

TEST(Angles, DoubleWrapUsesTheSingleConstantsWidened) {
  f64 a = 7.0;
  WrapAngleD(&a);
  EXPECT_EQ(a, 7.0 - static_cast<f64>(6.28318548f));
  a = -4.0;
  WrapAngleD(&a);
  EXPECT_EQ(a, -4.0 + static_cast<f64>(6.28318548f));
  // Just above the double pi but below the float pi: unchanged.
  a = 3.1415926536;
  WrapAngleD(&a);
  EXPECT_EQ(a, 3.1415926536);
  a = 10.0;
  WrapAngleD(&a);
  EXPECT_GT(a, 3.2);
}

TEST(Angles, TurnTowardTakesTheShortWay) {
  struct Case {
    f32 angle, target, step, want;
  };
  const Case cases[] = {
      {3.0f, -3.0f, 0.1f, 3.0f + 0.1f},  // across pi: 3.1, not wrapped
      {-3.0f, 3.0f, 0.1f, -3.0f - 0.1f},
      {1.0f, 0.0f, 0.25f, 0.75f},
      {0.0f, 1.0f, 0.25f, 0.25f},
      {0.0f, 0.2f, 0.25f, 0.2f},                         // closer than the step: lands
      {0.0f, 7.0f, 1.0f, 7.0f - 6.28318548f},            // lands on the wrapped target
      {4.0f, -2.0f, 0.1f, (4.0f - 6.28318548f) + 0.1f},  // the angle is wrapped first
      {0.5f, 0.5f, 0.0f, 0.5f},                          // d = 0 and not below the step
      // |d| equal to the step moves by the step instead of landing on -3.0
      {3.0f, -3.0f, -6.0f + 6.28318548f, 3.0f + (-6.0f + 6.28318548f)},
  };
  for (const Case& c : cases) {
    f32 a = c.angle;
    TurnAngleToward(&a, c.target, c.step);
    EXPECT_EQ(Bits(a), Bits(c.want)) << c.angle << " -> " << c.target;
  }
}

TEST(Angles, NegateAndKitConversions) {
  EXPECT_EQ(NegateAngle(1.5f), -1.5f);
  EXPECT_EQ(Bits(NegateAngle(0.0f)), Bits(-0.0f));
  EXPECT_EQ(LunaDegreeToAngle(1), 182);
  EXPECT_EQ(LunaDegreeToAngle(360), 65536);
  EXPECT_EQ(LunaDegreeToAngle(-90), -16384);
  EXPECT_EQ(LunaRadianToAngle(-3.14159274f / 2.0f), 49152);
  EXPECT_EQ(LunaRadianToAngle(3.14159274f), 32768);
  // A world angle reaches the kit negated: a quarter turn up is 49152.
  EXPECT_EQ(LunaRadianToAngle(NegateAngle(3.14159274f / 2.0f)), 49152);
}

// The battle's trigonometry: full-precision sine, cosine and arctangent, each
// product with a float rounded once. The float overloads round the sine
// first; the search shows that the two part on real angles, the table pins
// the values measured where they do.
TEST(Trigonometry, ProductsAndAnglesRoundOnceFromFullPrecision) {
  i32 partedCos = 0, partedAtan = 0;
  for (i32 i = 1; i <= 2000 && (partedCos == 0 || partedAtan == 0); ++i) {
    const f32 a = static_cast<f32>(i) * 0.000628318f;
    const f32 v = 12.2f;
    const f32 viaFloat = std::cos(a) * v;
    if (viaFloat != CosTimes(a, v)) ++partedCos;
    const f32 y = 248.31006f + static_cast<f32>(i), x = 345.81665f;
    if (std::atan2(x, y) != AngleOf(x, y)) ++partedAtan;
  }
  EXPECT_GT(partedCos, 0);
  EXPECT_GT(partedAtan, 0);

  struct Row {
    f32 got, want;
  };
  const Row rows[] = {
      {CosTimes(0.000628318, 12.2f), 12.199996948f},
      {12.2f * static_cast<f32>(std::cos(0.000628318)), 12.199997902f},  // the rounding the rule forbids
      {AngleOf(345.81665f, 248.31006f), 0.94806558f},
      {SinTimes(0.5, 375.0f), static_cast<f32>(std::sin(0.5) * 375.0)},
  };
  for (const Row& r : rows) EXPECT_EQ(Bits(r.got), Bits(r.want)) << r.got << " vs " << r.want;
}

TEST(Vectors, RotateIsCounterClockwiseFromTheOldValues) {
  f32 v[2] = {1.0f, 0.0f};
  RotateVector(v, 3.14159265358979 / 2.0);
  EXPECT_NEAR(v[0], 0.0f, 1e-7f);
  EXPECT_EQ(v[1], 1.0f);

  f32 w[2] = {2.0f, 1.0f};
  RotateVector(w, 0.5);
  const f64 c = std::cos(0.5), s = std::sin(0.5);
  const f32 x = static_cast<f32>(static_cast<f32>(2.0 * c) - static_cast<f32>(1.0 * s));
  const f32 y = static_cast<f32>(static_cast<f32>(2.0 * s) + static_cast<f32>(1.0 * c));
  EXPECT_EQ(Bits(w[0]), Bits(x));
  EXPECT_EQ(Bits(w[1]), Bits(y));
  EXPECT_NEAR(w[0], 2.0 * c - s, 1e-6);
  EXPECT_NEAR(w[1], 2.0 * s + c, 1e-6);
}

// The remembered cosine and sine are the very Cos and Sin values, whatever
// the angle and whichever angle held its slot before: a sweep of many more
// angles than slots, each asked for twice in two different orders, and the
// odd ones (both zeros, the ends of the float range, infinities, NaN).
namespace {

u64 Bits64(f64 v) {
  u64 b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

void ExpectRemembered(f32 a) {
  const CosSin t = CosSinOf(a);
  const f64 c = Cos(a), s = Sin(a);
  if (std::isnan(c) || std::isnan(s)) {
    EXPECT_TRUE(std::isnan(t.cos) && std::isnan(t.sin)) << a;
    return;
  }
  EXPECT_EQ(Bits64(t.cos), Bits64(c)) << a;
  EXPECT_EQ(Bits64(t.sin), Bits64(s)) << a;
}

}  // namespace

TEST(Trigonometry, RememberedCosSinAreTheFullPrecisionValues) {
  const f32 odd[] = {0.0f,    -0.0f,    kPi,      -kPi,      kHalfPi, 1e-45f, -1e-45f, 1e-30f,
                     3.0e38f, -3.0e38f, INFINITY, -INFINITY, NAN,     -NAN,   1.0f,    -1.0f};
  for (i32 pass = 0; pass < 2; ++pass)
    for (const f32 a : odd) ExpectRemembered(a);
  std::vector<f32> sweep;
  for (i32 i = 0; i < 20000; ++i) sweep.push_back(static_cast<f32>(i) * 0.000314159f - 3.14159f);
  for (const f32 a : sweep) ExpectRemembered(a);
  for (auto a = sweep.rbegin(); a != sweep.rend(); ++a) ExpectRemembered(*a);
  for (size_t i = 0; i < sweep.size(); i += 7) {
    ExpectRemembered(sweep[i]);
    ExpectRemembered(sweep[sweep.size() - 1 - i]);
  }
}

TEST(Vectors, RotateByRememberedTurnRoundsAsRotate) {
  const f32 vectors[][2] = {{20.0f, 0.0f}, {2.0f, 1.0f}, {-3.5f, 7.25f}, {1e-20f, -4e20f}};
  const f32 angles[] = {0.0f, -0.0f, 0.5f, kHalfPi, -kPi, 2.7182817f, 100.0f};
  for (const auto& v0 : vectors)
    for (const f32 a : angles) {
      f32 want[2] = {v0[0], v0[1]};
      f32 got[2] = {v0[0], v0[1]};
      RotateVector(want, a);
      RotateVectorBy(got, CosSinOf(a));
      EXPECT_EQ(Bits(got[0]), Bits(want[0])) << v0[0] << "," << v0[1] << " by " << a;
      EXPECT_EQ(Bits(got[1]), Bits(want[1])) << v0[0] << "," << v0[1] << " by " << a;
    }
}

TEST(Digits, CountAndPick) {
  struct CountCase {
    i32 n, digits;
  };
  const CountCase counts[] = {{0, 1},     {9, 1},  {10, 2},     {99, 2},      {100, 3},
                              {99999, 5}, {-5, 1}, {-12345, 1}, {INT_MAX, 10}};
  for (const CountCase& c : counts) EXPECT_EQ(CountDigits(c.n), c.digits) << c.n;

  struct DigitCase {
    i32 n, k, digit;
  };
  const DigitCase digits[] = {{1234, 1, 4},     {1234, 2, 3},     {1234, 3, 2}, {1234, 4, 1},   {1234, 5, 0},
                              {2006, 4, 2},     {2006, 2, 0},     {0, 1, 0},    {-1234, 1, -4}, {-1234, 3, -2},
                              {INT_MAX, 10, 2}, {INT_MAX, 11, 0}, {7, 30, 0}};
  for (const DigitCase& c : digits) EXPECT_EQ(DecimalDigit(c.n, c.k), c.digit) << c.n << "," << c.k;
}

TEST(Segments, CrossingIsStrict) {
  struct Case {
    f32 a[2], b[2], c[2], d[2];
    bool cross;
  };
  const Case cases[] = {
      {{0, 0}, {2, 0}, {1, -1}, {1, 1}, true},     // proper X
      {{0, 0}, {2, 0}, {1, 0}, {1, 1}, false},     // end point on the other segment
      {{0, 0}, {2, 0}, {2, 0}, {3, 1}, false},     // shared end point
      {{0, 0}, {2, 0}, {1, 0.5f}, {1, 1}, false},  // c and d on one side
      {{0, 0}, {2, 0}, {3, -1}, {3, 1}, false},    // crosses the line beyond b
      {{0, 0}, {2, 0}, {1, 0}, {3, 0}, false},     // collinear overlap
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},     {{0, 0}, {2, 2}, {0, 1}, {2, 3}, false},  // parallel
      {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentsCross(c.a, c.b, c.c, c.d), c.cross)
        << c.a[0] << "," << c.a[1] << "-" << c.b[0] << "," << c.b[1] << " x " << c.c[0] << "," << c.c[1] << "-"
        << c.d[0] << "," << c.d[1];
    // Order within a segment and of the two segments does not matter.
    EXPECT_EQ(SegmentsCross(c.b, c.a, c.d, c.c), c.cross);
    EXPECT_EQ(SegmentsCross(c.c, c.d, c.a, c.b), c.cross);
  }
}
