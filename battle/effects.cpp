// Effects: the spawn table, clusters, the update walk and the per-frame rules
// of the plain and the shared kinds; a fighter's written-out rules are in its
// kinds' rows (battle/object_rows.h).
#include "battle/effects.h"

#include <cmath>

#include "battle/hit_areas.h"
#include "battle/object_rows.h"
#include "battle/object_rules.h"
#include "core/list_walk.h"
#include "core/mathutil.h"

using namespace objrules;

std::vector<Effect> gEffects;

namespace {

enum Removal : u8 { GONE_ALPHA, GONE_SIZE, GONE_SIZE_UP, GONE_AGE };

struct EffectRule {
  i32 kind;
  f32 alpha;   // at spawn
  f32 size;    // at spawn
  f32 dAlpha;  // per frame, for the plain kinds
  f32 dSize;
  f32 move;    // distance per frame along the angle
  u8 removal;  // Removal
  i32 limit;   // GONE_AGE: removed once age reaches it; GONE_SIZE_UP: unused
  u8 special;  // 1: the per-frame rule is written out in Rule()
};

// Smoke and explosions are clusters and a smoke puff spawns one smoke; the
// dash trails share a row.
constexpr EffectRule kRules[] = {
    {kEffectSharedFlicker, 1, 1, -0.04f, 0.08f, 0, GONE_ALPHA, 0, 0},
    {kEffectSharedSmoke, 1, 1, -0.025f, 0.08f, 0, GONE_ALPHA, 0, 0},
    {kEffectSharedExplosion, 1, 1, -0.025f, 0.08f, 0, GONE_ALPHA, 0, 0},
    {kEffectSharedTrailPuff, 1, 0.5f, -0.05f, 0.08f, 0, GONE_ALPHA, 0, 0},
    {kEffectSharedImpact, 1, 1, -0.04f, 0.2f, 0, GONE_ALPHA, 0, 0},
    {kEffectSharedImpactAlt, 1, 1, -0.04f, 0.2f, 0, GONE_ALPHA, 0, 0},
    {kEffectMirelaShotTrail, 1, 1, -0.1f, -0.02f, 0, GONE_ALPHA, 0, 0},
    {kEffectMirelaDashShotTrail, 1, 1, -0.2f, -0.02f, 0, GONE_ALPHA, 0, 0},
    {kEffectMirelaSpecialDashFlash, 1, 1, -0.02f, -0.08f, 0, GONE_SIZE, 0, 0},
    {kEffectMirelaHitSlash, 1, 1, -0.01f, -0.05f, 0, GONE_SIZE, 0, 0},
    {kEffectMirelaSwirl, 1, 1, -0.1f, 0.1f, 0, GONE_ALPHA, 0, 1},
    {kEffectMirelaSwirlMirrored, 1, 1, -0.1f, 0.1f, 0, GONE_ALPHA, 0, 1},
    {kEffectMirelaSpecialWave, 1, 1, -0.2f, 0.02f, 0, GONE_ALPHA, 0, 0},
    {kEffectMirelaHyperMuzzle, 1, 0.5f, -0.04f, 0.2f, 0, GONE_ALPHA, 0, 0},
    {kEffectTovaHalo, 0, 1, 0.02f, -0.05f, 0, GONE_SIZE, 0, 0},
    {kEffectTovaRingBloom, 1, 0, -0.02f, 0, 0, GONE_ALPHA, 0, 1},
    {kEffectTovaBallBloom, 1, 0.2f, -0.02f, 0, 0, GONE_ALPHA, 0, 1},
    {kEffectEkuBlast, 1, 1, 0, 0, 0, GONE_ALPHA, 0, 1},
    {kEffectEkuBigBlast, 1, 0.2f, 0, 0, 0, GONE_ALPHA, 0, 1},
    {kEffectEkuSmallBlast, 1, 1, 0, 0, 0, GONE_ALPHA, 0, 1},
    {kEffectEkuShotTrail, 1, 0.5f, -0.04f, 0.2f, 0, GONE_ALPHA, 0, 0},
    {kEffectEkuShotTrailLarge, 1, 0.5f, -0.04f, 0.2f, 0, GONE_ALPHA, 0, 0},
    {kEffectRosaliStreak, 1, 0.5f, -0.04f, 0.2f, 0, GONE_ALPHA, 0, 0},
    {kEffectRosaliShotTrail, 1, 1, -0.1f, -0.02f, 0, GONE_ALPHA, 0, 0},
    {kEffectRosaliGlow, 1, 1, -0.05f, 0, 0, GONE_ALPHA, 0, 0},
    {kEffectRosaliBurst, 1, 0.5f, -0.05f, 0.15f, 0, GONE_ALPHA, 0, 0},
    {kEffectPimStreak, 1, 0.5f, -0.04f, 0.2f, 0, GONE_ALPHA, 0, 0},
    {kEffectPimSwingFlash, 1, 1, -0.02f, -0.1f, 0, GONE_SIZE, 0, 0},
    {kEffectPimHitSlash, 1, 1, -0.01f, -0.05f, 0, GONE_SIZE, 0, 0},
    {kEffectPimTrail, 1, 1, -0.1f, -0.05f, 0, GONE_ALPHA, 0, 0},
    {kEffectPimTrailLarge, 1, 1, -0.075f, -0.05f, 0, GONE_ALPHA, 0, 0},
    {kEffectPimFireball, 1, 1, -0.05f, -0.05f, 4, GONE_ALPHA, 0, 0},
    {kEffectPimFlame, 1, 0.5f, -0.05f, -0.02f, 2, GONE_ALPHA, 0, 0},
    {kEffectPimFlameJet, 1, 0.5f, -0.025f, -0.01f, 3, GONE_ALPHA, 0, 1},
    {kEffectPimFireGlow, 1, 0.5f, -0.02f, 0.02f, 0, GONE_ALPHA, 0, 0},
    {kEffectVessaHomingShotTrail, 1, 1, -0.2f, 0, 0, GONE_ALPHA, 0, 0},
    {kEffectVessaOrbTrail, 1, 1, -0.1f, 0, 0, GONE_ALPHA, 0, 0},
    {kEffectVessaFlare, 1, 0.5f, -0.02f, 0.12f, 0, GONE_ALPHA, 0, 1},
    {kEffectVessaWave, 1, 0, -0.05f, 0, 2, GONE_ALPHA, 0, 1},
    {kEffectVessaHitSlash, 1, 1, -0.01f, -0.05f, 0, GONE_SIZE, 0, 0},
    {kEffectVessaShockwave, 1, 0, -0.05f, 0, 10, GONE_ALPHA, 0, 1},
    {kEffectVessaShockwaveStrong, 1, 0, -0.05f, 0, 10, GONE_ALPHA, 0, 1},
    {kEffectNylaShotTrail, 1, 1, -0.1f, -0.05f, 0, GONE_ALPHA, 0, 0},
    {kEffectNylaWaitingShotTrail, 1, 1, -0.1f, -0.05f, 0, GONE_ALPHA, 0, 0},
    {kEffectNylaHitSlash, 1, 1, -0.01f, -0.05f, 0, GONE_SIZE, 0, 0},
    {kEffectNylaHitSlashAlt, 1, 1, -0.01f, -0.05f, 0, GONE_SIZE, 0, 0},
    {kEffectNylaBurst, 1, 1.5f, -0.05f, 0.25f, 0, GONE_ALPHA, 0, 0},
    {kEffectNylaPulse, 1, 1, 0, 0, 0, GONE_AGE, 51, 0},
    {kEffectNylaEmitter, 10, 0, 0, 0, 0, GONE_AGE, 31, 1},
    {kEffectNylaEmitterPuff, 1, 1.5f, -0.05f, 0.25f, 0, GONE_ALPHA, 0, 0},
    {kEffectNylaWave, 1, 0, -0.05f, 0, 4, GONE_ALPHA, 0, 1},
    {kEffectNylaGlow, 1, 0.5f, -0.02f, 0.02f, 0, GONE_ALPHA, 0, 0},
    {kEffectQuinStreak, 1, 0.5f, -0.04f, 0.2f, 0, GONE_ALPHA, 0, 0},
    {kEffectQuinPuff, 1, 1, -0.02f, -0.01f, 0, GONE_ALPHA, 0, 1},
    {kEffectSharedGraze, 0, 1, 0, 0, 0, GONE_SIZE, 0, 1},
    {kEffectSharedAura, 1, 0.2f, 0, 0, 0, GONE_ALPHA, 0, 1},
    {kEffectSharedDashTrail, 1, 0.5f, -0.025f, 0.08f, 0, GONE_ALPHA, 0, 1},
    {kEffectSharedStreak, 1, 0, -0.05f, 0.1f, 10, GONE_SIZE_UP, 0, 0},
    {kEffectSharedStreakFast, 1, 0, -0.05f, 0.1f, 15, GONE_SIZE_UP, 0, 0},
    {kEffectSharedBurst, 1, 0, -0.025f, 0.06f, 0, GONE_ALPHA, 0, 0},
    {kEffectSharedDefeatGlow, 0, 1, 0.005f, -0.005f, 0, GONE_SIZE, 0, 0},
    {kEffectSharedDefeatBlast, 1, 0, -0.05f, 0.05f, 0, GONE_ALPHA, 0, 0},
};

constexpr i32 kMaxKind = kEffectSharedDefeatBlast;

// Row of each kind, -1 for none; built by the compiler, read every frame.
struct RuleIndex {
  i16 row[kMaxKind + 1];
  constexpr RuleIndex() : row() {
    for (i16& r : row) r = -1;
    for (size_t n = 0; n < sizeof(kRules) / sizeof(kRules[0]); ++n) {
      row[kRules[n].kind] = static_cast<i16>(n);
    }
    for (i32 k = kEffectSharedDashTrail2; k <= kEffectSharedDashTrail8; ++k) row[k] = row[kEffectSharedDashTrail];
  }
};

constexpr RuleIndex kRuleIndex;

const EffectRule* FindRule(i32 kind) {
  if (kind < 0 || kind > kMaxKind) return nullptr;
  const i16 r = kRuleIndex.row[kind];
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

// The kind's rule for one frame (the age has been raised already).
void Rule(size_t i, const EffectRule& r) {
  Effect& e = gEffects[i];
  if (!r.special) {
    e.alpha = e.alpha + r.dAlpha;
    e.size = e.size + r.dSize;
    if (r.move != 0.0f) MoveEffect(e, r.move);
    return;
  }
  if (const EffectKindRow* row = EffectRowOf(r.kind); row && row->step) {
    row->step(i, EffectPlainStep{r.dAlpha, r.dSize, r.move});
    return;
  }
  switch (r.kind) {
    case kEffectVessaFlare:
    case kEffectSharedDashTrail:
      e.alpha = e.alpha + r.dAlpha;
      e.size = e.size + r.dSize;
      e.age = RandomInt(0, 400);
      break;
    case kEffectSharedGraze:
      if (e.age <= 20 && e.alpha < 1.0f) e.alpha = e.alpha + 0.1f;
      if (e.age > 20) {
        e.alpha = e.alpha - 0.05f;
        e.size = e.size - 0.05f;
      }
      break;
    case kEffectSharedAura: {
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
    default: break;
  }
}

bool Gone(const Effect& e, const EffectRule& r) {
  switch (r.removal) {
    case GONE_SIZE: return e.size <= 0.0f;
    case GONE_SIZE_UP: return e.size >= 2.0f;
    case GONE_AGE: return e.age >= r.limit;
    default: return e.alpha <= 0.0f;
  }
}

}  // namespace

i32 SpawnEffect(i32 kind, f32 angle, const f32 pos[2], i32 owner) {
  // The position may point into this list: keep a copy before appending.
  const f32 x = pos[0];
  const f32 y = pos[1];
  if (kind == kEffectSharedSmoke || kind == kEffectSharedExplosion) {
    for (i32 k = 0; k < 5; ++k) {
      const f32 r1 = RandomFloat(0.0f, kTwoPi);
      const f32 r2 = RandomFloat(-20.0f, 20.0f);
      const f32 r3 = RandomFloat(-20.0f, 20.0f);
      Append(owner, -5 * k, kind, x + r2, y + r3, r1, 1.0f, 1.0f);
    }
  } else if (kind == kEffectSharedSmokePuff) {
    Append(owner, 0, kEffectSharedSmoke, x, y, RandomFloat(0.0f, kTwoPi), 1.0f, 1.0f);
  } else if (kind == kEffectSharedTrailPuff) {
    Append(owner, 0, kEffectSharedTrailPuff, x, y, RandomFloat(0.0f, kTwoPi), 1.0f, 0.5f);
  } else if (const EffectRule* r = FindRule(kind)) {
    const f32 a = (kind == kEffectSharedFlicker || kind == kEffectSharedGraze) ? 0.0f : angle;
    Append(owner, 0, kind, x, y, a, r->alpha, r->size);
  }
  return static_cast<i32>(gEffects.size()) - 1;
}

namespace {

// One Effect's step; false when it is gone.
bool StepEffect(size_t i) {
  Effect& e = gEffects[i];
  e.age = e.age + 1;
  if (e.age < 0) return true;
  const EffectRule* r = FindRule(e.kind);
  // Records appended by hand with an unknown kind only age.
  if (r == nullptr) return true;
  Rule(i, *r);
  return !Gone(gEffects[i], *r);
}

}  // namespace

void UpdateEffects() {
  // Survivors close the gaps as the walk goes. A rule reads no Effect but its
  // own (the ones it appends land behind the walk and are reached in it), so
  // the stale run behind the walk is never seen.
  WalkKeeping(gEffects, StepEffect);
}
