// A small battle for a fighter's scripted action sequences: one fighter
// driven by pad words against an idle opponent, a battle frame's updates in
// their order (control, satellites, objects, optionally the collision pass),
// and a record of every object the fighter spawned with the state and
// stateTimer it began the frame with (hit areas are seen before the frame
// empties them).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
#include "fighters/satellites.h"
#include "tests/list_fixture.h"

namespace script {

// An object as the frame that spawned it left it.
template <typename Record>
struct Seen : Record {
  Seen(const Record& r, i32 timer, i32 entryState) : Record(r), t(timer), state(entryState) {}
  i32 t;      // the fighter's stateTimer as the frame began
  i32 state;  // and its state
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
  // A versus battle on normal difficulty, both in their first colour, seed 5.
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
  // As the battle start leaves them: the opponent in its second colour, the
  // clock full; then seed 5.
  void StartFighting(i32 charId) {
    me_ = 0;
    ResetFightingBattle(charId, CHAR_MIRELA, MODE_VERSUS);
    SeedRandom(5);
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
    UpdateSatellites(0);
    UpdateSatellites(1);
    for (size_t i = nb; i < gBullets.size(); ++i)
      if (gBullets[i].owner == me_) bullets.emplace_back(gBullets[i], t, state);
    for (size_t i = nh; i < gHeavyBullets.size(); ++i)
      if (gHeavyBullets[i].owner == me_) heavy.emplace_back(gHeavyBullets[i], t, state);
    for (size_t i = ne; i < gEffects.size(); ++i)
      if (gEffects[i].owner == me_) effects.emplace_back(gEffects[i], t, state);
    for (const HitArea& h : gHitAreas)
      if (h.owner == me_) areas.emplace_back(h, t, state);
    states.insert(Me().state);
    for (const Satellite& s : Me().satellites) satStates.insert(s.state);
    if (runObjects_) {
      UpdateBullets();
      UpdateHeavyBullets();
      UpdateEffects();
      UpdateSparks();
    }
    if (collide_) RunCollisions();
    ClearHitAreas();
    if (countFrames_) gBattleFrame += 1;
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
    if (clearLists) ClearLists();
    Forget();
  }
  // A fresh battle state: the fighter neutral and idle at -100, the
  // opponent at foeX, the lists empty.
  void Restart(f32 foeX = 60.0f) {
    Forget();
    ResetBattleState();
    Me().x = -100.0f;
    Me().y = 0.0f;
    Foe().x = foeX;
    Foe().y = 0.0f;
    Frames(2, 0);
    Clear();
    visited.insert(PSTATE_NEUTRAL);
  }
  // The fighter in state at stateTimer, standing still.
  void Put(i32 state, i32 timer) {
    Me().state = state;
    Me().stateTimer = timer;
    Me().canAct = 0;
  }
  static void ClearLists() {
    gBullets.clear();
    gHeavyBullets.clear();
    gEffects.clear();
  }
  // Forgets what was seen; the states seen stay in visited.
  void Forget() {
    visited.insert(states.begin(), states.end());
    Clear();
  }
  void Clear() {
    bullets.clear();
    heavy.clear();
    effects.clear();
    areas.clear();
    states.clear();
    satStates.clear();
  }

  // The entry timers at which kind was spawned into one of the records, one
  // for each object.
  template <typename Record>
  static std::vector<i32> TimersOf(const std::vector<Seen<Record>>& seen, i32 kind) {
    std::vector<i32> out;
    for (const auto& s : seen)
      if (s.kind == kind) out.push_back(s.t);
    return out;
  }
  // The same, one for each frame that spawned it.
  template <typename Record>
  static std::vector<i32> SpawnFrames(const std::vector<Seen<Record>>& seen, i32 kind) {
    std::vector<i32> out;
    for (i32 t : TimersOf(seen, kind))
      if (out.empty() || out.back() != t) out.push_back(t);
    return out;
  }
  template <typename Record>
  static size_t Count(const std::vector<Seen<Record>>& seen, i32 kind) {
    return TimersOf(seen, kind).size();
  }
  // Where every object of kind was spawned, in any of the records.
  std::vector<std::array<f32, 2>> PositionsOf(i32 kind) const {
    std::vector<std::array<f32, 2>> out;
    auto add = [&](const auto& seen) {
      for (const auto& s : seen)
        if (s.kind == kind) out.push_back({s.pos[0], s.pos[1]});
    };
    add(bullets);
    add(heavy);
    add(effects);
    add(areas);
    return out;
  }
  // The hit areas of kind that could hit: a shape not all zero.
  size_t Hitting(i32 kind) const {
    return static_cast<size_t>(std::count_if(areas.begin(), areas.end(), [&](const HitArea& h) {
      return h.kind == kind && h.hitShape[0] + h.hitShape[1] + h.hitShape[2] > 0.0f;
    }));
  }
  static std::vector<i32> Range(i32 from, i32 to, i32 step) {
    std::vector<i32> out;
    for (i32 t = from; t <= to; t += step) out.push_back(t);
    return out;
  }

  i32 me_ = 0;
  bool runObjects_ = true;    // false: objects stay as spawned
  bool collide_ = false;      // true: the collision pass runs too
  bool countFrames_ = false;  // true: gBattleFrame counts the frames
  PadWord words_[2] = {0, 0};
  std::vector<Seen<Bullet>> bullets;
  std::vector<Seen<HeavyBullet>> heavy;
  std::vector<Seen<Effect>> effects;
  std::vector<Seen<HitArea>> areas;
  std::set<i32> states, satStates;  // the fighter's and its satellites' since Forget
  std::set<i32> visited;            // the fighter's, ever
};

}  // namespace script
