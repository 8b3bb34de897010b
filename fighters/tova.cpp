// Tova: her row of the roster. Until her own actions are built she runs the
// shared states with her values: choosing an action (SHOT, SUB, the gauge
// specials) does nothing yet, her half special works.
#include "battle/effects.h"
#include "battle/fighter.h"
#include "core/game.h"
#include "fighters/mirela.h"
#include "fighters/skeleton.h"
#include "fighters/tova.h"

namespace {

const FighterSkeleton kSkeleton = {
    .charId = CHAR_TOVA,
    .inlineDashHeat = 0.25f,
    .trailEffect = kEffectSharedDashTrail2,
    .hyperState = TOVA_HYPER,
    .specialState = TOVA_SPECIAL_RINGS,
    .specialChoices = {{KEY_ALT, TOVA_SPECIAL_FAN}, {KEY_DASH, TOVA_SPECIAL_SCATTER}, {KEY_SUB, TOVA_SPECIAL_VORTEX}},
    .specialChoiceCount = 3,
    .halfSpecialSparkOffset = 20,
    .halfSpecialInvincible = 40,
    .counterStops = true,
    .hitDash = TovaStartDash,
    .shieldDash = TovaStartDash,
    .blownDash = TovaStartDash,
    .halfSpecialDash = MirelaStartDash,
    .selectAction = TovaSelectAction,
    .halfSpecialSelectsFirst = true,
};

}  // namespace

void TovaStartDash(i32 p, f32 facing) { StartDashOf(p, facing, CHAR_TOVA); }

void TovaSelectAction(i32 p) { SelectHalfSpecial(p); }

const FighterDescriptor kTovaFighter = {
    .id = CHAR_TOVA,
    .params = {.walkSpeed = 5.0f, .dashSpeed = 12.0f, .dashSustainSpeed = 9.0f, .sparkColours = {{2, 4}, {1, 3}}},
    .skeleton = &kSkeleton,
    .control = SkeletonControl,
    .cpuInput = TovaCpuInput,
};
