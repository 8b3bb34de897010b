// The satellites' per-frame rules, one per state. Battle logic: single
// precision per step, draws and spawns in the order the rules give them.
#include "fighters/satellites.h"

#include <cmath>

#include "battle/battle_scene.h"
#include "battle/bullets.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/player.h"
#include "core/audio.h"
#include "core/mathutil.h"

namespace {

// 2 pi / 7 as a single-precision constant.
constexpr f32 kSlotStep = 0.8975979f;

// What one satellite's rule needs for one step. The owner can be written, which Lunge uses, while
// the opponent is read only. It holds references and a list index, so it must not be kept past the
// step.
struct Context {
  i32 p;
  size_t j;
  PlayerRecord& owner;
  const PlayerRecord& foe;
};

// Splits neighbours in the list into two groups that spin or curve in opposite directions.
bool Even(size_t j) { return j % 2 == 0; }

// Seven slots fill the circle, so index 7 would fall on slot 0 again. The index is the place in
// the list, not a number the satellite keeps.
f32 SlotAngle(size_t j) { return static_cast<f32>(j) * kSlotStep; }

// from + (x, y) turned by angle. The slots' angles come back every frame: their
// cosines and sines are remembered.
void Offset(const f32 from[2], f32 x, f32 y, f32 angle, f32 out[2]) {
  f32 v[2] = {x, y};
  RotateVectorBy(v, CosSinOf(angle));
  out[0] = from[0] + v[0];
  out[1] = from[1] + v[1];
}

void OwnerPos(const PlayerRecord& r, f32 out[2]) {
  out[0] = r.x;
  out[1] = r.y;
}

f32 Toward(const f32 a[2], const f32 b[2]) { return AngleOf(b[1] - a[1], b[0] - a[0]); }

f32 AimAtFoe(const Satellite& s, const PlayerRecord& foe) {
  const f32 f[2] = {foe.x, foe.y};
  return Toward(s.pos, f);
}

// Measured from the owner, not the satellite, so satellites that use it all point in parallel.
f32 OwnersLine(const Context& c) { return AngleOf(c.foe.y - c.owner.y, c.foe.x - c.owner.x); }

// Movement follows moveAngle; aim can point elsewhere and has no part in it.
void Advance(Satellite& s, f32 v) {
  const CosSin t = CosSinOf(s.moveAngle);
  s.pos[0] = s.pos[0] + Times(t.cos, v);
  s.pos[1] = s.pos[1] + Times(t.sin, v);
}

// Twice as far while the owner dashes; the stored speed stays.
void DashBoostedAdvance(Satellite& s, const Context& c) {
  Advance(s, c.owner.state == PSTATE_DASH ? 2.0f * s.speed : s.speed);
}

// The floor also lifts a speed that starts below it. From 20 with deceleration 2 and floor 5, the
// speed reaches 6 after seven steps and 5 on the eighth.
void SlowWithFloor(Satellite& s, f32 floor) {
  s.speed = s.speed - s.deceleration;
  if (s.speed < floor) s.speed = floor;
}

// Even satellites turn counter-clockwise, odd ones clockwise; only the upper
// side wraps.
void Spin(f32* a, size_t j) {
  *a = Even(j) ? *a + 0.1f : *a - 0.1f;
  if (*a > kPi) *a = *a - kTwoPi;
}

// The timer is raised before the test, so end = 30 still runs the step with timer 30 and returns
// to orbit after it. Callers put this last, since it may change the state and clear the timer.
void EndAt(Satellite& s, i32 end) {
  s.timer += 1;
  if (s.timer > end) {
    s.state = SAT_ORBIT;
    s.timer = 0;
  }
}

// Turns the move angle toward the slot of j around centre.
void TurnTowardSlot(Satellite& s, size_t j, const f32 centre[2], f32 radius, f32 maxStep) {
  // Only the heading changes, by at most maxStep, so a satellite swings round toward its slot in a
  // curve while Advance does the moving.
  f32 target[2];
  Offset(centre, radius, 0.0f, SlotAngle(j), target);
  TurnAngleToward(&s.moveAngle, Toward(s.pos, target), maxStep);
}

// Four beams along d, d + pi, d + pi/2, d - pi/2 (the cross's order when d
// is the aim). A beam keeps its hit shape only when `hits`; scale is its
// picture's size factor.
void FourBeams(const Satellite& s, i32 p, f32 d, bool hits, bool scaled, f32 scale) {
  const f32 dirs[4] = {d, d + kPi, d + kHalfPi, d - kHalfPi};
  for (const f32 a : dirs) {
    f32 at[2];
    Offset(s.pos, 20.0f, 0.0f, a, at);
    const i32 h = SpawnHitArea(kHitAreaRosaliSweep, a, at, p);
    // A failed spawn gives no usable index; that beam is skipped and the remaining directions are
    // still tried.
    if (h < 0 || static_cast<size_t>(h) >= gHitAreas.size()) continue;
    HitArea& area = gHitAreas[static_cast<size_t>(h)];
    // A zero hit shape leaves a beam that is there for its picture. Callers lay new beams on each
    // step of the display and let just a few of them hit.
    if (!hits) {
      area.hitShape[0] = 0.0f;
      area.hitShape[1] = 0.0f;
    }
    if (scaled) area.scale = scale;
  }
}

// Four Bullets 403 along d + pi, d, d + pi/2, d - pi/2.
void FourStallingShots(const Satellite& s, i32 p, f32 d) {
  const f32 dirs[4] = {d + kPi, d, d + kHalfPi, d - kHalfPi};
  for (const f32 a : dirs) SpawnBullet(kBulletRosaliStallingShot, a, s.pos, p);
}

void Orbit(Satellite& s, const Context& c) {
  DashBoostedAdvance(s, c);
  f32 centre[2];
  OwnerPos(c.owner, centre);
  // Mode 1 widens the orbit from 40 to 150. The turn comes after the move, so a new heading takes
  // effect on the next step.
  TurnTowardSlot(s, c.j, centre, c.owner.fighterMode == 1 ? 150.0f : 40.0f, 0.15f);
  s.aim = OwnersLine(c);
  SlowWithFloor(s, 5.0f);
  s.timer += 1;
  if (s.timer > 150) s.timer = 0;
}

void Shot(Satellite& s, const Context& c) {
  const i32 t = s.timer;
  // The direction is locked at timer 0; an opponent who moves before the shot at 5 is not
  // followed.
  if (t == 0) s.moveAngle = s.aim = AimAtFoe(s, c.foe);
  if (t == 5) {
    SpawnBullet(kBulletRosaliShot, s.moveAngle, s.pos, c.p);
    PlaySoundEffect(SE_SHOOT00);
  }
  EndAt(s, 30);
}

// The two rays: aimed first (302) or along the commanded angle (350).
void Ray(Satellite& s, const Context& c, bool aimed, i32 kind) {
  const i32 t = s.timer;
  if (aimed && t == 0) s.moveAngle = s.aim = AimAtFoe(s, c.foe);
  if (t == 10) {
    f32 at[2];
    // The ray is spawned 605 units ahead of the satellite: at angle 0, a satellite at (100, 200)
    // puts it at (705, 200).
    Offset(s.pos, 605.0f, 0.0f, s.moveAngle, at);
    SpawnBullet(kind, s.moveAngle, at, c.p);
    PlaySoundEffect(SE_RAY);
  }
  if (t == 10 || t == 20 || t == 30) SpawnEffect(kEffectRosaliStreak, s.moveAngle, s.pos, c.p);
  EndAt(s, 50);
}

// Shots leave opposite to the aim while it turns 0.1 a step, so the three, five steps apart, are
// spread by 0.5 radians each.
void SpinShots(Satellite& s, const Context& c, bool heavy) {
  Spin(&s.aim, c.j);
  s.moveAngle = s.aim;
  const i32 t = s.timer;
  if (t == 10 || t == 15 || t == 20) {
    if (heavy)
      SpawnHeavyBullet(kHeavyBulletRosaliSpinningOrb, s.aim + kPi, s.pos, c.p);
    else
      SpawnBullet(kBulletRosaliStallingShot, s.aim + kPi, s.pos, c.p);
  }
  EndAt(s, 50);
}

void AimedShot(Satellite& s, const Context& c) {
  const i32 t = s.timer;
  if (t == 0) s.moveAngle = s.aim = AimAtFoe(s, c.foe);
  if (t == 10) {
    SpawnEffect(kEffectRosaliStreak, s.moveAngle, s.pos, c.p);
    SpawnBullet(kBulletRosaliFastShot, s.moveAngle, s.pos, c.p);
    PlaySoundEffect(SE_SHOOT00);
  }
  EndAt(s, 30);
}

// Leaves to one side of the opponent (even satellites to the right of the
// line, odd ones to the left) and curves back.
void CurveShot(Satellite& s, const Context& c) {
  const i32 t = s.timer;
  const f32 side = Even(c.j) ? -1.0f : 1.0f;
  if (t == 0) {
    const f32 base = AimAtFoe(s, c.foe);
    // Two separate draws: this one sends the orb, the next turns the picture. Both use up random
    // numbers, so their number and order shape later draws.
    s.moveAngle = base + side * RandomFloat(0.2f, 1.2f);
    s.aim = base + side * RandomFloat(0.2f, 1.2f);
  }
  if (t == 5) {
    const i32 h = SpawnHeavyBullet(kHeavyBulletRosaliCurvingOrb, s.moveAngle, s.pos, c.p);
    // The turn has the opposite sign to the side, which bends the orb back. An offset of 0.2 is
    // undone in 8 steps and one of 1.2 in 48; the orb then goes on turning past the line.
    if (h >= 0 && static_cast<size_t>(h) < gHeavyBullets.size())
      gHeavyBullets[static_cast<size_t>(h)].speedDelta = side * -0.025f;
    PlaySoundEffect(SE_SHOOT00);
  }
  EndAt(s, 30);
}

void Flank(Satellite& s, const Context& c) {
  if (s.timer % 2 == 0) SpawnEffect(kEffectRosaliGlow, s.aim, s.pos, c.p);
  DashBoostedAdvance(s, c);
  const f32 centre[2] = {c.foe.x, c.foe.y};
  TurnTowardSlot(s, c.j, centre, 150.0f, 0.2f);
  SlowWithFloor(s, 5.0f);
  s.timer += 1;
  if (s.timer > 25) {
    // Relies on each flank shot state being numbered one above its flight: 320 leads to 321, and
    // 322 to 323.
    s.state += 1;
    s.timer = 0;
  }
}

void FlankShot(Satellite& s, const Context& c) {
  const i32 t = s.timer;
  // Just the aim is renewed; moveAngle keeps the heading with which the next flight starts.
  if (t == 0) s.aim = AimAtFoe(s, c.foe);
  if (t == 5) {
    SpawnEffect(kEffectRosaliStreak, s.aim, s.pos, c.p);
    const i32 b = SpawnBullet(kBulletRosaliFastShot, s.aim, s.pos, c.p);
    if (b >= 0 && static_cast<size_t>(b) < gBullets.size()) {
      // The spawned bullet's own damage and knock speed are replaced for this move, once the index
      // is known to be valid.
      gBullets[static_cast<size_t>(b)].damage = 40;
      gBullets[static_cast<size_t>(b)].knockSpeed = 4.0f;
    }
    PlaySoundEffect(SE_SHOOT00);
  }
  s.timer += 1;
  if (s.timer > 10) {
    s.state += 1;
    s.timer = 0;
    // After the first shot 321 becomes 322, a second flight; after the second, 324 is past the end
    // and becomes orbit. The speed and deceleration below serve whichever comes next.
    if (s.state > SAT_FLANK_SHOT_2) s.state = SAT_ORBIT;
    s.speed = 20.0f;
    s.deceleration = 2.0f;
  }
}

void Charge(Satellite& s, const Context& c) {
  const i32 t = s.timer;
  // At or below timer 0 the satellite creeps forward, gaining 0.25 a step and turning at most 0.02
  // toward the opponent. A timer set lower therefore gives a longer wind-up.
  if (t <= 0) {
    SpawnEffect(kEffectRosaliGlow, s.moveAngle, s.pos, c.p);
    Advance(s, s.speed);
    TurnAngleToward(&s.moveAngle, AimAtFoe(s, c.foe), 0.02f);
    s.aim = s.moveAngle;
    s.speed = s.speed + 0.25f;
    // Must follow the gain above, so that the ram starts at exactly 20.
    if (t == 0) s.speed = 20.0f;
  } else {
    if (t >= 1 && t <= 14) SpawnEffect(kEffectRosaliGlow, s.aim, s.pos, c.p);
    if (t % 5 == 0) SpawnEffect(kEffectRosaliStreak, s.aim, s.pos, c.p);
    Advance(s, s.speed);
    // Timer 0 belongs to the other branch, so strikes are laid at 4, 8 and 12. The heading no
    // longer turns, and the speed falls from 20 to its floor of 5 by timer 15.
    if (t < 15 && t % 4 == 0) SpawnHitArea(kHitAreaRosaliStrike, s.moveAngle, s.pos, c.p);
    s.speed = s.speed - 1.0f;
    if (s.speed < 5.0f) s.speed = 5.0f;
  }
  s.timer += 1;
  if (s.timer > 20) {
    s.state = SAT_CHARGE_RETURN;
    s.timer = 0;
    s.speed = 20.0f;
    s.deceleration = 0.2f;
  }
}

void ChargeReturn(Satellite& s, const Context& c) {
  DashBoostedAdvance(s, c);
  f32 centre[2];
  OwnerPos(c.owner, centre);
  TurnTowardSlot(s, c.j, centre, 40.0f, 0.15f);
  s.aim = OwnersLine(c);
  SlowWithFloor(s, 10.0f);
  EndAt(s, 30);
}

void Cross(Satellite& s, const Context& c) {
  Spin(&s.aim, c.j);
  s.moveAngle = s.aim;
  const i32 t = s.timer;
  if (t == 12 || t == 18) FourStallingShots(s, c.p, s.aim);
  if (t >= 0 && t <= 30) {
    // Beams are shown from 0 to 30 but hit on three steps. They grow by a tenth a step, keep their
    // spawned scale from 10 to 20, then shrink: 21 gives 0.9 and 30 gives 0.
    const bool hits = t == 10 || t == 15 || t == 20;
    const bool scaled = t < 10 || t > 20;
    const f32 scale = t < 10 ? static_cast<f32>(t) * 0.1f : static_cast<f32>(30 - t) * 0.1f;
    FourBeams(s, c.p, s.aim, hits, scaled, scale);
  }
  EndAt(s, 50);
}

void Ring(Satellite& s, const Context& c) {
  const i32 t = s.timer;
  f32 centre[2];
  OwnerPos(c.owner, centre);
  if (t < 0) {
    f32 slot[2];
    // The offset lies on the y axis before turning, so the slot is at SlotAngle plus a quarter
    // turn, which is the outward direction set at timer 0.
    Offset(centre, 0.0f, 50.0f, SlotAngle(c.j), slot);
    TurnAngleToward(&s.moveAngle, Toward(s.pos, slot), 0.4f);
    s.aim = s.moveAngle;
    // Cruises at 14 until timer -10, then brakes by 0.5 a step, down to 9 at -1.
    s.speed = t < -10 ? 14.0f : s.speed - 0.5f;
    Advance(s, s.speed);
  }
  if (t == 0) {
    const f32 theta = SlotAngle(c.j);
    // Snaps to the exact slot whatever the approach reached. Nothing moves the satellite after
    // this, so the ring stays where it formed even if the owner walks away.
    Offset(centre, 0.0f, 50.0f, theta, s.pos);
    s.moveAngle = s.aim = theta + kHalfPi;
  } else {
    if (t == 10) {
      f32 at[2];
      Offset(s.pos, 605.0f, 0.0f, s.aim, at);
      SpawnBullet(kBulletRosaliRayHeavy, s.aim, at, c.p);
      PlaySoundEffect(SE_RAY);
    }
    if (t == 10 || t == 20 || t == 30) SpawnEffect(kEffectRosaliStreak, s.aim, s.pos, c.p);
    // The crossed beams turn with moveAngle while aim keeps pointing outward for the ray and the
    // picture.
    Spin(&s.moveAngle, c.j);
    if (t >= 0 && t <= 40) {
      const bool hits = t == 16 || t == 24;
      const bool scaled = t < 10 || t > 30;
      const f32 scale = t < 10 ? static_cast<f32>(t) * 0.1f : static_cast<f32>(40 - t) * 0.1f;
      FourBeams(s, c.p, s.moveAngle, hits, scaled, scale);
    }
    if (t == 12 || t == 18) FourStallingShots(s, c.p, s.moveAngle);
  }
  EndAt(s, 50);
}

// Waits, then turns to the opponent and lunges at a twelfth of the distance.
void Hover(Satellite& s, const Context& c, i32 wait, i32 next) {
  s.timer += 1;
  if (s.timer > wait) {
    s.moveAngle = s.aim = AimAtFoe(s, c.foe);
    const f32 dx = c.foe.x - s.pos[0];
    const f32 dy = c.foe.y - s.pos[1];
    // A twelfth of the distance, capped from 180 units on: an opponent 120 away gives a speed of
    // 10.
    f32 v = std::sqrt(dx * dx + dy * dy) * 0.083333333f;
    if (v > 15.0f) v = 15.0f;
    s.speed = v;
    s.state = next;
    s.timer = 0;
  }
}

void Lunge(Satellite& s, const Context& c, bool heavy) {
  Advance(s, s.speed);
  s.speed = s.speed > 0.0f ? s.speed - 0.5f : 0.0f;
  if (s.timer == 10) {
    // The heavy lunge also halts its owner at the moment of the blow.
    if (heavy) c.owner.moveSpeed = 0.0;
    const i32 h = SpawnHitArea(kHitAreaPimPunch, s.moveAngle, s.pos, c.p);
    if (h >= 0 && static_cast<size_t>(h) < gHitAreas.size())
      gHitAreas[static_cast<size_t>(h)].damage = heavy ? 120 : 40;
    const f32 sides[3] = {0.0f, -10.0f, 10.0f};
    for (const f32 side : sides) {
      f32 at[2];
      Offset(s.pos, 40.0f, side, s.moveAngle, at);
      SpawnEffect(kEffectPimSwingFlash, s.moveAngle, at, c.p);
    }
  }
  s.timer += 1;
  if (s.timer > (heavy ? 100 : 50)) {
    s.state = SAT_VANISH;
    s.timer = 0;
  }
}

// Keeps equal spacing around the owner, turning a degree a battle frame.
void Circle(Satellite& s, const Context& c, size_t count) {
  // Spacing comes from the current list size, so it closes up when a satellite goes. With four,
  // index 1 at frame 90 stands at half a turn, 50 units to the owner's left.
  const f32 theta = static_cast<f32>(c.j) * (6.2831855f / static_cast<f32>(count)) +
                    static_cast<f32>(gBattleFrame % 360) * 0.017453292f;
  s.timer += 1;
  // 201 falls back to 101 rather than 0, because the drawing replays its opening for timers below
  // 20.
  if (s.timer > 200) s.timer -= 100;
  const CosSin t = CosSinOf(theta);
  s.pos[0] = c.owner.x + Times(t.cos, 50.0f);
  s.pos[1] = c.owner.y + Times(t.sin, 50.0f);
}

}  // namespace

