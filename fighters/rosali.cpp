// Rosali: her dash start, action selection, her actions 46 and 48 to 58 and
// her row of the roster. Her actions mostly command her seven satellites
// (fighters/satellites.cpp), which run after both players' controls.
#include "battle/effects.h"
#include "battle/fighter.h"
#include "battle/sparks.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "fighters/rosali.h"
#include "fighters/satellites.h"
#include "fighters/skeleton.h"

namespace {

// Her formation switch, read by her satellites.
void RosaliFormation(i32 p) { gPlayers[p].fighterMode = KeyExactlyHeld(gPadStates[p], KEY_ALT) ? 1 : 0; }

// An empty list is a normal state from here on: Command's loop then does nothing and Charge
// returns on its index test.
void RosaliLosesHerSatellites(i32 p) { gPlayers[p].satellites.clear(); }

// Her seven satellites at battle start, a timer 20 apart.
void RosaliStartSatellites(i32 p) {
  PlayerRecord& r = gPlayers[p];
  for (i32 k = 0; k < 7; ++k) {
    // Push order fixes each satellite's index, by which Command spaces the start timers and
    // ChargeShot picks 2 and 5.
    Satellite s{};
    s.reserved0 = 100;
    s.state = SAT_ORBIT;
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

void SpecialStart(i32 p) {
  SpawnOwnEffect(kEffectSharedAura, 0.0f, p);
  StartScreenFlash();
  Me(p).invincibleTimer = 100;
}

void Burst(i32 p, i32 n) {
  f32 pos[2];
  Position(p, pos);
  StreakBurstAt(p, n, pos);
}

// Which satellites a command reaches.
enum Reach { ALL, IDLE };

// Every satellite of the set along her aim, with a start timer by index.
void Command(i32 p, Reach reach, i32 state, i32 (*startTimer)(i32 j)) {
  SatelliteList& list = Me(p).satellites;
  for (size_t j = 0; j < list.size(); ++j) {
    Satellite& s = list[j];
    // IDLE leaves a satellite that is busy with an earlier command alone; ALL cuts such a command
    // short.
    if (reach == IDLE && s.state != SAT_ORBIT) continue;
    // Her aim is copied once, so an action must re-aim before it commands. Speed and deceleration
    // are not set here and keep their last values.
    s.moveAngle = s.aim = Me(p).aim;
    s.timer = startTimer(static_cast<i32>(j));
    s.state = state;
  }
}

// Satellite j charges at the opponent unless it is charging already.
void Charge(i32 p, size_t j, i32 timer) {
  SatelliteList& list = Me(p).satellites;
  if (j >= list.size()) return;
  Satellite& s = list[j];
  if (s.state == SAT_CHARGE || s.state == SAT_CHARGE_RETURN) return;
  const PlayerRecord& o = Foe(p);
  // Each one aims from its own position, not along her aim, so two satellites charging together
  // can have different angles.
  s.moveAngle = s.aim = AngleOf(o.y - s.pos[1], o.x - s.pos[0]);
  s.speed = 2.0f;
  s.timer = timer;
  s.state = SAT_CHARGE;
}

void RayBarrage(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) AutoAimReaim(p);
  if (t == 1) SpecialStart(p);
  if (t >= 0 && t <= 4) Burst(p, 4);
  // Start timers run from -20 for satellite 0 to -80 for satellite 6, so the seven are 10 apart in
  // the same state.
  if (t == 10) Command(p, ALL, SAT_RAY, [](i32 j) { return -20 - 10 * j; });
}

void Shot(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) AutoAimReaim(p);
  // Only the state changes and stateTimer runs on, so AimedVolley acts at 15, and the command at
  // 11 below is not given on this path.
  if (t == 10 && KeyExactlyHeld(Keys(p), KEY_SHOT)) Me(p).state = ROSALI_AIMED_VOLLEY;
  if (t == 11) Command(p, IDLE, SAT_SHOT, [](i32 j) { return -10 - 5 * j; });
}

void AimedVolley(i32 p, f32) {
  if (Me(p).stateTimer != 15) return;
  // The lambdas are passed as plain function pointers and so cannot capture p; the mode is
  // therefore tested out here. The start timer carries the mode, 0 or 1, instead of a spacing by
  // index.
  if (Me(p).fighterMode == 1)
    Command(p, ALL, SAT_AIMED_SHOT, [](i32) { return 0; });
  else
    Command(p, ALL, SAT_AIMED_SHOT, [](i32) { return 1; });
}

void SpinBarrage(i32 p, f32) {
  // Entered from SubShot at 10 with the timer running on, so 12 comes two frames later and
  // SubShot's own command at 15 is not given.
  if (Me(p).stateTimer == 12) Command(p, ALL, SAT_SPIN_HEAVY, [](i32 j) { return -3 * j; });
}

void Flank(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) {
    AutoAimReaim(p);
    SpecialStart(p);
    Me(p).fighterMode = 0;
  }
  if (t >= 0 && t <= 4) Burst(p, 4);
  if (t == 1) {
    Command(p, ALL, SAT_FLANK, [](i32 j) { return -3 * j; });
    // Command leaves the speed as it was, so the flank's values are set here, in the same frame as
    // the state.
    for (Satellite& s : Me(p).satellites) {
      s.speed = 20.0f;
      s.deceleration = 1.0f;
    }
  }
}

