// Eku: her row of the roster. Until her own actions are built she runs the
// shared states with her values: choosing an action (SHOT, SUB, the gauge
// specials) does nothing yet, her half special works.
#include "battle/effects.h"
#include "battle/fighter.h"
#include "core/game.h"
#include "fighters/eku.h"
#include "fighters/mirela.h"
#include "fighters/skeleton.h"

namespace {

const FighterSkeleton kSkeleton = {
    .charId = CHAR_EKU,
    .inlineDashHeat = 0.2f,
    .trailEffect = kEffectSharedDashTrail2,
    .hyperState = EKU_FULL_BEAM,
    .specialState = EKU_BEAM,
    .specialChoices = {{KEY_SUB, EKU_BLAST}, {KEY_DASH, EKU_HEAVY_SPRAY}, {KEY_ALT, EKU_ORB_CROSS}},
    .specialChoiceCount = 3,
    .halfSpecialSparkOffset = 20,
    .halfSpecialInvincible = 40,
    .counterStops = false,
    .hitDash = EkuStartDash,
    .shieldDash = MirelaStartDash,
    .blownDash = EkuStartDash,
    .halfSpecialDash = MirelaStartDash,
    .selectAction = EkuSelectAction,
};

}  // namespace

void EkuStartDash(i32 p, f32 facing) { StartDashOf(p, facing, CHAR_EKU); }

void EkuSelectAction(i32 p) { SelectHalfSpecial(p); }

const FighterDescriptor kEkuFighter = {
    .id = CHAR_EKU,
    .params = {.walkSpeed = 4.0f, .dashSpeed = 10.0f, .dashSustainSpeed = 9.0f, .sparkColours = {{3, 3}, {4, 4}}},
    .skeleton = &kSkeleton,
    .control = SkeletonControl,
    .cpuInput = EkuCpuInput,
};
