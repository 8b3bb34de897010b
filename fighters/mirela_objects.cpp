// Mirela's objects: how the fighter's bullets, heavy bullets, hit areas and
// effects behave, what their hits show and sound, and how they are drawn; the
// rows tie them to their kinds.
#include "fighters/mirela.h"

#include "battle/object_draw.h"
#include "fighters/object_common.h"

namespace {

using namespace objdraw;

namespace bullets {

using namespace bullet_steps;

// Mirela's hyper beams: their hit areas, flicker and sound.
void HyperBeam(size_t i, f32 halfHeight, i32 damage) {
  const i32 age = B(i).age;
  // Passes at 16, 20 and so on to 56, eleven hits per beam. LaserBeamStep in mirela.cpp uses the
  // same ages and flicker numbers for the plain laser, so a change here needs one there to keep
  // the two alike.
  if (age % 4 == 0 && age >= 15 && age < 60) {
    if (HitArea* h = HitAreaFromIndex(HitAreaAt(i, kHitAreaSharedLaserStrip))) {
      h->hitShape[1] = halfHeight;
      h->damage = damage;
    }
  }
  BeamWidth(i, 20, 0.2f, 0.5f, 60, 1.2f, 1.8f, 100, 0.025f);
}

// One function serves all the bullet rows that name it, choosing by kind. False means the bullet
// stays; after Erase the index no longer stands for this bullet, so those branches return at once.
bool Behave(size_t i) {
  Bullet& b = B(i);
  const i32 age = b.age;
  switch (b.kind) {
    case kBulletMirelaShot:
      HomeAt(i, 0.01f);
      EffectAt(i, kEffectMirelaShotTrail);
      return false;
    case kBulletMirelaDashShot:
      HomeAt(i, 0.01f);
      EffectAt(i, kEffectMirelaDashShotTrail);
      SetKnocksBackInCombo(i, 120);
      return false;
    case kBulletMirelaChargeShot: SparksBack(i, OwnerSparkColour(b.owner, 0) + 10, 2); return false;
    case kBulletMirelaChargeBurst:
      // The burst keeps its spawn shape for its first frames and takes this one at age 3.
      if (age == 3) {
        b.hitShape[1] = 10.0f;
        b.hitShape[0] = 16.0f;
      }
      SparksBack(i, OwnerSparkColour(b.owner, 0) + 10, 2);
      return false;
    case kBulletMirelaHyperBeam:
      HyperBeam(i, 60.0f, 60);
      if (age == 20) PlaySoundEffect(SE_RAY);
      if (age > 100) return Erase(i);
      return false;
    case kBulletMirelaHyperSideBeam: {
      HyperBeam(i, 40.0f, 25);
      Bullet& bb = B(i);
      // Folds the side beam into the aim. The angle field holds the offset set by Hyper, scaled by
      // 0.98 at age 51, 0.5 at 75 and 0 at 100. Aim and position are read from the owner each
      // frame, so from here on the beam also follows her.
      if (age > 50) {
        const PlayerRecord& o = PlayerOf(bb.owner);
        const f32 a = static_cast<f32>(100 - age) * 0.02f * bb.angle + o.aim;
        bb.pos[0] = o.x + CosTimes(a, 625.0f);
        bb.pos[1] = o.y + SinTimes(a, 625.0f);
        bb.shapeAngle = a;
      }
      if (age == 20) PlaySoundEffect(SE_RAY);
      if (age > 100) return Erase(i);
      return false;
    }
    case kBulletMirelaSpecialWave:
      if (age < 10) {
        EffectAt(i, kEffectMirelaSpecialWave);
        // Fresh hit areas come on even ages below 10 only; afterwards the wave stands still, fades
        // in Draw and is erased at 20.
        if (age % 2 == 0) HitAreaAt(i, kHitAreaMirelaSpecialWave);
      }
      if (age == 10) B(i).speed = 0.0f;
      if (age >= 20) return Erase(i);
      return false;
    case kBulletMirelaFarStrikeWave:
      // The wave keeps its spawn speed up to this age, then takes 5 for the last ten frames, while
      // Draw fades it.
      if (age == 10) b.speed = 5.0f;
      if (age >= 20) return Erase(i);
      return false;
    default: return false;
  }
}

void Hit(const Bullet& b, const f32 hitPos[2]) {
  const f32 target[2] = {hitPos[0], hitPos[1]};
  const i32 primary = OwnerSparkColour(b.owner, 0) + 10;
  const f32 a = b.angle;
  switch (b.kind) {
    case kBulletMirelaShot: Impact(kEffectSharedImpact, a, b.pos, primary, 15, a, b.pos, b.owner, SE_DAMAGE); break;
    case kBulletMirelaDashShot: Impact(kEffectSharedImpact, a, b.pos, primary, 10, a, b.pos, b.owner, SE_DAMAGE); break;
    case kBulletMirelaChargeShot:
    case kBulletMirelaChargeBurst:
      Impact(kEffectSharedImpact, a, b.pos, primary, 20, a, b.pos, b.owner, SE_DAMAGE);
      // A burst that hits comes through here as well and spawns the next one, so the chain lasts
      // as long as each burst connects. FollowUps accepts a hit by either kind.
      SpawnBullet(kBulletMirelaChargeBurst, a, b.pos, b.owner);
      break;
    case kBulletMirelaFarStrikeWave: {
      // The slash is turned 36 to 144 degrees from the line of travel, so it cuts across the path
      // and never lies along it.
      const f32 ea = a + RandomFloat(0.6283185f, 2.5132742f);
      SpawnEffect(kEffectMirelaHitSlash, ea, target, b.owner);
      PlaySoundEffect(SE_HIT_S);
      break;
    }
    default: break;
  }
}

void Draw(const Bullet& bu) {
  const i32 t = bu.age;
  const BulletCells c(bu);
  static const LunaRect kCore114[3] = {R(0, 72, 249, 111), R(0, 32, 249, 71), R(0, 112, 249, 151)};
  const LunaRect shot = R(0, 0, 63, 23);
  switch (bu.kind) {
    case kBulletMirelaShot: c.One(shot, 40, 20); break;
    case kBulletMirelaChargeShot:
    case kBulletMirelaChargeBurst: c.One(shot, 180, 50); break;
    // The fade loses 25 a frame from age 11: 230 at 11 and 30 at 19, the last age before Behave
    // erases the wave.
    case kBulletMirelaSpecialWave: c.One(R(0, 250, 199, 449), 250, 200, t >= 11 ? 255 - 25 * (t - 10) : 255); break;
    case kBulletMirelaFarStrikeWave:
      c.One(R(260, 250, 379, 409), 120, 160, t >= 10 ? 255 - 25 * (t - 10) : 255, RingOf(bu.owner));
      break;
    // Her laser hits as wide as the hyper's beam and is drawn as it.
    case kBulletMirelaLaser:
    case kBulletMirelaHyperBeam: c.Beam(R(256, 0, 511, 79), 1200, 200, kCore114, 120); break;
    case kBulletMirelaHyperSideBeam: c.Beam(R(256, 80, 511, 159), 1200, 100, kCore114, 40); break;
    default: break;
  }
}

// The laser's row names no behaviour because RunLaserBeams steps it from MirelaControl. A new kind
// needs a row here and a case in the functions it names, as the default cases do nothing.
const BulletKindRow kRows[] = {
    {.kind = kBulletMirelaShot, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletMirelaDashShot, .behave = Behave, .impact = Hit},
    {.kind = kBulletMirelaChargeShot, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletMirelaChargeBurst, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletMirelaLaser, .draw = Draw},
    {.kind = kBulletMirelaHyperBeam, .behave = Behave, .draw = Draw},
    {.kind = kBulletMirelaHyperSideBeam, .behave = Behave, .draw = Draw},
    {.kind = kBulletMirelaSpecialWave, .behave = Behave, .draw = Draw},
    {.kind = kBulletMirelaFarStrikeWave, .behave = Behave, .impact = Hit, .draw = Draw},
};

}  // namespace bullets

namespace heavy {

using namespace heavy_steps;

bool Behave(size_t i) {
  HeavyBullet& h = H(i);
  const i32 age = h.age;
  switch (h.kind) {
    case kHeavyBulletMirelaHomingOrb:
      // The orb brakes first, losing 0.5 a frame until it is at 2 or below, while it turns to the
      // foe; from 50 it speeds up toward 10 with weaker homing. From 100 on it flies straight, so
      // it can be outlasted.
      if (age < 50) {
        if (h.speed > 2.0f) h.speed = h.speed - 0.5f;
        HomeAt(i, 0.02f);
      } else if (age < 100) {
        if (h.speed < 10.0f) h.speed = h.speed + 0.5f;
        HomeAt(i, 0.015f);
      }
      // Set after homing, so that the picture points where the orb is about to move.
      h.shapeAngle = h.angle;
      if (age > 50) EffectAt(i, kEffectSharedTrailPuff);
      Move(i);
      return false;
    case kHeavyBulletMirelaWobbler:
      if (age % 10 == 0) {
        // The swing widens with age: up to 0.2 radians at age 10, 0.4 at 20, and 1.0 from 50 on.
        // Odd tens add and even tens subtract, so the path weaves around its first direction.
        f32 s = static_cast<f32>(age) * 0.02f;
        if (s > 1.0f) s = 1.0f;
        if ((age / 10) % 2 == 0) {
          h.angle = h.angle - RandomFloat(0.0f, s);
        } else {
          h.angle = h.angle + RandomFloat(0.0f, s);
        }
      }
      if (h.speed < 12.0f) h.speed = h.speed + 0.5f;
      h.shapeAngle = h.angle;
      Move(i);
      EffectAt(i, kEffectSharedTrailPuff);
      return false;
    case kHeavyBulletMirelaPellet: Move(i); return false;
    default: return false;
  }
}

void Hit(const HeavyBullet& h, const f32 hitPos[2]) {
  const f32 hit[2] = {hitPos[0], hitPos[1]};
  switch (h.kind) {
    case kHeavyBulletMirelaPellet: SpawnSparks(22, 3, 0.0f, hit); break;
    default: break;
  }
}

void Draw(const HeavyBullet& hb) {
  const HeavyCells c(hb);
  const f32 sh = hb.shapeAngle;
  switch (hb.kind) {
    case kHeavyBulletMirelaHomingOrb:
    case kHeavyBulletMirelaWobbler: c.Put(c.Nk(40), c.Nk(40), R(0, 152, 49, 201), sh, A1); break;
    case kHeavyBulletMirelaPellet: c.Put(c.Nk(20), c.Nk(20), R(128, 0, 175, 23), sh, A2); break;
    default: break;
  }
}

const HeavyBulletKindRow kRows[] = {
    {.kind = kHeavyBulletMirelaHomingOrb, .behave = Behave, .draw = Draw},
    {.kind = kHeavyBulletMirelaWobbler, .behave = Behave, .draw = Draw},
    {.kind = kHeavyBulletMirelaPellet, .behave = Behave, .impact = Hit, .draw = Draw},
};

}  // namespace heavy

namespace areas {

void Hit(const HitArea& h, const f32 pos[2], i32 c1, i32 c2) {
  // Keeps the owner to 0 or 1.
  const i32 o = h.owner & 1;
  const f32 a = h.angle;
  switch (h.kind) {
    case kHitAreaMirelaStrike:
      SpawnEffect(kEffectMirelaHitSlash, a, pos, o);
      SpawnSparks(c2 + 10, 10, a, pos);
      PlaySoundEffect(SE_HIT_S);
      break;
    case kHitAreaMirelaStrikeFinisher:
    case kHitAreaMirelaSpecialDash:
    case kHitAreaMirelaRushFollowUp:
      // Two slashes, 45 degrees to either side of the blow, form a cross and set the heavy hits
      // apart from the single slash of a light one.
      SpawnEffect(kEffectMirelaHitSlash, a + kQuarterPi, pos, o);
      SpawnEffect(kEffectMirelaHitSlash, a - kQuarterPi, pos, o);
      SpawnSparks(c2 + 20, h.kind == kHitAreaMirelaRushFollowUp ? 20 : 30, a, pos);
      PlaySoundEffect(SE_HIT_S2);
      break;
    case kHitAreaMirelaRush:
    case kHitAreaMirelaSpecialWave:
      // Rush and wave areas hit several times, so each slash gets up to 0.8 radians of random turn
      // to keep them from lying on top of each other.
      SpawnEffect(kEffectMirelaHitSlash, RandomFloat(-0.8f, 0.8f) + a + kQuarterPi, pos, o);
      SpawnSparks(c2 + 20, 6, a, pos);
      PlaySoundEffect(SE_HIT_S);
      break;
    default: break;
  }
}

const HitAreaKindRow kRows[] = {
    {.kind = kHitAreaMirelaStrike, .impact = Hit},       {.kind = kHitAreaMirelaStrikeFinisher, .impact = Hit},
    {.kind = kHitAreaMirelaSpecialDash, .impact = Hit},  {.kind = kHitAreaMirelaRush, .impact = Hit},
    {.kind = kHitAreaMirelaRushFollowUp, .impact = Hit}, {.kind = kHitAreaMirelaSpecialWave, .impact = Hit},
};

}  // namespace areas

namespace effects {

using namespace effect_steps;

void Step(size_t i, const EffectPlainStep& plain) {
  Effect& e = gEffects[i];
  switch (e.kind) {
    case kEffectMirelaSwirl:
    case kEffectMirelaSwirlMirrored:
      // Ten steps take a full alpha down to about 0 while the size grows by 1.0. The two kinds
      // differ in the direction of their spin, and FarStrike picks between them by the side she
      // aims at.
      e.alpha = e.alpha - 0.1f;
      e.size = e.size + 0.1f;
      e.angle = e.angle + (e.kind == kEffectMirelaSwirl ? -0.1f : 0.1f);
      break;
    default: break;
  }
}

void Draw(const Effect& e) {
  const f32 A = e.alpha;
  const EffectCells c(e);
  switch (e.kind) {
    case kEffectMirelaSwirl: c.Put(c.item, R(256, 511, 511, 257), c.Ks(120), c.Ks(120), c.W(255)); break;
    case kEffectMirelaSwirlMirrored: c.Put(c.item, R(256, 256, 511, 511), c.Ks(120), c.Ks(120), c.W(255)); break;
    case kEffectMirelaSpecialWave: {
      // When the wave points left, the source's top and bottom are swapped, so the picture is not
      // upside down after being turned by more than 90 degrees.
      const LunaRect src = std::fabs(e.angle) >= kPi / 2.0f ? R(0, 449, 199, 251) : R(0, 250, 199, 449);
      // Alpha has to lie within 0 to 1, because the mask keeps the low byte and does not clamp:
      // 0.5 gives 127, while a value just above 1 would wrap round to nearly clear.
      const u32 a = static_cast<u32>(TruncToInt(A * 255.0f)) & 0xFFu;
      c.Put(c.item, src, c.Ks(250), c.Ks(200), a << 24 | 0xFF00FFu);
      break;
    }
    case kEffectMirelaHyperMuzzle: c.Put(c.item, R(200, 250, 229, 349), c.Ks(15), c.Ks(50), c.W(255)); break;
    default: break;
  }
}

const EffectKindRow kRows[] = {
    {.kind = kEffectMirelaSwirl, .step = Step, .draw = Draw},
    {.kind = kEffectMirelaSwirlMirrored, .step = Step, .draw = Draw},
    {.kind = kEffectMirelaSpecialWave, .draw = Draw},
    {.kind = kEffectMirelaHyperMuzzle, .draw = Draw},
};

}  // namespace effects

}  // namespace

// Kinds are tied to their code through these four tables alone, and kMirelaFighter hands them on
// through its objects field.
const FighterObjects kMirelaObjects = {
    .bullets = bullets::kRows,
    .heavyBullets = heavy::kRows,
    .hitAreas = areas::kRows,
    .effects = effects::kRows,
};
