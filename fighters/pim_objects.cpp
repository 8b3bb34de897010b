// Pim's objects: how the fighter's bullets, heavy bullets, hit areas and
// effects behave, what their hits show and sound, and how they are drawn; the
// rows tie them to their kinds.
#include "fighters/pim.h"

#include "battle/object_draw.h"
#include "fighters/object_common.h"

namespace {

using namespace objdraw;

namespace bullets {

using namespace bullet_steps;

// Runs one step for the bullet at index i. The result is false on all paths but one: a fire field
// past age 400 passes on what Erase returns.
bool Behave(size_t i) {
  Bullet& b = B(i);
  const i32 age = b.age;
  switch (b.kind) {
    case kBulletPimShot: HomeAt(i, 0.01f); return false;
    case kBulletPimSlowingShot:
      // The speed falls by half a unit a step until it is no longer above 10: 11.0 goes to 10.5,
      // then 10.0, and stays there. A shot that starts at 10 or below keeps its speed.
      if (b.speed > 10.0f) b.speed = b.speed - 0.5f;
      return false;
    case kBulletPimFireField:
      if (age % 10 == 0) {
        // The spawn calls in this case work from a copy, so the position they receive does not
        // point into the bullet store. The age tests use the value saved at the top.
        const Bullet bb = B(i);
        const f32 a = RandomFloat(-kPi, kPi);
        SpawnEffect(kEffectPimFireGlow, a, bb.pos, bb.owner);
      }
      if (age % 2 == 0) {
        // The direction and a distance of up to 60 pick a spot in a disc around the field. The
        // direction places the flame only; the flame itself gets the fixed angle kHalfPi.
        const f32 a = RandomFloat(-kPi, kPi);
        const f32 r = RandomFloat(0.0f, 60.0f);
        const Bullet bb = B(i);
        const f32 p[2] = {bb.pos[0] + CosTimes(a, r), bb.pos[1] + SinTimes(a, r)};
        SpawnEffect(kEffectPimFlame, kHalfPi, p, bb.owner);
      }
      // The ages that pass are 36, 48 and so on up to 348, which makes 27 heat areas at most.
      // Flames and glows go on until the field ends, some 50 ages after the last heat.
      if (age > 30 && age < 350 && age % 12 == 0) {
        const Bullet bb = B(i);
        SpawnHitArea(kHitAreaPimHeat, 0.0f, bb.pos, bb.owner);
      }
      if (age > 400) return Erase(i);
      return false;
    default: return false;
  }
}

void Hit(const Bullet& b, const f32 hitPos[2]) {
  const i32 primary = OwnerSparkColour(b.owner, 0) + 10;
  const f32 a = b.angle;
  switch (b.kind) {
    case kBulletPimShot:
    case kBulletPimSlowingShot: Impact(kEffectSharedImpact, a, b.pos, primary, 10, a, b.pos, b.owner, SE_DAMAGE); break;
    default: break;
  }
}

void Draw(const Bullet& bu) {
  const BulletCells c(bu);
  switch (bu.kind) {
    case kBulletPimShot: c.One(R(0, 110, 119, 269), 40, 60); break;
    case kBulletPimSlowingShot: c.One(R(0, 110, 119, 269), 60, 20); break;
    default: break;
  }
}

// The fire field has no draw entry: it is seen through the glows and flames that Behave spawns,
// and it deals its heat through separate hit areas. A new bullet kind needs a row here as well as
// its cases in the switches above.
const BulletKindRow kRows[] = {
    {.kind = kBulletPimShot, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletPimSlowingShot, .behave = Behave, .impact = Hit, .draw = Draw},
    {.kind = kBulletPimFireField, .behave = Behave},
};

}  // namespace bullets

namespace heavy {

using namespace heavy_steps;

bool Behave(size_t i) {
  HeavyBullet& h = H(i);
  const i32 age = h.age;
  switch (h.kind) {
    case kHeavyBulletPimBouncer:
      // The bouncer brakes by 1 a step up to age 9, coasts to age 20, then gains 0.5 a step until
      // it reaches 10. The last gain may overshoot slightly, as from 9.8 to 10.3.
      if (age < 10) h.speed = h.speed - 1.0f;
      if (age > 20 && h.speed < 10.0f) h.speed = h.speed + 0.5f;
      Move(i);
      // The test comes after Move, so it sees this frame's position. Age doubles as the bounce
      // mark: setting it to 1000 below makes this condition fail from then on, so a bouncer turns
      // back once.
      if (age < 1000 && IsOutsideArena(h.pos)) {
        const f32 a = AngleOf(h.pos[1], h.pos[0]);
        // Mirrors the heading at the rim: the result is 2a + pi - angle, where a is the direction
        // from the origin to the bullet. With a = 0 and a heading of 0.5 it gives about 2.64,
        // which reverses the outward part and keeps the sideways part.
        h.angle = (a - h.angle) + (a + kPi);
        WrapAngleF(&h.angle);
        // Puts the bullet on the circle of radius 375 around the origin, at the same bearing, so
        // it starts its way back from a known distance however far the last move carried it.
        h.pos[0] = CosTimes(a, 375.0f);
        h.pos[1] = SinTimes(a, 375.0f);
        // Draw turns the picture by shapeAngle, not by angle, so the new heading must be copied
        // here or the bullet would fly back with its old tilt.
        h.shapeAngle = h.angle;
        h.age = 1000;
      }
      return false;
    default: return false;
  }
}

void Draw(const HeavyBullet& hb) {
  const i32 age = hb.age;
  const HeavyCells c(hb);
  const f32 sh = hb.shapeAngle;
  switch (hb.kind) {
    case kHeavyBulletPimBouncer:
      c.Put(c.Nk(35), c.Nk(15), R(48, 0, 117, 29), sh, A1);
      // The second layer appears at the same age at which Behave starts to speed the bullet up.
      // The bounce's age of 1000 keeps it visible on the way back.
      if (age > 20) c.Put(c.Nk(60), c.Nk(20), R(0, 50, 239, 79), sh, A2, 0xC8FFFFFFu);
      break;
    default: break;
  }
}

const HeavyBulletKindRow kRows[] = {
    {.kind = kHeavyBulletPimBouncer, .behave = Behave, .draw = Draw},
};

}  // namespace heavy

namespace areas {

// Effects 521 that burn around the victim, with the given age steps.
void BurnEffects(const f32 victim[2], i32 owner, i32 count, i32 ageStep) {
  for (i32 i = 0; i < count; ++i) {
    f32 p[2];
    p[0] = victim[0] + RandomFloat(-15.0f, 15.0f);
    p[1] = victim[1] + RandomFloat(-20.0f, 0.0f);
    i32 e = SpawnEffect(kEffectPimFlame, kHalfPi, p, owner);
    // Negative ages stagger the flames: a count of 4 with a step of 4 gives 0, -4, -8 and -12, so
    // each reaches a given age four steps after the one before. A failed spawn is skipped and
    // leaves a gap in the series.
    if (e >= 0) gEffects[e].age = -ageStep * i;
  }
}

void Hit(const HitArea& h, const f32 pos[2], i32 c1, i32 c2) {
  // Masking to the lowest bit keeps the owner at 0 or 1, so both o and 1 - o are valid player
  // indexes below.
  const i32 o = h.owner & 1;
  const f32 a = h.angle;
  switch (h.kind) {
    case kHitAreaPimPunch:
    case kHitAreaPimPunchHeavy: {
      if (h.kind == kHitAreaPimPunch) {
        SpawnEffect(kEffectPimHitSlash, a, pos, o);
      } else {
        SpawnEffect(kEffectPimHitSlash, a + kQuarterPi, pos, o);
        SpawnEffect(kEffectPimHitSlash, a - kQuarterPi, pos, o);
      }
      SpawnSparks(c1 + 10, 10, a, pos);
      PlaySoundEffect(h.kind == kHitAreaPimPunch ? SE_HIT : SE_HIT_F);
      // In her power mode a punch also sets flames on the victim's own position, not on the
      // contact point. This is picture and sound only; the victim's heat is raised in the heat
      // case alone.
      if (gPlayers[o].fighterMode >= 1) {
        const PlayerRecord& victim = gPlayers[1 - o];
        f32 vp[2] = {victim.x, victim.y};
        if (h.kind == kHitAreaPimPunch)
          BurnEffects(vp, o, 4, 4);
        else
          BurnEffects(vp, o, 5, 3);
        PlaySoundEffect(SE_FIRE);
      }
      break;
    }
    case kHitAreaPimSwing:
      // The slash is turned between a fifth and four fifths of pi from the swing, 36 to 144
      // degrees, so it cuts across the swing and does not lie along it.
      SpawnEffect(kEffectPimHitSlash, RandomFloat(kFifthPi, kFourFifthsPi) + a, pos, o);
      SpawnSparks(c1 + 10, 6, a, pos);
      PlaySoundEffect(SE_HIT);
      break;
    case kHitAreaPimSwingHeavy:
      SpawnEffect(kEffectPimHitSlash, a + kQuarterPi, pos, o);
      SpawnEffect(kEffectPimHitSlash, a - kQuarterPi, pos, o);
      SpawnSparks(c1 + 20, 15, a, pos);
      PlaySoundEffect(SE_HIT_F);
      break;
    case kHitAreaPimTackle:
      SpawnSparks(c1 + 10, 4, a, pos);
      PlaySoundEffect(SE_HIT);
      break;
    case kHitAreaPimTackleFinisher: {
      SpawnSparks(c1 + 20, 16, a, pos);
      // The explosion is centred on the hit area itself, while the sparks above fly from the
      // contact point.
      f32 hp[2] = {h.pos[0], h.pos[1]};
      SpawnEffect(kEffectSharedExplosion, a, hp, o);
      PlaySoundEffect(SE_DON);
      break;
    }
    case kHitAreaPimFlame:
      SpawnSparks(c1 + 20, 6, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaPimHeat: {
      f32 p[2];
      p[0] = pos[0] + RandomFloat(-10.0f, 10.0f);
      p[1] = pos[1] + RandomFloat(-20.0f, 0.0f);
      SpawnEffect(kEffectPimFlame, kHalfPi, p, o);
      // Each impact adds 0.2 to the victim's heat. If all 27 areas of one fire field landed once,
      // that would add 5.4 in total.
      gPlayers[1 - o].heat += 0.2f;
      PlaySoundEffect(SE_FIRE);
      break;
    }
    default: break;
  }
}

const HitAreaKindRow kRows[] = {
    {.kind = kHitAreaPimPunch, .impact = Hit},  {.kind = kHitAreaPimPunchHeavy, .impact = Hit},
    {.kind = kHitAreaPimSwing, .impact = Hit},  {.kind = kHitAreaPimSwingHeavy, .impact = Hit},
    {.kind = kHitAreaPimTackle, .impact = Hit}, {.kind = kHitAreaPimTackleFinisher, .impact = Hit},
    {.kind = kHitAreaPimFlame, .impact = Hit},  {.kind = kHitAreaPimHeat, .impact = Hit},
};

}  // namespace areas

namespace effects {

using namespace effect_steps;

void Step(size_t i, const EffectPlainStep& plain) {
  Effect& e = gEffects[i];
  switch (e.kind) {
    case kEffectPimFlameJet:
      e.alpha = e.alpha - 0.025f;
      e.size = e.size - 0.01f;
      MoveEffect(e, 3.0f);
      // The test for one exact age gives each jet a single flame area. It comes after MoveEffect,
      // so the area starts from the jet's position of this frame, and from a copy of the effect.
      if (e.age == 4) {
        const Effect c = e;
        SpawnHitArea(kHitAreaPimFlame, c.angle, c.pos, c.owner);
      }
      break;
    default: break;
  }
}

void Draw(const Effect& e) {
  const i32 age = e.age;
  const f32 s = e.size;
  const EffectCells c(e);
  // The left edge of the flame cell swaps every two ages: 260 for ages 0 and 1, 340 for 2 and 3,
  // then 260 again.
  const i32 c520 = 260 + 80 * ((age / 2) % 2);
  switch (e.kind) {
    case kEffectPimStreak: c.Put(c.item, R(120, 110, 149, 209), c.Ks(15), c.Ks(50), c.W(255)); break;
    case kEffectPimSwingFlash: c.Put(c.item, R(0, 50, 239, 79), c.Kn(150), c.Ks(35), c.W(255)); break;
    case kEffectPimHitSlash: c.Put(c.item, R(0, 270, 199, 299), c.OneMinus(300), c.Ks(80), c.W(255)); break;
    case kEffectPimTrail: c.Put(c.item, R(0, 50, 239, 79), c.Ks(180), c.Ks(70), c.W(120)); break;
    case kEffectPimTrailLarge: c.Put(c.item, R(0, 50, 239, 79), c.Ks(240), c.Ks(100), c.W(120)); break;
    case kEffectPimFireball: c.Put(c.item, R(c520, 0, c520 + 79, 79), c.OneMinus(360), c.Ks(160), c.W(255)); break;
    case kEffectPimFlame:
      // The added 0.5 keeps a flame of size 0 from being flat: the factor on c.k is 30 at size 0
      // and 90 at size 1.
      c.Put(c.item, R(c520, 0, c520 + 79, 79), c.OneMinus(120), TruncToInt((s + 0.5f) * c.k * 60.0f), c.W(100));
      break;
    case kEffectPimFlameJet:
      c.PutAt(c.item, R(c520, 0, c520 + 79, 79), c.OneMinus(160), TruncToInt((s + 0.5f) * c.k * 90.0f), c.W(100),
              -LunaRadianToAngle(kPi / 2.0f));
      break;
    case kEffectPimFireGlow: c.Put(c.item, R(260, 80, 419, 239), c.Ks(250), c.Ks(250), c.W(100)); break;
    default: break;
  }
}

const EffectKindRow kRows[] = {
    {.kind = kEffectPimStreak, .draw = Draw},     {.kind = kEffectPimSwingFlash, .draw = Draw},
    {.kind = kEffectPimHitSlash, .draw = Draw},   {.kind = kEffectPimTrail, .draw = Draw},
    {.kind = kEffectPimTrailLarge, .draw = Draw}, {.kind = kEffectPimFireball, .draw = Draw},
    {.kind = kEffectPimFlame, .draw = Draw},      {.kind = kEffectPimFlameJet, .step = Step, .draw = Draw},
    {.kind = kEffectPimFireGlow, .draw = Draw},
};

}  // namespace effects

}  // namespace

const FighterObjects kPimObjects = {
    .bullets = bullets::kRows,
    .heavyBullets = heavy::kRows,
    .hitAreas = areas::kRows,
    .effects = effects::kRows,
};
