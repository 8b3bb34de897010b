// Heavy bullets: the spawn table, the update walk and the impact; the
// behaviour, impact and drawing of each kind are in its row
// (battle/object_rows.h).
#include "battle/heavy_bullets.h"

#include <cmath>

#include "battle/bullets.h"
#include "battle/effects.h"
#include "battle/object_rows.h"
#include "battle/object_rules.h"
#include "battle/sparks.h"
#include "core/audio.h"
#include "core/list_walk.h"
#include "core/mathutil.h"

using namespace objrules;

std::vector<HeavyBullet> gHeavyBullets;

namespace {

enum ShapeAngleRule : u8 { SA_ANGLE, SA_ZERO, SA_RANDOM, SA_QUARTER };

enum : u8 {
  START_STAYS_ON_HIT = 1,  // goes on after it hits a player
  START_NO_KNOCK = 2,      // does not knock back
  START_RANDOM_SPEED = 4,  // speed drawn from 2..8, after the shape angle
};

struct HeavyStart {
  i32 kind;
  i32 strength;
  i32 damage;
  f32 knockSpeed;
  f32 hitShape[3];
  f32 speed;
  i32 age;
  u8 shapeAngle;  // ShapeAngleRule
  f32 speedDelta;
  u8 flags;  // START_*
};

// Each macro fills hitShape whole, in the order half width, half height, radius: RECT(10, 40) is a
// box 20 wide and 80 high with radius 0.
#define RECT(a, b) \
  { a, b, 0.0f }
#define CIRCLE(r) \
  { 0.0f, 0.0f, r }
#define NONE \
  { 0.0f, 0.0f, 0.0f }

// FindStart matches on the first column, so the order of the rows carries no meaning as long as no
// kind appears twice. The speed column is ignored in a row flagged START_RANDOM_SPEED.
const HeavyStart kStarts[] = {
    {kHeavyBulletMirelaHomingOrb, 50, 60, 10, CIRCLE(10), 12, 0, SA_ANGLE, 0, 0},
    {kHeavyBulletMirelaWobbler, 30, 80, 10, CIRCLE(10), -4, 1, SA_ANGLE, 0, 0},
    {kHeavyBulletMirelaPellet, 10, 15, 0, CIRCLE(5), 18, 1, SA_ANGLE, 0, START_NO_KNOCK},
    {kHeavyBulletTovaFallingStar, 80, 40, 8, CIRCLE(10), 0, 0, SA_RANDOM, 0, START_RANDOM_SPEED},
    {kHeavyBulletTovaRotor, 200, 80, 12, NONE, 18, 0, SA_RANDOM, 0, 0},
    {kHeavyBulletTovaRotorReversed, 200, 80, 12, NONE, 18, 0, SA_RANDOM, 0, 0},
    {kHeavyBulletTovaBoomerang, 200, 80, 8, NONE, 10, 0, SA_RANDOM, 0.012f, 0},
    {kHeavyBulletTovaWideRotor, 200, 80, 14, NONE, 20, 0, SA_RANDOM, 0, 0},
    {kHeavyBulletTovaWideRotorReversed, 200, 80, 14, NONE, 20, 0, SA_RANDOM, 0, 0},
    {kHeavyBulletEkuStormField, 300, 10, 10, CIRCLE(5), 0, 0, SA_ANGLE, 0, 0},
    {kHeavyBulletEkuBomb, 50, 50, 8, CIRCLE(10), 16, 0, SA_ANGLE, 0, 0},
    {kHeavyBulletEkuSmallBomb, 30, 30, 4, CIRCLE(8), 12, 0, SA_ANGLE, 0, 0},
    {kHeavyBulletEkuRocket, 50, 300, 10, CIRCLE(15), 3, 0, SA_ANGLE, 0, 0},
    {kHeavyBulletRosaliSpinningOrb, 20, 80, 4, CIRCLE(10), 14, 0, SA_ANGLE, 0, 0},
    {kHeavyBulletRosaliCurvingOrb, 20, 100, 4, CIRCLE(10), 12, 0, SA_ANGLE, 0, 0},
    {kHeavyBulletPimBouncer, 20, 40, 6, CIRCLE(10), 12, 0, SA_ANGLE, 0, 0},
    {kHeavyBulletVessaFloatingOrb, 180, 40, 6, NONE, 0, 0, SA_ZERO, 0, 0},
    {kHeavyBulletVessaAbsorber, 360, 50, 6, NONE, 0, 0, SA_ZERO, 0, 0},
    {kHeavyBulletVessaOrbitMirror, 150, 20, 6, RECT(10, 40), 0, 0, SA_ZERO, 0, 0},
    {kHeavyBulletVessaMirror, 150, 20, 6, RECT(10, 40), 0, 0, SA_ZERO, 0, 0},
    {kHeavyBulletVessaChargeOrbSmall, 360, 50, 6, NONE, 0, 0, SA_QUARTER, 0, 0},
    {kHeavyBulletVessaChargeOrbMedium, 360, 50, 6, NONE, 0, 0, SA_QUARTER, 0, 0},
    {kHeavyBulletVessaChargeOrbLarge, 360, 50, 6, NONE, 0, 0, SA_QUARTER, 0, 0},
    {kHeavyBulletNylaWaitingShot, 30, 100, 8, RECT(12, 6), 0, 0, SA_ANGLE, 0, 0},
    {kHeavyBulletNylaWaitingShotSpread, 30, 100, 8, RECT(12, 6), 0, 0, SA_ANGLE, 0, 0},
    {kHeavyBulletNylaLaserHead, 9999, 120, 0, NONE, 20, 0, SA_ZERO, 0, 0},
    {kHeavyBulletNylaLongLaserHead, 9999, 120, 0, NONE, 20, 0, SA_ZERO, 0, 0},
    {kHeavyBulletNylaShortLaserHead, 9999, 120, 0, NONE, 20, 0, SA_ZERO, 0, 0},
    {kHeavyBulletNylaLaserPieceFirst, 9999, 20, 6, NONE, 10, 0, SA_ZERO, 0, 0},
    {kHeavyBulletNylaLaserPiece, 9999, 20, 6, NONE, 10, 0, SA_ZERO, 0, 0},
    {kHeavyBulletNylaLaserRemnant, 9999, 20, 6, NONE, 10, 0, SA_ZERO, 0, 0},
    {kHeavyBulletNylaLongLaserRemnant, 9999, 20, 6, NONE, 10, 0, SA_ZERO, 0, 0},
    {kHeavyBulletNylaShortLaserRemnant, 9999, 20, 6, NONE, 10, 0, SA_ZERO, 0, 0},
    {kHeavyBulletNylaSlash, 150, 60, 6, RECT(30, 8), -8, 0, SA_ANGLE, 1.0f, 0},
    {kHeavyBulletNylaSlashFollowThrough, 150, 20, 2, RECT(30, 8), 0, 0, SA_ANGLE, 0, 0},
    {kHeavyBulletNylaOrbitBlade, 9999, 20, 2, NONE, 0, 0, SA_ANGLE, 0, START_STAYS_ON_HIT},
    {kHeavyBulletNylaCurvingLance, 120, 60, 6, NONE, 1, 0, SA_ANGLE, 0, 0},
    {kHeavyBulletNylaDriftShot, 120, 60, 2, NONE, 10, 0, SA_ANGLE, 0, 0},
    {kHeavyBulletQuinOrb, 30, 80, 10, CIRCLE(10), 5, 1, SA_ANGLE, 0, 0},
    {kHeavyBulletQuinGreatOrb, 150, 100, 10, CIRCLE(10), 6, 1, SA_ANGLE, 0, 0},
};

#undef RECT
#undef CIRCLE
#undef NONE

const HeavyStart* FindStart(i32 kind) {
  for (const HeavyStart& s : kStarts) {
    if (s.kind == kind) return &s;
  }
  return nullptr;
}

// The kind's behaviour; true when the HeavyBullet was erased.
bool Behave(size_t i) {
  // A kind without a row or without a behave function counts as not erased: it keeps its position,
  // ages, and is still dropped if it lies outside the square.
  const HeavyBulletKindRow* row = HeavyBulletRowOf(gHeavyBullets[i].kind);
  return row && row->behave && row->behave(i);
}

// The Bullets of one kind as the list held them on the first asking of an
// update, and the list's size then.
bool sKindSeen = false;
std::vector<u32> sOfKind;
size_t sOfKindUpTo = 0;

}  // namespace

