// Tova: her dash start, action selection, her actions 24 to 34 and her row
// of the roster. She fights at range; her vortexes pull the opponent toward
// a point rising above her.
#include "fighters/tova.h"

#include <cmath>

#include "battle/bullets.h"
#include "battle/effects.h"
#include "battle/fighter.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/sparks.h"
#include "core/audio.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "fighters/skeleton.h"

namespace {

constexpr f32 kThirtieth = 0.033333335f;

i32 SecondarySpark(i32 p) { return SparkColourOf(Me(p), 1); }

void SpecialStart(i32 p, i32 invincible) {
  SpawnOwnEffect(kEffectSharedAura, 0.0f, p);
  StartScreenFlash();
  Me(p).invincibleTimer = invincible;
}

void StreakBurstAt(i32 p, const f32 at[2]) {
  for (i32 i = 0; i < 4; ++i) {
    const i32 roll = RandomInt(0, 100);
    const f32 angle = RandomFloat(0.0f, kHalfPi) + static_cast<f32>(i) * 0.25f * kTwoPi;
    SpawnEffect(roll < 50 ? kEffectSharedStreak : kEffectSharedStreakFast, angle, at, p);
  }
}

i32 SpawnOwnHeavy(i32 kind, f32 angle, i32 p) {
  f32 pos[2];
  Position(p, pos);
  return SpawnHeavyBullet(kind, angle, pos, p);
}

i32 SpawnOwnBulletAt(i32 kind, f32 angle, i32 p) {
  f32 pos[2];
  Position(p, pos);
  return SpawnBullet(kind, angle, pos, p);
}

Bullet* BulletAt(i32 i) {
  return i >= 0 && static_cast<size_t>(i) < gBullets.size() ? &gBullets[static_cast<size_t>(i)] : nullptr;
}

// The vortex point at stateTimer t: 2t above her.
void VortexPoint(i32 p, i32 t, f32 q[2]) {
  q[0] = Me(p).x;
  q[1] = Me(p).y + static_cast<f32>(2 * t);
}

f32 VortexSize(i32 t) { return t < 30 ? static_cast<f32>(t - 10) * 0.05f : static_cast<f32>(t) * kThirtieth; }

// The opponent's position moved by s toward q, whatever its state.
void PullToward(i32 p, const f32 q[2], f32 s) {
  PlayerRecord& o = Foe(p);
  const f32 a = AngleOf(o.y - q[1], o.x - q[0]);
  o.x = o.x - CosTimes(a, s);
  o.y = o.y - SinTimes(a, s);
}

void VortexPicture(i32 p, i32 t, const f32 q[2]) {
  const i32 h = SpawnHitArea(kHitAreaTovaBallPicture, static_cast<f32>(t) * 0.1f, q, p);
  if (h >= 0) gHitAreas[static_cast<size_t>(h)].scale = VortexSize(t);
}

void RingShot(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) AutoAimReaimOrPad(p, facing);
  if (t == 14) {
    AutoAimReaim(p);
    const f32 aim = Me(p).aim;
    for (i32 i = 0; i < 36; ++i)
      SpawnOwnBulletAt(i % 2 == 0 ? kBulletTovaRing : kBulletTovaRingReversed, aim + static_cast<f32>(i) * 0.17453294f,
                       p);
    PlaySoundEffect(SE_LASER);
  }
}

void SpecialRings(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) {
    AimAtOpponent(p);
    SpecialStart(p, 100);
  }
  if (t >= 0 && t <= 4) StreakBurst(p);
  if (t == 16) {
    AutoAimReaim(p);
    const f32 aim = Me(p).aim;
    for (i32 ring = 0; ring < 5; ++ring) {
      for (i32 i = 0; i < 18; ++i) {
        const f32 angle = (aim + static_cast<f32>(i) * 0.34906587f) - static_cast<f32>(ring) * 0.1f;
        if (Bullet* b = BulletAt(SpawnOwnBulletAt(i % 2 == 0 ? kBulletTovaRing : kBulletTovaRingReversed, angle, p)))
          b->age = -5 * ring;
      }
    }
  }
  if (t == 16 || t == 20 || t == 24) PlaySoundEffect(SE_LASER);
}

