// Determinism soak of the object lists: seeded random spawns of every kind at
// random places, run through the battle's list updates and collision pass,
// must give the same state hash on every frame each time they are run.
#include <gtest/gtest.h>

#include "tests/list_fixture.h"

#include <algorithm>
#include <random>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/bullets.h"
#include "battle/collisions.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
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
const i32 kEffectKinds[] = {10,   11,   12,   21,   22,   31,   32,   101,  102,  110,  111,  120,  121,  130,
                            140,  200,  201,  202,  310,  311,  315,  320,  321,  401,  410,  420,  421,  501,
                            502,  503,  510,  511,  520,  521,  522,  530,  610,  611,  620,  630,  631,  635,
                            636,  701,  702,  711,  712,  720,  730,  740,  741,  750,  760,  810,  890,  900,
                            1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1100, 1101, 1200, 1300, 1301};

template <class T, size_t N>
constexpr size_t Count(const T (&)[N]) {
  return N;
}

void ResetBattle(std::mt19937& script) {
  const i32 char1 = static_cast<i32>(script() % 8) + 1;
  const i32 char2 = static_cast<i32>(script() % 8) + 1;
  // Practice keeps both alive, so hits go on all through the run.
  ResetFightingBattle(char1, char2, MODE_PRACTICE);
  gDifficulty = 0;
}

f32 Uniform(std::mt19937& script, f32 lo, f32 hi) {
  return lo + (hi - lo) * static_cast<f32>(script() % 100000) / 100000.0f;
}

// One run: the per-frame state hashes.
std::vector<u64> RunSoak(u32 seed, i32 frames, size_t* peak = nullptr) {
  std::mt19937 script(seed);
  ResetBattle(script);
  SeedRandom(seed);
  std::vector<u64> hashes;
  hashes.reserve(static_cast<size_t>(frames));
  for (i32 f = 0; f < frames; ++f) {
    ClearHitAreas();
    // The players wander inside the arena.
    for (PlayerRecord& p : gPlayers) {
      p.x = Uniform(script, -300.0f, 300.0f);
      p.y = Uniform(script, -250.0f, 250.0f);
      p.aim = Uniform(script, -3.1f, 3.1f);
      p.state = script() % 7 == 0 ? PSTATE_DASH : PSTATE_NEUTRAL;
      p.comboDamage = static_cast<i32>(script() % 300);
      p.comboTimer = static_cast<i32>(script() % 200) - 100;
    }
    // Every kind in turn, plus a few at random.
    const i32 spawns = static_cast<i32>(script() % 4);
    for (i32 s = -1; s < spawns; ++s) {
      const f32 pos[2] = {Uniform(script, -450.0f, 450.0f), Uniform(script, -450.0f, 450.0f)};
      const f32 angle = Uniform(script, -3.2f, 3.2f);
      const i32 owner = static_cast<i32>(script() % 2);
      const u32 pick = s < 0 ? static_cast<u32>(f) : script();
      switch (s < 0 ? f % 3 : static_cast<i32>(script() % 3)) {
        case 0: SpawnBullet(kBulletKinds[pick % Count(kBulletKinds)], angle, pos, owner); break;
        case 1: SpawnHeavyBullet(kHeavyKinds[pick % Count(kHeavyKinds)], angle, pos, owner); break;
        default: SpawnEffect(kEffectKinds[pick % Count(kEffectKinds)], angle, pos, owner); break;
      }
    }
    UpdateBullets();
    UpdateHeavyBullets();
    UpdateEffects();
    UpdateSparks();
    RunCollisions();
    hashes.push_back(BattleStateHash());
    if (peak) {
      *peak = std::max(*peak, gBullets.size() + gHeavyBullets.size() + gEffects.size());
    }
  }
  return hashes;
}

TEST(ListsSoak, SeededRunsRepeatFrameByFrame) {
  constexpr i32 kFrames = 600;
  size_t peak = 0;
  for (u32 seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<u64> first = RunSoak(seed, kFrames, &peak);
    // Another run in between must leave nothing behind that changes the next.
    RunSoak(seed * 7919u, 50);
    const std::vector<u64> second = RunSoak(seed, kFrames);
    ASSERT_EQ(first.size(), second.size());
    for (size_t f = 0; f < first.size(); ++f) {
      ASSERT_EQ(first[f], second[f]) << "frame " << f;
    }
  }
  // The lists really were crowded.
  EXPECT_GT(peak, 100u);
}

TEST(ListsSoak, DifferentSeedsDiverge) {
  const std::vector<u64> a = RunSoak(3, 50);
  const std::vector<u64> b = RunSoak(4, 50);
  EXPECT_NE(a.back(), b.back());
}

}  // namespace
