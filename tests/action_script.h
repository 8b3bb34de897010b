// A small battle for a fighter's scripted action sequences: one fighter
// driven by pad words against an idle opponent, the real control and object
// updates, and a record of every object the fighter spawned with the
// stateTimer on entry to the frame that spawned it (hit areas are seen before
// the frame empties them).
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/game.h"
#include "battle/battle_scene.h"
#include "battle/bullets.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/pad.h"

namespace script {

template <typename Record>
struct Spawned {
  i32 t;      // the fighter's stateTimer as the frame began
  i32 state;  // and its state
  Record r;   // as the control left it
};

class ActionScript : public ::testing::Test {
 protected:
  void Start(i32 charId, i32 me = 0, i32 foeCharId = CHAR_MIRELA) {
    WireGame();
    gGameMode = MODE_VERSUS;
    gDifficulty = DIFFICULTY_NORMAL;
    SeedRandom(5);
    me_ = me;
    gPlayers[me].charId = charId;
    gPlayers[1 - me].charId = foeCharId;
    gPlayers[0].colour = gPlayers[1].colour = 0;
    ResetBattleState();
  }

  PlayerRecord& Me() { return gPlayers[me_]; }
  PlayerRecord& Foe() { return gPlayers[1 - me_]; }

  // One frame with the fighter's pad word; the opponent presses nothing.
  void Frame(PadWord w) {
    words_[me_] = w;
    words_[1 - me_] = 0;
    UpdatePadState(&words_[0], &gPadStates[0]);
    UpdatePadState(&words_[1], &gPadStates[1]);
    const size_t nb = gBullets.size(), nh = gHeavyBullets.size(), ne = gEffects.size();
    const i32 t = Me().stateTimer, state = Me().state;
    UpdatePlayer(0);
    UpdatePlayer(1);
    for (size_t i = nb; i < gBullets.size(); ++i)
      if (gBullets[i].owner == me_) bullets.push_back({t, state, gBullets[i]});
    for (size_t i = nh; i < gHeavyBullets.size(); ++i)
      if (gHeavyBullets[i].owner == me_) heavy.push_back({t, state, gHeavyBullets[i]});
    for (size_t i = ne; i < gEffects.size(); ++i)
      if (gEffects[i].owner == me_) effects.push_back({t, state, gEffects[i]});
    for (const HitArea& h : gHitAreas)
      if (h.owner == me_) areas.push_back({t, state, h});
    states.insert(Me().state);
    if (runObjects_) {
      UpdateBullets();
      UpdateHeavyBullets();
      UpdateEffects();
      UpdateSparks();
    }
    ClearHitAreas();
  }
  void Frames(i32 n, PadWord w) {
    for (i32 i = 0; i < n; ++i) Frame(w);
  }

  // Stands both players apart and idle, forgets what was seen; the lists
  // keep what earlier actions left unless cleared.
  void Reset(bool clearLists = true) {
    PlayerRecord& r = Me();
    r.state = PSTATE_NEUTRAL;
    r.stateTimer = 0;
    r.moveSpeed = 0.0;
    r.invincibleTimer = 0;
    r.gauge = 0.0f;
    r.x = -100.0f;
    r.y = 0.0f;
    Foe().x = 60.0f;
    Foe().y = 0.0f;
    Foe().state = PSTATE_NEUTRAL;
    Foe().life = Foe().maxLife;
    Frames(2, 0);
    if (clearLists) {
      gBullets.clear();
      gHeavyBullets.clear();
      gEffects.clear();
    }
    Forget();
  }
  void Forget() {
    bullets.clear();
    heavy.clear();
    effects.clear();
    areas.clear();
    states.clear();
  }
  // The entry timers at which kind was spawned into one of the records.
  template <typename Record>
  static std::vector<i32> TimersOf(const std::vector<Spawned<Record>>& seen, i32 kind) {
    std::vector<i32> out;
    for (const auto& s : seen)
      if (s.r.kind == kind) out.push_back(s.t);
    return out;
  }
  template <typename Record>
  static size_t Count(const std::vector<Spawned<Record>>& seen, i32 kind) {
    return TimersOf(seen, kind).size();
  }
  static std::vector<i32> Range(i32 from, i32 to, i32 step) {
    std::vector<i32> out;
    for (i32 t = from; t <= to; t += step) out.push_back(t);
    return out;
  }

  i32 me_ = 0;
  bool runObjects_ = true;  // false: objects stay as spawned
  PadWord words_[2] = {0, 0};
  std::vector<Spawned<Bullet>> bullets;
  std::vector<Spawned<HeavyBullet>> heavy;
  std::vector<Spawned<Effect>> effects;
  std::vector<Spawned<HitArea>> areas;
  std::set<i32> states;
};

}  // namespace script
