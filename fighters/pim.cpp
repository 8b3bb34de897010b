// Pim: her dash start, action selection, control with her power mode, her
// actions 59 to 75 (the gauge specials among them) and her row of the roster.
#include <cmath>

#include "battle/battle_scene.h"
#include "battle/bullets.h"
#include "battle/collisions.h"
#include "battle/effects.h"
#include "battle/fighter.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/sparks.h"
#include "core/audio.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "fighters/pim.h"
#include "fighters/satellites.h"
#include "fighters/skeleton.h"

namespace {

// Used by FinalHold as the mirror of kThirdPi when she faces left.
constexpr f32 kTwoThirdsPi = 2.0943952f;

// fighterMode is a countdown as well as a flag. PowerModeStep takes one off on each fourth battle
// frame, so a value of 100 lasts about 400 frames.
bool PowerMode(i32 p) { return Me(p).fighterMode > 0; }

// Direction held on the pad, or above 2 pi without one.
f32 PadDirection(i32 p) { return PadDirectionAngle(&Keys(p)); }

void StartAim(i32 p, f32 facing) { AutoAimReaimOrPad(p, facing); }

void Steer(i32 p, f32 step) {
  const f32 dir = PadDirection(p);
  // PadDirection answers above 2 pi when no direction is held, so without input the aim stays as
  // it is.
  if (dir <= kTwoPi) TurnAngleToward(&Me(p).aim, dir, step);
}

f32 DistanceToFoe(i32 p) { return std::sqrt(SquaredDistanceToFoe(p)); }

// With autoAim a lunge at the opponent, capped; without it only a new aim
// and she slides on as she was.
void LungeStart(i32 p, f32 facing, f32 cap) {
  PlayerRecord& r = Me(p);
  if (r.autoAim) {
    AimAtOpponent(p);
    // Speed is a fifteenth of the distance up to the cap: 150 away gives 10, and a cap of 16 takes
    // over beyond 240.
    f32 v = DistanceToFoe(p) * (1.0f / 15.0f);
    if (v > cap) v = cap;
    r.moveSpeed = static_cast<f64>(v);
    r.moveAngle = static_cast<f64>(r.aim);
  } else {
    // moveSpeed and moveAngle are left alone on this path, which is why the earlier slide goes on.
    const f32 dir = PadDirection(p);
    r.aim = dir > kTwoPi ? facing : dir;
  }
}

// Pass aim as false when the caller has already set the aim, as SatelliteRing does through
// StartAim; otherwise this would turn her to the opponent.
void SpecialOpening(i32 p, i32 invincible, bool aim = true) {
  if (aim) AimAtOpponent(p);
  SpawnOwnEffect(kEffectSharedAura, 0.0f, p);
  StartScreenFlash();
  Me(p).moveSpeed = 0.0;
  Me(p).invincibleTimer = invincible;
}

// The direction that places the point (along) and the angle the effect is drawn at are separate.
// HeavyStrikeFlashes uses this to place its flashes by her aim but tilt the outer two by 0.2.
void EffectAlong(i32 p, i32 kind, f32 a, f32 b, f32 along, f32 angle) {
  f32 at[2];
  PointAlong(p, a, b, along, at);
  SpawnEffect(kind, angle, at, p);
}

void EffectAt(i32 p, i32 kind, f32 x, f32 y, f32 angle) {
  const f32 at[2] = {x, y};
  SpawnEffect(kind, angle, at, p);
}

// Returns null when the spawn gives no usable index, so test the result before writing to it. The
// pointer goes into gHitAreas: change the area at once and do not keep it across later spawns.
HitArea* HitAreaAt(i32 p, i32 kind, const f32 at[2], f32 angle) {
  const i32 h = SpawnHitArea(kind, angle, at, p);
  if (h < 0 || static_cast<size_t>(h) >= gHitAreas.size()) return nullptr;
  return &gHitAreas[static_cast<size_t>(h)];
}

// The three flashes of a strike: (a, 0), (a, -10), (a, 10) along the aim.
void StrikeFlashes(i32 p, f32 a, f32 angle) {
  const f32 aim = Me(p).aim;
  EffectAlong(p, kEffectPimSwingFlash, a, 0.0f, aim, angle);
  EffectAlong(p, kEffectPimSwingFlash, a, -10.0f, aim, angle);
  EffectAlong(p, kEffectPimSwingFlash, a, 10.0f, aim, angle);
}

// The finishing flashes of her heaviest strikes.
void HeavyStrikeFlashes(i32 p) {
  const f32 aim = Me(p).aim;
  EffectAlong(p, kEffectPimSwingFlash, 35.0f, 0.0f, aim, aim);
  EffectAlong(p, kEffectPimSwingFlash, 25.0f, -15.0f, aim, aim + 0.2f);
  EffectAlong(p, kEffectPimSwingFlash, 25.0f, 15.0f, aim, aim - 0.2f);
}

// A satellite at (x, y) facing the way the opponent aims.
void AppendSatellite(i32 p, i32 state, f32 x, f32 y, f32 speed) {
  // The braces zero every field that has no initialiser of its own, so whatever is not set below
  // starts at zero.
  Satellite s{};
  s.reserved0 = 9999;
  s.state = state;
  s.timer = 0;
  s.pos[0] = x;
  s.pos[1] = y;
  s.moveAngle = s.aim = Foe(p).aim;
  s.speed = speed;
  s.deceleration = 0.2f;
  Me(p).satellites.push_back(s);
}

void SummonHovering(i32 p) {
  // The direction is drawn before the distance in its own statement. C++ does not fix the order in
  // which arguments of one call are evaluated, so folding both draws into the call could change
  // which random number goes where.
  const f32 d = RandomFloat(-kPi, kPi);
  const f32 r = RandomFloat(50.0f, 100.0f);
  const PlayerRecord& me = Me(p);
  AppendSatellite(p, SAT_HOVER, me.x + CosTimes(d, r), me.y + SinTimes(d, r), 5.0f);
  PlaySoundEffect(SE_SWING);
}

// A 120 x 80 box turned by her aim against the opponent's hit shape; an
// invincible opponent has none.
bool GrabTest(i32 p) {
  const PlayerRecord& r = Me(p);
  const PlayerRecord& o = Foe(p);
  const f32 a[2] = {r.x, r.y};
  const f32 b[2] = {o.x, o.y};
  const f32 box[3] = {60.0f, 40.0f, 0.0f};
  return TestHitShapes(a, b, box, o.hitShape, r.aim, o.aim);
}

void BurstHere(i32 p, i32 n) {
  f32 pos[2];
  Position(p, pos);
  StreakBurstAt(p, n, pos);
}

// ---------------------------------------------------------- button attacks

void Shot(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) StartAim(p, facing);
  // Steering ends at 15, so the shots at 12 and 14 fall inside the steering window and those at
  // 16, 18 and 20 come after it.
  if (t < 16) Steer(p, 0.05f);
  if (t == 12 || t == 14 || t == 16 || t == 18 || t == 20) {
    SpawnOwnBullet(kBulletPimShot, p);
    if (t == 12 || t == 16 || t == 18) PlaySoundEffect(SE_SHOOT00);
  }
}

