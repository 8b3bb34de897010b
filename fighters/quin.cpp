// Quin: her dash start with its puffs, action selection, control, her
// actions 105 to 120 and her row of the roster.
#include "fighters/quin.h"

#include <cmath>

#include "battle/bullets.h"
#include "battle/effects.h"
#include "battle/fighter.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/hit_codes.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/audio.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "fighters/skeleton.h"

namespace {

constexpr f32 kThirtieth = 0.033333335f;  // 1/30 as a single
// Both bounds are offsets from the aim, 60 and 135 degrees, used by FanOrb for the orbs that leave
// to one side.
constexpr f32 kFanLow = 1.0471976f;       // pi/3
constexpr f32 kFanHigh = 2.3561945f;      // 3pi/4

// Turns a spawn result into a pointer, or null when the index is negative or past the end. The
// pointer leads into the live store, so use it before the next heavy bullet is spawned.
HeavyBullet* HeavyAt(i32 i) {
  return i >= 0 && static_cast<size_t>(i) < gHeavyBullets.size() ? &gHeavyBullets[static_cast<size_t>(i)] : nullptr;
}
HitArea* AreaAt(i32 i) {
  return i >= 0 && static_cast<size_t>(i) < gHitAreas.size() ? &gHitAreas[static_cast<size_t>(i)] : nullptr;
}

// One of Quin's dash puffs: its age sets how fast it drifts.
void QuinPuff(i32 p, f32 angle, i32 ageLo, i32 ageHi) {
  f32 pos[2];
  Position(p, pos);
  const i32 e = SpawnEffect(kEffectQuinPuff, angle, pos, p);
  // The age is drawn before the index is checked, so the number of random draws is the same
  // whether or not the puff could be spawned. SpecialSpray draws its orb speed in the same way.
  const i32 age = RandomInt(ageLo, ageHi);
  if (e >= 0 && static_cast<size_t>(e) < gEffects.size()) gEffects[static_cast<size_t>(e)].age = age;
}

// Her fan of ten puffs behind her aim, at every dash start.
void QuinDashPuffs(i32 p) {
  for (i32 i = 0; i < 10; ++i) QuinPuff(p, RandomFloat(-1.4f, 1.4f) + gPlayers[p].aim + kPi, 0, 1000);
}

void QuinDashTrailPuff(i32 p) { QuinPuff(p, RandomFloat(-1.0f, 1.0f) + gPlayers[p].aim + kPi, 0, 1000); }

void QuinDefeatPuffs(i32 p) {
  for (i32 i = 0; i < 30; ++i) QuinPuff(p, RandomFloat(-kPi, kPi), 500, 2000);
}

// Reads the timer afresh at each call. Several actions change stateTimer halfway through, and
// their later tests must see the new value.
i32 Timer(i32 p) { return Me(p).stateTimer; }

// A burst of 4 (a quarter turn apart) or of 10 (a tenth apart).
void Streaks(i32 p, i32 n) {
  // Each streak gets its own slot plus up to a quarter turn. With n = 4 the slots start at 0, 90,
  // 180 and 270 degrees, so each quarter holds one streak; with 10 they start 36 degrees apart and
  // overlap. A count other than 4 uses the tenth spacing.
  const f32 s = n == 4 ? 0.25f : 0.1f;
  for (i32 i = 0; i < n; ++i) {
    const i32 r = RandomInt(0, 100);
    const f32 angle = static_cast<f32>(i) * s * kTwoPi + RandomFloat(0.0f, kHalfPi);
    SpawnOwnEffect(r < 50 ? kEffectSharedStreak : kEffectSharedStreakFast, angle, p);
  }
}

// The first frame of her gauge specials; the 3.0 special's negative
// invincibility also bars the opponent's shield counter.
void SpecialOpening(i32 p, i32 invincible) {
  // Aiming must come first, because moveAngle is copied from the fresh aim below.
  AimAtOpponent(p);
  SpawnOwnEffect(kEffectSharedAura, 0.0f, p);
  StartScreenFlash();
  PlayerRecord& r = Me(p);
  r.moveSpeed = 0.0;
  r.moveAngle = static_cast<f64>(r.aim);
  r.invincibleTimer = invincible;
}

// The swing angles follow the mirrored drawing: low below the aim line, high
// above it, for either side.
f32 LowSwing(f32 aim) { return std::fabs(aim) <= kHalfPi ? aim - 0.5f : aim + 0.5f; }
f32 HighSwing(f32 aim) { return std::fabs(aim) <= kHalfPi ? aim + 0.5f : aim - 0.5f; }

// Speed toward the opponent by its distance, capped; f is a double constant.
void Approach(i32 p, f64 f, f32 cap) {
  // Sets the speed only; the caller sets moveAngle. With f = 0.1 and a cap of 12, a distance of 80
  // gives 8, and from 120 on the speed stays at 12.
  PlayerRecord& r = Me(p);
  const f32 dx = Foe(p).x - r.x;
  const f32 dy = Foe(p).y - r.y;
  const f32 d = std::sqrt(dx * dx + dy * dy);
  f32 v = static_cast<f32>(static_cast<f64>(d) * f);
  if (v > cap) v = cap;
  r.moveSpeed = static_cast<f64>(v);
}

// A point 20 to 40 units toward theta from a spot 50 units behind her.
void VolleyPoint(i32 p, f32 theta, f32 out[2]) {
  const f32 r = RandomFloat(20.0f, 40.0f);
  f32 v[2] = {r, 0.0f};
  RotateVector(v, static_cast<f64>(theta));
  const PlayerRecord& me = Me(p);
  // With aim and theta both 0 the point lies 10 to 30 units behind her: 50 back, then 20 to 40
  // forward.
  out[0] = me.x - CosTimes(me.aim, 50.0f) + v[0];
  out[1] = me.y - SinTimes(me.aim, 50.0f) + v[1];
}

void ChargeSparks(i32 p) {
  f32 point[2];
  PointAlong(p, 35.0f, 0.0f, Me(p).aim, point);
  SpawnSparks(PrimarySpark(p) + 10, 1, Me(p).aim + kPi, point);
}

// May return null when no area could be spawned, so callers test the result before changing it.
// The sound plays either way.
HitArea* Swing(i32 p, i32 kind, f32 angle) {
  HitArea* h = SpawnOwnHitArea(kind, angle, p);
  PlaySoundEffect(SE_SWING);
  return h;
}

// The straight thrusts: a long box along the aim.
void Thrust(HitArea* h, i32 damage) {
  // Accepting null lets callers pass a spawn result straight in.
  if (!h) return;
  h->knockSpeed = 4.0f;
  h->hitShape[0] = 100.0f;
  h->hitShape[1] = 20.0f;
  h->damage = damage;
}

// ------------------------------------------------------------ the actions

void Shot(i32 p) {
  if (Timer(p) == 0) AimAtOpponent(p);
  // Only the state changes here: the timer runs on, so ChargeShot takes over in the middle of its
  // count, not at 0. It must happen before timer 14, or the plain shot would be fired as well.
  if (Timer(p) == 10 && KeyExactlyHeld(Keys(p), KEY_SHOT)) Me(p).state = QUIN_CHARGE_SHOT;
  if (Timer(p) == 14) {
    AutoAimReaim(p);
    SpawnOwnBullet(kBulletQuinShot, p);
    PlaySoundEffect(SE_SHOOT00);
  }
}

void DashShot(i32 p) {
  if (Timer(p) == 0) {
    AimAtOpponent(p);
    Me(p).heat = Me(p).heat + 0.3f;
  }
  const i32 t = Timer(p);
  // The even timers from 10 to 20 give six jabs, each aimed anew and scattered by up to 0.4
  // radians.
  if (t >= 10 && t <= 20 && t % 2 == 0) {
    AimAtOpponent(p);
    f32 pos[2];
    Position(p, pos);
    SpawnBullet(kBulletQuinJab, Me(p).aim + RandomFloat(-0.4f, 0.4f), pos, p);
    PlaySoundEffect(SE_SHOOT00);
  }
  const f32 dir = PadDirectionAngle(&Keys(p));
  // A result of kTwoPi or more leaves the course alone. Otherwise the dash is steered by a turn
  // step of 0.08 radians a frame, on a single-precision copy because moveAngle is a double.
  if (dir < kTwoPi) {
    f32 a = static_cast<f32>(Me(p).moveAngle);
    TurnAngleToward(&a, dir, 0.08f);
    Me(p).moveAngle = static_cast<f64>(a);
  }
}

void ChargeShot(i32 p) {
  // The shot key being up before timer 25 gives the weak shot, and from 30 to 39 the charged one;
  // from 25 to 29 nothing is fired. The walk and the first test use the timer as it was on entry.
  const i32 entry = Timer(p);
  const bool shotUp = KeyUp(Keys(p), KEY_SHOT);
  if (entry <= 40) {
    WalkByKeys(p, FighterOf(CHAR_QUIN).params.walkSpeed);
    AimAtOpponent(p);
  }
  if (entry < 25 && shotUp) {
    SpawnOwnBullet(kBulletMirelaShot, p);
    PlaySoundEffect(SE_SHOOT00);
    Me(p).stateTimer = 100;
  }
  if (Timer(p) >= 30 && Timer(p) <= 39 && shotUp) {
    SpawnOwnBullet(kBulletQuinChargeShot, p);
    PlaySoundEffect(SE_SHOOT00);
    // Timer 100 lies outside the charge ranges, so no second shot or sparks follow. The action's
    // row then counts the recovery from there: dash cancel threshold 115, end 150.
    Me(p).stateTimer = 100;
  }
  // Sends the count back to 30, so she can hold the charge for as long as she likes; without this
  // the timer would run past the range in which a release fires.
  if (Timer(p) == 40) Me(p).stateTimer = 30;
  if (Timer(p) >= 25 && Timer(p) <= 39) ChargeSparks(p);
}

void DelayedShot(i32 p) {
  // ThrustFollowUp enters this action at timer 25, so sparks show from 25 to 29 and the shot
  // leaves at 30. The jump to 100 keeps the sparks out of the firing frame.
  if (Timer(p) == 30) {
    AimAtOpponent(p);
    SpawnOwnBullet(kBulletQuinChargeShot, p);
    PlaySoundEffect(SE_SHOOT00);
    Me(p).stateTimer = 100;
  }
  if (Timer(p) >= 25 && Timer(p) <= 39) ChargeSparks(p);
}

void SpecialBarrage(i32 p) {
  if (Timer(p) == 0) SpecialOpening(p, 100);
  if (Timer(p) < 5) Streaks(p, 4);
  const i32 t = Timer(p);
  // Timers 15, 20, 25, 30, 35 and 40 fire six beams. The flare marks a random point just ahead of
  // her, and the beam is placed 610 units further along the same aim, so the two line up.
  if (t >= 15 && t <= 40 && t % 5 == 0) {
    const f32 u = RandomFloat(5.0f, 35.0f);
    const f32 w = RandomFloat(-30.0f, 30.0f);
    const f32 aim = Me(p).aim;
    f32 near[2];
    PointAlong(p, u, w, aim, near);
    SpawnEffect(kEffectVessaFlare, aim, near, p);
    f32 v[2] = {610.0f, 0.0f};
    RotateVector(v, static_cast<f64>(aim));
    const f32 far[2] = {near[0] + v[0], near[1] + v[1]};
    SpawnBullet(kBulletQuinBarrageBeam, aim, far, p);
  }
}

void StrikeOpen(i32 p) {
  if (Timer(p) != 0) return;
  AimAtOpponent(p);
  Approach(p, 0.1, 12.0f);
  Me(p).moveAngle = static_cast<f64>(Me(p).aim);
}
// Runs after the motion step, so the hit area is spawned from where the approach has brought her
// in this frame. StrikeOpen runs before that step, so its speed already counts in frame 0.
void Strike(i32 p) {
  if (Timer(p) != 10) return;
  Me(p).moveSpeed = 0.0;
  Swing(p, kHitAreaQuinStrike, LowSwing(Me(p).aim));
}

void Strike2Open(i32 p) {
  if (Timer(p) != 0) return;
  AimAtOpponent(p);
  // One fifteenth of the distance: 90 units give a speed of 6, and from 150 units on the cap of 10
  // holds.
  Approach(p, 0.06666666666666667, 10.0f);
  Me(p).moveAngle = static_cast<f64>(Me(p).aim);
}
void Strike2(i32 p) {
  if (Timer(p) != 8) return;
  Me(p).moveSpeed = 0.0;
  if (HitArea* h = Swing(p, kHitAreaQuinStrike, HighSwing(Me(p).aim))) {
    h->knockSpeed = 2.0f;
    h->damage = 40;
  }
}

void Strike3Open(i32 p) {
  if (Timer(p) != 0) return;
  AimAtOpponent(p);
  Me(p).moveSpeed = 0.0;
  Me(p).moveAngle = static_cast<f64>(Me(p).aim);
}
void Strike3(i32 p) {
  if (Timer(p) != 8) return;
  Me(p).moveSpeed = 0.0;
  Thrust(SpawnOwnHitArea(kHitAreaQuinStrikeFinisher, Me(p).aim, p), 120);
  PlaySoundEffect(SE_SWING);
  Me(p).moveSpeed = 12.0;  // lunges along the aim of its first frame
}

void ComboOpen(i32 p) {
  if (Timer(p) == 0) SpecialOpening(p, 100);
  if (Timer(p) < 5) Streaks(p, 4);
  if (Timer(p) == 5) {
    AimAtOpponent(p);
    Approach(p, 0.2, 14.0f);
    Me(p).moveAngle = static_cast<f64>(Me(p).aim);
  }
}
// Low swings come at 10, 20, 40 and 60, high ones at 30 and 50. The high ones hit harder, 65
// against 55.
void Combo(i32 p) {
  const i32 t = Timer(p);
  if (t == 10) {
    Me(p).moveSpeed = 3.0;
    Swing(p, kHitAreaQuinStrike, LowSwing(Me(p).aim));
  }
  if (t == 20 || t == 40 || t == 60) {
    if (HitArea* h = Swing(p, kHitAreaQuinStrike, LowSwing(Me(p).aim))) {
      h->knockSpeed = 3.0f;
      h->damage = 55;
    }
  }
  if (t == 30 || t == 50) {
    if (HitArea* h = Swing(p, kHitAreaQuinStrike, HighSwing(Me(p).aim))) {
      h->knockSpeed = 4.0f;
      h->damage = 65;
    }
  }
  // The combo stops when its first swing missed.
  if (Timer(p) == 11 && !FoeHitBy(p, HitCode(HIT_CODE_HIT_AREA, kHitAreaQuinStrike))) {
    // Timer 66 jumps over the remaining swings and over the finish test at 65, which leaves only
    // the recovery. Her invincibility is set to 50 in place of what is left of the opening's 100.
    Me(p).stateTimer = 66;
    Me(p).invincibleTimer = 50;
  }
  // The finisher follows only if the opponent is still in the hit state at this frame. TimerStep
  // still runs after this reset, so ComboFinish does not rely on seeing timer 0; its first step is
  // at 5.
  if (Timer(p) == 65 && Foe(p).state == PSTATE_HIT) {
    Me(p).state = QUIN_COMBO_FINISH;
    Me(p).stateTimer = 0;
  }
}

void ComboFinish(i32 p) {
  if (Timer(p) == 5) {
    Me(p).moveSpeed = 0.0;
    Thrust(SpawnOwnHitArea(kHitAreaQuinStrikeFinisher, Me(p).aim, p), 60);
    SpawnOwnEffect(kEffectMirelaSpecialDashFlash, Me(p).aim, p);
    PlaySoundEffect(SE_FLASH);
    Me(p).moveSpeed = 18.0;
  }
  const i32 t = Timer(p);
  if (t >= 5 && t <= 20 && t % 3 == 0) SpawnOwnEffect(kEffectSharedDashTrail, Me(p).aim, p);
}

void ThrustOpen(i32 p) {
  if (Timer(p) != 0) return;
  AimAtOpponent(p);
  Me(p).moveSpeed = 0.0;
  Me(p).moveAngle = static_cast<f64>(Me(p).aim);
}
void ThrustStrike(i32 p) {
  // She aims a second time just before the lunge. Both speeds are set after the frame's motion, so
  // 16 carries her from the next frame and 12 takes over after the thrust at 10.
  if (Timer(p) == 8) {
    AimAtOpponent(p);
    Me(p).moveSpeed = 16.0;
    Me(p).moveAngle = static_cast<f64>(Me(p).aim);
    PlaySoundEffect(SE_SWING_D);
  }
  if (Timer(p) == 10) {
    Thrust(SpawnOwnHitArea(kHitAreaQuinStrikeFinisher, Me(p).aim, p), 180);
    PlaySoundEffect(SE_SWING);
    Me(p).moveSpeed = 12.0;
  }
}

void SubSpray(i32 p) {
  if (Timer(p) == 0) AimAtOpponent(p);
  // The switch must come before timer 12, when the spray's first orb would leave. The timer is
  // kept, so SubFan arrives in time for its check at 14.
  if (Timer(p) == 10 && KeyHeld(Keys(p), KEY_SUB)) Me(p).state = QUIN_SUB_FAN;
  const i32 t = Timer(p);
  if (t >= 12 && t <= 30 && t % 3 == 0) {
    AutoAimReaim(p);
    const f32 a = RandomFloat(-kHalfPi, kHalfPi);
    const f32 aim = Me(p).aim;
    f32 point[2];
    VolleyPoint(p, aim + a, point);
    // Only a quarter of the offset goes into the flight: an orb that starts 90 degrees to the side
    // flies 22.5 degrees off the aim. The seven orbs thus start widely spread but travel in a
    // narrow cone.
    const f32 angle = aim + a * 0.25f;
    SpawnHeavyBullet(kHeavyBulletQuinOrb, angle, point, p);
    SpawnEffect(kEffectVessaFlare, angle, point, p);
    if (t % 6 == 0) PlaySoundEffect(SE_BURST);
  }
}

// One great orb of her fans, fired out to one side of the aim or the other
// from a volley point; point is where it starts.
HeavyBullet* FanOrb(i32 p, bool plus, f32 point[2]) {
  // The result is null if the orb could not be spawned, but point is filled in either way, so
  // callers can still place their flare. The orb's shape is turned to the aim, not to its
  // direction of flight.
  const f32 a = RandomFloat(kFanLow, kFanHigh);
  const f32 aim = Me(p).aim;
  const f32 angle = plus ? aim + a : aim - a;
  VolleyPoint(p, angle + aim, point);
  HeavyBullet* h = HeavyAt(SpawnHeavyBullet(kHeavyBulletQuinGreatOrb, angle, point, p));
  if (h) h->shapeAngle = aim;
  return h;
}

void SubFan(i32 p) {
  if (Timer(p) == 14) {
    for (const HeavyBullet& h : gHeavyBullets) {
      if (h.kind == kHeavyBulletQuinGreatOrb && h.owner == p && h.age < 100) {
        // Timer 25 lies past the last volley frame, 24, so the whole volley is dropped. The check
        // runs at 14, one frame before the first orb, so a volley does not block itself.
        Me(p).stateTimer = 25;  // one orb of hers still young: no volley
        break;
      }
    }
  }
  const i32 t = Timer(p);
  if (t == 15 || t == 18 || t == 21 || t == 24) {
    f32 point[2];
    // Dividing by 3 turns 15, 18, 21 and 24 into 5, 6, 7 and 8, so the orbs go to the minus and
    // plus sides in turn.
    FanOrb(p, (t / 3) % 2 == 0, point);
    SpawnEffect(kEffectVessaFlare, Me(p).aim, point, p);
    if (t % 6 == 0) PlaySoundEffect(SE_BURST);
  }
}

void SpecialSpray(i32 p) {
  if (Timer(p) == 0) SpecialOpening(p, 100);
  if (Timer(p) < 5) Streaks(p, 4);
  const i32 t = Timer(p);
  // Ten orbs leave on the even timers from 12 to 30, alternating sides and starting on the plus
  // side, each with its damage and speed replaced.
  if (t >= 12 && t <= 30 && t % 2 == 0) {
    f32 point[2];
    HeavyBullet* h = FanOrb(p, (t / 2) % 2 == 0, point);
    const f32 speed = RandomFloat(2.0f, 6.0f);
    if (h) {
      h->damage = 80;
      h->speed = speed;
    }
    SpawnEffect(kEffectVessaFlare, Me(p).aim, point, p);
    if (t % 6 == 0) PlaySoundEffect(SE_BURST);
  }
}

void Hyper(i32 p) {
  if (Timer(p) == 0) SpecialOpening(p, -100);
  if (Timer(p) < 50) Streaks(p, 4);
  const i32 t = Timer(p);
  if (t >= 10 && t <= 60) {
    // The ring moves out and grows with k. At timer 40, k is 30, the distance 170 and the scale
    // 1.0; at timer 60 they are about 283.3 and 1.67.
    const f32 k = static_cast<f32>(t - 10);
    const f32 d = k * kThirtieth * 170.0f;
    const f32 aim = Me(p).aim;
    f32 point[2];
    PointAlong(p, d, 0.0f, aim, point);
    if (HitArea* h = AreaAt(
            SpawnHitArea(t % 2 == 0 ? kHitAreaQuinGreatRing : kHitAreaQuinGreatRingAlt, aim, point, p))) {
      h->scale = k * kThirtieth;
      // Only the areas of every fourth frame, 12 to 60, get a shape that grows with the ring, up
      // to about 266.7. The others keep the shape they were spawned with.
      if (t % 4 == 0) h->hitShape[2] = k * kThirtieth * 160.0f;
    }
    if (t % 4 == 0) {
      f32 muzzle[2];
      PointAlong(p, 25.0f, 0.0f, aim, muzzle);
      SpawnEffect(kEffectQuinStreak, aim, muzzle, p);
    }
    PointAlong(p, d, RandomFloat(-30.0f, 30.0f), aim, point);
    SpawnSparks(PrimarySpark(p) + 10, 2, aim - kPi, point);
  }
  if (t == 60) {
    f32 end[2];
    // This is the distance of the last ring, 50 / 30 * 170, so the huge shot starts where the ring
    // ended. A change to the ring's reach or timing must be matched here.
    PointAlong(p, 283.33334f, 0.0f, Me(p).aim, end);
    Streaks(p, 10);
    SpawnBullet(kBulletQuinHugeShot, Me(p).aim, end, p);
    PlaySoundEffect(SE_RAY);
  }
}

// The follow-ups, after the dash cancel: a follow-up takes the state over
// from a dash started in the same frame, whose motion goes on.
void StrikeFollowUps(i32 p) {
  const PadState& k = Keys(p);
  PlayerRecord& r = Me(p);
  // When both keys are pressed in one frame, the shot follow-up wins: it sets the timer to 0, and
  // the second test then fails. The second strike needs no hit, but the thrust does.
  if (r.stateTimer > 10 && KeyPressed(k, KEY_SHOT)) {
    r.state = QUIN_STRIKE_2;
    r.stateTimer = 0;
  }
  if (r.stateTimer > 10 && KeyPressed(k, KEY_SUB) && FoeHitBy(p, HitCode(HIT_CODE_HIT_AREA, kHitAreaQuinStrike))) {
    r.state = QUIN_THRUST;
    r.stateTimer = 0;
  }
}

void Strike2FollowUp(i32 p) {
  PlayerRecord& r = Me(p);
  if (r.stateTimer > 10 && KeyPressed(Keys(p), KEY_SHOT)) {
    r.state = QUIN_STRIKE_3;
    r.stateTimer = 0;
  }
}

void ThrustFollowUp(i32 p) {
  PlayerRecord& r = Me(p);
  if (r.stateTimer > 10 && KeyPressed(Keys(p), KEY_SHOT) &&
      FoeHitBy(p, HitCode(HIT_CODE_HIT_AREA, kHitAreaQuinStrikeFinisher))) {
    r.stateTimer = 25;
    r.state = QUIN_DELAYED_SHOT;
    AimAtOpponent(p);
  }
}

// Each action: the steps before its motion step, the decay, the steps after
// it, the timer step's end, the dash cancel's threshold and the follow-ups.
struct QuinActionRow {
  i32 state;
  void (*before)(i32 p);
  f32 decay;
  void (*after)(i32 p);
  i32 end;
  i32 cancelAfter;
  void (*followUps)(i32 p);
};

constexpr QuinActionRow kActions[] = {
    {QUIN_SHOT, Shot, 0.8f, nullptr, 30, 20, nullptr},
    {QUIN_DASH_SHOT, DashShot, 0.4f, nullptr, 45, 30, nullptr},
    {QUIN_CHARGE_SHOT, ChargeShot, 0.4f, nullptr, 150, 115, nullptr},
    {QUIN_DELAYED_SHOT, DelayedShot, 0.26666667f, nullptr, 150, 125, nullptr},
    {QUIN_SPECIAL_BARRAGE, SpecialBarrage, 0.8f, nullptr, 80, 60, nullptr},
    {QUIN_STRIKE, StrikeOpen, 0.8f, Strike, 40, 25, StrikeFollowUps},
    {QUIN_STRIKE_2, Strike2Open, 0.8f, Strike2, 40, 30, Strike2FollowUp},
    {QUIN_STRIKE_3, Strike3Open, 0.4f, Strike3, 40, 30, nullptr},
    {QUIN_SPECIAL_COMBO, ComboOpen, 0.2f, Combo, 80, 70, nullptr},
    {QUIN_COMBO_FINISH, nullptr, 0.8f, ComboFinish, 50, 40, nullptr},
    {QUIN_THRUST, ThrustOpen, 0.4f, ThrustStrike, 50, 30, ThrustFollowUp},
    {QUIN_SUB_SPRAY, SubSpray, 0.8f, nullptr, 50, 35, nullptr},
    {QUIN_SUB_FAN, SubFan, 0.8f, nullptr, 50, 25, nullptr},
    {QUIN_SPECIAL_SPRAY, SpecialSpray, 0.8f, nullptr, 50, 25, nullptr},
    {QUIN_HYPER, Hyper, 0.8f, nullptr, 80, 60, nullptr},
};

}  // namespace