const std::vector<u32>& BulletsOfKindThisUpdate(i32 kind, size_t* upTo) {
  // The flag records that this update has asked, not for which kind, so kind counts only in the
  // first call. With gBullets holding kinds 612, 611, 612, asking for 612 gives {0, 2} and *upTo
  // 3; a 612 appended later at index 3 is left for the caller to find.
  if (!sKindSeen) {
    sKindSeen = true;
    sOfKind.clear();
    sOfKindUpTo = gBullets.size();
    for (size_t j = 0; j < sOfKindUpTo; ++j)
      if (gBullets[j].kind == kind) sOfKind.push_back(static_cast<u32>(j));
  }
  *upTo = sOfKindUpTo;
  return sOfKind;
}

i32 SpawnHeavyBullet(i32 kind, f32 angle, const f32 pos[2], i32 owner) {
  const HeavyStart* s = FindStart(kind);
  if (s != nullptr) {
    HeavyBullet h{};
    h.strength = s->strength;
    h.damage = s->damage;
    h.knockSpeed = s->knockSpeed;
    h.kind = kind;
    h.age = s->age;
    h.target = OpponentOf(owner);
    h.grazed = 0;
    h.owner = owner;
    // The flags are exceptions: a row with 0 both vanishes on a hit and knocks back.
    h.vanishOnHit = (s->flags & START_STAYS_ON_HIT) ? 0 : 1;
    h.knocksBack = (s->flags & START_NO_KNOCK) ? 0 : 1;
    // All three positions start equal, so the first update has no jump from the origin behind it.
    // pos is read here, before the push_back, and may therefore point into gHeavyBullets itself.
    h.pos[0] = h.prevPos[0] = h.movedPos[0] = pos[0];
    h.pos[1] = h.prevPos[1] = h.movedPos[1] = pos[1];
    h.angle = angle;
    // Random draws keep a fixed order, shape angle before speed. kHeavyBulletTovaFallingStar makes
    // both, so swapping them would give different results from the same random sequence.
    switch (s->shapeAngle) {
      case SA_ZERO: h.shapeAngle = 0.0f; break;
      case SA_RANDOM: h.shapeAngle = RandomFloat(0.0f, kTwoPi); break;
      case SA_QUARTER: h.shapeAngle = angle + kHalfPi; break;
      default: h.shapeAngle = angle; break;
    }
    h.speed = (s->flags & START_RANDOM_SPEED) ? RandomFloat(2.0f, 8.0f) : s->speed;
    h.speedDelta = s->speedDelta;
    h.hitShape[0] = s->hitShape[0];
    h.hitShape[1] = s->hitShape[1];
    h.hitShape[2] = s->hitShape[2];
    gHeavyBullets.push_back(h);
  }
  // With three elements in the list a known kind returns 3, while an unknown one returns 2, the
  // index of an element that was there before.
  return static_cast<i32>(gHeavyBullets.size()) - 1;
}