void SweepShot(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) {
    StartAim(p, facing);
    Me(p).heat = Me(p).heat + 0.2f;
  }
  // Nine frames, one bullet each. She aims anew on every one of them, so the fan follows a moving
  // opponent instead of keeping the aim of the first shot.
  if (t >= 10 && t <= 18) {
    AimAtOpponent(p);
    const f32 aim = Me(p).aim;
    // The sign mirrors the fan between right and left. At aim 0 the offset (t - 14) * k runs from
    // +0.32 at t = 10 to -0.32 at t = 18; at aim pi it runs from -0.32 to +0.32. Both start on the
    // side of larger y and end on that of smaller y.
    const f32 k = std::fabs(aim) <= kHalfPi ? -0.08f : 0.08f;
    f32 pos[2];
    Position(p, pos);
    SpawnBullet(kBulletPimSlowingShot, aim + static_cast<f32>(t - 14) * k, pos, p);
    if (t % 2 == 0) PlaySoundEffect(SE_SHOOT00);
  }
}

void PoweredSweep(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) {
    StartAim(p, facing);
    Me(p).heat = Me(p).heat + 0.2f;
  }
  if (t >= 10 && t <= 18) {
    AimAtOpponent(p);
    const f32 r = RandomFloat(20.0f, 60.0f);
    const f32 aim = Me(p).aim;
    // Opposite signs to SweepShot and a wider step: at aim 0 the jets run from -0.4 at t = 10 to
    // +0.4 at t = 18, from smaller y to larger.
    const f32 k = std::fabs(aim) <= kHalfPi ? 0.1f : -0.1f;
    const f32 theta = aim + static_cast<f32>(t - 14) * k;
    // theta serves twice, placing the jet at distance r in that direction and turning it the same
    // way, so jets point outward from her.
    EffectAlong(p, kEffectPimFlameJet, r, 0.0f, theta, theta);
    if (t % 2 == 0) PlaySoundEffect(SE_SHOOT00);
  }
}

void HeavyShot(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) StartAim(p, facing);
  if (t > 10 && t < 24) Steer(p, 0.1f);
  // Only the state changes; the timer runs on. The new action therefore starts at 12, not 0, and
  // its own steps must lie later: CrossShot fires from 18 and PoweredBlast at 15. It also means
  // that the first heavy bullet, due at 12, is not fired once the switch is made.
  if (t == 11 && KeyExactlyHeld(Keys(p), KEY_SUB)) Me(p).state = PowerMode(p) ? PIM_POWERED_BLAST : PIM_CROSS_SHOT;
  if (t >= 12 && t <= 22 && t % 2 == 0) {
    f32 pos[2];
    Position(p, pos);
    SpawnHeavyBullet(kHeavyBulletPimBouncer, Me(p).aim, pos, p);
    // Of the six bullets at 12 to 22, those at 12, 16 and 20 make the sound.
    if (t % 4 == 0) PlaySoundEffect(SE_SWING);
  }
}