// Picks the row by the state on entry and keeps it for the whole frame, so an action that changes
// her state halfway still finishes with its own decay, end and cancel values. A state without a
// row does nothing here.
void QuinActions(i32 p, f32 facing) {
  const i32 state = Me(p).state;
  const QuinActionRow* row = nullptr;
  for (const QuinActionRow& a : kActions)
    if (a.state == state) row = &a;
  if (!row) return;
  if (row->before) row->before(p);
  MoveWithDecay(p, row->decay);
  if (row->after) row->after(p);
  TimerStep(p, row->end);
  DashCancel(p, facing, row->cancelAfter, QuinStartDash);
  // Follow-ups come after TimerStep, so the timer 0 they set is still there when the new action
  // first runs. Strike2Open, Strike3Open and ThrustOpen need that 0 to aim.
  if (row->followUps) row->followUps(p);
}

void QuinStartDash(i32 p, f32 facing) {
  StartDashOf(p, facing, CHAR_QUIN);
  QuinDashPuffs(p);
}

void QuinSelectAction(i32 p) {
  const PadState& k = Keys(p);
  PlayerRecord& r = Me(p);
  // With shot pressed, KEY_ALT beats KEY_DASH because it is tested last. A sub press in the same
  // frame then replaces the shot action altogether.
  if (KeyPressed(k, KEY_SHOT)) {
    r.state = QUIN_SHOT;
    if (KeyHeld(k, KEY_DASH)) r.state = QUIN_DASH_SHOT;
    if (KeyHeld(k, KEY_ALT)) r.state = QUIN_STRIKE;
    r.stateTimer = 0;
    r.canAct = 0;
  }
  if (KeyPressed(k, KEY_SUB)) {
    r.state = KeyHeld(k, KEY_ALT) ? QUIN_THRUST : QUIN_SUB_SPRAY;
    r.stateTimer = 0;
    r.canAct = 0;
  }
  SelectHalfSpecial(p);
  // The gauge gain goes by the state left after all choices, not by the key, so one call pays for
  // one action at most. Call this only when she is free to choose: with a shot already running,
  // each call would add 0.05 again.
  switch (r.state) {
    case QUIN_SHOT: r.gauge = r.gauge + 0.05f; break;
    case QUIN_DASH_SHOT: r.gauge = r.gauge + 0.03f; break;
    case QUIN_STRIKE: r.gauge = r.gauge + 0.02f; break;
    case QUIN_THRUST: r.gauge = r.gauge + 0.04f; break;
    case QUIN_SUB_SPRAY: r.gauge = r.gauge + 0.04f; break;
    default: break;
  }
}

