// The clash and graze passes against a plain all-pairs walk that erases as it
// goes, written out here: on scenes made to find the edges of the candidate
// grid (objects on one column, at the arena's edge, far out or not finite,
// rotated rectangles and long beams, segments on one line, spawns and
// erasures of neighbours during the walk), both must leave the very same
// battle state.
#include <gtest/gtest.h>

#include "tests/list_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/broad_phase.h"
#include "battle/bullets.h"
#include "battle/collisions.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/audio.h"
#include "core/game.h"
#include "core/mathutil.h"

namespace {

// ------------------------------------------------------------ the reference

template <typename T>
void EraseAt(std::vector<T>& list, size_t i) {
  // Erasing shifts later elements down and keeps their order, so a walk that erases at its own
  // index must step back by one or it would miss the element that moved in.
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

// Only height and radius count: a shape of {20, 0, 0} is empty despite its width. A NaN in either
// field compares unequal to zero, so such a shape is not empty.
bool EmptyClashShape(const f32 shape[3]) { return shape[1] == 0.0f && shape[2] == 0.0f; }

// Wears each heavy bullet down by every enemy hit area it touches, in list order, until its
// strength is gone. With strength 100 and areas of damage 60 and 50 it drops to 40, then to -10,
// and is destroyed at the second. The hit areas themselves are not changed.
void AllPairsHitAreasWithHeavyBullets() {
  for (size_t i = 0; i < gHeavyBullets.size(); ++i) {
    if (EmptyClashShape(gHeavyBullets[i].hitShape)) continue;
    for (size_t j = 0; j < gHitAreas.size(); ++j) {
      HeavyBullet& hb = gHeavyBullets[i];
      const HitArea& ha = gHitAreas[j];
      if (ha.owner == hb.owner) continue;
      if (!TestHitShapes(hb.pos, ha.pos, hb.hitShape, ha.hitShape, hb.shapeAngle, ha.angle)) continue;
      hb.strength -= ha.damage;
      if (hb.strength <= 0) {
        // The position is copied out first, because the impact may spawn into the same list and
        // move its storage. The impact takes an index, so it has to run before the erase.
        const f32 at[2] = {hb.pos[0], hb.pos[1]};
        SpawnHeavyBulletImpact(static_cast<i32>(i), at);
        EraseAt(gHeavyBullets, i);
        // At i = 0 this wraps the unsigned index, and the loop's ++i brings it back to 0, where
        // the next bullet now stands.
        --i;
        break;
      }
    }
  }
}

// Both sides lose strength by the other's damage, not by its remaining strength. If a has strength
// 50 and damage 30, and b has strength 20 and damage 60, both end at -10: b is removed first, then
// a, and each owner gains 0.02 gauge. Size is read again at each step, so bullets appended by an
// impact are walked too.
void AllPairsHeavyBullets() {
  for (size_t i = 0; i < gHeavyBullets.size(); ++i) {
    if (EmptyClashShape(gHeavyBullets[i].hitShape)) continue;
    bool iGone = false;
    // Starting at j = i is harmless, since a bullet shares its own owner and is skipped. Any j
    // erased below is therefore greater than i, and index i stays valid.
    for (size_t j = i; j < gHeavyBullets.size(); ++j) {
      HeavyBullet& a = gHeavyBullets[i];
      HeavyBullet& b = gHeavyBullets[j];
      if (a.owner == b.owner) continue;
      if (!TestHitShapes(a.pos, b.pos, a.hitShape, b.hitShape, a.shapeAngle, b.shapeAngle)) continue;
      a.strength -= b.damage;
      b.strength -= a.damage;
      // The owners are read now because the spawn and erase below can leave the references a and b
      // dangling.
      const i32 ownerI = a.owner, ownerJ = b.owner;
      if (b.strength <= 0) {
        gPlayers[ownerI & 1].gauge += 0.02f;
        const f32 at[2] = {b.pos[0], b.pos[1]};
        SpawnHeavyBulletImpact(static_cast<i32>(j), at);
        EraseAt(gHeavyBullets, j);
        --j;
      }
      // Indexed afresh instead of through a, which may no longer refer to this bullet once b has
      // been destroyed.
      if (gHeavyBullets[i].strength <= 0) {
        gPlayers[ownerJ & 1].gauge += 0.02f;
        const f32 at[2] = {gHeavyBullets[i].pos[0], gHeavyBullets[i].pos[1]};
        SpawnHeavyBulletImpact(static_cast<i32>(i), at);
        EraseAt(gHeavyBullets, i);
        iGone = true;
        break;
      }
    }
    // The step back waits until the inner loop has ended, so the outer loop next visits the bullet
    // that moved into slot i.
    if (iGone) --i;
  }
}

// Two outcomes by kind: mirrors turn enemy bullets into shots of their own, while other heavy
// bullets trade strength against bullet damage. The empty-shape test applies to the heavy bullet
// alone, so a bullet without height or radius still goes to the exact test.
void AllPairsBulletsWithHeavyBullets() {
  for (size_t i = 0; i < gHeavyBullets.size(); ++i) {
    if (EmptyClashShape(gHeavyBullets[i].hitShape)) continue;
    for (size_t j = 0; j < gBullets.size(); ++j) {
      HeavyBullet& hb = gHeavyBullets[i];
      const Bullet& b = gBullets[j];
      if (b.owner == hb.owner) continue;
      if (!TestHitShapes(hb.pos, b.pos, hb.hitShape, b.hitShape, hb.shapeAngle, b.shapeAngle)) continue;
      if (hb.kind == kHeavyBulletVessaOrbitMirror || hb.kind == kHeavyBulletVessaMirror) {
        // A bullet that does not vanish on hit passes a mirror with no effect on either.
        if (b.vanishOnHit == 0) continue;
        // Everything needed later is copied before spawning, as the new shot goes into gBullets
        // and may move the storage b refers to. The shot starts at the mirror with the mirror's
        // angle and owner, so the owner check skips it for the rest of this row. The mirror loses
        // no strength.
        const f32 angle = hb.angle;
        const f32 hbPos[2] = {hb.pos[0], hb.pos[1]};
        const f32 bPos[2] = {b.pos[0], b.pos[1]};
        const i32 owner = hb.owner;
        SpawnEffect(kEffectVessaFlare, angle, bPos, owner);
        SpawnBullet(kBulletVessaHomingShot, angle, hbPos, owner);
        PlaySoundEffect(SE_REFLECT);
        EraseAt(gBullets, j);
        --j;
        continue;
      }
      hb.strength -= b.damage;
      const f32 hbPos[2] = {hb.pos[0], hb.pos[1]};
      if (hb.strength <= 0) {
        // When the heavy bullet breaks, the bullet that broke it stays in the list without an
        // impact of its own and can go on to meet the next heavy bullet.
        gPlayers[b.owner & 1].gauge += 0.02f;
        SpawnHeavyBulletImpact(static_cast<i32>(i), hbPos);
        EraseAt(gHeavyBullets, i);
        --i;
        break;
      }
      // The bullet's impact appears at the heavy bullet's position, not at the bullet's own.
      SpawnBulletImpact(static_cast<i32>(j), hbPos);
      // Read through the index again, because the impact may have grown gBullets and left b
      // dangling.
      if (gBullets[j].vanishOnHit) {
        EraseAt(gBullets, j);
        --j;
      }
    }
  }
}

// Tests the path each enemy projectile swept, from prevPos to movedPos, against one trail. Setting
// grazed limits a projectile to one reward: if two trails cross it, only the first in effect order
// pays the 0.03 gauge.
template <typename T>
void AllPairsGrazeList(std::vector<T>& list, const f32 end1[2], const f32 end2[2], i32 o) {
  for (size_t i = 0; i < list.size(); ++i) {
    T& b = list[i];
    if (b.owner == o || b.grazed != 0) continue;
    if (!SegmentsCross(end1, end2, b.movedPos, b.prevPos)) continue;
    const f32 at[2] = {b.pos[0], b.pos[1]};
    const f32 angle = b.angle;
    b.grazed = 1;
    SpawnSparks(10, 4, angle, at);
    SpawnEffect(kEffectSharedGraze, 0.0f, at, o);
    gPlayers[o & 1].gauge += 0.03f;
    PlaySoundEffect(SE_GRAZE);
  }
}

// The ends and owner of a trail are worked out before the lists are walked, since each graze
// appends to gEffects and may invalidate fx. Effects appended here are reached by the outer loop
// as well, under the same kind and alpha test.
void AllPairsGrazes() {
  for (size_t e = 0; e < gEffects.size(); ++e) {
    const Effect& fx = gEffects[e];
    // Written as a negated >= so that a NaN alpha is skipped too.
    if (fx.kind < kEffectSharedDashTrail || !(fx.alpha >= 0.2f)) continue;
    // Half the trail's length: size 3 gives 150 to each side of its position. The ends lie across
    // the trail's angle, so at angle 0 the segment is vertical.
    const f32 h = 50.0f * fx.size;
    const f32 hs = SinTimes(fx.angle, h), hc = CosTimes(fx.angle, h);
    const f32 end1[2] = {fx.pos[0] + hs, fx.pos[1] - hc};
    const f32 end2[2] = {fx.pos[0] - hs, fx.pos[1] + hc};
    const i32 o = fx.owner;
    AllPairsGrazeList(gBullets, end1, end2, o);
    AllPairsGrazeList(gHeavyBullets, end1, end2, o);
  }
  // The clash passes add gauge without a cap, so this also trims their gains. It runs even when
  // nothing was grazed: 2.99 plus one graze is 3.02 and becomes 3.
  for (PlayerRecord& p : gPlayers)
    if (p.gauge > 3.0f) p.gauge = 3.0f;
}

// The order matters: strength lost in one pass decides who survives into the next, and the gauge
// cap comes last. The grid passes are called in the same order.
void AllPairsPasses() {
  AllPairsHitAreasWithHeavyBullets();
  AllPairsHeavyBullets();
  AllPairsBulletsWithHeavyBullets();
  AllPairsGrazes();
}

// Alone, each clash pass works out its own reaches; in a row they share them.
void GridPassesOneByOne() {
  CollideHitAreasWithHeavyBullets();
  CollideHeavyBullets();
  CollideBulletsWithHeavyBullets();
  CheckGrazes();
}

void GridPassesInARow() {
  RunClashPasses();
  CheckGrazes();
}

// ------------------------------------------------------------ scenes

constexpr f32 kInf = std::numeric_limits<f32>::infinity();
constexpr f32 kNaN = std::numeric_limits<f32>::quiet_NaN();

struct Scene {
  std::mt19937 rng;
  explicit Scene(u32 seed) : rng(seed) {}
  // Both ends can be reached, as the remainder runs from 0 to 1000000.
  f32 Uniform(f32 lo, f32 hi) { return lo + (hi - lo) * static_cast<f32>(rng() % 1000001) / 1000000.0f; }
  // Gives 0 to n - 1; n must be above 0.
  i32 Pick(i32 n) { return static_cast<i32>(rng() % static_cast<u32>(n)); }
  i32 Owner() { return Pick(2); }
};

// Lets the real spawn fill in the fields for the kind, then takes the record off the list again so
// the caller can alter it before adding it. This relies on the spawn appending at the end.
Bullet NewBullet(i32 kind, i32 owner, f32 x, f32 y, f32 angle) {
  const f32 p[2] = {x, y};
  const i32 n = SpawnBullet(kind, angle, p, owner);
  Bullet b = gBullets[static_cast<size_t>(n)];
  gBullets.pop_back();
  return b;
}

HeavyBullet NewHeavy(i32 kind, i32 owner, f32 x, f32 y, f32 angle) {
  const f32 p[2] = {x, y};
  const i32 n = SpawnHeavyBullet(kind, angle, p, owner);
  HeavyBullet h = gHeavyBullets[static_cast<size_t>(n)];
  gHeavyBullets.pop_back();
  return h;
}

// A rectangle, a circle or both, at times empty or without height.
void RandomShape(Scene& s, f32 shape[3]) {
  // The default case counts as empty in EmptyClashShape. A heavy bullet with it is passed over as
  // the outer one of a pair, yet an earlier heavy bullet can still meet it as the inner one.
  switch (s.Pick(5)) {
    case 0: shape[0] = s.Uniform(1, 60), shape[1] = s.Uniform(1, 40), shape[2] = 0; break;
    case 1: shape[0] = 0, shape[1] = 0, shape[2] = s.Uniform(1, 60); break;
    case 2: shape[0] = s.Uniform(1, 40), shape[1] = s.Uniform(0, 20), shape[2] = s.Uniform(1, 30); break;
    case 3: shape[0] = s.Uniform(100, 600), shape[1] = s.Uniform(5, 50), shape[2] = 0; break;
    default: shape[0] = s.Uniform(1, 30), shape[1] = 0, shape[2] = 0; break;
  }
}

// The two mirrors are here to reach the reflecting branch. Crowd picks from this list and the next
// with fixed counts, 8 and 6, which must follow their lengths.
const i32 kClashKinds[] = {kHeavyBulletMirelaHomingOrb,
                           kHeavyBulletVessaMirror,
                           kHeavyBulletVessaOrbitMirror,
                           kHeavyBulletVessaChargeOrbSmall,
                           kHeavyBulletNylaSlashFollowThrough,
                           kHeavyBulletTovaFallingStar,
                           kHeavyBulletEkuBomb,
                           kHeavyBulletNylaWaitingShot};
const i32 kShotKinds[] = {kBulletMirelaShot,     kBulletMirelaChargeShot, kBulletNylaSlashFollowThrough,
                          kBulletQuinChargeShot, kBulletTovaSpinningBall, kBulletRosaliShot};

// Objects at (x, y) from place(), with random kinds, shapes, strengths and
// swept segments of a random length along a random angle.
template <typename Place>
void Crowd(Scene& s, i32 bullets, i32 heavies, i32 areas, i32 trails, Place place) {
  for (i32 k = 0; k < heavies; ++k) {
    f32 x, y, a;
    place(s, &x, &y, &a);
    HeavyBullet h = NewHeavy(kClashKinds[s.Pick(8)], s.Owner(), x, y, a);
    RandomShape(s, h.hitShape);
    // Strength up to 200 against damage up to 119 gives a mix of bullets that break at once and
    // ones that take several hits.
    h.strength = 1 + s.Pick(200);
    h.damage = s.Pick(120);
    // About a quarter of the projectiles get no movement, which makes their swept segment a single
    // point. Otherwise it trails behind: step 10 at angle 0 puts prevPos at (x - 10, y).
    const f32 step = s.Pick(4) == 0 ? 0.0f : s.Uniform(0, 30);
    h.movedPos[0] = x, h.movedPos[1] = y;
    h.prevPos[0] = x - CosTimes(a, step), h.prevPos[1] = y - SinTimes(a, step);
    gHeavyBullets.push_back(h);
  }
  for (i32 k = 0; k < bullets; ++k) {
    f32 x, y, a;
    place(s, &x, &y, &a);
    Bullet b = NewBullet(kShotKinds[s.Pick(6)], s.Owner(), x, y, a);
    RandomShape(s, b.hitShape);
    b.damage = s.Pick(120);
    b.vanishOnHit = static_cast<u8>(s.Pick(4) != 0);
    const f32 step = s.Pick(4) == 0 ? 0.0f : s.Uniform(0, 30);
    b.movedPos[0] = x, b.movedPos[1] = y;
    b.prevPos[0] = x - CosTimes(a, step), b.prevPos[1] = y - SinTimes(a, step);
    gBullets.push_back(b);
  }
  for (i32 k = 0; k < areas; ++k) {
    f32 x, y, a;
    place(s, &x, &y, &a);
    const f32 p[2] = {x, y};
    const i32 n = SpawnHitArea(kHitAreaSharedLaserStrip, a, p, s.Owner());
    RandomShape(s, gHitAreas[static_cast<size_t>(n)].hitShape);
    gHitAreas[static_cast<size_t>(n)].damage = s.Pick(80);
  }
  for (i32 k = 0; k < trails; ++k) {
    f32 x, y, a;
    place(s, &x, &y, &a);
    const f32 p[2] = {x, y};
    // Kinds start at the first one the graze pass accepts, so each passes its kind test. A size
    // near 0 shrinks the trail to almost a point.
    const i32 n = SpawnEffect(kEffectSharedDashTrail + s.Pick(8), a, p, s.Owner());
    gEffects[static_cast<size_t>(n)].size = s.Uniform(0, 3);
  }
}

void Anywhere(Scene& s, f32* x, f32* y, f32* a) {
  *x = s.Uniform(-400, 400);
  *y = s.Uniform(-400, 400);
  *a = s.Uniform(-3.2f, 3.2f);
}

// Graze trails and the segments of shots on a few shared lines, close to
// them or far along them, nearly parallel or across.
void OnLines(Scene& s, f32* x, f32* y, f32* a) {
  // Three lines through the origin, at 0.05, 0.75 and 1.45 radians.
  const f32 lineAngle = static_cast<f32>(s.Pick(3)) * 0.7f + 0.05f;
  const f32 t = s.Uniform(-900, 900);
  *x = CosTimes(lineAngle, t) + s.Uniform(-0.01f, 0.01f);
  *y = SinTimes(lineAngle, t) + s.Uniform(-0.01f, 0.01f);
  // Shots fly along the line (either way); trails lie across their angle.
  *a = lineAngle + (s.Pick(2) ? 0.0f : kPi) + s.Uniform(-1e-4f, 1e-4f);
  // A quarter turn swaps the roles: a trail then lies along the line, and a shot's path crosses
  // it.
  if (s.Pick(3) == 0) *a = *a + kHalfPi;
}

struct SceneCase {
  const char* name;
  void (*build)(Scene& s);
};

// The check looks up "crowd" and "grazed already" by name, so renaming either would silently drop
// its extra expectation.
const SceneCase kScenes[] = {
    {"crowd", [](Scene& s) { Crowd(s, 150, 120, 80, 40, Anywhere); }},
    {"one column",
     [](Scene& s) {
       Crowd(s, 60, 60, 30, 20, [](Scene& t, f32* x, f32* y, f32* a) {
         *x = 12.5f;
         *y = t.Uniform(-300, 300);
         *a = t.Pick(2) ? kHalfPi : t.Uniform(-3.2f, 3.2f);
       });
     }},
    {"one spot",
     [](Scene& s) {
       // With every position equal, the grid can rule out hardly anything by place.
       Crowd(s, 30, 30, 10, 10, [](Scene& t, f32* x, f32* y, f32* a) {
         *x = -40.0f;
         *y = 40.0f;
         *a = t.Uniform(-3.2f, 3.2f);
       });
     }},
    {"arena edge and beyond",
     [](Scene& s) {
       Crowd(s, 80, 80, 40, 20, [](Scene& t, f32* x, f32* y, f32* a) {
         const f32 r = t.Pick(3) == 0 ? t.Uniform(740, 760) : t.Uniform(2000, 6000);
         const f32 side = t.Uniform(-3.2f, 3.2f);
         *x = CosTimes(side, r);
         *y = SinTimes(side, r);
         *a = t.Uniform(-3.2f, 3.2f);
       });
     }},
    {"huge and not finite",
     [](Scene& s) {
       Crowd(s, 60, 60, 30, 20, Anywhere);
       // The value 3e38 is still finite but overflows when doubled, and 1e30 overflows when
       // squared, so infinities can also arise inside the tests.
       const f32 odd[] = {1e30f, -1e30f, kInf, -kInf, kNaN, 3e38f};
       for (i32 k = 0; k < 40; ++k) {
         const f32 v = odd[s.Pick(6)];
         switch (s.Pick(5)) {
           // The ranges given to Pick here and below must not exceed the counts passed to Crowd
           // above, or the index would leave the list.
           case 0: gBullets[static_cast<size_t>(s.Pick(60))].pos[s.Pick(2)] = v; break;
           case 1: gHeavyBullets[static_cast<size_t>(s.Pick(60))].hitShape[s.Pick(3)] = v; break;
           case 2: gHitAreas[static_cast<size_t>(s.Pick(30))].angle = v; break;
           case 3: gBullets[static_cast<size_t>(s.Pick(60))].prevPos[s.Pick(2)] = v; break;
           default: gHeavyBullets[static_cast<size_t>(s.Pick(60))].pos[s.Pick(2)] = v; break;
         }
       }
     }},
    {"shared lines", [](Scene& s) { Crowd(s, 200, 100, 0, 60, OnLines); }},
    {"beams and rotated rectangles",
     [](Scene& s) {
       Crowd(s, 80, 80, 60, 0, Anywhere);
       for (HitArea& h : gHitAreas) {
         h.hitShape[0] = s.Uniform(300, 600);
         h.hitShape[1] = s.Uniform(5, 60);
         h.hitShape[2] = 0.0f;
         // Half the beams get an exact multiple of a quarter turn, up to three quarters, and the
         // rest keep a random angle.
         if (s.Pick(2)) h.angle = static_cast<f32>(s.Pick(4)) * kHalfPi;
       }
     }},
    {"grazed already",
     [](Scene& s) {
       // Projectiles a trail crossed on an earlier frame, among fresh ones.
       Crowd(s, 150, 100, 0, 60, Anywhere);
       for (Bullet& b : gBullets) b.grazed = static_cast<u8>(s.Pick(2));
       for (HeavyBullet& h : gHeavyBullets) h.grazed = static_cast<u8>(s.Pick(2));
     }},
    {"spawning and erasing neighbours",
     [](Scene& s) {
       // Weak heavy bullets of kinds that leave a copy or a follow-through
       // when destroyed, among mirrors, on a small patch.
       Crowd(s, 80, 100, 20, 10, [](Scene& t, f32* x, f32* y, f32* a) {
         *x = t.Uniform(-60, 60);
         *y = t.Uniform(-60, 60);
         *a = t.Uniform(-3.2f, 3.2f);
       });
       for (HeavyBullet& h : gHeavyBullets) {
         // Most hits now destroy, so the lists shrink and grow under the walk.
         h.strength = 1 + s.Pick(40);
         if (h.kind == kHeavyBulletVessaChargeOrbSmall) h.hitShape[2] = 40.0f;
       }
     }},
};

// ------------------------------------------------------------ the check

struct Snapshot {
  std::vector<Bullet> bullets;
  std::vector<HeavyBullet> heavies;
  std::vector<Effect> effects;
  std::vector<Spark> sparks;
  std::vector<HitArea> areas;
  PlayerRecord players[2];
  // Spawns may draw random numbers, so both walks must start from the same generator state.
  u32 random;

  static Snapshot Take() {
    // The values follow the order in which the members are declared; a new member needs its place
    // here and in Restore.
    return {gBullets, gHeavyBullets, gEffects, gSparks, gHitAreas, {gPlayers[0], gPlayers[1]}, GetRandomState()};
  }
  void Restore() const {
    gBullets = bullets;
    gHeavyBullets = heavies;
    gEffects = effects;
    gSparks = sparks;
    gHitAreas = areas;
    gPlayers[0] = players[0];
    gPlayers[1] = players[1];
    SeedRandom(random);
  }
};

// Compares bits, order included, so equal NaNs match where == would fail. The empty case is split
// off because data() may then be null, which memcmp does not allow.
template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Builds each scene once, runs the reference walk, rewinds to the start and runs the grid passes
// on the same state.
void ExpectPassesMatchTheAllPairsWalk(void (*gridPasses)()) {
  for (const SceneCase& c : kScenes) {
    for (u32 seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      ResetFightingBattle(CHAR_VESSA, CHAR_NYLA, MODE_PRACTICE);
      SeedRandom(seed * 7919u);
      Scene s(seed);
      c.build(s);
      const Snapshot start = Snapshot::Take();
      AllPairsPasses();
      const Snapshot want = Snapshot::Take();
      // The hash reads the live state, so it must be taken before the rewind.
      const u64 wantHash = BattleStateHash();
      start.Restore();
      gridPasses();
      EXPECT_EQ(BattleStateHash(), wantHash);
      EXPECT_TRUE(SameBytes(gBullets, want.bullets));
      EXPECT_TRUE(SameBytes(gHeavyBullets, want.heavies));
      EXPECT_TRUE(SameBytes(gEffects, want.effects));
      EXPECT_TRUE(SameBytes(gSparks, want.sparks));
      EXPECT_EQ(GetRandomState(), want.random);
      // The scene did something to compare (except where nothing can touch).
      if (std::string(c.name) == "crowd") {
        EXPECT_NE(gHeavyBullets.size(), start.heavies.size());
      }
      if (std::string(c.name) == "grazed already") {
        EXPECT_NE(gEffects.size(), start.effects.size());
      }
    }
  }
}

// Passes run in a row reuse reaches that an earlier pass may have made out of date by erasing or
// spawning, so both ways are compared.
TEST(BroadPhase, PassesMatchTheAllPairsWalk) {
  const struct {
    const char* name;
    void (*run)();
  } kWays[] = {{"one by one", GridPassesOneByOne}, {"in a row", GridPassesInARow}};
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.name);
    ExpectPassesMatchTheAllPairsWalk(way.run);
  }
}

