// Eku: her dash start, action selection, her actions 35 to 45 and her row of
// the roster.
#include "fighters/eku.h"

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

// The dash shot glides: 0.8 / 3 taken in double from the single 0.8.
constexpr f64 kGlideDecay = static_cast<f64>(0.8f) / 3.0;

// The speed minus the glide decay, rounded once to single precision: the
// difference of a float and this double is exact in the 64-bit mantissa.
void GlideStep(i32 p) {
  MotionStep(p);
  PlayerRecord& r = Me(p);
  // About 0.267 comes off per call, so a speed of 10 is used up after 38 calls; from then on it is
  // held at 0.
  if (r.moveSpeed <= 0.0) {
    r.moveSpeed = 0.0;
    return;
  }
  const long double exact = static_cast<long double>(static_cast<f32>(r.moveSpeed)) - kGlideDecay;
  r.moveSpeed = static_cast<f64>(static_cast<f32>(exact));
}

void SpecialOpening(i32 p, i32 invincible) {
  // The specials call this on timer 0 only. It fixes the aim, stops the fighter's own motion and
  // overwrites invincibleTimer, so a value still running there is replaced, not extended.
  AimAtOpponent(p);
  SpawnOwnEffect(kEffectSharedAura, 0.0f, p);
  StartScreenFlash();
  Me(p).moveSpeed = 0.0;
  Me(p).invincibleTimer = invincible;
}

void SpawnOwnHeavy(i32 kind, f32 angle, i32 p) {
  f32 pos[2];
  Position(p, pos);
  SpawnHeavyBullet(kind, angle, pos, p);
}

void Shot(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) AimAtOpponent(p);
  // Still holding the button at timer 9 turns the single shot into the burst. The timer is not
  // reset, so the burst's first shot at 10 is still ahead, while the huge shot at 20 belongs to
  // the state just left.
  if (t == 9 && KeyHeld(Keys(p), KEY_SHOT)) Me(p).state = EKU_SHOT_BURST;
  if (t == 20) {
    AimAtOpponent(p);
    SpawnOwnBullet(kBulletEkuHugeShot, p);
    f32 point[2];
    PointAlong(p, 20.0f, 0.0f, Me(p).aim, point);
    SpawnEffect(kEffectEkuShotTrail, Me(p).aim, point, p);
    PlaySoundEffect(SE_SHOOT00);
  }
}

// Four shots at 10, 13, 16 and 19, each off the aim by up to spread.
void ShotFour(i32 p, f32 spread) {
  const i32 t = Me(p).stateTimer;
  if (t != 10 && t != 13 && t != 16 && t != 19) return;
  // Aiming again before each shot lets the series follow a moving opponent; the random offset is
  // added for the bullet alone and never stored in the aim.
  AimAtOpponent(p);
  f32 pos[2];
  Position(p, pos);
  SpawnBullet(kBulletEkuShot, Me(p).aim + RandomFloat(-spread, spread), pos, p);
  PlaySoundEffect(SE_SHOOT00);
}

void ShotBurst(i32 p, f32) { ShotFour(p, 0.1f); }

void DashShot(i32 p, f32) {
  if (Me(p).stateTimer == 0) {
    AimAtOpponent(p);
    // The heat is charged once per dash shot, on timer 0, and not per bullet.
    Me(p).heat = Me(p).heat + 0.25f;
  }
  ShotFour(p, 0.2f);
}

void Orb(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) AimAtOpponent(p);
  if (t != 5) return;
  // More than three young orbs: the oldest one retires. A candidate at index
  // 0 gives way to any later match, whatever its age.
  i32 matches = 0, candidate = -1;
  for (size_t i = 0; i < gHeavyBullets.size(); ++i) {
    const HeavyBullet& h = gHeavyBullets[i];
    if (h.kind != kHeavyBulletEkuStormField || h.owner != p || h.age >= 400) continue;
    ++matches;
    if (candidate < 0 || candidate == 0 || h.age > gHeavyBullets[static_cast<size_t>(candidate)].age)
      candidate = static_cast<i32>(i);
  }
  // With more than three matches a candidate surely exists, so the index is valid. Age 400 takes
  // that orb out of the count above: four young orbs become three, and the new one makes four
  // again.
  if (matches > 3) gHeavyBullets[static_cast<size_t>(candidate)].age = 400;
  SpawnOwnHeavy(kHeavyBulletEkuStormField, 0.0f, p);
}

