// Nyla: her row of the roster. Until her own actions are built she runs the
// shared states with her values: choosing an action (SHOT, SUB, the gauge
// specials) does nothing yet, her half special works.
#include "battle/effects.h"
#include "battle/fighter.h"
#include "core/game.h"
#include "fighters/mirela.h"
#include "fighters/nyla.h"
#include "fighters/skeleton.h"

namespace {

const FighterSkeleton kSkeleton = {
    .charId = CHAR_NYLA,
    .inlineDashHeat = 0.25f,
    .trailEffect = kEffectSharedDashTrail2,
    .hyperState = NYLA_STORM,
    .specialState = NYLA_BEAM,
    .specialChoices = {{KEY_ALT, NYLA_TRI_SHOT}, {KEY_DASH, NYLA_TRIPLE_FAN}, {KEY_SUB, NYLA_SWARM}},
    .specialChoiceCount = 3,
    .halfSpecialSparkOffset = 20,
    .halfSpecialInvincible = 40,
    .counterStops = false,
    .hitDash = NylaStartDash,
    .shieldDash = NylaStartDash,
    .blownDash = NylaStartDash,
    .halfSpecialDash = MirelaStartDash,
    .selectAction = NylaSelectAction,
};

}  // namespace

void NylaStartDash(i32 p, f32 facing) { StartDashOf(p, facing, CHAR_NYLA); }

void NylaSelectAction(i32 p) { SelectHalfSpecial(p); }

const FighterDescriptor kNylaFighter = {
    .id = CHAR_NYLA,
    .params = {.walkSpeed = 2.5f, .dashSpeed = 13.0f, .dashSustainSpeed = 10.0f, .sparkColours = {{4, 6}, {1, 3}}},
    .skeleton = &kSkeleton,
    .control = SkeletonControl,
    .cpuInput = NylaCpuInput,
};
