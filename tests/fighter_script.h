// A small battle of one fighter (player 1) against an idle opponent for the
// fighters' action scripts: the control, the object updates, optionally the
// collision pass, and a record of every object player 1 spawned with the
// state and stateTimer its handler began the frame with.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/game.h"
#include "battle/battle_scene.h"
#include "battle/bullets.h"
#include "battle/collisions.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/pad.h"

namespace script {

enum List : i32 { BULLET, HEAVY, AREA, EFFECT };

struct Spawned {
  List list;
  i32 kind;
  i32 state, timer;  // player 1's, as its control began the frame
  f32 pos[2];
  f32 angle;
};

// The generator state after n draws from seed.
inline u32 StateAfter(u32 seed, i32 n) {
  SeedRandom(seed);
  for (i32 i = 0; i < n; ++i) RandomDraw();
  return GetRandomState();
}

// Draws the call made, counted from a fixed seed (at most 400).
template <typename F>
i32 DrawsOf(F call) {
  SeedRandom(777);
  call();
  const u32 after = GetRandomState();
  for (i32 k = 0; k <= 400; ++k)
    if (StateAfter(777, k) == after) return k;
  return -1;
}

class FighterScript : public ::testing::Test {
 protected:
  explicit FighterScript(i32 charId, i32 foeId) : charId_(charId), foeId_(foeId) {}

  void SetUp() override {
    WireGame();
    gGameMode = MODE_VERSUS;
    gDifficulty = DIFFICULTY_NORMAL;
    SeedRandom(5);
    gPlayers[0].colour = gPlayers[1].colour = 0;
    gPlayers[0].charId = charId_;
    gPlayers[1].charId = foeId_;
    ResetBattleState();
    collide_ = false;
  }

  // One frame with player 1's word; player 2 holds nothing.
  void Frame(PadWord w) {
    word_ = w;
    UpdatePadState(&word_, &gPadStates[0]);
    const PadWord none = 0;
    UpdatePadState(&none, &gPadStates[1]);
    const size_t nb = gBullets.size(), nh = gHeavyBullets.size(), ne = gEffects.size();
    const i32 state = gPlayers[0].state, timer = gPlayers[0].stateTimer;
    UpdatePlayer(0);
    UpdatePlayer(1);
    auto note = [&](List l, i32 kind, const f32* pos, f32 angle) {
      spawned_.push_back({l, kind, state, timer, {pos[0], pos[1]}, angle});
    };
    for (size_t i = nb; i < gBullets.size(); ++i)
      if (gBullets[i].owner == 0) {
        note(BULLET, gBullets[i].kind, gBullets[i].pos, gBullets[i].angle);
        bullets_.push_back(gBullets[i]);
      }
    for (size_t i = nh; i < gHeavyBullets.size(); ++i)
      if (gHeavyBullets[i].owner == 0) {
        note(HEAVY, gHeavyBullets[i].kind, gHeavyBullets[i].pos, gHeavyBullets[i].angle);
        heavy_.push_back(gHeavyBullets[i]);
      }
    for (size_t i = ne; i < gEffects.size(); ++i)
      if (gEffects[i].owner == 0) note(EFFECT, gEffects[i].kind, gEffects[i].pos, gEffects[i].angle);
    for (const HitArea& h : gHitAreas) {
      if (h.owner != 0) continue;
      note(AREA, h.kind, h.pos, h.angle);
      areas_.push_back(h);
    }
    states_.insert(gPlayers[0].state);
    UpdateBullets();
    UpdateHeavyBullets();
    UpdateEffects();
    UpdateSparks();
    if (collide_) RunCollisions();
    ClearHitAreas();
  }
  void Frames(i32 n, PadWord w) {
    for (i32 i = 0; i < n; ++i) Frame(w);
  }
  // Both players stand apart, player 1 neutral and idle, the lists empty.
  void Reset(f32 foeX = 60.0f) {
    Done();
    ResetBattleState();
    PlayerRecord& r = gPlayers[0];
    r.x = -100.0f;
    r.y = 0.0f;
    gPlayers[1].x = foeX;
    gPlayers[1].y = 0.0f;
    Frames(2, 0);
    spawned_.clear();
    bullets_.clear();
    areas_.clear();
    heavy_.clear();
    states_.clear();
    visited_.insert(PSTATE_NEUTRAL);
  }
  void Done() { visited_.insert(states_.begin(), states_.end()); }

  size_t Count(List l, i32 kind) const {
    return static_cast<size_t>(
        std::count_if(spawned_.begin(), spawned_.end(), [&](const Spawned& s) { return s.list == l && s.kind == kind; }));
  }
  // The stateTimers (as the handler began) of the frames that spawned kind.
  std::vector<i32> Timers(List l, i32 kind) const {
    std::vector<i32> out;
    for (const Spawned& s : spawned_)
      if (s.list == l && s.kind == kind && (out.empty() || out.back() != s.timer)) out.push_back(s.timer);
    return out;
  }

  i32 charId_, foeId_;
  PadWord word_ = 0;
  bool collide_ = false;
  std::vector<Spawned> spawned_;
  std::vector<Bullet> bullets_;
  std::vector<HitArea> areas_;
  std::vector<HeavyBullet> heavy_;
  std::set<i32> states_, visited_;
};

}  // namespace script