void CrossShot(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t >= 18 && t <= 28 && t % 2 == 0) {
    f32 pos[2];
    Position(p, pos);
    const f32 aim = Me(p).aim;
    // The two streams close in and then cross. At t = 18 spread is -0.525, so they leave at 0.825
    // to either side of the aim; at 22 they are 0.125 apart from it; at 24 spread is 0.525 and
    // each has passed to the other side by 0.225.
    const f32 spread = static_cast<f32>(t - 21) * 0.25f * 0.7f;
    SpawnHeavyBullet(kHeavyBulletPimBouncer, aim + spread - 0.3f, pos, p);
    SpawnHeavyBullet(kHeavyBulletPimBouncer, aim - spread + 0.3f, pos, p);
    if (t % 4 == 0) PlaySoundEffect(SE_SWING);
  }
}

void PoweredBlast(i32 p, f32) {
  // HeavyShot hands over with the timer at 11, so this frame is still ahead when the state is
  // entered.
  if (Me(p).stateTimer != 15) return;
  f32 pos[2];
  Position(p, pos);
  SpawnBullet(kBulletPimFireField, 0.0f, pos, p);
  PlaySoundEffect(SE_BURN);
}

void Strike1(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) LungeStart(p, facing, 16.0f);
  // Comes after LungeStart so that the streak of frame 0 already uses the new aim.
  if (t % 4 == 0) SpawnOwnEffect(kEffectPimStreak, Me(p).aim, p);
}

// Runs after the move of the same frame, so the punch comes out where that move left her, and the
// zeroed speed holds her from the next frame on.
void Strike1Lands(i32 p, f32) {
  if (Me(p).stateTimer != 10) return;
  Me(p).moveSpeed = 0.0;
  const f32 aim = Me(p).aim;
  SpawnOwnHitArea(kHitAreaPimPunch, aim, p);
  StrikeFlashes(p, 40.0f, aim);
  PlaySoundEffect(SE_SWING);
}

void LungeCapTen(i32 p, f32 facing) {
  if (Me(p).stateTimer == 0) LungeStart(p, facing, 10.0f);
}

// The second and third strikes, turned 0.8 to either side of the aim.
void SideStrikeLands(i32 p, f32 turn) {
  if (Me(p).stateTimer != 8) return;
  Me(p).moveSpeed = 0.0;
  const f32 angle = Me(p).aim + turn;
  // The doubling is done on this one spawned area, not on its kind, so it has to be repeated for
  // each strike that should gain from power mode.
  if (HitArea* h = SpawnOwnHitArea(kHitAreaPimPunchLight, angle, p))
    if (PowerMode(p)) h->damage = 2 * h->damage;
  StrikeFlashes(p, 25.0f, angle);
  PlaySoundEffect(SE_SWING);
}

void Strike2Lands(i32 p, f32) { SideStrikeLands(p, 0.8f); }
void Strike3Lands(i32 p, f32) { SideStrikeLands(p, -0.8f); }

// Power mode replaces the knock speed with a fixed 20 but scales the damage from whatever the kind
// gives.
void Strike4Lands(i32 p, f32) {
  if (Me(p).stateTimer != 8) return;
  Me(p).moveSpeed = 0.0;
  if (HitArea* h = SpawnOwnHitArea(kHitAreaPimPunchHeavy, Me(p).aim, p)) {
    if (PowerMode(p)) {
      h->damage = 2 * h->damage;
      h->knockSpeed = 20.0f;
    }
  }
  HeavyStrikeFlashes(p);
  PlaySoundEffect(SE_SWING_H);
}

// SHOT pressed with ALT held once the new timer is above 12.
void ChainTo(i32 p, i32 next) {
  PlayerRecord& r = Me(p);
  // Runs after the timer step. An action that has just ended shows timer 0 here and cannot chain,
  // so the window for strikes 1 and 2 is 13 to 35, and for strike 3 it is 13 to 30.
  if (r.stateTimer > 12 && KeyPressed(Keys(p), KEY_SHOT) && KeyHeld(Keys(p), KEY_ALT)) {
    r.state = next;
    // The next strike's lunge waits for timer 0, so without this reset it would not aim or lunge.
    r.stateTimer = 0;
  }
}
void ChainTo2(i32 p, f32) { ChainTo(p, PIM_STRIKE_2); }
void ChainTo3(i32 p, f32) { ChainTo(p, PIM_STRIKE_3); }
void ChainTo4(i32 p, f32) { ChainTo(p, PIM_STRIKE_4); }