void SubThrow(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) AutoAimReaimOrPad(p, facing);
  if (t == 12 && KeyUp(Keys(p), KEY_SUB)) Me(p).state = TOVA_STRAIGHT_THROW;
  if (t == 14) PlaySoundEffect(SE_SWING_H);
  if (t >= 15 && t <= 21) {
    const f32 angle = Me(p).x < Foe(p).x ? RandomFloat(0.62831855f, 1.5707964f) : RandomFloat(1.5707964f, 2.5132742f);
    SpawnOwnHeavy(kHeavyBulletTovaFallingStar, angle, p);
  }
}

void StraightThrow(i32 p, f32) {
  if (Me(p).stateTimer != 14) return;
  const i32 h = SpawnOwnHeavy(kHeavyBulletTovaBoomerang, Me(p).aim, p);
  if (h >= 0) gHeavyBullets[static_cast<size_t>(h)].speedDelta = 0.0f;
  PlaySoundEffect(SE_WHIP);
}

void DashShot(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) AutoAimReaimOrPad(p, facing);
  if (t == 12) SpawnOwnBulletAt(kBulletTovaHoverOrb, RandomFloat(-3.1415927f, 3.1415927f), p);
  if (t == 14) SpawnOwnBulletAt(kBulletTovaHoverOrbAlt, RandomFloat(-3.1415927f, 3.1415927f), p);
}

void SpecialVortex(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) {
    AutoAimReaimOrPad(p, facing);
    Me(p).moveAngle = static_cast<f64>(Me(p).aim);
    SpecialStart(p, 100);
  }
  if (t >= 0 && t <= 4) StreakBurst(p);
  if (t < 10 || t > 80) return;
  f32 q[2];
  VortexPoint(p, t, q);
  const bool hold = (t < 80 && KeyHeld(Keys(p), KEY_HYPER)) || t < 30;
  if (hold) {
    VortexPicture(p, t, q);
    PullToward(p, q, 3.0f);
    if (t > 30) Me(p).gauge = Me(p).gauge - 0.02f;
  }
  if (hold && Me(p).gauge > 0.0f) return;
  // Released: one large shot from the vortex toward the opponent as pulled.
  if (Bullet* b = BulletAt(SpawnBullet(kBulletTovaSpinningBall, static_cast<f32>(t) * 0.1f, q, p))) {
    const PlayerRecord& me = Me(p);
    const PlayerRecord& o = Foe(p);
    b->angle = AngleOf(o.y - me.y, o.x - me.x);
    b->speedDelta = static_cast<f32>(t) * kThirtieth;
    b->speed = 6.0f - static_cast<f32>(t - 30) * 0.1f;
  }
  Me(p).stateTimer = 80;
  PlaySoundEffect(SE_SWING_H);
}

void SideThrow(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) AutoAimReaimOrPad(p, facing);
  if (t == 4) {
    const f32 aim = Me(p).aim;
    if (std::fabs(aim) <= kHalfPi)
      SpawnOwnHeavy(kHeavyBulletTovaRotor, aim - kHalfPi, p);
    else
      SpawnOwnHeavy(kHeavyBulletTovaRotorReversed, aim + kHalfPi, p);
    PlaySoundEffect(SE_WHIP);
  }
}

void SpecialFan(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) SpecialStart(p, 100);
  if (t >= 0 && t <= 4) StreakBurst(p);
  if (t == 0) AutoAimReaimOrPad(p, facing);
  if (t == 10) {
    const f32 aim = Me(p).aim;
    for (i32 i = 0; i < 10; ++i)
      SpawnOwnHeavy(i % 2 == 0 ? kHeavyBulletTovaWideRotorReversed : kHeavyBulletTovaWideRotor,
                    aim + static_cast<f32>(i) * 0.62831855f, p);
    PlaySoundEffect(SE_WHIP);
  }
}

