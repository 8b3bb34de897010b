// Nyla: her dash start, action selection, control, her actions 88 to 104
// and her row of the roster.
#include "fighters/nyla.h"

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

// Drives one fighter through her action states, a frame at a time. NylaControl hands kSkeleton to
// the shared fighter skeleton, and that table names NylaSelectAction to choose a state and
// NylaActions to run it. NylaActions finds the state's row in kActions, calls its handler with the
// current stateTimer, then does the motion, timer, dash cancel and follow-up steps in that order.
// The handlers keep no data of their own: stateTimer is their clock, they act on exact frames of
// it, and they write state to branch into another action.
constexpr f32 kTwelfthPi = kPi / 12.0f;
constexpr f32 kThirdTurn = kTwoPi / 3.0f;
constexpr f32 kFifthTurn = kTwoPi / 5.0f;
constexpr f32 kOneThirtySixth = 1.0f / 36.0f;

// The direction from q to the opponent.
f32 AimFrom(i32 p, const f32 q[2]) { return AngleOf(Foe(p).y - q[1], Foe(p).x - q[0]); }

// Turns a spawn call's index into a pointer, or null when the index is negative or past the end of
// the list.
Bullet* BulletAt(i32 i) {
  return i >= 0 && static_cast<size_t>(i) < gBullets.size() ? &gBullets[static_cast<size_t>(i)] : nullptr;
}
HeavyBullet* HeavyAt(i32 i) {
  return i >= 0 && static_cast<size_t>(i) < gHeavyBullets.size() ? &gHeavyBullets[static_cast<size_t>(i)] : nullptr;
}
HitArea* AreaAt(i32 i) {
  return i >= 0 && static_cast<size_t>(i) < gHitAreas.size() ? &gHitAreas[static_cast<size_t>(i)] : nullptr;
}

// Many of her shots come as a Bullet or a HeavyBullet of the same kind
// number, in turns: light picks the list.
i32 SpawnShot(bool light, BulletKind bullet, HeavyBulletKind heavy, f32 angle, const f32 pos[2], i32 p) {
  // The index returned belongs to gBullets when light is true and to gHeavyBullets otherwise, so
  // the caller must look it up in the matching list.
  return light ? SpawnBullet(bullet, angle, pos, p) : SpawnHeavyBullet(heavy, angle, pos, p);
}

// A point up to 150 units from her on a side behind her aim; the x distance
// is drawn before the y distance.
void ScatterPoint(i32 p, f32 out[2]) {
  const f32 a = RandomFloat(-kHalfPi, kHalfPi) + Me(p).aim + kPi;
  // Each axis draws its own length, so the point need not lie on the ray at angle a: at 45
  // degrees, lengths of 100 and 20 give offsets of about 71 and 14.
  const f32 dx = CosTimes(a, RandomFloat(0.0f, 150.0f));
  out[0] = Me(p).x + dx;
  const f32 dy = SinTimes(a, RandomFloat(0.0f, 150.0f));
  out[1] = Me(p).y + dy;
}

// One shot of the scatters and the swarm: even frames light, odd heavy.
void ScatterShot(i32 p, bool light) {
  f32 q[2];
  ScatterPoint(p, q);
  const f32 aim = Me(p).aim;
  SpawnShot(light, kBulletNylaSlash, kHeavyBulletNylaSlash, aim, q, p);
  SpawnEffect(kEffectVessaFlare, aim, q, p);
}

// The burst that trails behind her while the swarm lasts.
void SwarmWake(i32 p) {
  const f32 back = Me(p).aim + kPi;
  f32 q[2];
  PointAlong(p, 50.0f, 0.0f, back, q);
  SpawnEffect(kEffectNylaBurst, back, q, p);
}

// One frame of a laser: the hit area at the tip, its drawn size, and on the
// hitting frames its shape and damage.
HitArea* LaserFrame(i32 p, i32 t) {
  f32 tip[2];
  PointAlong(p, 600.0f, 0.0f, Me(p).aim, tip);
  // t / 2 changes every second frame, so the kinds run wide, wide, narrow, narrow: t 20 and 21 are
  // wide, 22 and 23 narrow.
  return AreaAt(SpawnHitArea((t / 2) % 2 == 0 ? kHitAreaNylaBeamWide : kHitAreaNylaBeamNarrow, Me(p).aim, tip, p));
}

