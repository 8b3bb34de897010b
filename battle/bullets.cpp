// Bullets: spawn table, per-kind behaviour and impacts.
#include "battle/bullets.h"

#include <cmath>

#include "battle/effects.h"
#include "battle/hit_areas.h"
#include "battle/object_rules.h"
#include "battle/sparks.h"
#include "core/audio.h"
#include "core/mathutil.h"

using namespace objrules;

std::vector<Bullet> gBullets;

namespace {

struct BulletStart {
  i32 kind;
  f32 speed;
  f32 speedDelta;
  f32 hitShape[3];
  i32 damage;
  f32 knockSpeed;
  u8 vanishOnHit;
};

#define RECT(a, b) {a, b, 0.0f}
#define CIRCLE(r) {0.0f, 0.0f, r}
#define NONE {0.0f, 0.0f, 0.0f}

const BulletStart kStarts[] = {
    {101, 15, 0, RECT(12, 6), 120, 8, 1},
    {102, 14, 0, RECT(12, 6), 60, 8, 1},
    {103, 16, 0, RECT(20, 10), 140, 14, 1},
    {104, 16, 0, NONE, 30, 10, 1},
    {114, 0, 0, NONE, 0, 8, 1},
    {115, 0, 0, NONE, 0, 8, 1},
    {120, 20, 0, NONE, 0, 0, 1},
    {121, 16, 0, RECT(20, 60), 120, 6, 1},
    {210, 5, -0.1f, NONE, 50, 3, 1},
    {211, 5, -0.1f, NONE, 50, 3, 1},
    {220, 5, 0, NONE, 50, 8, 1},
    {221, 5, 0, NONE, 50, 8, 1},
    {230, 0, 0, NONE, 0, 0, 0},
    {301, 15, 0, RECT(12, 6), 80, 8, 1},
    {302, 20, 0, RECT(25, 12), 200, 8, 1},
    {310, 20, 0, NONE, 0, 0, 1},
    {401, 12, 0, CIRCLE(10), 40, 8, 1},
    {402, 14, 0, CIRCLE(8), 100, 8, 1},
    {403, 12, 0, CIRCLE(10), 50, 6, 1},
    {411, 0, 0, NONE, 10, 4, 1},
    {420, 0, 0, NONE, 0, 0, 1},
    {421, 0, 0, NONE, 0, 0, 1},
    {422, 0, 0, NONE, 0, 0, 1},
    {510, 12, 0, RECT(10, 40), 30, 6, 1},
    {512, 16, 0, RECT(20, 8), 50, 6, 1},
    {520, 0, 0, NONE, 0, 0, 1},
    {610, -8, 0, RECT(40, 5), 60, 6, 1},
    {611, 16, 0, RECT(20, 5), 40, 6, 1},
    {612, 16, 0, RECT(20, 10), 80, 6, 1},
    {613, 16, 0, RECT(20, 10), 80, 6, 1},
    {650, 0, 0, NONE, 0, 0, 1},
    {701, 15, 0, RECT(12, 6), 120, 8, 1},
    {702, 0, 0, RECT(12, 6), 120, 8, 1},
    {703, 0, 0, RECT(12, 6), 120, 8, 1},
    {710, 0, 0, NONE, 0, 0, 1},
    {720, -8, 1.0f, RECT(30, 8), 60, 6, 1},
    {721, 0, 0, RECT(30, 8), 20, 2, 1},
    {730, 0, 0, NONE, 20, 2, 0},
    {740, -5, 0, NONE, 60, 6, 1},
    {741, 1, 0, NONE, 60, 6, 1},
    {750, 0, 0, NONE, 0, 0, 1},
    {760, 0, -0.1f, NONE, 0, 0, 1},
    {762, 0, -0.1f, NONE, 0, 0, 1},
    {761, 0, 0.1f, NONE, 0, 0, 1},
    {763, 0, 0.1f, NONE, 0, 0, 1},
    {770, 10, 0, NONE, 60, 2, 1},
    {801, 15, 0, RECT(12, 6), 120, 8, 1},
    {802, 14, 0, RECT(12, 6), 60, 8, 1},
    {803, 16, 0, RECT(20, 10), 80, 8, 1},
    {804, 6, 0, NONE, 20, 6, 0},
    // Quin's barrage beam: a standing beam like Vessa's 650, which acts only
    // through the hit areas it lays.
    {820, 0, 0, NONE, 0, 0, 1},
    {830, 30, 0, CIRCLE(160), 75, 15, 0},
};

#undef RECT
#undef CIRCLE
#undef NONE

const BulletStart* FindStart(i32 kind) {
  for (const BulletStart& s : kStarts) {
    if (s.kind == kind) return &s;
  }
  return nullptr;
}

inline Bullet& B(size_t i) { return gBullets[i]; }

// Home at s: turn toward the opponent, the shape follows the direction.
void HomeAt(size_t i, f32 s) {
  Bullet& b = B(i);
  const f32 a = DirectionToPlayer(OpponentOf(b.owner), b.pos[0], b.pos[1]);
  TurnAngleToward(&b.angle, a, s);
  b.shapeAngle = b.angle;
}

void EffectAt(size_t i, i32 kind) {
  const Bullet b = B(i);
  SpawnEffect(kind, b.shapeAngle, b.pos, b.owner);
}

i32 HitAreaAt(size_t i, i32 kind) {
  const Bullet b = B(i);
  return SpawnHitArea(kind, b.shapeAngle, b.pos, b.owner);
}

HitArea* HitAreaFromIndex(i32 h) {
  if (h < 0 || static_cast<size_t>(h) >= gHitAreas.size()) return nullptr;
  return &gHitAreas[static_cast<size_t>(h)];
}

// n sparks of group G thrown backwards from the Bullet.
void SparksBack(size_t i, i32 group, i32 n) {
  const Bullet b = B(i);
  SpawnSparks(group, n, b.shapeAngle + kPi, b.pos);
}

// Beam width: the flicker of the first two ranges, then the fade, on even ages.
void BeamWidth(size_t i, i32 limit1, f32 a, f32 b, i32 limit2, f32 c, f32 d, i32 end, f32 f) {
  Bullet& bl = B(i);
  if (bl.age % 2 != 0) return;
  if (bl.age < limit1) {
    bl.speedDelta = RandomFloat(a, b);
  } else if (bl.age < limit2) {
    bl.speedDelta = RandomFloat(c, d);
  } else {
    bl.speedDelta = static_cast<f32>(end - bl.age) * f;
  }
}

void BeamWidthOne(size_t i, i32 limit, f32 a, f32 b, i32 end, f32 f) {
  Bullet& bl = B(i);
  if (bl.age % 2 != 0) return;
  if (bl.age < limit) {
    bl.speedDelta = RandomFloat(a, b);
  } else {
    bl.speedDelta = static_cast<f32>(end - bl.age) * f;
  }
}

void SetKnocksBackInCombo(size_t i, i32 least) {
  Bullet& b = B(i);
  const PlayerRecord& o = PlayerOf(b.owner);
  b.knocksBack = (o.comboDamage >= least && o.comboTimer > 0) ? 1 : 0;
}

// Kinds 114 and 115: the beam's hit areas, flicker and sound.
void Beam114(size_t i, f32 halfHeight, i32 damage) {
  const i32 age = B(i).age;
  if (age % 4 == 0 && age >= 15 && age < 60) {
    if (HitArea* h = HitAreaFromIndex(HitAreaAt(i, 10))) {
      h->hitShape[1] = halfHeight;
      h->damage = damage;
    }
  }
  BeamWidth(i, 20, 0.2f, 0.5f, 60, 1.2f, 1.8f, 100, 0.025f);
}

// Kinds 210 and 211.
void Ring210(size_t i, f32 turn) {
  Bullet& b = B(i);
  if (b.age == 10) {
    b.hitShape[1] = 4.0f;
    b.hitShape[0] = 15.0f;
  }
  if (b.age == 50) b.speedDelta = 0.2f;
  if (b.age > 50 && b.age < 300) {
    b.angle = b.angle + turn;
    b.shapeAngle = b.angle;
  }
  b.speed = b.speed + b.speedDelta;
  if (b.hitShape[0] > 0.0f && IsOutsideArena(b.pos)) {
    b.hitShape[2] = 0.0f;
    b.hitShape[0] = 0.0f;
    b.hitShape[1] = 0.0f;
  }
}

// Kinds 420 to 422: a ray laying hit areas every `every` frames.
void Ray420(size_t i, i32 every, i32 first, i32 last, void (*adjust)(HitArea*)) {
  const i32 age = B(i).age;
  if (age % every == 0 && age >= first && age < last) {
    HitArea* h = HitAreaFromIndex(HitAreaAt(i, 420));
    if (h && adjust) adjust(h);
  }
  BeamWidth(i, 5, 0.2f, 0.5f, 30, 1.2f, 1.8f, 40, 0.1f);
  if (age == 4) PlaySoundEffect(SE_RAY);
}

void Vessa612(size_t i, i32 effect) {
  Bullet& b = B(i);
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

// The kind's behaviour; true when the Bullet was erased.
bool Behave(size_t i) {
  Bullet& b = B(i);
  const i32 age = b.age;
  switch (b.kind) {
    // Mirela
    case 101:
      HomeAt(i, 0.01f);
      EffectAt(i, 101);
      return false;
    case 102:
      HomeAt(i, 0.01f);
      EffectAt(i, 102);
      SetKnocksBackInCombo(i, 120);
      return false;
    case 103:
      SparksBack(i, OwnerSparkColour(b.owner, 0) + 10, 2);
      return false;
    case 104:
      if (age == 3) {
        b.hitShape[1] = 10.0f;
        b.hitShape[0] = 16.0f;
      }
      SparksBack(i, OwnerSparkColour(b.owner, 0) + 10, 2);
      return false;
    case 114:
      Beam114(i, 60.0f, 60);
      if (age == 20) PlaySoundEffect(SE_RAY);
      break;
    case 115: {
      Beam114(i, 40.0f, 25);
      Bullet& bb = B(i);
      if (age > 50) {
        const PlayerRecord& o = PlayerOf(bb.owner);
        const f32 a = static_cast<f32>(100 - age) * 0.02f * bb.angle + o.aim;
        bb.pos[0] = o.x + 625.0f * std::cos(a);
        bb.pos[1] = o.y + 625.0f * std::sin(a);
        bb.shapeAngle = a;
      }
      if (age == 20) PlaySoundEffect(SE_RAY);
      break;
    }
    case 120:
      if (age < 10) {
        EffectAt(i, 130);
        if (age % 2 == 0) HitAreaAt(i, 130);
      }
      if (age == 10) B(i).speed = 0.0f;
      if (age >= 20) goto erase;
      return false;
    case 121:
      if (age == 10) b.speed = 5.0f;
      if (age >= 20) goto erase;
      return false;
    // Tova
    case 210:
      Ring210(i, 0.01f);
      return false;
    case 211:
      Ring210(i, -0.01f);
      return false;
    case 220:
    case 221:
      if (age < 200) {
        const f32 a = DirectionToPlayer(b.owner, b.pos[0], b.pos[1]);
        TurnAngleToward(&b.angle, a, 0.08f);
        b.shapeAngle = b.angle;
      } else if (age < 300) {
        if (b.speed < 16.0f) b.speed = b.speed + 0.1f;
        b.hitShape[2] = 15.0f;
        const f32 a = DirectionToPlayer(OpponentOf(b.owner), b.pos[0], b.pos[1]);
        TurnAngleToward(&b.angle, a, 0.04f);
        b.shapeAngle = b.angle;
      }
      SetKnocksBackInCombo(i, 150);
      return false;
    case 230:
      b.shapeAngle = b.shapeAngle + 0.1f;
      WrapAngleAbove(&b.shapeAngle);
      if (age < 300) {
        if (b.speed < 8.0f - 1.8f * b.speedDelta) b.speed = b.speed + 0.05f;
        const f32 a = DirectionToPlayer(OpponentOf(b.owner), b.pos[0], b.pos[1]);
        TurnAngleToward(&b.angle, a, 0.03f);
      }
      if (age % 5 == 0) {
        HitArea* h = HitAreaFromIndex(HitAreaAt(i, 201));
        Bullet& bb = B(i);
        if (h) h->hitShape[2] = bb.speedDelta * 50.0f;
        bb.grazed = 0;
      }
      return false;
    // Eku
    case 301:
      EffectAt(i, 102);
      return false;
    case 302:
      EffectAt(i, 101);
      if (age % 4 == 0) EffectAt(i, 320);
      return false;
    case 310:
      if (age % 3 == 0) {
        f32 v[2];
        v[0] = RandomFloat(-20.0f, 20.0f);
        v[1] = RandomFloat(0.0f, static_cast<f32>(age * 8));
        if ((age / 3) % 2 == 0) v[1] = -v[1];
        const Bullet bb = B(i);
        RotateVector(v, bb.angle);
        const f32 p[2] = {bb.pos[0] + v[0], bb.pos[1] + v[1]};
        SpawnEffect(315, 0.0f, p, bb.owner);
      }
      return false;
    // Rosali
    case 401:
      return false;
    case 402:
      EffectAt(i, 410);
      return false;
    case 403:
      if (b.speed > 2.0f) b.speed = b.speed - 0.5f;
      if (age == 50) {
        b.hitShape[2] = 0.0f;
        EffectAt(i, 421);
        B(i).speed = 0.0f;
      }
      if (age == 75) goto erase;
      return false;
    case 411:
      if (age % 5 == 0 && age < 20) {
        HitAreaAt(i, 401);
        Bullet& bb = B(i);
        bb.prevPos[0] = bb.pos[0] - 600.0f * std::cos(bb.shapeAngle);
        bb.prevPos[1] = bb.pos[1] - 600.0f * std::sin(bb.shapeAngle);
        bb.grazed = 0;
      }
      if (age > 40) goto erase;
      return false;
    case 420:
      Ray420(i, 8, 8, 32, nullptr);
      if (age > 40) goto erase;
      return false;
    case 421:
      Ray420(i, 5, 5, 30, [](HitArea* h) { h->damage = 24; });
      if (age > 40) goto erase;
      return false;
    case 422:
      Ray420(i, 4, 4, 30, [](HitArea* h) {
        h->hitShape[1] = 70.0f;
        h->damage = 64;
        h->knockSpeed = 6.0f;
      });
      if (age > 40) goto erase;
      return false;
    // Pim
    case 510:
      HomeAt(i, 0.01f);
      return false;
    case 512:
      if (b.speed > 10.0f) b.speed = b.speed - 0.5f;
      return false;
    case 520:
      if (age % 10 == 0) {
        const Bullet bb = B(i);
        const f32 a = RandomFloat(-kPi, kPi);
        SpawnEffect(530, a, bb.pos, bb.owner);
      }
      if (age % 2 == 0) {
        const f32 a = RandomFloat(-kPi, kPi);
        const f32 r = RandomFloat(0.0f, 60.0f);
        const Bullet bb = B(i);
        const f32 p[2] = {bb.pos[0] + r * std::cos(a), bb.pos[1] + r * std::sin(a)};
        SpawnEffect(521, kObjHalfPi, p, bb.owner);
      }
      if (age > 30 && age < 350 && age % 12 == 0) {
        const Bullet bb = B(i);
        SpawnHitArea(540, 0.0f, bb.pos, bb.owner);
      }
      if (age > 400) goto erase;
      return false;
    // Vessa
    case 610:
      if (b.speed < 20.0f) b.speed = b.speed + 2.0f;
      return false;
    case 611:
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
      EffectAt(i, 610);
      return false;
    case 612:
    case 613:
      Vessa612(i, 611);
      return false;
    case 650:
      if (age % 3 == 0 && age >= 6 && age < 10) HitAreaAt(i, 650);
      BeamWidthOne(i, 10, 1.0f, 1.4f, 20, 0.1f);
      if (age == 4) PlaySoundEffect(SE_RAY);
      if (age > 20) goto erase;
      return false;
    // Nyla
    case 701:
      HomeAt(i, 0.01f);
      EffectAt(i, 701);
      return false;
    case 702:
    case 703:
      if (age >= 20) EffectAt(i, 702);
      if (age == 20) {
        Bullet& bb = B(i);
        f32 a = DirectionToPlayer(OpponentOf(bb.owner), bb.pos[0], bb.pos[1]);
        if (bb.kind == 703) a = a + RandomFloat(-0.2f, 0.2f);
        bb.angle = a;
        bb.shapeAngle = a;
        bb.speed = 15.0f;
      }
      return false;
    case 710:
      if (age > 100) {
        const Bullet bb = B(i);
        SpawnSparks(OwnerSparkColour(bb.owner, 1) + 10, 3, bb.angle, bb.pos);
        goto erase;
      }
      return false;
    case 720:
      b.speedDelta = RandomFloat(1.0f, 4.0f);
      if (b.speed < 16.0f) b.speed = b.speed + 0.8f;
      if (age == 40) {
        b.hitShape[0] = 0.0f;
        b.hitShape[1] = 0.0f;
      }
      if (age == 50) goto erase;
      return false;
    case 721:
      if (b.speed < 16.0f) b.speed = b.speed + 0.5f;
      if (age == 30) {
        b.hitShape[0] = 0.0f;
        b.hitShape[1] = 0.0f;
      }
      if (age == 40) goto erase;
      return false;
    case 730: {
      if (age >= 10 && age % 5 == 0) {
        b.hitShape[0] = 100.0f;
        b.hitShape[1] = 40.0f;
        if (age == 80) b.knockSpeed = 16.0f;
      } else {
        b.hitShape[0] = 0.0f;
        b.hitShape[1] = 0.0f;
      }
      if (age >= 11) {
        b.angle = b.angle + 0.1f;
        WrapAngleAbove(&b.angle);
      }
      const PlayerRecord& o = PlayerOf(b.owner);
      b.pos[0] = o.x + 100.0f * std::cos(b.angle);
      b.pos[1] = o.y + 100.0f * std::sin(b.angle);
      if (age == 100) goto erase;
      return false;
    }
    case 740:
      if (b.speed < 12.0f) b.speed = b.speed + 0.1f;
      if (b.speed > 1.0f && b.speed < 12.0f) b.speed = b.speed + 0.1f;
      if (age == 30) {
        b.hitShape[0] = 20.0f;
        b.hitShape[1] = 5.0f;
      }
      if (age == 170) {
        b.hitShape[0] = 0.0f;
        b.hitShape[1] = 0.0f;
      }
      if (age == 190) goto erase;
      return false;
    case 741: {
      if (b.speed < 14.0f) b.speed = b.speed + 0.2f;
      if (b.speed < 10.0f) {
        b.angle = b.angle + 0.05f;
        WrapAngleAbove(&b.angle);
        b.shapeAngle = b.angle;
      }
      EffectAt(i, 702);
      Bullet& bb = B(i);
      if (age == 30) {
        bb.hitShape[0] = 20.0f;
        bb.hitShape[1] = 5.0f;
      }
      if (age == 170) {
        bb.hitShape[0] = 0.0f;
        bb.hitShape[1] = 0.0f;
      }
      if (age == 190) goto erase;
      return false;
    }
    case 750: {
      if (age % 4 == 0) {
        const Bullet bb = B(i);
        SpawnEffect(620, bb.angle, bb.pos, bb.owner);
      }
      Bullet& bb = B(i);
      if (bb.speedDelta < 1.0f) bb.speedDelta = bb.speedDelta + 0.2f;
      if (age == 100) goto erase;
      return false;
    }
    case 760:
    case 761:
    case 762:
    case 763: {
      b.angle = b.angle + b.speedDelta;
      const PlayerRecord& o = PlayerOf(b.owner);
      const f32 fa = static_cast<f32>(age);
      b.pos[0] = o.x + std::cos(b.angle) * fa * 0.125f * 75.0f;
      b.pos[1] = o.y + std::sin(b.angle) * fa * 0.125f * 75.0f;
      if (age > 25) goto erase;
      return false;
    }
    case 770:
      if (b.speed > 2.0f) b.speed = b.speed - 0.5f;
      if (age == 10) b.hitShape[2] = 10.0f;
      if (age == 100) goto erase;
      return false;
    // Quin
    case 801:
      HomeAt(i, 0.01f);
      EffectAt(i, 101);
      return false;
    case 802:
      if (age > 18) {
        b.hitShape[0] = 0.0f;
        b.hitShape[1] = 0.0f;
        b.speed = 8.0f;
      }
      if (age == 28) goto erase;
      return false;
    case 803:
      SparksBack(i, OwnerSparkColour(b.owner, 0) + 10, 2);
      return false;
    case 804: {
      const f32 s = (age % 3 == 0) ? 20.0f : 0.0f;
      b.hitShape[0] = s;
      b.hitShape[1] = s;
      SparksBack(i, OwnerSparkColour(b.owner, 0) + 20, 2);
      if (age > 30) goto erase;
      return false;
    }
    case 820:
      if (age % 6 == 0 && age >= 6 && age < 20) HitAreaAt(i, 820);
      BeamWidthOne(i, 20, 1.0f, 1.4f, 30, 0.1f);
      if (age == 4) PlaySoundEffect(SE_RAY);
      if (age > 30) goto erase;
      return false;
    case 830:
      b.hitShape[2] = (age % 3 == 0) ? 260.0f : 0.0f;
      return false;
    default:
      return false;
  }
  // 114 and 115 end here.
  if (age > 100) goto erase;
  return false;
erase:
  gBullets.erase(gBullets.begin() + static_cast<std::ptrdiff_t>(i));
  return true;
}

// Impact effect, sparks, sound.
void Impact(i32 effect, f32 effectAngle, const f32 effectPos[2], i32 group, i32 n, f32 sparkAngle,
            const f32 sparkPos[2], i32 owner, i32 sound) {
  SpawnEffect(effect, effectAngle, effectPos, owner);
  if (n > 0) SpawnSparks(group, n, sparkAngle, sparkPos);
  PlaySoundEffect(sound);
}

}  // namespace

i32 SpawnBullet(i32 kind, f32 angle, const f32 pos[2], i32 owner) {
  const BulletStart* s = FindStart(kind);
  if (s != nullptr) {
    Bullet b{};
    b.kind = kind;
    b.age = 0;
    b.target = OpponentOf(owner);
    b.grazed = 0;
    b.owner = owner;
    b.vanishOnHit = s->vanishOnHit;
    b.knocksBack = 1;
    b.pos[0] = b.prevPos[0] = b.movedPos[0] = pos[0];
    b.pos[1] = b.prevPos[1] = b.movedPos[1] = pos[1];
    b.angle = angle;
    b.shapeAngle = angle;
    b.speed = s->speed;
    b.speedDelta = s->speedDelta;
    b.hitShape[0] = s->hitShape[0];
    b.hitShape[1] = s->hitShape[1];
    b.hitShape[2] = s->hitShape[2];
    b.damage = s->damage;
    b.knockSpeed = s->knockSpeed;
    gBullets.push_back(b);
  }
  return static_cast<i32>(gBullets.size()) - 1;
}

void UpdateBullets() {
  size_t i = 0;
  while (i < gBullets.size()) {
    Bullet& b = gBullets[i];
    b.age = b.age + 1;
    if (b.age < 0) {
      ++i;
      continue;
    }
    b.prevPos[0] = b.pos[0];
    b.prevPos[1] = b.pos[1];
    if (Behave(i)) continue;
    Bullet& m = gBullets[i];
    m.pos[0] = m.pos[0] + std::cos(m.angle) * m.speed;
    m.pos[1] = m.pos[1] + std::sin(m.angle) * m.speed;
    m.movedPos[0] = m.pos[0];
    m.movedPos[1] = m.pos[1];
    if (m.speed != 0.0f && IsOutsideSquare(m.pos)) {
      gBullets.erase(gBullets.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
}

void SpawnBulletImpact(i32 index, const f32 hitPos[2]) {
  if (index < 0 || static_cast<size_t>(index) >= gBullets.size()) return;
  // A copy: the follow-up spawns may move the list.
  const Bullet b = gBullets[static_cast<size_t>(index)];
  const f32 target[2] = {hitPos[0], hitPos[1]};
  const i32 primary = OwnerSparkColour(b.owner, 0) + 10;
  const i32 secondary = OwnerSparkColour(b.owner, 1) + 10;
  const f32 a = b.angle;
  switch (b.kind) {
    case 101:
    case 301:
    case 612:
    case 613:
    case 801:
      Impact(31, a, b.pos, primary, 15, a, b.pos, b.owner, SE_DAMAGE);
      break;
    case 102:
    case 210:
    case 220:
      Impact(b.kind == 102 ? 31 : 32, a, b.pos, primary, 10, a, b.pos, b.owner, SE_DAMAGE);
      break;
    case 103:
    case 104:
      Impact(31, a, b.pos, primary, 20, a, b.pos, b.owner, SE_DAMAGE);
      SpawnBullet(104, a, b.pos, b.owner);
      break;
    case 121: {
      const f32 ea = a + RandomFloat(0.6283185f, 2.5132742f);
      SpawnEffect(111, ea, target, b.owner);
      PlaySoundEffect(SE_HIT_S);
      break;
    }
    case 211:
    case 221:
      Impact(31, a, b.pos, secondary, 10, a, b.pos, b.owner, SE_DAMAGE);
      break;
    case 230:
      SpawnEffect(31, a, target, b.owner);
      SpawnSparks(primary, 5, a, target);
      SpawnSparks(secondary, 5, a, target);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case 302:
      Impact(31, a, b.pos, primary, 20, a, b.pos, b.owner, SE_DAMAGE);
      break;
    case 401:
    case 402:
    case 403:
    case 411:
    case 510:
    case 512:
    case 610:
    case 611:
    case 802:
      Impact(31, a, b.pos, primary, 10, a, b.pos, b.owner, SE_DAMAGE);
      break;
    case 701:
    case 702:
    case 703:
    case 741:
      Impact(32, a, b.pos, secondary, 10, a, b.pos, b.owner, SE_DAMAGE);
      break;
    case 720:
      Impact(32, a, b.pos, secondary, 15, a, b.pos, b.owner, SE_DAMAGE);
      break;
    case 721: {
      Impact(712, a + kObjHalfPi, target, secondary, 5, a, target, b.owner, SE_DAMAGE);
      const i32 n = SpawnBullet(721, a, b.pos, b.owner);
      if (n >= 0) {
        Bullet& c = gBullets[static_cast<size_t>(n)];
        c.hitShape[0] = 0.0f;
        c.hitShape[1] = 0.0f;
        c.age = b.age;
      }
      break;
    }
    case 730:
      Impact(31, a, target, primary, 5, a, target, b.owner, SE_DAMAGE);
      break;
    case 740:
      Impact(31, a, b.pos, secondary, 10, a, b.pos, b.owner, SE_DAMAGE);
      break;
    case 770:
      Impact(32, a, target, secondary, 5, a, target, b.owner, SE_DAMAGE);
      break;
    case 803:
      Impact(31, a, b.pos, primary, 20, a, b.pos, b.owner, SE_DAMAGE);
      SpawnBullet(804, a, b.pos, b.owner);
      break;
    case 830: {
      const PlayerRecord& o = PlayerOf(OpponentOf(b.owner));
      const f32 p[2] = {o.x, o.y};
      Impact(31, a, p, primary, 5, a, p, b.owner, SE_DAMAGE);
      break;
    }
    default:
      break;
  }
}