void Summon(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) StartAim(p, facing);
  if (t == 15) SummonHovering(p);
  // In power mode she summons two: this one at 10 and the usual one at 15.
  if (t == 10 && PowerMode(p)) SummonHovering(p);
}

// ---------------------------------------------------------- gauge specials

// The rushes: a dash at the opponent trailing hit areas, slowed to 4 on a
// touch.
void RushOpening(i32 p, f32 speed, bool powered) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) SpecialOpening(p, 100);
  if (t < 5) BurstHere(p, 4);
  if (t == 10) {
    AimAtOpponent(p);
    Me(p).moveSpeed = static_cast<f64>(speed);
    Me(p).moveAngle = static_cast<f64>(Me(p).aim);
    if (powered) PlaySoundEffect(SE_BURN);
  }
  // Tested before the move, so the slower speed already counts this frame. While the touch lasts,
  // each frame sets the speed to 4 again, whatever the decay has left of it.
  if (t > 10 && t < 30 && GrabTest(p)) Me(p).moveSpeed = 4.0;
}

void RushTrail(i32 p, bool powered) {
  const i32 t = Me(p).stateTimer;
  // Active from 11 to 29, the same frames in which RushOpening looks for a touch.
  if (t <= 10 || t >= 30) return;
  const f32 aim = Me(p).aim;
  SpawnOwnEffect(powered ? kEffectPimTrailLarge : kEffectPimTrail, aim, p);
  if (t % 4 == 0) SpawnOwnEffect(kEffectPimStreak, aim, p);
  // 27 is also a multiple of 3, so it must be tested first. The result is light hits at 12, 15,
  // 18, 21 and 24 and a single heavy one at 27.
  if (t == 27)
    SpawnOwnHitArea(powered ? kHitAreaPimSwingHeavyPowered : kHitAreaPimSwingHeavy, aim, p);
  else if (t % 3 == 0)
    SpawnOwnHitArea(powered ? kHitAreaPimSwingPowered : kHitAreaPimSwing, aim, p);
  if (powered) {
    const f32 a = RandomFloat(-20.0f, 20.0f);
    const f32 b = RandomFloat(-20.0f, 20.0f);
    EffectAt(p, kEffectPimFlame, Me(p).x + a, Me(p).y + b, aim + kPi);
  }
}

void Rush(i32 p, f32) { RushOpening(p, 20.0f, false); }
void RushWindow(i32 p, f32) { RushTrail(p, false); }
void PoweredRush(i32 p, f32) { RushOpening(p, 24.0f, true); }
void PoweredRushWindow(i32 p, f32) { RushTrail(p, true); }

void SatelliteRing(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) {
    StartAim(p, facing);
    // StartAim has just chosen the aim, so the opening is told to leave it alone.
    SpecialOpening(p, 100, false);
  }
  if (t < 5) BurstHere(p, 4);
  if (t >= 0 && t <= 21 && t % 3 == 0) {
    // Each step of 3 frames is an eighth of a turn. The eight satellites from t = 0 to 21 go from
    // -150 to 165 degrees and close the ring; a ninth at 24 would land on the first.
    const f32 theta = static_cast<f32>(t - 10) * (1.0f / 24.0f) * kTwoPi;
    const PlayerRecord& me = Me(p);
    AppendSatellite(p, SAT_HOVER_SHORT, me.x + CosTimes(theta, 100.0f), me.y + SinTimes(theta, 100.0f), 0.0f);
  }
}

// Read on the new stateTimer, after the move and the timer step.
void SatelliteRingStrike(i32 p, f32 facing) {
  PlayerRecord& r = Me(p);
  // Both moments, 50 and 68, must stay below the row's end of 70, since reaching it resets the
  // timer to 0 before this step runs.
  if (r.stateTimer == 50) {
    if (r.autoAim) {
      AimAtOpponent(p);
      f32 v = DistanceToFoe(p) * 0.1f;
      // The cap is reached at a distance of 200.
      if (v > 20.0f) v = 20.0f;
      r.moveSpeed = static_cast<f64>(v);
      r.moveAngle = static_cast<f64>(r.aim);
    } else {
      // Without autoAim she only turns; no lunge speed is set here.
      StartAim(p, facing);
    }
    SpawnOwnEffect(kEffectSharedAura, 0.0f, p);
  }
  if (Me(p).stateTimer == 68) {
    Me(p).moveSpeed = 0.0;
    if (HitArea* h = SpawnOwnHitArea(kHitAreaPimPunchHeavy, Me(p).aim, p)) h->knockSpeed = 16.0f;
    HeavyStrikeFlashes(p);
  }
}