void Shot(i32 p, f32 facing, i32 t) {
  if (t == 0) AutoAimReaimOrPad(p, facing);
  // Holding the key until frame 10 turns the action into the ring before frame 12, so the pair of
  // shots below is not fired. The timer restarts because Ring counts from its own beginning.
  if (t == 10 && KeyHeld(Keys(p), KEY_SHOT)) {
    Me(p).state = NYLA_RING;
    Me(p).stateTimer = 0;
  }
  if (t == 12) {
    const f32 aim = Me(p).aim;
    f32 q[2];
    // One shot starts on each side of her, and each is aimed from its own starting point, so their
    // lines meet at the opponent.
    PointAlong(p, -10.0f, RandomFloat(10.0f, 50.0f), aim, q);
    SpawnBullet(kBulletNylaWaitingShot, AimFrom(p, q), q, p);
    PointAlong(p, -10.0f, RandomFloat(-50.0f, -10.0f), aim, q);
    SpawnHeavyBullet(kHeavyBulletNylaWaitingShot, AimFrom(p, q), q, p);
    PlaySoundEffect(SE_SHOOT00);
  }
}

void Ring(i32 p, f32, i32 t) {
  if (t != 5) return;
  for (i32 i = 0; i < 24; ++i) {
    const f32 a = static_cast<f32>(i) * kTwelfthPi;
    f32 q[2];
    PointAlong(p, 80.0f, 0.0f, a - kPi, q);
    // The outward direction here is a - kPi. Even lances leave 90 degrees ahead of it and odd ones
    // 90 degrees behind it, so neighbours set off opposite ways round the ring.
    if (i % 2 == 0)
      SpawnBullet(kBulletNylaCurvingLance, a - kHalfPi, q, p);
    else
      SpawnHeavyBullet(kHeavyBulletNylaCurvingLance, a + kHalfPi, q, p);
  }
  PlaySoundEffect(SE_SHOOT00);
}

void DashShot(i32 p, f32, i32 t) {
  if (t == 0) AimAtOpponent(p);
  // Fires at t 10, 14, 18, 22, 26 and 30. Dividing by 4 numbers them 0 to 5, and even numbers are
  // light, so each list gets three shots.
  if (t >= 10 && t <= 30 && (t - 10) % 4 == 0) {
    const f32 r = RandomFloat(20.0f, 60.0f);
    const f32 theta = RandomFloat(-kPi, kPi);
    f32 v[2] = {r, 0.0f};
    RotateVector(v, static_cast<f64>(theta));
    const f32 q[2] = {Me(p).x + v[0], Me(p).y + v[1]};
    const bool light = ((t - 10) / 4) % 2 == 0;
    const i32 i = SpawnShot(light, kBulletNylaWaitingShotSpread, kHeavyBulletNylaWaitingShotSpread, AimFrom(p, q), q,
                            p);
    // The index only has meaning in the list SpawnShot used, and a null lookup leaves nothing to
    // change.
    if (light) {
      if (Bullet* b = BulletAt(i)) b->damage = 70;
    } else if (HeavyBullet* h = HeavyAt(i)) {
      h->damage = 70;
    }
    PlaySoundEffect(SE_SHOOT00);
  }
}

void Scatter(i32 p, f32 facing, i32 t) {
  if (t == 0) AutoAimReaimOrPad(p, facing);
  // The timer is left running, so Laser takes over past its own t == 0 step and keeps the aim
  // chosen here instead of turning to the opponent.
  if (t == 10 && KeyHeld(Keys(p), KEY_SUB)) Me(p).state = NYLA_LASER;
  if (t >= 12 && t <= 28 && t % 2 == 0) {
    // t is even on all nine firing frames, so t / 2 supplies the alternation: 12 is light, 14
    // heavy.
    ScatterShot(p, (t / 2) % 2 == 0);
    PlaySoundEffect(SE_SHOOT00);
  }
}

