// Tova's actions: a scripted sequence through every action id with what each
// spawns and when, the release of her vortex, and its pull on the opponent.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/fighter_script.h"
#include "fighters/tova.h"

namespace {

using script::FighterScript;

class TovaScript : public FighterScript {
 protected:
  void SetUp() override {
    Start(CHAR_TOVA);
    Reset();
  }
};

TEST_F(TovaScript, EveryActionAndWhatItSpawns) {
  std::set<i32> visited;
  auto done = [&] { visited.insert(states.begin(), states.end()); };

  // 24: a ring of 36 at stateTimer 14, alternating kinds, pi/18 apart.
  Frame(PAD_SHOT);
  EXPECT_EQ(Me().state, TOVA_RING_SHOT);
  Frames(45, 0);
  ASSERT_EQ(bullets.size(), 36u);
  for (size_t i = 0; i < 36; ++i) {
    EXPECT_EQ(bullets[i].t, 14);
    EXPECT_EQ(bullets[i].kind, i % 2 == 0 ? kBulletTovaRing : kBulletTovaRingReversed);
    EXPECT_EQ(bullets[i].angle, 0.0f + static_cast<f32>(i) * 0.17453294f) << i;
  }
  done();

  // 26: SUB held: seven falling stars from 15 to 21, thrown up toward her right.
  Reset();
  Frames(55, PAD_SUB);
  EXPECT_EQ(TimersOf(heavy, kHeavyBulletTovaFallingStar), Range(15, 21, 1));
  EXPECT_FALSE(states.count(TOVA_STRAIGHT_THROW));
  done();

  // 32: SUB up at stateTimer 12: one boomerang at 14 without speedDelta; the
  // action ends after 40 instead of 50.
  Reset();
  Frame(PAD_SUB);
  Frames(13, 0);  // t 0 to 12
  EXPECT_EQ(Me().state, TOVA_STRAIGHT_THROW);
  EXPECT_EQ(Me().stateTimer, 13);
  Frames(27, 0);  // t 13 to 39
  EXPECT_EQ(Me().state, TOVA_STRAIGHT_THROW);
  Frame(0);  // t 40
  EXPECT_EQ(Me().state, PSTATE_NEUTRAL);
  ASSERT_EQ(TimersOf(heavy, kHeavyBulletTovaBoomerang), std::vector<i32>{14});
  EXPECT_EQ(heavy[0].speedDelta, 0.0f);
  EXPECT_EQ(Count(heavy, kHeavyBulletTovaFallingStar), 0u);
  done();

  // 27: SHOT with DASH held: a 220 at 12 and a 221 at 14.
  Reset();
  Frame(PAD_DASH);
  Frame(PAD_DASH | PAD_SHOT);
  EXPECT_EQ(Me().state, TOVA_DASH_SHOT);
  Frames(35, 0);
  EXPECT_EQ(TimersOf(bullets, kBulletTovaHoverOrb), std::vector<i32>{12});
  EXPECT_EQ(TimersOf(bullets, kBulletTovaHoverOrbAlt), std::vector<i32>{14});
  done();

  // 29 then 31: the side throw at 4, its follow-up into the strike.
  Reset();
  Frame(PAD_ALT | PAD_SUB);
  EXPECT_EQ(Me().state, TOVA_SIDE_THROW);
  Frames(12, PAD_ALT);  // t 0 to 11
  ASSERT_EQ(TimersOf(heavy, kHeavyBulletTovaRotor), std::vector<i32>{4});
  EXPECT_FLOAT_EQ(heavy[0].angle, -1.5707964f);
  Frame(PAD_ALT | PAD_SHOT);  // entered at 12: 13 is above 12
  EXPECT_EQ(Me().state, TOVA_STRIKE);
  EXPECT_EQ(Me().stateTimer, 0);
  Frame(0);  // t 0: the lunge, 160 away
  EXPECT_EQ(Me().moveSpeed, static_cast<f64>(8.0f - 0.4f));
  Frames(30, 0);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].t, 10);
  EXPECT_TRUE(areas[0].kind == kHitAreaTovaBurst || areas[0].kind == kHitAreaTovaBurstRecoil);
  done();

  // 31 from the action select (ALT wins over DASH), at the lunge's cap.
  Reset();
  Foe().x = Me().x + 400.0f;
  Frame(PAD_ALT | PAD_DASH | PAD_SHOT);
  EXPECT_EQ(Me().state, TOVA_STRIKE);
  EXPECT_FLOAT_EQ(Me().gauge, 0.05f);
  Frame(0);
  EXPECT_EQ(Me().moveSpeed, static_cast<f64>(14.0f - 0.4f));
  done();

  struct Special {
    PadWord word;
    f32 gauge;
    i32 state;
  } specials[] = {
      {PAD_HYPER, 1.0f, TOVA_SPECIAL_RINGS},
      {PAD_HYPER | PAD_ALT, 1.0f, TOVA_SPECIAL_FAN},
      {PAD_HYPER | PAD_ALT | PAD_DASH, 1.0f, TOVA_SPECIAL_SCATTER},
      {PAD_HYPER | PAD_SUB | PAD_DASH, 1.0f, TOVA_SPECIAL_VORTEX},
      {PAD_HYPER | PAD_SUB | PAD_SHOT, 3.0f, TOVA_HYPER},
  };
  for (const Special& s : specials) {
    SCOPED_TRACE("special " + std::to_string(s.state));
    Reset();
    Me().gauge = s.gauge;
    Frame(s.word);
    ASSERT_EQ(Me().state, s.state);
    EXPECT_EQ(Me().invincibleTimer, s.state == TOVA_HYPER ? -100 : 100);
    Frames(105, 0);
    EXPECT_EQ(Me().state, PSTATE_NEUTRAL);
    EXPECT_EQ(Count(effects, kEffectSharedAura), 1u);
    const size_t streaks = Count(effects, kEffectSharedStreak) + Count(effects, kEffectSharedStreakFast);
    EXPECT_EQ(streaks, s.state == TOVA_HYPER ? 61u * 4u : 20u);
    switch (s.state) {
      case TOVA_SPECIAL_FAN: {
        ASSERT_EQ(heavy.size(), 10u);
        for (size_t i = 0; i < 10; ++i) {
          EXPECT_EQ(heavy[i].t, 10);
          EXPECT_EQ(heavy[i].kind, i % 2 == 0 ? kHeavyBulletTovaWideRotorReversed : kHeavyBulletTovaWideRotor);
        }
        break;
      }
      case TOVA_SPECIAL_SCATTER: {
        EXPECT_EQ(TimersOf(bullets, kBulletTovaHoverOrb), Range(8, 40, 4));
        EXPECT_EQ(TimersOf(bullets, kBulletTovaHoverOrbAlt), Range(10, 38, 4));
        for (const auto& b : bullets) {
          EXPECT_EQ(b.damage, 40);
          EXPECT_GE(b.age, 0);
          EXPECT_LE(b.age, 150);
        }
        break;
      }
      case TOVA_SPECIAL_VORTEX:
        EXPECT_EQ(TimersOf(bullets, kBulletTovaSpinningBall), std::vector<i32>{10});  // no gauge left
        break;
      case TOVA_HYPER: {
        EXPECT_EQ(TimersOf(areas, kHitAreaTovaBallPicture), Range(0, 60, 1));
        EXPECT_EQ(TimersOf(areas, kHitAreaTovaNova), std::vector<i32>{60});
        EXPECT_EQ(areas[0].scale, -0.5f);
        EXPECT_EQ(areas[0].pos[1], Me().y);
        EXPECT_EQ(TimersOf(effects, kEffectTovaHalo), Range(0, 60, 5));
        EXPECT_EQ(TimersOf(effects, kEffectTovaRingBloom), std::vector<i32>{60});
        EXPECT_EQ(TimersOf(effects, kEffectTovaBallBloom), std::vector<i32>{60});
        break;
      }
      default: break;
    }
    done();
  }

  for (i32 id = 24; id <= 34; ++id) EXPECT_TRUE(visited.count(id)) << "action " << id << " never ran";
}

