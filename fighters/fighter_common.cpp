/*
 * Changes the player records in place for steps that fighters share: moving, aiming, dashing,
 * spawning and timing. Me and Foe pick the two records and Keys the pad, so each call needs only
 * the player index. Spawns read the position, and bullets also the aim, at the moment of the call,
 * so aim and move first. MotionStep follows moveAngle rather than aim; StartDashOf sets both.
 */
#include "fighters/fighter_common.h"

#include <cmath>

#include "battle/bullets.h"
#include "battle/effects.h"
#include "battle/fighter.h"
#include "core/audio.h"
#include "core/mathutil.h"

void MotionStep(i32 p) {
  PlayerRecord& r = Me(p);
  const f32 speed = static_cast<f32>(r.moveSpeed);
  const f32 dx = CosTimes(r.moveAngle, speed);
  const f32 dy = SinTimes(r.moveAngle, speed);
  r.x = r.x + dx;
  r.y = r.y + dy;
}

// Opposite keys cancel out. A diagonal moves by the full speed on both axes, so it covers about
// 1.41 times the distance.
void WalkByKeys(i32 p, f32 speed) {
  const PadState& k = Keys(p);
  PlayerRecord& r = Me(p);
  if (KeyHeld(k, KEY_UP)) r.y = r.y + speed;
  if (KeyHeld(k, KEY_DOWN)) r.y = r.y - speed;
  if (KeyHeld(k, KEY_LEFT)) r.x = r.x - speed;
  if (KeyHeld(k, KEY_RIGHT)) r.x = r.x + speed;
}

f64 DecayedSpeed(f64 speed, f32 d) { return static_cast<f64>(static_cast<f32>(speed) - d); }

f32 FacingOf(i32 p) { return Me(p).x >= Foe(p).x ? kPi : 0.0f; }

void StartDashOf(i32 p, f32 facing, i32 charId) {
  PlayerRecord& r = Me(p);
  r.clock = 0;
  r.heat = r.heat + 0.3f;
  const f32 dir = PadDirectionAngle(&Keys(p));
  // A result above a full turn means that no direction is held, so the dash follows facing.
  r.aim = dir > kTwoPi ? facing : dir;
  r.moveSpeed = static_cast<f64>(FighterOf(charId).params.dashSpeed);
  r.state = PSTATE_DASH;
  r.moveAngle = static_cast<f64>(r.aim);
  PlaySoundEffect(SE_AIR);
}

void StartSharedDash(i32 p, f32 facing) { StartDashOf(p, facing, CHAR_MIRELA); }

i32 PrimarySpark(i32 p) { return SparkColourOf(Me(p), 0); }

void Position(i32 p, f32 out[2]) {
  out[0] = Me(p).x;
  out[1] = Me(p).y;
}

void PointAlong(i32 p, f32 a, f32 b, f32 theta, f32 out[2]) {
  f32 v[2] = {a, b};
  RotateVector(v, static_cast<f64>(theta));
  out[0] = Me(p).x + v[0];
  out[1] = Me(p).y + v[1];
}

i32 SpawnOwnBullet(i32 kind, i32 p) {
  f32 pos[2];
  Position(p, pos);
  return SpawnBullet(kind, Me(p).aim, pos, p);
}

void SpawnOwnEffect(i32 kind, f32 angle, i32 p) {
  f32 pos[2];
  Position(p, pos);
  SpawnEffect(kind, angle, pos, p);
}

HitArea* SpawnOwnHitArea(i32 kind, f32 angle, i32 p) {
  f32 pos[2];
  Position(p, pos);
  const i32 h = SpawnHitArea(kind, angle, pos, p);
  // An index outside the list counts as a refused spawn, so callers must test for null before
  // writing fields.
  if (h < 0 || static_cast<size_t>(h) >= gHitAreas.size()) return nullptr;
  return &gHitAreas[static_cast<size_t>(h)];
}

void AimAtOpponent(i32 p) {
  PlayerRecord& r = Me(p);
  const PlayerRecord& o = Foe(p);
  r.aim = AngleOf(o.y - r.y, o.x - r.x);
}

void AutoAimReaim(i32 p) {
  if (Me(p).autoAim) AimAtOpponent(p);
}

void AutoAimReaimOrPad(i32 p, f32 facing) {
  if (Me(p).autoAim) {
    AimAtOpponent(p);
    return;
  }
  const f32 dir = PadDirectionAngle(&Keys(p));
  Me(p).aim = dir > kTwoPi ? facing : dir;
}

// The move uses the speed from before the decay: with speed 5 and decay 0.5 this call moves 5 and
// the next 4.5.
void MoveWithDecay(i32 p, f32 decay) {
  MotionStep(p);
  PlayerRecord& r = Me(p);
  if (r.moveSpeed <= 0.0)
    r.moveSpeed = 0.0;
  else
    r.moveSpeed = DecayedSpeed(r.moveSpeed, decay);
}

void TimerStep(i32 p, i32 end) {
  PlayerRecord& r = Me(p);
  r.stateTimer += 1;
  // The end value itself still belongs to the action: with end 30, the state lasts until the timer
  // would become 31.
  if (r.stateTimer > end) {
    r.state = PSTATE_NEUTRAL;
    r.stateTimer = 0;
  }
}

void DashCancel(i32 p, f32 facing, i32 after, DashStarter start) {
  // Strictly later than after: with 10, the first tick that can cancel is 11.
  if (KeyPressed(Keys(p), KEY_DASH) && Me(p).stateTimer > after) start(p, facing);
}

bool FoeHitBy(i32 p, i32 code) { return Foe(p).state == PSTATE_HIT && Foe(p).lastHitCode == code; }

// No root is taken, so compare with a squared range: 10000 for a distance of 100.
f32 SquaredDistanceToFoe(i32 p) {
  const f32 dx = Foe(p).x - Me(p).x;
  const f32 dy = Foe(p).y - Me(p).y;
  return dx * dx + dy * dy;
}

void StreakBurst(i32 p) {
  for (i32 i = 0; i < 4; ++i) {
    const i32 roll = RandomInt(0, 100);
    const f32 angle = RandomFloat(0.0f, kPi / 2.0f) + static_cast<f32>(i) * 0.25f * kTwoPi;
    f32 pos[2];
    Position(p, pos);
    SpawnEffect(roll < 50 ? kEffectSharedStreak : kEffectSharedStreakFast, angle, pos, p);
  }
}

void StreakBurstAt(i32 p, i32 n, const f32 pos[2]) {
  const f32 step = 1.0f / static_cast<f32>(n);  // exact for 4 and 8
  for (i32 i = 0; i < n; ++i) {
    const i32 roll = RandomInt(0, 100);
    // The random part always spans a quarter turn, so with n 8 neighbouring streaks can overlap,
    // while with 4 each keeps to its own quarter.
    const f32 angle = RandomFloat(0.0f, kPi / 2.0f) + static_cast<f32>(i) * step * kTwoPi;
    SpawnEffect(roll < 50 ? kEffectSharedStreak : kEffectSharedStreakFast, angle, pos, p);
  }
}

void SelectHalfSpecial(i32 p) {
  PlayerRecord& r = Me(p);
  // Testing the gauge before paying keeps it from going negative: exactly 0.5 is enough and leaves
  // 0.
  if (KeyPressed(Keys(p), KEY_SPECIAL) && r.gauge >= 0.5f) {
    r.stateTimer = 0;
    r.gauge = r.gauge - 0.5f;
    r.state = PSTATE_HALF_SPECIAL;
    r.canAct = 0;
  }
}