void PowerUp(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) SpecialOpening(p, 100);
  if (t < 5) BurstHere(p, 4);
  if (t == 20) {
    for (i32 i = 0; i < 12; ++i) {
      const f32 a = static_cast<f32>(i) * kSixthPi;
      const PlayerRecord& me = Me(p);
      // The flames stand on a flat ellipse, 40 wide to each side and 10 high, centred 10 above her
      // position.
      const f32 at[2] = {me.x + CosTimes(a, 40.0f), me.y + SinTimes(a, 10.0f) - 10.0f};
      const i32 e = SpawnEffect(kEffectPimFlame, kHalfPi, at, p);
      // Staggered start ages, from 0 for the first flame to -22 for the twelfth. The index is
      // checked because a spawn may not give a usable one.
      if (e >= 0 && static_cast<size_t>(e) < gEffects.size()) gEffects[static_cast<size_t>(e)].age = -2 * i;
    }
    EffectAt(p, kEffectPimStreak, Me(p).x, Me(p).y - 20.0f, -kHalfPi);
    // Lasts about 880 battle frames at one count per four. PowerModeStep runs later in the same
    // frame and raises her heat to at least 2.0 to match.
    Me(p).fighterMode = 220;
    PlaySoundEffect(SE_DON);
  }
}

// Puts the opponent back into hit-stun at (x, y), turned as given.
void HoldFoe(i32 p, f32 x, f32 y, f32 aim, f32 moveAngle) {
  PlayerRecord& o = Foe(p);
  o.state = PSTATE_HIT;
  // Restarting the timer on every call keeps the opponent at the start of hit-stun for as long as
  // the caller repeats the hold.
  o.stateTimer = 0;
  o.aim = aim;
  o.moveAngle = static_cast<f64>(moveAngle);
  o.x = x;
  o.y = y;
  o.moveSpeed = 0.0;
}

void HoldFoeAhead(i32 p) {
  f32 at[2];
  PointAlong(p, 30.0f, 0.0f, Me(p).aim, at);
  HoldFoe(p, at[0], at[1], Me(p).aim, Me(p).aim);
}

void GrabLunge(i32 p) {
  AimAtOpponent(p);
  Me(p).moveSpeed = 12.0;
  Me(p).moveAngle = static_cast<f64>(Me(p).aim);
}

bool Catches(i32 p) {
  const i32 t = Me(p).stateTimer;
  // The window opens one frame after GrabLunge. A catch sets the timer to 100, which closes it, so
  // an opponent is caught once per grab. A defeated opponent is not caught.
  return t > 10 && t < 20 && Foe(p).state != PSTATE_DOWN && GrabTest(p);
}

void Grab(i32 p, f32) {
  PlayerRecord& r = Me(p);
  if (r.stateTimer == 0) SpecialOpening(p, 100);
  if (Me(p).stateTimer < 5) BurstHere(p, 4);
  if (Me(p).stateTimer == 10) GrabLunge(p);
  if (Catches(p)) {
    Me(p).moveSpeed = 0.0;
    // Jumps past the end at 60 that a missed grab runs into, onto the second half of the action,
    // which ends at 200.
    Me(p).stateTimer = 100;
    HoldFoeAhead(p);
    StartScreenFlash();
  }
  // Read again because a catch may just have moved the timer to 100; the steps below then start in
  // the same frame.
  const i32 t = Me(p).stateTimer;
  if (t > 115 && t < 120) BurstHere(p, 4);
  if (t >= 100 && t <= 120 && t % 5 == 0 && Foe(p).state != PSTATE_DOWN) {
    Me(p).moveSpeed = 0.0;
    HoldFoeAhead(p);
  }
  // Seven hits, at 120, 128 and so on to 168, each within 0.6 of her aim; the finisher follows at
  // 176.
  if (t >= 120 && t < 176 && t % 8 == 0) {
    const f32 theta = Me(p).aim + RandomFloat(-0.6f, 0.6f);
    f32 at[2];
    PointAlong(p, 30.0f, 0.0f, theta, at);
    SpawnEffect(kEffectPimHitSlash, theta, at, p);
    SpawnEffect(kEffectPimFireball, theta, at, p);
    HitAreaAt(p, kHitAreaPimTackle, at, theta);
  }
  if (t == 176) {
    const f32 aim = Me(p).aim;
    f32 at[2];
    PointAlong(p, 30.0f, 0.0f, aim, at);
    SpawnEffect(kEffectPimHitSlash, aim, at, p);
    SpawnEffect(kEffectPimFireball, aim, at, p);
    SpawnOwnEffect(kEffectPimStreak, aim, p);
    HitAreaAt(p, kHitAreaPimTackleFinisher, at, aim);
  }
  if (t > 100 && t < 170) gZoom = 0.5f;
}

// Lifts the opponent above her, her aim set square to the side she faces.
void FinalHold(i32 p, f32 lift, bool atCatch) {
  PlayerRecord& r = Me(p);
  // An aim within a quarter turn of 0 counts as facing right. The side is taken before the aim is
  // overwritten, and since the new aim is exactly 0 or pi, repeated holds keep the same side.
  const bool right = std::fabs(r.aim) <= kHalfPi;
  const f32 x = right ? r.x + 8.0f : r.x - 8.0f;
  r.aim = right ? 0.0f : kPi;
  const f32 foeAim = atCatch ? kHalfPi : (right ? kThirdPi : kTwoThirdsPi);
  HoldFoe(p, x, r.y + lift, foeAim, r.aim);
}

