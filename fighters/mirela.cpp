// Mirela: her dash start, action selection, control, her actions 7 to 23
// and her row of the roster.
#include <cmath>

#include "battle/bullets.h"
#include "battle/collisions.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/hit_codes.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "battle/fighter.h"
#include "core/audio.h"
#include "core/game.h"
#include "core/list_walk.h"
#include "core/mathutil.h"
#include "fighters/mirela.h"
#include "fighters/skeleton.h"

namespace {


// Plays the fighter's actions as timed scripts: each handler compares the state timer with fixed
// frame numbers to aim, move, and spawn bullets, hit areas and effects. MirelaControl steps her
// lasers, then hands over to the shared skeleton, whose table names MirelaSelectAction to start an
// action and MirelaActions to run it. MirelaActions finds the state's row, runs the handler, then
// applies decay, timer, dash cancel and follow-ups in that order. The handlers work on the shared
// player record, mainly state, stateTimer, aim and motion, and the drawing reads the same timers.
void Lunge(i32 p, f32 k, f32 cap) {
  PlayerRecord& r = Me(p);
  const PlayerRecord& o = Foe(p);
  const f32 dx = o.x - r.x;
  const f32 dy = o.y - r.y;
  const f32 d = std::sqrt(dx * dx + dy * dy);
  // Speed grows with distance up to the cap: with k 0.1 and cap 12, a foe 50 away gives 5, and one
  // 120 or more away gives 12. The direction is the stored aim, so callers aim first.
  f32 v = d * k;
  if (v > cap) v = cap;
  r.moveSpeed = static_cast<f64>(v);
  r.moveAngle = static_cast<f64>(r.aim);
}

// Tests a box centred on the player and turned to her aim against the foe's hit shape. It spawns
// nothing and deals no damage; the two rushes use it to decide when to brake.
bool HandBoxTouches(i32 p, f32 halfWidth, f32 halfHeight) {
  const PlayerRecord& r = Me(p);
  const PlayerRecord& o = Foe(p);
  const f32 a[2] = {r.x, r.y};
  const f32 b[2] = {o.x, o.y};
  const f32 box[3] = {halfWidth, halfHeight, 0.0f};
  return TestHitShapes(a, b, box, o.hitShape, r.aim, o.aim);
}

void SpecialStart(i32 p, i32 invincible) {
  SpawnOwnEffect(kEffectSharedAura, 0.0f, p);
  StartScreenFlash();
  // Replaces what was left of the timer rather than adding to it. The hyper passes -130, so the
  // value may be negative.
  Me(p).invincibleTimer = invincible;
}

void Walk(i32 p) {
  const PadState& k = Keys(p);
  const f32 w = FighterOf(CHAR_MIRELA).params.walkSpeed;
  PlayerRecord& r = Me(p);
  // Changes the position directly instead of through moveSpeed. Each key is tested alone: opposite
  // keys cancel out, and a diagonal moves 4 on both axes, about 5.7 in all.
  if (KeyHeld(k, KEY_UP)) r.y = r.y + w;
  if (KeyHeld(k, KEY_DOWN)) r.y = r.y - w;
  if (KeyHeld(k, KEY_LEFT)) r.x = r.x - w;
  if (KeyHeld(k, KEY_RIGHT)) r.x = r.x + w;
}

// The laser of the 1.0 and 3.0 specials, appended as a record of its own.
void AppendLaser(i32 p, i32 kind) {
  const PlayerRecord& r = Me(p);
  Bullet b{};
  b.kind = kind;
  b.owner = p;
  b.vanishOnHit = 1;
  b.knocksBack = 1;
  // The laser's position is its middle, 625 ahead along the aim. All three position fields get the
  // same point, so none of them is left at the origin.
  const f32 x = r.x + CosTimes(r.aim, 625.0f);
  const f32 y = r.y + SinTimes(r.aim, 625.0f);
  b.pos[0] = b.prevPos[0] = b.movedPos[0] = x;
  b.pos[1] = b.prevPos[1] = b.movedPos[1] = y;
  b.angle = r.aim;
  b.shapeAngle = r.aim;
  b.damage = 100;
  b.knockSpeed = 8.0f;
  gBullets.push_back(b);
}

void Shot(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) AimAtOpponent(p);
  // Holding shot alone at frame 10 turns this into the charge shot before the bullet of frame 14.
  // The timer is not reset, so ChargeShot carries on from here.
  if (Me(p).stateTimer == 10 && KeyExactlyHeld(Keys(p), KEY_SHOT)) Me(p).state = MIRELA_CHARGE_SHOT;
  if (Me(p).stateTimer == 14) {
    AutoAimReaim(p);
    SpawnOwnBullet(kBulletMirelaShot, p);
    PlaySoundEffect(SE_SHOOT00);
  }
}

