// Rosali's objects: how the fighter's bullets, heavy bullets, hit areas and
// effects behave, what their hits show and sound, and how they are drawn; the
// rows tie them to their kinds.
#include "fighters/rosali.h"

#include "battle/object_draw.h"
#include "fighters/object_common.h"

namespace {

using namespace objdraw;

namespace bullets {

using namespace bullet_steps;

// Rosali's rays: a ray laying hit areas every `every` frames.
void RosaliRay(size_t i, i32 every, i32 first, i32 last, void (*adjust)(HitArea*)) {
  // The window includes first and leaves out last: 8, 8, 32 lays areas at ages 8, 16 and 24, and
  // 5, 5, 30 at 5, 10, 15, 20 and 25.
  const i32 age = B(i).age;
  if (age % every == 0 && age >= first && age < last) {
    HitArea* h = HitAreaFromIndex(HitAreaAt(i, kHitAreaRosaliRay));
    // A null adjust leaves the new area as it was spawned, and a null area is not adjusted.
    if (h && adjust) adjust(h);
  }
  BeamWidth(i, 5, 0.2f, 0.5f, 30, 1.2f, 1.8f, 40, 0.1f);
  if (age == 4) PlaySoundEffect(SE_RAY);
}

// Returns false while the bullet goes on and passes back Erase's result when its time is up. After
// a spawning call the bullet is looked up again through B(i), so nothing depends on the reference
// b outliving that call.
bool Behave(size_t i) {
  Bullet& b = B(i);
  const i32 age = b.age;
  switch (b.kind) {
    case kBulletRosaliShot: return false;
    case kBulletRosaliFastShot: EffectAt(i, kEffectRosaliShotTrail); return false;
    case kBulletRosaliStallingShot:
      // The last step can land below 2: a speed of 2.3 becomes 1.8 and stays there until age 50
      // stops the bullet.
      if (b.speed > 2.0f) b.speed = b.speed - 0.5f;
      if (age == 50) {
        // The shot stops and loses its hit size here but stays in the list until 75, which gives
        // Draw the time to shrink it away.
        b.hitShape[2] = 0.0f;
        EffectAt(i, kEffectRosaliBurst);
        B(i).speed = 0.0f;
      }
      if (age == 75) return Erase(i);
      return false;
    case kBulletRosaliLongRay:
      if (age % 5 == 0 && age < 20) {
        HitAreaAt(i, kHitAreaRosaliLongRay);
        Bullet& bb = B(i);
        // The previous position is put 600 units behind the current one along the ray: at angle 0,
        // a pos of (700, 300) gives (100, 300). It is set again at each laying, together with
        // grazed.
        bb.prevPos[0] = bb.pos[0] - CosTimes(bb.shapeAngle, 600.0f);
        bb.prevPos[1] = bb.pos[1] - SinTimes(bb.shapeAngle, 600.0f);
        bb.grazed = 0;
      }
      if (age > 40) return Erase(i);
      return false;
    case kBulletRosaliRay:
      RosaliRay(i, 8, 8, 32, nullptr);
      if (age > 40) return Erase(i);
      return false;
    case kBulletRosaliRayLight:
      // The adjusting function is passed as a plain function pointer, so the lambda must capture
      // nothing. Its damage applies to each of the five areas separately.
      RosaliRay(i, 5, 5, 30, [](HitArea* h) { h->damage = 24; });
      if (age > 40) return Erase(i);
      return false;
    case kBulletRosaliRayHeavy:
      // Areas are laid at ages 4, 8 and so on up to 28, seven in all, each with this size, damage
      // and knock speed.
      RosaliRay(i, 4, 4, 30, [](HitArea* h) {
        h->hitShape[1] = 70.0f;
        h->damage = 64;
        h->knockSpeed = 6.0f;
      });
      if (age > 40) return Erase(i);
      return false;
    default: return false;
  }
}

// The impact is placed at the bullet's own position, not at hitPos. The three beam kinds have no
// case here because the hit areas they lay show their own impact.
void Hit(const Bullet& b, const f32 hitPos[2]) {
  const i32 primary = OwnerSparkColour(b.owner, 0) + 10;
  const f32 a = b.angle;
  switch (b.kind) {
    case kBulletRosaliShot:
    case kBulletRosaliFastShot:
    case kBulletRosaliStallingShot:
    case kBulletRosaliLongRay: Impact(kEffectSharedImpact, a, b.pos, primary, 10, a, b.pos, b.owner, SE_DAMAGE); break;
    default: break;
  }
}

void Draw(const Bullet& bu) {
  const i32 t = bu.age;
  const BulletCells c(bu);
  static const LunaRect kCore420[3] = {R(0, 370, 249, 409), R(0, 410, 249, 449), R(0, 450, 249, 489)};
  switch (bu.kind) {
    case kBulletRosaliShot: c.One(R(288, 0, 335, 47), 30, 30); break;
    case kBulletRosaliFastShot: c.One(R(288, 0, 335, 47), 30, 20); break;
    case kBulletRosaliStallingShot: {
      // Half size 25 holds through age 50, then falls by one a frame, from 24 at 51 to 1 at 74.
      // The numbers follow the stop at 50 and the erase at 75 in Behave, so they have to change
      // together.
      const f32 e = t >= 51 ? F(75 - t) : 25.0f;
      c.One(R(240, 0, 287, 47), e, e);
      break;
    }
    case kBulletRosaliRay:
    case kBulletRosaliRayLight: c.Beam(R(256, 370, 511, 449), 1200, 80, kCore420, 30); break;
    case kBulletRosaliRayHeavy: c.Beam(R(256, 370, 511, 449), 1200, 200, kCore420, 80); break;
    // Two cells of the picture alternate, each held for two frames of age.
    case kBulletRosaliLongRay: c.One((t / 2) % 2 == 0 ? R(0, 60, 249, 99) : R(0, 100, 249, 139), 1250, 30, 200); break;
    default: break;
  }
}

// A row without an impact leaves that member at its default, as the three beam kinds do.
const BulletKindRow kRows[] = {
    {.kind = kBulletRosaliShot, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletRosaliFastShot, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletRosaliStallingShot, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletRosaliLongRay, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletRosaliRay, .behave = Behave, .draw = Draw},
    {.kind = kBulletRosaliRayLight, .behave = Behave, .draw = Draw},
    {.kind = kBulletRosaliRayHeavy, .behave = Behave, .draw = Draw},
};

}  // namespace bullets

namespace heavy {

using namespace heavy_steps;

// Returns true once an orb has left the arena and its burst and sparks are spawned, and false
// otherwise. The position is tested after Move, so an orb ends in the same step that carries it
// out.
bool Behave(size_t i) {
  HeavyBullet& h = H(i);
  const i32 age = h.age;
  switch (h.kind) {
    case kHeavyBulletRosaliSpinningOrb:
    case kHeavyBulletRosaliCurvingOrb:
      if (h.kind == kHeavyBulletRosaliSpinningOrb) {
        // The spin turns the picture alone; the flight keeps its angle. The step is positive, so
        // the angle can only run over the upper side.
        h.shapeAngle = h.shapeAngle + 0.08f;
        WrapAngleAbove(&h.shapeAngle);
        if (h.speed > 3.0f) h.speed = h.speed - 0.5f;
      } else {
        // speedDelta is a turn per step here. With the 0.025 that CurveShot sets, 100 steps bend
        // the path by about 2.5 radians, after which it runs straight.
        if (age < 100) h.angle = h.angle + h.speedDelta;
        if (h.speed > 6.0f) h.speed = h.speed - 0.2f;
        // The picture follows the flight direction, so this has to come after the turn.
        h.shapeAngle = h.angle;
      }
      Move(i);
      if (IsOutsideArena(H(i).pos)) {
        const i32 group = OwnerSparkColour(H(i).owner, 0) + (H(i).kind == kHeavyBulletRosaliSpinningOrb ? 30 : 20);
        EffectAt(i, kEffectRosaliBurst);
        SparksAt(i, group, 6);
        return true;
      }
      return false;
    default: return false;
  }
}

// The explosion sits at the orb's centre while the sparks start from the point of contact.
void Hit(const HeavyBullet& h, const f32 hitPos[2]) {
  const f32 hit[2] = {hitPos[0], hitPos[1]};
  const i32 primary = OwnerSparkColour(h.owner, 0);
  switch (h.kind) {
    case kHeavyBulletRosaliSpinningOrb:
    case kHeavyBulletRosaliCurvingOrb:
      SpawnEffect(kEffectSharedExplosion, 0.0f, h.pos, h.owner);
      SpawnSparks(primary + 20, 10, 0.0f, hit);
      PlaySoundEffect(SE_BOMB);
      break;
    default: break;
  }
}

void Draw(const HeavyBullet& hb) {
  const i32 age = hb.age;
  const HeavyCells c(hb);
  const f32 sh = hb.shapeAngle;
  switch (hb.kind) {
    case kHeavyBulletRosaliSpinningOrb: c.Put(c.Nk(30), c.Nk(30), R(336, 0, 383, 47), sh, A1); break;
    case kHeavyBulletRosaliCurvingOrb: {
      c.Put(c.Nk(30), c.Nk(30), R(400, 0, 459, 59), sh, A1);
      // A second layer pulses between 30 and 50 around 40: about 50 at age 3, and back to the
      // start after roughly 12.6 frames.
      const i32 a = c.Nk(std::sin(F(age) * 0.5f) * 10.0f + 40.0f);
      c.Put(a, a, R(400, 0, 459, 59), sh, A2);
      break;
    }
    default: break;
  }
}

const HeavyBulletKindRow kRows[] = {
    {.kind = kHeavyBulletRosaliSpinningOrb, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kHeavyBulletRosaliCurvingOrb, .behave = Behave, .impact = Hit, .draw = Draw},
};

}  // namespace heavy

namespace areas {

// The owner is cut down to 0 or 1 before it goes to the effect. A strike throws more sparks than
// the ray and sweep areas, 8 against 5, from another colour group.
void Hit(const HitArea& h, const f32 pos[2], i32 c1, i32 c2) {
  const i32 o = h.owner & 1;
  const f32 a = h.angle;
  switch (h.kind) {
    case kHitAreaRosaliLongRay:
    case kHitAreaRosaliRay:
    case kHitAreaRosaliSweep:
      SpawnEffect(kEffectSharedImpact, a, pos, o);
      SpawnSparks(c1 + 10, 5, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaRosaliStrike:
      SpawnEffect(kEffectSharedImpact, a, pos, o);
      SpawnSparks(c1 + 20, 8, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    default: break;
  }
}

// Only the height takes the area's own scale, so a beam grows and fades in thickness at full
// length: scale 0.5 gives 150 by 20 times k. For a kind without a picture it returns false and
// leaves out untouched.
bool Picture(const HitArea& h, f32 k, HitAreaPicture* out) {
  const f32 ks = k * h.scale;
  switch (h.kind) {
    case kHitAreaRosaliSweep:
      out->width = k * 150.0f;
      out->height = ks * 40.0f;
      out->src = {130, 240, 429, 319};
      break;
    default: return false;
  }
  return true;
}

// The sweep is the one kind Picture accepts, so it is the one row that names it.
const HitAreaKindRow kRows[] = {
    {.kind = kHitAreaRosaliLongRay, .impact = Hit},
    {.kind = kHitAreaRosaliStrike, .impact = Hit},
    {.kind = kHitAreaRosaliRay, .impact = Hit},
    {.kind = kHitAreaRosaliSweep, .impact = Hit, .picture = Picture},
};

}  // namespace areas

namespace effects {

void Draw(const Effect& e) {
  const EffectCells c(e);
  switch (e.kind) {
    case kEffectRosaliStreak: c.Put(c.item, R(0, 140, 29, 239), c.Ks(10), c.Ks(30), c.W(255)); break;
    case kEffectRosaliShotTrail: c.Put(c.item, R(288, 0, 335, 47), c.Kn(60), c.Ks(20), c.W(255)); break;
    case kEffectRosaliGlow: c.Put(c.item, R(0, 0, 59, 59), c.Kn(20), c.Kn(20), c.W(200)); break;
    case kEffectRosaliBurst: c.Put(c.item, R(0, 240, 127, 367), c.Ks(20), c.Ks(20), c.W(255)); break;
    default: break;
  }
}

const EffectKindRow kRows[] = {
    {.kind = kEffectRosaliStreak, .draw = Draw},
    {.kind = kEffectRosaliShotTrail, .draw = Draw},
    {.kind = kEffectRosaliGlow, .draw = Draw},
    {.kind = kEffectRosaliBurst, .draw = Draw},
};

}  // namespace effects

}  // namespace

// The tables are local to this source, and this object is how they are reached from outside. It
// has external linkage because rosali.h declares it extern; a const object would otherwise stay
// local.
const FighterObjects kRosaliObjects = {
    .bullets = bullets::kRows,
    .heavyBullets = heavy::kRows,
    .hitAreas = areas::kRows,
    .effects = effects::kRows,
};
