// The shared control states of every fighter: facing, defeat, the gauge
// specials, walking and dashing, hit-stun with the shield counter, shield,
// blown and the half special. All arithmetic is single precision per step.
#include "fighters/skeleton.h"

#include <cmath>

#include "battle/effects.h"
#include "battle/fighter.h"
#include "battle/sparks.h"
#include "core/audio.h"
#include "core/mathutil.h"

namespace {

const FighterParams& ParamsOf(const PlayerRecord& r) { return FighterOf(r.charId).params; }

// The gauge specials; they lead only into the fighter's own actions.
void GaugeSpecials(i32 p, const FighterSkeleton& s) {
  PlayerRecord& r = gPlayers[p];
  const PadState& k = gPadStates[p];
  if (!s.actionHandler || r.state == PSTATE_HIT) return;
  if (KeyPressed(k, KEY_HYPER) && KeyHeld(k, KEY_SUB) && (KeyHeld(k, KEY_SHOT) || KeyHeld(k, KEY_ALT)) &&
      r.gauge >= 3.0f && r.invincibleTimer < 60) {
    r.gauge = r.gauge - 3.0f;
    r.stateTimer = 0;
    r.state = s.hyperState;
    PlaySoundEffect(SE_HIGH_A);
  }
  if (KeyPressed(k, KEY_HYPER) && r.gauge >= 1.0f && r.invincibleTimer < 60) {
    i32 chosen = s.specialState;
    for (i32 i = 0; i < s.specialChoiceCount; ++i) {
      if (KeyHeld(k, s.specialChoices[i].key)) chosen = s.specialChoices[i].state;
    }
    const bool refused = s.specialRefusedState != 0 && chosen == s.specialRefusedState &&
                         r.state == s.specialRefusedFrom;
    if (r.state != chosen && !refused) {
      r.gauge = r.gauge - 1.0f;
      r.state = chosen;
      r.stateTimer = 0;
      r.canAct = 0;
      PlaySoundEffect(SE_HIGH);
    }
  }
}

void WalkAndDash(i32 p, const FighterSkeleton& s, f32 facing) {
  PlayerRecord& r = gPlayers[p];
  const PadState& k = gPadStates[p];
  const FighterParams& row = ParamsOf(r);
  const bool wasDashing = r.state == PSTATE_DASH;
  if (KeyPressed(k, KEY_DASH)) {
    r.heat = r.heat + s.inlineDashHeat;
    r.clock = 0;
    const f32 dir = PadDirectionAngle(&k);
    r.aim = dir > kTwoPi ? facing : dir;
    r.moveSpeed = static_cast<f64>(row.dashSpeed);
    r.moveAngle = static_cast<f64>(r.aim);
    PlaySoundEffect(SE_AIR);
    if (s.afterDashPress) s.afterDashPress(p);
  }
  if (KeyHeld(k, KEY_DASH) && wasDashing) {
    if (static_cast<f64>(row.dashSustainSpeed) > r.moveSpeed) {
      r.moveSpeed = static_cast<f64>(row.dashSustainSpeed);
      r.heat = r.heat + 0.014f;
    }
    const f32 dir = PadDirectionAngle(&k);
    if (dir < kTwoPi) TurnAngleToward(&r.aim, dir, 0.08f);
    r.moveAngle = static_cast<f64>(r.aim);
    if (r.clock % 4 == 0) {
      const f32 pos[2] = {r.x, r.y};
      SpawnEffect(s.trailEffect, r.aim, pos, p);
    }
    if (s.afterDashTrail) s.afterDashTrail(p);
  } else {
    PlayerRecord& w = gPlayers[p];
    if (KeyHeld(k, KEY_UP)) w.y = w.y + row.walkSpeed;
    if (KeyHeld(k, KEY_DOWN)) w.y = w.y - row.walkSpeed;
    if (KeyHeld(k, KEY_LEFT)) w.x = w.x - row.walkSpeed;
    if (KeyHeld(k, KEY_RIGHT)) w.x = w.x + row.walkSpeed;
    w.heat = w.heat - 0.001f;
  }
  MotionStep(p);
  PlayerRecord& m = gPlayers[p];
  if (m.moveSpeed > 0.0) {
    m.moveSpeed = DecayedSpeed(m.moveSpeed, 0.8f);
    m.state = PSTATE_DASH;
  } else {
    m.moveSpeed = 0.0;
    m.state = PSTATE_NEUTRAL;
  }
  if (s.afterWalkMotion) s.afterWalkMotion(p);
  s.selectAction(p);
}

// stateTimer + 1; past end back to neutral, free to act.
void SharedTimerStep(i32 p, i32 end) {
  PlayerRecord& r = gPlayers[p];
  r.stateTimer += 1;
  if (r.stateTimer > end) {
    r.state = PSTATE_NEUTRAL;
    r.stateTimer = 0;
    r.canAct = 1;
  }
}

void HitStun(i32 p, const FighterSkeleton& s, f32 facing) {
  MoveWithDecay(p, 0.8f);
  const PadState& k = gPadStates[p];
  if (gPlayers[p].stateTimer > 15 && KeyPressed(k, KEY_DASH)) s.hitDash(p, facing);
  PlayerRecord& r = gPlayers[p];
  PlayerRecord& o = Foe(p);
  if (((KeyHeld(k, KEY_SHOT) && KeyHeld(k, KEY_SUB)) || KeyHeld(k, KEY_SPECIAL)) && r.gauge >= 1.0f &&
      o.invincibleTimer >= 0) {
    r.gauge = r.gauge - 1.0f;
    r.state = PSTATE_SHIELD;
    r.stateTimer = 30;
    if (s.counterStops) r.moveSpeed = 0.0;
    r.canAct = 0;
    const f32 pos[2] = {r.x, r.y};
    SpawnEffect(kEffectSharedAura, 0.0f, pos, p);
    PlayerRecord& me = gPlayers[p];
    me.invincibleTimer = 60;
    PlaySoundEffect(SE_SHIELD);
    const f32 dx = o.x - me.x;
    const f32 dy = o.y - me.y;
    if (dx * dx + dy * dy < 10000.0f) {
      o.state = PSTATE_BLOWN;
      o.stateTimer = 0;
      o.canAct = 0;
      o.aim = AngleOf(dy, dx);
      o.moveSpeed = 12.0;
      o.moveAngle = static_cast<f64>(o.aim);
      const f32 opos[2] = {o.x, o.y};
      SpawnSparks(PrimarySpark(p) + 10, 20, o.aim, opos);
      gPlayers[p].stateTimer = 0;
    }
  }
  SharedTimerStep(p, 20);
}

void Shield(i32 p, const FighterSkeleton& s, f32 facing) {
  MoveWithDecay(p, 0.8f);
  if (gPlayers[p].stateTimer > 40 && KeyPressed(gPadStates[p], KEY_DASH)) s.shieldDash(p, facing);
  SharedTimerStep(p, 50);
}

void Blown(i32 p, const FighterSkeleton& s, f32 facing) {
  MoveWithDecay(p, 0.4f);
  if (gPlayers[p].stateTimer > 30 && KeyPressed(gPadStates[p], KEY_DASH)) s.blownDash(p, facing);
  SharedTimerStep(p, 40);
}

void HalfSpecial(i32 p, const FighterSkeleton& s, f32 facing) {
  PlayerRecord& r = gPlayers[p];
  if (r.stateTimer == 0) {
    AimAtOpponent(p);
    r.moveAngle = static_cast<f64>(r.aim);
    r.moveSpeed = 0.0;
  }
  if (r.stateTimer == 5) {
    const f32 pos[2] = {r.x, r.y};
    SpawnSparks(PrimarySpark(p) + s.halfSpecialSparkOffset, 20, 0.0f, pos);
    gPlayers[p].invincibleTimer = s.halfSpecialInvincible;
    PlaySoundEffect(SE_SHIELD);
  }
  if (gPlayers[p].stateTimer > 5) {
    if (s.halfSpecialSelectsFirst) {
      s.selectAction(p);
      if (gPlayers[p].stateTimer > 5 && KeyPressed(gPadStates[p], KEY_DASH)) s.halfSpecialDash(p, facing);
    } else {
      if (KeyPressed(gPadStates[p], KEY_DASH)) s.halfSpecialDash(p, facing);
      s.selectAction(p);
    }
  }
  SharedTimerStep(p, 20);
}

void Defeat(i32 p, const FighterSkeleton& s) {
  PlayerRecord& r = gPlayers[p];
  const f32 pos[2] = {r.x, r.y};
  if (r.stateTimer == 0) SpawnEffect(kEffectSharedDefeatGlow, 0.0f, pos, p);
  if (r.stateTimer == 180) {
    SpawnEffect(kEffectSharedDefeatBlast, 0.0f, pos, p);
    SpawnSparks(27, 50, 0.0f, pos);
    PlaySoundEffect(SE_DEAD);
    if (s.afterDefeatBlast) s.afterDefeatBlast(p);
  }
  gPlayers[p].stateTimer += 1;
}

}  // namespace

const FighterSkeleton& SkeletonOf(i32 charId) {
  const FighterSkeleton* s = FighterOf(charId).skeleton;
  return s ? *s : *FighterOf(1).skeleton;
}

void RunFighterSkeleton(i32 p, const FighterSkeleton& s) {
  if (p < 0 || p > 1) return;
  const f32 facing = FacingOf(p);
  if (gPlayers[p].state == PSTATE_DOWN) {
    Defeat(p, s);
    return;
  }
  GaugeSpecials(p, s);
  if (gPlayers[p].active != 1) return;
  switch (gPlayers[p].state) {
    case PSTATE_NEUTRAL:
    case PSTATE_DASH: WalkAndDash(p, s, facing); return;
    case PSTATE_HIT: HitStun(p, s, facing); return;
    case PSTATE_SHIELD: Shield(p, s, facing); return;
    case PSTATE_BLOWN: Blown(p, s, facing); return;
    case PSTATE_HALF_SPECIAL: HalfSpecial(p, s, facing); return;
    default:
      if (s.actionHandler) s.actionHandler(p, facing);
      return;
  }
}

void SkeletonControl(i32 p) {
  if (const FighterSkeleton* s = FighterOfPlayer(p).skeleton) RunFighterSkeleton(p, *s);
}
