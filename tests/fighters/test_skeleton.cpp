// The shared control states with two fighters' values and the differences
// of the per-fighter table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "app/game.h"
#include "battle/bullets.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/hit_codes.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "battle/fighter.h"
#include "battle/battle_scene.h"
#include "fighters/mirela.h"
#include "fighters/skeleton.h"

namespace {

// Stands in for an action handler where a case needs one present but wants no action to run.
void NoAction(i32, f32) {}

// SetUp builds a fresh versus battle with a fixed random seed. Tests that loop over fighters or
// check several situations call it again themselves, because gtest runs it only once per test.
class SkeletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WireGame();
    gGameMode = MODE_VERSUS;
    gDifficulty = DIFFICULTY_NORMAL;
    SeedRandom(5);
    gPlayers[0].colour = gPlayers[1].colour = 0;
    ResetBattleState();
  }
  // Replaces the player's whole pad, so a key left out of the list does not carry over from an
  // earlier call.
  static void Keys(i32 p, std::initializer_list<std::pair<i32, i32>> keys) {
    gPadStates[p] = PadState{};
    for (const auto& k : keys) gPadStates[p][k.first] = k.second;
  }
};

constexpr i32 P = KEYSTATE_PRESSED;
constexpr i32 H = KEYSTATE_HELD;

// One situation: setup changes a freshly reset battle, the skeleton runs once for player 0, and
// check compares the result with the table entry used for that run.
struct SkeletonCase {
  const char* name;
  std::function<void()> setup;
  std::function<void(const FighterSkeleton&)> check;
};

