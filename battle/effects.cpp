// Effects: spawn table, clusters and the per-frame rules of every kind.
#include "battle/effects.h"

#include <cmath>

#include "battle/hit_areas.h"
#include "battle/object_rules.h"
#include "core/mathutil.h"

using namespace objrules;

std::vector<Effect> gEffects;

namespace {

enum Removal : u8 { GONE_ALPHA, GONE_SIZE, GONE_SIZE_UP, GONE_AGE };

struct EffectRule {
  i32 kind;
  f32 alpha;      // at spawn
  f32 size;       // at spawn
  f32 dAlpha;     // per frame, for the plain kinds
  f32 dSize;
  f32 move;       // distance per frame along the angle
  u8 removal;     // Removal
  i32 limit;      // GONE_AGE: removed once age reaches it; GONE_SIZE_UP: unused
  u8 special;     // 1: the per-frame rule is written out in Rule()
};

// Kinds 11 and 21 are clusters and 12 spawns an 11; 1001..1008 share a row.
const EffectRule kRules[] = {
    {10, 1, 1, -0.04f, 0.08f, 0, GONE_ALPHA, 0, 0},
    {11, 1, 1, -0.025f, 0.08f, 0, GONE_ALPHA, 0, 0},
    {21, 1, 1, -0.025f, 0.08f, 0, GONE_ALPHA, 0, 0},
    {22, 1, 0.5f, -0.05f, 0.08f, 0, GONE_ALPHA, 0, 0},
    {31, 1, 1, -0.04f, 0.2f, 0, GONE_ALPHA, 0, 0},
    {32, 1, 1, -0.04f, 0.2f, 0, GONE_ALPHA, 0, 0},
    {101, 1, 1, -0.1f, -0.02f, 0, GONE_ALPHA, 0, 0},
    {102, 1, 1, -0.2f, -0.02f, 0, GONE_ALPHA, 0, 0},
    {110, 1, 1, -0.02f, -0.08f, 0, GONE_SIZE, 0, 0},
    {111, 1, 1, -0.01f, -0.05f, 0, GONE_SIZE, 0, 0},
    {120, 1, 1, -0.1f, 0.1f, 0, GONE_ALPHA, 0, 1},
    {121, 1, 1, -0.1f, 0.1f, 0, GONE_ALPHA, 0, 1},
    {130, 1, 1, -0.2f, 0.02f, 0, GONE_ALPHA, 0, 0},
    {140, 1, 0.5f, -0.04f, 0.2f, 0, GONE_ALPHA, 0, 0},
    {200, 0, 1, 0.02f, -0.05f, 0, GONE_SIZE, 0, 0},
    {201, 1, 0, -0.02f, 0, 0, GONE_ALPHA, 0, 1},
    {202, 1, 0.2f, -0.02f, 0, 0, GONE_ALPHA, 0, 1},
    {310, 1, 1, 0, 0, 0, GONE_ALPHA, 0, 1},
    {311, 1, 0.2f, 0, 0, 0, GONE_ALPHA, 0, 1},
    {315, 1, 1, 0, 0, 0, GONE_ALPHA, 0, 1},
    {320, 1, 0.5f, -0.04f, 0.2f, 0, GONE_ALPHA, 0, 0},
    {321, 1, 0.5f, -0.04f, 0.2f, 0, GONE_ALPHA, 0, 0},
    {401, 1, 0.5f, -0.04f, 0.2f, 0, GONE_ALPHA, 0, 0},
    {410, 1, 1, -0.1f, -0.02f, 0, GONE_ALPHA, 0, 0},
    {420, 1, 1, -0.05f, 0, 0, GONE_ALPHA, 0, 0},
    {421, 1, 0.5f, -0.05f, 0.15f, 0, GONE_ALPHA, 0, 0},
    {501, 1, 0.5f, -0.04f, 0.2f, 0, GONE_ALPHA, 0, 0},
    {502, 1, 1, -0.02f, -0.1f, 0, GONE_SIZE, 0, 0},
    {503, 1, 1, -0.01f, -0.05f, 0, GONE_SIZE, 0, 0},
    {510, 1, 1, -0.1f, -0.05f, 0, GONE_ALPHA, 0, 0},
    {511, 1, 1, -0.075f, -0.05f, 0, GONE_ALPHA, 0, 0},
    {520, 1, 1, -0.05f, -0.05f, 4, GONE_ALPHA, 0, 0},
    {521, 1, 0.5f, -0.05f, -0.02f, 2, GONE_ALPHA, 0, 0},
    {522, 1, 0.5f, -0.025f, -0.01f, 3, GONE_ALPHA, 0, 1},
    {530, 1, 0.5f, -0.02f, 0.02f, 0, GONE_ALPHA, 0, 0},
    {610, 1, 1, -0.2f, 0, 0, GONE_ALPHA, 0, 0},
    {611, 1, 1, -0.1f, 0, 0, GONE_ALPHA, 0, 0},
    {620, 1, 0.5f, -0.02f, 0.12f, 0, GONE_ALPHA, 0, 1},
    {630, 1, 0, -0.05f, 0, 2, GONE_ALPHA, 0, 1},
    {631, 1, 1, -0.01f, -0.05f, 0, GONE_SIZE, 0, 0},
    {635, 1, 0, -0.05f, 0, 10, GONE_ALPHA, 0, 1},
    {636, 1, 0, -0.05f, 0, 10, GONE_ALPHA, 0, 1},
    {701, 1, 1, -0.1f, -0.05f, 0, GONE_ALPHA, 0, 0},
    {702, 1, 1, -0.1f, -0.05f, 0, GONE_ALPHA, 0, 0},
    {711, 1, 1, -0.01f, -0.05f, 0, GONE_SIZE, 0, 0},
    {712, 1, 1, -0.01f, -0.05f, 0, GONE_SIZE, 0, 0},
    {720, 1, 1.5f, -0.05f, 0.25f, 0, GONE_ALPHA, 0, 0},
    {730, 1, 1, 0, 0, 0, GONE_AGE, 51, 0},
    {740, 10, 0, 0, 0, 0, GONE_AGE, 31, 1},
    {741, 1, 1.5f, -0.05f, 0.25f, 0, GONE_ALPHA, 0, 0},
    {750, 1, 0, -0.05f, 0, 4, GONE_ALPHA, 0, 1},
    {760, 1, 0.5f, -0.02f, 0.02f, 0, GONE_ALPHA, 0, 0},
    {810, 1, 0.5f, -0.04f, 0.2f, 0, GONE_ALPHA, 0, 0},
    {890, 1, 1, -0.02f, -0.01f, 0, GONE_ALPHA, 0, 1},
    {900, 0, 1, 0, 0, 0, GONE_SIZE, 0, 1},
    {1000, 1, 0.2f, 0, 0, 0, GONE_ALPHA, 0, 1},
    {1001, 1, 0.5f, -0.025f, 0.08f, 0, GONE_ALPHA, 0, 1},
    {1100, 1, 0, -0.05f, 0.1f, 10, GONE_SIZE_UP, 0, 0},
    {1101, 1, 0, -0.05f, 0.1f, 15, GONE_SIZE_UP, 0, 0},
    {1200, 1, 0, -0.025f, 0.06f, 0, GONE_ALPHA, 0, 0},
    {1300, 0, 1, 0.005f, -0.005f, 0, GONE_SIZE, 0, 0},
    {1301, 1, 0, -0.05f, 0.05f, 0, GONE_ALPHA, 0, 0},
};

constexpr i32 kMaxKind = 1301;

// Row of each kind, -1 for none; built once, read every frame.
struct RuleIndex {
  i16 row[kMaxKind + 1];
  RuleIndex() {
    for (i16& r : row) r = -1;
    for (size_t n = 0; n < sizeof(kRules) / sizeof(kRules[0]); ++n) {
      row[kRules[n].kind] = static_cast<i16>(n);
    }
    for (i32 k = 1002; k <= 1008; ++k) row[k] = row[1001];
  }
};

const EffectRule* FindRule(i32 kind) {
  static const RuleIndex index;
  if (kind < 0 || kind > kMaxKind) return nullptr;
  const i16 r = index.row[kind];
  return r < 0 ? nullptr : &kRules[r];
}

void Append(i32 owner, i32 age, i32 kind, f32 x, f32 y, f32 angle, f32 alpha, f32 size) {
  Effect e{};
  e.owner = owner;
  e.age = age;
  e.kind = kind;
  e.pos[0] = x;
  e.pos[1] = y;
  e.angle = angle;
  e.alpha = alpha;
  e.size = size;
  gEffects.push_back(e);
}

void MoveBy(Effect& e, f32 v) {
  e.pos[0] = e.pos[0] + std::cos(e.angle) * v;
  e.pos[1] = e.pos[1] + std::sin(e.angle) * v;
}

// Grows by 0.5 up to 3.0 (kinds 630, 635, 636, 750).
void GrowToThree(Effect& e) {
  if (e.size < 3.0f) e.size = e.size + 0.5f;
}

// Kinds 310 and 315: a blast that fades after age 30 and lays hit areas early.
void Blast(size_t i, i32 every, bool wide) {
  Effect& e = gEffects[i];
  if (e.age > 30) {
    e.alpha = e.alpha - 0.05f;
    e.size = e.size - 0.02f;
  }
  if (e.age < 20 && e.age % every == 0) {
    const Effect c = e;
    const i32 h = SpawnHitArea(310, c.angle, c.pos, c.owner);
    if (wide && h >= 0 && static_cast<size_t>(h) < gHitAreas.size()) {
      gHitAreas[static_cast<size_t>(h)].hitShape[2] = 100.0f;
    }
  }
}

// Kind 311: streaks, growth, the pull on both players, the fade.
void Pull311(size_t i) {
  if (gEffects[i].age < 6) {
    for (int k = 0; k < 6; ++k) {
      const i32 n = RandomInt(0, 100);
      const f32 r = RandomFloat(0.0f, kObjHalfPi);
      // A copy: the streaks are appended to this same list.
      const Effect c = gEffects[i];
      SpawnEffect(n < 50 ? EFFECT_STREAK : EFFECT_STREAK_FAST,
                  r + static_cast<f32>(k) * 0.25f * kTwoPi, c.pos, c.owner);
    }
  }
  Effect& e = gEffects[i];
  if (e.age < 10) {
    e.size = e.size + 0.1f;
    if (e.size >= 1.0f) e.size = 1.0f;
  }
  if (e.age < 60 && e.age % 5 == 0) {
    const Effect c = e;
    const f32 a0 = std::atan2(gPlayers[1].y - c.pos[1], gPlayers[1].x - c.pos[0]) + kPi;
    SpawnHitArea(311, a0, c.pos, 0);
    const f32 a1 = std::atan2(gPlayers[0].y - c.pos[1], gPlayers[0].x - c.pos[0]) + kPi;
    SpawnHitArea(311, a1, c.pos, 1);
  }
  Effect& f = gEffects[i];
  if (f.age > 60) {
    f.alpha = f.alpha - 0.02f;
    f.size = f.size - 0.01f;
  }
}

// The kind's rule for one frame (the age has been raised already).
void Rule(size_t i, const EffectRule& r) {
  Effect& e = gEffects[i];
  if (!r.special) {
    e.alpha = e.alpha + r.dAlpha;
    e.size = e.size + r.dSize;
    if (r.move != 0.0f) MoveBy(e, r.move);
    return;
  }
  switch (r.kind) {
    case 120:
    case 121:
      e.alpha = e.alpha - 0.1f;
      e.size = e.size + 0.1f;
      e.angle = e.angle + (r.kind == 120 ? -0.1f : 0.1f);
      break;
    case 201:
    case 202:
      e.alpha = e.alpha - 0.02f;
      e.size = e.size + (e.size < 0.8f ? 0.1f : 0.05f);
      break;
    case 310:
      Blast(i, 7, false);
      break;
    case 315:
      Blast(i, 5, true);
      break;
    case 311:
      Pull311(i);
      break;
    case 522:
      e.alpha = e.alpha - 0.025f;
      e.size = e.size - 0.01f;
      MoveBy(e, 3.0f);
      if (e.age == 4) {
        const Effect c = e;
        SpawnHitArea(530, c.angle, c.pos, c.owner);
      }
      break;
    case 620:
    case 1001:
      e.alpha = e.alpha + r.dAlpha;
      e.size = e.size + r.dSize;
      e.age = RandomInt(0, 400);
      break;
    case 630:
    case 750:
      e.alpha = e.alpha - 0.05f;
      GrowToThree(e);
      MoveBy(e, r.move);
      break;
    case 635:
    case 636: {
      e.alpha = e.alpha - 0.05f;
      GrowToThree(e);
      if (e.age == 5) {
        const Effect c = e;
        const i32 h = SpawnHitArea(635, c.angle, c.pos, c.owner);
        if (c.kind == 636 && h >= 0 && static_cast<size_t>(h) < gHitAreas.size()) {
          gHitAreas[static_cast<size_t>(h)].knockSpeed = 14.0f;
        }
      }
      MoveBy(gEffects[i], 10.0f);
      break;
    }
    case 740:
      if (e.age % 3 == 0) {
        // A copy: the new Effect goes into this same list.
        const Effect c = e;
        SpawnEffect(741, c.angle, c.pos, c.owner);
      }
      break;
    case 890:
      e.alpha = e.alpha - 0.02f;
      e.size = e.size - 0.01f;
      MoveBy(e, static_cast<f32>(e.age) * 0.005f);
      break;
    case 900:
      if (e.age <= 20 && e.alpha < 1.0f) e.alpha = e.alpha + 0.1f;
      if (e.age > 20) {
        e.alpha = e.alpha - 0.05f;
        e.size = e.size - 0.05f;
      }
      break;
    case 1000: {
      f32 grow = 0.2f - 0.01f * static_cast<f32>(e.age);
      if (grow < 0.01f) grow = 0.01f;
      e.size = e.size + grow;
      const PlayerRecord& o = PlayerOf(e.owner);
      e.pos[0] = o.x;
      e.pos[1] = o.y;
      e.angle = RandomFloat(0.0f, kTwoPi);
      e.alpha = e.alpha - 0.025f;
      break;
    }
    default:
      break;
  }
}

bool Gone(const Effect& e, const EffectRule& r) {
  switch (r.removal) {
    case GONE_SIZE:
      return e.size <= 0.0f;
    case GONE_SIZE_UP:
      return e.size >= 2.0f;
    case GONE_AGE:
      return e.age >= r.limit;
    default:
      return e.alpha <= 0.0f;
  }
}

}  // namespace