void ChargeShot(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) AutoAimReaim(p);
  if (t == 5) {
    Charge(p, 2, -5);
    Charge(p, 5, -10);
  }
  if (t == 18 && KeyExactlyHeld(Keys(p), KEY_SUB)) Me(p).state = ROSALI_CHARGE_2;
}

// The timer continues from 18, so 22 is four frames on. Satellites 3 and 6 go now, the two after
// those ChargeShot sent; Charge skips any that are still charging.
void ChargeShot2(i32 p, f32) {
  if (Me(p).stateTimer != 22) return;
  Charge(p, 3, -10);
  Charge(p, 6, -10);
}

void DashShot(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) AutoAimReaim(p);
  if (t == 10) {
    Command(p, ALL, SAT_SPIN_SHOT, [](i32 j) { return -3 * j; });
    Me(p).heat = Me(p).heat + 0.2f;
  }
}

void SubShot(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) AutoAimReaim(p);
  if (t == 10 && KeyExactlyHeld(Keys(p), KEY_SUB)) Me(p).state = ROSALI_SPIN_BARRAGE;
  if (t == 15) Command(p, IDLE, SAT_CURVE_SHOT, [](i32) { return -15; });
}

void Cross(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) {
    AutoAimReaim(p);
    SpecialStart(p);
    Me(p).fighterMode = 0;
  }
  if (t >= 0 && t <= 4) Burst(p, 4);
  if (t == 10) Command(p, ALL, SAT_CROSS, [](i32 j) { return -2 * j; });
}

void VolleyRay(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) AutoAimReaim(p);
  if (t == 1) SpecialStart(p);
  if (t >= 0 && t <= 4) Burst(p, 4);
  if (t == 10) Command(p, ALL, SAT_VOLLEY_RAY, [](i32) { return -10; });
}

void Hyper(i32 p, f32) {
  const i32 t = Me(p).stateTimer;
  if (t == 0) {
    AimAtOpponent(p);
    SpawnOwnEffect(kEffectSharedAura, 0.0f, p);
    StartScreenFlash();
    Me(p).invincibleTimer = -100;
    Me(p).fighterMode = 0;
  }
  // Ten bursts of 8, where the specials give five of 4.
  if (t >= 0 && t <= 9) Burst(p, 8);
  // This must stay below the first t 0 block: AimAtOpponent has to set the aim before Command
  // copies it to the satellites.
  if (t == 0) Command(p, ALL, SAT_RING, [](i32) { return -20; });
}

// Each action: its steps, then the motion step's decay 0.8, the timer step's
// end and the dash cancel's threshold (always the shared dash start).
struct RosaliActionRow {
  i32 state;
  void (*run)(i32 p, f32 facing);
  i32 end;
  i32 cancelAfter;
};

// A follow-up's end and cancel frames count from the start of the first action, as the timer is
// not reset: ROSALI_SHOT turned into ROSALI_AIMED_VOLLEY at 10 ends at 50, not 60.
constexpr RosaliActionRow kActions[] = {
    {ROSALI_RAY_BARRAGE, RayBarrage, 70, 60},
    {ROSALI_SHOT, Shot, 40, 18},
    {ROSALI_AIMED_VOLLEY, AimedVolley, 50, 35},
    {ROSALI_SPIN_BARRAGE, SpinBarrage, 40, 20},
    {ROSALI_FLANK, Flank, 80, 70},
    {ROSALI_CHARGE, ChargeShot, 30, 20},
    {ROSALI_CHARGE_2, ChargeShot2, 40, 30},
    {ROSALI_DASH_SHOT, DashShot, 50, 30},
    {ROSALI_SUB_SHOT, SubShot, 40, 20},
    {ROSALI_CROSS, Cross, 60, 20},
    {ROSALI_VOLLEY_RAY, VolleyRay, 70, 60},
    {ROSALI_HYPER, Hyper, 80, 70},
};