void Chain(i32 p, f32 facing, i32 t) {
  if (t == 0) AutoAimReaimOrPad(p, facing);
  if (t == 5) {
    // Stops her before this frame's motion step, which runs after the handler.
    Me(p).moveSpeed = 0.0;
    f32 pos[2];
    Position(p, pos);
    SpawnHeavyBullet(kHeavyBulletNylaLaserHead, Me(p).aim, pos, p);
    SpawnEffect(kEffectNylaEmitter, Me(p).aim, pos, p);
    PlaySoundEffect(SE_CHAIN);
  }
}

void ChainVolley(i32 p, f32 facing, i32 t) {
  if (t == 0) AutoAimReaimOrPad(p, facing);
  if (t >= 5 && t <= 30 && t % 5 == 0) {
    Me(p).moveSpeed = 0.0;
    const f32 u = RandomFloat(-30.0f, -10.0f);
    f32 v = RandomFloat(20.0f, 80.0f);
    // t / 5 runs from 1 to 6, so the sides alternate: 5, 15 and 25 keep the positive v, while 10,
    // 20 and 30 take the negative one.
    if ((t / 5) % 2 == 0) v = -v;
    f32 q[2];
    PointAlong(p, u, v, Me(p).aim, q);
    SpawnHeavyBullet(kHeavyBulletNylaLongLaserHead, AimFrom(p, q), q, p);
    SpawnEffect(kEffectNylaEmitter, Me(p).aim, q, p);
    PlaySoundEffect(SE_CHAIN);
  }
}

void Strike(i32 p, f32, i32 t) {
  if (t == 0) AimAtOpponent(p);
  if (t == 12 || t == 15 || t == 18 || t == 21) {
    Me(p).moveSpeed = 0.0;
    const f32 u = RandomFloat(20.0f, 30.0f);
    f32 v = RandomFloat(-20.0f, 20.0f);
    // The last swing is centred on her aim. Its random v is drawn all the same, so each swing uses
    // two draws here.
    if (t == 21) v = 0.0f;
    const f32 aim = Me(p).aim;
    f32 q[2];
    PointAlong(p, u, v, aim, q);
    SpawnEffect(kEffectNylaWave, aim, q, p);
    SpawnEffect(kEffectVessaFlare, aim, q, p);
    HitArea* h = AreaAt(SpawnHitArea(kHitAreaNylaSwing, aim, q, p));
    if (h && t == 21) h->knockSpeed = 17.0f;
    // 12 and 18 are multiples of 6 while 15 and 21 are not, so two of the four swings sound.
    if (t % 6 == 0) PlaySoundEffect(SE_ECO);
  }
}

void Laser(i32 p, f32, i32 t) {
  if (t == 0) AimAtOpponent(p);
  if (t >= 10 && t <= 50) {
    if (HitArea* h = LaserFrame(p, t)) {
      // Opens from 0 at t 10 to 0.95 at 29, keeps the spawned scale from 30 to 40, then closes to
      // 0 at 50. At t 45 the final value is 0.5 * 0.8 = 0.4.
      if (t < 30) h->scale = static_cast<f32>(t - 10) * 0.05f;
      if (t > 40) h->scale = static_cast<f32>(50 - t) * 0.1f;
      h->scale = h->scale * 0.8f;
      // Six hitting frames, 20 to 40 in steps of 4. As multiples of 4 they fall on LaserFrame's
      // wide kind.
      if (t >= 20 && t <= 40 && t % 4 == 0) {
        h->hitShape[0] = 570.0f;
        h->hitShape[1] = 40.0f;
        h->damage = 30;
        h->spareDash = 1;
      }
    }
  }
  if (t == 20) PlaySoundEffect(SE_RAY);
}