// Same course as Grab: a miss ends at 60, a catch jumps to 100 and plays on to 200.
void FinalGrab(i32 p, f32) {
  if (Me(p).stateTimer == 0) SpecialOpening(p, -100);
  if (Me(p).stateTimer < 10) BurstHere(p, 8);
  if (Me(p).stateTimer == 10) GrabLunge(p);
  if (Catches(p)) {
    Me(p).stateTimer = 100;
    Me(p).moveSpeed = 0.0;
    FinalHold(p, 20.0f, true);
    StartScreenFlash();
  }
  const i32 t = Me(p).stateTimer;
  if (t >= 100 && t <= 160 && t % 5 == 0 && Foe(p).state != PSTATE_DOWN) {
    Me(p).moveSpeed = 0.0;
    FinalHold(p, 5.0f, false);
  }
  if (t >= 100 && t <= 160 && t % 5 == 0) EffectAt(p, kEffectPimStreak, Me(p).x, Me(p).y - 15.0f, -kHalfPi);
  if (t >= 100 && t <= 160) {
    const f32 a = RandomFloat(-50.0f, 50.0f);
    const f32 at[2] = {Me(p).x + a, Me(p).y};
    SpawnSparks(PrimarySpark(p) + 10, 2, kHalfPi, at);
  }
  if (PowerMode(p) && t >= 100 && t <= 150 && t % 2 == 0) {
    const f32 a = RandomFloat(-60.0f, 60.0f);
    const f32 b = RandomFloat(-40.0f, 0.0f);
    EffectAt(p, kEffectPimFlame, Me(p).x + a, Me(p).y + b, kHalfPi);
    // Adds up to 1.3 heat over a full hold: 26 even frames from 100 to 150 at 0.05 each, fewer if
    // her power mode runs out first.
    Foe(p).heat = Foe(p).heat + 0.05f;
    if (t == 100) PlaySoundEffect(SE_BURN);
  }
  if (t == 160) {
    // The last hold falls on this same frame, 160, and runs earlier, so an opponent still standing
    // has just been put in place when the position is read.
    const f32 ox = Foe(p).x, oy = Foe(p).y;
    EffectAt(p, kEffectPimHitSlash, ox, oy, kHalfPi);
    EffectAt(p, kEffectPimFireball, ox, oy, kHalfPi);
    EffectAt(p, kEffectPimFireball, ox + 20.0f, oy - 20.0f, kHalfPi);
    EffectAt(p, kEffectPimFireball, ox - 20.0f, oy - 20.0f, kHalfPi);
    SpawnOwnEffect(kEffectPimStreak, kHalfPi, p);
    const f32 at[2] = {ox - 20.0f, oy - 20.0f};
    if (HitArea* h = HitAreaAt(p, kHitAreaPimTackleFinisher, at, kHalfPi)) {
      // Overrides the values of the kind shared with Grab, for this area only.
      h->knockSpeed = 12.0f;
      h->damage = 800;
    }
    StreakBurstAt(p, 8, at);
  }
  if (t > 100 && t < 170) gZoom = 0.5f;
}

// ------------------------------------------------------------- the table

// How a state's timer step ends it: past `end`, or on reaching it (the
// grabs also on reaching 200, after a catch).
enum EndRule : u8 { EXCEEDS, EQUALS, EQUALS_OR_200 };
// Negative, so it cannot be confused with a real timer threshold.
constexpr i32 kNoCancel = -1;

// Each action: its steps before the move, the move's decay, its steps after
// the move, the end of the timer step, steps on the new timer, and the dash
// cancel's threshold.
struct PimActionRow {
  i32 state;
  // Called without a null check, so each row needs one; afterMove and afterTimer may be null.
  void (*beforeMove)(i32 p, f32 facing);
  f32 decay;
  void (*afterMove)(i32 p, f32 facing);
  i32 end;
  EndRule rule;
  void (*afterTimer)(i32 p, f32 facing);
  i32 cancelAfter;
};