void DashShot(i32 p, f32 facing) {
  PlayerRecord& r = Me(p);
  if (r.stateTimer == 0) {
    // Taken before AimAtOpponent, so the dash moves along the old aim while the fighter turns to
    // the foe.
    r.moveAngle = static_cast<f64>(r.aim);
    r.moveSpeed = 10.0;
    r.heat = r.heat + 0.25f;
    AimAtOpponent(p);
  }
  const i32 t = Me(p).stateTimer;
  if (t == 5 || t == 12 || t == 19) {
    AutoAimReaimOrPad(p, facing);
    SpawnOwnBullet(kBulletMirelaDashShot, p);
    PlaySoundEffect(SE_SHOOT00);
  }
  const f32 dir = PadDirectionAngle(&Keys(p));
  // A value below two pi means a direction is held. The movement then bends toward it with a step
  // of 0.08 a frame, and the aim is left alone.
  if (dir < kTwoPi) {
    f32 a = static_cast<f32>(Me(p).moveAngle);
    TurnAngleToward(&a, dir, 0.08f);
    Me(p).moveAngle = static_cast<f64>(a);
  }
}

void ChargeShot(i32 p, f32 facing) {
  const i32 t = Me(p).stateTimer;
  const bool shotUp = KeyUp(Keys(p), KEY_SHOT);
  if (t <= 40) {
    Walk(p);
    AimAtOpponent(p);
  }
  // Letting go before 25 gives a plain shot. The jump to 100 also skips the window below, which
  // reads the timer again, so one release cannot fire twice. What remains, up to the row's end at
  // 150, is recovery.
  if (t >= 0 && t < 25 && shotUp) {
    SpawnOwnBullet(kBulletMirelaShot, p);
    PlaySoundEffect(SE_SHOOT00);
    Me(p).stateTimer = 100;
  }
  if (Me(p).stateTimer >= 30 && Me(p).stateTimer < 40 && shotUp) {
    SpawnOwnBullet(kBulletMirelaChargeShot, p);
    PlaySoundEffect(SE_SHOOT00);
    Me(p).stateTimer = 100;
  }
  // Holding on loops the charge: 40 goes back to 30, so the release window of 30 to 39 opens again
  // and again until the button is let go.
  if (Me(p).stateTimer == 40) Me(p).stateTimer = 30;
  if (Me(p).stateTimer >= 25 && Me(p).stateTimer < 40) {
    f32 point[2];
    PointAlong(p, 35.0f, 0.0f, Me(p).aim, point);
    SpawnSparks(PrimarySpark(p) + 10, 1, Me(p).aim + kPi, point);
  }
}

