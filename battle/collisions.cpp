// The collision pass. Its order, and with it the order of every spawn and
// random draw the impact handlers make, is part of the battle rules.
#include "battle/collisions.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_scene.h"
#include "battle/broad_phase.h"
#include "battle/bullets.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/hit_codes.h"
#include "battle/object_rows.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/audio.h"
#include "core/game.h"
#include "core/list_walk.h"
#include "core/mathutil.h"
#include "kit/luna.h"

namespace {

constexpr f32 kGaugeCap = 3.0f;

// The clash passes erase by marking: the indices, and with them the
// candidate grids, hold for the whole pass, and the list is closed up once
// at its end. Nothing in a pass walks a list but the pass itself (impacts
// read their own record by index and append), and the walks skip what is
// marked, so every step sees the list the erasing walk saw.
struct Marks {
  std::vector<u8> dead;
  bool any = false;
  void Reset(size_t n) {
    dead.assign(n, 0);
    any = false;
  }
  bool Dead(size_t i) const { return i < dead.size() && dead[i] != 0; }
  void Kill(size_t i) {
    if (i >= dead.size()) dead.resize(i + 1, 0);
    dead[i] = 1;
    any = true;
  }
};

template <typename T>
void CloseUp(std::vector<T>& list, const Marks& m) {
  if (!m.any) return;
  WalkKeeping(list, [&m](size_t i) { return !m.Dead(i); });
}

Marks sDeadBullets;
Marks sDeadHeavy;
CandidateGrid sGrid;
CandidateGrid sHeavyGrid;
std::vector<u32> sFound;
std::vector<u32> sHeavyFound;

// The angle each list's hit test turns its rectangle by.
f32 ShapeAngle(const Bullet& b) { return b.shapeAngle; }
f32 ShapeAngle(const HitArea& h) { return h.angle; }

// The hit-shape reach of every object of a list, in order.
template <typename T>
void FillHitShapeGrid(CandidateGrid* g, const std::vector<T>& list) {
  GridReset(g, kHitShapeTolerance);
  for (const T& o : list) GridAdd(g, HitShapeReach(o.pos, o.hitShape, ShapeAngle(o)));
  GridBuild(g);
}

// Heavy bullets' reaches by index, shared by the three clash passes: there a
// heavy bullet neither moves nor changes shape (the walks change strength
// only, impacts only append, and a spawner adjusts its new record before
// the pass reads it), so a reach worked out once holds until the passes
// end. Erasures close it up with the list.
std::vector<Reach> sHeavyReach;

const Reach& HeavyReach(size_t i) {
  while (sHeavyReach.size() <= i) {
    const HeavyBullet& h = gHeavyBullets[sHeavyReach.size()];
    sHeavyReach.push_back(HitShapeReach(h.pos, h.hitShape, h.shapeAngle));
  }
  return sHeavyReach[i];
}

void CloseUpHeavyBullets() {
  CloseUp(sHeavyReach, sDeadHeavy);
  CloseUp(gHeavyBullets, sDeadHeavy);
}

// A projectile grazed already stays so for the whole graze pass: it can
// meet nothing.
template <typename T>
void FillSweptGrid(CandidateGrid* g, const std::vector<T>& list) {
  GridReset(g, kSegmentTolerance);
  Reach none{};
  none.kind = REACH_NONE;
  for (const T& o : list) GridAdd(g, o.grazed != 0 ? none : SegmentReach(o.movedPos, o.prevPos));
  GridBuild(g);
}

// Calls visit(j) for the found indices, then for every index from `start` on
// (objects appended since the grid was made), the list's size read each
// time as the all-pairs walk reads it; stops when visit returns false.
template <typename T, typename F>
void VisitFound(const std::vector<u32>& found, size_t start, const std::vector<T>& list, F visit) {
  for (const u32 j : found)
    if (!visit(static_cast<size_t>(j))) return;
  for (size_t j = start; j < list.size(); ++j)
    if (!visit(j)) return;
}

bool EmptyClashShape(const f32 shape[3]) { return shape[1] == 0.0f && shape[2] == 0.0f; }

// What the hit rule needs of the object that touched.
struct Hitter {
  i32 kind;
  i32 damage;
  f32 angle;
  f32 knockSpeed;
  u8 knocksBack;
  HitCodeBase list;
};

bool FillsGaugeLess(i32 hitAreaKind) {
  const HitAreaKindRow* row = HitAreaRowOf(hitAreaKind);
  return row && (row->flags & HIT_AREA_ROW_SMALL_GAUGE) != 0;
}

// Steps 1 to 9 of the hit rule; returns nothing, the caller runs the impact.
void ApplyHit(i32 k, const Hitter& o) {
  PlayerRecord& victim = gPlayers[k];
  PlayerRecord& attacker = gPlayers[1 - k];
  if (o.knocksBack) {
    victim.state = PSTATE_HIT;
    victim.stateTimer = 0;
    victim.aim = o.angle;
    victim.moveAngle = static_cast<f64>(o.angle);
    WrapAngleD(&victim.moveAngle);
    victim.moveSpeed = static_cast<f64>(o.knockSpeed);
  }
  i32 d = o.damage + static_cast<i32>(static_cast<f32>(o.damage) * victim.heat);
  victim.lastHitCode = HitCode(o.list, o.kind);
  if (gDifficulty == DIFFICULTY_HARD && k == 0) d += o.damage;
  victim.life -= d;
  if (attacker.invincibleTimer == 0)
    attacker.gauge += (o.list == HIT_CODE_HIT_AREA && FillsGaugeLess(o.kind)) ? 0.01f : 0.05f;
  victim.gauge += 0.01f;
  if (victim.comboTimer >= 0) victim.comboTimer = -1;
  if (attacker.comboTimer < 0) {
    attacker.comboTimer = 120;
    attacker.comboDamage = d;
    attacker.comboHits = 1;
  } else {
    if (attacker.comboTimer < 100) attacker.comboTimer = 100;
    attacker.comboDamage += d;
    attacker.comboHits += 1;
  }
  if (attacker.comboDamage > attacker.bestComboDamage) {
    attacker.bestComboDamage = attacker.comboDamage;
    attacker.bestComboHits = attacker.comboHits;
  }
}

bool TouchesPlayer(i32 k, const f32 pos[2], const f32 shape[3], f32 angle) {
  const PlayerRecord& v = gPlayers[k];
  const f32 vp[2] = {v.x, v.y};
  return TestHitShapes(vp, pos, v.hitShape, shape, v.aim, angle);
}

void WritePlayerHitShape(PlayerRecord& p) {
  if (p.invincibleTimer != 0) {
    p.hitShape[0] = 0.0f;
    p.hitShape[1] = 0.0f;
    p.hitShape[2] = 0.0f;
  } else if (p.state == PSTATE_DASH) {
    p.hitShape[0] = 8.0f;
    p.hitShape[1] = 2.0f;
    p.hitShape[2] = 0.0f;
  } else {
    p.hitShape[0] = 0.0f;
    p.hitShape[1] = 0.0f;
    p.hitShape[2] = 8.0f;
  }
}

void KnockOut(PlayerRecord& p) {
  if (p.life > 0) return;
  if (gGameMode == MODE_PRACTICE) {
    p.life = 1;
  } else {
    p.life = 0;
    p.state = PSTATE_DOWN;
    p.stateTimer = 0;
  }
}

// Bullets and heavy bullets hit a player alike; only the hit code's base and
// the impact differ.
template <typename T>
void CollideShotsWithPlayer(i32 k, std::vector<T>& list, HitCodeBase codeBase, void (*impact)(i32, const f32*)) {
  // One pass that closes the gaps: an impact reads its own record by index
  // and appends behind the walk, so the stale run behind the walk is never seen.
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const T& o = list[i];
    if (o.owner != k && TouchesPlayer(k, o.pos, o.hitShape, o.shapeAngle)) {
      ApplyHit(k, Hitter{o.kind, o.damage, o.angle, o.knockSpeed, o.knocksBack, codeBase});
      const f32 at[2] = {gPlayers[k].x, gPlayers[k].y};
      impact(static_cast<i32>(i), at);
      if (list[i].vanishOnHit) continue;
    }
    if (kept != i) list[kept] = list[i];
    ++kept;
  }
  list.resize(kept);
}

}  // namespace

