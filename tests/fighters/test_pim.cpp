// Pim's actions: a scripted battle against an idle opponent that visits
// every action and every state of her satellites with what each spawns;
// her power mode as a table; her grabs' catch, miss and hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/fighter.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "fighters/pim.h"
#include "fighters/satellites.h"
#include "tests/fighter_script.h"

namespace {

class PimTest : public script::FighterScript {
 protected:
  void SetUp() override {
    StartFighting(CHAR_PIM);
    gBattleFrame = 1;
    countFrames_ = true;
  }

  // Stands her still 100 units left of the opponent, out of power mode.
  void Reset(f32 gauge = 0.0f, i32 powerCount = 0) {
    PlayerRecord& r = gPlayers[0];
    r.state = PSTATE_NEUTRAL;
    r.stateTimer = 0;
    r.moveSpeed = 0.0;
    r.invincibleTimer = 0;
    r.x = -50.0f;
    r.y = 0.0f;
    r.heat = powerCount > 0 ? 2.0f : 0.0f;
    r.fighterMode = powerCount;
    PlayerRecord& o = gPlayers[1];
    o.x = 50.0f;
    o.y = 0.0f;
    o.state = PSTATE_NEUTRAL;
    o.stateTimer = 0;
    o.invincibleTimer = 0;
    o.hitShape[0] = o.hitShape[1] = 0.0f;
    o.hitShape[2] = 8.0f;
    Frames(2, 0);
    r.gauge = gauge;
    ClearLists();
    Forget();
  }
  // Keeps the opponent where a test put it: nothing else moves it back.
  void Idle(i32 n) {
    for (i32 i = 0; i < n && gPlayers[0].state != PSTATE_NEUTRAL; ++i) Frame(0);
  }
};

TEST_F(PimTest, EveryActionAndWhatItSpawns) {
  std::set<i32> visited, satVisited;
  auto done = [&] {
    for (i32 i = 0; i < 300 && (gPlayers[0].state != PSTATE_NEUTRAL || !gPlayers[0].satellites.empty()); ++i) Frame(0);
    visited.insert(states.begin(), states.end());
    satVisited.insert(satStates.begin(), satStates.end());
    EXPECT_TRUE(gPlayers[0].satellites.empty());
  };

  // 59: five Bullets 510.
  Reset();
  Frame(PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, PIM_SHOT);
  EXPECT_FLOAT_EQ(gPlayers[0].gauge, 0.02f);
  Frames(40, 0);
  EXPECT_EQ(Count(bullets, kBulletPimShot), 5u);
  done();

  // 60: SHOT with DASH: nine slowing shots in a fan.
  Reset();
  Frame(PAD_DASH | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, PIM_SWEEP_SHOT);
  EXPECT_FLOAT_EQ(gPlayers[0].gauge, 0.01f);
  Frames(55, 0);
  EXPECT_EQ(Count(bullets, kBulletPimSlowingShot), 9u);
  done();

  // 73: the same in power mode: nine flame jets instead.
  Reset(0.0f, 200);
  Frame(PAD_DASH | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, PIM_POWERED_SWEEP);
  EXPECT_FLOAT_EQ(gPlayers[0].gauge, 0.03f);
  Frames(55, 0);
  EXPECT_EQ(Count(effects, kEffectPimFlameJet), 9u);
  EXPECT_EQ(Count(bullets, kBulletPimSlowingShot), 0u);
  done();

  // 61: a tapped SUB: six bouncers from stateTimer 12.
  Reset();
  Frame(PAD_SUB);
  EXPECT_EQ(gPlayers[0].state, PIM_HEAVY_SHOT);
  Frames(35, 0);
  EXPECT_EQ(Count(heavy, kHeavyBulletPimBouncer), 6u);
  done();

  // 62: SUB still held at stateTimer 11: the cross of twelve, none of the six.
  Reset();
  Frames(13, PAD_SUB);
  EXPECT_EQ(gPlayers[0].state, PIM_CROSS_SHOT);
  Frames(45, 0);
  EXPECT_EQ(Count(heavy, kHeavyBulletPimBouncer), 12u);
  done();

  // 74: the same in power mode: one fire field at stateTimer 15.
  Reset(0.0f, 200);
  Frames(13, PAD_SUB);
  EXPECT_EQ(gPlayers[0].state, PIM_POWERED_BLAST);
  Frames(40, 0);
  EXPECT_EQ(Count(bullets, kBulletPimFireField), 1u);
  EXPECT_EQ(Count(heavy, kHeavyBulletPimBouncer), 0u);
  done();

  // 63 to 66: the strike chain, SHOT pressed with ALT held past 12.
  Reset();
  Frame(PAD_ALT | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, PIM_STRIKE_1);
  EXPECT_FLOAT_EQ(gPlayers[0].gauge, 0.05f);
  for (i32 next : {PIM_STRIKE_2, PIM_STRIKE_3, PIM_STRIKE_4}) {
    Frames(13, PAD_ALT);
    Frame(PAD_ALT | PAD_SHOT);
    EXPECT_EQ(gPlayers[0].state, next);
    EXPECT_EQ(gPlayers[0].stateTimer, 0);
  }
  Frames(40, 0);
  EXPECT_EQ(Count(areas, kHitAreaPimPunch), 3u);  // 502 is stored as 501
  EXPECT_EQ(Count(areas, kHitAreaPimPunchHeavy), 1u);
  EXPECT_EQ(Count(effects, kEffectPimSwingFlash), 12u);
  done();

  // 68: SUB with ALT: one hovering satellite; in power mode two.
  for (i32 power : {0, 300}) {
    Reset(0.0f, power);
    Frame(PAD_ALT | PAD_SUB);
    EXPECT_EQ(gPlayers[0].state, PIM_SUMMON);
    Frames(20, 0);
    ASSERT_EQ(gPlayers[0].satellites.size(), power ? 2u : 1u);
    for (const Satellite& s : gPlayers[0].satellites) {
      EXPECT_EQ(s.reserved0, 9999);
      const f32 d = std::hypot(s.pos[0] - gPlayers[0].x, s.pos[1] - gPlayers[0].y);
      EXPECT_GE(d, 40.0f);  // 50 to 100 from where she stood
      EXPECT_LE(d, 110.0f);
    }
    Frames(130, 0);
    EXPECT_EQ(Count(areas, kHitAreaPimPunch), power ? 2u : 1u);
    for (const HitArea& h : areas) EXPECT_EQ(h.damage, 120);
    done();
  }

  // 67: the rush: hit areas every third frame and one heavy at 27.
  Reset(1.0f);
  Frame(PAD_HYPER);
  EXPECT_EQ(gPlayers[0].state, PIM_RUSH);
  EXPECT_EQ(gPlayers[0].invincibleTimer, 100);
  Frames(55, 0);
  EXPECT_EQ(Count(areas, kHitAreaPimSwing), 5u);  // 12 to 24
  EXPECT_EQ(Count(areas, kHitAreaPimSwingHeavy), 1u);
  EXPECT_EQ(Count(effects, kEffectPimTrail), 19u);
  done();

  // 72: in power mode the rush burns.
  Reset(1.0f, 300);
  Frame(PAD_HYPER);
  EXPECT_EQ(gPlayers[0].state, PIM_POWERED_RUSH);
  Frames(55, 0);
  EXPECT_EQ(Count(effects, kEffectPimTrailLarge), 19u);
  EXPECT_EQ(Count(areas, kHitAreaPimSwingHeavy), 1u);  // 514 is stored as 511
  EXPECT_GE(Count(effects, kEffectPimFlame), 19u);
  done();

  // 69: with SUB, eight short satellites around her, then her strike at 68.
  Reset(1.0f);
  Frame(PAD_HYPER | PAD_SUB);
  EXPECT_EQ(gPlayers[0].state, PIM_SATELLITE_RING);
  Frames(22, 0);
  EXPECT_EQ(gPlayers[0].satellites.size(), 8u);
  Frames(60, 0);
  EXPECT_EQ(Count(areas, kHitAreaPimPunchHeavy), 1u);
  done();
  EXPECT_EQ(Count(areas, kHitAreaPimPunch), 8u);
  for (const HitArea& h : areas) {
    if (h.kind == kHitAreaPimPunch) {
      EXPECT_EQ(h.damage, 40);
    }
  }

  // 71: with ALT, the power up: count 220 at stateTimer 20.
  Reset(1.0f);
  Frame(PAD_HYPER | PAD_ALT);
  EXPECT_EQ(gPlayers[0].state, PIM_POWER_UP);
  Frames(20, 0);
  EXPECT_GE(gPlayers[0].fighterMode, 219);  // 220, less a fall on a frame divisible by 4
  EXPECT_EQ(gPlayers[0].heat, 2.0f);
  done();

  // 70: with ALT in power mode, the grab; it catches at 11.
  Reset(1.0f, 300);
  Frame(PAD_HYPER | PAD_ALT);
  EXPECT_EQ(gPlayers[0].state, PIM_GRAB);
  Frames(120, 0);
  EXPECT_EQ(Count(areas, kHitAreaPimTackle), 7u);
  Frames(30, 0);
  EXPECT_EQ(Count(areas, kHitAreaPimTackleFinisher), 1u);
  done();

  // 75: the 3.0 special, the final grab with its 800 blow.
  Reset(3.0f);
  Frame(PAD_HYPER | PAD_SUB | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, PIM_FINAL_GRAB);
  EXPECT_EQ(gPlayers[0].invincibleTimer, -100);
  Frames(160, 0);
  ASSERT_EQ(Count(areas, kHitAreaPimTackleFinisher), 1u);
  for (const HitArea& h : areas) {
    if (h.kind == kHitAreaPimTackleFinisher) {
      EXPECT_EQ(h.damage, 800);
      EXPECT_EQ(h.knockSpeed, 12.0f);
    }
  }
  done();

  for (i32 id = 59; id <= 75; ++id) EXPECT_TRUE(visited.count(id)) << "action " << id << " never ran";
  for (i32 s : {410, 411, 412, 420, 421})
    EXPECT_TRUE(satVisited.count(s)) << "satellite state " << s << " never reached";
}

TEST_F(PimTest, PowerMode) {
  // In a state her control does not know, only the power-mode step moves
  // heat and count.
  struct Case {
    const char* name;
    f32 heat;
    i32 count;
    u8 active;
    i32 battleFrame;
    i32 countAfter;
    f32 heatAfter;
    i32 flames;
  } cases[] = {
      {"heat exactly 2.0 starts nothing", 2.0f, 0, 1, 1, 0, 2.0f, 0},
      {"heat above 2.0 starts 100", 2.01f, 0, 1, 1, 100, 2.01f, 0},
      {"a running count falls on frames divisible by 4", 2.5f, 100, 1, 4, 99, 2.5f, 1},
      {"and only then", 2.5f, 100, 1, 5, 100, 2.5f, 0},
      {"heat held at 2.0", 0.5f, 50, 1, 5, 50, 2.0f, 0},
      {"the last fall sets heat 1.0", 2.5f, 1, 1, 8, 0, 1.0f, 1},
      {"a count of 220 falls the same way", 2.0f, 220, 1, 12, 219, 2.0f, 1},
      {"not active: it still runs", 2.5f, 100, 2, 4, 99, 2.5f, 1},
      {"not active, heat above 2.0", 2.2f, 0, 0, 1, 100, 2.2f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    PlayerRecord& r = gPlayers[0];
    r.state = 99;
    r.heat = c.heat;
    r.fighterMode = c.count;
    r.active = c.active;
    gBattleFrame = c.battleFrame;
    gPadStates[0] = PadState{};
    PimControl(0);
    EXPECT_EQ(r.fighterMode, c.countAfter);
    EXPECT_EQ(r.heat, c.heatAfter);
    auto count = [](i32 kind) {
      return std::count_if(gEffects.begin(), gEffects.end(), [&](const Effect& e) { return e.kind == kind; });
    };
    EXPECT_EQ(count(kEffectPimFlame), c.flames);
    EXPECT_EQ(count(kEffectSharedAura), c.count == 0 && c.countAfter == 100 ? 1 : 0);
  }
  // Defeated: the step does not run.
  SetUp();
  gPlayers[0].state = PSTATE_DOWN;
  gPlayers[0].heat = 2.5f;
  PimControl(0);
  EXPECT_EQ(gPlayers[0].fighterMode, 0);
  // The power up sets 220 over a running count.
  SetUp();
  gPlayers[0].state = PIM_POWER_UP;
  gPlayers[0].stateTimer = 20;
  gPlayers[0].fighterMode = 7;
  gBattleFrame = 1;
  PimControl(0);
  EXPECT_EQ(gPlayers[0].fighterMode, 220);
}

TEST_F(PimTest, PowerModeCountsLastAbout400And880Frames) {
  for (i32 start : {100, 220}) {
    SetUp();
    gPlayers[0].fighterMode = start;
    gPlayers[0].heat = 2.0f;
    gBattleFrame = 1;
    i32 frames = 0;
    while (gPlayers[0].fighterMode > 0 && frames < 2000) {
      PimControl(0);
      gBattleFrame += 1;
      ++frames;
    }
    EXPECT_EQ(frames, 4 * start);  // a fall on every fourth frame
    EXPECT_EQ(gPlayers[0].heat, 1.0f);
  }
}

TEST_F(PimTest, GrabsCatchMissAndHold) {
  struct Case {
    const char* name;
    i32 state;
    f32 gauge;
    i32 power;
    f32 foeX;
    bool invincible;
    i32 endsAfter;  // frames from the special's first frame to neutral
    bool caught;
  } cases[] = {
      {"grab, opponent close: caught at 11", PIM_GRAB, 1.0f, 300, 20.0f, false, 200, true},
      {"grab, opponent far: missed", PIM_GRAB, 1.0f, 300, 600.0f, false, 60, false},
      {"grab, invincible opponent", PIM_GRAB, 1.0f, 300, 50.0f, true, 60, false},
      {"final grab, caught", PIM_FINAL_GRAB, 3.0f, 0, 20.0f, false, 200, true},
      {"final grab, invincible opponent", PIM_FINAL_GRAB, 3.0f, 0, 50.0f, true, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Reset(c.gauge, c.power);
    gPlayers[1].x = c.foeX;
    if (c.invincible) {
      gPlayers[1].invincibleTimer = 500;
      gPlayers[1].hitShape[2] = 0.0f;
    }
    const PadWord chord = c.state == PIM_GRAB ? PAD_HYPER | PAD_ALT : PAD_HYPER | PAD_SUB | PAD_SHOT;
    Frame(chord);
    ASSERT_EQ(gPlayers[0].state, c.state);
    Frames(11, 0);  // stateTimer 11 is handled in this frame's last pass
    EXPECT_EQ(gPlayers[0].stateTimer, c.caught ? 101 : 12);
    if (c.caught) {
      EXPECT_EQ(gPlayers[1].state, PSTATE_HIT);
      EXPECT_EQ(gPlayers[0].moveSpeed, 0.0);
    }
    i32 frames = 12;
    std::vector<f32> zooms;
    while (gPlayers[0].state == c.state && frames < 400) {
      gZoom = 1.0f;
      const i32 t = gPlayers[0].stateTimer;
      Frame(0);
      ++frames;
      if (t > 100 && t < 170) zooms.push_back(gZoom);
      // Held again every fifth frame; its own hit-stun then counts one.
      if (t >= 100 && t <= 120 && t % 5 == 0) {
        EXPECT_EQ(gPlayers[1].state, PSTATE_HIT) << t;
        EXPECT_EQ(gPlayers[1].stateTimer, 1) << t;
      }
    }
    EXPECT_EQ(frames, c.caught ? 12 + 99 : c.endsAfter) << "ends";
    EXPECT_EQ(gPlayers[0].state, PSTATE_NEUTRAL);
    if (c.caught) {
      ASSERT_EQ(zooms.size(), 69u);
      for (f32 z : zooms) EXPECT_EQ(z, 0.5f);
    } else {
      EXPECT_TRUE(zooms.empty());
      EXPECT_NE(gPlayers[1].state, PSTATE_HIT);
    }
  }
}

TEST_F(PimTest, FinalGrabTurnsHerSquareToTheSideSheFaces) {
  Reset(3.0f);
  gPlayers[1].x = gPlayers[0].x;  // exactly above: |aim| = pi / 2 counts as facing right
  gPlayers[1].y = 30.0f;
  Frame(PAD_HYPER | PAD_SUB | PAD_SHOT);
  Frames(11, 0);
  ASSERT_EQ(gPlayers[0].stateTimer, 101);
  EXPECT_EQ(gPlayers[0].aim, 0.0f);
  EXPECT_EQ(gPlayers[1].x, gPlayers[0].x + 8.0f);
  EXPECT_EQ(gPlayers[1].y, gPlayers[0].y + 5.0f);  // the catch frame's hold
  EXPECT_FLOAT_EQ(gPlayers[1].aim, 1.0471976f);
}

TEST_F(PimTest, SelectionEdgeCases) {
  struct Case {
    const char* name;
    PadWord word;
    f32 gauge;
    i32 power;
    i32 state;
    f32 gaugeAfter;
  } cases[] = {
      {"SHOT and SUB together: the SUB attack", PAD_SHOT | PAD_SUB, 0.0f, 0, PIM_HEAVY_SHOT, 0.02f},
      {"SHOT and SUB with ALT: the summon", PAD_SHOT | PAD_SUB | PAD_ALT, 0.0f, 0, PIM_SUMMON, 0.03f},
      {"SHOT with DASH and ALT: the strike", PAD_SHOT | PAD_DASH | PAD_ALT, 0.0f, 0, PIM_STRIKE_1, 0.05f},
      {"SPECIAL short of gauge with SHOT", PAD_SPECIAL | PAD_SHOT, 0.4f, 0, PIM_SHOT, 0.42f},
      {"HYPER", PAD_HYPER, 1.0f, 0, PIM_RUSH, 0.0f},
      {"HYPER powered", PAD_HYPER, 1.0f, 50, PIM_POWERED_RUSH, 0.0f},
      {"HYPER with ALT", PAD_HYPER | PAD_ALT, 1.0f, 0, PIM_POWER_UP, 0.0f},
      {"HYPER with ALT powered", PAD_HYPER | PAD_ALT, 1.0f, 50, PIM_GRAB, 0.0f},
      {"HYPER with ALT and SUB: SUB wins", PAD_HYPER | PAD_ALT | PAD_SUB, 1.0f, 50, PIM_SATELLITE_RING, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(c.gauge, c.power);
    Frame(c.word);
    EXPECT_EQ(gPlayers[0].state, c.state);
    EXPECT_FLOAT_EQ(gPlayers[0].gauge, c.gaugeAfter);
  }
  // A fresh SUB press landing on stateTimer 11 does not lead to the cross.
  Reset();
  Frame(PAD_SUB);
  Frames(11, 0);
  Frame(PAD_SUB);  // pressed at 11
  EXPECT_EQ(gPlayers[0].state, PIM_HEAVY_SHOT);
  // A strike chosen from the half special makes no lunge.
  Reset(0.5f);
  Frame(PAD_SPECIAL);
  Frames(6, 0);
  Frame(PAD_ALT | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, PIM_STRIKE_1);
  EXPECT_EQ(gPlayers[0].stateTimer, 1);
  Frames(3, PAD_ALT);
  EXPECT_EQ(gPlayers[0].moveSpeed, 0.0);
}

}  // namespace