void Beam(i32 p, f32, i32 t) {
  if (t == 0) {
    AimAtOpponent(p);
    SpawnOwnEffect(kEffectSharedAura, 0.0f, p);
    StartScreenFlash();
    Me(p).moveSpeed = 0.0;
    Me(p).invincibleTimer = 100;
  }
  if (t < 5) StreakBurst(p);
  // Row 0's walk, not her own.
  if (t >= 10) WalkByKeys(p, FighterOf(CHAR_MIRELA).params.walkSpeed);
  if (t >= 10 && t <= 60) {
    if (HitArea* h = LaserFrame(p, t)) {
      // Opens over the first ten frames and closes over the last ten, then doubles: t 15 gives 0.5
      // * 2.0 = 1.0.
      if (t < 20) h->scale = static_cast<f32>(t - 10) * 0.1f;
      if (t > 50) h->scale = static_cast<f32>(60 - t) * 0.1f;
      h->scale = h->scale * 2.0f;
      // Ten hitting frames, 21 to 48 in steps of 3. Unlike Laser's they fall on both kinds: 24 is
      // wide, 27 narrow.
      if (t >= 20 && t <= 50 && t % 3 == 0) {
        h->hitShape[0] = 570.0f;
        h->hitShape[1] = 100.0f;
        h->damage = 35;
      }
    }
  }
  if (t == 10) PlaySoundEffect(SE_RAY);
}

void TriShot(i32 p, f32 facing, i32 t) {
  if (t == 0) AutoAimReaimOrPad(p, facing);
  if (t == 1) {
    StartScreenFlash();
    Me(p).invincibleTimer = 100;
  }
  if (t < 5) StreakBurst(p);
  // Has to follow the aim step above, since the blades are spread from her aim. The heavy blades
  // start 60 degrees off the light ones, and the two sets orbit in opposite senses.
  if (t == 0) {
    f32 pos[2];
    Position(p, pos);
    const f32 aim = Me(p).aim;
    for (i32 i = 0; i < 3; ++i) SpawnBullet(kBulletNylaOrbitBlade, aim + static_cast<f32>(i) * kThirdTurn, pos, p);
    for (i32 i = 0; i < 3; ++i)
      SpawnHeavyBullet(kHeavyBulletNylaOrbitBlade, aim + static_cast<f32>(i) * kThirdTurn + kThirdPi, pos, p);
  }
  if (t > 20 && t < 90) {
    WalkByKeys(p, FighterOf(CHAR_NYLA).params.walkSpeed * 0.5f);
    AimAtOpponent(p);
  }
  if (t < 50 && t % 10 == 0) SpawnOwnEffect(kEffectSharedAura, 0.0f, p);
}

void TripleFan(i32 p, f32, i32 t) {
  if (t == 0) AimAtOpponent(p);
  if (t == 1) {
    SpawnOwnEffect(kEffectSharedAura, 0.0f, p);
    StartScreenFlash();
    Me(p).invincibleTimer = 100;
  }
  if (t < 5) StreakBurst(p);
  if (t == 20) {
    // Aims again, as the opponent may have moved since t 0, and the fans are laid out from this
    // aim.
    AimAtOpponent(p);
    Me(p).moveSpeed = 0.0;
    // Three centres a third of a turn apart, each with five heads a fifth of a turn apart, ask for
    // 15 laser heads and 15 emitters in one frame.
    const f32 offsets[3] = {0.0f, kThirdTurn, -kThirdTurn};
    for (const f32 d : offsets) {
      const f32 aim = Me(p).aim;
      f32 c[2];
      PointAlong(p, 60.0f, 0.0f, aim + d, c);
      for (i32 i = 0; i < 5; ++i) {
        const f32 a = static_cast<f32>(i) * kFifthTurn + aim + d;
        SpawnHeavyBullet(kHeavyBulletNylaShortLaserHead, a, c, p);
        SpawnEffect(kEffectNylaEmitter, a, c, p);
      }
    }
    PlaySoundEffect(SE_FLASH);
  }
  if (t >= 10 && t <= 40 && t % 10 == 0) SpawnOwnEffect(kEffectNylaGlow, RandomFloat(-kPi, kPi), p);
  if (t >= 10 && t <= 40) {
    // Within 250 units (62500 squared) the opponent gains 0.1 heat a frame, at most 3.1 over the
    // 31 frames from 10 to 40.
    if (SquaredDistanceToFoe(p) < 62500.0f) Foe(p).heat = Foe(p).heat + 0.1f;
    if (t % 4 == 0) PlaySoundEffect(SE_FIRE);
  }
}