void Strike(i32 p, f32 facing) {
  if (Me(p).stateTimer == 0) {
    AimAtOpponent(p);
    Lunge(p, 0.1f, 12.0f);
    // Compares squares, and 32400 is 180 squared. Beyond that distance the lunge just set is
    // cancelled and the far strike takes over with the timer running on, to swing at frame 6.
    if (SquaredDistanceToFoe(p) > 32400.0f) {
      Me(p).state = MIRELA_FAR_STRIKE;
      Me(p).moveSpeed = 0.0;
    }
  }
  if (Me(p).stateTimer == 10) {
    Me(p).moveSpeed = 0.0;
    const f32 aim = Me(p).aim;
    // The area is turned half a radian off the aim, with the sign flipped when she aims left so
    // that the swing is mirrored. Strike2 uses the opposite signs and so comes from the other
    // side.
    SpawnOwnHitArea(kHitAreaMirelaStrike, std::fabs(aim) <= kHalfPi ? aim + 0.5f : aim - 0.5f, p);
    PlaySoundEffect(SE_SWING);
  }
}

void Strike2(i32 p, f32 facing) {
  if (Me(p).stateTimer == 0) {
    AimAtOpponent(p);
    Lunge(p, 1.0f / 15.0f, 10.0f);
  }
  if (Me(p).stateTimer == 8) {
    Me(p).moveSpeed = 0.0;
    const f32 aim = Me(p).aim;
    // Same kind as the first strike, with knock speed and damage overwritten after the spawn. When
    // the spawn gives null, the swing still sounds but has no hit area.
    if (HitArea* h = SpawnOwnHitArea(kHitAreaMirelaStrike, std::fabs(aim) <= kHalfPi ? aim - 0.5f : aim + 0.5f, p)) {
      h->knockSpeed = 2.0f;
      h->damage = 40;
    }
    PlaySoundEffect(SE_SWING);
  }
}

void Strike3(i32 p, f32 facing) {
  if (Me(p).stateTimer == 0) {
    AimAtOpponent(p);
    Lunge(p, 1.0f / 15.0f, 10.0f);
  }
  if (Me(p).stateTimer == 8) {
    Me(p).moveSpeed = 0.0;
    if (HitArea* h = SpawnOwnHitArea(kHitAreaMirelaStrikeFinisher, Me(p).aim, p)) {
      h->knockSpeed = 16.0f;
      h->damage = 120;
    }
    PlaySoundEffect(SE_SWING);
  }
}

void FarStrike(i32 p, f32 facing) {
  if (Me(p).stateTimer == 6) {
    Me(p).moveSpeed = 0.0;
    const f32 aim = Me(p).aim;
    if (HitArea* h = SpawnOwnHitArea(kHitAreaMirelaStrike, aim, p)) {
      h->knockSpeed = 0.0f;
      h->hitShape[2] = 120.0f;
      h->damage = 160;
    }
    SpawnOwnEffect(std::fabs(aim) <= kHalfPi ? kEffectMirelaSwirlMirrored : kEffectMirelaSwirl, aim, p);
    PlaySoundEffect(SE_SWING);
    SpawnOwnBullet(kBulletMirelaFarStrikeWave, p);
  }
}

void SubShot(i32 p, f32 facing) {
  if (Me(p).stateTimer == 0) AutoAimReaimOrPad(p, facing);
  // The timer runs on here too: the barrage takes over from 9 and reaches its first bullet at 12.
  if (Me(p).stateTimer == 9 && KeyExactlyHeld(Keys(p), KEY_SUB)) Me(p).state = MIRELA_SUB_BARRAGE;
  const i32 t = Me(p).stateTimer;
  if (t == 15 || t == 18 || t == 21 || t == 24) {
    AutoAimReaim(p);
    const f32 r = RandomFloat(0.6f, 1.2f);
    // On the four frames t / 3 is 5, 6, 7 and 8, so the sides go plus, minus, plus, minus. Each
    // orb leaves 0.6 to 1.2 radians off the aim and homes in afterwards.
    const f32 side = ((t / 3) % 2 != 0) ? 1.0f : -1.0f;
    f32 pos[2];
    Position(p, pos);
    const f32 aim = Me(p).aim;
    SpawnHeavyBullet(kHeavyBulletMirelaHomingOrb, aim + side * r, pos, p);
    SpawnOwnEffect(kEffectVessaFlare, aim, p);
    PlaySoundEffect(SE_BURST);
  }
}

