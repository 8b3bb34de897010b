// Bullets: the spawn table, the update walk and the impact; the behaviour,
// impact and drawing of each kind are in its row (battle/object_rows.h).
#include "battle/bullets.h"

#include <cmath>

#include "battle/object_rows.h"
#include "battle/object_rules.h"
#include "core/list_walk.h"
#include "core/mathutil.h"

using namespace objrules;

std::vector<Bullet> gBullets;

namespace {

struct BulletStart {
  i32 kind;
  f32 speed;
  f32 speedDelta;
  f32 hitShape[3];
  i32 damage;
  f32 knockSpeed;
  u8 vanishOnHit;
};

#define RECT(a, b) \
  { a, b, 0.0f }
#define CIRCLE(r) \
  { 0.0f, 0.0f, r }
#define NONE \
  { 0.0f, 0.0f, 0.0f }

const BulletStart kStarts[] = {
    {kBulletMirelaShot, 15, 0, RECT(12, 6), 120, 8, 1},
    {kBulletMirelaDashShot, 14, 0, RECT(12, 6), 60, 8, 1},
    {kBulletMirelaChargeShot, 16, 0, RECT(20, 10), 140, 14, 1},
    {kBulletMirelaChargeBurst, 16, 0, NONE, 30, 10, 1},
    {kBulletMirelaHyperBeam, 0, 0, NONE, 0, 8, 1},
    {kBulletMirelaHyperSideBeam, 0, 0, NONE, 0, 8, 1},
    {kBulletMirelaSpecialWave, 20, 0, NONE, 0, 0, 1},
    {kBulletMirelaFarStrikeWave, 16, 0, RECT(20, 60), 120, 6, 1},
    {kBulletTovaRing, 5, -0.1f, NONE, 50, 3, 1},
    {kBulletTovaRingReversed, 5, -0.1f, NONE, 50, 3, 1},
    {kBulletTovaHoverOrb, 5, 0, NONE, 50, 8, 1},
    {kBulletTovaHoverOrbAlt, 5, 0, NONE, 50, 8, 1},
    {kBulletTovaSpinningBall, 0, 0, NONE, 0, 0, 0},
    {kBulletEkuShot, 15, 0, RECT(12, 6), 80, 8, 1},
    {kBulletEkuHugeShot, 20, 0, RECT(25, 12), 200, 8, 1},
    {kBulletEkuBlastTrail, 20, 0, NONE, 0, 0, 1},
    {kBulletRosaliShot, 12, 0, CIRCLE(10), 40, 8, 1},
    {kBulletRosaliFastShot, 14, 0, CIRCLE(8), 100, 8, 1},
    {kBulletRosaliStallingShot, 12, 0, CIRCLE(10), 50, 6, 1},
    {kBulletRosaliLongRay, 0, 0, NONE, 10, 4, 1},
    {kBulletRosaliRay, 0, 0, NONE, 0, 0, 1},
    {kBulletRosaliRayLight, 0, 0, NONE, 0, 0, 1},
    {kBulletRosaliRayHeavy, 0, 0, NONE, 0, 0, 1},
    {kBulletPimShot, 12, 0, RECT(10, 40), 30, 6, 1},
    {kBulletPimSlowingShot, 16, 0, RECT(20, 8), 50, 6, 1},
    {kBulletPimFireField, 0, 0, NONE, 0, 0, 1},
    {kBulletVessaDart, -8, 0, RECT(40, 5), 60, 6, 1},
    {kBulletVessaHomingShot, 16, 0, RECT(20, 5), 40, 6, 1},
    {kBulletVessaOrb, 16, 0, RECT(20, 10), 80, 6, 1},
    {kBulletVessaOrbReflected, 16, 0, RECT(20, 10), 80, 6, 1},
    {kBulletVessaBeam, 0, 0, NONE, 0, 0, 1},
    {kBulletNylaShot, 15, 0, RECT(12, 6), 120, 8, 1},
    {kBulletNylaWaitingShot, 0, 0, RECT(12, 6), 120, 8, 1},
    {kBulletNylaWaitingShotSpread, 0, 0, RECT(12, 6), 120, 8, 1},
    {kBulletNylaChainLink, 0, 0, NONE, 0, 0, 1},
    {kBulletNylaSlash, -8, 1.0f, RECT(30, 8), 60, 6, 1},
    {kBulletNylaSlashFollowThrough, 0, 0, RECT(30, 8), 20, 2, 1},
    {kBulletNylaOrbitBlade, 0, 0, NONE, 20, 2, 0},
    {kBulletNylaLance, -5, 0, NONE, 60, 6, 1},
    {kBulletNylaCurvingLance, 1, 0, NONE, 60, 6, 1},
    {kBulletNylaFlare, 0, 0, NONE, 0, 0, 1},
    {kBulletNylaSpiralClockwise, 0, -0.1f, NONE, 0, 0, 1},
    {kBulletNylaSpiralClockwiseAlt, 0, -0.1f, NONE, 0, 0, 1},
    {kBulletNylaSpiralAnticlockwise, 0, 0.1f, NONE, 0, 0, 1},
    {kBulletNylaSpiralAnticlockwiseAlt, 0, 0.1f, NONE, 0, 0, 1},
    {kBulletNylaDriftShot, 10, 0, NONE, 60, 2, 1},
    {kBulletQuinShot, 15, 0, RECT(12, 6), 120, 8, 1},
    {kBulletQuinJab, 14, 0, RECT(12, 6), 60, 8, 1},
    {kBulletQuinChargeShot, 16, 0, RECT(20, 10), 80, 8, 1},
    {kBulletQuinChargeBurst, 6, 0, NONE, 20, 6, 0},
    // Quin's barrage beam: a standing beam like Vessa's, which acts only
    // through the hit areas it lays.
    {kBulletQuinBarrageBeam, 0, 0, NONE, 0, 0, 1},
    {kBulletQuinHugeShot, 30, 0, CIRCLE(160), 75, 15, 0},
};

#undef RECT
#undef CIRCLE
#undef NONE

const BulletStart* FindStart(i32 kind) {
  for (const BulletStart& s : kStarts) {
    if (s.kind == kind) return &s;
  }
  return nullptr;
}

// The kind's behaviour; true when the Bullet was erased.
bool Behave(size_t i) {
  const BulletKindRow* row = BulletRowOf(gBullets[i].kind);
  return row && row->behave && row->behave(i);
}

}  // namespace