// A step that changes the state lets the rest of the frame run as the old
// action: the row is chosen once.
void RosaliActions(i32 p, f32 facing) {
  const i32 state = Me(p).state;
  const RosaliActionRow* row = nullptr;
  for (const RosaliActionRow& a : kActions)
    if (a.state == state) row = &a;
  // A state without a row gets no motion, timer step or dash cancel from here.
  if (!row) return;
  // When Shot changes the state at 10, its 40 and 18 still apply in this frame, and 50 and 35 from
  // the next.
  row->run(p, facing);
  MoveWithDecay(p, 0.8f);
  TimerStep(p, row->end);
  DashCancel(p, facing, row->cancelAfter, StartSharedDash);
}

// specialChoiceCount has to match the pairs listed in specialChoices, three now. Designated
// initialisers must follow the struct's member order.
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
    .shieldDash = StartSharedDash,
    .blownDash = RosaliStartDash,
    .halfSpecialDash = StartSharedDash,
    .selectAction = RosaliSelectAction,
    .actionHandler = RosaliActions,
    .afterWalkMotion = RosaliFormation,
    .afterDefeatBlast = RosaliLosesHerSatellites,
};

}  // namespace

void RosaliStartDash(i32 p, f32 facing) { StartDashOf(p, facing, CHAR_ROSALI); }

// Unlike Mirela's, SHOT and SUB exclude each other: SHOT wins.
void RosaliSelectAction(i32 p) {
  const PadState& k = Keys(p);
  PlayerRecord& r = Me(p);
  if (KeyPressed(k, KEY_SHOT)) {
    r.state = KeyHeld(k, KEY_DASH) ? ROSALI_DASH_SHOT : ROSALI_SHOT;
    // The actions re-aim at timer 0, so a leftover timer would skip that step.
    r.stateTimer = 0;
    r.canAct = 0;
  } else if (KeyPressed(k, KEY_SUB)) {
    r.state = KeyHeld(k, KEY_ALT) ? ROSALI_CHARGE : ROSALI_SUB_SHOT;
    r.stateTimer = 0;
    r.canAct = 0;
  }
  SelectHalfSpecial(p);
  // The gain depends on the state, not on a key press, and is read after SelectHalfSpecial has had
  // its turn. Called again during ROSALI_SHOT this would add another 0.03, so call it only when a
  // new action may start.
  switch (r.state) {
    case ROSALI_SHOT: r.gauge = r.gauge + 0.03f; break;
    case ROSALI_DASH_SHOT: r.gauge = r.gauge + 0.04f; break;
    case ROSALI_SUB_SHOT: r.gauge = r.gauge + 0.03f; break;
    case ROSALI_CHARGE: r.gauge = r.gauge + 0.04f; break;
    default: break;
  }
}

void RosaliControl(i32 p) {
  if (p < 0 || p > 1) return;
  RunFighterSkeleton(p, kSkeleton);
}

// The skeleton here is the same kSkeleton that RosaliControl runs, so one edit serves both.
const FighterDescriptor kRosaliFighter = {
    .id = CHAR_ROSALI,
    .params = {.walkSpeed = 2.5f, .dashSpeed = 10.0f, .dashSustainSpeed = 8.0f, .sparkColours = {{6, 6}, {1, 1}}},
    .skeleton = &kSkeleton,
    .control = RosaliControl,
    .draw = RosaliDraw,
    .cpuInput = RosaliCpuInput,
    .startSatellites = RosaliStartSatellites,
    .updateSatellites = UpdateSatellites,
    .drawSatellites = DrawSatellites,
    .objects = &kRosaliObjects,
    .pictures = {.bodyCount = 53},
    .presentation =
        {
            .name = "rosali",
            .standPicture = "stand_rosali",
            .plateCell = {0, 80},
            .faceCell = {0, 128},
            .portrait = {1, 150},
            .winQuotes = {"みんな、よくやったわね。", "陣形の勝利よ。", "一人で戦っているつもり？",
                          "星の数だけ、\n私の手はあるの。"},
            .storyLastPage = 18,
        },
};