void OrbCross(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) SpecialOpening(p, 100);
  if (t < 5) StreakBurst(p);
  if (t == 10) {
    // The four orbs form a cross 120 units from the fighter. They are spawned directly, without
    // the count that Orb makes.
    const f32 x = Me(p).x, y = Me(p).y;
    const f32 points[4][2] = {{x + 120.0f, y}, {x - 120.0f, y}, {x, y + 120.0f}, {x, y - 120.0f}};
    for (const auto& point : points) SpawnHeavyBullet(kHeavyBulletEkuStormField, 0.0f, point, p);
  }
}

// Heavy bullets to alternating sides of the aim on the even timers first..last.
void Spray(i32 p, i32 first, i32 last, f32 lo, f32 hi, i32 kind) {
  const i32 t = Me(p).stateTimer;
  // Both ends are included: 10 to 24 gives 8 bullets, 10 to 20 gives 6 and 10 to 40 gives 16. The
  // random offset is drawn after this return, so idle frames use up no random number.
  if (t < first || t > last || t % 2 != 0) return;
  const f32 r = RandomFloat(lo, hi);
  const f32 aim = Me(p).aim;
  // Timer 10 halves to 5, which is odd, and goes to aim - r; timer 12 goes to aim + r. The sound
  // plays on multiples of 4, so with every second bullet.
  SpawnOwnHeavy(kind, (t / 2) % 2 == 0 ? aim + r : aim - r, p);
  if (t % 4 == 0) PlaySoundEffect(SE_BURST);
}

void NarrowSpray(i32 p, f32) {
  if (Me(p).stateTimer == 0) AimAtOpponent(p);
  // The lower bound is negative, so a bullet may now and then cross slightly to the other side of
  // the aim.
  Spray(p, 10, 24, -0.2f, 1.2f, kHeavyBulletEkuSmallBomb);
}

void WideSpray(i32 p, f32) {
  if (Me(p).stateTimer == 0) AimAtOpponent(p);
  Spray(p, 10, 20, 0.8f, 1.6f, kHeavyBulletEkuBomb);
}

void HeavySpray(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) SpecialOpening(p, 100);
  if (t < 5) StreakBurst(p);
  Spray(p, 10, 40, 0.8f, 2.2f, kHeavyBulletEkuBomb);
}

void Blast(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) SpecialOpening(p, 50);
  if (t < 5) StreakBurst(p);
  if (t == 40) {
    SpawnOwnHeavy(kHeavyBulletEkuRocket, Me(p).aim, p);
    PlaySoundEffect(SE_BURST);
  }
}

// What the two beams differ in.
struct BeamRow {
  // Whether the pad may turn the aim while the beam is out.
  bool steers;
  // Factor on the scale while the beam grows and shrinks; the peak does not use it.
  f32 k;
  // Draws a new random scale on each peak frame, and also adds the trail bullet at timer 20.
  bool randomPeak;
  // Peak frames on which the timer divides by this get the beam's hit shape and damage.
  i32 every;
  f32 halfHeight;
  i32 damage;  // 0: the kind's own
  // Effect shown near the fighter on every fifth peak frame.
  i32 muzzle;
};

constexpr BeamRow kBeam = {true, 1.0f, false, 4, 80.0f, 0, kEffectEkuShotTrail};
constexpr BeamRow kFullBeam = {false, 2.0f, true, 3, 120.0f, 50, kEffectEkuShotTrailLarge};