// Every pair the exact test accepts is found, for shapes built to sit on the
// edge of a bound: touching at corners, along one column, far out.
TEST(BroadPhase, GridFindsEveryAcceptedPair) {
  struct FindCase {
    const char* name;
    f32 spread;  // positions within +-spread
    f32 size;    // shapes up to this
    bool segments;
  };
  const FindCase kCases[] = {
      {"tight hit shapes", 60.0f, 40.0f, false},  {"wide hit shapes", 1500.0f, 400.0f, false},
      {"far hit shapes", 5000.0f, 100.0f, false}, {"tight segments", 60.0f, 40.0f, true},
      {"wide segments", 3000.0f, 600.0f, true},
  };
  for (const FindCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Scene s(99);
    struct Thing {
      f32 pos[2], end[2], shape[3], angle;
    };
    std::vector<Thing> things(300);
    for (Thing& t : things) {
      t.pos[0] = s.Uniform(-c.spread, c.spread);
      // About a third of the things share y = 7, which puts many on one row, and those with angle
      // 0 on one line.
      t.pos[1] = s.Pick(3) == 0 ? 7.0f : s.Uniform(-c.spread, c.spread);
      t.angle = s.Pick(3) == 0 ? 0.0f : s.Uniform(-3.2f, 3.2f);
      RandomShape(s, t.shape);
      // Scales the plain shapes to c.size; the long rectangles reach ten times that, so 600
      // becomes 400 when size is 40.
      for (f32& v : t.shape) v = v * c.size / 60.0f;
      const f32 len = s.Uniform(0, c.size);
      t.end[0] = t.pos[0] + CosTimes(t.angle, len);
      t.end[1] = t.pos[1] + SinTimes(t.angle, len);
    }
    CandidateGrid g;
    // The tolerance has to match the kind of reach added and asked for below.
    GridReset(&g, c.segments ? kSegmentTolerance : kHitShapeTolerance);
    for (const Thing& t : things)
      GridAdd(&g, c.segments ? SegmentReach(t.end, t.pos) : HitShapeReach(t.pos, t.shape, t.angle));
    GridBuild(&g);
    std::vector<u32> found;
    i32 accepted = 0;
    for (const Thing& q : things) {
      GridFind(&g, c.segments ? SegmentReach(q.pos, q.end) : HitShapeReach(q.pos, q.shape, q.angle), &found);
      for (size_t j = 0; j < things.size(); ++j) {
        const Thing& t = things[j];
        const bool hit = c.segments ? SegmentsCross(q.pos, q.end, t.end, t.pos)
                                    : TestHitShapes(q.pos, t.pos, q.shape, t.shape, q.angle, t.angle);
        if (!hit) continue;
        ++accepted;
        // The grid may offer too many candidates but must not miss one. The search needs found in
        // ascending order, and its indices are those of the adding order, which here equals the
        // place in things.
        EXPECT_TRUE(std::binary_search(found.begin(), found.end(), static_cast<u32>(j))) << "pair missed: " << j;
      }
    }
    EXPECT_GT(accepted, 0);
  }
}