bool TestHitShapes(const f32 posA[2], const f32 posB[2], const f32 shapeA[3], const f32 shapeB[3], f32 angleA,
                   f32 angleB) {
  const f32 wA = shapeA[0], rA = shapeA[2];
  const f32 wB = shapeB[0], rB = shapeB[2];
  if (rA > 0.0f && rB > 0.0f) {
    const f32 reach = rA + rB;
    if (std::fabs(posA[0] - posB[0]) <= reach && std::fabs(posA[1] - posB[1]) <= reach) return true;
  }
  if (wA > 0.0f && wB > 0.0f) {
    LunaPolygon a, b;
    MakeHitRectangle(&a, posA, shapeA, angleA);
    MakeHitRectangle(&b, posB, shapeB, angleB);
    return LunaHitPolygonPolygon(&a, &b) != 0;
  }
  if (rA > 0.0f && wB > 0.0f) {
    LunaCircle c{posA[0], posA[1], rA};
    LunaPolygon b;
    MakeHitRectangle(&b, posB, shapeB, angleB);
    return LunaHitCirclePolygon(&c, &b) != 0;
  }
  if (rB > 0.0f && wA > 0.0f) {
    LunaCircle c{posB[0], posB[1], rB};
    LunaPolygon a;
    MakeHitRectangle(&a, posA, shapeA, angleA);
    return LunaHitCirclePolygon(&c, &a) != 0;
  }
  return false;
}