void SubBarrage(i32 p, f32 facing) {
  if (Me(p).stateTimer == 0) AutoAimReaimOrPad(p, facing);
  const i32 t = Me(p).stateTimer;
  // Seven bullets, at 12, 15 and so on to 30, each from a random point up to 40 off on both axes.
  // The sound plays on every second one: 12, 18, 24 and 30.
  if (t >= 12 && t <= 30 && t % 3 == 0) {
    AimAtOpponent(p);
    const f32 px = Me(p).x + RandomFloat(-40.0f, 40.0f);
    const f32 py = Me(p).y + RandomFloat(-40.0f, 40.0f);
    const f32 point[2] = {px, py};
    const f32 aim = Me(p).aim;
    SpawnHeavyBullet(kHeavyBulletMirelaWobbler, aim, point, p);
    SpawnEffect(kEffectVessaFlare, aim, point, p);
    if (t % 6 == 0) PlaySoundEffect(SE_BURST);
  }
}

void SpecialLaser(i32 p, f32 facing) {
  if (Me(p).stateTimer == 0) {
    AutoAimReaimOrPad(p, facing);
    SpecialStart(p, 100);
  }
  if (Me(p).stateTimer >= 0 && Me(p).stateTimer <= 4) StreakBurst(p);
  if (Me(p).stateTimer == 5) {
    // RunLaserBeams has already run in this frame's control, so the new laser gets its first step
    // in the next frame.
    AppendLaser(p, kBulletMirelaLaser);
    Me(p).moveSpeed = 0.0;
  }
  const i32 t = Me(p).stateTimer;
  if (t >= 25 && t <= 60 && t % 5 == 0) {
    f32 point[2];
    PointAlong(p, 25.0f, 0.0f, Me(p).aim, point);
    SpawnEffect(kEffectVessaFlare, Me(p).aim, point, p);
  }
}

void SpecialDash(i32 p, f32 facing) {
  if (Me(p).stateTimer == 0) {
    AutoAimReaimOrPad(p, facing);
    SpecialStart(p, 100);
  }
  if (Me(p).stateTimer >= 0 && Me(p).stateTimer <= 4) StreakBurst(p);
  if (Me(p).stateTimer == 15) {
    PlayerRecord& r = Me(p);
    if (r.autoAim) {
      AimAtOpponent(p);
      r.moveSpeed = 12.0;
      r.moveAngle = static_cast<f64>(r.aim);
      // A floor, not a reset: a remainder of 85 stays as it is, while one of 5 becomes 20.
      if (r.invincibleTimer < 20) r.invincibleTimer = 20;
    } else {
      const f32 dir = PadDirectionAngle(&Keys(p));
      // With no direction held the pad gives a value above two pi, and facing is used in its
      // place.
      r.aim = dir > kTwoPi ? facing : dir;
    }
    SpawnOwnHitArea(kHitAreaMirelaSpecialDash, Me(p).aim, p);
    SpawnOwnEffect(kEffectMirelaSpecialDashFlash, Me(p).aim, p);
    PlaySoundEffect(SE_FLASH);
  }
  const i32 t = Me(p).stateTimer;
  if (t >= 15 && t <= 30 && t % 3 == 0) SpawnOwnEffect(kEffectSharedDashTrail, Me(p).aim, p);
}

void Rush(i32 p, f32 facing) {
  PlayerRecord& r = Me(p);
  if (r.stateTimer == 0) {
    AimAtOpponent(p);
    r.moveSpeed = 0.0;
    r.moveAngle = static_cast<f64>(r.aim);
  }
  if (r.stateTimer == 10) {
    AimAtOpponent(p);
    r.moveSpeed = 16.0;
    r.moveAngle = static_cast<f64>(r.aim);
    PlaySoundEffect(SE_SWING_H);
  }
  // Contact cuts the speed from the dash's 16 to 4, which keeps her near the foe for the hit areas
  // still to come, the last at 27.
  if (r.stateTimer >= 11 && r.stateTimer <= 19 && HandBoxTouches(p, 60.0f, 40.0f)) r.moveSpeed = 4.0;
  const i32 t = r.stateTimer;
  if (t == 12 || t == 15 || t == 18 || t == 21 || t == 24) SpawnOwnHitArea(kHitAreaMirelaRush, Me(p).aim, p);
  if (t == 27) SpawnOwnHitArea(kHitAreaMirelaRushLast, Me(p).aim, p);
  if (t == 12 || t == 16 || t == 20 || t == 24) SpawnOwnEffect(kEffectSharedDashTrail, Me(p).aim, p);
}