// The five rings leave as 90 bullets in one frame, 5 frames of age apart.
TEST_F(TovaScript, SpecialRingsAppendNinetyBulletsWithDelays) {
  Me().gauge = 1.0f;
  Frame(PAD_HYPER);  // t 0 runs in the frame that starts it
  Frames(15, 0);
  EXPECT_TRUE(bullets.empty());
  Frame(0);  // t 16
  ASSERT_EQ(bullets.size(), 90u);
  for (i32 ring = 0; ring < 5; ++ring)
    for (i32 i = 0; i < 18; ++i) {
      const Bullet& b = bullets[static_cast<size_t>(ring * 18 + i)];
      EXPECT_EQ(b.age, -5 * ring) << ring << " " << i;
      EXPECT_EQ(b.kind, i % 2 == 0 ? kBulletTovaRing : kBulletTovaRingReversed);
      EXPECT_EQ(b.angle, (0.0f + static_cast<f32>(i) * 0.34906587f) - static_cast<f32>(ring) * 0.1f);
    }
}

TEST_F(TovaScript, SideThrowFollowUpNeedsStateTimerAboveTwelve) {
  for (i32 entry : {11, 12}) {
    Reset();
    Frame(PAD_ALT | PAD_SUB);
    Frames(entry, PAD_ALT);
    Frame(PAD_ALT | PAD_SHOT);
    EXPECT_EQ(Me().state, entry == 12 ? TOVA_STRIKE : TOVA_SIDE_THROW) << entry;
  }
}

