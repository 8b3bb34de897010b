// Rosali's actions: a scripted battle against an idle opponent that visits
// every action and, through her commands, every state of her satellites,
// with what each one spawns; her action selection, her commands' reach and
// the end of her satellites at her defeat.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/fighter.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "fighters/rosali.h"
#include "fighters/satellites.h"
#include "tests/fighter_script.h"

namespace {

class RosaliScript : public script::FighterScript {
 protected:
  void SetUp() override {
    StartFighting(CHAR_ROSALI);
    FighterOf(CHAR_ROSALI).startSatellites(0);
  }

  // Stands her still with idle satellites, facing the opponent 160 units away.
  void Reset(f32 gauge = 0.0f) {
    PlayerRecord& r = gPlayers[0];
    r.state = PSTATE_NEUTRAL;
    r.stateTimer = 0;
    r.moveSpeed = 0.0;
    r.invincibleTimer = 0;
    r.x = -100.0f;
    r.y = 0.0f;
    r.heat = 0.0f;
    gPlayers[1].x = 60.0f;
    gPlayers[1].y = 0.0f;
    gPlayers[1].state = PSTATE_NEUTRAL;
    for (Satellite& s : r.satellites) {
      s.state = SAT_ORBIT;
      s.timer = 0;
    }
    Frames(2, 0);
    r.gauge = gauge;
    ClearLists();
    Forget();
  }
  static std::vector<i32> SatStates() {
    std::vector<i32> out;
    for (const Satellite& s : gPlayers[0].satellites) out.push_back(s.state);
    return out;
  }
  static bool AllIdle() {
    const auto v = SatStates();
    return std::all_of(v.begin(), v.end(), [](i32 s) { return s == SAT_ORBIT; });
  }
};

TEST_F(RosaliScript, EveryActionAndEverySatelliteState) {
  std::set<i32> visited, satVisited;
  auto done = [&] {
    for (i32 i = 0; i < 200 && !AllIdle(); ++i) Frame(0);
    visited.insert(states.begin(), states.end());
    satVisited.insert(satStates.begin(), satStates.end());
    EXPECT_TRUE(AllIdle());
  };

  // 48: a tapped SHOT sends the idle satellites one by one; satellite j
  // fires 15 + 5 j frames after stateTimer 11.
  Reset();
  Frame(PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, ROSALI_SHOT);
  EXPECT_FLOAT_EQ(gPlayers[0].gauge, 0.03f);
  Frames(12, 0);  // the handler has run at stateTimer 0 to 11
  EXPECT_EQ(SatStates(), std::vector<i32>(7, SAT_SHOT));
  for (size_t j = 0; j < 7; ++j) EXPECT_EQ(gPlayers[0].satellites[j].timer, -10 - 5 * static_cast<i32>(j) + 1);
  std::vector<i32> fired;
  for (i32 i = 1; i <= 60; ++i) {
    const size_t before = bullets.size();
    Frame(0);
    if (bullets.size() > before) fired.push_back(i);
  }
  EXPECT_EQ(fired, (std::vector<i32>{15, 20, 25, 30, 35, 40, 45}));
  EXPECT_EQ(Count(bullets, kBulletRosaliShot), 7u);
  EXPECT_EQ(gPlayers[0].state, PSTATE_NEUTRAL);
  done();

  // 49: SHOT still held at stateTimer 10; at 15 all seven fire together 9
  // frames later along her aim.
  Reset();
  Frames(17, PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, ROSALI_AIMED_VOLLEY);
  EXPECT_EQ(SatStates(), std::vector<i32>(7, SAT_AIMED_SHOT));
  Frames(8, 0);
  EXPECT_EQ(Count(bullets, kBulletRosaliFastShot), 0u);
  Frame(0);
  EXPECT_EQ(Count(bullets, kBulletRosaliFastShot), 7u);
  for (const Bullet& b : bullets) EXPECT_EQ(b.angle, gPlayers[0].aim);
  EXPECT_EQ(Count(effects, kEffectRosaliStreak), 7u);
  Frames(40, 0);
  done();

  // 55: a tapped SUB: curving shots from the idle satellites at stateTimer 15.
  Reset();
  Frame(PAD_SUB);
  EXPECT_EQ(gPlayers[0].state, ROSALI_SUB_SHOT);
  EXPECT_FLOAT_EQ(gPlayers[0].gauge, 0.03f);
  Frames(60, 0);
  ASSERT_EQ(Count(heavy, kHeavyBulletRosaliCurvingOrb), 7u);
  for (size_t j = 0; j < 7; ++j) EXPECT_EQ(heavy[j].speedDelta, j % 2 == 0 ? 0.025f : -0.025f) << j;
  done();

  // 50: SUB held at stateTimer 10 spins them, three heavy bullets each.
  Reset();
  Frames(12, PAD_SUB);
  EXPECT_EQ(gPlayers[0].state, ROSALI_SPIN_BARRAGE);
  Frames(80, 0);
  EXPECT_EQ(Count(heavy, kHeavyBulletRosaliSpinningOrb), 21u);
  done();

  // 52 and 53: SUB with ALT sends satellites 2 and 5; SUB still held at
  // stateTimer 18 sends 3 and 6 as well. Each rams with three hit areas.
  Reset();
  Frame(PAD_ALT | PAD_SUB);
  EXPECT_EQ(gPlayers[0].state, ROSALI_CHARGE);
  EXPECT_FLOAT_EQ(gPlayers[0].gauge, 0.04f);
  Frames(6, PAD_SUB);
  EXPECT_EQ(SatStates(),
            (std::vector<i32>{SAT_ORBIT, SAT_ORBIT, SAT_CHARGE, SAT_ORBIT, SAT_ORBIT, SAT_CHARGE, SAT_ORBIT}));
  Frames(17, PAD_SUB);
  EXPECT_EQ(gPlayers[0].state, ROSALI_CHARGE_2);
  EXPECT_EQ(gPlayers[0].satellites[3].state, SAT_CHARGE);
  EXPECT_EQ(gPlayers[0].satellites[6].state, SAT_CHARGE);
  Frames(100, 0);
  EXPECT_EQ(Hitting(kHitAreaRosaliStrike), 12u);
  done();

  // 54: SHOT with DASH: every satellite spins out three Bullets 403.
  Reset();
  Frame(PAD_DASH | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, ROSALI_DASH_SHOT);
  EXPECT_FLOAT_EQ(gPlayers[0].gauge, 0.04f);
  Frames(10, 0);
  const f32 heat = gPlayers[0].heat;
  Frame(0);  // stateTimer 10; the frame's own decay first
  EXPECT_FLOAT_EQ(gPlayers[0].heat, heat - 0.01f + 0.2f);
  Frames(80, 0);
  EXPECT_EQ(Count(bullets, kBulletRosaliStallingShot), 21u);
  done();

  // 46: HYPER alone: the rays one after another, each 605 ahead.
  Reset(1.0f);
  Frame(PAD_HYPER);
  EXPECT_EQ(gPlayers[0].state, ROSALI_RAY_BARRAGE);
  EXPECT_EQ(gPlayers[0].gauge, 0.0f);
  Frame(0);
  EXPECT_EQ(gPlayers[0].invincibleTimer, 100);
  Frames(130, 0);
  EXPECT_EQ(Count(bullets, kBulletRosaliRay), 7u);
  EXPECT_EQ(Count(effects, kEffectSharedAura), 1u);
  EXPECT_EQ(Count(effects, kEffectSharedStreak) + Count(effects, kEffectSharedStreakFast), 20u);
  done();

  // 51: with ALT, the flank: two approaches, two shots of damage 40 each.
  Reset(1.0f);
  Frame(PAD_HYPER | PAD_ALT);
  EXPECT_EQ(gPlayers[0].state, ROSALI_FLANK);
  Frames(120, 0);
  EXPECT_EQ(Count(bullets, kBulletRosaliFastShot), 14u);
  for (const Bullet& b : bullets) EXPECT_EQ(b.damage, 40);
  done();

  // 56: with SUB, the cross: beams that hit three times and Bullets 403.
  Reset(1.0f);
  Frame(PAD_HYPER | PAD_SUB);
  EXPECT_EQ(gPlayers[0].state, ROSALI_CROSS);
  Frames(80, 0);
  EXPECT_EQ(Hitting(kHitAreaRosaliSweep), 7u * 3u * 4u);
  EXPECT_EQ(Count(bullets, kBulletRosaliStallingShot), 7u * 8u);
  done();

  // 57: with DASH, seven rays side by side along her aim of stateTimer 10.
  Reset(1.0f);
  Frame(PAD_HYPER | PAD_DASH);
  EXPECT_EQ(gPlayers[0].state, ROSALI_VOLLEY_RAY);
  Frames(80, 0);
  ASSERT_EQ(Count(bullets, kBulletRosaliRayLight), 7u);
  for (const Bullet& b : bullets) EXPECT_EQ(b.angle, bullets[0].angle);
  done();

  // 58: the 3.0 special: a ring that beams, rays and shoots.
  Reset(3.0f);
  Frame(PAD_HYPER | PAD_SUB | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, ROSALI_HYPER);
  EXPECT_EQ(gPlayers[0].invincibleTimer, -100);
  EXPECT_EQ(SatStates(), std::vector<i32>(7, SAT_RING));
  EXPECT_EQ(Count(effects, kEffectSharedStreak) + Count(effects, kEffectSharedStreakFast), 8u);
  Frames(90, 0);
  EXPECT_EQ(Count(effects, kEffectSharedStreak) + Count(effects, kEffectSharedStreakFast), 80u);
  EXPECT_EQ(Count(bullets, kBulletRosaliRayHeavy), 7u);
  EXPECT_EQ(Hitting(kHitAreaRosaliSweep), 7u * 2u * 4u);
  EXPECT_EQ(gPlayers[0].state, PSTATE_NEUTRAL);
  done();

  for (i32 id : {46, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58})
    EXPECT_TRUE(visited.count(id)) << "action " << id << " never ran";
  EXPECT_FALSE(visited.count(47));
  for (i32 s : {300, 301, 302, 303, 304, 305, 306, 320, 321, 322, 323, 330, 331, 340, 350, 360})
    EXPECT_TRUE(satVisited.count(s)) << "satellite state " << s << " never reached";
}

TEST_F(RosaliScript, CommandsSkipBusySatellites) {
  // The charge sends 2 and 5; a shot right after it reaches only the idle.
  Reset();
  Frame(PAD_ALT | PAD_SUB);
  Frames(31, 0);
  ASSERT_EQ(gPlayers[0].state, PSTATE_NEUTRAL);
  const i32 s2 = gPlayers[0].satellites[2].state, s5 = gPlayers[0].satellites[5].state;
  EXPECT_TRUE(s2 == SAT_CHARGE || s2 == SAT_CHARGE_RETURN);
  EXPECT_TRUE(s5 == SAT_CHARGE || s5 == SAT_CHARGE_RETURN);
  Frame(PAD_SHOT);
  Frames(12, 0);
  const auto states = SatStates();
  for (size_t j : {0u, 1u, 3u, 4u, 6u}) EXPECT_EQ(states[j], SAT_SHOT) << j;
  EXPECT_NE(states[2], SAT_SHOT);
  EXPECT_NE(states[5], SAT_SHOT);

  // A second charge while 2 and 5 still charge leaves them alone.
  Reset();
  Frame(PAD_ALT | PAD_SUB);
  Frames(30, 0);
  Frame(PAD_ALT | PAD_SUB);
  Frames(6, 0);  // the command at stateTimer 5
  for (size_t j : {2u, 5u}) {
    EXPECT_EQ(gPlayers[0].satellites[j].state, SAT_CHARGE_RETURN) << j;
    EXPECT_GT(gPlayers[0].satellites[j].timer, 0) << j;
  }

  // Those in SAT_ORBIT only: a busy satellite leaves its place in the
  // sequence empty.
  Reset();
  gPlayers[0].satellites[3].state = SAT_SPIN_SHOT;
  gPlayers[0].satellites[3].timer = 0;
  Frame(PAD_SUB);
  Frames(16, 0);
  EXPECT_EQ(gPlayers[0].satellites[3].state, SAT_SPIN_SHOT);
  EXPECT_EQ(gPlayers[0].satellites[2].state, SAT_CURVE_SHOT);
}

TEST_F(RosaliScript, SelectionAndSpecialChoices) {
  struct Case {
    const char* name;
    PadWord word;
    f32 gauge;
    i32 state;
    f32 gaugeAfter;
  } cases[] = {
      {"SHOT and SUB together: the shot", PAD_SHOT | PAD_SUB, 0.0f, ROSALI_SHOT, 0.03f},
      {"SUB with ALT: the charge", PAD_SUB | PAD_ALT, 0.0f, ROSALI_CHARGE, 0.04f},
      {"SHOT with DASH", PAD_SHOT | PAD_DASH, 0.0f, ROSALI_DASH_SHOT, 0.04f},
      {"SPECIAL beats SHOT", PAD_SPECIAL | PAD_SHOT, 0.5f, PSTATE_HALF_SPECIAL, 0.0f},
      {"SPECIAL short of gauge", PAD_SPECIAL | PAD_SHOT, 0.4f, ROSALI_SHOT, 0.43f},
      {"HYPER with ALT", PAD_HYPER | PAD_ALT, 1.5f, ROSALI_FLANK, 0.5f},
      {"HYPER with DASH and ALT: DASH wins", PAD_HYPER | PAD_DASH | PAD_ALT, 1.5f, ROSALI_VOLLEY_RAY, 0.5f},
      {"HYPER with SUB, DASH and ALT: SUB wins", PAD_HYPER | PAD_SUB | PAD_DASH | PAD_ALT, 1.5f, ROSALI_CROSS, 0.5f},
      {"HYPER, SUB and SHOT with 3.0", PAD_HYPER | PAD_SUB | PAD_SHOT, 3.0f, ROSALI_HYPER, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(c.gauge);
    Frame(c.word);
    EXPECT_EQ(gPlayers[0].state, c.state);
    EXPECT_FLOAT_EQ(gPlayers[0].gauge, c.gaugeAfter);
  }
}

TEST_F(RosaliScript, DashCancelsRunAtMirelasSpeed) {
  struct Case {
    PadWord start;
    i32 cancelAfter;
  } cases[] = {{PAD_SHOT, 18}, {PAD_SUB, 20}};
  for (const Case& c : cases) {
    Reset();
    Frame(c.start);
    Frames(c.cancelAfter - 1, 0);
    Frame(PAD_DASH);  // stateTimer cancelAfter after the step: not yet
    EXPECT_NE(gPlayers[0].state, PSTATE_DASH);
    Frame(0);
    Frame(PAD_DASH);
    EXPECT_EQ(gPlayers[0].state, PSTATE_DASH);
    EXPECT_EQ(gPlayers[0].moveSpeed, 13.0);
  }
  // From neutral her own dash: 10.0, less the frame's decay.
  Reset();
  Frame(PAD_DASH);
  EXPECT_EQ(gPlayers[0].moveSpeed, static_cast<f64>(10.0f - 0.8f));
}

TEST_F(RosaliScript, AimedVolleyInTheWideFormationAimsEachSatellite) {
  // ALT exactly held the frame before the shot: fighterMode 1 then, and the
  // command starts at timer 0 (each satellite turns to the opponent first).
  Reset();
  Frames(3, PAD_ALT);
  EXPECT_EQ(gPlayers[0].fighterMode, 1);
  Frame(PAD_ALT | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].fighterMode, 1);
  Frames(16, PAD_SHOT);
  ASSERT_EQ(gPlayers[0].state, ROSALI_AIMED_VOLLEY);
  Frames(9, 0);
  EXPECT_EQ(Count(bullets, kBulletRosaliFastShot), 0u);
  Frame(0);
  ASSERT_EQ(Count(bullets, kBulletRosaliFastShot), 7u);
  std::set<f32> angles;
  for (const Bullet& b : bullets) angles.insert(b.angle);
  EXPECT_GT(angles.size(), 1u);  // each at the opponent from its own place
}

TEST_F(RosaliScript, DefeatEmptiesTheListAtStateTimer180) {
  Reset();
  gPlayers[0].state = PSTATE_DOWN;
  gPlayers[0].stateTimer = 0;
  gPlayers[0].life = 0;
  for (i32 t = 0; t < 180; ++t) {
    FighterOf(CHAR_ROSALI).control(0);
    UpdateSatellites(0);
  }
  EXPECT_EQ(gPlayers[0].stateTimer, 180);
  EXPECT_EQ(gPlayers[0].satellites.size(), 7u);
  FighterOf(CHAR_ROSALI).control(0);
  EXPECT_TRUE(gPlayers[0].satellites.empty());
  EXPECT_EQ(gPlayers[0].stateTimer, 181);
  UpdateSatellites(0);  // nothing to run
  EXPECT_TRUE(gPlayers[0].satellites.empty());
}

}  // namespace
