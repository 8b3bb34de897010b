// The battle state hash of the trace: every field the battle keeps, hashed
// field by field so that padding never enters it.
#include <cstring>
#include <type_traits>

#include "battle/battle_scene.h"
#include "battle/bullets.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/mathutil.h"

namespace {
// FNV-1a, 64 bits.
struct Hasher {
  // The running value starts at the FNV offset basis and is never reset, so each call continues
  // from the last and the order of the calls is part of the result.
  u64 h = 0xcbf29ce484222325ull;
  // The exclusive or comes before the multiplication, which is what makes this FNV-1a; swapping
  // them would change every hash. With n of 0 the value stays as it is.
  void Bytes(const void* data, size_t n) {
    const u8* b = static_cast<const u8*>(data);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 0x100000001b3ull;
    }
  }
  // Only plain numbers get in: a struct, which could carry padding, is refused at compile time.
  // Bytes are taken in memory order, so floats must match bit for bit, and 0.0 and -0.0 hash
  // differently.
  template <class T>
  void Add(const T& v) {
    static_assert(std::is_arithmetic_v<T>);
    Bytes(&v, sizeof v);
  }
  // Overload resolution prefers this one for arrays, and it calls itself again for nested ones.
  // The length is not hashed, since the type fixes it.
  template <class T, size_t N>
  void Add(const T (&v)[N]) {
    for (const T& x : v) Add(x);
  }
};

void AddPadState(Hasher& k, const PadState& s) { k.Add(s.keys); }

void AddPlayer(Hasher& k, const PlayerRecord& r) {
  k.Add(r.charId);
  k.Add(r.colour);
  k.Add(r.clock);
  k.Add(r.active);
  k.Add(r.fighterMode);
  k.Add(r.x);
  k.Add(r.y);
  k.Add(r.life);
  k.Add(r.shownLife);
  k.Add(r.maxLife);
  k.Add(r.state);
  k.Add(r.stateTimer);
  k.Add(r.invincibleTimer);
  k.Add(r.phase);
  k.Add(r.hitShape);
  k.Add(r.aim);
  k.Add(r.heat);
  k.Add(r.gauge);
  k.Add(r.canAct);
  k.Add(r.moveAngle);
  k.Add(r.moveSpeed);
  k.Add(r.autoAim);
  k.Add(r.lastHitCode);
  k.Add(r.comboDamage);
  k.Add(r.bestComboDamage);
  k.Add(r.comboHits);
  k.Add(r.bestComboHits);
  k.Add(r.comboTimer);
  // The count goes in ahead of the elements so that a shorter list followed by other fields cannot
  // feed the same bytes as a longer one. The cast keeps it at eight bytes whatever the width of
  // size_t.
  k.Add(static_cast<u64>(r.satellites.size()));
  for (const Satellite& s : r.satellites) {
    k.Add(s.reserved0);
    k.Add(s.state);
    k.Add(s.reserved1);
    k.Add(s.timer);
    k.Add(s.pos);
    k.Add(s.moveAngle);
    k.Add(s.aim);
    k.Add(s.speed);
    k.Add(s.deceleration);
    k.Add(s.reserved2);
  }
  // netSample, devicePad, deviceKeys and savedKeys hold this machine's own
  // devices, which differ between the two machines of a network battle and
  // between a battle and its playback; the applied words stand for them.
}

void AddBullet(Hasher& k, const Bullet& b) {
  k.Add(b.kind);
  k.Add(b.age);
  k.Add(b.target);
  k.Add(b.grazed);
  k.Add(b.owner);
  k.Add(b.vanishOnHit);
  k.Add(b.knocksBack);
  k.Add(b.pos);
  k.Add(b.prevPos);
  k.Add(b.movedPos);
  k.Add(b.angle);
  k.Add(b.shapeAngle);
  k.Add(b.speed);
  k.Add(b.speedDelta);
  k.Add(b.hitShape);
  k.Add(b.damage);
  k.Add(b.knockSpeed);
}

void AddHeavyBullet(Hasher& k, const HeavyBullet& b) {
  k.Add(b.strength);
  k.Add(b.damage);
  k.Add(b.knockSpeed);
  k.Add(b.kind);
  k.Add(b.age);
  k.Add(b.target);
  k.Add(b.grazed);
  k.Add(b.owner);
  k.Add(b.vanishOnHit);
  k.Add(b.knocksBack);
  k.Add(b.pos);
  k.Add(b.prevPos);
  k.Add(b.movedPos);
  k.Add(b.angle);
  k.Add(b.shapeAngle);
  k.Add(b.speed);
  k.Add(b.speedDelta);
  k.Add(b.hitShape);
}

void AddHitArea(Hasher& k, const HitArea& a) {
  k.Add(a.kind);
  k.Add(a.spareDash);
  k.Add(a.pos);
  k.Add(a.angle);
  k.Add(a.alpha);
  k.Add(a.scale);
  k.Add(a.owner);
  k.Add(a.hitShape);
  k.Add(a.damage);
  k.Add(a.knockSpeed);
  k.Add(a.knocksBack);
}

void AddEffect(Hasher& k, const Effect& e) {
  k.Add(e.owner);
  k.Add(e.age);
  k.Add(e.kind);
  k.Add(e.pos);
  k.Add(e.angle);
  k.Add(e.alpha);
  k.Add(e.size);
}

void AddSpark(Hasher& k, const Spark& s) {
  k.Add(s.age);
  k.Add(s.kind);
  k.Add(s.pos);
  k.Add(s.angle);
  k.Add(s.alpha);
  k.Add(s.scale);
  k.Add(s.speed);
}

template <class T, class F>
void AddList(Hasher& k, const std::vector<T>& list, F add) {
  // An empty list still changes the hash: its count feeds eight zero bytes, and each of them
  // multiplies the running value.
  k.Add(static_cast<u64>(list.size()));
  // Elements enter in list order, so the same objects in another order give another hash.
  for (const T& x : list) add(k, x);
}
}  // namespace

// Starts a new Hasher on each call, so the result depends on the current globals alone. Adding,
// dropping or moving a line here changes the hash of every state, and traces written before can no
// longer be compared.
u64 BattleStateHash() {
  Hasher k;
  AddPlayer(k, gPlayers[0]);
  AddPlayer(k, gPlayers[1]);
  AddList(k, gBullets, AddBullet);
  AddList(k, gHeavyBullets, AddHeavyBullet);
  AddList(k, gHitAreas, AddHitArea);
  AddList(k, gEffects, AddEffect);
  AddList(k, gSparks, AddSpark);
  // ScreenFlash is a plain i32, so Add takes it directly; the lambda only gives it the shape
  // AddList calls.
  AddList(k, gScreenFlashes, [](Hasher& h, const ScreenFlash& f) { h.Add(f); });
  // Two battles with equal records but different random states would part at the next draw, so the
  // state counts as a difference now.
  k.Add(GetRandomState());
  // The battle's own counters decide the course as much as the records do.
  k.Add(gPadWords);
  AddPadState(k, gPadStates[0]);
  AddPadState(k, gPadStates[1]);
  k.Add(gBattleFrame);
  k.Add(gCountdown);
  k.Add(gTimeLeft);
  k.Add(gBattleOver);
  k.Add(gZoom);
  return k.h;
}

// Before a battle has started this returns false and leaves both outputs untouched. Either pointer
// may be null, and the hash is worked out only when asked for.
bool BattleTraceState(i32* battleFrame, u64* hash) {
  if (!gBattleStarted) return false;
  if (battleFrame) *battleFrame = gBattleFrame;
  if (hash) *hash = BattleStateHash();
  return true;
}