TEST_F(TovaScript, HalfSpecialSelectsBeforeItDashes) {
  Me().gauge = 0.5f;
  Frame(PAD_SPECIAL);
  Frames(6, 0);
  Frame(PAD_DASH | PAD_SHOT);  // stateTimer 6: the dash shot, no dash
  EXPECT_EQ(Me().state, TOVA_DASH_SHOT);
  EXPECT_EQ(Me().stateTimer, 1);
  Reset();
  Me().gauge = 0.5f;
  const f32 heat = Me().heat;
  Frame(PAD_SPECIAL);
  Frames(6, 0);
  Frame(PAD_DASH);  // alone: Mirela's dash start at 13.0
  EXPECT_EQ(Me().state, PSTATE_DASH);
  EXPECT_EQ(Me().moveSpeed, 13.0);
  EXPECT_GT(Me().heat, heat);
}

// The vortex's large shot by gauge and HYPER: when it leaves, how fast, how
// it grows, and that the action ends 20 frames later.
TEST_F(TovaScript, VortexReleaseTable) {
  struct Case {
    const char* name;
    f32 gauge;
    i32 holdUntil;  // HYPER held while the entry timer is below this
    i32 release;
    f32 speed, speedDelta;
    size_t pictures;  // frames that held the vortex
  } cases[] = {
      {"exactly 1.0 gauge", 1.0f, 200, 10, 8.0f, 0.33333334f, 1},
      {"HYPER let go before 30", 2.0f, 5, 30, 6.0f, 1.0f, 20},
      {"HYPER up at 30", 2.0f, 30, 30, 6.0f, 1.0f, 20},
      {"HYPER held with gauge to spare", 2.5f, 200, 80, 1.0f, 2.6666667f, 70},
      {"the gauge runs out while held", 1.5f, 200, 55, 3.5f, 1.8333334f, 46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Me().gauge = c.gauge;
    Frame(PAD_HYPER | PAD_SUB);
    ASSERT_EQ(Me().state, TOVA_SPECIAL_VORTEX);
    while (bullets.empty() && Me().stateTimer < 100) Frame(Me().stateTimer < c.holdUntil ? PAD_HYPER : 0);
    ASSERT_EQ(bullets.size(), 1u);
    const Bullet& b = bullets[0];
    EXPECT_EQ(bullets[0].t, c.release);
    EXPECT_EQ(b.kind, kBulletTovaSpinningBall);
    EXPECT_EQ(b.speed, c.speed);
    EXPECT_EQ(b.speedDelta, c.speedDelta);
    EXPECT_EQ(b.shapeAngle, static_cast<f32>(c.release) * 0.1f);
    EXPECT_EQ(b.pos[1], Me().y + static_cast<f32>(2 * c.release));
    EXPECT_EQ(b.angle, AngleOf(Foe().y - Me().y, Foe().x - Me().x));
    EXPECT_EQ(Me().stateTimer, 81);
    EXPECT_EQ(Count(areas, kHitAreaTovaBallPicture), c.pictures);
    Frames(19, 0);
    EXPECT_EQ(Me().state, TOVA_SPECIAL_VORTEX);
    Frame(0);
    EXPECT_EQ(Me().state, PSTATE_NEUTRAL);
  }
}

TEST_F(TovaScript, VortexEnteredFromADashSlidesOneFrame) {
  Frame(PAD_DASH | PAD_RIGHT);
  Frames(2, PAD_DASH | PAD_RIGHT);
  Me().gauge = 2.0f;
  const f32 x = Me().x;
  const f64 speed = Me().moveSpeed;
  Frame(PAD_HYPER | PAD_SUB);
  ASSERT_EQ(Me().state, TOVA_SPECIAL_VORTEX);
  EXPECT_EQ(Me().moveSpeed, 0.0);
  EXPECT_NEAR(Me().x - x, speed, 1e-3);  // along the aim at the opponent, straight right
  const f32 still = Me().x;
  Frames(5, PAD_HYPER);
  EXPECT_EQ(Me().x, still);
}

// The hyper's pull with Tova as either player: player 1's update brings the
// pulled opponent back into the arena in the same frame when Tova is player
// 1; as player 2 she leaves it where the pull put it until its own update.
TEST_F(TovaScript, HyperPullWithTovaAsEitherPlayer) {
  for (i32 me : {0, 1}) {
    SCOPED_TRACE("Tova as player " + std::to_string(me + 1));
    Start(CHAR_TOVA, me);
    Reset();
    Me().x = 0.0f;
    Me().y = 300.0f;
    Foe().x = 100.0f;
    Foe().y = 340.0f;
    Me().gauge = 3.0f;
    bool everOutside = false;
    for (i32 t = 0; t <= 60; ++t) {
      f32 o[2] = {Foe().x, Foe().y};
      auto clamp = [](f32 v[2]) {
        if (v[0] * v[0] + v[1] * v[1] > kArenaRadiusSquared) {
          const f64 a = Atan2(v[1], v[0]);
          v[0] = CosTimes(a, 375.0f);
          v[1] = SinTimes(a, 375.0f);
        }
      };
      if (me == 1) clamp(o);  // the opponent's own update comes first
      const f32 q[2] = {0.0f, 300.0f + static_cast<f32>(2 * t)};
      const f32 a = AngleOf(o[1] - q[1], o[0] - q[0]);
      o[0] = o[0] - CosTimes(a, 4.0f);
      o[1] = o[1] - SinTimes(a, 4.0f);
      if (me == 0) clamp(o);
      Frame(t == 0 ? PAD_HYPER | PAD_SUB | PAD_SHOT : 0);
      ASSERT_EQ(Me().state, TOVA_HYPER);
      ASSERT_EQ(Foe().x, o[0]) << t;
      ASSERT_EQ(Foe().y, o[1]) << t;
      // The clamp itself may round a hair past the rim.
      const bool outside = Foe().x * Foe().x + Foe().y * Foe().y > kArenaRadiusSquared + 100.0f;
      if (me == 0) {
        EXPECT_FALSE(outside) << t;
      }
      everOutside = everOutside || outside;
    }
    EXPECT_EQ(everOutside, me == 1);
  }
}

}  // namespace
