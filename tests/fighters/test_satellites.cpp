// The satellites' rules on small fixtures: each state's motion, timing and
// spawns, the walk that removes vanished satellites, and the circling kind
// that no fighter makes yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "battle/fighter.h"
#include "core/mathutil.h"
#include "fighters/satellites.h"
#include "tests/list_fixture.h"

namespace {

// Drives UpdateSatellites for player 0 on satellites placed by hand. Owner and opponent stand
// level, 200 apart, so the owner's line to the opponent is angle 0 and expected positions and aims
// stay easy to work out.
class SatelliteTest : public ::testing::Test {
 protected:
  // Tests with a table of cases call this again for each case and then use Sat(0), so it must
  // leave the satellite and spawn lists empty. The fixed seed makes the random draws repeatable.
  void SetUp() override {
    ResetFightingBattle(CHAR_ROSALI, CHAR_MIRELA, MODE_VERSUS);
    SeedRandom(11);
    gPlayers[0].x = -100.0f;
    gPlayers[0].y = 0.0f;
    gPlayers[1].x = 100.0f;
    gPlayers[1].y = 0.0f;
  }
  // Fields not set here are zero, so moveAngle and aim point right. The default position is the
  // owner's own; a negative timer delays a state's action by that many frames.
  static Satellite Make(i32 state, i32 timer, f32 x = -100.0f, f32 y = 0.0f) {
    Satellite s{};
    s.reserved0 = 100;
    s.state = state;
    s.timer = timer;
    s.pos[0] = x;
    s.pos[1] = y;
    s.speed = 5.0f;
    s.deceleration = 0.2f;
    return s;
  }
  static SatelliteList& Sats() { return gPlayers[0].satellites; }
  static Satellite& Sat(size_t j) { return gPlayers[0].satellites[j]; }
  // Hit areas are cleared before each update, so afterwards gHitAreas holds the last frame's
  // alone, while bullets and effects add up over the whole run. Only satellites are updated, so a
  // bullet stays where it was spawned.
  static void Run(i32 frames = 1) {
    for (i32 i = 0; i < frames; ++i) {
      ClearHitAreas();
      UpdateSatellites(0);
    }
  }
  template <class List>
  static i32 Count(const List& list, i32 kind) {
    return static_cast<i32>(std::count_if(list.begin(), list.end(), [&](const auto& o) { return o.kind == kind; }));
  }
};

TEST_F(SatelliteTest, OrbitLoopsThroughItsSlotAtTheFormationRadius) {
  struct Case {
    i32 mode;
    f32 radius;
  } cases[] = {{0, 40.0f}, {1, 150.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SetUp();
    FighterOf(CHAR_ROSALI).startSatellites(0);
    ASSERT_EQ(Sats().size(), 7u);
    gPlayers[0].fighterMode = c.mode;
    // Gives the satellites time to leave their starting places and settle into the loop before
    // anything is measured.
    Run(400);
    // Never slower than 5 and turning at most 0.15 a frame, a satellite
    // cannot stop on its slot: it loops about it, some 42 frames a turn,
    // within a circle of twice 5 / 0.15 across.
    f32 farthest[7] = {}, meanRadius[7] = {};
    // One full loop is measured: 2 pi / 0.15 is about 41.9 frames. A shorter span would bias the
    // mean radius toward one side of the loop.
    for (i32 i = 0; i < 42; ++i) {
      Run();
      for (size_t j = 0; j < 7; ++j) {
        f32 slot[2] = {c.radius, 0.0f};
        // Slot j lies j sevenths of a turn around the owner, 0.8975979 being 2 pi / 7.
        RotateVector(slot, static_cast<f64>(static_cast<f32>(j) * 0.8975979f));
        const f32 dx = Sat(j).pos[0] - gPlayers[0].x, dy = Sat(j).pos[1] - gPlayers[0].y;
        farthest[j] = std::max(farthest[j], std::hypot(dx - slot[0], dy - slot[1]));
        meanRadius[j] += std::hypot(dx, dy) / 42.0f;
        EXPECT_EQ(Sat(j).speed, 5.0f);
        EXPECT_EQ(Sat(j).aim, 0.0f);  // the owner's line: the opponent stands to the right
        EXPECT_EQ(Sat(j).state, SAT_ORBIT);
      }
    }
    for (size_t j = 0; j < 7; ++j) {
      // The loop is 2 * 5 / 0.15, about 66.7, across and passes through the slot, so no point of
      // it is farther away than that; the 1 is tolerance.
      EXPECT_LT(farthest[j], 2.0f * 5.0f / 0.15f + 1.0f) << j;
      EXPECT_NEAR(meanRadius[j], c.radius, 40.0f) << j;  // the loop passes the slot, its centre lies off it
    }
  }
}

TEST_F(SatelliteTest, OrbitMovesTwiceAsFarWhileTheOwnerDashesAndWrapsItsTimer) {
  for (i32 dash : {0, 1}) {
    SetUp();
    gPlayers[0].state = dash ? PSTATE_DASH : PSTATE_NEUTRAL;
    Sats().push_back(Make(SAT_ORBIT, 150, 0.0f, 0.0f));
    Run();
    // The dash doubles the step, not the stored speed: from x 0 the satellite reaches 10 instead
    // of 5, and speed still reads 5 afterwards.
    EXPECT_FLOAT_EQ(Sat(0).pos[0], dash ? 10.0f : 5.0f);
    EXPECT_EQ(Sat(0).timer, 0);  // above 150: back to 0, still orbiting
    EXPECT_EQ(Sat(0).speed, 5.0f);
  }
}

// Every case starts three frames before timer 0 and is followed to its first spawn, then to its
// return to orbit. Both frames are pinned exactly, so a shift by one in either fails.
TEST_F(SatelliteTest, ShotsFireAtTheirTimersAndReturnToOrbit) {
  struct Case {
    i32 state;
    i32 fireAt;
    i32 end;
    i32 bullet, heavy, effect;  // kinds expected at the firing frame (0: none)
    i32 count;
  } cases[] = {
      {SAT_SHOT, 5, 30, kBulletRosaliShot, 0, 0, 1},
      {SAT_AIMED_SHOT, 10, 30, kBulletRosaliFastShot, 0, kEffectRosaliStreak, 1},
      {SAT_RAY, 10, 50, kBulletRosaliRay, 0, kEffectRosaliStreak, 1},
      {SAT_VOLLEY_RAY, 10, 50, kBulletRosaliRayLight, 0, kEffectRosaliStreak, 1},
      {SAT_SPIN_SHOT, 10, 50, kBulletRosaliStallingShot, 0, 0, 1},
      {SAT_SPIN_HEAVY, 10, 50, 0, kHeavyBulletRosaliSpinningOrb, 0, 1},
      {SAT_CURVE_SHOT, 5, 30, 0, kHeavyBulletRosaliCurvingOrb, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    SetUp();
    Sats().push_back(Make(c.state, -3));
    i32 frames = 0;
    // The limit of 100 ends the loop for a state that never fires; the frame count below then
    // fails.
    while (gBullets.empty() && gHeavyBullets.empty() && frames < 100) {
      Run();
      ++frames;
    }
    // The timer is handled before it advances, so timers -3 to fireAt take 3 + fireAt + 1 frames:
    // nine for SAT_SHOT, which fires at 5.
    EXPECT_EQ(frames, 3 + c.fireAt + 1);
    // A kind of 0 in the table means this list must have no such object.
    EXPECT_EQ(Count(gBullets, c.bullet), c.bullet ? c.count : 0);
    EXPECT_EQ(Count(gHeavyBullets, c.heavy), c.heavy ? c.count : 0);
    if (c.effect) {
      EXPECT_EQ(Count(gEffects, c.effect), 1);
    }
    // The timer stands at fireAt + 1 here, so this run stops with it at end and the state
    // unchanged. For SAT_SHOT, 24 frames take it from 6 to 30; the next frame handles 30 and
    // returns to orbit.
    Run(c.end - c.fireAt - 1);
    EXPECT_EQ(Sat(0).state, c.state);
    Run();
    EXPECT_EQ(Sat(0).state, SAT_ORBIT);
    EXPECT_EQ(Sat(0).timer, 0);
  }
}

TEST_F(SatelliteTest, RaysLieSixHundredFiveAheadAlongTheirAngle) {
  // Both start on their firing timer, so a single frame spawns the rays.
  Sats().push_back(Make(SAT_RAY, 10, 0.0f, 0.0f));
  Sats().push_back(Make(SAT_VOLLEY_RAY, 10, 0.0f, 50.0f));
  Sat(0).moveAngle = Sat(0).aim = 1.0f;  // aimed only at timer 0: kept
  // Its aim stays 0, so a ray straight up shows that moveAngle decides the place: 50 + 605 = 655.
  Sat(1).moveAngle = kPi / 2.0f;
  Run();
  ASSERT_EQ(gBullets.size(), 2u);
  EXPECT_NEAR(gBullets[0].pos[0], CosTimes(1.0, 605.0f), 1e-3f);
  EXPECT_NEAR(gBullets[0].pos[1], SinTimes(1.0, 605.0f), 1e-3f);
  EXPECT_NEAR(gBullets[1].pos[0], 0.0f, 1e-3f);
  EXPECT_NEAR(gBullets[1].pos[1], 655.0f, 1e-3f);
}

// Even places in the list turn by +0.1 a frame, odd ones by -0.1. 3.1 becomes 3.2, passes pi and
// wraps to about -3.08; -3.1 becomes -3.2 and is kept, so code reading the aim can meet values
// below -pi.
TEST_F(SatelliteTest, SpinTurnsByParityAndWrapsOnlyAbovePi) {
  Sats().push_back(Make(SAT_SPIN_HEAVY, 0));
  Sats().push_back(Make(SAT_SPIN_HEAVY, 0));
  Sat(0).aim = 3.1f;
  Sat(1).aim = -3.1f;
  Run();
  EXPECT_FLOAT_EQ(Sat(0).aim, 3.1f + 0.1f - kTwoPi);
  EXPECT_FLOAT_EQ(Sat(1).aim, -3.1f - 0.1f);  // past -pi, not wrapped
  EXPECT_EQ(Sat(0).moveAngle, Sat(0).aim);
}

TEST_F(SatelliteTest, CurveShotDrawsTwiceAtTimerZeroAndCurvesByParity) {
  Sats().push_back(Make(SAT_CURVE_SHOT, 0, -100.0f, 0.0f));
  Sats().push_back(Make(SAT_CURVE_SHOT, 0, -100.0f, 0.0f));
  SeedRandom(77);
  // Takes the same draws in the order the satellites must: moveAngle before aim, satellite 0
  // before satellite 1. Declarators are initialised from left to right, so the order here is
  // fixed. Reseeding afterwards replays the sequence for the update.
  const f32 a0 = RandomFloat(0.2f, 1.2f), b0 = RandomFloat(0.2f, 1.2f);
  const f32 a1 = RandomFloat(0.2f, 1.2f), b1 = RandomFloat(0.2f, 1.2f);
  SeedRandom(77);
  Run();
  // The spread is taken from the line to the opponent, angle 0 here: subtracted for even places,
  // added for odd ones.
  EXPECT_EQ(Sat(0).moveAngle, 0.0f - a0);
  EXPECT_EQ(Sat(0).aim, 0.0f - b0);
  EXPECT_EQ(Sat(1).moveAngle, a1);
  EXPECT_EQ(Sat(1).aim, b1);
  // Timers 1 to 5; the shot leaves at 5.
  Run(5);
  ASSERT_EQ(gHeavyBullets.size(), 2u);
  EXPECT_EQ(gHeavyBullets[0].speedDelta, 0.025f);
  EXPECT_EQ(gHeavyBullets[1].speedDelta, -0.025f);
}

TEST_F(SatelliteTest, FlankApproachesShootsTwiceAndReturnsFast) {
  Sats().push_back(Make(SAT_FLANK, -2, -100.0f, 0.0f));
  Sat(0).speed = 20.0f;
  Sat(0).deceleration = 1.0f;
  std::vector<i32> states;
  for (i32 i = 0; i < 80; ++i) {
    Run();
    // Records a state only when it changes, so the list is the path taken and not one entry a
    // frame.
    if (states.empty() || states.back() != Sat(0).state) states.push_back(Sat(0).state);
    if (Sat(0).state == SAT_ORBIT) break;
  }
  EXPECT_EQ(states, (std::vector<i32>{SAT_FLANK, SAT_FLANK_SHOT, SAT_FLANK_2, SAT_FLANK_SHOT_2, SAT_ORBIT}));
  // The loop stopped on the frame that entered SAT_ORBIT, so these are the values handed over for
  // the return, before orbiting has slowed the satellite.
  EXPECT_EQ(Sat(0).speed, 20.0f);
  EXPECT_EQ(Sat(0).deceleration, 2.0f);
  ASSERT_EQ(Count(gBullets, kBulletRosaliFastShot), 2);
  for (const Bullet& b : gBullets) {
    EXPECT_EQ(b.damage, 40);
    EXPECT_EQ(b.knockSpeed, 4.0f);
  }
  // A glow every even timer of both approaches: -2, 0, 2, ..., 24 and 0 .. 24.
  EXPECT_EQ(Count(gEffects, kEffectRosaliGlow), 14 + 13);
}

// During the negative timers the satellite homes at its slow speed of 2; timer 0 starts the ram at
// 20. Each of the three hit areas lasts one frame, as Run clears the list before every update.
TEST_F(SatelliteTest, ChargeHomesThenRamsWithThreeHitAreas) {
  Sats().push_back(Make(SAT_CHARGE, -5, -100.0f, 0.0f));
  Sat(0).speed = 2.0f;
  std::vector<i32> hitTimers;
  for (i32 i = 0; i < 27; ++i) {
    // Read before the update, which advances the timer and may change the state, so that hits are
    // listed under the timer that made them.
    const i32 t = Sat(0).timer, state = Sat(0).state;
    Run();
    if (!gHitAreas.empty()) {
      hitTimers.push_back(t);
      EXPECT_EQ(gHitAreas[0].kind, kHitAreaRosaliStrike);
    }
    // The state is checked too, because the return counts its own timer and could also stand at 0.
    if (state == SAT_CHARGE && t == 0) {
      EXPECT_EQ(Sat(0).speed, 20.0f);
    }
  }
  EXPECT_EQ(hitTimers, (std::vector<i32>{4, 8, 12}));
  EXPECT_EQ(Sat(0).state, SAT_CHARGE_RETURN);
  EXPECT_EQ(Sat(0).deceleration, 0.2f);
  // The last frames of the return: after 29 it still holds, and the next one ends it.
  Run(29);
  EXPECT_EQ(Sat(0).state, SAT_CHARGE_RETURN);
  EXPECT_GE(Sat(0).speed, 10.0f);
  Run();
  EXPECT_EQ(Sat(0).state, SAT_ORBIT);
}

TEST_F(SatelliteTest, CrossAndRingBeamsHitOnlyOnTheirFrames) {
  struct Case {
    i32 state;
    i32 lastBeam;
    std::vector<i32> hits;
  } cases[] = {{SAT_CROSS, 30, {10, 15, 20}}, {SAT_RING, 40, {16, 24}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    SetUp();
    // Starting at 1 passes over timer 0, where a ring satellite would be moved to its place on the
    // ring, and keeps the loop's t equal to the timer handled.
    Sats().push_back(Make(c.state, 1, 0.0f, 0.0f));
    std::vector<i32> hits;
    for (i32 t = 1; t <= 45; ++t) {
      Run();
      if (t > c.lastBeam) {
        EXPECT_TRUE(gHitAreas.empty()) << t;
        continue;
      }
      ASSERT_EQ(gHitAreas.size(), 4u) << t;
      const HitArea& h = gHitAreas[0];
      EXPECT_EQ(h.kind, kHitAreaRosaliSweep);
      EXPECT_EQ(h.hitShape[2], 0.0f);
      // The beam's areas exist on every frame up to lastBeam, but their shape is zero except on
      // the hit frames. Their presence alone is therefore no sign of a hit.
      if (h.hitShape[0] != 0.0f) {
        hits.push_back(t);
        EXPECT_EQ(h.hitShape[0], 35.0f);
        EXPECT_EQ(h.hitShape[1], 15.0f);
      } else {
        EXPECT_EQ(h.hitShape[1], 0.0f) << t;
      }
      // The beam grows by a tenth a frame up to 10, holds full size, and shrinks over its last ten
      // frames. The cross, ending at 30, is at 0.5 on frame 5, 1.0 on 20, 0.5 on 25 and 0 on 30.
      const f32 scale = t < 10 ? static_cast<f32>(t) * 0.1f
                               : (t > c.lastBeam - 10 ? static_cast<f32>(c.lastBeam - t) * 0.1f : 1.0f);
      EXPECT_EQ(h.scale, scale) << t;
      EXPECT_EQ(h.alpha, 1.0f);
      // 20 ahead of the satellite along the first beam's angle.
      EXPECT_NEAR(std::hypot(h.pos[0] - Sat(0).pos[0], h.pos[1] - Sat(0).pos[1]), 20.0f, 1e-3f);
    }
    EXPECT_EQ(hits, c.hits);
    // Four Bullets 403 at 12 and 18, and a ray for the ring at 10.
    EXPECT_EQ(Count(gBullets, kBulletRosaliStallingShot), 8);
    EXPECT_EQ(Count(gBullets, kBulletRosaliRayHeavy), c.state == SAT_RING ? 1 : 0);
  }
}

TEST_F(SatelliteTest, RingGathersThenStandsOnTheRingFacingOutward) {
  FighterOf(CHAR_ROSALI).startSatellites(0);
  for (Satellite& s : Sats()) {
    s.state = SAT_RING;
    // Twenty frames of gathering come before the satellites are placed at timer 0.
    s.timer = -20;
    s.moveAngle = s.aim = 0.0f;
  }
  std::vector<f32> speeds;
  for (i32 i = 0; i < 20; ++i) {
    Run();
    speeds.push_back(Sat(0).speed);
  }
  // The speed holds at 14 for timers -20 to -11, then loses 0.5 a frame: 13.5 at -10 and 14 - 10 *
  // 0.5 = 9 at -1.
  EXPECT_EQ(speeds[0], 14.0f);
  EXPECT_EQ(speeds[9], 14.0f);
  EXPECT_EQ(speeds[10], 13.5f);
  EXPECT_EQ(speeds[19], 9.0f);
  Run();  // timer 0: placed on the ring
  for (size_t j = 0; j < 7; ++j) {
    const f32 theta = static_cast<f32>(j) * 0.8975979f;
    // The offset starts a quarter turn ahead of the slot angle, which is why the outward aim is
    // theta + pi/2: satellite 0 stands at (0, 50) and aims along pi/2. The steps are done in the
    // same precision as the expected result, since the comparison is exact.
    f32 v[2] = {0.0f, 50.0f};
    RotateVector(v, static_cast<f64>(theta));
    EXPECT_EQ(Sat(j).pos[0], gPlayers[0].x + v[0]) << j;
    EXPECT_EQ(Sat(j).pos[1], gPlayers[0].y + v[1]) << j;
    EXPECT_EQ(Sat(j).aim, theta + 1.5707964f);
    EXPECT_EQ(Sat(j).timer, 1);
  }
}

// The lunge speed is the distance divided by 12 but held to 15: 300 would give 25 and yields 15,
// while 60 gives 5 and 120 gives 10.
TEST_F(SatelliteTest, HoverWaitsThenLungesAtATwelfthOfTheDistance) {
  struct Case {
    i32 state;
    i32 wait;
    f32 distance;
    f32 speed;
    i32 damage;
    bool stopsOwner;
    i32 vanishAfter;
  } cases[] = {
      {SAT_HOVER, 100, 300.0f, 15.0f, 120, true, 100},
      {SAT_HOVER, 100, 60.0f, 5.0f, 120, true, 100},
      {SAT_HOVER_SHORT, 20, 120.0f, 10.0f, 40, false, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    SetUp();
    gPlayers[0].charId = CHAR_PIM;
    // Places the opponent level with the satellite at the wanted distance, so the lunge's aim is
    // 0.
    gPlayers[1].x = -100.0f + c.distance;
    Sats().push_back(Make(c.state, 0, -100.0f, 0.0f));
    Sat(0).reserved0 = 9999;
    // Handles timers 0 to wait - 1; the frame after it handles wait itself and starts the lunge,
    // whose state number is one above its hover state.
    Run(c.wait);
    EXPECT_EQ(Sat(0).state, c.state);
    Run();
    EXPECT_EQ(Sat(0).state, c.state + 1);
    EXPECT_EQ(Sat(0).timer, 0);
    EXPECT_EQ(Sat(0).speed, c.speed);
    EXPECT_EQ(Sat(0).aim, 0.0f);
    // A speed the owner would not have by chance, to tell whether the lunge stops the owner or
    // leaves the speed alone.
    gPlayers[0].moveSpeed = 9.0;
    Run(10);
    EXPECT_TRUE(gHitAreas.empty());
    Run();  // lunge timer 10
    ASSERT_EQ(gHitAreas.size(), 1u);
    EXPECT_EQ(gHitAreas[0].kind, kHitAreaPimPunch);
    EXPECT_EQ(gHitAreas[0].damage, c.damage);
    EXPECT_EQ(Count(gEffects, kEffectPimSwingFlash), 3);
    EXPECT_EQ(gPlayers[0].moveSpeed, c.stopsOwner ? 0.0 : 9.0);
    // Eleven lunge frames have run, so this one ends with the timer at vanishAfter and the lunge
    // still on; one more frame starts the vanishing.
    Run(c.vanishAfter - 11);
    EXPECT_EQ(Sat(0).state, c.state + 1);
    Run();
    EXPECT_EQ(Sat(0).state, SAT_VANISH);
    // Vanishing handles timers 0 to 18 here; the frame that handles 19 takes the satellite out of
    // the list.
    Run(19);
    EXPECT_EQ(Sats().size(), 1u);
    Run();
    EXPECT_TRUE(Sats().empty());
  }
}

// Each frame moves first and then takes off 0.5, whatever the deceleration field says. 0.3 moves
// to x 0.3 and falls to -0.2; the next frame steps back to 0.1 and a speed already below zero
// becomes exactly 0.
TEST_F(SatelliteTest, LungeSpeedFallsPastZeroOnce) {
  Sats().push_back(Make(SAT_LUNGE, 20, 0.0f, 0.0f));
  Sat(0).speed = 0.3f;
  Run();
  EXPECT_FLOAT_EQ(Sat(0).pos[0], 0.3f);
  EXPECT_FLOAT_EQ(Sat(0).speed, -0.2f);
  Run();
  EXPECT_FLOAT_EQ(Sat(0).pos[0], 0.1f);
  EXPECT_EQ(Sat(0).speed, 0.0f);
}

// The walk must not advance after a removal, or the satellite that slid into the freed place would
// miss its frame. Two removals in a row show this, and timers going from 0 to 1 and 3 to 4 show
// that the others ran exactly once.
TEST_F(SatelliteTest, ARemovedSatelliteLetsTheNextRunInTheSameFrame) {
  Sats().push_back(Make(SAT_VANISH, 19));
  Sats().push_back(Make(SAT_VANISH, 19));
  Sats().push_back(Make(SAT_HOVER_SHORT, 0));
  Sats().push_back(Make(SAT_VANISH, 3));
  Run();
  ASSERT_EQ(Sats().size(), 2u);
  EXPECT_EQ(Sat(0).state, SAT_HOVER_SHORT);
  EXPECT_EQ(Sat(0).timer, 1);
  EXPECT_EQ(Sat(1).timer, 4);
}

TEST_F(SatelliteTest, AStateOutsideTheTableDoesNothing) {
  for (i32 state : {0, 299, 310, 413, 599, 601}) {
    SetUp();
    Sats().push_back(Make(state, 7, 3.0f, 4.0f));
    // A copy for comparing every byte, so that even a timer step or a small move in an ignored
    // state is noticed.
    const Satellite before = Sat(0);
    Run(5);
    EXPECT_EQ(memcmp(&before, &Sat(0), sizeof before), 0) << state;
    EXPECT_TRUE(gBullets.empty() && gEffects.empty() && gHeavyBullets.empty());
  }
}

// The place on the circle is computed from gBattleFrame, the satellite's index and the number
// left, not from its speed, which is 0 here. Nothing is stored to keep the spacing, so it adjusts
// as soon as one is removed.
TEST_F(SatelliteTest, CirclingSatellitesKeepEqualSpacingAndTurnADegreeAFrame) {
  for (i32 k = 0; k < 3; ++k) {
    Satellite s = Make(SAT_CIRCLE, 0, -90.0f, 5.0f);
    s.reserved0 = 9999;
    s.speed = s.deceleration = 0.0f;
    Sats().push_back(s);
  }
  auto angleOf = [](size_t j) { return AngleOf(Sat(j).pos[1] - gPlayers[0].y, Sat(j).pos[0] - gPlayers[0].x); };
  gBattleFrame = 30;
  Run();
  for (size_t j = 0; j < 3; ++j) {
    EXPECT_NEAR(std::hypot(Sat(j).pos[0] - gPlayers[0].x, Sat(j).pos[1] - gPlayers[0].y), 50.0f, 1e-3f);
    // At frame 30 the three stand at 30, 150 and 270 degrees; the last wraps to -90 to match the
    // range of AngleOf.
    f32 want = static_cast<f32>(j) * (kTwoPi / 3.0f) + 30.0f * 0.017453292f;
    WrapAngleF(&want);
    EXPECT_NEAR(angleOf(j), want, 1e-4f) << j;
  }
  gBattleFrame = 31;
  const f32 before = angleOf(0);
  Run();
  EXPECT_NEAR(angleOf(0) - before, 0.017453292f, 1e-5f);
  // The first one spent: the other two stand half a turn apart at once.
  Sats().erase(0);
  Run();
  f32 apart = angleOf(1) - angleOf(0);
  // Half a turn can come out near +pi or -pi, so the difference is wrapped and its sign dropped.
  WrapAngleF(&apart);
  EXPECT_NEAR(std::fabs(apart), kPi, 1e-4f);
  // The timer runs to 200, then cycles through 101..200.
  Sat(0).timer = 199;
  // The first frame brings 199 to 200, the second goes past it and drops back to 101 instead of 0.
  Run(2);
  EXPECT_EQ(Sat(0).timer, 101);
  // At 360 frames the turn starts over.
  gBattleFrame = 360;
  Run();
  EXPECT_NEAR(angleOf(0), 0.0f, 1e-4f);
}

}  // namespace