void Strike(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  PlayerRecord& r = Me(p);
  if (t == 0) {
    if (r.autoAim) {
      AimAtOpponent(p);
      const f32 dx = Foe(p).x - r.x;
      const f32 dy = Foe(p).y - r.y;
      f32 v = std::sqrt(dx * dx + dy * dy) * 0.05f;
      if (v > 14.0f) v = 14.0f;
      r.moveSpeed = static_cast<f64>(v);
      r.moveAngle = static_cast<f64>(r.aim);
    } else {
      const f32 dir = PadDirectionAngle(&Keys(p));
      r.aim = dir > kTwoPi ? facing : dir;
    }
  }
  if (t == 10) {
    f32 point[2];
    PointAlong(p, 40.0f, 0.0f, Me(p).aim, point);
    Me(p).moveSpeed = 0.0;
    const i32 roll = RandomInt(0, 200);
    SpawnHitArea(roll <= 180 ? kHitAreaTovaBurst : kHitAreaTovaBurstRecoil, Me(p).aim, point, p);
    PlaySoundEffect(SE_SWING_H);
  }
}

void SpecialScatter(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) {
    AimAtOpponent(p);
    SpecialStart(p, 100);
  }
  if (t >= 0 && t <= 4) StreakBurst(p);
  if (t >= 8 && t <= 40 && t % 2 == 0) {
    const bool first = (t / 2) % 2 == 0;
    const f32 angle = RandomFloat(-3.1415927f, 3.1415927f);
    const i32 index = SpawnOwnBulletAt(first ? kBulletTovaHoverOrb : kBulletTovaHoverOrbAlt, angle, p);
    const i32 age = RandomInt(0, 150);
    if (Bullet* b = BulletAt(index)) {
      b->age = age;
      b->damage = 40;
    }
    f32 pos[2];
    Position(p, pos);
    SpawnSparks((first ? PrimarySpark(p) : SecondarySpark(p)) + 20, 3, 0.0f, pos);
  }
}

void Hyper(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) {
    AimAtOpponent(p);
    Me(p).moveAngle = static_cast<f64>(Me(p).aim);
    SpecialStart(p, -100);
  }
  if (t < 0 || t > 60) return;
  f32 q[2];
  VortexPoint(p, t, q);
  StreakBurstAt(p, q);
  if (t % 5 == 0) SpawnOwnEffect(kEffectTovaHalo, 0.0f, p);
  VortexPicture(p, t, q);
  PullToward(p, q, 4.0f);
  if (t == 60) {
    SpawnEffect(kEffectTovaRingBloom, 0.0f, q, p);
    SpawnEffect(kEffectTovaBallBloom, 0.0f, q, p);
    const PlayerRecord& o = Foe(p);
    SpawnHitArea(kHitAreaTovaNova, AngleOf(o.y - q[1], o.x - q[0]), q, p);
    SpawnSparks(PrimarySpark(p) + 20, 15, 0.0f, q);
    SpawnSparks(SecondarySpark(p) + 20, 15, 0.0f, q);
  }
}

// The side throw's follow-up into the strike; it replaces a dash the cancel
// started in the same frame.
void SideThrowFollowUp(i32 p) {
  const PadState& k = Keys(p);
  if (KeyPressed(k, KEY_SHOT) && KeyHeld(k, KEY_ALT) && Me(p).stateTimer > 12) {
    Me(p).state = TOVA_STRIKE;
    Me(p).stateTimer = 0;
  }
}

// Each action: its handler, the motion step's decay (negative: the stopping
// step), the timer step's end and the dash cancel's threshold.
struct TovaActionRow {
  i32 state;
  void (*run)(i32 p, f32 facing);
  f32 decay;
  i32 end;
  i32 cancelAfter;
};

constexpr f32 kStopping = -1.0f;

constexpr TovaActionRow kActions[] = {
    {TOVA_RING_SHOT, RingShot, 0.8f, 40, 25},
    {TOVA_SPECIAL_RINGS, SpecialRings, 0.8f, 40, 30},
    {TOVA_SUB_THROW, SubThrow, 0.8f, 50, 35},
    {TOVA_DASH_SHOT, DashShot, 0.4f, 30, 16},
    {TOVA_SPECIAL_VORTEX, SpecialVortex, kStopping, 100, 85},
    {TOVA_SIDE_THROW, SideThrow, 0.4f, 40, 20},
    {TOVA_SPECIAL_FAN, SpecialFan, 0.4f, 50, 40},
    {TOVA_STRIKE, Strike, 0.4f, 25, 20},
    {TOVA_STRAIGHT_THROW, StraightThrow, 0.4f, 40, 25},
    {TOVA_SPECIAL_SCATTER, SpecialScatter, 0.4f, 50, 35},
    {TOVA_HYPER, Hyper, kStopping, 100, 85},
};

}  // namespace