namespace {

// specialChoiceCount must match the number of entries in specialChoices. The four dash callbacks
// add the puffs through QuinStartDash, while afterDashPress names the puffs directly and starts no
// dash.
const FighterSkeleton kSkeleton = {
    .charId = CHAR_QUIN,
    .inlineDashHeat = 0.25f,
    .trailEffect = kEffectSharedDashTrail2,
    .hyperState = QUIN_HYPER,
    .specialState = QUIN_SPECIAL_BARRAGE,
    .specialChoices = {{KEY_ALT, QUIN_SPECIAL_COMBO}, {KEY_SUB, QUIN_SPECIAL_SPRAY}},
    .specialChoiceCount = 2,
    .specialRefusedState = QUIN_SPECIAL_COMBO,
    .specialRefusedFrom = QUIN_COMBO_FINISH,
    .halfSpecialSparkOffset = 20,
    .halfSpecialInvincible = 40,
    .counterStops = true,
    .hitDash = QuinStartDash,
    .shieldDash = QuinStartDash,
    .blownDash = QuinStartDash,
    .halfSpecialDash = QuinStartDash,
    .selectAction = QuinSelectAction,
    .actionHandler = QuinActions,
    .afterDashPress = QuinDashPuffs,
    .afterDashTrail = QuinDashTrailPuff,
    .afterDefeatBlast = QuinDefeatPuffs,
};

}  // namespace

// An index other than 0 or 1 is ignored, since the actions use p to index the player records.
void QuinControl(i32 p) {
  if (p < 0 || p > 1) return;
  RunFighterSkeleton(p, kSkeleton);
}

// The walk speed here also sets her pace while she charges a shot, because ChargeShot reads it
// through FighterOf.
const FighterDescriptor kQuinFighter = {
    .id = CHAR_QUIN,
    .params = {.walkSpeed = 4.0f, .dashSpeed = 13.0f, .dashSustainSpeed = 10.0f, .sparkColours = {{2, 3}, {1, 2}}},
    .skeleton = &kSkeleton,
    .control = QuinControl,
    .draw = QuinDraw,
    .cpuInput = QuinCpuInput,
    .objects = &kQuinObjects,
    .pictures =
        {.bodyCount = 57, .actionShort = "act_gn0%d", .actionLong = "act_gn%d", .actionCount = 20, .actionSize = 80.0f},
    .presentation =
        {
            .name = "quin",
            .standPicture = "stand_quin",
            .plateCell = {0, 160},
            .faceCell = {0, 256},
            .portrait = {2, 300},
            .winQuotes = {"……。", "……。", "……。", "……。"},
            .storyIsAnimation = true,
        },
};
