// Vessa: her dash start, action selection, her actions 76 to 87 and her row
// of the roster. Most of her attacks are heavy bullets that wait before they
// move; her mines outlive the action that laid them.
#include "fighters/vessa.h"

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

// The rain's turns, as double-precision values.
constexpr f64 kRainBaseRight = 2.35619455575943;
constexpr f64 kRainQuarter = 0.7853981852531433;

// Her specials keep the motion they began with: no moveSpeed 0.
void Opening(i32 p, i32 invincible) {
  // Callers run this once per special, at timer 0 or 1; repeated calls would restart the
  // invincible timer and add more auras.
  SpawnOwnEffect(kEffectSharedAura, 0.0f, p);
  StartScreenFlash();
  Me(p).invincibleTimer = invincible;
}

void Steer(i32 p, f32 step) {
  // A direction above kTwoPi is taken as no direction held, and the aim then stays as it is.
  const f32 dir = PadDirectionAngle(&Keys(p));
  if (dir <= kTwoPi) TurnAngleToward(&Me(p).aim, dir, step);
}

// (x + a cos theta, y + b sin theta) about her.
void AroundHer(i32 p, f32 theta, f32 a, f32 b, f32 out[2]) {
  // With both radii drawn from the same range, the point lies no nearer than the lower bound and
  // no farther than the upper one: 50 to 100 gives a ring that leaves the middle free.
  out[0] = Me(p).x + CosTimes(theta, a);
  out[1] = Me(p).y + SinTimes(theta, b);
}

void ScatterShot(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) AutoAimReaimOrPad(p, facing);
  // Steering runs on into the firing, which starts at 15, so the first ten darts can still be
  // swung round; at 0.02 per update the aim moves by 0.5 radians at most.
  if (t < 25) Steer(p, 0.02f);
  // One dart leaves per update, 16 in all, while the sound plays at 15, 20, 25 and 30.
  if (t >= 15 && t <= 30) {
    const f32 theta = RandomFloat(0.0f, kTwoPi);
    const f32 alpha = Me(p).aim + RandomFloat(-0.3f, 0.3f);
    const f32 a = RandomFloat(0.0f, 60.0f);
    const f32 b = RandomFloat(0.0f, 60.0f);
    f32 point[2];
    AroundHer(p, theta, a, b, point);
    SpawnBullet(kBulletVessaDart, alpha, point, p);
    if (t % 5 == 0) PlaySoundEffect(SE_LASER);
  }
}

void GunPair(i32 p, f32 spread) {
  const f32 aim = Me(p).aim;
  // The two orbs leave to either side of the aim, and each starts 40 out along its own angle.
  // VessaOrb later bends them in toward the opponent.
  for (const f32 angle : {aim + spread, aim - spread}) {
    f32 point[2];
    PointAlong(p, 40.0f, 0.0f, angle, point);
    SpawnBullet(kBulletVessaOrb, angle, point, p);
  }
  PlaySoundEffect(SE_GUN);
}

void Gun(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) AutoAimReaimOrPad(p, facing);
  if (t == 15) GunPair(p, 0.8f);
  if (t == 17) GunPair(p, 1.2f);
}

// A new cast takes back her young mines, whichever action laid them.
void RecallMines(i32 p) {
  // Setting the age to 999 puts an orb just before 1000, where its Behave clears the hit shape and
  // begins the closing phase, so it shrinks away instead of vanishing. Orbs aged 200 or more are
  // already on their way and are left alone.
  for (HeavyBullet& h : gHeavyBullets) {
    if (h.kind != kHeavyBulletVessaFloatingOrb || h.owner != p || h.age >= 200) continue;
    h.age = 999;
    h.speed = 0.0f;
  }
}

// One heavy bullet around her: the direction, the two radii, then the angle.
i32 LayAround(i32 p, i32 kind, f32 thetaLo, f32 thetaHi, f32 lo, f32 hi) {
  // The random draws stand in separate statements because C++ leaves the evaluation order of call
  // arguments open; moved into the calls, they could be taken in another order.
  const f32 theta = RandomFloat(thetaLo, thetaHi);
  const f32 a = RandomFloat(lo, hi);
  const f32 b = RandomFloat(lo, hi);
  const f32 alpha = Me(p).aim + RandomFloat(-0.3f, 0.3f);
  f32 point[2];
  AroundHer(p, theta, a, b, point);
  return SpawnHeavyBullet(kind, alpha, point, p);
}