void UpdateSatellites(i32 p) {
  if (p < 0 || p > 1) return;
  PlayerRecord& owner = gPlayers[p];
  const PlayerRecord& foe = gPlayers[1 - p];
  SatelliteList& list = owner.satellites;
  size_t j = 0;
  while (j < list.size()) {
    // Built anew on each turn of the loop, since after a removal the same j names another
    // satellite.
    const Context c{p, j, owner, foe};
    Satellite& s = list[j];
    switch (s.state) {
      case SAT_ORBIT: Orbit(s, c); break;
      case SAT_SHOT: Shot(s, c); break;
      case SAT_RAY: Ray(s, c, true, kBulletRosaliRay); break;
      case SAT_SPIN_HEAVY: SpinShots(s, c, true); break;
      case SAT_SPIN_SHOT: SpinShots(s, c, false); break;
      case SAT_AIMED_SHOT: AimedShot(s, c); break;
      case SAT_CURVE_SHOT: CurveShot(s, c); break;
      case SAT_FLANK:
      case SAT_FLANK_2: Flank(s, c); break;
      case SAT_FLANK_SHOT:
      case SAT_FLANK_SHOT_2: FlankShot(s, c); break;
      case SAT_CHARGE: Charge(s, c); break;
      case SAT_CHARGE_RETURN: ChargeReturn(s, c); break;
      case SAT_CROSS: Cross(s, c); break;
      case SAT_VOLLEY_RAY: Ray(s, c, false, kBulletRosaliRayLight); break;
      case SAT_RING: Ring(s, c); break;
      case SAT_HOVER: Hover(s, c, 100, SAT_LUNGE); break;
      case SAT_HOVER_SHORT: Hover(s, c, 20, SAT_LUNGE_LIGHT); break;
      case SAT_LUNGE: Lunge(s, c, true); break;
      case SAT_LUNGE_LIGHT: Lunge(s, c, false); break;
      case SAT_VANISH:
        s.timer += 1;
        if (s.timer > 19) {
          // Removed on the twentieth step. The loop goes on without raising j, and s must not be
          // used after this. Later satellites move down one place, which also changes their slot
          // and their side.
          list.erase(j);
          continue;
        }
        break;
      case SAT_CIRCLE: Circle(s, c, list.size()); break;
      default: break;
    }
    ++j;
  }
}
