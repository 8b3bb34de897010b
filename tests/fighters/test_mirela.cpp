// Mirela's actions: a scripted sequence through every one of them with what
// each spawns, her strike's follow-up timing and her special dash's
// invincibility.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "battle/hit_codes.h"
#include "fighters/mirela.h"
#include "tests/fighter_script.h"

namespace {

// Mirela against an idle Mirela.
class MirelaScript : public script::FighterScript {
 protected:
  void SetUp() override { Start(CHAR_MIRELA); }
};

TEST_F(MirelaScript, EveryActionAndWhatItSpawns) {
  std::set<i32> visited;
  auto done = [&] { visited.insert(states.begin(), states.end()); };

  // 7: a tapped SHOT fires one 101 at stateTimer 14.
  Reset();
  Frame(PAD_SHOT);
  Frames(40, 0);
  EXPECT_EQ(Count(bullets, 101), 1u);
  EXPECT_EQ(gPlayers[0].state, PSTATE_NEUTRAL);
  done();

  // 8: SHOT with DASH held: three 102.
  Reset();
  Frame(PAD_DASH);
  Frame(PAD_DASH | PAD_SHOT);
  Frames(50, PAD_DASH);
  EXPECT_TRUE(states.count(MIRELA_DASH_SHOT));
  EXPECT_EQ(Count(bullets, 102), 3u);
  done();

  // 9: SHOT held turns the shot into the charge; released, Bullet 103.
  Reset();
  Frames(60, PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, MIRELA_CHARGE_SHOT);
  EXPECT_GE(gPlayers[0].stateTimer, 30);
  EXPECT_LT(gPlayers[0].stateTimer, 40);
  Frame(0);
  EXPECT_EQ(Count(bullets, 103), 1u);
  EXPECT_EQ(gPlayers[0].stateTimer, 101);
  EXPECT_FALSE(gSparks.empty());
  // 20: SUB pressed after the shot while the opponent reels from 103.
  gPlayers[1].state = PSTATE_HIT;
  gPlayers[1].lastHitCode = HitCode(HIT_CODE_BULLET, 103);
  Frame(PAD_SUB);
  EXPECT_EQ(gPlayers[0].state, MIRELA_RUSH_FOLLOW_UP);
  EXPECT_EQ(gPlayers[0].stateTimer, 8);
  gPlayers[1].state = PSTATE_NEUTRAL;
  gPlayers[1].x = gPlayers[0].x + 60.0f;
  Frames(30, 0);
  EXPECT_EQ(Count(areas, 122), 1u);
  done();

  // 10, 11, 12: the strike chain with SHOT pressed and ALT held.
  Reset();
  Frame(PAD_ALT | PAD_SHOT);
  Frames(11, PAD_ALT);
  Frame(PAD_ALT | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, MIRELA_STRIKE_2);
  Frames(11, PAD_ALT);
  Frame(PAD_ALT | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, MIRELA_STRIKE_3);
  Frames(45, 0);
  EXPECT_EQ(Count(areas, 101), 2u);
  EXPECT_EQ(Count(areas, 102), 1u);
  for (const HitArea& h : areas) {
    if (h.kind == 102) {
      EXPECT_EQ(h.damage, 120);
      EXPECT_EQ(h.knockSpeed, 16.0f);
    }
  }
  EXPECT_TRUE(std::any_of(areas.begin(), areas.end(),
                          [](const HitArea& h) { return h.kind == 101 && h.damage == 40 && h.knockSpeed == 2.0f; }));
  done();

  // 11 -> 9: SHOT pressed while the opponent reels from HitArea 101.
  Reset();
  gPlayers[0].state = MIRELA_STRIKE_2;
  gPlayers[0].stateTimer = 11;
  gPlayers[1].state = PSTATE_HIT;
  gPlayers[1].lastHitCode = HitCode(HIT_CODE_HIT_AREA, 101);
  Frame(PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, MIRELA_CHARGE_SHOT);
  EXPECT_EQ(gPlayers[0].stateTimer, 25);
  done();

  // 23: the strike begun farther than 180 units.
  Reset();
  gPlayers[1].x = gPlayers[0].x + 181.0f;
  Frames(2, PAD_ALT | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, MIRELA_FAR_STRIKE);
  Frames(45, 0);
  EXPECT_EQ(Count(bullets, 121), 1u);
  EXPECT_EQ(Count(effects, 121), 1u);  // aim to the right
  ASSERT_EQ(Count(areas, 101), 1u);
  EXPECT_EQ(areas[0].hitShape[2], 120.0f);
  EXPECT_EQ(areas[0].damage, 160);
  EXPECT_EQ(areas[0].knockSpeed, 0.0f);
  done();

  // 14: four spread heavy bullets, right, left, right, left of the aim.
  Reset();
  Frame(PAD_SUB);
  Frames(45, 0);
  ASSERT_EQ(Count(heavy, 101), 4u);
  EXPECT_EQ(Count(effects, 620), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const f32 off = heavy[i].angle;  // the aim is 0: straight right
    EXPECT_GE(std::fabs(off), 0.6f) << i;
    EXPECT_LE(std::fabs(off), 1.2f) << i;
    EXPECT_EQ(off > 0.0f, i % 2 == 0) << i;
  }
  done();

  // 15: SUB held becomes the barrage of seven.
  Reset();
  Frames(55, PAD_SUB);
  EXPECT_TRUE(states.count(MIRELA_SUB_BARRAGE));
  EXPECT_EQ(Count(heavy, 110), 7u);
  done();

  // 17: the laser; it lays its hit areas and ends.
  Reset();
  gPlayers[0].gauge = 1.0f;
  Frame(PAD_HYPER);
  EXPECT_EQ(gPlayers[0].state, MIRELA_SPECIAL_LASER);
  EXPECT_EQ(gPlayers[0].invincibleTimer, 100);
  Frames(90, 0);
  EXPECT_EQ(Count(bullets, 110), 1u);
  EXPECT_EQ(Count(effects, 1000), 1u);
  EXPECT_EQ(Count(effects, 620), 8u);
  EXPECT_EQ(Count(areas, 10), 11u);
  EXPECT_EQ(Count(effects, 1100) + Count(effects, 1101), 20u);
  Frames(20, 0);
  EXPECT_TRUE(std::none_of(gBullets.begin(), gBullets.end(), [](const Bullet& b) { return b.kind == 110; }));
  done();

  // 18: the special dash with ALT.
  Reset();
  gPlayers[0].gauge = 1.0f;
  Frame(PAD_HYPER | PAD_ALT);
  EXPECT_EQ(gPlayers[0].state, MIRELA_SPECIAL_DASH);
  Frames(45, 0);
  EXPECT_EQ(Count(areas, 110), 1u);
  EXPECT_EQ(Count(effects, 110), 1u);
  EXPECT_EQ(Count(effects, 1001), 6u);
  done();

  // 19: the rush: five hits and a finish.
  Reset();
  Frame(PAD_ALT | PAD_SUB);
  Frames(45, 0);
  EXPECT_TRUE(states.count(MIRELA_RUSH));
  // The finish (121) is kept in the list under the kind of the hits.
  EXPECT_EQ(Count(areas, 120), 6u);
  EXPECT_EQ(std::count_if(areas.begin(), areas.end(), [](const HitArea& h) { return h.knockSpeed == 12.0f; }), 1);
  EXPECT_EQ(Count(effects, 1001), 4u);
  done();

  // 21: the special shot with SUB.
  Reset();
  gPlayers[0].gauge = 1.0f;
  Frame(PAD_HYPER | PAD_SUB);
  EXPECT_EQ(gPlayers[0].state, MIRELA_SPECIAL_SHOT);
  Frames(55, 0);
  EXPECT_EQ(Count(bullets, 120), 1u);
  done();

  // 22: the hyper: one 114 and four side lasers whose angle is the offset.
  Reset();
  gPlayers[0].gauge = 3.0f;
  Frame(PAD_HYPER | PAD_SUB | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, MIRELA_HYPER);
  EXPECT_EQ(gPlayers[0].gauge, 0.0f);
  Frames(10, 0);
  EXPECT_EQ(Count(bullets, 114), 1u);
  ASSERT_EQ(Count(bullets, 115), 4u);
  std::vector<f32> offsets;
  for (const Bullet& b : gBullets)
    if (b.kind == 115) offsets.push_back(b.angle);
  ASSERT_EQ(offsets.size(), 4u);
  EXPECT_FLOAT_EQ(offsets[0], -kPi / 6.0f);
  EXPECT_FLOAT_EQ(offsets[1], -kPi / 4.0f);
  EXPECT_FLOAT_EQ(offsets[3], kPi / 4.0f);
  Frames(130, 0);
  EXPECT_EQ(Count(effects, 140), 24u);
  EXPECT_EQ(gPlayers[0].state, PSTATE_NEUTRAL);
  done();

  for (i32 id : {7, 8, 9, 10, 11, 12, 14, 15, 17, 18, 19, 20, 21, 22, 23})
    EXPECT_TRUE(visited.count(id)) << "action " << id << " never ran";
}

TEST_F(MirelaScript, StrikeFollowUpReadsTheTimerAfterItsStep) {
  Reset();
  Frame(PAD_ALT | PAD_SHOT);  // chosen, stateTimer 0
  Frames(9, PAD_ALT);         // the handler runs at 0 to 8
  Frame(PAD_ALT | PAD_SHOT);  // entered at 9: too early
  EXPECT_EQ(gPlayers[0].state, MIRELA_STRIKE);
  Frame(PAD_ALT);  // entered at 10, lands the strike
  Reset();
  Frame(PAD_ALT | PAD_SHOT);
  Frames(10, PAD_ALT);
  Frame(PAD_ALT | PAD_SHOT);  // entered at 10: lands the strike and chains at once
  EXPECT_EQ(Count(areas, 101), 1u);
  EXPECT_EQ(gPlayers[0].state, MIRELA_STRIKE_2);
}

TEST_F(MirelaScript, SpecialDashKeepsItsInvincibility) {
  Reset();
  gPlayers[0].gauge = 1.0f;
  Frame(PAD_HYPER | PAD_ALT);
  Frames(15, 0);
  EXPECT_EQ(gPlayers[0].moveSpeed, static_cast<f64>(12.0f - 0.4f));
  EXPECT_EQ(gPlayers[0].invincibleTimer, 85);
}

}  // namespace
