// Rosali: her row of the roster. Until her own actions are built she runs the
// shared states with her values: choosing an action (SHOT, SUB, the gauge
// specials) does nothing yet, her half special works.
#include "battle/effects.h"
#include "battle/fighter.h"
#include "core/game.h"
#include "fighters/mirela.h"
#include "fighters/rosali.h"
#include "fighters/skeleton.h"

namespace {

// Her formation switch, read by her satellites.
void RosaliFormation(i32 p) { gPlayers[p].fighterMode = KeyExactlyHeld(gPadStates[p], KEY_ALT) ? 1 : 0; }

void RosaliLosesHerSatellites(i32 p) { gPlayers[p].satellites.clear(); }

// Her seven satellites at battle start, a timer 20 apart.
void RosaliStartSatellites(i32 p) {
  PlayerRecord& r = gPlayers[p];
  for (i32 k = 0; k < 7; ++k) {
    Satellite s{};
    s.reserved0 = 100;
    s.state = 300;
    s.timer = 20 * k;
    s.pos[0] = r.x;
    s.pos[1] = r.y;
    s.moveAngle = 0.0f;
    s.aim = 0.0f;
    s.speed = 5.0f;
    s.deceleration = 0.2f;
    r.satellites.push_back(s);
  }
}

const FighterSkeleton kSkeleton = {
    .charId = CHAR_ROSALI,
    .inlineDashHeat = 0.25f,
    .trailEffect = kEffectSharedDashTrail2,
    .hyperState = ROSALI_HYPER,
    .specialState = ROSALI_RAY_BARRAGE,
    .specialChoices = {{KEY_ALT, ROSALI_FLANK}, {KEY_DASH, ROSALI_VOLLEY_RAY}, {KEY_SUB, ROSALI_CROSS}},
    .specialChoiceCount = 3,
    .halfSpecialSparkOffset = 20,
    .halfSpecialInvincible = 40,
    .counterStops = true,
    .hitDash = RosaliStartDash,
    .shieldDash = MirelaStartDash,
    .blownDash = RosaliStartDash,
    .halfSpecialDash = MirelaStartDash,
    .selectAction = RosaliSelectAction,
    .afterWalkMotion = RosaliFormation,
    .afterDefeatBlast = RosaliLosesHerSatellites,
};

}  // namespace

void RosaliStartDash(i32 p, f32 facing) { StartDashOf(p, facing, CHAR_ROSALI); }

void RosaliSelectAction(i32 p) { SelectHalfSpecial(p); }

const FighterDescriptor kRosaliFighter = {
    .id = CHAR_ROSALI,
    .params = {.walkSpeed = 2.5f, .dashSpeed = 10.0f, .dashSustainSpeed = 8.0f, .sparkColours = {{6, 6}, {1, 1}}},
    .skeleton = &kSkeleton,
    .control = SkeletonControl,
    .cpuInput = RosaliCpuInput,
    .startSatellites = RosaliStartSatellites,
};
