// Quin's objects: how the fighter's bullets, heavy bullets, hit areas and
// effects behave, what their hits show and sound, and how they are drawn; the
// rows tie them to their kinds.
#include "fighters/quin.h"

#include "battle/object_draw.h"
#include "fighters/object_common.h"

namespace {

using namespace objdraw;

namespace bullets {

using namespace bullet_steps;

// Kinds that end by age return Erase's result at once and do not touch b again, since it refers to
// the slot just erased.
bool Behave(size_t i) {
  Bullet& b = B(i);
  const i32 age = b.age;
  switch (b.kind) {
    case kBulletQuinShot:
      HomeAt(i, 0.01f);
      EffectAt(i, kEffectMirelaShotTrail);
      return false;
    case kBulletQuinJab:
      // From age 19 the jab's hit shape is zero but it stays visible: Draw fades it from 230 at 19
      // down to 30 at 27, and it is erased at 28.
      if (age > 18) {
        b.hitShape[0] = 0.0f;
        b.hitShape[1] = 0.0f;
        b.speed = 8.0f;
      }
      if (age == 28) return Erase(i);
      return false;
    case kBulletQuinChargeShot: SparksBack(i, OwnerSparkColour(b.owner, 0) + 10, 2); return false;
    case kBulletQuinChargeBurst: {
      // The hit shape is open only on ages divisible by 3 (0, 3, up to 30) and must be written
      // every frame, or an open shape would stay open.
      const f32 s = (age % 3 == 0) ? 20.0f : 0.0f;
      b.hitShape[0] = s;
      b.hitShape[1] = s;
      SparksBack(i, OwnerSparkColour(b.owner, 0) + 20, 2);
      if (age > 30) return Erase(i);
      return false;
    }
    case kBulletQuinBarrageBeam:
      // Ages 6, 12 and 18 pass the test, so the beam puts out three hit areas; their impact shows
      // its hits, as the beam's own row has none.
      if (age % 6 == 0 && age >= 6 && age < 20) HitAreaAt(i, kHitAreaQuinBarrageBeam);
      BeamWidthOne(i, 20, 1.0f, 1.4f, 30, 0.1f);
      if (age == 4) PlaySoundEffect(SE_RAY);
      if (age > 30) return Erase(i);
      return false;
    case kBulletQuinHugeShot: b.hitShape[2] = (age % 3 == 0) ? 260.0f : 0.0f; return false;
    default: return false;
  }
}

void Hit(const Bullet& b, const f32 hitPos[2]) {
  const i32 primary = OwnerSparkColour(b.owner, 0) + 10;
  const f32 a = b.angle;
  switch (b.kind) {
    case kBulletQuinShot: Impact(kEffectSharedImpact, a, b.pos, primary, 15, a, b.pos, b.owner, SE_DAMAGE); break;
    case kBulletQuinJab: Impact(kEffectSharedImpact, a, b.pos, primary, 10, a, b.pos, b.owner, SE_DAMAGE); break;
    case kBulletQuinChargeShot:
      Impact(kEffectSharedImpact, a, b.pos, primary, 20, a, b.pos, b.owner, SE_DAMAGE);
      // The burst starts where the shot landed, with the same angle. Its row has no impact, so it
      // does not start further bursts from here.
      SpawnBullet(kBulletQuinChargeBurst, a, b.pos, b.owner);
      break;
    case kBulletQuinHugeShot: {
      // The picture is 660 across, so its centre may be far from the fighter struck; the impact is
      // shown at the opponent's position instead.
      const PlayerRecord& o = PlayerOf(OpponentOf(b.owner));
      const f32 p[2] = {o.x, o.y};
      Impact(kEffectSharedImpact, a, p, primary, 5, a, p, b.owner, SE_DAMAGE);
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
    case kBulletQuinShot: c.One(shot, 40, 20); break;
    case kBulletQuinChargeShot: c.One(shot, 180, 50); break;
    case kBulletQuinJab: c.One(shot, 40, 15, t >= 19 ? 255 - 25 * (t - 18) : 255); break;
    // Full height 50 up to age 20, then 5 less per frame: 45 at 21 and 0 at 30, one frame before
    // Behave erases it.
    case kBulletQuinChargeBurst: c.One(shot, 120, t >= 21 ? F(50 - 5 * (t - 20)) : 50.0f); break;
    case kBulletQuinHugeShot: c.One((t / 2) % 2 == 0 ? R(0, 360, 99, 459) : R(100, 360, 199, 459), 660, 660); break;
    case kBulletQuinBarrageBeam: c.Beam(R(256, 0, 511, 79), 1200, 60, kCore114, 20); break;
    default: break;
  }
}

const BulletKindRow kRows[] = {
    {.kind = kBulletQuinShot, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletQuinJab, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletQuinChargeShot, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletQuinChargeBurst, .behave = Behave, .draw = Draw},
    {.kind = kBulletQuinBarrageBeam, .behave = Behave, .draw = Draw},
    {.kind = kBulletQuinHugeShot, .behave = Behave, .impact = Hit, .draw = Draw},
};

}  // namespace bullets

namespace heavy {

using namespace heavy_steps;

// Each kind calls Move itself, after its speed and angle changes, so that they count in the same
// frame.
bool Behave(size_t i) {
  HeavyBullet& h = H(i);
  const i32 age = h.age;
  switch (h.kind) {
    case kHeavyBulletQuinOrb:
      if (age < 20) {
        if (h.speed > 2.0f) h.speed = h.speed - 0.25f;
      } else if (age < 100) {
        // The limit is tested before the step, so it can be passed: from 2.0 the speed climbs to
        // 11.6, then 12.4, and stays there.
        if (h.speed < 12.0f) h.speed = h.speed + 0.8f;
        HomeAt(i, 0.01f);
      }
      H(i).shapeAngle = H(i).angle;
      Move(i);
      return false;
    case kHeavyBulletQuinGreatOrb:
      // For the first 100 frames the great orb homes but leaves shapeAngle alone, so its picture
      // does not turn with it. From 100 it homes with 0.05 instead of 0.01 and the picture
      // follows; from 150 it no longer homes.
      if (age < 100) {
        if (h.speed > 0.5f) h.speed = h.speed - 0.2f;
        HomeAt(i, 0.01f);
      } else if (age < 150) {
        if (h.speed < 16.0f) h.speed = h.speed + 1.0f;
        HomeAt(i, 0.05f);
        H(i).shapeAngle = H(i).angle;
      } else {
        h.shapeAngle = h.angle;
      }
      if (age > 100) EffectAt(i, kEffectSharedTrailPuff);
      Move(i);
      return false;
    default: return false;
  }
}

void Draw(const HeavyBullet& hb) {
  const HeavyCells c(hb);
  const f32 sh = hb.shapeAngle;
  switch (hb.kind) {
    case kHeavyBulletQuinOrb: c.Put(c.Nk(40), c.Nk(40), R(250, 80, 299, 129), sh, A1); break;
    case kHeavyBulletQuinGreatOrb: c.Put(c.Nk(60), c.Nk(40), R(250, 80, 299, 129), sh, A1); break;
    default: break;
  }
}

const HeavyBulletKindRow kRows[] = {
    {.kind = kHeavyBulletQuinOrb, .behave = Behave, .draw = Draw},
    {.kind = kHeavyBulletQuinGreatOrb, .behave = Behave, .draw = Draw},
};

}  // namespace heavy

namespace areas {

void Hit(const HitArea& h, const f32 pos[2], i32 c1, i32 c2) {
  // The mask keeps the owner at 0 or 1.
  const i32 o = h.owner & 1;
  const f32 a = h.angle;
  switch (h.kind) {
    case kHitAreaQuinBarrageBeam:
      SpawnEffect(kEffectSharedImpact, a, pos, o);
      SpawnSparks(c1 + 10, 5, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaQuinStrike:
      SpawnEffect(kEffectMirelaHitSlash, a, pos, o);
      SpawnSparks(c2 + 10, 10, a, pos);
      PlaySoundEffect(SE_HIT_S);
      break;
    case kHitAreaQuinGreatRing:
    case kHitAreaQuinGreatRingAlt:
      SpawnSparks(c1 + 10, 5, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaQuinStrikeFinisher:
      SpawnEffect(kEffectMirelaHitSlash, a, pos, o);
      SpawnSparks(c2 + 20, 30, a, pos);
      PlaySoundEffect(SE_HIT_S2);
      break;
    default: break;
  }
}

// False means no picture and leaves out untouched; for the rings the given size factor and the
// area's own scale are multiplied.
bool Picture(const HitArea& h, f32 k, HitAreaPicture* out) {
  const f32 ks = k * h.scale;
  switch (h.kind) {
    case kHitAreaQuinGreatRing:
      out->width = ks * 400.0f;
      out->height = ks * 400.0f;
      out->src = {0, 360, 99, 459};
      break;
    case kHitAreaQuinGreatRingAlt:
      out->width = ks * 400.0f;
      out->height = ks * 400.0f;
      out->src = {100, 360, 199, 459};
      break;
    default: return false;
  }
  return true;
}

const HitAreaKindRow kRows[] = {
    {.kind = kHitAreaQuinStrike, .impact = Hit},
    {.kind = kHitAreaQuinStrikeFinisher, .impact = Hit},
    {.kind = kHitAreaQuinBarrageBeam, .impact = Hit},
    {.kind = kHitAreaQuinGreatRing, .impact = Hit, .picture = Picture},
    {.kind = kHitAreaQuinGreatRingAlt, .impact = Hit, .picture = Picture},
};

}  // namespace areas

namespace effects {

using namespace effect_steps;

void Step(size_t i, const EffectPlainStep& plain) {
  Effect& e = gEffects[i];
  switch (e.kind) {
    case kEffectQuinPuff:
      e.alpha = e.alpha - 0.02f;
      e.size = e.size - 0.01f;
      MoveEffect(e, static_cast<f32>(e.age) * 0.005f);
      break;
    default: break;
  }
}

void Draw(const Effect& e) {
  const i32 age = e.age;
  const f32 s = e.size;
  const EffectCells c(e);
  switch (e.kind) {
    case kEffectQuinStreak: c.Put(c.item, R(0, 260, 29, 359), c.Ks(20), c.Ks(80), c.W(255)); break;
    case kEffectQuinPuff: {
      // The puff swings round its position, 7 degrees per frame on one axis and 3 on the other. At
      // age 30 that is 210 and 90 degrees, so with s and c.k at 1, a is -10 and b is 0. s is the
      // size that Step lowers, so the swing narrows as the puff shrinks.
      const f32 a = std::sin(F((7 * age) % 360) * 0.017453292f) * s * c.k * 20.0f;
      const f32 b = std::cos(F((3 * age) % 360) * 0.017453292f) * s * c.k * 20.0f;
      // Four cells, 30 apart, one per frame: ages 0 to 3 give l 0, 30, 60 and 90, then it starts
      // again.
      const i32 l = 30 * (age % 4);
      c.PutAt(c.item, R(l, 460, l + 29, 489), TruncToInt(a), TruncToInt(b), c.W(200),
              LunaDegreeToAngle((17 * age) % 360));
      break;
    }
    default: break;
  }
}

const EffectKindRow kRows[] = {
    {.kind = kEffectQuinStreak, .draw = Draw},
    {.kind = kEffectQuinPuff, .step = Step, .draw = Draw},
};

}  // namespace effects

}  // namespace

// The extern declaration in quin.h gives this const object external linkage; without that include
// it would be local to this file and could not be linked from elsewhere.
const FighterObjects kQuinObjects = {
    .bullets = bullets::kRows,
    .heavyBullets = heavy::kRows,
    .hitAreas = areas::kRows,
    .effects = effects::kRows,
};