i32 SpawnEffect(i32 kind, f32 angle, const f32 pos[2], i32 owner) {
  // The position may point into this list: keep a copy before appending.
  const f32 x = pos[0];
  const f32 y = pos[1];
  if (kind == 11 || kind == 21) {
    for (i32 k = 0; k < 5; ++k) {
      const f32 r1 = RandomFloat(0.0f, kTwoPi);
      const f32 r2 = RandomFloat(-20.0f, 20.0f);
      const f32 r3 = RandomFloat(-20.0f, 20.0f);
      Append(owner, -5 * k, kind, x + r2, y + r3, r1, 1.0f, 1.0f);
    }
  } else if (kind == 12) {
    Append(owner, 0, 11, x, y, RandomFloat(0.0f, kTwoPi), 1.0f, 1.0f);
  } else if (kind == 22) {
    Append(owner, 0, 22, x, y, RandomFloat(0.0f, kTwoPi), 1.0f, 0.5f);
  } else if (const EffectRule* r = FindRule(kind)) {
    const f32 a = (kind == 10 || kind == 900) ? 0.0f : angle;
    Append(owner, 0, kind, x, y, a, r->alpha, r->size);
  }
  return static_cast<i32>(gEffects.size()) - 1;
}

void UpdateEffects() {
  size_t i = 0;
  while (i < gEffects.size()) {
    Effect& e = gEffects[i];
    e.age = e.age + 1;
    if (e.age < 0) {
      ++i;
      continue;
    }
    const EffectRule* r = FindRule(e.kind);
    if (r == nullptr) {
      // Records appended by hand with an unknown kind only age.
      ++i;
      continue;
    }
    Rule(i, *r);
    if (Gone(gEffects[i], *r)) {
      gEffects.erase(gEffects.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
}