void UpdateHeavyBullets() {
  // Makes the first behaviour that asks in this walk collect the indices anew; the old ones
  // describe gBullets as it was in an earlier update.
  sKindSeen = false;
  // Survivors close the gaps as the walk goes. A behaviour reads no
  // HeavyBullet but its own and the ones it appends (by the index the spawn
  // returns), so the stale run behind the walk is never seen; appended ones are
  // reached in this walk as before.
  WalkKeeping(gHeavyBullets, [](size_t i) {
    HeavyBullet& h = gHeavyBullets[i];
    h.prevPos[0] = h.pos[0];
    h.prevPos[1] = h.pos[1];
    if (Behave(i)) return false;
    // Fetched again because a behaviour that spawns HeavyBullets can move the list's storage and
    // leave h dangling.
    HeavyBullet& m = gHeavyBullets[i];
    // Raised after the behaviour, so its first run sees the age from kStarts: 0 for
    // kHeavyBulletMirelaHomingOrb, 1 for kHeavyBulletMirelaWobbler.
    m.age = m.age + 1;
    m.movedPos[0] = m.pos[0];
    m.movedPos[1] = m.pos[1];
    // Leaving the square drops the HeavyBullet without an impact.
    return !IsOutsideSquare(m.pos);
  });
}
void SpawnHeavyBulletImpact(i32 index, const f32 hitPos[2]) {
  if (index < 0 || static_cast<size_t>(index) >= gHeavyBullets.size()) return;
  // A copy: the remnant spawn may move the list.
  const HeavyBullet h = gHeavyBullets[static_cast<size_t>(index)];
  // The row's impact replaces the shared burst rather than adding to it.
  if (const HeavyBulletKindRow* row = HeavyBulletRowOf(h.kind); row && row->impact) {
    row->impact(h, hitPos);
    return;
  }
  // The shared burst.
  const f32 hit[2] = {hitPos[0], hitPos[1]};
  // The explosion sits at the HeavyBullet, the sparks at the point of the hit. This kind appends
  // five Effects aged 0, -5, -10, -15 and -20, so they start one after another, each at a random
  // angle in place of the 0 given.
  SpawnEffect(kEffectSharedExplosion, 0.0f, h.pos, h.owner);
  SpawnSparks(21, 10, 0.0f, hit);
  PlaySoundEffect(SE_DAMAGE);
}
