// Tova's objects: how the fighter's bullets, heavy bullets, hit areas and
// effects behave, what their hits show and sound, and how they are drawn; the
// rows tie them to their kinds.
#include "fighters/tova.h"

#include "battle/object_draw.h"
#include "fighters/object_common.h"

namespace {

using namespace objdraw;

namespace bullets {

using namespace bullet_steps;

// Tova's rings, one turning each way.
void TovaRing(size_t i, f32 turn) {
  // A ring goes by its age: straight until 50, curving by turn at ages 51 to 299, then straight
  // again. The curve has 249 steps, so a turn of 0.01 adds up to about 2.49 radians, or 143
  // degrees.
  Bullet& b = B(i);
  if (b.age == 10) {
    // Until age 10 the ring has whatever hit shape its spawn gave it; these writes replace two of
    // the three values and leave index 2 alone.
    b.hitShape[1] = 4.0f;
    b.hitShape[0] = 15.0f;
  }
  if (b.age == 50) b.speedDelta = 0.2f;
  if (b.age > 50 && b.age < 300) {
    b.angle = b.angle + turn;
    b.shapeAngle = b.angle;
  }
  // Nothing caps this sum, so from age 50 the ring gains 0.2 per update, 10 in 50 updates, and
  // goes on gaining after the curve has ended.
  b.speed = b.speed + b.speedDelta;
  // Outside the arena the ring loses its hit shape but is not removed here. Zeroing index 0 also
  // makes this test fail from then on, and a ring that comes back in does not get its shape back.
  if (b.hitShape[0] > 0.0f && IsOutsideArena(b.pos)) {
    b.hitShape[2] = 0.0f;
    b.hitShape[0] = 0.0f;
    b.hitShape[1] = 0.0f;
  }
}

bool Behave(size_t i) {
  Bullet& b = B(i);
  const i32 age = b.age;
  switch (b.kind) {
    case kBulletTovaRing: TovaRing(i, 0.01f); return false;
    case kBulletTovaRingReversed: TovaRing(i, -0.01f); return false;
    case kBulletTovaHoverOrb:
    case kBulletTovaHoverOrbAlt:
      // Until age 200 the orb steers toward its own owner and so stays near the fighter; from 200
      // to 299 it steers toward the opponent at half that turn rate. From 300 neither branch runs,
      // and it keeps its last angle and speed.
      if (age < 200) {
        const f32 a = DirectionToPlayer(b.owner, b.pos[0], b.pos[1]);
        TurnAngleToward(&b.angle, a, 0.08f);
        b.shapeAngle = b.angle;
      } else if (age < 300) {
        // A gain of 0.1 over these 100 updates adds 10 at most, so an orb that enters below speed
        // 6 does not reach 16.
        if (b.speed < 16.0f) b.speed = b.speed + 0.1f;
        b.hitShape[2] = 15.0f;
        const f32 a = DirectionToPlayer(OpponentOf(b.owner), b.pos[0], b.pos[1]);
        TurnAngleToward(&b.angle, a, 0.04f);
        b.shapeAngle = b.angle;
      }
      SetKnocksBackInCombo(i, 150);
      return false;
    case kBulletTovaSpinningBall:
      // Here shapeAngle spins on its own while angle steers the flight, unlike the orbs above,
      // which copy one to the other as they turn.
      b.shapeAngle = b.shapeAngle + 0.1f;
      WrapAngleAbove(&b.shapeAngle);
      if (age < 300) {
        // For this kind speedDelta is the ball's size, not an acceleration, and a bigger ball has
        // a lower top speed: size 1 gives 6.2, size 2 gives 4.4. The hit radius below and Draw
        // read the same value, so a change to it alters pace, reach and picture together.
        if (b.speed < 8.0f - 1.8f * b.speedDelta) b.speed = b.speed + 0.05f;
        const f32 a = DirectionToPlayer(OpponentOf(b.owner), b.pos[0], b.pos[1]);
        TurnAngleToward(&b.angle, a, 0.03f);
      }
      // At ages divisible by 5 the ball lays a hit area whose radius is 50 times its size. If the
      // lookup gives null, that pulse gets no radius from here. Clearing grazed on the same beat
      // lets the ball be grazed again.
      if (age % 5 == 0) {
        HitArea* h = HitAreaFromIndex(HitAreaAt(i, kHitAreaTovaSpinningBall));
        Bullet& bb = B(i);
        if (h) h->hitShape[2] = bb.speedDelta * 50.0f;
        bb.grazed = 0;
      }
      return false;
    default: return false;
  }
}

void Hit(const Bullet& b, const f32 hitPos[2]) {
  // Rings and orbs show their impact at the bullet's centre. The ball uses the touch point, since
  // the centre of a large ball can lie far from where it met its target.
  const f32 target[2] = {hitPos[0], hitPos[1]};
  const i32 primary = OwnerSparkColour(b.owner, 0) + 10;
  const i32 secondary = OwnerSparkColour(b.owner, 1) + 10;
  const f32 a = b.angle;
  switch (b.kind) {
    case kBulletTovaRing:
    case kBulletTovaHoverOrb:
      Impact(kEffectSharedImpactAlt, a, b.pos, primary, 10, a, b.pos, b.owner, SE_DAMAGE);
      break;
    case kBulletTovaRingReversed:
    case kBulletTovaHoverOrbAlt:
      Impact(kEffectSharedImpact, a, b.pos, secondary, 10, a, b.pos, b.owner, SE_DAMAGE);
      break;
    case kBulletTovaSpinningBall:
      SpawnEffect(kEffectSharedImpact, a, target, b.owner);
      SpawnSparks(primary, 5, a, target);
      SpawnSparks(secondary, 5, a, target);
      PlaySoundEffect(SE_DAMAGE);
      break;
    default: break;
  }
}

void Draw(const Bullet& bu) {
  const i32 t = bu.age;
  const f32 s = bu.speedDelta;
  const BulletCells c(bu);
  switch (bu.kind) {
    case kBulletTovaRing: c.One(R(0, 0, 47, 47), 30, 30); break;
    case kBulletTovaRingReversed: c.One(R(48, 0, 95, 47), 30, 30); break;
    case kBulletTovaHoverOrb:
    case kBulletTovaHoverOrbAlt: {
      const LunaRect src = bu.kind == kBulletTovaHoverOrb ? R(0, 48, 47, 95) : R(48, 48, 95, 95);
      // The picture doubles in size at 200, the same age at which Behave turns the orb on the
      // opponent and sets its radius. Keep the two thresholds equal, or the picture will no longer
      // show when the orb changes.
      if (t >= 200)
        c.One(src, 40, 40);
      else
        c.One(src, 20, 20, 200);
      break;
    }
    // The size in speedDelta scales the picture just as it scales the hit radius in Behave, so the
    // two keep their proportion.
    case kBulletTovaSpinningBall: c.One(R(0, 96, 159, 255), 120.0f * s, 120.0f * s); break;
    default: break;
  }
}

const BulletKindRow kRows[] = {
    {.kind = kBulletTovaRing, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletTovaRingReversed, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletTovaHoverOrb, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletTovaHoverOrbAlt, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletTovaSpinningBall, .behave = Behave, .impact = Hit, .draw = Draw},
};

}  // namespace bullets

namespace heavy {

using namespace heavy_steps;

// Four hit areas around the rotor: kind a ahead and behind, b to the sides.
void Cross(size_t i, i32 a, i32 b) {
  // The heavy bullet is copied, so the four spawns cannot change what the loop reads. With
  // shapeAngle 0 the offsets are 20 ahead, 20 behind and 20 to either side; the order of turns
  // matters, as the first two take kind a and the last two kind b.
  const HeavyBullet h = H(i);
  const f32 turns[4] = {h.shapeAngle, h.shapeAngle + kPi, h.shapeAngle + kHalfPi, h.shapeAngle - kHalfPi};
  for (int k = 0; k < 4; ++k) {
    f32 v[2] = {20.0f, 0.0f};
    // The hit area keeps the turn as its angle: its tests find it remembered.
    RotateVectorBy(v, CosSinOf(turns[k]));
    const f32 p[2] = {h.pos[0] + v[0], h.pos[1] + v[1]};
    SpawnHitArea(k < 2 ? a : b, turns[k], p, h.owner);
  }
}

void TovaRotor(size_t i, f32 spin, f32 turn) {
  HeavyBullet& h = H(i);
  if (h.speed < 40.0f) h.speed = h.speed + 2.0f;
  h.shapeAngle = h.shapeAngle + spin;
  h.angle = h.angle + turn;
  // The sign of spin picks the wrap: a growing angle can leave its range only at the top, a
  // falling one only at the bottom. So turn must have the same sign as spin, as it does in both
  // calls from Behave.
  if (spin > 0.0f) {
    WrapAngleAbove(&h.shapeAngle);
    WrapAngleAbove(&h.angle);
  } else {
    WrapAngleBelow(&h.shapeAngle);
    WrapAngleBelow(&h.angle);
  }
  // Orbit runs last so that it works with this update's speed and angle.
  Orbit(i);
}

void TovaWideRotor(size_t i, f32 spin, f32 turn) {
  // Takes the same steps as TovaRotor but lets speed rise to 80: from 0, at 2 per update, that
  // takes 40 updates.
  HeavyBullet& h = H(i);
  if (h.speed < 80.0f) h.speed = h.speed + 2.0f;
  h.shapeAngle = h.shapeAngle + spin;
  h.angle = h.angle + turn;
  if (spin > 0.0f) {
    WrapAngleAbove(&h.shapeAngle);
    WrapAngleAbove(&h.angle);
  } else {
    WrapAngleBelow(&h.shapeAngle);
    WrapAngleBelow(&h.angle);
  }
  Orbit(i);
}

bool Behave(size_t i) {
  HeavyBullet& h = H(i);
  const i32 age = h.age;
  switch (h.kind) {
    case kHeavyBulletTovaFallingStar:
      // At 0.04 per update a star thrown level needs about 40 updates to come round to -kHalfPi.
      TurnAngleToward(&h.angle, -kHalfPi, 0.04f);
      if (h.speed < 20.0f) h.speed = h.speed + 0.15f;
      h.shapeAngle = h.shapeAngle + 0.1f;
      WrapAngleAbove(&h.shapeAngle);
      Move(i);
      // From age 11 a damage under 100 is raised to 150, and again whenever it drops below 100, so
      // a low starting value lasts just for the first updates.
      if (h.damage < 100 && age > 10) h.damage = 150;
      return false;
    case kHeavyBulletTovaRotor:
    case kHeavyBulletTovaRotorReversed:
      if (h.kind == kHeavyBulletTovaRotor) {
        TovaRotor(i, 0.5f, 0.12f);
      } else {
        TovaRotor(i, -0.5f, -0.12f);
      }
      // True ends the rotor. Draw shrinks it from 20 on and would reach size 0 at this age.
      if (age == 30) return true;
      if (age < 20) {
        // Both branches lay the same cross, so the blades are drawn on each update up to 19, but
        // the kinds that have an impact come just at ages 0, 6, 12 and 18. The Picture kinds have
        // no impact in the areas rows.
        if (age % 6 == 0) {
          Cross(i, kHitAreaTovaRotorFront, kHitAreaTovaRotorSide);
        } else {
          Cross(i, kHitAreaTovaRotorFrontPicture, kHitAreaTovaRotorSidePicture);
        }
      }
      return false;
    case kHeavyBulletTovaBoomerang:
      // For the boomerang speedDelta is the turn per update, which bends its path.
      h.angle = h.angle + h.speedDelta;
      if (h.angle > kPi) h.angle = h.angle - kPi;
      if (h.angle < -kPi) h.angle = h.angle + kPi;
      // Speed falls through zero to about -12, and a negative speed carries the boomerang
      // backwards along its angle: thrown at 10, it stops after 50 updates and then returns. This
      // case has no age at which it ends.
      if (h.speed > -12.0f) h.speed = h.speed - 0.2f;
      h.shapeAngle = h.shapeAngle - 0.5f;
      WrapAngleBelow(&h.shapeAngle);
      Move(i);
      if (age > 5) {
        if (age % 8 == 0) {
          Cross(i, kHitAreaTovaRotorFront, kHitAreaTovaRotorSide);
        } else {
          Cross(i, kHitAreaTovaRotorFrontPicture, kHitAreaTovaRotorSidePicture);
        }
      }
      return false;
    case kHeavyBulletTovaWideRotor:
    case kHeavyBulletTovaWideRotorReversed:
      if (h.kind == kHeavyBulletTovaWideRotor) {
        TovaWideRotor(i, 0.3f, 0.08f);
      } else {
        TovaWideRotor(i, -0.3f, -0.08f);
      }
      if (age == 70) return true;
      // The hitting crosses come at ages 12, 18 and so on up to 48, seven in all. At 50 the
      // crosses have stopped and Draw begins to shrink the rotor until its end at 70.
      if (age > 10 && age < 50) {
        if (age % 6 == 0) {
          Cross(i, kHitAreaTovaRotorFront, kHitAreaTovaRotorSide);
        } else {
          Cross(i, kHitAreaTovaRotorFrontPicture, kHitAreaTovaRotorSidePicture);
        }
      }
      return false;
    default: return false;
  }
}

void Hit(const HeavyBullet& h, const f32 hitPos[2]) {
  const f32 hit[2] = {hitPos[0], hitPos[1]};
  switch (h.kind) {
    case kHeavyBulletTovaFallingStar:
      SpawnEffect(kEffectSharedExplosion, 0.0f, h.pos, h.owner);
      SpawnSparks(21, 10, 0.0f, hit);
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
    case kHeavyBulletTovaFallingStar: c.Put(c.Nk(35), c.Nk(15), R(100, 0, 169, 29), sh, A1); break;
    case kHeavyBulletTovaRotor:
    case kHeavyBulletTovaRotorReversed: {
      // The factor 4 makes the shrink start at full size: at age 20 it gives 40, at 29 it gives 4.
      // A change to the end age in Behave needs a new factor here.
      const i32 a = age >= 20 ? c.Nk(F((30 - age) * 4)) : c.Nk(40);
      c.Put(a, a, R(170, 0, 239, 69), sh, A1);
      break;
    }
    case kHeavyBulletTovaBoomerang: c.Put(c.Nk(40), c.Nk(40), R(170, 0, 239, 69), sh, A1); break;
    case kHeavyBulletTovaWideRotor:
    case kHeavyBulletTovaWideRotorReversed: {
      // Same idea over 20 updates: 40 at age 50, 2 at age 69.
      const i32 a = age >= 50 ? c.Nk(F((70 - age) * 2)) : c.Nk(40);
      c.Put(a, a, R(170, 0, 239, 69), sh, A1);
      break;
    }
    default: break;
  }
}

// The rotors and the boomerang have no impact entry, because their blows land through the hit
// areas laid by Cross and are shown by areas::Hit.
const HeavyBulletKindRow kRows[] = {
    {.kind = kHeavyBulletTovaFallingStar, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kHeavyBulletTovaRotor, .behave = Behave, .draw = Draw},
    {.kind = kHeavyBulletTovaRotorReversed, .behave = Behave, .draw = Draw},
    {.kind = kHeavyBulletTovaBoomerang, .behave = Behave, .draw = Draw},
    {.kind = kHeavyBulletTovaWideRotor, .behave = Behave, .draw = Draw},
    {.kind = kHeavyBulletTovaWideRotorReversed, .behave = Behave, .draw = Draw},
};

}  // namespace heavy

namespace areas {

void Hit(const HitArea& h, const f32 pos[2], i32 c1, i32 c2) {
  // Masking the owner gives 0 or 1, which keeps both gPlayers[o] and gPlayers[1 - o] in range.
  const i32 o = h.owner & 1;
  const f32 a = h.angle;
  switch (h.kind) {
    case kHitAreaTovaRotorFront:
      SpawnEffect(kEffectSharedImpact, a, pos, o);
      SpawnSparks(c1 + 10, 5, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaTovaSpinningBall:
      SpawnEffect(kEffectSharedImpact, a, pos, o);
      SpawnSparks(c2 + 20, 6, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaTovaNova:
      SpawnSparks(c1 + 20, 30, a, pos);
      PlaySoundEffect(SE_DON);
      break;
    case kHitAreaTovaRotorSide:
      SpawnEffect(kEffectSharedImpactAlt, a, pos, o);
      SpawnSparks(c2 + 10, 5, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaTovaBurst:
    case kHitAreaTovaBurstRecoil: {
      SpawnSparks(22, 10, 0.0f, pos);
      if (h.kind == kHitAreaTovaBurstRecoil) {
        // The six explosions scatter within 30 of the area's centre, not of the touch point. Their
        // ages start at 0, -5 and so on down to -25, so that they go off one after another; a
        // negative index means there is no effect to set back.
        for (i32 i = 0; i < 6; ++i) {
          f32 p[2];
          f32 dx = RandomFloat(-30.0f, 30.0f);
          f32 dy = RandomFloat(-30.0f, 30.0f);
          p[0] = h.pos[0] + dx;
          p[1] = h.pos[1] + dy;
          i32 e = SpawnEffect(kEffectSharedExplosion, a, p, o);
          if (e >= 0) gEffects[e].age = -5 * i;
        }
      }
      // The streaks spread from the opponent's position. Their base angles are 60 degrees apart
      // and the jitter is about 17 degrees either way, so neighbouring streaks cannot cross over.
      const PlayerRecord& victim = gPlayers[1 - o];
      f32 vp[2] = {victim.x, victim.y};
      for (i32 i = 0; i < 6; ++i) {
        f32 ang = RandomFloat(-0.3f, 0.3f) + static_cast<f32>(i) * (1.0f / 6.0f) * kTwoPi;
        SpawnEffect(kEffectSharedStreak, ang, vp, o);
      }
      if (h.kind == kHitAreaTovaBurst) {
        PlaySoundEffect(SE_HIT);
      } else {
        // The recoil kind also throws its own user: the owner goes into the hit state with the
        // timer at 0, and is sent off at speed 10 along the line from the area's centre to the
        // fighter.
        PlayerRecord& me = gPlayers[o];
        me.state = PSTATE_HIT;
        me.stateTimer = 0;
        f64 away = Atan2(me.y - h.pos[1], me.x - h.pos[0]);
        me.aim = static_cast<f32>(away);
        me.moveAngle = away;
        me.moveSpeed = 10.0;
        WrapAngleD(&me.moveAngle);
        PlaySoundEffect(SE_DON);
      }
      break;
    }
    // The row still names Hit for this kind, and the empty case is what keeps its hit without
    // effect or sound.
    case kHitAreaTovaSilentBurst: break;
    default: break;
  }
}

bool Picture(const HitArea& h, f32 k, HitAreaPicture* out) {
  // Only the ball picture follows the area's own scale; the rotor pictures use k alone and keep
  // their size whatever scale the area has.
  const f32 ks = k * h.scale;
  switch (h.kind) {
    case kHitAreaTovaBallPicture:
      out->width = ks * 120.0f;
      out->height = ks * 120.0f;
      out->src = {0, 96, 159, 255};
      break;
    case kHitAreaTovaRotorFront:
    case kHitAreaTovaRotorFrontPicture:
      out->width = k * 30.0f;
      out->height = k * 30.0f;
      out->src = {47, 0, 1, 47};
      break;
    case kHitAreaTovaRotorSide:
    case kHitAreaTovaRotorSidePicture:
      out->width = k * 30.0f;
      out->height = k * 30.0f;
      out->src = {95, 0, 49, 47};
      break;
    // False means the kind has no picture, and out is left unwritten, so its contents count only
    // after true.
    default: return false;
  }
  return true;
}

const HitAreaKindRow kRows[] = {
    {.kind = kHitAreaTovaSpinningBall, .impact = Hit, .flags = HIT_AREA_ROW_SMALL_GAUGE},
    {.kind = kHitAreaTovaBallPicture, .picture = Picture},
    {.kind = kHitAreaTovaNova, .impact = Hit},
    {.kind = kHitAreaTovaRotorFront, .impact = Hit, .picture = Picture},
    {.kind = kHitAreaTovaRotorFrontPicture, .picture = Picture},
    {.kind = kHitAreaTovaRotorSide, .impact = Hit, .picture = Picture},
    {.kind = kHitAreaTovaRotorSidePicture, .picture = Picture},
    {.kind = kHitAreaTovaBurst, .impact = Hit},
    {.kind = kHitAreaTovaBurstRecoil, .impact = Hit},
    {.kind = kHitAreaTovaSilentBurst, .impact = Hit},
};

}  // namespace areas

namespace effects {

using namespace effect_steps;

void Step(size_t i, const EffectPlainStep& plain) {
  Effect& e = gEffects[i];
  switch (e.kind) {
    case kEffectTovaRingBloom:
    case kEffectTovaBallBloom:
      // An alpha of 1 is used up in 50 updates.
      e.alpha = e.alpha - 0.02f;
      // The bloom opens quickly and then slows: below 0.8 it grows by 0.1, from there by 0.05
      // without a limit, so the fade has to end it.
      e.size = e.size + (e.size < 0.8f ? 0.1f : 0.05f);
      break;
    default: break;
  }
}

void Draw(const Effect& e) {
  const EffectCells c(e);
  switch (e.kind) {
    case kEffectTovaHalo: c.PutAt(c.ring, R(240, 0, 439, 199), c.Ks(800), c.Ks(100), c.W(255), 0); break;
    case kEffectTovaRingBloom: c.PutAt(c.ring, R(240, 0, 439, 199), c.Ks(600), c.Ks(600), c.W(200), 0); break;
    case kEffectTovaBallBloom: c.PutAt(c.item, R(0, 286, 99, 385), c.Ks(500), c.Ks(500), c.W(200), 0); break;
    default: break;
  }
}

// The halo has no step entry, so the fading and growing in Step do not apply to it.
const EffectKindRow kRows[] = {
    {.kind = kEffectTovaHalo, .draw = Draw},
    {.kind = kEffectTovaRingBloom, .step = Step, .draw = Draw},
    {.kind = kEffectTovaBallBloom, .step = Step, .draw = Draw},
};

}  // namespace effects

}  // namespace

const FighterObjects kTovaObjects = {
    .bullets = bullets::kRows,
    .heavyBullets = heavy::kRows,
    .hitAreas = areas::kRows,
    .effects = effects::kRows,
};