// The edge cases of the shared states; each check reads the expected values
// from the table it runs with.
std::vector<SkeletonCase> EdgeCases() {
  // The lambdas below are returned and run after this function ends. Capturing me and foe by
  // reference still works because they name elements of the global gPlayers; locals such as keys
  // and counterAt must be captured by copy.
  PlayerRecord& me = gPlayers[0];
  PlayerRecord& foe = gPlayers[1];
  auto keys = [](std::initializer_list<std::pair<i32, i32>> k) {
    gPadStates[0] = PadState{};
    for (const auto& e : k) gPadStates[0][e.first] = e.second;
  };
  // Builds a setup for hit-stun with a full 1.0 gauge and SPECIAL held, with the opponent the
  // given distance to the right. Only the distance varies, so the cases at 99, 100 and 150 isolate
  // the reach of the blow.
  auto counterAt = [&, keys](f32 distance) {
    return [&, keys, distance]() {
      me.state = PSTATE_HIT;
      me.stateTimer = 3;
      me.gauge = 1.0f;
      foe.x = me.x + distance;
      keys({{KEY_SPECIAL, H}});
    };
  };
  // Out of reach the counter still happens: the gauge is spent, the invincibility is granted and
  // the hit-stun ends in neutral. Only the effect on the opponent is missing.
  auto noCounterBlow = [&](const FighterSkeleton&) {
    EXPECT_EQ(me.state, PSTATE_NEUTRAL);
    EXPECT_EQ(me.stateTimer, 0);
    EXPECT_EQ(me.invincibleTimer, 60);
    EXPECT_EQ(me.gauge, 0.0f);
    EXPECT_EQ(foe.state, PSTATE_NEUTRAL);
  };
  return {
      {"gauge 3.0, invincibility 59: the 3.0 special",
       [&, keys] {
         me.gauge = 3.0f;
         // The highest invincibility that still lets the special start; the next case raises it by
         // one with the same gauge and keys.
         me.invincibleTimer = 59;
         keys({{KEY_HYPER, P}, {KEY_SUB, H}, {KEY_SHOT, H}});
       },
       [&](const FighterSkeleton& s) {
         EXPECT_EQ(me.state, s.hyperState);
         EXPECT_EQ(me.gauge, 0.0f);
       }},
      {"gauge 3.0, invincibility 60: nothing",
       [&, keys] {
         me.gauge = 3.0f;
         me.invincibleTimer = 60;
         keys({{KEY_HYPER, P}, {KEY_SUB, H}, {KEY_SHOT, H}});
       },
       [&](const FighterSkeleton&) {
         EXPECT_EQ(me.state, PSTATE_NEUTRAL);
         // A gauge of 3.0 would also pay for the 1.0 special, so the untouched gauge shows that
         // neither of the two starts at 60.
         EXPECT_EQ(me.gauge, 3.0f);
       }},
      {"gauge 1.0: the 1.0 special",
       [&, keys] {
         me.gauge = 1.0f;
         keys({{KEY_HYPER, P}});
       },
       [&](const FighterSkeleton& s) {
         EXPECT_EQ(me.state, s.specialState);
         EXPECT_EQ(me.gauge, 0.0f);
         EXPECT_EQ(me.canAct, 0);
       }},
      {"gauge 1.0 in hit-stun: no special",
       [&, keys] {
         me.state = PSTATE_HIT;
         me.gauge = 1.0f;
         keys({{KEY_HYPER, P}});
       },
       [&](const FighterSkeleton&) {
         EXPECT_EQ(me.state, PSTATE_HIT);
         EXPECT_EQ(me.gauge, 1.0f);
       }},
      {"gauge 0.5: the half special",
       [&, keys] {
         me.gauge = 0.5f;
         keys({{KEY_SPECIAL, P}});
       },
       [&](const FighterSkeleton&) {
         EXPECT_EQ(me.state, PSTATE_HALF_SPECIAL);
         EXPECT_EQ(me.gauge, 0.0f);
       }},
      {"gauge 0.4: no half special",
       [&, keys] {
         // Together with the case at 0.5 this brackets the cost: 0.5 is enough and is spent
         // completely, while 0.4 leaves both state and gauge alone.
         me.gauge = 0.4f;
         keys({{KEY_SPECIAL, P}});
       },
       [&](const FighterSkeleton&) {
         EXPECT_EQ(me.state, PSTATE_NEUTRAL);
         EXPECT_EQ(me.gauge, 0.4f);
       }},
      {"counter at 99 blows the opponent away", counterAt(99.0f),
       [&](const FighterSkeleton&) {
         EXPECT_EQ(me.state, PSTATE_SHIELD);
         // The timer was 3 in hit-stun, so 1 means it was reset and then advanced within the same
         // run. The opponent's timer stays at 0 because only player 0 is run.
         EXPECT_EQ(me.stateTimer, 1);
         EXPECT_EQ(me.invincibleTimer, 60);
         EXPECT_EQ(foe.state, PSTATE_BLOWN);
         EXPECT_EQ(foe.stateTimer, 0);
         EXPECT_EQ(foe.moveSpeed, 12.0);
         EXPECT_EQ(foe.aim, 0.0f);
       }},
      {"counter at 100 does not", counterAt(100.0f), noCounterBlow},
      {"counter at 150 does not", counterAt(150.0f), noCounterBlow},
      {"counter refused during the opponent's white flash",
       [&, counterAt] {
         // The second pair of parentheses runs the setup at once. At a distance of 50 the counter
         // would otherwise land, so the opponent's timer of -1 is the only thing that refuses it,
         // and the gauge is kept.
         counterAt(50.0f)();
         foe.invincibleTimer = -1;
       },
       [&](const FighterSkeleton&) {
         EXPECT_EQ(me.state, PSTATE_HIT);
         EXPECT_EQ(me.gauge, 1.0f);
       }},
      {"counter keeps or stops the knock-back",
       [&, counterAt] {
         counterAt(150.0f)();
         me.moveSpeed = 5.0;
       },
       [&](const FighterSkeleton& s) {
         // Fighters without counterStops lose one frame's decay, 5.0 to 4.2. The subtraction is
         // done in f32 and then widened, since the exact comparison would fail against a value
         // computed in f64.
         EXPECT_EQ(me.moveSpeed, s.counterStops ? 0.0 : static_cast<f64>(5.0f - 0.8f));
       }},
      {"DASH in hit-stun at 15 does nothing",
       [&, keys] {
         me.state = PSTATE_HIT;
         // Last timer value at which the dash is refused. The run only advances it to 16, the
         // first value at which the next case can dash.
         me.stateTimer = 15;
         keys({{KEY_DASH, P}});
       },
       [&](const FighterSkeleton&) {
         EXPECT_EQ(me.state, PSTATE_HIT);
         EXPECT_EQ(me.stateTimer, 16);
         EXPECT_EQ(me.moveSpeed, 0.0);
       }},
      {"DASH in hit-stun at 16 dashes with the own dash start",
       [&, keys] {
         me.state = PSTATE_HIT;
         me.stateTimer = 16;
         keys({{KEY_DASH, P}});
       },
       [&](const FighterSkeleton& s) {
         EXPECT_EQ(me.state, PSTATE_DASH);
         // This dash does not restart the timer, which goes on from 16 to 17. The speed is also
         // still the full dashSpeed, while the dash from neutral in the next case has already lost
         // 0.8 in its first frame.
         EXPECT_EQ(me.stateTimer, 17);
         EXPECT_EQ(me.moveSpeed, static_cast<f64>(FighterOf(s.charId).params.dashSpeed));
         EXPECT_EQ(me.heat, 0.3f);
         EXPECT_EQ(me.aim, 0.0f);  // facing toward the opponent on the right
       }},
      {"equal x faces pi: a dash without direction goes to -x",
       [&, keys] {
         // With equal x the vertical offset plays no part: the opponent is at y 200, yet the
         // facing is pi and not an angle towards it.
         foe.x = me.x;
         foe.y = 200.0f;
         keys({{KEY_DASH, P}});
       },
       [&](const FighterSkeleton& s) {
         EXPECT_EQ(me.aim, kPi);
         EXPECT_LT(me.x, -100.0f);
         EXPECT_EQ(me.state, PSTATE_DASH);
         // The first frame's cooling of 0.001 is already taken off: an inline heat of 0.2 reads as
         // 0.199 here.
         EXPECT_EQ(me.heat, s.inlineDashHeat - 0.001f);
         EXPECT_EQ(me.moveSpeed, static_cast<f64>(FighterOf(s.charId).params.dashSpeed - 0.8f));
         EXPECT_TRUE(
             std::none_of(gEffects.begin(), gEffects.end(), [&](const Effect& e) { return e.kind == s.trailEffect; }));
       }},
      {"DASH again while dashing restarts it with a trail",
       [&, keys] {
         me.state = PSTATE_DASH;
         // An old speed of 3.0 and a clock of 7 make the restart visible: the clock must return to
         // 0 and the step must be a full dashSpeed from the starting x of -100, so the new speed
         // is set before the movement.
         me.moveSpeed = 3.0;
         me.clock = 7;
         keys({{KEY_DASH, P}, {KEY_RIGHT, H}});
       },
       [&](const FighterSkeleton& s) {
         EXPECT_EQ(me.clock, 0);
         EXPECT_EQ(std::count_if(gEffects.begin(), gEffects.end(),
                                 [&](const Effect& e) { return e.kind == s.trailEffect; }),
                   1);
         EXPECT_EQ(me.x, -100.0f + FighterOf(s.charId).params.dashSpeed);
       }},
  };
}

