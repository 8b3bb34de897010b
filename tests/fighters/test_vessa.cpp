// Vessa's actions: a scripted sequence through every action id with what each
// spawns and when, and the recall of her young mines.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fighter_script.h"
#include "fighters/fighter_common.h"
#include "fighters/vessa.h"

namespace {

using script::FighterScript;

class VessaScript : public FighterScript {
 protected:
  void SetUp() override {
    Start(CHAR_VESSA);
    Reset();
  }
};

TEST_F(VessaScript, EveryActionAndWhatItSpawns) {
  std::set<i32> visited;
  auto done = [&] { visited.insert(states.begin(), states.end()); };

  // 76: sixteen darts from 15 to 30 around her, within the radii.
  Frame(PAD_SHOT);
  EXPECT_EQ(Me().state, VESSA_SCATTER_SHOT);
  EXPECT_FLOAT_EQ(Me().gauge, 0.02f);
  Frames(65, 0);
  EXPECT_EQ(TimersOf(bullets, kBulletVessaDart), Range(15, 30, 1));
  done();

  // 81: SHOT with DASH held: two pairs of orbs, at 15 (0.8 off) and 17 (1.2 off).
  Reset();
  Frame(PAD_DASH | PAD_SHOT);
  EXPECT_EQ(Me().state, VESSA_GUN);
  Frames(45, 0);
  ASSERT_EQ(TimersOf(bullets, kBulletVessaOrb), (std::vector<i32>{15, 15, 17, 17}));
  const f32 offs[4] = {0.8f, -0.8f, 1.2f, -1.2f};
  for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(bullets[i].angle, offs[i]) << i;
  done();

  // 78: SHOT with DASH and ALT held: three walls at stateTimer 1, 30 ahead.
  Reset();
  Frame(PAD_ALT | PAD_DASH | PAD_SHOT);
  EXPECT_EQ(Me().state, VESSA_WALL);
  EXPECT_FLOAT_EQ(Me().gauge, 0.01f);
  Frames(35, 0);
  ASSERT_EQ(TimersOf(heavy, kHeavyBulletVessaMirror), std::vector<i32>(3, 1));
  const f32 wallY[3] = {0.0f, -30.0f, 30.0f};
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(heavy[i].pos[1], wallY[i], 1e-4) << i;
  done();

  // 80: the wall closer than 140 becomes the flurry: five strikes, the last
  // with knock speed 16, and no walls.
  Reset();
  Foe().x = Me().x + 139.9f;
  Frame(PAD_ALT | PAD_SHOT);
  Frames(35, 0);
  EXPECT_TRUE(states.count(VESSA_FLURRY));
  EXPECT_EQ(Count(heavy, kHeavyBulletVessaMirror), 0u);
  EXPECT_EQ(TimersOf(areas, kHitAreaVessaStrike), (std::vector<i32>{8, 12, 16, 20, 24}));
  EXPECT_EQ(TimersOf(effects, kEffectVessaWave), (std::vector<i32>{8, 12, 16, 20, 24}));
  for (const auto& a : areas) EXPECT_EQ(a.knockSpeed, a.t == 24 ? 16.0f : 1.0f) << a.t;
  done();

  // Exactly 140 away lays the walls.
  Reset();
  Foe().x = Me().x + 140.0f;
  Frame(PAD_ALT | PAD_SHOT);
  Frames(5, 0);
  EXPECT_EQ(Count(heavy, kHeavyBulletVessaMirror), 3u);

  // 77: SUB held throughout: nine mines, 12 to 60; let go at once: only 12.
  Reset();
  Frames(85, PAD_SUB);
  EXPECT_EQ(TimersOf(heavy, kHeavyBulletVessaFloatingOrb), Range(12, 60, 6));
  done();
  Reset();
  Frame(PAD_SUB);
  EXPECT_FLOAT_EQ(Me().gauge, 0.05f);
  Frames(14, 0);  // t 0 to 13: at 13 SUB is up
  EXPECT_EQ(Me().stateTimer, 61);
  Frames(30, 0);
  EXPECT_EQ(TimersOf(heavy, kHeavyBulletVessaFloatingOrb), std::vector<i32>{12});

  // 84: SUB with ALT: one absorber at 12.
  Reset();
  Frame(PAD_ALT | PAD_SUB);
  EXPECT_EQ(Me().state, VESSA_BIG_MINE);
  Frames(35, 0);
  EXPECT_EQ(TimersOf(heavy, kHeavyBulletVessaAbsorber), std::vector<i32>{12});
  done();

  // The gauge specials.
  struct Special {
    PadWord word;
    f32 gauge;
    i32 state;
    i32 invincibleAfterFirst;
  } specials[] = {
      {PAD_HYPER, 1.0f, VESSA_WALL_VOLLEY, 100},
      {PAD_HYPER | PAD_ALT, 1.0f, VESSA_BARRAGE, 100},
      {PAD_HYPER | PAD_ALT | PAD_DASH, 1.0f, VESSA_MINEFIELD, 100},
      {PAD_HYPER | PAD_ALT | PAD_DASH | PAD_SUB, 1.0f, VESSA_WALL_RING, 0},  // invincible from t 1
      {PAD_HYPER | PAD_SUB | PAD_SHOT, 3.0f, VESSA_RAIN, -150},
  };
  for (const Special& s : specials) {
    SCOPED_TRACE("special " + std::to_string(s.state));
    Reset();
    Me().gauge = s.gauge;
    Frame(s.word);
    ASSERT_EQ(Me().state, s.state);
    EXPECT_EQ(Me().invincibleTimer, s.invincibleAfterFirst);
    Frames(105, 0);
    EXPECT_EQ(Me().state, PSTATE_NEUTRAL);
    EXPECT_EQ(Count(effects, kEffectSharedAura), 1u);
    const size_t streaks = Count(effects, kEffectSharedStreak) + Count(effects, kEffectSharedStreakFast);
    EXPECT_EQ(streaks, s.state == VESSA_RAIN ? 80u : 20u);
    switch (s.state) {
      case VESSA_WALL_VOLLEY:
        EXPECT_EQ(TimersOf(heavy, kHeavyBulletVessaMirror), Range(4, 24, 2));
        EXPECT_EQ(TimersOf(bullets, kBulletVessaBeam), Range(30, 60, 2));
        break;
      case VESSA_BARRAGE: {
        EXPECT_EQ(TimersOf(effects, kEffectVessaShockwave), Range(8, 36, 4));
        EXPECT_EQ(TimersOf(effects, kEffectVessaShockwaveStrong), std::vector<i32>{40});
        break;
      }
      case VESSA_MINEFIELD:
        EXPECT_EQ(TimersOf(heavy, kHeavyBulletVessaFloatingOrb), Range(12, 48, 3));
        for (const auto& h : heavy) EXPECT_EQ(h.damage, 20);
        break;
      case VESSA_WALL_RING: {
        ASSERT_EQ(TimersOf(heavy, kHeavyBulletVessaOrbitMirror), std::vector<i32>(12, 20));
        for (size_t i = 0; i < 12; ++i) EXPECT_EQ(heavy[i].angle, static_cast<f32>(i) * 0.5235988f) << i;
        break;
      }
      case VESSA_RAIN: {
        std::vector<i32> orbTimers;
        for (const auto& h : heavy) {
          EXPECT_TRUE(h.kind >= 630 && h.kind <= 632) << h.kind;
          orbTimers.push_back(h.t);
          // Facing right, the orbs come from above on her side and fly down.
          EXPECT_GT(h.pos[1], Foe().y - 200.0f);
          EXPECT_NEAR(h.angle, -0.7853982f, 0.2001f);
        }
        EXPECT_EQ(orbTimers, Range(0, 70, 2));
        EXPECT_EQ(TimersOf(effects, kEffectVessaFlare), Range(0, 70, 2));
        break;
      }
      default: break;
    }
    done();
  }

  for (i32 id : {76, 77, 78, 79, 80, 81, 82, 84, 85, 86, 87})
    EXPECT_TRUE(visited.count(id)) << "action " << id << " never ran";
}

TEST_F(VessaScript, WallFromTheHalfSpecialSkipsTheDistanceTest) {
  Foe().x = Me().x + 50.0f;
  Me().gauge = 0.5f;
  Frame(PAD_SPECIAL);
  Frames(6, 0);
  Frame(PAD_ALT | PAD_SHOT);
  EXPECT_EQ(Me().state, VESSA_WALL);
  EXPECT_EQ(Me().stateTimer, 1);
  Frame(0);
  EXPECT_EQ(Me().state, VESSA_WALL);
  EXPECT_EQ(TimersOf(heavy, kHeavyBulletVessaMirror), std::vector<i32>(3, 1));
}

TEST_F(VessaScript, SpecialsKeepTheirMotion) {
  Frame(PAD_DASH | PAD_RIGHT);
  Me().gauge = 1.0f;
  const f64 speed = Me().moveSpeed;
  Frame(PAD_HYPER);
  ASSERT_EQ(Me().state, VESSA_WALL_VOLLEY);
  EXPECT_EQ(Me().moveSpeed, DecayedSpeed(speed, 0.4f));
}

// The recall at stateTimer 10 of a mine cast: her 610s younger than 200
// frames get age 999 and speed 0, whoever laid them; nothing else changes.
TEST_F(VessaScript, MineRecallTable) {
  struct Mine {
    i32 kind, owner, age;
    bool recalled;
  } mines[] = {
      {610, 0, 199, true}, {610, 0, 200, false}, {610, 0, 0, true},  {610, 1, 10, false},
      {615, 0, 10, false}, {610, 0, 999, false}, {610, 0, -5, true},
  };
  runObjects_ = false;
  for (const Mine& m : mines) {
    const f32 pos[2] = {0.0f, 200.0f};
    const i32 i = SpawnHeavyBullet(m.kind, 0.5f, pos, m.owner);
    gHeavyBullets[static_cast<size_t>(i)].age = m.age;
    gHeavyBullets[static_cast<size_t>(i)].speed = 3.0f;
  }
  Frame(PAD_SUB);
  Frames(10, PAD_SUB);  // t 0 to 9
  for (size_t i = 0; i < std::size(mines); ++i) EXPECT_EQ(gHeavyBullets[i].age, mines[i].age) << i;
  Frame(PAD_SUB);  // t 10
  for (size_t i = 0; i < std::size(mines); ++i) {
    EXPECT_EQ(gHeavyBullets[i].age, mines[i].recalled ? 999 : mines[i].age) << i;
    EXPECT_EQ(gHeavyBullets[i].speed, mines[i].recalled ? 0.0f : 3.0f) << i;
  }
}

// Both casts in a real battle: a mine cast 150 frames after another takes
// back the first cast's mines, and a mine cast after the minefield takes
// back the minefield's.
TEST_F(VessaScript, ASecondCastTakesBackYoungMines) {
  struct Case {
    const char* name;
    PadWord first;
    f32 gauge;
  } cases[] = {{"mines after mines", PAD_SUB, 0.0f}, {"mines after the minefield", PAD_HYPER | PAD_DASH, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Me().gauge = c.gauge;
    Frame(c.first);
    Frames(148, static_cast<PadWord>(c.first & PAD_SUB));
    Frame(0);
    const size_t first = gHeavyBullets.size();
    ASSERT_GT(first, 0u);
    for (const HeavyBullet& h : gHeavyBullets) ASSERT_LT(h.age, 200);
    Frame(PAD_SUB);       // 150 frames after the first cast
    Frames(11, PAD_SUB);  // the recall runs in the last of these
    for (size_t i = 0; i < first; ++i) EXPECT_GE(gHeavyBullets[i].age, 999) << i;
    Frames(5, PAD_SUB);
    size_t young = 0;
    for (const HeavyBullet& h : gHeavyBullets) young += h.age < 200 ? 1 : 0;
    EXPECT_GT(young, 0u);  // the new cast's own mines
  }
}

}  // namespace