// One row per state. An action state without a row would neither move nor advance its timer here,
// so it would not end by itself.
constexpr PimActionRow kActions[] = {
    {PIM_SHOT, Shot, 0.8f, nullptr, 35, EXCEEDS, nullptr, 28},
    {PIM_SWEEP_SHOT, SweepShot, 0.4f, nullptr, 50, EXCEEDS, nullptr, 30},
    {PIM_HEAVY_SHOT, HeavyShot, 0.8f, nullptr, 30, EXCEEDS, nullptr, 20},
    {PIM_CROSS_SHOT, CrossShot, 0.8f, nullptr, 50, EXCEEDS, nullptr, 40},
    {PIM_STRIKE_1, Strike1, 0.4f, Strike1Lands, 35, EXCEEDS, ChainTo2, 25},
    {PIM_STRIKE_2, LungeCapTen, 0.4f, Strike2Lands, 35, EXCEEDS, ChainTo3, 25},
    {PIM_STRIKE_3, LungeCapTen, 0.4f, Strike3Lands, 30, EXCEEDS, ChainTo4, 25},
    {PIM_STRIKE_4, LungeCapTen, 0.4f, Strike4Lands, 35, EXCEEDS, nullptr, 25},
    {PIM_RUSH, Rush, 0.2f, RushWindow, 50, EXCEEDS, nullptr, 40},
    {PIM_SUMMON, Summon, 0.8f, nullptr, 30, EXCEEDS, nullptr, 16},
    {PIM_SATELLITE_RING, SatelliteRing, 0.4f, nullptr, 70, EQUALS, SatelliteRingStrike, kNoCancel},
    {PIM_GRAB, Grab, 0.4f, nullptr, 60, EQUALS_OR_200, nullptr, kNoCancel},
    {PIM_POWER_UP, PowerUp, 0.4f, nullptr, 30, EQUALS, nullptr, kNoCancel},
    {PIM_POWERED_RUSH, PoweredRush, 0.2f, PoweredRushWindow, 50, EXCEEDS, nullptr, 40},
    {PIM_POWERED_SWEEP, PoweredSweep, 0.4f, nullptr, 50, EXCEEDS, nullptr, 30},
    {PIM_POWERED_BLAST, PoweredBlast, 0.4f, nullptr, 40, EQUALS, nullptr, 25},
    {PIM_FINAL_GRAB, FinalGrab, 0.4f, nullptr, 60, EQUALS_OR_200, nullptr, kNoCancel},
};

void PimTimerStep(i32 p, const PimActionRow& row) {
  PlayerRecord& r = Me(p);
  r.stateTimer += 1;
  const i32 t = r.stateTimer;
  bool ends = false;
  switch (row.rule) {
    // With an end of 35 the steps still run at timer 35 and the action covers 36 frames, 0 to 35.
    // Under EQUALS an end of 30 covers 0 to 29.
    case EXCEEDS: ends = t > row.end; break;
    case EQUALS: ends = t == row.end; break;
    // A caught grab goes from below 20 straight to 100, so it never meets its end value of 60 and
    // needs the second test to finish.
    case EQUALS_OR_200: ends = t == row.end || t == 200; break;
  }
  if (ends) {
    r.state = PSTATE_NEUTRAL;
    r.stateTimer = 0;
  }
}

// A step that changes the state lets the rest of the frame run as the old
// action: the row is chosen once.
void PimActions(i32 p, f32 facing) {
  const i32 state = Me(p).state;
  const PimActionRow* row = nullptr;
  for (const PimActionRow& a : kActions)
    if (a.state == state) row = &a;
  if (!row) return;
  // The order matters. Speeds set here apply to this frame's move, while what afterMove does sees
  // her new position and its speed changes wait for the next frame.
  row->beforeMove(p, facing);
  MoveWithDecay(p, row->decay);
  if (row->afterMove) row->afterMove(p, facing);
  PimTimerStep(p, *row);
  // Also called when the timer step has just ended the action. The timer is then 0, which matches
  // none of the moments these steps wait for.
  if (row->afterTimer) row->afterTimer(p, facing);
  if (row->cancelAfter != kNoCancel) DashCancel(p, facing, row->cancelAfter, PimStartDash);
}

// Runs in every state but defeat, whether or not she is active.
void PowerModeStep(i32 p) {
  PlayerRecord& r = Me(p);
  // Each fourth battle frame costs one count and shows one flame, so the flames tell how long the
  // mode is still running.
  if (r.fighterMode > 0 && gBattleFrame % 4 == 0) {
    const f32 a = RandomFloat(-10.0f, 10.0f);
    const f32 b = RandomFloat(-20.0f, 0.0f);
    EffectAt(p, kEffectPimFlame, Me(p).x + a, Me(p).y + b, kHalfPi);
    PlayerRecord& m = Me(p);
    m.fighterMode -= 1;
    // Must come before the heat test below. The mode keeps heat at 2.0 or more, so a value such as
    // 2.3 left in place would start the mode again in the same frame.
    if (m.fighterMode == 0) m.heat = 1.0f;
  }
  PlayerRecord& q = Me(p);
  // Heat above 2.0 from any source starts the mode without the special, for 100 counts instead of
  // PowerUp's 220.
  if (q.heat > 2.0f && q.fighterMode == 0) {
    q.fighterMode = 100;
    SpawnOwnEffect(kEffectSharedAura, 0.0f, p);
    PlaySoundEffect(SE_DON);
  }
  PlayerRecord& s = Me(p);
  // Holds heat up against whatever lowers it during the mode; higher values are left as they are.
  if (s.fighterMode > 0 && s.heat < 2.0f) s.heat = 2.0f;
}