TEST_F(SkeletonTest, EdgeCasesWithMirelasAndEkusValues) {
  // A copy, so that replacing the handler does not change the shared table for other tests.
  FighterSkeleton eku = SkeletonOf(CHAR_EKU);
  eku.actionHandler = NoAction;  // her actions come later; let the specials in
  const FighterSkeleton& mirela = SkeletonOf(CHAR_MIRELA);
  // The cast gives both list elements the same pointer type, which the range-for needs to deduce
  // its initializer list.
  for (const FighterSkeleton* s : {&mirela, static_cast<const FighterSkeleton*>(&eku)}) {
    for (const SkeletonCase& c : EdgeCases()) {
      SCOPED_TRACE(std::string(c.name) + (s->charId == 1 ? " (Mirela)" : " (Eku)"));
      // The reset has to come before the character ids and the case's setup, or it would wipe them
      // out.
      SetUp();
      gPlayers[0].charId = s->charId;
      gPlayers[1].charId = CHAR_MIRELA;
      c.setup();
      RunFighterSkeleton(0, *s);
      c.check(*s);
    }
  }
}

TEST_F(SkeletonTest, ValuesThatDifferByFighter) {
  // Speeds for leaving hit-stun and the shield are separate columns because they differ for some
  // fighters: Eku dashes at 10 out of hit-stun but at 13 out of the shield.
  struct Row {
    i32 id;
    f32 inlineHeat;
    i32 halfSpecialInvincible;
    f32 hitDashSpeed, shieldDashSpeed;
    i32 trail;
  };
  const Row rows[] = {
      {CHAR_MIRELA, 0.25f, 40, 13.0f, 13.0f, 1001}, {CHAR_TOVA, 0.25f, 40, 12.0f, 12.0f, 1002},
      {CHAR_EKU, 0.2f, 40, 10.0f, 13.0f, 1002},     {CHAR_ROSALI, 0.25f, 40, 10.0f, 13.0f, 1002},
      {CHAR_PIM, 0.25f, 40, 14.0f, 13.0f, 1002},    {CHAR_VESSA, 0.25f, 50, 10.0f, 13.0f, 1002},
      {CHAR_NYLA, 0.25f, 40, 13.0f, 13.0f, 1002},   {CHAR_QUIN, 0.25f, 40, 13.0f, 13.0f, 1002},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    const FighterSkeleton& s = SkeletonOf(row.id);
    EXPECT_EQ(s.inlineDashHeat, row.inlineHeat);
    EXPECT_EQ(s.trailEffect, row.trail);
    EXPECT_EQ(s.halfSpecialSparkOffset, row.id == CHAR_MIRELA ? 30 : 20);

    SetUp();
    gPlayers[0].charId = row.id;
    gPlayers[0].state = PSTATE_HALF_SPECIAL;
    // At this timer value a single run both grants the invincibility and adds the 20 sparks. The
    // spark count is the same for every row, while the invincibility is 50 for Vessa and 40 for
    // the others.
    gPlayers[0].stateTimer = 5;
    RunFighterSkeleton(0, s);
    EXPECT_EQ(gPlayers[0].invincibleTimer, row.halfSpecialInvincible);
    EXPECT_EQ(gSparks.size(), 20u);

    SetUp();
    gPlayers[0].charId = row.id;
    gPlayers[0].state = PSTATE_HIT;
    // The earliest timer value that allows a dash out of hit-stun, as the edge cases show.
    gPlayers[0].stateTimer = 16;
    Keys(0, {{KEY_DASH, P}});
    RunFighterSkeleton(0, s);
    EXPECT_EQ(gPlayers[0].moveSpeed, static_cast<f64>(row.hitDashSpeed));

    SetUp();
    gPlayers[0].charId = row.id;
    gPlayers[0].state = PSTATE_SHIELD;
    gPlayers[0].stateTimer = 41;
    Keys(0, {{KEY_DASH, P}});
    RunFighterSkeleton(0, s);
    EXPECT_EQ(gPlayers[0].moveSpeed, static_cast<f64>(row.shieldDashSpeed));
    EXPECT_EQ(gPlayers[0].state, PSTATE_DASH);
  }
}