void RushFollowUp(i32 p, f32 facing) {
  PlayerRecord& r = Me(p);
  if (r.stateTimer == 10) {
    AimAtOpponent(p);
    r.moveSpeed = 18.0;
    r.moveAngle = static_cast<f64>(r.aim);
    PlaySoundEffect(SE_SWING_H);
  }
  if (r.stateTimer >= 11 && r.stateTimer <= 24 && HandBoxTouches(p, 40.0f, 40.0f)) {
    r.moveSpeed = 4.0;
    SpawnOwnHitArea(kHitAreaMirelaRushFollowUp, Me(p).aim, p);
    // Jumping to 25 leaves the window of 11 to 24, so the follow-up spawns one hit area at most,
    // and none without contact.
    Me(p).stateTimer = 25;
  }
  const i32 t = Me(p).stateTimer;
  if (t == 12 || t == 16 || t == 20 || t == 24) SpawnOwnEffect(kEffectSharedDashTrail, Me(p).aim, p);
}

void SpecialShot(i32 p, f32 facing) {
  if (Me(p).stateTimer == 0) {
    AimAtOpponent(p);
    SpecialStart(p, 100);
  }
  if (Me(p).stateTimer >= 0 && Me(p).stateTimer <= 4) StreakBurst(p);
  if (Me(p).stateTimer == 15) {
    AutoAimReaim(p);
    SpawnOwnBullet(kBulletMirelaSpecialWave, p);
    PlaySoundEffect(SE_SWING_H);
  }
}

void Hyper(i32 p, f32 facing) {
  if (Me(p).stateTimer == 0) {
    AimAtOpponent(p);
    SpecialStart(p, -130);
  }
  // Both tests pass for frames 0 to 9, which gives two bursts a frame there and one a frame from
  // 10 to 49.
  if (Me(p).stateTimer >= 0 && Me(p).stateTimer <= 9) StreakBurst(p);
  if (Me(p).stateTimer >= 0 && Me(p).stateTimer <= 49) StreakBurst(p);
  if (Me(p).stateTimer == 10) {
    AimAtOpponent(p);
    AppendLaser(p, kBulletMirelaHyperBeam);
    // The side beams stand 30 and 45 degrees to either side of the main beam.
    const f32 offsets[4] = {-kSixthPi, -kQuarterPi, kSixthPi, kQuarterPi};
    for (const f32 o : offsets) {
      const PlayerRecord& r = Me(p);
      const f32 a = r.aim + o;
      const f32 point[2] = {r.x + CosTimes(a, 625.0f), r.y + SinTimes(a, 625.0f)};
      const i32 i = SpawnBullet(kBulletMirelaHyperSideBeam, a, point, p);
      // For side beams the angle field holds the offset from the aim, not a world direction: their
      // behaviour in mirela_objects.cpp scales it to fold the beams inward. The index is checked
      // first because there may be no bullet to patch.
      if (i >= 0 && static_cast<size_t>(i) < gBullets.size()) gBullets[static_cast<size_t>(i)].angle = o;
    }
  }
  const i32 t = Me(p).stateTimer;
  if (t >= 25 && t <= 60 && t % 5 == 0) {
    const f32 aim = Me(p).aim;
    f32 point[2];
    PointAlong(p, 25.0f, 0.0f, aim, point);
    SpawnEffect(kEffectMirelaHyperMuzzle, aim, point, p);
    PointAlong(p, 30.0f, 0.0f, aim - kSixthPi, point);
    SpawnEffect(kEffectMirelaHyperMuzzle, aim - kSixthPi, point, p);
    PointAlong(p, 30.0f, 0.0f, aim + kSixthPi, point);
    SpawnEffect(kEffectMirelaHyperMuzzle, aim + kSixthPi, point, p);
  }
}