void BeamFrame(i32 p, const BeamRow& b) {
  const i32 t = Me(p).stateTimer;
  if (t < 0 || t > 80) return;
  // Steering changes the stored aim before it is read below, so this frame's hit area already
  // follows the turn. A direction above kTwoPi is not used.
  if (b.steers && t > 10 && t < 80) {
    const f32 dir = PadDirectionAngle(&Keys(p));
    if (dir <= kTwoPi) TurnAngleToward(&Me(p).aim, dir, 0.01f);
  }
  const f32 aim = Me(p).aim;
  f32 tip[2];
  PointAlong(p, 600.0f, 0.0f, aim, tip);
  // A new area is spawned on each frame of the beam, centred on the point 600 ahead. The kinds
  // change every two frames: timers 0 and 1 take the wide one, 2 and 3 the narrow one.
  const i32 h = SpawnHitArea((t / 2) % 2 == 0 ? kHitAreaEkuBeamWide : kHitAreaEkuBeamNarrow, aim, tip, p);
  // A negative index means there is no area to fill in, and the rest of this frame's work is left
  // out, effects and sound included.
  if (h < 0) return;
  HitArea& area = gHitAreas[static_cast<size_t>(h)];
  const bool peak = t >= 20 && t <= 60;
  // At timer 15 the scale is 0.5 for kBeam and 1.0 for kFullBeam, and the same again at 70 on the
  // way down to 0 at 80. During kBeam's peak no branch applies, so the scale stays as SpawnHitArea
  // left it.
  if (t < 10)
    area.scale = 0.1f;
  else if (t < 20)
    area.scale = static_cast<f32>(t - 10) * 0.1f * b.k;
  else if (peak && b.randomPeak)
    area.scale = RandomFloat(1.8f, 2.4f);
  else if (t > 60)
    area.scale = static_cast<f32>(80 - t) * 0.05f * b.k;
  // kBeam sets the shape at 20, 24 and so on to 60, 11 times; kFullBeam at 21, 24 and so on to 60,
  // 14 times. Other frames keep the shape the area was spawned with.
  if (peak && t % b.every == 0) {
    area.hitShape[0] = 590.0f;
    area.hitShape[1] = b.halfHeight;
    if (b.damage) area.damage = b.damage;
  }
  if (peak && t % 5 == 0) {
    f32 point[2];
    PointAlong(p, 20.0f, 0.0f, aim, point);
    SpawnEffect(b.muzzle, aim, point, p);
  }
  if (t == 20) {
    PlaySoundEffect(SE_RAY);
    if (b.randomPeak) SpawnOwnBullet(kBulletEkuBlastTrail, p);
  }
}

void Beam(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) SpecialOpening(p, 100);
  if (t < 5) StreakBurst(p);
  BeamFrame(p, kBeam);
}

void FullBeam(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) SpecialOpening(p, -100);
  if (t < 5) StreakBurst(p);
  BeamFrame(p, kFullBeam);
}

// Each action: its handler, the motion step's decay, the timer step's end
// and the dash cancel's threshold. The dash shot glides instead of decaying.
struct EkuActionRow {
  i32 state;
  void (*run)(i32 p, f32 facing);
  // Not read for EKU_DASH_SHOT, whose row holds 0 because EkuActions calls GlideStep instead.
  f32 decay;
  i32 end;
  i32 cancelAfter;
};

constexpr EkuActionRow kActions[] = {
    {EKU_SHOT_BURST, ShotBurst, 0.8f, 30, 20},
    {EKU_SHOT, Shot, 0.8f, 40, 25},
    {EKU_DASH_SHOT, DashShot, 0.0f, 35, 25},
    {EKU_ORB, Orb, 0.8f, 20, 12},
    {EKU_ORB_CROSS, OrbCross, 0.8f, 30, 20},
    {EKU_WIDE_SPRAY, WideSpray, 0.8f, 60, 38},
    {EKU_HEAVY_SPRAY, HeavySpray, 0.8f, 60, 50},
    {EKU_SPRAY, NarrowSpray, 0.8f, 50, 35},
    {EKU_BEAM, Beam, 0.8f, 90, 80},
    {EKU_BLAST, Blast, 0.8f, 60, 50},
    {EKU_FULL_BEAM, FullBeam, 0.8f, 90, 80},
};

}  // namespace

void EkuActions(i32 p, f32 facing) {
  // State and row are taken before the handler runs. When Shot switches to EKU_SHOT_BURST at timer
  // 9, that frame still ends with the row of EKU_SHOT, and the new row applies from the next call.
  const i32 state = Me(p).state;
  const EkuActionRow* row = nullptr;
  for (const EkuActionRow& a : kActions)
    if (a.state == state) row = &a;
  // A state outside the table gets neither motion nor timer step here.
  if (!row) return;
  // The handler comes before TimerStep, so its opening code can find the 0 that EkuSelectAction
  // stores.
  row->run(p, facing);
  if (state == EKU_DASH_SHOT)
    GlideStep(p);
  else
    MoveWithDecay(p, row->decay);
  TimerStep(p, row->end);
  DashCancel(p, facing, row->cancelAfter, EkuStartDash);
}

