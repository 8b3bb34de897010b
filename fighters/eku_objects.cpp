// Eku's objects: how the fighter's bullets, heavy bullets, hit areas and
// effects behave, what their hits show and sound, and how they are drawn; the
// rows tie them to their kinds.
#include "fighters/eku.h"

#include "battle/object_draw.h"
#include "fighters/object_common.h"

namespace {

using namespace objdraw;

namespace bullets {

using namespace bullet_steps;

// The shots only leave trails here and do not change their own motion. The blast trail is a
// carrier: its row has no impact and no draw, and what it shows are the small blasts it spawns
// every third tick.
bool Behave(size_t i) {
  Bullet& b = B(i);
  const i32 age = b.age;
  switch (b.kind) {
    case kBulletEkuShot: EffectAt(i, kEffectMirelaDashShotTrail); return false;
    case kBulletEkuHugeShot:
      EffectAt(i, kEffectMirelaShotTrail);
      if (age % 4 == 0) EffectAt(i, kEffectEkuShotTrail);
      return false;
    case kBulletEkuBlastTrail:
      if (age % 3 == 0) {
        f32 v[2];
        v[0] = RandomFloat(-20.0f, 20.0f);
        // The sideways reach widens with age, 0 to 72 at age 9, and the sign swaps on each spawn:
        // age 9 keeps it positive, age 12 makes it negative. The blasts thus open out as a wedge
        // on both sides.
        v[1] = RandomFloat(0.0f, static_cast<f32>(age * 8));
        if ((age / 3) % 2 == 0) v[1] = -v[1];
        const Bullet bb = B(i);
        // The offset was built for a bullet at angle 0; turning it puts the first part along the
        // bullet's angle and the second across it.
        RotateVector(v, bb.angle);
        const f32 p[2] = {bb.pos[0] + v[0], bb.pos[1] + v[1]};
        SpawnEffect(kEffectEkuSmallBlast, 0.0f, p, bb.owner);
      }
      return false;
    default: return false;
  }
}

// Effect and sparks are both placed at the bullet's own position, not at hitPos.
void Hit(const Bullet& b, const f32 hitPos[2]) {
  const i32 primary = OwnerSparkColour(b.owner, 0) + 10;
  const f32 a = b.angle;
  switch (b.kind) {
    case kBulletEkuShot: Impact(kEffectSharedImpact, a, b.pos, primary, 15, a, b.pos, b.owner, SE_DAMAGE); break;
    case kBulletEkuHugeShot: Impact(kEffectSharedImpact, a, b.pos, primary, 20, a, b.pos, b.owner, SE_DAMAGE); break;
    default: break;
  }
}

// Both shots share one picture cell; the huge shot is the same cell at twice the width and height.
void Draw(const Bullet& bu) {
  const BulletCells c(bu);
  const LunaRect shot = R(0, 0, 63, 23);
  switch (bu.kind) {
    case kBulletEkuShot: c.One(shot, 40, 20); break;
    case kBulletEkuHugeShot: c.One(shot, 80, 40); break;
    default: break;
  }
}

const BulletKindRow kRows[] = {
    {.kind = kBulletEkuShot, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletEkuHugeShot, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletEkuBlastTrail, .behave = Behave},
};

}  // namespace bullets

namespace heavy {

using namespace heavy_steps;

// The storm field never calls Move, so it stays where it was spawned. The other kinds set their
// speed first, then move, then test the arena with the new position; on leaving it they call Burst
// before returning true.
bool Behave(size_t i) {
  HeavyBullet& h = H(i);
  const i32 age = h.age;
  switch (h.kind) {
    case kHeavyBulletEkuStormField:
      // From age 20 to 399 a new area is laid every tick, and the two kinds alternate in pairs of
      // ticks: 20 and 21 give the first, 22 and 23 the other.
      if (age >= 20 && age < 400) {
        const i32 kind = (age / 2) % 2 == 0 ? kHitAreaEkuStorm : kHitAreaEkuStormAlt;
        const f32 a = RandomFloat(-kPi, kPi);
        const HeavyBullet c = H(i);
        HitArea* area = HitAreaFromIndex(SpawnHitArea(kind, a, c.pos, c.owner));
        // The spawn can yield no area, hence the null test. Ages divisible by 4 always fall on
        // kHitAreaEkuStorm, so the alternate kind keeps its own hit shape.
        if (area && age % 4 == 0) area->hitShape[0] = 70.0f;
      }
      // Tied to Draw, which shrinks the field by 430 - age after age 400; a later end needs that
      // formula changed too, or the size would run to zero and below.
      if (age == 420) return true;
      return false;
    case kHeavyBulletEkuBomb:
      // Three phases: brake while turning strongly, speed up while turning weakly, then fly
      // straight from age 40 at whatever speed was reached. From speed 2 at age 20, sixteen steps
      // of 0.5 reach the limit of 10.
      if (age < 20) {
        if (h.speed > 2.0f) h.speed = h.speed - 1.0f;
        HomeAt(i, 0.05f);
      } else if (age < 40) {
        if (h.speed < 10.0f) h.speed = h.speed + 0.5f;
        HomeAt(i, 0.02f);
      }
      // Homing changes angle only, while Draw turns the sprite by shapeAngle, so the two are
      // matched again every tick.
      h.shapeAngle = h.angle;
      Move(i);
      EffectAt(i, kEffectSharedTrailPuff);
      if (IsOutsideArena(H(i).pos)) {
        Burst(i);
        return true;
      }
      return false;
    case kHeavyBulletEkuSmallBomb:
      // Same braking as the bomb but without homing, and the speeding up has no age limit: from 2
      // it takes about 40 ticks to reach 10.
      if (age < 20) {
        if (h.speed > 2.0f) h.speed = h.speed - 1.0f;
      } else {
        if (h.speed < 10.0f) h.speed = h.speed + 0.2f;
      }
      Move(i);
      if (age % 2 == 0) EffectAt(i, kEffectSharedTrailPuff);
      if (IsOutsideArena(H(i).pos)) {
        Burst(i);
        return true;
      }
      return false;
    case kHeavyBulletEkuRocket: {
      if (h.speed < 16.0f) h.speed = h.speed + 0.25f;
      Move(i);
      EffectAt(i, kEffectSharedTrailPuff);
      // Copied after Move, so the exhaust and the arena test both use this tick's position.
      const HeavyBullet c = H(i);
      // The exhaust sits 30 behind the centre, opposite to shapeAngle: at angle 0 its x is the
      // rocket's x minus 30.
      const f32 p[2] = {c.pos[0] - CosTimes(c.shapeAngle, 30.0f), c.pos[1] - SinTimes(c.shapeAngle, 30.0f)};
      const i32 exhaust = (age / 2) % 2 == 0 ? kHitAreaEkuRocketExhaust : kHitAreaEkuRocketExhaustAlt;
      SpawnHitArea(exhaust, c.shapeAngle, p, c.owner);
      if (IsOutsideArena(c.pos)) {
        Burst(i);
        return true;
      }
      return false;
    }
    default: return false;
  }
}

// The explosions are more than show: Step makes the blast effects spawned for bombs and rocket lay
// hit areas of their own, so the danger outlasts the bullet.
void Hit(const HeavyBullet& h, const f32 hitPos[2]) {
  switch (h.kind) {
    case kHeavyBulletEkuStormField:
      SpawnEffect(kEffectSharedExplosion, 0.0f, h.pos, h.owner);
      PlaySoundEffect(SE_BOMB);
      break;
    case kHeavyBulletEkuBomb:
    case kHeavyBulletEkuSmallBomb:
      SpawnEffect(kEffectEkuBlast, 0.0f, h.pos, h.owner);
      PlaySoundEffect(SE_BOMB);
      break;
    case kHeavyBulletEkuRocket:
      SpawnEffect(kEffectEkuBigBlast, 0.0f, h.pos, h.owner);
      StartScreenFlash();
      PlaySoundEffect(SE_DON);
      break;
    default: break;
  }
}

void Draw(const HeavyBullet& hb) {
  const i32 age = hb.age;
  const HeavyCells c(hb);
  const i32 f3 = (age / 3) % 3;
  const i32 f4 = (age / 3) % 4;
  const f32 sh = hb.shapeAngle;
  switch (hb.kind) {
    case kHeavyBulletEkuStormField: {
      // Grows from 10 at age 0 to 30 at age 20, which is when Behave starts laying areas, holds 30
      // through age 400, then shrinks, down to 11 at age 419.
      const i32 a = age < 20 ? c.Nk(F(age + 10)) : (age > 400 ? c.Nk(F(430 - age)) : c.Nk(30));
      // A strip of four cells, each 50 wide and shown for three ticks: at age 7, f4 is 2 and the
      // cell spans x 100 to 149.
      c.Put(a, a, R(50 * f4, 100, 50 * f4 + 49, 149), sh, A1);
      break;
    }
    case kHeavyBulletEkuBomb: c.Put(c.Nk(40), c.Nk(40), R(50 * f4, 150, 50 * f4 + 49, 199), sh, A1); break;
    case kHeavyBulletEkuSmallBomb: c.Put(c.Nk(25), c.Nk(15), R(400, 30 * f3, 449, 30 * f3 + 29), sh, A1); break;
    case kHeavyBulletEkuRocket: c.Put(c.Nk(40), c.Nk(25), R(0, 30, 79, 79), sh, A1); break;
    default: break;
  }
}

const HeavyBulletKindRow kRows[] = {
    {.kind = kHeavyBulletEkuStormField, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kHeavyBulletEkuBomb, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kHeavyBulletEkuSmallBomb, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kHeavyBulletEkuRocket, .behave = Behave, .impact = Hit, .draw = Draw},
};

}  // namespace heavy

namespace areas {

void Hit(const HitArea& h, const f32 pos[2], i32 c1, i32 c2) {
  // Masked to 0 or 1 because 1 - o indexes the players below.
  const i32 o = h.owner & 1;
  const f32 a = h.angle;
  switch (h.kind) {
    case kHitAreaEkuStorm:
    case kHitAreaEkuStormAlt:
    case kHitAreaEkuBeamWide:
    case kHitAreaEkuBeamNarrow:
      SpawnEffect(kEffectSharedImpact, a, pos, o);
      SpawnSparks(c1 + 10, 5, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    // Listed to make plain that exhaust contact has no effect, sparks or sound.
    case kHitAreaEkuRocketExhaust:
    case kHitAreaEkuRocketExhaustAlt: break;
    case kHitAreaEkuBlast:
      SpawnSparks(c1 + 10, 5, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaEkuPull: {
      const PlayerRecord& victim = gPlayers[1 - o];
      f32 vp[2] = {victim.x, victim.y};
      // The explosion is centred on the pulled player, while the sparks stay at the contact point.
      SpawnEffect(kEffectSharedExplosion, a, vp, o);
      SpawnSparks(21, 4, 0.0f, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    }
    default: break;
  }
}

// Returns false, with out untouched, for a kind that has no picture; the blast and pull areas are
// seen only through their effects. Sizes built on ks follow the area's own scale, those on k alone
// do not, so scale thins a beam without shortening it.
bool Picture(const HitArea& h, f32 k, HitAreaPicture* out) {
  const f32 ks = k * h.scale;
  switch (h.kind) {
    case kHitAreaEkuStorm:
      out->width = ks * 140.0f;
      out->height = ks * 140.0f;
      out->src = {200, 100, 299, 199};
      break;
    case kHitAreaEkuStormAlt:
      out->width = ks * 140.0f;
      out->height = ks * 140.0f;
      out->src = {300, 100, 399, 199};
      break;
    case kHitAreaEkuRocketExhaust:
      out->width = k * 40.0f;
      out->height = ks * 25.0f;
      out->src = {400, 190, 479, 229};
      out->alpha = 150;
      break;
    case kHitAreaEkuRocketExhaustAlt:
      out->width = k * 35.0f;
      out->height = k * 35.0f;
      out->src = {400, 190, 479, 229};
      out->alpha = 200;
      break;
    case kHitAreaEkuBeamWide:
      out->width = k * 1200.0f;
      out->height = ks * 160.0f;
      out->src = {0, 200, 299, 229};
      // Alpha 0.5 gives 100. If the conversion fails the beam is drawn with alpha 0 instead of an
      // unset value.
      if (!TruncInt(h.alpha * 200.0f, &out->alpha)) out->alpha = 0;
      break;
    case kHitAreaEkuBeamNarrow:
      out->width = k * 1200.0f;
      out->height = ks * 140.0f;
      out->src = {0, 230, 299, 259};
      if (!TruncInt(h.alpha * 250.0f, &out->alpha)) out->alpha = 0;
      break;
    default: return false;
  }
  return true;
}

const HitAreaKindRow kRows[] = {
    {.kind = kHitAreaEkuStorm, .impact = Hit, .picture = Picture},
    {.kind = kHitAreaEkuStormAlt, .impact = Hit, .picture = Picture},
    {.kind = kHitAreaEkuBlast, .impact = Hit},
    {.kind = kHitAreaEkuPull, .impact = Hit},
    {.kind = kHitAreaEkuRocketExhaust, .impact = Hit, .picture = Picture},
    {.kind = kHitAreaEkuRocketExhaustAlt, .impact = Hit, .picture = Picture},
    {.kind = kHitAreaEkuBeamWide, .impact = Hit, .picture = Picture},
    {.kind = kHitAreaEkuBeamNarrow, .impact = Hit, .picture = Picture},
};

}  // namespace areas

namespace effects {

using namespace effect_steps;

// A blast that fades after age 30 and lays hit areas early.
void Blast(size_t i, i32 every, bool wide) {
  Effect& e = gEffects[i];
  // Starts at age 31; an alpha of 1.0 would be used up in about 20 ticks.
  if (e.age > 30) {
    e.alpha = e.alpha - 0.05f;
    e.size = e.size - 0.02f;
  }
  // With every at 7 the areas come at ages 0, 7 and 14; with 5, at 0, 5, 10 and 15.
  if (e.age < 20 && e.age % every == 0) {
    const Effect c = e;
    const i32 h = SpawnHitArea(kHitAreaEkuBlast, c.angle, c.pos, c.owner);
    // The spawn may return an index that names no area, so it is checked before the shape is
    // written.
    if (wide && h >= 0 && static_cast<size_t>(h) < gHitAreas.size()) {
      gHitAreas[static_cast<size_t>(h)].hitShape[2] = 100.0f;
    }
  }
}

// The big blast: streaks, growth, the pull on both players, the fade.
void EkuPull(size_t i) {
  if (gEffects[i].age < 6) {
    for (int k = 0; k < 6; ++k) {
      const i32 n = RandomInt(0, 100);
      const f32 r = RandomFloat(0.0f, kHalfPi);
      // A copy: the streaks are appended to this same list.
      const Effect c = gEffects[i];
      // Each k starts a quarter turn further on, with a random spread inside that quarter. Six
      // streaks over four quarters means k 4 and 5 fall again on the first two.
      SpawnEffect(n < 50 ? kEffectSharedStreak : kEffectSharedStreakFast, r + static_cast<f32>(k) * 0.25f * kTwoPi,
                  c.pos, c.owner);
    }
  }
  // Taken only after the loop, since appending to the list can move its elements and leave an
  // earlier reference dangling.
  Effect& e = gEffects[i];
  if (e.age < 10) {
    e.size = e.size + 0.1f;
    if (e.size >= 1.0f) e.size = 1.0f;
  }
  if (e.age < 60 && e.age % 5 == 0) {
    const Effect c = e;
    // The angle from blast to player plus half a turn points back at the blast. For a player
    // straight to the right, 0 becomes pi, which is leftward.
    const f32 a0 = AngleOf(gPlayers[1].y - c.pos[1], gPlayers[1].x - c.pos[0]) + kPi;
    // One area per owner, because a hit area's victim is the player other than its owner (see
    // Hit). Owner 0 reaches player 1 and owner 1 reaches player 0, so the one who fired is pulled
    // as well.
    SpawnHitArea(kHitAreaEkuPull, a0, c.pos, 0);
    const f32 a1 = AngleOf(gPlayers[0].y - c.pos[1], gPlayers[0].x - c.pos[0]) + kPi;
    SpawnHitArea(kHitAreaEkuPull, a1, c.pos, 1);
  }
  Effect& f = gEffects[i];
  if (f.age > 60) {
    f.alpha = f.alpha - 0.02f;
    f.size = f.size - 0.01f;
  }
}

// The two trail kinds have no case here because their rows name no step.
void Step(size_t i, const EffectPlainStep& plain) {
  Effect& e = gEffects[i];
  switch (e.kind) {
    case kEffectEkuBlast: Blast(i, 7, false); break;
    case kEffectEkuSmallBlast: Blast(i, 5, true); break;
    case kEffectEkuBigBlast: EkuPull(i); break;
    default: break;
  }
}

void Draw(const Effect& e) {
  const i32 age = e.age;
  const EffectCells c(e);
  const bool odd = age % 2 != 0;
  // Alternates two neighbouring cells, x 200 on even ages and x 300 on odd ones; the alpha below
  // changes in the same rhythm, which makes the blasts flicker.
  const i32 c310 = 200 + 100 * (age % 2);
  switch (e.kind) {
    case kEffectEkuBlast: c.Put(c.item, R(c310, 0, c310 + 99, 99), c.Ks(160), c.Ks(160), c.W(odd ? 150 : 80)); break;
    case kEffectEkuBigBlast:
      // The larger, fainter layer goes first so that the brighter one lies over it.
      c.Put(c.item, R(400, 90, 499, 189), c.Ks(460), c.Ks(460), c.W(odd ? 80 : 40));
      c.Put(c.item, R(c310, 0, c310 + 99, 99), c.Ks(400), c.Ks(400), c.W(odd ? 160 : 100));
      break;
    case kEffectEkuSmallBlast:
      c.Put(c.item, R(c310, 0, c310 + 99, 99), c.Ks(250), c.Ks(250), c.W(odd ? 150 : 80));
      break;
    case kEffectEkuShotTrail: c.Put(c.item, R(0, 260, 29, 359), c.Ks(12), c.Ks(40), c.W(255)); break;
    case kEffectEkuShotTrailLarge: c.Put(c.item, R(0, 260, 29, 359), c.Ks(30), c.Ks(120), c.W(255)); break;
    default: break;
  }
}

const EffectKindRow kRows[] = {
    {.kind = kEffectEkuBlast, .step = Step, .draw = Draw},
    {.kind = kEffectEkuBigBlast, .step = Step, .draw = Draw},
    {.kind = kEffectEkuSmallBlast, .step = Step, .draw = Draw},
    {.kind = kEffectEkuShotTrail, .draw = Draw},
    {.kind = kEffectEkuShotTrailLarge, .draw = Draw},
};

}  // namespace effects

}  // namespace

// The declaration in eku.h gives this constant external linkage; without that include a const at
// this scope would be visible in this file only.
const FighterObjects kEkuObjects = {
    .bullets = bullets::kRows,
    .heavyBullets = heavy::kRows,
    .hitAreas = areas::kRows,
    .effects = effects::kRows,
};