// Segments on one line, far apart, that the single-precision crossing test
// still accepts: its rounding decides, not the distance. The grid must offer
// them through their direction.
TEST(BroadPhase, FarCollinearSegmentsTheTestAcceptsAreFound) {
  struct Far {
    f32 a[2], b[2], c[2], d[2];
  };
  // In the first case the nearest ends are (64.09, -64.19) and (346.05, -346.56), about 399 units
  // apart.
  const Far kCases[] = {
      {{64.092453f, -64.1877365f},
       {17.2308502f, -17.2564659f},
       {361.649963f, -362.187622f},
       {346.049103f, -346.563568f}},
      {{17.9455624f, -21.1248112f},
       {-122.279114f, 143.942169f},
       {52.0768967f, -61.3028793f},
       {36.0734787f, -42.464283f}},
      {{-30.5134468f, -79.8953705f},
       {-6.93525505f, -18.1590347f},
       {85.928894f, 224.993286f},
       {96.8141403f, 253.494843f}},
  };
  for (const Far& f : kCases) {
    // Guards the figures themselves: if the crossing test rounds differently, they no longer show
    // the case and others are needed.
    ASSERT_TRUE(SegmentsCross(f.a, f.b, f.c, f.d));
    CandidateGrid g;
    GridReset(&g, kSegmentTolerance);
    // Company across the line, so the grid has cells to tell apart.
    for (i32 k = 0; k < 50; ++k) {
      const f32 p[2] = {static_cast<f32>(k * 13 % 700) - 350.0f, static_cast<f32>(k * 29 % 700) - 350.0f};
      const f32 q[2] = {p[0] + 5.0f, p[1] - 3.0f};
      GridAdd(&g, SegmentReach(p, q));
    }
    // Added after 50 others, so its index is 50, the one searched for below.
    GridAdd(&g, SegmentReach(f.c, f.d));
    GridBuild(&g);
    std::vector<u32> found;
    GridFind(&g, SegmentReach(f.a, f.b), &found);
    EXPECT_TRUE(std::binary_search(found.begin(), found.end(), 50u));
  }
}

}  // namespace
