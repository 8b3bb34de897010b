// The per-player update and the battle end's rules that read the records:
// shared timers, practice and difficulty bookkeeping, the arena, the
// winner and the time bonus.
#include <gtest/gtest.h>

#include <cmath>

#include "app/game.h"
#include "battle/battle_end.h"
#include "battle/battle_scene.h"
#include "battle/hit_codes.h"
#include "battle/player.h"
#include "core/game.h"
#include "fighters/fighter_common.h"

namespace {
class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WireGame();
    gGameMode = MODE_VERSUS;
    gDifficulty = DIFFICULTY_NORMAL;
    gPlayers[0].charId = gPlayers[1].charId = CHAR_EKU;
    gPlayers[0].colour = gPlayers[1].colour = 0;
    ResetBattleState();
  }
};
}  // namespace

TEST_F(PlayerTest, OutsideTheArenaEndsOnTheCircleOnTheSameRay) {
  const f32 points[][2] = {{400.0f, 300.0f}, {-1000.0f, 1.0f}, {0.0f, -376.0f}, {265.2f, 265.2f}};
  for (const auto& pt : points) {
    gPlayers[0].x = pt[0];
    gPlayers[0].y = pt[1];
    UpdatePlayer(0);
    const double a = std::atan2(static_cast<double>(pt[1]), static_cast<double>(pt[0]));
    EXPECT_EQ(gPlayers[0].x, static_cast<f32>(375.0 * std::cos(a)));
    EXPECT_EQ(gPlayers[0].y, static_cast<f32>(375.0 * std::sin(a)));
    EXPECT_NEAR(std::hypot(gPlayers[0].x, gPlayers[0].y), 375.0, 1e-3);
  }
  gPlayers[0].x = 374.0f;
  gPlayers[0].y = 0.0f;
  UpdatePlayer(0);
  EXPECT_EQ(gPlayers[0].x, 374.0f);
}

TEST_F(PlayerTest, PracticeRefillsLifeAndGauge) {
  gGameMode = MODE_PRACTICE;
  PlayerRecord& r = gPlayers[0];
  r.gauge = 2.98f;
  r.life = 5995;
  r.shownLife = 5995;
  UpdatePlayer(0);
  EXPECT_EQ(r.gauge, 2.98f + 0.05f);
  EXPECT_GT(r.gauge, 3.0f);
  EXPECT_EQ(r.life, 6000);
  EXPECT_EQ(r.shownLife, 6000);
  // In hit-stun no life comes back, the gauge still does.
  r.state = PSTATE_HIT;
  r.life = 3000;
  r.gauge = 1.0f;
  UpdatePlayer(0);
  EXPECT_EQ(r.life, 3000);
  EXPECT_EQ(r.gauge, 1.05f);
  // Outside practice neither.
  gGameMode = MODE_VERSUS;
  r.state = PSTATE_NEUTRAL;
  UpdatePlayer(0);
  EXPECT_EQ(r.life, 3000);
  EXPECT_EQ(r.gauge, 1.05f);
}

TEST_F(PlayerTest, HardDifficultyFeedsOnlyPlayerTwosGauge) {
  gDifficulty = DIFFICULTY_HARD;
  gPlayers[1].state = PSTATE_HIT;
  UpdatePlayer(0);
  UpdatePlayer(1);
  EXPECT_EQ(gPlayers[0].gauge, 0.0f);
  EXPECT_EQ(gPlayers[1].gauge, 0.001f);
  gPlayers[1].life = 2000;
  gPlayers[1].gauge = 0.0f;
  UpdatePlayer(1);
  EXPECT_EQ(gPlayers[1].gauge, 0.001f + 0.001f);
  gPlayers[1].life = 2001;
  gPlayers[1].gauge = 0.0f;
  UpdatePlayer(1);
  EXPECT_EQ(gPlayers[1].gauge, 0.001f);
}

TEST_F(PlayerTest, SharedTimers) {
  PlayerRecord& r = gPlayers[0];
  // No fighter: only the shared timers run.
  r.charId = CHAR_NONE;
  r.clock = 9999;
  UpdatePlayer(0);
  EXPECT_EQ(r.clock, 10000);
  UpdatePlayer(0);
  EXPECT_EQ(r.clock, 1);

  r.life = 5998;
  r.shownLife = 6000;
  UpdatePlayer(0);
  EXPECT_EQ(r.shownLife, 5998);
  r.shownLife = 6000;
  r.life = 5000;
  UpdatePlayer(0);
  EXPECT_EQ(r.shownLife, 5996);

  for (i32 start : {-130, 100}) {
    r.invincibleTimer = start;
    i32 n = 0;
    while (r.invincibleTimer != 0 && n < 1000) {
      UpdatePlayer(0);
      ++n;
    }
    EXPECT_EQ(n, std::abs(start));
  }

  r.comboTimer = -99;
  UpdatePlayer(0);
  EXPECT_EQ(r.comboTimer, -101);
  UpdatePlayer(0);
  EXPECT_EQ(r.comboTimer, -101);

  r.phase = 60000;
  UpdatePlayer(0);
  EXPECT_EQ(r.phase, 63000 - 62830);

  // Heat falls outside hit-stun, never below 0, and is capped at 3.0.
  r.heat = 0.005f;
  UpdatePlayer(0);
  EXPECT_EQ(r.heat, 0.0f);
  r.heat = 3.5f;
  UpdatePlayer(0);
  EXPECT_EQ(r.heat, 3.0f);
  r.state = PSTATE_HIT;
  r.heat = 1.0f;
  UpdatePlayer(0);
  EXPECT_EQ(r.heat, 1.0f);
}

