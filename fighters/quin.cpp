// Quin: her row of the roster. Until her own actions are built she runs the
// shared states with her values: choosing an action (SHOT, SUB, the gauge
// specials) does nothing yet, her half special works.
#include "battle/effects.h"
#include "battle/fighter.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "fighters/mirela.h"
#include "fighters/quin.h"
#include "fighters/skeleton.h"

namespace {

// One of Quin's dash puffs: its age sets how fast it drifts.
void QuinPuff(i32 p, f32 angle, i32 ageLo, i32 ageHi) {
  f32 pos[2];
  Position(p, pos);
  const i32 e = SpawnEffect(kEffectQuinPuff, angle, pos, p);
  const i32 age = RandomInt(ageLo, ageHi);
  if (e >= 0 && static_cast<size_t>(e) < gEffects.size()) gEffects[static_cast<size_t>(e)].age = age;
}

// Her fan of ten puffs behind her aim, at every dash start.
void QuinDashPuffs(i32 p) {
  for (i32 i = 0; i < 10; ++i) QuinPuff(p, RandomFloat(-1.4f, 1.4f) + gPlayers[p].aim + kPi, 0, 1000);
}

void QuinDashTrailPuff(i32 p) { QuinPuff(p, RandomFloat(-1.0f, 1.0f) + gPlayers[p].aim + kPi, 0, 1000); }

void QuinDefeatPuffs(i32 p) {
  for (i32 i = 0; i < 30; ++i) QuinPuff(p, RandomFloat(-kPi, kPi), 500, 2000);
}

const FighterSkeleton kSkeleton = {
    .charId = CHAR_QUIN,
    .inlineDashHeat = 0.25f,
    .trailEffect = kEffectSharedDashTrail2,
    .hyperState = QUIN_HYPER,
    .specialState = QUIN_SPECIAL_BARRAGE,
    .specialChoices = {{KEY_ALT, QUIN_SPECIAL_COMBO}, {KEY_SUB, QUIN_SPECIAL_SPRAY}},
    .specialChoiceCount = 2,
    .halfSpecialSparkOffset = 20,
    .halfSpecialInvincible = 40,
    .counterStops = true,
    .hitDash = QuinStartDash,
    .shieldDash = QuinStartDash,
    .blownDash = QuinStartDash,
    .halfSpecialDash = QuinStartDash,
    .selectAction = QuinSelectAction,
    .afterDashPress = QuinDashPuffs,
    .afterDashTrail = QuinDashTrailPuff,
    .afterDefeatBlast = QuinDefeatPuffs,
};

}  // namespace

void QuinStartDash(i32 p, f32 facing) {
  StartDashOf(p, facing, CHAR_QUIN);
  QuinDashPuffs(p);
}

void QuinSelectAction(i32 p) { SelectHalfSpecial(p); }

const FighterDescriptor kQuinFighter = {
    .id = CHAR_QUIN,
    .params = {.walkSpeed = 4.0f, .dashSpeed = 13.0f, .dashSustainSpeed = 10.0f, .sparkColours = {{2, 3}, {1, 2}}},
    .skeleton = &kSkeleton,
    .control = SkeletonControl,
    .cpuInput = QuinCpuInput,
};
