// Vessa: her row of the roster. Until her own actions are built she runs the
// shared states with her values: choosing an action (SHOT, SUB, the gauge
// specials) does nothing yet, her half special works.
#include "battle/effects.h"
#include "battle/fighter.h"
#include "core/game.h"
#include "fighters/mirela.h"
#include "fighters/skeleton.h"
#include "fighters/vessa.h"

namespace {

const FighterSkeleton kSkeleton = {
    .charId = CHAR_VESSA,
    .inlineDashHeat = 0.25f,
    .trailEffect = kEffectSharedDashTrail2,
    .hyperState = VESSA_RAIN,
    .specialState = VESSA_WALL_VOLLEY,
    .specialChoices = {{KEY_ALT, VESSA_BARRAGE}, {KEY_DASH, VESSA_MINEFIELD}, {KEY_SUB, VESSA_WALL_RING}},
    .specialChoiceCount = 3,
    .halfSpecialSparkOffset = 20,
    .halfSpecialInvincible = 50,
    .counterStops = false,
    .hitDash = VessaStartDash,
    .shieldDash = MirelaStartDash,
    .blownDash = VessaStartDash,
    .halfSpecialDash = MirelaStartDash,
    .selectAction = VessaSelectAction,
};

}  // namespace

void VessaStartDash(i32 p, f32 facing) { StartDashOf(p, facing, CHAR_VESSA); }

void VessaSelectAction(i32 p) { SelectHalfSpecial(p); }

const FighterDescriptor kVessaFighter = {
    .id = CHAR_VESSA,
    .params = {.walkSpeed = 2.0f, .dashSpeed = 10.0f, .dashSustainSpeed = 6.0f, .sparkColours = {{4, 4}, {3, 3}}},
    .skeleton = &kSkeleton,
    .control = SkeletonControl,
    .cpuInput = VessaCpuInput,
};