i32 SpawnBullet(i32 kind, f32 angle, const f32 pos[2], i32 owner) {
  const BulletStart* s = FindStart(kind);
  if (s != nullptr) {
    Bullet b{};
    b.kind = kind;
    b.age = 0;
    b.target = OpponentOf(owner);
    b.grazed = 0;
    b.owner = owner;
    b.vanishOnHit = s->vanishOnHit;
    b.knocksBack = 1;
    b.pos[0] = b.prevPos[0] = b.movedPos[0] = pos[0];
    b.pos[1] = b.prevPos[1] = b.movedPos[1] = pos[1];
    b.angle = angle;
    b.shapeAngle = angle;
    b.speed = s->speed;
    b.speedDelta = s->speedDelta;
    b.hitShape[0] = s->hitShape[0];
    b.hitShape[1] = s->hitShape[1];
    b.hitShape[2] = s->hitShape[2];
    b.damage = s->damage;
    b.knockSpeed = s->knockSpeed;
    gBullets.push_back(b);
  }
  return static_cast<i32>(gBullets.size()) - 1;
}

namespace {

// One Bullet's step; false when it is gone.
bool StepBullet(size_t i) {
  Bullet& b = gBullets[i];
  b.age = b.age + 1;
  if (b.age < 0) return true;
  b.prevPos[0] = b.pos[0];
  b.prevPos[1] = b.pos[1];
  if (Behave(i)) return false;
  Bullet& m = gBullets[i];
  const CosSin t = CosSinOf(m.angle);
  m.pos[0] = m.pos[0] + Times(t.cos, m.speed);
  m.pos[1] = m.pos[1] + Times(t.sin, m.speed);
  m.movedPos[0] = m.pos[0];
  m.movedPos[1] = m.pos[1];
  return !(m.speed != 0.0f && IsOutsideSquare(m.pos));
}

}  // namespace

void UpdateBullets() {
  // Survivors close the gaps as the walk goes. A step reads no Bullet but its
  // own and ones appended behind it, so the stale run behind the walk is never seen
  // and the walk is the erasing walk's, record for record.
  WalkKeeping(gBullets, StepBullet);
}
void SpawnBulletImpact(i32 index, const f32 hitPos[2]) {
  if (index < 0 || static_cast<size_t>(index) >= gBullets.size()) return;
  // A copy: the follow-up spawns may move the list.
  const Bullet b = gBullets[static_cast<size_t>(index)];
  const BulletKindRow* row = BulletRowOf(b.kind);
  if (row && row->impact) row->impact(b, hitPos);
}