// Takes the state the frame began with, as the handler may have changed the record since. It comes
// after TimerStep, so a timer set here is not advanced in the same pass: a strike set to 0 still
// gets its aim and lunge at timer 0.
void FollowUps(i32 p, i32 state) {
  const PadState& k = Keys(p);
  PlayerRecord& r = Me(p);
  switch (state) {
    case MIRELA_CHARGE_SHOT:
      // A timer above 100 means the shot has been let go, since charging stays at 40 or below.
      // Entering at 8 puts the dash of RushFollowUp, at frame 10, just ahead.
      if (KeyPressed(k, KEY_SUB) && r.stateTimer > 100 &&
          (FoeHitBy(p, HitCode(HIT_CODE_BULLET, kBulletMirelaChargeShot)) ||
           FoeHitBy(p, HitCode(HIT_CODE_BULLET, kBulletMirelaChargeBurst)))) {
        r.state = MIRELA_RUSH_FOLLOW_UP;
        r.stateTimer = 8;
      }
      break;
    case MIRELA_STRIKE:
      if (r.stateTimer > 10 && KeyPressed(k, KEY_SHOT) && KeyHeld(k, KEY_ALT)) {
        r.state = MIRELA_STRIKE_2;
        r.stateTimer = 0;
      }
      break;
    case MIRELA_STRIKE_2:
      if (r.stateTimer > 10 && KeyPressed(k, KEY_SHOT) && KeyHeld(k, KEY_ALT)) {
        r.state = MIRELA_STRIKE_3;
        r.stateTimer = 0;
      }
      // With ALT held, the branch above has already set the timer to 0 and this test fails. A
      // press without ALT after a hit enters the charge shot at 25, five frames short of its
      // charged window.
      if (r.stateTimer > 10 && KeyPressed(k, KEY_SHOT) &&
          FoeHitBy(p, HitCode(HIT_CODE_HIT_AREA, kHitAreaMirelaStrike))) {
        r.state = MIRELA_CHARGE_SHOT;
        r.stateTimer = 25;
        AimAtOpponent(p);
      }
      break;
    case MIRELA_FAR_STRIKE:
      if (KeyPressed(k, KEY_SHOT) && r.stateTimer > 12) {
        r.state = MIRELA_SHOT;
        // Frame 10 is where Shot looks for a held button, so keeping shot down leads on into the
        // charge shot; otherwise the bullet comes at 14.
        r.stateTimer = 10;
        AimAtOpponent(p);
      }
      break;
    default: break;
  }
}

// Kind 110 has no behaviour of its own in the bullet update: Mirela runs it
// here as the hyper's beam (kind 114) so that the laser hits and ends. The
// update that follows this frame's controls adds one to the age, so the
// step works with that coming age. False when the laser is gone.
bool LaserBeamStep(size_t i) {
  const i32 age = gBullets[i].age + 1;
  // A laser whose age is still negative is kept but neither hits nor flickers.
  if (age < 0) return true;
  // The multiples of 4 from 16 to 56 pass, so one laser lays eleven hit areas of 60 damage, all at
  // its own position.
  if (age % 4 == 0 && age >= 15 && age < 60) {
    const Bullet b = gBullets[i];
    const i32 h = SpawnHitArea(kHitAreaSharedLaserStrip, b.shapeAngle, b.pos, b.owner);
    if (h >= 0 && static_cast<size_t>(h) < gHitAreas.size()) {
      gHitAreas[static_cast<size_t>(h)].hitShape[1] = 60.0f;
      gHitAreas[static_cast<size_t>(h)].damage = 60;
    }
  }
  Bullet& b = gBullets[i];
  // speedDelta changes on even ages only: small random values before 20, large ones up to 59, then
  // a straight fall from 1.0 at 60 to 0 at 100.
  if (age % 2 == 0) {
    if (age < 20)
      b.speedDelta = RandomFloat(0.2f, 0.5f);
    else if (age < 60)
      b.speedDelta = RandomFloat(1.2f, 1.8f);
    else
      b.speedDelta = static_cast<f32>(100 - age) * 0.025f;
  }
  if (age == 20) PlaySoundEffect(SE_RAY);
  return age <= 100;
}

