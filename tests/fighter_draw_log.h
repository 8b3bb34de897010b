// A fighter's drawing read back from the null backend's draw log: which
// sprites it drew, in order, with their blend, mirroring and roll. By
// default more sprites are loaded than the fighter's pack holds, so a frame
// number past the pack's end shows in the log instead of being skipped; a
// test may load the pack's own counts instead, where a frame past the end
// draws nothing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "tests/battle_harness.h"
#include "core/pad.h"
#include "kit/kit_internal.h"

namespace drawlog {

struct Drawn {
  std::string name;  // "body12", "act3"
  i32 blend;
  bool mirrored;
  f32 roll;  // radians, as the sprite leans
  f32 x, y;
  std::array<f32, 16> world;  // as logged

  bool Body() const { return name.rfind("body", 0) == 0; }
  i32 Index() const { return std::atoi(name.c_str() + (Body() ? 4 : 3)); }
  // The sprite's x axis leans off the horizontal.
  bool Rolled() const { return std::fabs(world[1]) > 1e-4f; }
};

class FighterDrawLog : public harness::BattleTest {
 protected:
  static constexpr i32 kLoaded = 100;

  // Player 1 is charId, drawn by draw from its body and action sprites
  // (kLoaded of each unless told), at 0 aiming right at Mirela at 100.
  void Use(i32 charId, void (*draw)(i32), i32 bodies = kLoaded, i32 actions = kLoaded) {
    draw_ = draw;
    LunaEnableDrawLog(true);
    for (i32 p = 0; p < 2; ++p) gPlayers[p].colour = 0;
    gPlayers[0].charId = charId;
    gPlayers[1].charId = CHAR_MIRELA;
    ResetBattleState();
    for (i32 i = 0; i < bodies; ++i) gBodyFrames[0].sprites.push_back(Sprite("body", i));
    for (i32 i = 0; i < actions; ++i) gActionFrames[0].sprites.push_back(Sprite("act", i));
    gPlayers[0].x = 0.0f;
    gPlayers[1].x = 100.0f;
    gPlayers[0].aim = 0.0f;
    gPadStates[0] = PadState{};
    gPaused = 0;
  }
  void TearDown() override {
    ReleaseFighterFrames();
    gPaused = 0;
    harness::BattleTest::TearDown();
  }
  static LunaModel* Sprite(const char* prefix, i32 i) {
    LunaModel* m = LunaCreatePlaneXY(40.0f, 40.0f, 2, 2, 1.0f);
    m->name = prefix + std::to_string(i);
    return m;
  }
  static void Hold(std::initializer_list<i32> keys) {
    gPadStates[0] = PadState{};
    for (i32 k : keys) gPadStates[0][k] = KEYSTATE_HELD;
  }

  std::vector<Drawn> Draw() const {
    LunaClearDrawLog();
    draw_(0);
    std::vector<Drawn> out;
    for (const LunaDrawRecord& r : LunaGetDrawLog()) {
      if (r.op != LunaDrawRecord::MODEL) continue;
      // Rows of the world matrix are the sprite's axes: a half turn about
      // its vertical axis flips its x and z rows.
      const bool mirrored = r.world[10] < 0.0f;
      const f32 roll = mirrored ? std::atan2(-r.world[1], -r.world[0]) : std::atan2(r.world[1], r.world[0]);
      Drawn d{r.picture, r.blend, mirrored, roll, r.position[0], r.position[1], {}};
      std::copy(std::begin(r.world), std::end(r.world), d.world.begin());
      out.push_back(d);
    }
    return out;
  }
  // The names only.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Drawn& d : Draw()) out.push_back(d.name);
    return out;
  }
  // The name of the one sprite drawn, "" for none.
  std::string OneName() const {
    const std::vector<Drawn> drawn = Draw();
    if (drawn.empty()) return "";
    EXPECT_EQ(drawn.size(), 1u);
    return drawn[0].name;
  }
  // Its frame number, -1 for none.
  i32 OneFrame() const {
    const std::vector<Drawn> drawn = Draw();
    if (drawn.empty()) return -1;
    EXPECT_EQ(drawn.size(), 1u);
    return drawn[0].Index();
  }
  // The first sprite drawn is mirrored, or rolled.
  bool Mirrored() const {
    const std::vector<Drawn> drawn = Draw();
    return !drawn.empty() && drawn[0].mirrored;
  }
  bool Rolled() const {
    const std::vector<Drawn> drawn = Draw();
    return !drawn.empty() && drawn[0].Rolled();
  }
  static void Set(i32 state, i32 timer) {
    gPlayers[0].state = state;
    gPlayers[0].stateTimer = timer;
  }

  // Every state id, stateTimer 0 to 250, both sides, two aims: every frame
  // drawn lies inside the pack (body frames 0..bodies-1, action 0..actions-1).
  void SweepStaysInsideThePack(i32 bodies, i32 actions) {
    for (f32 foeX : {100.0f, -100.0f}) {
      gPlayers[1].x = foeX;
      for (f32 aim : {0.3f, 2.8f}) {
        gPlayers[0].aim = aim;
        for (i32 state = 0; state <= 130; ++state)
          for (i32 t = 0; t <= 250; ++t) {
            Set(state, t);
            gPlayers[0].clock = t * 7;
            if (t % 3 == 0) Hold({KEY_RIGHT});
            if (t % 3 == 1) Hold({KEY_LEFT, KEY_UP});
            if (t % 3 == 2) Hold({});
            const std::vector<Drawn> drawn = Draw();
            if (state != PSTATE_DOWN || t < 180) {
              ASSERT_FALSE(drawn.empty()) << state << " " << t;
            }
            for (const Drawn& d : drawn) {
              ASSERT_LT(d.Index(), d.Body() ? bodies : actions) << d.name << " in " << state << " at " << t;
              ASSERT_GE(d.Index(), 0);
            }
          }
      }
    }
    Hold({});
  }

  void (*draw_)(i32) = nullptr;
};

}  // namespace drawlog