TEST_F(SkeletonTest, TovaChoosesBeforeSheDashesOutOfTheHalfSpecial) {
  for (i32 id : {CHAR_MIRELA, CHAR_TOVA}) {
    SCOPED_TRACE(id);
    SetUp();
    gPlayers[0].charId = id;
    gPlayers[1].charId = CHAR_MIRELA;
    gPlayers[0].state = PSTATE_HALF_SPECIAL;
    gPlayers[0].stateTimer = 6;
    // Enough gauge to pay for another half special. A timer of 1 afterwards proves a new one
    // began, as the old one would have moved on from 6.
    gPlayers[0].gauge = 0.5f;
    Keys(0, {{KEY_SPECIAL, P}, {KEY_DASH, P}});
    RunFighterSkeleton(0, SkeletonOf(id));
    EXPECT_EQ(gPlayers[0].state, PSTATE_HALF_SPECIAL);
    EXPECT_EQ(gPlayers[0].stateTimer, 1);
    // Mirela dashed first (the half special then replaced the state but not
    // the speed); Tova's new half special left no room for the dash.
    EXPECT_EQ(gPlayers[0].moveSpeed, id == CHAR_TOVA ? 0.0 : 13.0);
  }
}

TEST_F(SkeletonTest, QuinPuffsAndRosalisFormationSwitch) {
  gPlayers[0].charId = CHAR_QUIN;
  gPlayers[1].charId = CHAR_MIRELA;
  Keys(0, {{KEY_DASH, P}});
  FighterOf(CHAR_QUIN).control(0);
  auto puffs = [] {
    return std::count_if(gEffects.begin(), gEffects.end(), [](const Effect& e) { return e.kind == 890; });
  };
  // Starting the dash gives ten puffs. The count is cumulative over the next steps: one more for
  // the sustained frame makes 11, and 30 more when DOWN reaches 180 make 41.
  EXPECT_EQ(puffs(), 10);
  Keys(0, {{KEY_DASH, H}});
  FighterOf(CHAR_QUIN).control(0);  // the sustained dash adds one puff a frame
  EXPECT_EQ(puffs(), 11);
  gPlayers[0].state = PSTATE_DOWN;
  gPlayers[0].stateTimer = 180;
  FighterOf(CHAR_QUIN).control(0);
  EXPECT_EQ(puffs(), 41);

  SetUp();
  gPlayers[0].charId = CHAR_ROSALI;
  gPlayers[1].charId = CHAR_MIRELA;
  for (i32 i = 0; i < 7; ++i) gPlayers[0].satellites.push_back(Satellite{});
  Keys(0, {{KEY_ALT, H}});
  FighterOf(CHAR_ROSALI).control(0);
  EXPECT_EQ(gPlayers[0].fighterMode, 1);
  Keys(0, {{KEY_ALT, P}});
  FighterOf(CHAR_ROSALI).control(0);
  EXPECT_EQ(gPlayers[0].fighterMode, 0);
  gPlayers[0].state = PSTATE_DOWN;
  // The same DOWN timer that gives Quin her burst of puffs empties Rosali's satellites.
  gPlayers[0].stateTimer = 180;
  FighterOf(CHAR_ROSALI).control(0);
  EXPECT_TRUE(gPlayers[0].satellites.empty());
}