void RunLaserBeams(i32 p) {
  // Kept Bullets close the gaps as the walk goes: a step reads only its own
  // Bullet and appends none, so the stale run behind the walk is never seen.
  WalkKeeping(gBullets, [p](size_t i) {
    // The short circuit matters: other bullets are kept without a step, and the owner test stops
    // two Mirelas from stepping each other's lasers.
    return !(gBullets[i].kind == kBulletMirelaLaser && gBullets[i].owner == p) || LaserBeamStep(i);
  });
}

// Each action: its handler, then the motion step's decay, the timer step's
// end and the dash cancel's threshold.
struct MirelaActionRow {
  i32 state;
  void (*run)(i32 p, f32 facing);
  f32 decay;
  i32 end;
  i32 cancelAfter;
};

// The ends and thresholds must fit the frames used in the handlers. The charge shot jumps to 100
// when it fires, so its 115 lies 15 frames after the shot and its 150 leaves 50 frames of
// recovery.
constexpr MirelaActionRow kActions[] = {
    {MIRELA_SHOT, Shot, 0.8f, 30, 20},
    {MIRELA_DASH_SHOT, DashShot, 0.4f, 45, 35},
    {MIRELA_CHARGE_SHOT, ChargeShot, 0.4f, 150, 115},
    {MIRELA_STRIKE, Strike, 0.8f, 40, 25},
    {MIRELA_STRIKE_2, Strike2, 0.8f, 40, 30},
    {MIRELA_STRIKE_3, Strike3, 0.8f, 40, 30},
    {MIRELA_SUB_SHOT, SubShot, 0.8f, 40, 35},
    {MIRELA_SUB_BARRAGE, SubBarrage, 0.8f, 50, 30},
    {MIRELA_SPECIAL_LASER, SpecialLaser, 0.8f, 80, 40},
    {MIRELA_SPECIAL_DASH, SpecialDash, 0.4f, 40, 30},
    {MIRELA_RUSH, Rush, 0.4f, 40, 30},
    {MIRELA_RUSH_FOLLOW_UP, RushFollowUp, 0.4f, 50, 40},
    {MIRELA_SPECIAL_SHOT, SpecialShot, 0.8f, 50, 40},
    {MIRELA_HYPER, Hyper, 0.8f, 130, 110},
    {MIRELA_FAR_STRIKE, FarStrike, 0.8f, 40, 20},
};

}  // namespace

void MirelaActions(i32 p, f32 facing) {
  const i32 state = Me(p).state;
  const MirelaActionRow* row = nullptr;
  // The loop has no early exit, so if a state had two rows the last would count. A state without a
  // row returns before any motion or timer step.
  for (const MirelaActionRow& a : kActions)
    if (a.state == state) row = &a;
  if (!row) return;
  row->run(p, facing);
  // The row chosen at the start serves the whole frame, even if the handler has just switched
  // state; the new state's decay and end apply from the next call.
  MoveWithDecay(p, row->decay);
  TimerStep(p, row->end);
  DashCancel(p, facing, row->cancelAfter, MirelaStartDash);
  FollowUps(p, state);
}

void MirelaStartDash(i32 p, f32 facing) { StartDashOf(p, facing, CHAR_MIRELA); }