void Swarm(i32 p, f32 facing, i32 t) {
  if (t == 0) AutoAimReaimOrPad(p, facing);
  if (t == 1) {
    StartScreenFlash();
    Me(p).invincibleTimer = 100;
  }
  if (t == 0) SpawnOwnEffect(kEffectSharedAura, 0.0f, p);
  if (t < 5) StreakBurst(p);
  if (t % 5 == 0 && t < 50) SwarmWake(p);
  // Inside 120 units the swarm changes to the version that surrounds the opponent. The timer runs
  // on instead of starting that action afresh.
  if (t == 9 && SquaredDistanceToFoe(p) < 14400.0f) Me(p).state = NYLA_SWARM_SURROUND;
  if (t >= 10 && t <= 50) {
    ScatterShot(p, t % 2 == 0);
    if (t % 3 == 0) PlaySoundEffect(SE_SHOOT00);
  }
}

void SwarmSurround(i32 p, f32, i32 t) {
  if (t % 5 == 0 && t < 50) SwarmWake(p);
  // The distance is tested for each shot, so firing pauses while the opponent is 150 units or more
  // away and resumes if the gap closes.
  if (t >= 10 && t <= 50 && t % 2 == 0 && SquaredDistanceToFoe(p) < 22500.0f) {
    const f32 a = RandomFloat(-kPi, kPi);
    const f32 r = RandomFloat(50.0f, 200.0f);
    f32 v[2] = {r, 0.0f};
    RotateVector(v, static_cast<f64>(a));
    const f32 q[2] = {Foe(p).x + v[0], Foe(p).y + v[1]};
    // The point lies at angle a from the opponent, so a + kPi sends the shot back inwards.
    SpawnShot((t / 2) % 2 == 0, kBulletNylaSlashFollowThrough, kHeavyBulletNylaSlashFollowThrough, a + kPi, q, p);
    SpawnEffect(kEffectVessaFlare, a, q, p);
    PlaySoundEffect(SE_SHOOT00);
  }
}

void Storm(i32 p, f32, i32 t) {
  if (t == 0) {
    AimAtOpponent(p);
    StartScreenFlash();
    Me(p).invincibleTimer = -150;
  }
  if (t < 5) StreakBurst(p);
  if (t > 5 && t < 60 && t % 2 == 0) {
    f32 pos[2];
    Position(p, pos);
    // Each firing frame sends one clockwise and one anticlockwise spiral, exactly one of them the
    // Alt kind, and the next firing frame swaps which.
    const bool even = (t / 2) % 2 == 0;
    SpawnBullet(even ? kBulletNylaSpiralClockwise : kBulletNylaSpiralClockwiseAlt, -kHalfPi, pos, p);
    SpawnBullet(even ? kBulletNylaSpiralAnticlockwiseAlt : kBulletNylaSpiralAnticlockwise, -kHalfPi, pos, p);
  }
  if (t >= 10 && t <= 50 && t % 5 == 0) {
    const f32 right[2] = {Me(p).x + 120.0f, Me(p).y};
    SpawnHitArea(kHitAreaNylaSpin, 0.0f, right, p);
    const f32 left[2] = {Me(p).x - 120.0f, Me(p).y};
    SpawnHitArea(kHitAreaNylaSpin, kPi, left, p);
  }
  if (t >= 10 && t <= 50 && t % 10 == 0) {
    const f32 side = RandomFloat(50.0f, 100.0f);
    // t / 20 puts the centre at smaller x at 10, at larger x at 20 and 30, and at smaller x again
    // at 40 and 50.
    const f32 cx = (t / 20) % 2 == 0 ? Me(p).x - side : Me(p).x + side;
    const f32 cy = Me(p).y + RandomFloat(-50.0f, 50.0f);
    const f32 c[2] = {cx, cy};
    for (i32 i = 0; i < 36; ++i) {
      const f32 a = static_cast<f32>(i) * kOneThirtySixth * kTwoPi - kPi;
      SpawnShot(i % 2 == 0, kBulletNylaDriftShot, kHeavyBulletNylaDriftShot, a, c, p);
    }
  }
  if (t < 50 && t % 10 == 0) SpawnOwnEffect(kEffectSharedAura, 0.0f, p);
}