// The clash passes: each outer object looks only at the partners the grid
// finds for it, in list order, then at those appended during the pass; every
// other pair fails the exact test and does nothing.
// Whether a clash pass can find anything: its outer objects are the heavy
// bullets with a clash shape, and only a hit appends or erases. A battle
// mostly has none, and then no grid is built.
static bool AnyHeavyClashes() {
  for (const HeavyBullet& h : gHeavyBullets)
    if (!EmptyClashShape(h.hitShape)) return true;
  return false;
}

static void ClashHitAreasWithHeavy() {
  if (gHitAreas.empty() || !AnyHeavyClashes()) return;
  FillHitShapeGrid(&sGrid, gHitAreas);
  const size_t areasAtStart = gHitAreas.size();
  sDeadHeavy.Reset(gHeavyBullets.size());
  for (size_t i = 0; i < gHeavyBullets.size(); ++i) {
    if (EmptyClashShape(gHeavyBullets[i].hitShape)) continue;
    GridFind(&sGrid, HeavyReach(i), &sFound);
    VisitFound(sFound, areasAtStart, gHitAreas, [i](size_t j) {
      HeavyBullet& hb = gHeavyBullets[i];
      const HitArea& ha = gHitAreas[j];
      if (ha.owner == hb.owner) return true;
      if (!TestHitShapes(hb.pos, ha.pos, hb.hitShape, ha.hitShape, hb.shapeAngle, ha.angle)) return true;
      hb.strength -= ha.damage;
      if (hb.strength <= 0) {
        const f32 at[2] = {hb.pos[0], hb.pos[1]};
        SpawnHeavyBulletImpact(static_cast<i32>(i), at);
        sDeadHeavy.Kill(i);
        return false;
      }
      return true;
    });
  }
  CloseUpHeavyBullets();
}