void TovaActions(i32 p, f32 facing) {
  const i32 state = Me(p).state;
  const TovaActionRow* row = nullptr;
  for (const TovaActionRow& a : kActions)
    if (a.state == state) row = &a;
  if (!row) return;
  row->run(p, facing);
  if (row->decay == kStopping) {
    MotionStep(p);
    Me(p).moveSpeed = 0.0;
  } else {
    MoveWithDecay(p, row->decay);
  }
  TimerStep(p, row->end);
  DashCancel(p, facing, row->cancelAfter, TovaStartDash);
  if (state == TOVA_SIDE_THROW) SideThrowFollowUp(p);
}

void TovaStartDash(i32 p, f32 facing) { StartDashOf(p, facing, CHAR_TOVA); }

void TovaSelectAction(i32 p) {
  const PadState& k = Keys(p);
  PlayerRecord& r = Me(p);
  if (KeyPressed(k, KEY_SHOT)) {
    r.state = TOVA_RING_SHOT;
    if (KeyHeld(k, KEY_DASH)) r.state = TOVA_DASH_SHOT;
    if (KeyHeld(k, KEY_ALT)) r.state = TOVA_STRIKE;
    r.stateTimer = 0;
    r.canAct = 0;
  }
  if (KeyPressed(k, KEY_SUB)) {
    r.state = KeyHeld(k, KEY_ALT) ? TOVA_SIDE_THROW : TOVA_SUB_THROW;
    r.stateTimer = 0;
    r.canAct = 0;
  }
  SelectHalfSpecial(p);
  switch (r.state) {
    case TOVA_RING_SHOT:
    case TOVA_STRIKE:
    case TOVA_SIDE_THROW: r.gauge = r.gauge + 0.05f; break;
    case TOVA_DASH_SHOT: r.gauge = r.gauge + 0.03f; break;
    case TOVA_SUB_THROW: r.gauge = r.gauge + 0.04f; break;
    default: break;
  }
}

namespace {
const FighterSkeleton kSkeleton = {
    .charId = CHAR_TOVA,
    .inlineDashHeat = 0.25f,
    .trailEffect = kEffectSharedDashTrail2,
    .hyperState = TOVA_HYPER,
    .specialState = TOVA_SPECIAL_RINGS,
    .specialChoices = {{KEY_ALT, TOVA_SPECIAL_FAN}, {KEY_DASH, TOVA_SPECIAL_SCATTER}, {KEY_SUB, TOVA_SPECIAL_VORTEX}},
    .specialChoiceCount = 3,
    .halfSpecialSparkOffset = 20,
    .halfSpecialInvincible = 40,
    .counterStops = true,
    .hitDash = TovaStartDash,
    .shieldDash = TovaStartDash,
    .blownDash = TovaStartDash,
    .halfSpecialDash = StartSharedDash,
    .selectAction = TovaSelectAction,
    .actionHandler = TovaActions,
    .halfSpecialSelectsFirst = true,
};
}  // namespace

const FighterDescriptor kTovaFighter = {
    .id = CHAR_TOVA,
    .params = {.walkSpeed = 5.0f, .dashSpeed = 12.0f, .dashSustainSpeed = 9.0f, .sparkColours = {{2, 4}, {1, 3}}},
    .skeleton = &kSkeleton,
    .control = SkeletonControl,
    .draw = TovaDraw,
    .cpuInput = TovaCpuInput,
    .objects = &kTovaObjects,
    .pictures =
        {.bodyCount = 59, .actionShort = "act_np0%d", .actionLong = "act_np%d", .actionCount = 4, .actionSize = 80.0f},
    .presentation =
        {
            .name = "tova",
            .standPicture = "stand_tova",
            .plateCell = {0, 40},
            .faceCell = {256, 0},
            .portrait = {0, 300},
            .winQuotes = {"力任せも悪くないでしょう？", "もう少し粘ってほしかったな。", "次はもっと本気で来なさい。",
                          "これが私の全力よ。\n覚えておいて。"},
            .storyLastPage = 25,
        },
};
