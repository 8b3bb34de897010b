// Eku's actions: a scripted sequence through every action id with what each
// spawns and when, and the retiring scan of her orbs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/fighter_script.h"
#include "fighters/eku.h"

namespace {

using script::FighterScript;

class EkuScript : public FighterScript {
 protected:
  void SetUp() override {
    Start(CHAR_EKU);
    Reset();
  }
};

TEST_F(EkuScript, EveryActionAndWhatItSpawns) {
  std::set<i32> visited;
  auto done = [&] { visited.insert(states.begin(), states.end()); };

  // 36: SHOT tapped: one 302 and its muzzle Effect 320 at 20, nothing else.
  Frame(PAD_SHOT);
  EXPECT_EQ(Me().state, EKU_SHOT);
  EXPECT_FLOAT_EQ(Me().gauge, 0.05f);
  Frames(45, 0);
  EXPECT_EQ(TimersOf(bullets, kBulletEkuHugeShot), std::vector<i32>{20});
  EXPECT_EQ(TimersOf(effects, kEffectEkuShotTrail), std::vector<i32>{20});
  EXPECT_EQ(Count(bullets, kBulletEkuShot), 0u);
  EXPECT_EQ(Me().state, PSTATE_NEUTRAL);
  done();

  // 35: SHOT held through stateTimer 9: four 301 at 10, 13, 16, 19, ending at 30.
  Reset();
  Frames(11, PAD_SHOT);  // chosen, then t 0 to 9
  EXPECT_EQ(Me().state, EKU_SHOT_BURST);
  Frames(20, PAD_SHOT);  // t 10 to 29
  EXPECT_EQ(Me().state, EKU_SHOT_BURST);
  Frame(PAD_SHOT);  // t 30
  EXPECT_EQ(Me().state, PSTATE_NEUTRAL);
  EXPECT_EQ(TimersOf(bullets, kBulletEkuShot), (std::vector<i32>{10, 13, 16, 19}));
  EXPECT_EQ(Count(bullets, kBulletEkuHugeShot), 0u);
  for (const auto& b : bullets) EXPECT_LE(std::fabs(b.angle), 0.1f);
  done();

  // 37: SHOT with DASH held glides on, 0.26666667 slower each frame.
  Reset();
  Frame(PAD_DASH);
  Frame(PAD_DASH | PAD_SHOT);
  ASSERT_EQ(Me().state, EKU_DASH_SHOT);
  EXPECT_FLOAT_EQ(Me().gauge, 0.03f);
  const f32 heat = Me().heat;
  for (i32 i = 0; i < 5; ++i) {
    const f64 before = Me().moveSpeed;
    Frame(PAD_DASH);
    EXPECT_NEAR(before - Me().moveSpeed, 0.26666667, 1e-6) << i;
    if (i == 0) {
      EXPECT_FLOAT_EQ(Me().heat, heat - 0.01f + 0.25f);
    }
  }
  Frames(35, 0);
  EXPECT_EQ(TimersOf(bullets, kBulletEkuShot), (std::vector<i32>{10, 13, 16, 19}));
  for (const auto& b : bullets) EXPECT_LE(std::fabs(b.angle), 0.2f);
  done();

  // 38: SHOT with ALT held (ALT wins over DASH): one orb at 5, angle 0.
  Reset();
  Frame(PAD_ALT | PAD_DASH | PAD_SHOT);
  EXPECT_EQ(Me().state, EKU_ORB);
  Frames(25, 0);
  EXPECT_EQ(TimersOf(heavy, kHeavyBulletEkuStormField), std::vector<i32>{5});
  EXPECT_EQ(heavy[0].angle, 0.0f);
  done();

  // 40: SUB pressed as ALT is released counts ALT as not up: the wide spray.
  Reset();
  Frame(PAD_ALT);
  Frame(PAD_SUB);
  EXPECT_EQ(Me().state, EKU_WIDE_SPRAY);
  Frames(65, 0);
  EXPECT_EQ(TimersOf(heavy, kHeavyBulletEkuBomb), Range(10, 20, 2));
  for (const auto& h : heavy) {
    const f32 off = (h.t / 2) % 2 == 0 ? h.angle : -h.angle;  // aim 0
    EXPECT_GE(off, 0.8f) << h.t;
    EXPECT_LE(off, 1.6f) << h.t;
  }
  done();

  // 42: SUB alone: eight small bombs from 10 to 24.
  Reset();
  Frame(PAD_SUB);
  EXPECT_EQ(Me().state, EKU_SPRAY);
  Frames(55, 0);
  EXPECT_EQ(TimersOf(heavy, kHeavyBulletEkuSmallBomb), Range(10, 24, 2));
  done();

  // The gauge specials: the state, the gauge left, the opening's invincibility.
  struct Special {
    PadWord word;
    f32 gauge;
    i32 state;
    f32 left;
    i32 invincible;
  } specials[] = {
      {PAD_HYPER, 1.0f, EKU_BEAM, 0.0f, 100},
      {PAD_HYPER | PAD_SUB, 1.0f, EKU_BLAST, 0.0f, 50},
      {PAD_HYPER | PAD_SUB | PAD_DASH, 1.5f, EKU_HEAVY_SPRAY, 0.5f, 100},
      {PAD_HYPER | PAD_SUB | PAD_DASH | PAD_ALT, 2.0f, EKU_ORB_CROSS, 1.0f, 100},
      {PAD_HYPER | PAD_SUB | PAD_SHOT, 3.0f, EKU_FULL_BEAM, 0.0f, -100},
  };
  for (const Special& s : specials) {
    SCOPED_TRACE("special " + std::to_string(s.state));
    Reset();
    Me().gauge = s.gauge;
    Frame(s.word);
    ASSERT_EQ(Me().state, s.state);
    EXPECT_FLOAT_EQ(Me().gauge, s.left);
    EXPECT_EQ(Me().invincibleTimer, s.invincible);
    if (s.state == EKU_BEAM) {
      Frames(11, 0);
      Frame(PAD_UP);  // t 11: steers 0.01 toward up
      EXPECT_FLOAT_EQ(Me().aim, 0.01f);
    }
    Frames(100, 0);
    EXPECT_EQ(Me().state, PSTATE_NEUTRAL);
    EXPECT_EQ(Count(effects, kEffectSharedAura), 1u);
    EXPECT_EQ(Count(effects, kEffectSharedStreak) + Count(effects, kEffectSharedStreakFast), 20u);
    switch (s.state) {
      case EKU_ORB_CROSS: {
        ASSERT_EQ(TimersOf(heavy, kHeavyBulletEkuStormField), std::vector<i32>(4, 10));
        const f32 x = Me().x, y = Me().y;  // she stood still from stateTimer 0
        const f32 want[4][2] = {{x + 120, y}, {x - 120, y}, {x, y + 120}, {x, y - 120}};
        for (size_t i = 0; i < 4; ++i) {
          EXPECT_EQ(heavy[i].pos[0], want[i][0]) << i;
          EXPECT_EQ(heavy[i].pos[1], want[i][1]) << i;
        }
        break;
      }
      case EKU_HEAVY_SPRAY: EXPECT_EQ(TimersOf(heavy, kHeavyBulletEkuBomb), Range(10, 40, 2)); break;
      case EKU_BLAST: EXPECT_EQ(TimersOf(heavy, kHeavyBulletEkuRocket), std::vector<i32>{40}); break;
      default: {  // the beams: one hit area every frame from 0 to 80
        const bool full = s.state == EKU_FULL_BEAM;
        ASSERT_EQ(areas.size(), 81u);
        for (const auto& a : areas) {
          const i32 t = a.t;
          EXPECT_EQ(a.kind, (t / 2) % 2 == 0 ? kHitAreaEkuBeamWide : kHitAreaEkuBeamNarrow) << t;
          const bool hits = t >= 20 && t <= 60 && t % (full ? 3 : 4) == 0;
          EXPECT_EQ(a.hitShape[0], hits ? 590.0f : 0.0f) << t;
          EXPECT_EQ(a.hitShape[1], hits ? (full ? 120.0f : 80.0f) : 0.0f) << t;
          EXPECT_EQ(a.hitShape[2], 0.0f) << t;
          if (hits) {
            EXPECT_EQ(a.damage, full ? 50 : 30) << t;
          }
          const f32 k = full ? 2.0f : 1.0f;
          if (t < 10) {
            EXPECT_EQ(a.scale, 0.1f) << t;
          }
          if (t >= 10 && t < 20) {
            EXPECT_EQ(a.scale, static_cast<f32>(t - 10) * 0.1f * k) << t;
          }
          if (t > 60) {
            EXPECT_EQ(a.scale, static_cast<f32>(80 - t) * 0.05f * k) << t;
          }
          if (t >= 20 && t <= 60 && !full) {
            EXPECT_EQ(a.scale, 1.0f) << t;
          }
          if (t >= 20 && t <= 60 && full) {
            EXPECT_GE(a.scale, 1.8f) << t;
            EXPECT_LE(a.scale, 2.4f) << t;
          }
        }
        EXPECT_EQ(TimersOf(effects, full ? kEffectEkuShotTrailLarge : kEffectEkuShotTrail), Range(20, 60, 5));
        EXPECT_EQ(TimersOf(bullets, kBulletEkuBlastTrail), full ? std::vector<i32>{20} : std::vector<i32>{});
        break;
      }
    }
    done();
  }

  for (i32 id = 35; id <= 45; ++id) EXPECT_TRUE(visited.count(id)) << "action " << id << " never ran";
}

TEST_F(EkuScript, ALastFramePressOfDashStartsNoDash) {
  Frame(PAD_ALT | PAD_SHOT);
  Frames(20, 0);  // t 0 to 19
  ASSERT_EQ(Me().state, EKU_ORB);
  Frame(PAD_DASH);  // t 20: the timer step ends the orb
  EXPECT_EQ(Me().state, PSTATE_NEUTRAL);
  EXPECT_EQ(Me().moveSpeed, 0.0);
}

TEST_F(EkuScript, AnActionFromTheHalfSpecialSkipsItsTimerZero) {
  Me().gauge = 0.5f;
  Me().aim = 2.0f;
  Frame(PAD_SPECIAL);
  ASSERT_EQ(Me().state, PSTATE_HALF_SPECIAL);
  Frames(6, 0);
  Frame(PAD_SHOT);
  EXPECT_EQ(Me().state, EKU_SHOT);
  EXPECT_EQ(Me().stateTimer, 1);
}

// The retiring scan: matches are her orbs younger than 400; more than three
// retire the candidate, which gives way at index 0 to any later match.
TEST_F(EkuScript, OrbRetiringScan) {
  struct Orb {
    i32 kind, owner, age;
  };
  struct Case {
    const char* name;
    std::vector<Orb> orbs;
    i32 retired;  // index, -1 none
  } cases[] = {
      {"three alive", {{301, 0, 10}, {301, 0, 50}, {301, 0, 30}}, -1},
      {"four alive, the oldest goes", {{301, 1, 5}, {301, 0, 10}, {301, 0, 90}, {301, 0, 30}, {301, 0, 20}}, 2},
      {"an orb at index 0 gives way", {{301, 0, 90}, {301, 0, 10}, {301, 0, 50}, {301, 0, 20}}, 2},
      {"index 0 stays the candidate alone", {{301, 0, 90}, {310, 0, 10}}, -1},
      {"old orbs and others' do not count",
       {{301, 0, 400}, {301, 1, 10}, {315, 0, 10}, {301, 0, 5}, {301, 0, 6}, {301, 0, 7}},
       -1},
      {"a tie keeps the first", {{310, 0, 1}, {301, 0, 40}, {301, 0, 40}, {301, 0, 10}, {301, 0, 20}}, 1},
  };
  runObjects_ = false;  // ages stay as set
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    for (const Orb& o : c.orbs) {
      const f32 pos[2] = {0.0f, 200.0f};
      const i32 i = SpawnHeavyBullet(o.kind, 0.0f, pos, o.owner);
      gHeavyBullets[static_cast<size_t>(i)].age = o.age;
    }
    Frame(PAD_ALT | PAD_SHOT);
    Frames(6, 0);
    ASSERT_EQ(gHeavyBullets.size(), c.orbs.size() + 1);
    EXPECT_EQ(gHeavyBullets.back().kind, kHeavyBulletEkuStormField);
    EXPECT_EQ(gHeavyBullets.back().age, 0);
    for (size_t i = 0; i < c.orbs.size(); ++i)
      EXPECT_EQ(gHeavyBullets[i].age, static_cast<i32>(i) == c.retired ? 400 : c.orbs[i].age) << i;
  }
}

}  // namespace