void Mines(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) AutoAimReaimOrPad(p, facing);
  // The recall comes two updates before the first new orb, so this cast does not take back its
  // own.
  if (t == 10) RecallMines(p);
  if (t >= 12 && t <= 60 && t % 6 == 0) {
    LayAround(p, kHeavyBulletVessaFloatingOrb, 0.0f, kTwoPi, 50.0f, 100.0f);
    PlaySoundEffect(SE_ECO);
  }
  // Letting go of the key jumps to 60, which ends the laying early and leaves the closing part of
  // the action. Held to the end, the cast lays nine orbs, at 12, 18 and so on up to 60.
  if (t > 12 && t < 60 && !KeyHeld(Keys(p), KEY_SUB)) Me(p).stateTimer = 60;
}

void BigMine(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) AutoAimReaimOrPad(p, facing);
  if (t == 12) {
    LayAround(p, kHeavyBulletVessaAbsorber, 0.0f, kTwoPi, 30.0f, 60.0f);
    PlaySoundEffect(SE_ECO);
  }
}

void Wall(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) {
    AimAtOpponent(p);
    // The limit is 140 squared. Closer than that she strikes instead: the state changes but the
    // timer is not reset, and the mirrors due at 1 are not laid, since the next update runs
    // Flurry.
    if (SquaredDistanceToFoe(p) < 19600.0f) {
      Me(p).state = VESSA_FLURRY;
      Me(p).moveSpeed = 0.0;
    }
  }
  if (t == 1) {
    const f32 aim = Me(p).aim;
    const f32 offsets[3][2] = {{30.0f, 0.0f}, {30.0f, -30.0f}, {30.0f, 30.0f}};
    for (const auto& o : offsets) {
      f32 point[2];
      PointAlong(p, o[0], o[1], aim, point);
      SpawnHeavyBullet(kHeavyBulletVessaMirror, aim, point, p);
    }
    PlaySoundEffect(SE_ECO);
  }
}

void Flurry(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  // Strikes fall at 8, 12, 16, 20 and 24.
  if (t < 6 || t > 24 || t % 4 != 0) return;
  const f32 theta = Me(p).aim + RandomFloat(-0.6f, 0.6f);
  f32 point[2];
  PointAlong(p, 20.0f, 0.0f, theta, point);
  SpawnEffect(kEffectVessaWave, theta, point, p);
  const i32 h = SpawnHitArea(kHitAreaVessaStrike, theta, point, p);
  // The last strike alone gets this knock speed. The index is negative when no hit area was made,
  // so it must be tested before use.
  if (t == 24 && h >= 0) gHitAreas[static_cast<size_t>(h)].knockSpeed = 16.0f;
  if (t == 8) PlaySoundEffect(SE_ECO);
}

void WallRing(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) AutoAimReaimOrPad(p, facing);
  if (t < 5) StreakBurst(p);
  if (t == 1) Opening(p, 100);
  if (t == 20) {
    f32 pos[2];
    Position(p, pos);
    // The mirrors start on one point and differ in angle by a twelfth of a turn. They all turn at
    // the same rate afterwards, so the ring stays even.
    for (i32 i = 0; i < 12; ++i)
      SpawnHeavyBullet(kHeavyBulletVessaOrbitMirror, static_cast<f32>(i) * 0.5235988f, pos, p);
    PlaySoundEffect(SE_ECO);
  }
}

void Barrage(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) {
    AutoAimReaimOrPad(p, facing);
    Opening(p, 100);
  }
  if (t < 5) StreakBurst(p);
  if (t >= 8 && t <= 40 && t % 4 == 0) {
    const f32 theta = Me(p).aim + RandomFloat(-0.3f, 0.3f);
    f32 point[2];
    PointAlong(p, 80.0f, 0.0f, theta, point);
    // These effects carry the attack: at age 5 their Step lays the hit area. Nine are sent, at 8
    // to 40, and the last is the strong kind with its own knock speed.
    SpawnEffect(t == 40 ? kEffectVessaShockwaveStrong : kEffectVessaShockwave, theta, point, p);
    if (t % 8 == 0) PlaySoundEffect(SE_ECO);
  }
}

void WallVolley(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) {
    AimAtOpponent(p);
    Opening(p, 100);
  }
  if (t < 5) StreakBurst(p);
  if (t >= 4 && t <= 24 && t % 2 == 0) {
    const f32 a = RandomFloat(10.0f, 40.0f);
    const f32 b = RandomFloat(-60.0f, 60.0f);
    f32 point[2];
    PointAlong(p, a, b, Me(p).aim, point);
    SpawnHeavyBullet(kHeavyBulletVessaMirror, Me(p).aim, point, p);
    if (t == 4) PlaySoundEffect(SE_ECO);
  }
  // Sixteen beams follow once the eleven mirrors stand. Their spawn point is 600 ahead, a little
  // over half the length of 1150 that Draw gives a beam.
  if (t >= 30 && t <= 60 && t % 2 == 0) {
    const f32 theta = Me(p).aim + RandomFloat(-0.4f, 0.4f);
    f32 point[2];
    PointAlong(p, 600.0f, 0.0f, theta, point);
    SpawnBullet(kBulletVessaBeam, theta, point, p);
  }
}