void EkuStartDash(i32 p, f32 facing) { StartDashOf(p, facing, CHAR_EKU); }

void EkuSelectAction(i32 p) {
  const PadState& k = Keys(p);
  PlayerRecord& r = Me(p);
  // Later tests win: with both held, KEY_ALT's orb replaces KEY_DASH's dash shot, and a KEY_SUB
  // press in the same frame replaces either.
  if (KeyPressed(k, KEY_SHOT)) {
    r.stateTimer = 0;
    r.state = EKU_SHOT;
    if (KeyHeld(k, KEY_DASH)) r.state = EKU_DASH_SHOT;
    if (KeyHeld(k, KEY_ALT)) r.state = EKU_ORB;
    r.canAct = 0;
  }
  if (KeyPressed(k, KEY_SUB)) {
    r.stateTimer = 0;
    r.state = KeyNotUp(k, KEY_ALT) ? EKU_WIDE_SPRAY : EKU_SPRAY;
    r.canAct = 0;
  }
  SelectHalfSpecial(p);
  // The gain follows the state finally chosen, after SelectHalfSpecial has run, and not the
  // button: KEY_SHOT with KEY_ALT held earns the orb's 0.04, not the shot's 0.05.
  switch (r.state) {
    case EKU_SHOT: r.gauge = r.gauge + 0.05f; break;
    case EKU_DASH_SHOT: r.gauge = r.gauge + 0.03f; break;
    case EKU_ORB: r.gauge = r.gauge + 0.04f; break;
    case EKU_SPRAY:
    case EKU_WIDE_SPRAY: r.gauge = r.gauge + 0.02f; break;
    default: break;
  }
}

namespace {
// Connects the shared skeleton to Eku's own functions. Hits and being blown away lead into
// EkuStartDash, the shield and the half special into StartSharedDash. specialChoiceCount has to
// match the number of entries in specialChoices, and designated initialisers must keep the order
// of the struct's fields.
const FighterSkeleton kSkeleton = {
    .charId = CHAR_EKU,
    .inlineDashHeat = 0.2f,
    .trailEffect = kEffectSharedDashTrail2,
    .hyperState = EKU_FULL_BEAM,
    .specialState = EKU_BEAM,
    .specialChoices = {{KEY_SUB, EKU_BLAST}, {KEY_DASH, EKU_HEAVY_SPRAY}, {KEY_ALT, EKU_ORB_CROSS}},
    .specialChoiceCount = 3,
    .halfSpecialSparkOffset = 20,
    .halfSpecialInvincible = 40,
    .counterStops = false,
    .hitDash = EkuStartDash,
    .shieldDash = StartSharedDash,
    .blownDash = EkuStartDash,
    .halfSpecialDash = StartSharedDash,
    .selectAction = EkuSelectAction,
    .actionHandler = EkuActions,
};
}  // namespace

// Her control is the shared SkeletonControl working from kSkeleton, while drawing and CPU input
// are her own. The skeleton is held by pointer, which stays valid because kSkeleton lives as long
// as the program. The id here and the skeleton's charId must name the same fighter.
const FighterDescriptor kEkuFighter = {
    .id = CHAR_EKU,
    .params = {.walkSpeed = 4.0f, .dashSpeed = 10.0f, .dashSustainSpeed = 9.0f, .sparkColours = {{3, 3}, {4, 4}}},
    .skeleton = &kSkeleton,
    .control = SkeletonControl,
    .draw = EkuDraw,
    .cpuInput = EkuCpuInput,
    .objects = &kEkuObjects,
    .pictures =
        {.bodyCount = 40, .actionShort = "act_wp0%d", .actionLong = "act_wp%d", .actionCount = 8, .actionSize = 80.0f},
    .presentation =
        {
            .name = "eku",
            .standPicture = "stand_eku",
            .plateCell = {128, 40},
            .faceCell = {384, 0},
            .portrait = {1, 0},
            .winQuotes = {"計算通り、ですね。", "手加減はしませんでしたよ。", "勝ちは勝ち、です。",
                          "あなたの癖、\nもう見えていましたから。"},
            .storyLastPage = 25,
            .storyRaisedPage = 2,
        },
};