static void ClashHeavyWithHeavy() {
  if (!AnyHeavyClashes()) return;
  GridReset(&sGrid, kHitShapeTolerance);
  for (size_t i = 0; i < gHeavyBullets.size(); ++i) GridAdd(&sGrid, HeavyReach(i));
  GridBuild(&sGrid);
  const size_t atStart = gHeavyBullets.size();
  sDeadHeavy.Reset(atStart);
  for (size_t i = 0; i < gHeavyBullets.size(); ++i) {
    if (sDeadHeavy.Dead(i) || EmptyClashShape(gHeavyBullets[i].hitShape)) continue;
    GridFind(&sGrid, HeavyReach(i), &sFound);
    // Partners after i only (i itself is its own owner's and skipped).
    sFound.erase(sFound.begin(), std::upper_bound(sFound.begin(), sFound.end(), static_cast<u32>(i)));
    VisitFound(sFound, std::max(atStart, i + 1), gHeavyBullets, [i](size_t j) {
      if (sDeadHeavy.Dead(j)) return true;
      HeavyBullet& a = gHeavyBullets[i];
      HeavyBullet& b = gHeavyBullets[j];
      if (a.owner == b.owner) return true;
      if (!TestHitShapes(a.pos, b.pos, a.hitShape, b.hitShape, a.shapeAngle, b.shapeAngle)) return true;
      a.strength -= b.damage;
      b.strength -= a.damage;
      const i32 ownerI = a.owner, ownerJ = b.owner;
      if (b.strength <= 0) {
        gPlayers[ownerI & 1].gauge += 0.02f;
        const f32 at[2] = {b.pos[0], b.pos[1]};
        SpawnHeavyBulletImpact(static_cast<i32>(j), at);
        sDeadHeavy.Kill(j);
      }
      if (gHeavyBullets[i].strength <= 0) {
        gPlayers[ownerJ & 1].gauge += 0.02f;
        const f32 at[2] = {gHeavyBullets[i].pos[0], gHeavyBullets[i].pos[1]};
        SpawnHeavyBulletImpact(static_cast<i32>(i), at);
        sDeadHeavy.Kill(i);
        return false;
      }
      return true;
    });
  }
  CloseUpHeavyBullets();
}

static void ClashBulletsWithHeavy() {
  if (gBullets.empty() || !AnyHeavyClashes()) return;
  FillHitShapeGrid(&sGrid, gBullets);
  const size_t bulletsAtStart = gBullets.size();
  sDeadBullets.Reset(bulletsAtStart);
  sDeadHeavy.Reset(gHeavyBullets.size());
  for (size_t i = 0; i < gHeavyBullets.size(); ++i) {
    if (EmptyClashShape(gHeavyBullets[i].hitShape)) continue;
    GridFind(&sGrid, HeavyReach(i), &sFound);
    VisitFound(sFound, bulletsAtStart, gBullets, [i](size_t j) {
      if (sDeadBullets.Dead(j)) return true;
      HeavyBullet& hb = gHeavyBullets[i];
      const Bullet& b = gBullets[j];
      if (b.owner == hb.owner) return true;
      if (!TestHitShapes(hb.pos, b.pos, hb.hitShape, b.hitShape, hb.shapeAngle, b.shapeAngle)) return true;
      if (const HeavyBulletKindRow* row = HeavyBulletRowOf(hb.kind); row && row->reflect) {
        if (b.vanishOnHit == 0) return true;
        row->reflect(hb, b);
        sDeadBullets.Kill(j);
        return true;
      }
      hb.strength -= b.damage;
      const f32 hbPos[2] = {hb.pos[0], hb.pos[1]};
      if (hb.strength <= 0) {
        gPlayers[b.owner & 1].gauge += 0.02f;
        SpawnHeavyBulletImpact(static_cast<i32>(i), hbPos);
        sDeadHeavy.Kill(i);
        return false;
      }
      SpawnBulletImpact(static_cast<i32>(j), hbPos);
      if (gBullets[j].vanishOnHit) sDeadBullets.Kill(j);
      return true;
    });
  }
  CloseUp(gBullets, sDeadBullets);
  CloseUpHeavyBullets();
}

// Alone, each pass works out its own reaches; in a row they share them.
void CollideHitAreasWithHeavyBullets() {
  sHeavyReach.clear();
  ClashHitAreasWithHeavy();
}

void CollideHeavyBullets() {
  sHeavyReach.clear();
  ClashHeavyWithHeavy();
}

void CollideBulletsWithHeavyBullets() {
  sHeavyReach.clear();
  ClashBulletsWithHeavy();
}

void RunClashPasses() {
  sHeavyReach.clear();
  ClashHitAreasWithHeavy();
  ClashHeavyWithHeavy();
  ClashBulletsWithHeavy();
}

void CollideBulletsWithPlayer(i32 k) { CollideShotsWithPlayer(k, gBullets, HIT_CODE_BULLET, SpawnBulletImpact); }

void CollideHeavyBulletsWithPlayer(i32 k) {
  CollideShotsWithPlayer(k, gHeavyBullets, HIT_CODE_HEAVY_BULLET, SpawnHeavyBulletImpact);
}