// The follow-ups, after the timer step and the dash cancel; a follow-up
// replaces a dash started in the same frame but keeps its motion.
void FollowUps(i32 p, i32 state) {
  const PadState& k = Keys(p);
  PlayerRecord& r = Me(p);
  const bool foeReels = Foe(p).state == PSTATE_HIT;
  // Judges by the state the frame began with, so a change made by the handler does not select
  // another case until the next frame.
  switch (state) {
    case NYLA_CHAIN:
      if (r.stateTimer > 10 && KeyPressed(k, KEY_SHOT) &&
          (FoeHitBy(p, HitCode(HIT_CODE_HIT_AREA, kHitAreaNylaStrike)) ||
           FoeHitBy(p, HitCode(HIT_CODE_HIT_AREA, kHitAreaNylaChainBeam)))) {
        r.state = NYLA_CHAIN_VOLLEY;
        // Zeroing the timer also makes the next test fail, so the volley wins when both keys are
        // pressed in one frame.
        r.stateTimer = 0;
      }
      if (r.stateTimer > 10 && foeReels && KeyPressed(k, KEY_SUB)) {
        r.state = NYLA_STRIKE;
        r.stateTimer = 0;
      }
      break;
    case NYLA_CHAIN_VOLLEY:
      // Tested before the plain KEY_SUB case, which the same press would satisfy. The timer set to
      // 0 then keeps that case from replacing the strike with the laser.
      if (r.stateTimer > 10 && foeReels && KeyPressed(k, KEY_SUB) && KeyHeld(k, KEY_ALT)) {
        r.state = NYLA_STRIKE;
        r.stateTimer = 0;
      }
      if (r.stateTimer > 10 && foeReels && KeyPressed(k, KEY_SUB)) {
        r.state = NYLA_LASER;
        r.stateTimer = 0;
      }
      break;
    default: break;
  }
}

// Each action: its handler (given the stateTimer it begins with), then the
// motion step's decay, the timer step's end and the dash cancel's threshold.
struct NylaActionRow {
  i32 state;
  void (*run)(i32 p, f32 facing, i32 t);
  f32 decay;
  i32 end;
  i32 cancelAfter;
};

// Rows are found by state, so their order is free. In each row the cancel threshold lies below the
// end, which leaves a closing stretch for the dash cancel, for NYLA_SHOT from 15 to 30.
constexpr NylaActionRow kActions[] = {
    {NYLA_SHOT, Shot, 0.8f, 30, 15},
    {NYLA_DASH_SHOT, DashShot, 0.4f, 50, 35},
    {NYLA_TRIPLE_FAN, TripleFan, 0.8f, 60, 50},
    {NYLA_SCATTER, Scatter, 0.8f, 50, 35},
    {NYLA_TRI_SHOT, TriShot, 0.8f, 120, 100},
    {NYLA_SWARM, Swarm, 0.8f, 80, 60},
    {NYLA_SWARM_SURROUND, SwarmSurround, 0.8f, 80, 60},
    {NYLA_RING, Ring, 0.8f, 50, 30},
    {NYLA_CHAIN, Chain, 0.8f, 40, 30},
    {NYLA_CHAIN_VOLLEY, ChainVolley, 0.8f, 60, 50},
    {NYLA_STRIKE, Strike, 0.8f, 40, 30},
    {NYLA_STORM, Storm, 0.8f, 120, 100},
    {NYLA_LASER, Laser, 0.8f, 60, 50},
    {NYLA_BEAM, Beam, 0.8f, 80, 60},
};

}  // namespace