TEST_F(SkeletonTest, KeyWordsOfTheTwoFamilies) {
  PadState k{};
  // Both arrays are indexed by the key state itself, so the four states have to run from 0 to 3.
  // State 1 satisfies both functions, which means neither can be replaced by negating the other.
  const i32 expectUp[4] = {1, 1, 0, 0};
  const i32 expectNotUp[4] = {0, 1, 1, 1};
  for (i32 v = KEYSTATE_UP; v <= KEYSTATE_PRESSED; ++v) {
    k[KEY_SHOT] = v;
    EXPECT_EQ(KeyUp(k, KEY_SHOT), expectUp[v] != 0) << v;
    EXPECT_EQ(KeyNotUp(k, KEY_SHOT), expectNotUp[v] != 0) << v;
  }
}

TEST_F(SkeletonTest, KnockBackDecaysPastZeroOnce) {
  gPlayers[0].charId = CHAR_MIRELA;
  gPlayers[1].charId = CHAR_MIRELA;
  PlayerRecord& me = gPlayers[0];
  me.state = PSTATE_HIT;
  // Not a multiple of the 0.8 decay, so the speed cannot land on zero. After 15 decays it is 0.5,
  // after 16 it is -0.3, which moves her back once, and then the motion stops.
  me.moveSpeed = 12.5;
  me.moveAngle = 0.0;
  std::vector<f32> steps;
  for (i32 i = 0; i < 18; ++i) {
    const f32 before = me.x;
    MirelaControl(0);
    steps.push_back(me.x - before);
  }
  EXPECT_NEAR(steps[0], 12.5f, 1e-4f);
  EXPECT_NEAR(steps[15], 0.5f, 1e-4f);
  EXPECT_NEAR(steps[16], -0.3f, 1e-4f);
  EXPECT_EQ(steps[17], 0.0f);
}

TEST_F(SkeletonTest, ActionChosenFromTheHalfSpecialSkipsItsFirstFrame) {
  gPlayers[0].charId = CHAR_MIRELA;
  gPlayers[1].charId = CHAR_MIRELA;
  gPlayers[0].state = PSTATE_HALF_SPECIAL;
  gPlayers[0].stateTimer = 6;
  Keys(0, {{KEY_SHOT, P}, {KEY_SUB, P}});
  MirelaControl(0);
  EXPECT_EQ(gPlayers[0].state, MIRELA_SUB_SHOT);
  // The timer has already advanced in the frame that chose the action, so the action's next frame
  // runs at 1 and its work for 0 is never done. The gauge gain of 0.04 still arrives with the
  // choice.
  EXPECT_EQ(gPlayers[0].stateTimer, 1);
  EXPECT_EQ(gPlayers[0].gauge, 0.04f);
}

}  // namespace