void Minefield(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) {
    AimAtOpponent(p);
    Opening(p, 100);
  }
  if (t < 5) StreakBurst(p);
  if (t >= 12 && t <= 50 && t % 3 == 0) {
    const i32 h = LayAround(p, kHeavyBulletVessaFloatingOrb, -kPi, kPi, 80.0f, 200.0f);
    // Thirteen orbs are laid here, against nine at most from Mines, and each has its damage set to
    // 20 after the spawn.
    if (h >= 0) gHeavyBullets[static_cast<size_t>(h)].damage = 20;
    if (t % 6 == 0) PlaySoundEffect(SE_ECO);
  }
}

// The streak burst of eight, one streak in each eighth of a turn.
void StreakBurstOfEight(i32 p) {
  for (i32 i = 0; i < 8; ++i) {
    const i32 roll = RandomInt(0, 100);
    // The random part spans a quarter turn and the step is an eighth, so neighbouring ranges
    // overlap: streak 0 falls in 0 to 90 degrees, streak 1 in 45 to 135.
    const f32 angle = RandomFloat(0.0f, kPi / 2.0f) + static_cast<f32>(i) * 0.125f * kTwoPi;
    SpawnOwnEffect(roll < 50 ? kEffectSharedStreak : kEffectSharedStreakFast, angle, p);
  }
}

// One charge orb falling across the opponent from above, on her side.
void RainDrop(i32 p) {
  // An aim within a quarter turn of angle 0 counts as right. The base then lies 400 from the
  // opponent, up and to the left, and the orb falls down and to the right; otherwise both are
  // mirrored.
  const bool right = std::fabs(Me(p).aim) <= kHalfPi;
  f32 base[2] = {400.0f, 0.0f};
  RotateVector(base, right ? kRainBaseRight : kRainQuarter);
  base[0] = Foe(p).x + base[0];
  base[1] = Foe(p).y + base[1];
  const f32 wx = RandomFloat(-200.0f, 200.0f);
  const f32 wy = RandomFloat(-100.0f, 50.0f);
  f32 w[2] = {wx, wy};
  // The scatter box is turned to the line of fall: wx spreads the drops up to 200 across it, wy
  // shifts them along it.
  RotateVector(w, right ? kRainQuarter : -kRainQuarter);
  const f32 point[2] = {base[0] + w[0], base[1] + w[1]};
  i32 kind = kHeavyBulletVessaChargeOrbSmall;
  // About a quarter stay small; the rest split evenly between medium and large.
  if (RandomInt(0, 100) >= 25)
    kind = RandomInt(0, 100) < 50 ? kHeavyBulletVessaChargeOrbMedium : kHeavyBulletVessaChargeOrbLarge;
  const f32 angle = RandomFloat(-0.2f, 0.2f) - (right ? 0.7853982f : 2.3561945f);
  SpawnHeavyBullet(kind, angle, point, p);
  SpawnEffect(kEffectVessaFlare, -0.7853982f, point, p);
}

void Rain(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) {
    AimAtOpponent(p);
    Opening(p, -150);
  }
  if (t < 10) StreakBurstOfEight(p);
  // A drop falls on even updates from 0 to 70, 36 in all.
  if (t >= 0 && t <= 70 && t % 2 == 0) {
    RainDrop(p);
    if (t % 8 == 0) PlaySoundEffect(SE_ECO);
  }
  if (t <= 70 && t % 10 == 0) StartScreenFlash();
}

// Each action: its handler, the motion step's decay, the timer step's end
// and the dash cancel's threshold.
struct VessaActionRow {
  i32 state;
  void (*run)(i32 p, f32 facing);
  f32 decay;
  i32 end;
  i32 cancelAfter;
};

// A handler's timed steps must lie before end, or they would not be reached. The dash cancel opens
// 10 to 20 updates ahead of end.
constexpr VessaActionRow kActions[] = {
    {VESSA_SCATTER_SHOT, ScatterShot, 0.8f, 60, 40},
    {VESSA_MINES, Mines, 0.8f, 80, 70},
    {VESSA_WALL, Wall, 0.8f, 30, 20},
    {VESSA_WALL_RING, WallRing, 0.8f, 40, 30},
    {VESSA_FLURRY, Flurry, 0.8f, 30, 20},
    {VESSA_GUN, Gun, 0.4f, 40, 30},
    {VESSA_BARRAGE, Barrage, 0.8f, 60, 50},
    {VESSA_BIG_MINE, BigMine, 0.8f, 30, 20},
    {VESSA_WALL_VOLLEY, WallVolley, 0.4f, 80, 65},
    {VESSA_MINEFIELD, Minefield, 0.8f, 80, 70},
    {VESSA_RAIN, Rain, 0.8f, 100, 90},
};

}  // namespace