void NylaActions(i32 p, f32 facing) {
  // Kept for the whole frame: if the handler moves to another state, the decay, end and cancel
  // threshold still come from the old row.
  const i32 state = Me(p).state;
  const NylaActionRow* row = nullptr;
  for (const NylaActionRow& a : kActions)
    if (a.state == state) row = &a;
  if (!row) return;
  row->run(p, facing, Me(p).stateTimer);
  MoveWithDecay(p, row->decay);
  TimerStep(p, row->end);
  DashCancel(p, facing, row->cancelAfter, NylaStartDash);
  FollowUps(p, state);
}

// Fits StartDashOf to the (p, facing) form that DashCancel and kSkeleton take.
void NylaStartDash(i32 p, f32 facing) { StartDashOf(p, facing, CHAR_NYLA); }

void NylaSelectAction(i32 p) {
  const PadState& k = Keys(p);
  PlayerRecord& r = Me(p);
  if (KeyPressed(k, KEY_SHOT)) {
    r.stateTimer = 0;
    r.state = NYLA_SHOT;
    // Later lines win: KEY_ALT replaces the shot with the chain, and KEY_DASH held exactly
    // replaces either with the dash shot.
    if (KeyHeld(k, KEY_ALT)) r.state = NYLA_CHAIN;
    if (KeyExactlyHeld(k, KEY_DASH)) r.state = NYLA_DASH_SHOT;
    r.canAct = 0;
  }
  // A KEY_SUB press in the same frame overrides the KEY_SHOT choice above.
  if (KeyPressed(k, KEY_SUB)) {
    r.stateTimer = 0;
    r.state = KeyHeld(k, KEY_ALT) ? NYLA_STRIKE : NYLA_SCATTER;
    r.canAct = 0;
  }
  SelectHalfSpecial(p);
}

namespace {

// Names the states NylaSelectAction does not set itself: the storm, the beam and three
// alternatives by key. specialChoiceCount has to match the number of pairs listed.
const FighterSkeleton kSkeleton = {
    .charId = CHAR_NYLA,
    .inlineDashHeat = 0.25f,
    .trailEffect = kEffectSharedDashTrail2,
    .hyperState = NYLA_STORM,
    .specialState = NYLA_BEAM,
    .specialChoices = {{KEY_ALT, NYLA_TRI_SHOT}, {KEY_DASH, NYLA_TRIPLE_FAN}, {KEY_SUB, NYLA_SWARM}},
    .specialChoiceCount = 3,
    .halfSpecialSparkOffset = 20,
    .halfSpecialInvincible = 40,
    .counterStops = false,
    .hitDash = NylaStartDash,
    .shieldDash = NylaStartDash,
    .blownDash = NylaStartDash,
    .halfSpecialDash = StartSharedDash,
    .selectAction = NylaSelectAction,
    .actionHandler = NylaActions,
};

}  // namespace

void NylaControl(i32 p) {
  if (p < 0 || p > 1) return;
  RunFighterSkeleton(p, kSkeleton);
}

// The bodyCount of 74 covers body frames 0 to 73, and 73 is the highest that NylaDraw picks.
const FighterDescriptor kNylaFighter = {
    .id = CHAR_NYLA,
    .params = {.walkSpeed = 2.5f, .dashSpeed = 13.0f, .dashSustainSpeed = 10.0f, .sparkColours = {{4, 6}, {1, 3}}},
    .skeleton = &kSkeleton,
    .control = NylaControl,
    .draw = NylaDraw,
    .cpuInput = NylaCpuInput,
    .objects = &kNylaObjects,
    .pictures = {.bodyCount = 74},
    .presentation =
        {
            .name = "nyla",
            .standPicture = "stand_nyla",
            .plateCell = {128, 120},
            .faceCell = {384, 128},
            .portrait = {2, 150},
            .winQuotes = {"静かに……終わりました。", "輪は、もう閉じています。", "月が見ていましたよ。",
                          "また、どこかで。"},
            .storyLastPage = 21,
            .storyOffered = false,
        },
};