void CollideHitAreasWithPlayer(i32 k) {
  for (size_t i = 0; i < gHitAreas.size(); ++i) {
    const HitArea& h = gHitAreas[i];
    if (h.owner == k) continue;
    if (h.spareDash == 1 && gPlayers[k].state == PSTATE_DASH) continue;
    if (!TouchesPlayer(k, h.pos, h.hitShape, h.angle)) continue;
    ApplyHit(k, Hitter{h.kind, h.damage, h.angle, h.knockSpeed, h.knocksBack, HIT_CODE_HIT_AREA});
    const f32 at[2] = {gPlayers[k].x, gPlayers[k].y};
    SpawnHitAreaImpact(static_cast<i32>(i), at);
  }
}

// A graze: once per projectile, in list order of the effects and then of
// the projectiles the grids find for each.
template <typename T>
void GrazeFound(const std::vector<u32>& found, size_t atStart, std::vector<T>& list, const f32 end1[2],
                const f32 end2[2], i32 o) {
  VisitFound(found, atStart, list, [&list, end1, end2, o](size_t i) {
    T& b = list[i];
    if (b.owner == o || b.grazed != 0) return true;
    if (!SegmentsCross(end1, end2, b.movedPos, b.prevPos)) return true;
    const f32 at[2] = {b.pos[0], b.pos[1]};
    const f32 angle = b.angle;
    b.grazed = 1;
    SpawnSparks(10, 4, angle, at);
    SpawnEffect(kEffectSharedGraze, 0.0f, at, o);
    gPlayers[o & 1].gauge += 0.03f;
    PlaySoundEffect(SE_GRAZE);
    return true;
  });
}

void CheckGrazes() {
  // Grazes erase nothing; sparks and graze effects are all they append. The
  // grids are built for the first effect that grazes: nothing has changed
  // before it, and a battle mostly has none.
  const size_t bulletsAtStart = gBullets.size();
  const size_t heavyAtStart = gHeavyBullets.size();
  bool built = false;
  for (size_t e = 0; e < gEffects.size(); ++e) {
    const Effect& fx = gEffects[e];
    if (fx.kind < kEffectSharedDashTrail || !(fx.alpha >= 0.2f)) continue;
    if (!built) {
      FillSweptGrid(&sGrid, gBullets);
      FillSweptGrid(&sHeavyGrid, gHeavyBullets);
      built = true;
    }
    const f32 h = 50.0f * fx.size;
    const CosSin t = CosSinOf(fx.angle);
    const f32 hs = Times(t.sin, h), hc = Times(t.cos, h);
    const f32 end1[2] = {fx.pos[0] + hs, fx.pos[1] - hc};
    const f32 end2[2] = {fx.pos[0] - hs, fx.pos[1] + hc};
    const i32 o = fx.owner;
    const Reach q = SegmentReach(end1, end2);
    GridFind(&sGrid, q, &sFound);
    GrazeFound(sFound, bulletsAtStart, gBullets, end1, end2, o);
    GridFind(&sHeavyGrid, q, &sHeavyFound);
    GrazeFound(sHeavyFound, heavyAtStart, gHeavyBullets, end1, end2, o);
  }
  for (PlayerRecord& p : gPlayers)
    if (p.gauge > kGaugeCap) p.gauge = kGaugeCap;
}

void RunCollisions() {
  if (gBattleOver) return;
  RunClashPasses();
  if (gPlayers[0].state == PSTATE_DOWN || gPlayers[1].state == PSTATE_DOWN || gTimeLeft <= 0) return;
  WritePlayerHitShape(gPlayers[0]);
  WritePlayerHitShape(gPlayers[1]);
  if (gPlayers[0].state != PSTATE_DASH) CollideBulletsWithPlayer(0);
  if (gPlayers[1].state != PSTATE_DASH) CollideBulletsWithPlayer(1);
  CollideHeavyBulletsWithPlayer(0);
  CollideHeavyBulletsWithPlayer(1);
  CollideHitAreasWithPlayer(0);
  CollideHitAreasWithPlayer(1);
  CheckGrazes();
  KnockOut(gPlayers[0]);
  KnockOut(gPlayers[1]);
}
