// The shared control states of every fighter: facing, defeat, the gauge
// specials, walking and dashing, hit-stun with the shield counter, shield,
// blown and the half special. All arithmetic is single precision per step.
#include "fighters/skeleton.h"

#include <cmath>

#include "battle/effects.h"
#include "battle/sparks.h"
#include "core/audio.h"
#include "core/mathutil.h"
#include "fighters/fighters.h"
#include "fighters/mirela.h"

namespace {

constexpr i32 kEffectAura = kEffectSharedAura;
constexpr i32 kEffectDefeatGlow = kEffectSharedDefeatGlow;
constexpr i32 kEffectDefeatBlast = kEffectSharedDefeatBlast;
constexpr i32 kEffectStreak = kEffectSharedStreak;
constexpr i32 kEffectStreakFast = kEffectSharedStreakFast;

PlayerRecord& Opponent(i32 p) { return gPlayers[p == 0 ? 1 : 0]; }

i32 PrimarySparkColour(const PlayerRecord& r) {
  if (r.charId < 1 || r.charId > 8 || r.colour < 0 || r.colour > 9) return 0;
  return gFighterParams[r.charId - 1].sparkColours[r.colour][0];
}

const FighterParams& RowOf(const PlayerRecord& r) {
  return gFighterParams[(r.charId >= 1 && r.charId <= 8) ? r.charId - 1 : 0];
}

// The speed of a move step falls by d; 64-bit field, single-precision step.
f64 Decayed(f64 speed, f32 d) { return static_cast<f64>(static_cast<f32>(speed) - d); }

void ApplyMotion(PlayerRecord& r) {
  const f32 speed = static_cast<f32>(r.moveSpeed);
  const f32 dx = static_cast<f32>(std::cos(r.moveAngle)) * speed;
  const f32 dy = static_cast<f32>(std::sin(r.moveAngle)) * speed;
  r.x = r.x + dx;
  r.y = r.y + dy;
}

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
    if (r.state != chosen) {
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
  const FighterParams& row = RowOf(r);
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
  PlayerRecord& m = gPlayers[p];
  ApplyMotion(m);
  if (m.moveSpeed > 0.0) {
    m.moveSpeed = Decayed(m.moveSpeed, 0.8f);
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
  PlayerRecord& o = Opponent(p);
  if (((KeyHeld(k, KEY_SHOT) && KeyHeld(k, KEY_SUB)) || KeyHeld(k, KEY_SPECIAL)) && r.gauge >= 1.0f &&
      o.invincibleTimer >= 0) {
    r.gauge = r.gauge - 1.0f;
    r.state = PSTATE_SHIELD;
    r.stateTimer = 30;
    if (s.counterStops) r.moveSpeed = 0.0;
    r.canAct = 0;
    const f32 pos[2] = {r.x, r.y};
    SpawnEffect(kEffectAura, 0.0f, pos, p);
    PlayerRecord& me = gPlayers[p];
    me.invincibleTimer = 60;
    PlaySoundEffect(SE_SHIELD);
    const f32 dx = o.x - me.x;
    const f32 dy = o.y - me.y;
    if (dx * dx + dy * dy < 10000.0f) {
      o.state = PSTATE_BLOWN;
      o.stateTimer = 0;
      o.canAct = 0;
      o.aim = std::atan2(dy, dx);
      o.moveSpeed = 12.0;
      o.moveAngle = static_cast<f64>(o.aim);
      const f32 opos[2] = {o.x, o.y};
      SpawnSparks(PrimarySparkColour(me) + 10, 20, o.aim, opos);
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
    SpawnSparks(PrimarySparkColour(r) + s.halfSpecialSparkOffset, 20, 0.0f, pos);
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
  if (r.stateTimer == 0) SpawnEffect(kEffectDefeatGlow, 0.0f, pos, p);
  if (r.stateTimer == 180) {
    SpawnEffect(kEffectDefeatBlast, 0.0f, pos, p);
    SpawnSparks(27, 50, 0.0f, pos);
    PlaySoundEffect(SE_DEAD);
    if (s.afterDefeatBlast) s.afterDefeatBlast(p);
  }
  gPlayers[p].stateTimer += 1;
}

// One of Quin's dash puffs: its age sets how fast it drifts.
void QuinPuff(i32 p, f32 angle, i32 ageLo, i32 ageHi) {
  const PlayerRecord& r = gPlayers[p];
  const f32 pos[2] = {r.x, r.y};
  const i32 e = SpawnEffect(kEffectQuinPuff, angle, pos, p);
  const i32 age = RandomInt(ageLo, ageHi);
  if (e >= 0 && static_cast<size_t>(e) < gEffects.size()) gEffects[static_cast<size_t>(e)].age = age;
}

void QuinDashTrailPuff(i32 p) { QuinPuff(p, RandomFloat(-1.0f, 1.0f) + gPlayers[p].aim + kPi, 0, 1000); }

void QuinDefeatPuffs(i32 p) {
  for (i32 i = 0; i < 30; ++i) QuinPuff(p, RandomFloat(-kPi, kPi), 500, 2000);
}

// Rosali's formation switch, read by her satellites.
void RosaliFormation(i32 p) { gPlayers[p].fighterMode = KeyExactlyHeld(gPadStates[p], KEY_ALT) ? 1 : 0; }

void RosaliLosesHerSatellites(i32 p) { gPlayers[p].satellites.clear(); }

// Mirela, Tova, Rosali and Quin follow one family of rules, Eku, Pim, Vessa
// and Nyla the other; the table holds where they part.
const FighterSkeleton kSkeletons[8] = {
    // Mirela
    {1, 0.25f, kEffectSharedDashTrail, 22, 17, {{KEY_SUB, 21}, {KEY_ALT, 18}, {0, 0}}, 2, 30, 40, true, MirelaStartDash,
     MirelaStartDash, MirelaStartDash, MirelaStartDash, MirelaSelectAction, MirelaActions, false, nullptr, nullptr, nullptr, nullptr},
    // Tova
    {2, 0.25f, kEffectSharedDashTrail2, 34, 25, {{KEY_ALT, 30}, {KEY_DASH, 33}, {KEY_SUB, 28}}, 3, 20, 40, true, TovaStartDash,
     TovaStartDash, TovaStartDash, MirelaStartDash, TovaSelectAction, nullptr, true, nullptr, nullptr, nullptr, nullptr},
    // Eku
    {3, 0.2f, kEffectSharedDashTrail2, 45, 43, {{KEY_SUB, 44}, {KEY_DASH, 41}, {KEY_ALT, 39}}, 3, 20, 40, false, EkuStartDash,
     MirelaStartDash, EkuStartDash, MirelaStartDash, EkuSelectAction, nullptr, false, nullptr, nullptr, nullptr, nullptr},
    // Rosali
    {4, 0.25f, kEffectSharedDashTrail2, 58, 46, {{KEY_ALT, 51}, {KEY_DASH, 57}, {KEY_SUB, 56}}, 3, 20, 40, true, RosaliStartDash,
     MirelaStartDash, RosaliStartDash, MirelaStartDash, RosaliSelectAction, nullptr, false, nullptr, nullptr, RosaliFormation,
     RosaliLosesHerSatellites},
    // Pim: her 1.0 special depends on her power mode, which her actions bring.
    {5, 0.25f, kEffectSharedDashTrail2, 75, 0, {{0, 0}, {0, 0}, {0, 0}}, 0, 20, 40, false, PimStartDash, MirelaStartDash,
     PimStartDash, MirelaStartDash, PimSelectAction, nullptr, false, nullptr, nullptr, nullptr, nullptr},
    // Vessa
    {6, 0.25f, kEffectSharedDashTrail2, 87, 85, {{KEY_ALT, 82}, {KEY_DASH, 86}, {KEY_SUB, 79}}, 3, 20, 50, false, VessaStartDash,
     MirelaStartDash, VessaStartDash, MirelaStartDash, VessaSelectAction, nullptr, false, nullptr, nullptr, nullptr, nullptr},
    // Nyla
    {7, 0.25f, kEffectSharedDashTrail2, 102, 104, {{KEY_ALT, 92}, {KEY_DASH, 90}, {KEY_SUB, 93}}, 3, 20, 40, false, NylaStartDash,
     NylaStartDash, NylaStartDash, MirelaStartDash, NylaSelectAction, nullptr, false, nullptr, nullptr, nullptr, nullptr},
    // Quin
    {8, 0.25f, kEffectSharedDashTrail2, 120, 109, {{KEY_ALT, 114}, {KEY_SUB, 119}, {0, 0}}, 2, 20, 40, true, QuinStartDash,
     QuinStartDash, QuinStartDash, QuinStartDash, QuinSelectAction, nullptr, false, QuinDashPuffs, QuinDashTrailPuff, nullptr,
     QuinDefeatPuffs},
};

}  // namespace

const FighterSkeleton& SkeletonOf(i32 charId) {
  return kSkeletons[(charId >= 1 && charId <= 8) ? charId - 1 : 0];
}

f32 FacingOf(i32 p) {
  const PlayerRecord& r = gPlayers[p];
  return r.x >= Opponent(p).x ? kPi : 0.0f;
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
    case PSTATE_DASH:
      WalkAndDash(p, s, facing);
      return;
    case PSTATE_HIT:
      HitStun(p, s, facing);
      return;
    case PSTATE_SHIELD:
      Shield(p, s, facing);
      return;
    case PSTATE_BLOWN:
      Blown(p, s, facing);
      return;
    case PSTATE_HALF_SPECIAL:
      HalfSpecial(p, s, facing);
      return;
    default:
      if (s.actionHandler) s.actionHandler(p, facing);
      return;
  }
}

void StartDashWithRow(i32 p, f32 facing, i32 row) {
  PlayerRecord& r = gPlayers[p];
  r.clock = 0;
  r.heat = r.heat + 0.3f;
  const f32 dir = PadDirectionAngle(&gPadStates[p]);
  r.aim = dir > kTwoPi ? facing : dir;
  r.moveSpeed = static_cast<f64>(gFighterParams[(row >= 0 && row < 8) ? row : 0].dashSpeed);
  r.state = PSTATE_DASH;
  r.moveAngle = static_cast<f64>(r.aim);
  PlaySoundEffect(SE_AIR);
}

void QuinDashPuffs(i32 p) {
  for (i32 i = 0; i < 10; ++i) QuinPuff(p, RandomFloat(-1.4f, 1.4f) + gPlayers[p].aim + kPi, 0, 1000);
}

void SelectHalfSpecial(i32 p) {
  PlayerRecord& r = gPlayers[p];
  if (KeyPressed(gPadStates[p], KEY_SPECIAL) && r.gauge >= 0.5f) {
    r.stateTimer = 0;
    r.gauge = r.gauge - 0.5f;
    r.state = PSTATE_HALF_SPECIAL;
    r.canAct = 0;
  }
}

void AimAtOpponent(i32 p) {
  PlayerRecord& r = gPlayers[p];
  const PlayerRecord& o = Opponent(p);
  r.aim = std::atan2(o.y - r.y, o.x - r.x);
}

void MoveWithDecay(i32 p, f32 decay) {
  PlayerRecord& r = gPlayers[p];
  ApplyMotion(r);
  if (r.moveSpeed <= 0.0)
    r.moveSpeed = 0.0;
  else
    r.moveSpeed = Decayed(r.moveSpeed, decay);
}

void TimerStep(i32 p, i32 end) {
  PlayerRecord& r = gPlayers[p];
  r.stateTimer += 1;
  if (r.stateTimer > end) {
    r.state = PSTATE_NEUTRAL;
    r.stateTimer = 0;
  }
}

void StreakBurst(i32 p) {
  for (i32 i = 0; i < 4; ++i) {
    const i32 roll = RandomInt(0, 100);
    const f32 angle = RandomFloat(0.0f, kPi / 2.0f) + static_cast<f32>(i) * 0.25f * kTwoPi;
    const PlayerRecord& r = gPlayers[p];
    const f32 pos[2] = {r.x, r.y};
    SpawnEffect(roll < 50 ? kEffectStreak : kEffectStreakFast, angle, pos, p);
  }
}
