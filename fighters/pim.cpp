// Pim: her row of the roster. Until her own actions are built she runs the
// shared states with her values: choosing an action (SHOT, SUB, the gauge
// specials) does nothing yet, her half special works.
#include "battle/effects.h"
#include "battle/fighter.h"
#include "core/game.h"
#include "fighters/mirela.h"
#include "fighters/pim.h"
#include "fighters/skeleton.h"

namespace {

const FighterSkeleton kSkeleton = {
    .charId = CHAR_PIM,
    .inlineDashHeat = 0.25f,
    .trailEffect = kEffectSharedDashTrail2,
    .hyperState = PIM_FINAL_GRAB,
    // Her 1.0 special depends on her power mode, which her actions bring.
    .specialState = 0,
    .specialChoiceCount = 0,
    .halfSpecialSparkOffset = 20,
    .halfSpecialInvincible = 40,
    .counterStops = false,
    .hitDash = PimStartDash,
    .shieldDash = MirelaStartDash,
    .blownDash = PimStartDash,
    .halfSpecialDash = MirelaStartDash,
    .selectAction = PimSelectAction,
};

}  // namespace

void PimStartDash(i32 p, f32 facing) { StartDashOf(p, facing, CHAR_PIM); }

void PimSelectAction(i32 p) { SelectHalfSpecial(p); }

const FighterDescriptor kPimFighter = {
    .id = CHAR_PIM,
    .params = {.walkSpeed = 3.0f, .dashSpeed = 14.0f, .dashSustainSpeed = 7.0f, .sparkColours = {{1, 1}, {6, 6}}},
    .skeleton = &kSkeleton,
    .control = SkeletonControl,
    .cpuInput = PimCpuInput,
};
