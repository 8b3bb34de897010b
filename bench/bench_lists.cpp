// Cost of the object-list updates per battle frame with crowded lists, and
// how it grows with the number of objects. Each list is topped up to N every
// frame with kinds taken in turn from the whole spawn tables, so the lists
// hold a steady mix of young and old objects of every kind.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "app/game.h"
#include "tests/list_fixture.h"
#include "battle/battle_scene.h"
#include "battle/bullets.h"
#include "battle/collisions.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/hit_codes.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/game.h"
#include "core/mathutil.h"

namespace {

const i32 kBulletKinds[] = {101, 102, 103, 104, 114, 115, 120, 121, 210, 211, 220, 221, 230, 301, 302, 310, 401, 402,
                            403, 411, 420, 421, 422, 510, 512, 520, 610, 611, 612, 613, 650, 701, 702, 703, 710, 720,
                            721, 730, 740, 741, 750, 760, 761, 762, 763, 770, 801, 802, 803, 804, 820, 830};
const i32 kHeavyKinds[] = {101, 110, 120, 210, 221, 222, 225, 231, 232, 301, 310, 315, 320, 410,
                           420, 510, 610, 615, 620, 621, 630, 631, 632, 702, 703, 710, 711, 712,
                           713, 715, 716, 717, 718, 720, 721, 730, 741, 770, 801, 802};
const i32 kEffectKinds[] = {10,  22,  31,  32,  101, 102, 110, 111,  120,  121,  130,  140,  200,  201,  202,
                            310, 315, 320, 321, 401, 410, 420, 421,  501,  502,  503,  510,  511,  520,  521,
                            522, 530, 610, 611, 620, 630, 631, 635,  636,  701,  702,  711,  712,  720,  730,
                            740, 741, 750, 760, 810, 890, 900, 1000, 1001, 1002, 1100, 1101, 1200, 1300, 1301};

// Takes the length from the array's type, so a table can grow without a constant to keep in step.
template <class T, size_t N>
constexpr size_t Count(const T (&)[N]) {
  return N;
}

struct Crowd {
  // Positions and angles come from this generator with its fixed seed, apart from the game's own
  // random numbers, so each Crowd places its objects from the same sequence.
  std::mt19937 script{12345};
  // The size each of the four lists is filled up to, not their total.
  size_t target;
  u32 turn = 0;

  explicit Crowd(size_t n) : target(n) {
    ResetFightingBattle(6, 7, MODE_PRACTICE);
    // Seeded after the reset, so that the game's random sequence starts from the same point for
    // every Crowd.
    SeedRandom(99);
  }

  // Works in 100000 steps and stays below hi: for -400 to 400 a remainder of 25000 gives -200, and
  // the largest, 99999, gives about 399.99.
  f32 Uniform(f32 lo, f32 hi) { return lo + (hi - lo) * static_cast<f32>(script() % 100000) / 100000.0f; }

  void Place(f32 pos[2]) {
    pos[0] = Uniform(-400.0f, 400.0f);
    pos[1] = Uniform(-400.0f, 400.0f);
  }

  // Each loop ends only because spawning makes its list longer, so a table must hold kinds that
  // really add objects. The turn counter runs on across lists and frames, so a refill carries on
  // through the kinds instead of starting again at the first.
  void TopUp() {
    f32 pos[2];
    while (gBullets.size() < target) {
      Place(pos);
      // Taken once because both the kind and the last argument come from it: t = 53 with the 52
      // bullet kinds picks index 1, kind 102, and passes 1.
      const u32 t = turn++;
      SpawnBullet(kBulletKinds[t % Count(kBulletKinds)], Uniform(-3.1f, 3.1f), pos, t & 1);
    }
    while (gHeavyBullets.size() < target) {
      Place(pos);
      const u32 t = turn++;
      SpawnHeavyBullet(kHeavyKinds[t % Count(kHeavyKinds)], Uniform(-3.1f, 3.1f), pos, t & 1);
    }
    while (gEffects.size() < target) {
      Place(pos);
      const u32 t = turn++;
      SpawnEffect(kEffectKinds[t % Count(kEffectKinds)], Uniform(-3.1f, 3.1f), pos, t & 1);
    }
    while (gSparks.size() < target) {
      Place(pos);
      // Groups 20 to 26 are the burst in its seven colours, stopping short of the rainbow at 27.
      // Sparks come ten at a time, so the list can pass the target: 45 with a target of 50 becomes
      // 55.
      SpawnSparks(20 + static_cast<i32>(turn++ % 7), 10, 0.0f, pos);
    }
  }