// Her 1.0 special by her power mode: the last true test wins.
constexpr FighterSkeleton kSkeleton = {
    .charId = CHAR_PIM,
    .inlineDashHeat = 0.25f,
    .trailEffect = kEffectSharedDashTrail2,
    .hyperState = PIM_FINAL_GRAB,
    .specialState = PIM_RUSH,
    .specialChoices = {{KEY_ALT, PIM_POWER_UP}, {KEY_SUB, PIM_SATELLITE_RING}},
    .specialChoiceCount = 2,
    .halfSpecialSparkOffset = 20,
    .halfSpecialInvincible = 40,
    .counterStops = false,
    .hitDash = PimStartDash,
    .shieldDash = StartSharedDash,
    .blownDash = PimStartDash,
    .halfSpecialDash = StartSharedDash,
    .selectAction = PimSelectAction,
    .actionHandler = PimActions,
};

// Takes the row by value, so kSkeleton stays unchanged and the powered row follows later edits to
// it. Only the plain special and the ALT choice differ; the SUB choice and the hyper stay shared.
constexpr FighterSkeleton PoweredRow(FighterSkeleton s) {
  s.specialState = PIM_POWERED_RUSH;
  s.specialChoices[0] = {KEY_ALT, PIM_GRAB};
  return s;
}
constexpr FighterSkeleton kPoweredSkeleton = PoweredRow(kSkeleton);

}  // namespace

void PimStartDash(i32 p, f32 facing) { StartDashOf(p, facing, CHAR_PIM); }

void PimSelectAction(i32 p) {
  const PadState& k = Keys(p);
  PlayerRecord& r = Me(p);
  if (KeyPressed(k, KEY_SHOT)) {
    r.stateTimer = 0;
    r.state = PIM_SHOT;
    // Later lines win: with DASH and ALT both held, the strike replaces the sweep.
    if (KeyHeld(k, KEY_DASH)) r.state = PowerMode(p) ? PIM_POWERED_SWEEP : PIM_SWEEP_SHOT;
    if (KeyHeld(k, KEY_ALT)) r.state = PIM_STRIKE_1;
    r.canAct = 0;
  }
  // Checked after SHOT, so pressing both in one frame gives the SUB action.
  if (KeyPressed(k, KEY_SUB)) {
    r.stateTimer = 0;
    r.state = KeyHeld(k, KEY_ALT) ? PIM_SUMMON : PIM_HEAVY_SHOT;
    r.canAct = 0;
  }
  SelectHalfSpecial(p);
  // Pays for the state that stands after all choices, not for each button. SHOT and SUB together
  // leave PIM_HEAVY_SHOT and, unless the half special changes it, add 0.02 once.
  switch (r.state) {
    case PIM_SHOT: r.gauge = r.gauge + 0.02f; break;
    case PIM_SWEEP_SHOT: r.gauge = r.gauge + 0.01f; break;
    case PIM_POWERED_SWEEP: r.gauge = r.gauge + 0.03f; break;
    case PIM_STRIKE_1: r.gauge = r.gauge + 0.05f; break;
    case PIM_HEAVY_SHOT: r.gauge = r.gauge + 0.02f; break;
    case PIM_SUMMON: r.gauge = r.gauge + 0.03f; break;
    default: break;
  }
}

void PimControl(i32 p) {
  if (p < 0 || p > 1) return;
  // Taken before the skeleton runs, since that may change the state; a defeat during this frame
  // stops the power mode from the next one.
  const bool down = Me(p).state == PSTATE_DOWN;
  // The row is picked once from the mode at the start of the frame, so a mode that begins or ends
  // during the run changes her specials on the next frame.
  RunFighterSkeleton(p, PowerMode(p) ? kPoweredSkeleton : kSkeleton);
  if (!down) PowerModeStep(p);
}

// The skeleton entry is the unpowered row; the swap to the powered one happens only inside
// PimControl.
const FighterDescriptor kPimFighter = {
    .id = CHAR_PIM,
    .params = {.walkSpeed = 3.0f, .dashSpeed = 14.0f, .dashSustainSpeed = 7.0f, .sparkColours = {{1, 1}, {6, 6}}},
    .skeleton = &kSkeleton,
    .control = PimControl,
    .draw = PimDraw,
    .cpuInput = PimCpuInput,
    .updateSatellites = UpdateSatellites,
    .drawSatellites = DrawSatellites,
    .objects = &kPimObjects,
    .pictures = {.bodyCount = 49},
    .presentation =
        {
            .name = "pim",
            .standPicture = "stand_pim",
            .plateCell = {128, 80},
            .faceCell = {128, 128},
            .portrait = {1, 300},
            .winQuotes = {"えへへ、勝っちゃった！", "ふわふわ浮かんで、ぱーん！", "もう一回やる？",
                          "まだまだ遊び足りないなあ。"},
            .storyLastPage = 21,
        },
};