TEST_F(PlayerTest, InactiveOrUnknownFighters) {
  gPlayers[0].active = 0;
  gPlayers[0].clock = 5;
  UpdatePlayer(0);
  EXPECT_EQ(gPlayers[0].clock, 5);
  // An id outside 1..8 runs no control, but the shared timers still run.
  for (i32 id : {0, 9, -3, 1000}) {
    gPlayers[1].charId = id;
    gPlayers[1].clock = 0;
    gPlayers[1].life = 0;
    UpdatePlayer(1);
    DrawFighter(1);
    EXPECT_EQ(gPlayers[1].clock, 1);
    EXPECT_EQ(gPlayers[1].state, PSTATE_NEUTRAL);
  }
}

// The collision pass puts a fighter whose life is gone down; every fighter
// then counts its stateTimer, which the knock-out test waits for.
TEST_F(PlayerTest, DefeatedFighterCountsItsStateTimer) {
  for (i32 id = 1; id <= 8; ++id) {
    gPlayers[0].charId = id;
    gPlayers[0].state = PSTATE_DOWN;
    gPlayers[0].stateTimer = 0;
    gPlayers[0].life = 0;
    for (i32 i = 0; i < 50; ++i) UpdatePlayer(0);
    EXPECT_EQ(gPlayers[0].state, PSTATE_DOWN) << id;
    EXPECT_EQ(gPlayers[0].stateTimer, 50) << id;
  }
}

TEST_F(PlayerTest, RecordKeepsItsSatellitesApart) {
  gPlayers[0].satellites.clear();
  gPlayers[1].satellites.clear();
  gPlayers[1].satellites.push_back(Satellite{});
  EXPECT_EQ(gPlayers[0].satellites.size(), 0u);
  EXPECT_EQ(gPlayers[1].satellites.size(), 1u);
  gPlayers[1].satellites.erase(0);
  EXPECT_TRUE(gPlayers[1].satellites.empty());
}

// The motion step and the aim at the opponent take their cosine, sine and
// arctangent at full precision and round each product once: on these values
// the float overloads land one unit away.
TEST_F(PlayerTest, MotionAndAimUseFullPrecisionTrigonometry) {
  PlayerRecord& me = gPlayers[0];
  me.x = me.y = 0.0f;
  me.moveAngle = 0.000628318;
  me.moveSpeed = 12.2;
  MotionStep(0);
  EXPECT_EQ(me.x, 12.199996948f);

  me.x = me.y = 0.0f;
  gPlayers[1].x = 248.31006f;
  gPlayers[1].y = 345.81665f;
  AimAtOpponent(0);
  EXPECT_EQ(me.aim, 0.94806558f);
}

// A copied or a fresh record holds a list of its own: writing it never
// reaches a live player's satellites.
TEST_F(PlayerTest, CopiedAndFreshRecordsOwnTheirSatellites) {
  gPlayers[0].satellites.clear();
  gPlayers[1].satellites.clear();
  Satellite s{};
  s.timer = 7;
  gPlayers[0].satellites.push_back(s);

  PlayerRecord copy = gPlayers[0];
  ASSERT_EQ(copy.satellites.size(), 1u);
  EXPECT_EQ(copy.satellites[0].timer, 7);
  copy.satellites.push_back(s);
  copy.satellites[0].timer = 99;
  EXPECT_EQ(gPlayers[0].satellites.size(), 1u);
  EXPECT_EQ(gPlayers[0].satellites[0].timer, 7);

  PlayerRecord fresh{};
  EXPECT_TRUE(fresh.satellites.empty());
  fresh.satellites.push_back(s);
  fresh.satellites.clear();
  EXPECT_EQ(gPlayers[0].satellites.size(), 1u);
  EXPECT_TRUE(gPlayers[1].satellites.empty());

  // Assigning a record takes the other's satellites as values.
  gPlayers[1] = copy;
  EXPECT_EQ(gPlayers[1].satellites.size(), 2u);
  copy.satellites.clear();
  EXPECT_EQ(gPlayers[1].satellites.size(), 2u);
  gPlayers[1].satellites.clear();
}

TEST(BattleEnd, WinnerByLifeThenComboDamageThenHits) {
  struct Case {
    i32 life[2], damage[2], hits[2];
    i32 winner;
  };
  const Case cases[] = {
      {{3000, 2999}, {0, 900}, {0, 50}, 0}, {{2999, 3000}, {900, 0}, {50, 0}, 1}, {{100, 100}, {501, 500}, {0, 9}, 0},
      {{100, 100}, {500, 501}, {9, 0}, 1},  {{100, 100}, {500, 500}, {10, 9}, 0}, {{100, 100}, {500, 500}, {9, 10}, 1},
      {{100, 100}, {500, 500}, {9, 9}, 1},  {{0, 0}, {0, 0}, {0, 0}, 1},
  };
  for (const Case& c : cases) {
    for (i32 p = 0; p < 2; ++p) {
      gPlayers[p].life = c.life[p];
      gPlayers[p].bestComboDamage = c.damage[p];
      gPlayers[p].bestComboHits = c.hits[p];
    }
    EXPECT_EQ(DecideWinner(), c.winner) << c.life[0] << " " << c.damage[0] << " " << c.hits[0];
  }
}

TEST(BattleEnd, TimeBonus) {
  const i32 cases[][2] = {{0, 10000},  {201, 10000}, {1534, 10000}, {1535, 9999}, {1536, 9998},
                          {7867, 501}, {8000, 302},  {8134, 101},   {8135, 0},    {20000, 0}};
  for (const auto& c : cases) EXPECT_EQ(ComputeTimeBonus(c[0]), c[1]) << c[0];
}
