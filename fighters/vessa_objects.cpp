// Vessa's objects: how the fighter's bullets, heavy bullets, hit areas and
// effects behave, what their hits show and sound, and how they are drawn; the
// rows tie them to their kinds.
#include "fighters/vessa.h"

#include "battle/object_draw.h"
#include "fighters/object_common.h"

namespace {

using namespace objdraw;

namespace bullets {

using namespace bullet_steps;

void VessaOrb(size_t i, i32 effect) {
  Bullet& b = B(i);
  // The orb brakes for 20 updates to a speed of 2 or a little less, then speeds up again. From 20
  // to 39 it also homes, more weakly as it ages: 0.12 per update at 20, 0.044 at 39. From 40 it
  // flies straight, which is why the absorber sets a turned orb to that age.
  if (b.age < 20) {
    if (b.speed > 2.0f) b.speed = b.speed - 1.0f;
  } else {
    if (b.speed < 20.0f) b.speed = b.speed + 1.0f;
    if (b.age < 40) {
      const f32 a = DirectionToPlayer(OpponentOf(b.owner), b.pos[0], b.pos[1]);
      TurnAngleToward(&b.angle, a, static_cast<f32>(50 - b.age) * 0.004f);
      b.shapeAngle = b.angle;
    }
  }
  EffectAt(i, effect);
}

bool Behave(size_t i) {
  Bullet& b = B(i);
  const i32 age = b.age;
  switch (b.kind) {
    case kBulletVessaDart:
      if (b.speed < 20.0f) b.speed = b.speed + 2.0f;
      return false;
    case kBulletVessaHomingShot:
      // Same pattern as VessaOrb, with a lower top speed and a longer, weaker homing: 0.09 per
      // update at age 20, fading to 0.003 at 49.
      if (age < 20) {
        if (b.speed > 2.0f) b.speed = b.speed - 1.0f;
      } else {
        if (b.speed < 12.0f) b.speed = b.speed + 2.0f;
        if (age < 50) {
          const f32 a = DirectionToPlayer(OpponentOf(b.owner), b.pos[0], b.pos[1]);
          TurnAngleToward(&b.angle, a, static_cast<f32>(50 - age) * 0.003f);
          b.shapeAngle = b.angle;
        }
      }
      EffectAt(i, kEffectVessaHomingShotTrail);
      return false;
    case kBulletVessaOrb:
    case kBulletVessaOrbReflected: VessaOrb(i, kEffectVessaOrbTrail); return false;
    case kBulletVessaBeam:
      // The beam hits through two hit areas, laid at ages 6 and 9. Its row has no impact entry,
      // and areas::Hit shows the blow.
      if (age % 3 == 0 && age >= 6 && age < 10) HitAreaAt(i, kHitAreaVessaBeam);
      BeamWidthOne(i, 10, 1.0f, 1.4f, 20, 0.1f);
      if (age == 4) PlaySoundEffect(SE_RAY);
      if (age > 20) return Erase(i);
      return false;
    default: return false;
  }
}

void Hit(const Bullet& b, const f32 hitPos[2]) {
  const i32 primary = OwnerSparkColour(b.owner, 0) + 10;
  const f32 a = b.angle;
  switch (b.kind) {
    case kBulletVessaOrb:
    case kBulletVessaOrbReflected:
      Impact(kEffectSharedImpact, a, b.pos, primary, 15, a, b.pos, b.owner, SE_DAMAGE);
      break;
    case kBulletVessaDart:
    case kBulletVessaHomingShot:
      Impact(kEffectSharedImpact, a, b.pos, primary, 10, a, b.pos, b.owner, SE_DAMAGE);
      break;
    default: break;
  }
}

void Draw(const Bullet& bu) {
  const i32 t = bu.age;
  const BulletCells c(bu);
  static const LunaRect kCore650[3] = {R(200, 80, 449, 119), R(200, 120, 449, 159), R(200, 160, 449, 199)};
  switch (bu.kind) {
    // The dart draws out from nothing, 40 long at age 5, and reaches its full 80 at age 10.
    case kBulletVessaDart: c.One(R(180, 0, 379, 49), t <= 10 ? F(8 * t) : 80.0f, 15); break;
    case kBulletVessaHomingShot: c.One(R(380, 0, 439, 49), 30, 15); break;
    case kBulletVessaOrb:
    case kBulletVessaOrbReflected: c.One(R(380, 0, 439, 49), 30, 30); break;
    case kBulletVessaBeam: c.Beam(R(0, 430, 255, 509), 1150, 60, kCore650, 20); break;
    default: break;
  }
}

const BulletKindRow kRows[] = {
    {.kind = kBulletVessaDart, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletVessaHomingShot, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletVessaOrb, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletVessaOrbReflected, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletVessaBeam, .behave = Behave, .draw = Draw},
};

}  // namespace bullets

namespace heavy {

using namespace heavy_steps;

// Clears the three hit shape values together, so an orb in its closing phase can still be drawn
// without touching anything.
void ZeroShape(HeavyBullet& h) {
  h.hitShape[0] = 0.0f;
  h.hitShape[1] = 0.0f;
  h.hitShape[2] = 0.0f;
}

bool Behave(size_t i) {
  HeavyBullet& h = H(i);
  const i32 age = h.age;
  switch (h.kind) {
    case kHeavyBulletVessaFloatingOrb:
      // The orb gets its radius at 30, after its opening picture is complete. At 150 it takes one
      // aim at the opponent and then flies straight, gaining 0.5 per update, 24 updates from rest
      // to 12.
      if (age == 30) h.hitShape[2] = 30.0f;
      if (age == 150) h.angle = TowardOpponent(h);
      if (age >= 150 && age < 1000 && h.speed < 12.0f) h.speed = h.speed + 0.5f;
      // The closing phase lasts from 1000 to 1015, the span in which Draw shrinks the orb. The
      // steps test for exact ages, so code that sets the age, as RecallMines does with 999, must
      // land before 1000.
      if (age == 1000) {
        ZeroShape(h);
        h.speed = 0.0f;
      }
      if (age == 1015) return true;
      Move(i);
      return false;
    case kHeavyBulletVessaAbsorber: {
      if (age == 30) h.hitShape[2] = 20.0f;
      if (age > 30 && age < 1000) {
        const f32 shape[3] = {0.0f, 0.0f, 20.0f};
        // Turns one of her own orbs that touches the absorber, both taken with radius 20. The
        // changed kind fails the first test next time, so an orb is turned once; age 40 takes it
        // past braking and homing, and it leaves straight for the opponent at 12 or faster.
        auto turn = [i, &shape](size_t j) {
          Bullet& b = gBullets[j];
          HeavyBullet& c = H(i);
          if (b.kind != kBulletVessaOrb || b.owner != c.owner) return;
          if (!TestHitShapes(c.pos, b.pos, shape, shape, 0.0f, 0.0f)) return;
          b.kind = kBulletVessaOrbReflected;
          const f32 a = DirectionToPlayer(OpponentOf(c.owner), b.pos[0], b.pos[1]);
          b.angle = a;
          b.shapeAngle = a;
          if (b.speed < 12.0f) b.speed = 12.0f;
          b.age = 40;
          // This mark is not cleared in this case: from the first turned orb until age 999 the
          // absorber sends a pulse on each update, and Draw adds the second picture.
          c.speedDelta = 1.0f;
          PlaySoundEffect(SE_REFLECT);
        };
        // The list covers bullets up to upTo, and the loop after it takes those added since. An
        // entry may have changed kind in the meantime, which the test in turn catches.
        size_t upTo = 0;
        const std::vector<u32>& orbs = BulletsOfKindThisUpdate(kBulletVessaOrb, &upTo);
        for (const u32 j : orbs) turn(j);
        for (size_t j = upTo; j < gBullets.size(); ++j) turn(j);
        // A copy is taken before the spawn, and the heavy bullet is fetched again below, so no
        // reference is carried across the calls that add objects.
        const HeavyBullet c = H(i);
        if (c.speedDelta > 0.0f) SpawnHitArea(kHitAreaVessaAbsorberPulse, TowardOpponent(c), c.pos, c.owner);
      }
      HeavyBullet& c = H(i);
      if (age == 1000) {
        ZeroShape(c);
        c.speed = 0.0f;
      }
      if (age == 1015) return true;
      Move(i);
      return false;
    }
    case kHeavyBulletVessaOrbitMirror:
      // Twelve mirrors from one cast share these steps, so they open out and circle together.
      if (h.speed < 60.0f) h.speed = h.speed + 3.0f;
      h.angle = h.angle + 0.08f;
      WrapAngleAbove(&h.angle);
      Orbit(i);
      // The shape goes at 500 and the mirror at 520; the 20 updates between are the closing
      // picture in Draw.
      if (age == 500) {
        h.hitShape[0] = 0.0f;
        h.hitShape[1] = 0.0f;
      }
      if (age == 520) return true;
      return false;
    case kHeavyBulletVessaMirror:
      // There is no Move here, so a wall mirror stays where it was laid. It stops touching at 100
      // and ends at 120.
      if (age == 100) {
        h.hitShape[0] = 0.0f;
        h.hitShape[1] = 0.0f;
      }
      if (age == 120) return true;
      return false;
    case kHeavyBulletVessaChargeOrbSmall:
    case kHeavyBulletVessaChargeOrbMedium:
    case kHeavyBulletVessaChargeOrbLarge: {
      // Indexes the three tables below, so the small, medium and large kinds must keep consecutive
      // values in that order.
      const int v = h.kind - kHeavyBulletVessaChargeOrbSmall;
      static const f32 kRadius[3] = {40.0f, 50.0f, 70.0f};
      static const i32 kDamage[3] = {50, 80, 100};
      static const f32 kGain[3] = {0.5f, 0.3f, 0.2f};
      // The orb waits 15 updates, then gets its radius and damage and skips to age 150. The line
      // below reads h.age, not the older local copy, so it starts moving in this same update. From
      // rest, speed 12 takes the small orb 24 updates, the medium 40 and the large 60.
      if (h.age == 15) {
        h.hitShape[2] = kRadius[v];
        h.damage = kDamage[v];
        h.age = 150;
      }
      if (h.age >= 150 && h.age < 1000 && h.speed < 12.0f) h.speed = h.speed + kGain[v];
      Move(i);
      return false;
    }
    default: return false;
  }
}

void Hit(const HeavyBullet& h, const f32 hitPos[2]) {
  const f32 hit[2] = {hitPos[0], hitPos[1]};
  const f32 a = h.angle;
  const i32 primary = OwnerSparkColour(h.owner, 0);
  switch (h.kind) {
    case kHeavyBulletVessaFloatingOrb:
    case kHeavyBulletVessaAbsorber:
      SpawnEffect(kEffectSharedImpact, a, h.pos, h.owner);
      SpawnSparks(primary + 20, 15, 0.0f, hit);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHeavyBulletVessaOrbitMirror:
    case kHeavyBulletVessaMirror:
      SpawnEffect(kEffectSharedImpact, a, h.pos, h.owner);
      SpawnSparks(primary + 20, 10, 0.0f, hit);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHeavyBulletVessaChargeOrbSmall:
    case kHeavyBulletVessaChargeOrbMedium:
    case kHeavyBulletVessaChargeOrbLarge: {
      SpawnEffect(kEffectSharedImpact, a, h.pos, h.owner);
      SpawnSparks(primary + 20, 10, 0.0f, hit);
      PlaySoundEffect(SE_DAMAGE);
      // A charge orb is laid anew where it hit, so it flies on through its target. The age is
      // carried over, so a copy past 15 does not go through the arming step in Behave and keeps
      // the radius and damage its spawn gave it. A null result means no copy was made.
      if (HeavyBullet* r = HeavyFromIndex(SpawnHeavyBullet(h.kind, a, h.pos, h.owner))) {
        r->age = h.age;
      }
      break;
    }
    default: break;
  }
}

void Draw(const HeavyBullet& hb) {
  const i32 age = hb.age;
  const HeavyCells c(hb);
  // Steps through three cells, three updates to a cell: age 7 gives cell 2, whose left edge is 120
  // when cells are 60 wide.
  const i32 f3 = (age / 3) % 3;
  const f32 sh = hb.shapeAngle;
  const f32 an = hb.angle;
  switch (hb.kind) {
    case kHeavyBulletVessaFloatingOrb: {
      i32 a = c.Nk(30), b = c.Nk(40);
      // The orb opens from a thin upright line: 0 by 100 at age 0, 14 by 72 at 7, 30 by 40 from
      // 15, before scaling. The closing branch runs the same way back and reaches width 0 at 1015.
      if (age < 15) {
        a = c.Nk(F(age * 2));
        b = c.Nk(40) + (15 - age) * 4;
      } else if (age > 1000) {
        a = c.Nk(F((1015 - age) * 2));
        b = c.Nk(40) + (age - 1000) * 4;
      }
      c.Put(a, b, R(60 * f3, 0, 60 * f3 + 59, 79), sh, A2);
      break;
    }
    case kHeavyBulletVessaAbsorber: {
      i32 a = c.Nk(45), b = c.Nk(60);
      if (age < 15) {
        a = c.Nk(F(age * 3));
        b = c.Nk(60) + (15 - age) * 6;
      } else if (age > 1000) {
        a = c.Nk(F((1015 - age) * 3));
        b = c.Nk(60) + (age - 1000) * 6;
      }
      c.Put(a, b, R(60 * f3, 350, 60 * f3 + 59, 429), sh, A2);
      if (hb.speedDelta > 0.0f) {
        const f32 swing = std::sin(F(age % 100) * 0.01f * kTwoPi);
        // The width follows a sine and passes through zero to negative values, so the picture
        // seems to flip over once in 100 updates.
        const i32 a2 = TruncToInt(swing * c.k * 100.0f);
        const f32 spin = F(age % 180) * (1.0f / 180.0f) * kTwoPi;
        // The alpha swings between 50 and 250 over 160 updates, which keeps it within a byte.
        const i32 alpha = 150 + TruncToInt(100.0f * std::sin(F(age % 160) * 0.00625f * kTwoPi));
        c.Put(a2, c.Nk(100), R(0, 200, 119, 319), spin, A2, Alpha(alpha));
      }
      break;
    }
    case kHeavyBulletVessaOrbitMirror:
    case kHeavyBulletVessaMirror: {
      // The closing picture has to start where Behave drops the hit shape, at 500 or 100, and last
      // the 20 updates until the mirror ends.
      const i32 late = hb.kind == kHeavyBulletVessaOrbitMirror ? 500 : 100;
      i32 a = c.Nk(20), b = c.Nk(45);
      if (age < 20) {
        a = c.Nk(F(age));
        b = c.Nk(45) + (20 - age) * 10;
      } else if (age > late) {
        a = c.Nk(F(late + 20 - age));
        b = c.Nk(45) + (age - late) * 5;
      }
      c.Put(a, b, R(40 * f3, 80, 40 * f3 + 39, 169), an, A2);
      break;
    }
    case kHeavyBulletVessaChargeOrbSmall:
    case kHeavyBulletVessaChargeOrbMedium:
    case kHeavyBulletVessaChargeOrbLarge: {
      const f32 fa = hb.kind == kHeavyBulletVessaChargeOrbSmall
                         ? 50.0f
                         : (hb.kind == kHeavyBulletVessaChargeOrbMedium ? 90.0f : 120.0f);
      const f32 fb = hb.kind == kHeavyBulletVessaChargeOrbSmall
                         ? 80.0f
                         : (hb.kind == kHeavyBulletVessaChargeOrbMedium ? 120.0f : 150.0f);
      i32 a = c.Nk(fa), b = c.Nk(fb);
      // While it waits the orb is at most 28 wide whatever its kind. Behave moves the age from 15
      // to 150, so the full size appears in the same update as the radius and damage.
      if (age < 15) {
        a = c.Nk(F(age * 2));
        b = c.Nk(fb) + (15 - age) * 4;
      }
      c.Put(a, b, R(60 * f3, 0, 60 * f3 + 59, 79), sh, A2);
      break;
    }
    default: break;
  }
}

// A mirror sends a Bullet back as her homing shot, from where the mirror is.
void Reflect(const HeavyBullet& hb, const Bullet& b) {
  // What the spawns need is copied first, because SpawnBullet adds to the bullets and b may be one
  // of them. The shot leaves along the mirror's own angle, whatever way the bullet came, and its
  // homing does the rest.
  const f32 angle = hb.angle;
  const f32 hbPos[2] = {hb.pos[0], hb.pos[1]};
  const f32 bPos[2] = {b.pos[0], b.pos[1]};
  const i32 owner = hb.owner;
  SpawnEffect(kEffectVessaFlare, angle, bPos, owner);
  SpawnBullet(kBulletVessaHomingShot, angle, hbPos, owner);
  PlaySoundEffect(SE_REFLECT);
}

// Only the two mirror kinds have a reflect entry; the absorber turns orbs within its own Behave.
const HeavyBulletKindRow kRows[] = {
    {.kind = kHeavyBulletVessaFloatingOrb, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kHeavyBulletVessaAbsorber, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kHeavyBulletVessaOrbitMirror, .behave = Behave, .impact = Hit, .draw = Draw, .reflect = Reflect},
    {.kind = kHeavyBulletVessaMirror, .behave = Behave, .impact = Hit, .draw = Draw, .reflect = Reflect},
    {.kind = kHeavyBulletVessaChargeOrbSmall, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kHeavyBulletVessaChargeOrbMedium, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kHeavyBulletVessaChargeOrbLarge, .behave = Behave, .impact = Hit, .draw = Draw},
};

}  // namespace heavy

namespace areas {

void Hit(const HitArea& h, const f32 pos[2], i32 c1, i32 c2) {
  const i32 o = h.owner & 1;
  const f32 a = h.angle;
  switch (h.kind) {
    case kHitAreaVessaBeam:
      SpawnEffect(kEffectSharedImpact, a, pos, o);
      SpawnSparks(c1 + 10, 5, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaVessaStrike:
      // The slash lies 36 to 144 degrees off the blow's angle, so it cuts across the blow and does
      // not run along it.
      SpawnEffect(kEffectVessaHitSlash, RandomFloat(kFifthPi, kFourFifthsPi) + a, pos, o);
      SpawnSparks(c1 + 10, 6, a, pos);
      PlaySoundEffect(SE_HIT_S);
      break;
    case kHitAreaVessaShockwave:
      // Two slashes with separate random angles mark this as a heavier hit than the strike.
      SpawnEffect(kEffectVessaHitSlash, RandomFloat(kFifthPi, kFourFifthsPi) + a, pos, o);
      SpawnEffect(kEffectVessaHitSlash, RandomFloat(kFifthPi, kFourFifthsPi) + a, pos, o);
      SpawnSparks(c1 + 10, 6, a, pos);
      PlaySoundEffect(SE_HIT_S2);
      break;
    case kHitAreaVessaAbsorberPulse:
      SpawnEffect(kEffectSharedImpact, a, pos, o);
      SpawnSparks(c1 + 20, 5, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    default: break;
  }
}

const HitAreaKindRow kRows[] = {
    {.kind = kHitAreaVessaStrike, .impact = Hit},
    {.kind = kHitAreaVessaShockwave, .impact = Hit},
    {.kind = kHitAreaVessaAbsorberPulse, .impact = Hit},
    {.kind = kHitAreaVessaBeam, .impact = Hit},
};

}  // namespace areas

namespace effects {

using namespace effect_steps;

void Step(size_t i, const EffectPlainStep& plain) {
  Effect& e = gEffects[i];
  switch (e.kind) {
    case kEffectVessaWave:
      // At 0.05 per update an alpha of 1 lasts 20 updates, the age at which the thickness in Draw
      // also reaches 0.
      e.alpha = e.alpha - 0.05f;
      GrowToThree(e);
      MoveEffect(e, plain.move);
      break;
    case kEffectVessaShockwave:
    case kEffectVessaShockwaveStrong: {
      e.alpha = e.alpha - 0.05f;
      GrowToThree(e);
      // The exact age gives one hit area per shockwave, placed before this update's move. The
      // effect is copied before the spawn and fetched again from gEffects for the move after it.
      if (e.age == 5) {
        const Effect c = e;
        const i32 h = SpawnHitArea(kHitAreaVessaShockwave, c.angle, c.pos, c.owner);
        if (c.kind == kEffectVessaShockwaveStrong && h >= 0 && static_cast<size_t>(h) < gHitAreas.size()) {
          gHitAreas[static_cast<size_t>(h)].knockSpeed = 14.0f;
        }
      }
      MoveEffect(gEffects[i], 10.0f);
      break;
    }
    default: break;
  }
}

void Draw(const Effect& e) {
  const i32 age = e.age;
  const EffectCells c(e);
  switch (e.kind) {
    case kEffectVessaHomingShotTrail: c.Put(c.item, R(380, 0, 439, 49), c.Kn(46), c.Kn(15), 0xFFFFFFFFu); break;
    case kEffectVessaOrbTrail: c.Put(c.item, R(380, 0, 439, 49), c.Kn(56), c.Kn(30), 0xFFFFFFFFu); break;
    case kEffectVessaWave:
      // Both parts meet at age 10, where 2 * (20 - 10) is 20, so the wave thins out without a
      // jump.
      c.Put(c.item, R(180, 50, 279, 79), c.Ks(50), age <= 10 ? c.Kn(20) : c.Kn(F(2 * (20 - age))), 0xFFFFFFFFu);
      break;
    case kEffectVessaHitSlash: c.Put(c.item, R(0, 170, 199, 199), c.OneMinus(300), c.Ks(80), c.W(255)); break;
    case kEffectVessaShockwave:
    case kEffectVessaShockwaveStrong:
      c.Put(c.item, R(150, 200, 429, 339), c.Ks(100), age <= 10 ? c.Kn(100) : c.Kn(F(7 * (20 - age))), 0xFFFFFFFFu);
      break;
    default: break;
  }
}

// The two trails and the slash have no step entry, so they change just through the scaled sizes in
// Draw.
const EffectKindRow kRows[] = {
    {.kind = kEffectVessaHomingShotTrail, .draw = Draw},
    {.kind = kEffectVessaOrbTrail, .draw = Draw},
    {.kind = kEffectVessaWave, .step = Step, .draw = Draw},
    {.kind = kEffectVessaHitSlash, .draw = Draw},
    {.kind = kEffectVessaShockwave, .step = Step, .draw = Draw},
    {.kind = kEffectVessaShockwaveStrong, .step = Step, .draw = Draw},
};

}  // namespace effects

}  // namespace

// The extern declaration in vessa.h makes this table visible to the descriptor in vessa.cpp; a
// const object is otherwise local to its file.
const FighterObjects kVessaObjects = {
    .bullets = bullets::kRows,
    .heavyBullets = heavy::kRows,
    .hitAreas = areas::kRows,
    .effects = effects::kRows,
};