// Sub is tested after shot, so pressing both gives the sub action. For shot, ALT outranks DASH:
// with both held she strikes.
void MirelaSelectAction(i32 p) {
  const PadState& k = Keys(p);
  PlayerRecord& r = Me(p);
  if (KeyPressed(k, KEY_SHOT)) {
    r.state = KeyHeld(k, KEY_ALT) ? MIRELA_STRIKE : (KeyHeld(k, KEY_DASH) ? MIRELA_DASH_SHOT : MIRELA_SHOT);
    r.stateTimer = 0;
    r.canAct = 0;
  }
  if (KeyPressed(k, KEY_SUB)) {
    r.state = KeyHeld(k, KEY_ALT) ? MIRELA_RUSH : MIRELA_SUB_SHOT;
    r.stateTimer = 0;
    r.canAct = 0;
  }
  SelectHalfSpecial(p);
  // The gauge is paid by the state left after SelectHalfSpecial, so a choice replaced there earns
  // nothing. A plain shot adds 0.05, which makes about 1.0 in twenty shots.
  switch (r.state) {
    case MIRELA_SHOT: r.gauge = r.gauge + 0.05f; break;
    case MIRELA_DASH_SHOT: r.gauge = r.gauge + 0.03f; break;
    case MIRELA_SUB_SHOT: r.gauge = r.gauge + 0.04f; break;
    case MIRELA_RUSH: r.gauge = r.gauge + 0.04f; break;
    case MIRELA_STRIKE: r.gauge = r.gauge + 0.02f; break;
    default: break;
  }
}

namespace {
// All four dash exits use her own dash start. specialChoiceCount has to match the pairs listed in
// specialChoices, so change them together.
constexpr FighterSkeleton kSkeleton = {
    .charId = CHAR_MIRELA,
    .inlineDashHeat = 0.25f,
    .trailEffect = kEffectSharedDashTrail,
    .hyperState = MIRELA_HYPER,
    .specialState = MIRELA_SPECIAL_LASER,
    .specialChoices = {{KEY_SUB, MIRELA_SPECIAL_SHOT}, {KEY_ALT, MIRELA_SPECIAL_DASH}},
    .specialChoiceCount = 2,
    .halfSpecialSparkOffset = 30,
    .halfSpecialInvincible = 40,
    .counterStops = true,
    .hitDash = MirelaStartDash,
    .shieldDash = MirelaStartDash,
    .blownDash = MirelaStartDash,
    .halfSpecialDash = MirelaStartDash,
    .selectAction = MirelaSelectAction,
    .actionHandler = MirelaActions,
};
}  // namespace

void MirelaControl(i32 p) {
  if (p < 0 || p > 1) return;
  // Done before the skeleton and whatever her state, so a laser already fired runs on after the
  // action that fired it has ended.
  RunLaserBeams(p);
  RunFighterSkeleton(p, kSkeleton);
}

// bodyCount and actionCount must cover the frames MirelaDraw picks, which run up to body 58 and
// action 20.
const FighterDescriptor kMirelaFighter = {
    .id = CHAR_MIRELA,
    .params = {.walkSpeed = 4.0f, .dashSpeed = 13.0f, .dashSustainSpeed = 10.0f, .sparkColours = {{4, 6}, {2, 3}}},
    .skeleton = &kSkeleton,
    .control = MirelaControl,
    .draw = MirelaDraw,
    .cpuInput = MirelaCpuInput,
    .objects = &kMirelaObjects,
    .pictures = {.bodyCount = 59,
                 .actionShort = "act_sw0%d",
                 .actionLong = "act_sw%d",
                 .actionCount = 21,
                 .actionSize = 100.0f},
    .presentation =
        {
            .name = "mirela",
            .standPicture = "stand_mirela",
            .plateCell = {128, 0},
            .faceCell = {128, 0},
            .portrait = {0, 150},
            .winQuotes = {"まだまだ、こんなものじゃないわよ。", "空の上では負けられないの。\nまた遊びましょう。",
                          "速さなら誰にも譲らない。", "ふう……いい勝負だったわ。"},
            .storyLastPage = 27,
        },
};