  // Keeps the order of a battle frame: hit areas are cleared before the updates, and collisions
  // run last, on the moved objects. Topping up comes first, so new objects are updated in the same
  // frame.
  void Frame(bool collisions) {
    ClearHitAreas();
    TopUp();
    UpdateBullets();
    UpdateHeavyBullets();
    UpdateEffects();
    UpdateSparks();
    if (collisions) RunCollisions();
  }
};

// A snapshot of where the five lists keep their elements. The pointers are only compared, never
// followed, so they may outlive the storage they named.
struct Storage {
  const void* data[5];
  size_t capacity[5];
  static Storage Now() {
    return {{gBullets.data(), gHeavyBullets.data(), gEffects.data(), gSparks.data(), gHitAreas.data()},
            {gBullets.capacity(), gHeavyBullets.capacity(), gEffects.capacity(), gSparks.capacity(),
             gHitAreas.capacity()}};
  }
  bool operator!=(const Storage& o) const {
    return !std::equal(std::begin(data), std::end(data), std::begin(o.data)) ||
           !std::equal(std::begin(capacity), std::end(capacity), std::begin(o.capacity));
  }
};

void RunFrames(benchmark::State& state, bool collisions) {
  Crowd crowd(static_cast<size_t>(state.range(0)));
  // Warm up until the lists reach their steady size; from then on their
  // storage must stay where it is.
  for (int f = 0; f < 3000; ++f) crowd.Frame(collisions);
  Storage before = Storage::Now();
  i64 moves = 0;
  double objects = 0;
  i64 frames = 0;
  for (auto _ : state) {
    crowd.Frame(collisions);
    const Storage now = Storage::Now();
    if (now != before) {
      ++moves;
      // The snapshot moves on with each change, so one reallocation counts once and not again in
      // every later frame. Several lists moving in one frame still count as one.
      before = now;
    }
    objects += static_cast<double>(gBullets.size() + gHeavyBullets.size() + gEffects.size() + gSparks.size() +
                                   gHitAreas.size());
    ++frames;
  }
  // The average over the measured frames, or 0 when none ran; the four counters below are the
  // sizes after the last frame.
  state.counters["objects"] = frames ? objects / static_cast<double>(frames) : 0.0;
  state.counters["bullets"] = static_cast<double>(gBullets.size());
  state.counters["heavy"] = static_cast<double>(gHeavyBullets.size());
  state.counters["effects"] = static_cast<double>(gEffects.size());
  state.counters["sparks"] = static_cast<double>(gSparks.size());
  state.counters["storage_moves"] = static_cast<double>(moves);
  // Complexity() fits its curve against this N, which is the size per list, so the four lists
  // together hold roughly four times as many objects.
  state.SetComplexityN(state.range(0));
}

void BM_ListUpdates(benchmark::State& state) { RunFrames(state, false); }
void BM_ListUpdatesWithCollisions(benchmark::State& state) { RunFrames(state, true); }

// The range takes its two ends and the powers of two between them: 50, 64, 128, 256, 512 and 800.
BENCHMARK(BM_ListUpdates)->RangeMultiplier(2)->Range(50, 800)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_ListUpdatesWithCollisions)
    ->RangeMultiplier(2)
    ->Range(50, 800)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

}  // namespace