void VessaActions(i32 p, f32 facing) {
  const i32 state = Me(p).state;
  const VessaActionRow* row = nullptr;
  for (const VessaActionRow& a : kActions)
    if (a.state == state) row = &a;
  if (!row) return;
  // The handler runs before the shared steps and may change the state, as Wall does. The row was
  // found beforehand, so that update still finishes with the first action's decay, end and cancel
  // values.
  row->run(p, facing);
  MoveWithDecay(p, row->decay);
  TimerStep(p, row->end);
  DashCancel(p, facing, row->cancelAfter, VessaStartDash);
}

void VessaStartDash(i32 p, f32 facing) { StartDashOf(p, facing, CHAR_VESSA); }

void VessaSelectAction(i32 p) {
  const PadState& k = Keys(p);
  PlayerRecord& r = Me(p);
  // Later tests override earlier ones: with shot, the alt key beats the dash key, and a sub press
  // in the same update replaces the shot action altogether.
  if (KeyPressed(k, KEY_SHOT)) {
    r.stateTimer = 0;
    r.state = VESSA_SCATTER_SHOT;
    r.canAct = 0;
    if (KeyHeld(k, KEY_DASH)) r.state = VESSA_GUN;
    if (KeyHeld(k, KEY_ALT)) r.state = VESSA_WALL;
  }
  if (KeyPressed(k, KEY_SUB)) {
    r.stateTimer = 0;
    r.state = KeyHeld(k, KEY_ALT) ? VESSA_BIG_MINE : VESSA_MINES;
    r.canAct = 0;
  }
  SelectHalfSpecial(p);
  // The gain goes by the state left after SelectHalfSpecial, so an action it has replaced earns
  // nothing here.
  switch (r.state) {
    case VESSA_SCATTER_SHOT: r.gauge = r.gauge + 0.02f; break;
    case VESSA_GUN:
    case VESSA_BIG_MINE: r.gauge = r.gauge + 0.03f; break;
    case VESSA_MINES: r.gauge = r.gauge + 0.05f; break;
    case VESSA_WALL: r.gauge = r.gauge + 0.01f; break;
    default: break;
  }
}

namespace {
// specialChoiceCount has to match the entries in specialChoices, so change the two together.
const FighterSkeleton kSkeleton = {
    .charId = CHAR_VESSA,
    .inlineDashHeat = 0.25f,
    .trailEffect = kEffectSharedDashTrail2,
    .hyperState = VESSA_RAIN,
    .specialState = VESSA_WALL_VOLLEY,
    .specialChoices = {{KEY_ALT, VESSA_BARRAGE}, {KEY_DASH, VESSA_MINEFIELD}, {KEY_SUB, VESSA_WALL_RING}},
    .specialChoiceCount = 3,
    .halfSpecialSparkOffset = 20,
    .halfSpecialInvincible = 50,
    .counterStops = false,
    .hitDash = VessaStartDash,
    .shieldDash = StartSharedDash,
    .blownDash = VessaStartDash,
    .halfSpecialDash = StartSharedDash,
    .selectAction = VessaSelectAction,
    .actionHandler = VessaActions,
};
}  // namespace

// The extern declaration in vessa.h gives this const object external linkage; without it, C++
// would keep the name local to this file.
const FighterDescriptor kVessaFighter = {
    .id = CHAR_VESSA,
    .params = {.walkSpeed = 2.0f, .dashSpeed = 10.0f, .dashSustainSpeed = 6.0f, .sparkColours = {{4, 4}, {3, 3}}},
    .skeleton = &kSkeleton,
    .control = SkeletonControl,
    .draw = VessaDraw,
    .cpuInput = VessaCpuInput,
    .objects = &kVessaObjects,
    .pictures = {.bodyCount = 45},
    .presentation =
        {
            .name = "vessa",
            .standPicture = "stand_vessa",
            .plateCell = {0, 120},
            .faceCell = {256, 128},
            .portrait = {2, 0},
            .upperPlateY = 30,
            .winQuotes = {"退屈しのぎにはなったわ。", "跪きなさい。", "あら、もうおしまい？",
                          "私に挑むには\n百年早いわね。"},
            .storyLastPage = 15,
        },
};
