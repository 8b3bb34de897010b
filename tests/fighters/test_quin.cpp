// Quin's actions: a script through every one of them with what each spawns
// and at which stateTimer, her follow-ups and her refused 1.0 special, her
// dash puffs, her barrage hitting, and the random draws of her frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/fighter.h"
#include "battle/hit_codes.h"
#include "tests/fighter_script.h"
#include "fighters/fighter_common.h"
#include "fighters/quin.h"

namespace {


using Ts = std::vector<i32>;

// Each test presses keys through Frame and Frames, then reads back what was spawned by kind and by
// the stateTimer of the spawn. The opponent's reaction is written straight into gPlayers[1], so a
// follow-up that needs a landed hit can be tested without one.
class QuinScript : public script::FighterScript {
 protected:
  void SetUp() override { Start(CHAR_QUIN); }
  // The opponent reels from the hit with this code.
  static void FoeReels(i32 code) {
    gPlayers[1].state = PSTATE_HIT;
    // Starting the timer over on each call lets a test hold the opponent in hit-stun for as long
    // as it likes by calling this before every frame.
    gPlayers[1].stateTimer = 0;
    gPlayers[1].lastHitCode = code;
  }
  // Counts what is in gEffects at the moment of the call, not what was recorded over the script,
  // so a puff that has already gone is not counted.
  static size_t Puffs() {
    return static_cast<size_t>(
        std::count_if(gEffects.begin(), gEffects.end(), [](const Effect& e) { return e.kind == kEffectQuinPuff; }));
  }
  // Gives the first match, or nullptr if no area of that kind was spawned at that timer. The
  // pointer leads into areas itself, so use it before running more frames.
  const HitArea* AreaAtTimer(i32 kind, i32 timer) const {
    for (const auto& a : areas)
      if (a.kind == kind && a.t == timer) return &a;
    return nullptr;
  }
};

// The last-hit codes her follow-ups look for: the first opens 116 from 111 and keeps 114 going,
// the second opens 108 from 116.
constexpr i32 k3801 = HitCode(HIT_CODE_HIT_AREA, kHitAreaQuinStrike);
constexpr i32 k3802 = HitCode(HIT_CODE_HIT_AREA, kHitAreaQuinStrikeFinisher);

TEST_F(QuinScript, EveryActionAndWhatItSpawnsWhen) {
  // 105: a tapped SHOT fires one 801 at stateTimer 14.
  Restart();
  Frame(PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, QUIN_SHOT);
  EXPECT_EQ(gPlayers[0].gauge, 0.05f);
  Frames(35, 0);
  EXPECT_EQ(SpawnFrames(bullets, 801), Ts{14});
  EXPECT_EQ(gPlayers[0].state, PSTATE_NEUTRAL);

  // 107: SHOT still held at 10 charges; released at 20 it fires 101 at once.
  Restart();
  // The first frame enters the action at stateTimer 0 and the other eleven handle 0 to 10. The
  // change to 107 at 10 keeps the timer running, which is why it reads 11 here and not 0 or 1.
  Frames(12, PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, QUIN_CHARGE_SHOT);
  EXPECT_EQ(gPlayers[0].stateTimer, 11);
  // These nine handle 11 to 19, so the release falls on 20. The two 101s below are different
  // things: the kind of the bullet and the value the timer jumps to.
  Frames(9, PAD_SHOT);
  Frame(0);
  EXPECT_EQ(SpawnFrames(bullets, 101), Ts{20});
  EXPECT_EQ(gPlayers[0].stateTimer, 101);
  // The tap's 801 is due at 14, but the action became 107 at 10, so it must not appear.
  EXPECT_EQ(Count(bullets, 801), 0u);
  Frames(55, 0);
  EXPECT_EQ(gPlayers[0].state, PSTATE_NEUTRAL);
  // Released at 27: 803 at stateTimer 30; held on, the charge loops 30..39.
  Restart();
  Frames(28, PAD_SHOT);  // handled up to stateTimer 26
  Frames(4, 0);          // 27, 28, 29 wait; 30 fires
  EXPECT_EQ(SpawnFrames(bullets, 803), Ts{30});
  Restart();
  Frames(80, PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, QUIN_CHARGE_SHOT);
  EXPECT_GE(gPlayers[0].stateTimer, 30);
  // One above the loop's last value of 39, because the timer is read after the frame has moved it
  // on.
  EXPECT_LE(gPlayers[0].stateTimer, 40);
  EXPECT_EQ(Count(bullets, 803) + Count(bullets, 101), 0u);
  EXPECT_FALSE(gSparks.empty());

  // 106: SHOT with DASH held: six 802 while she slides (far from the
  // opponent, so that she does not pass it).
  Restart(350.0f);
  // The dash has to be under way first: SHOT comes one frame later with DASH still held, which
  // picks 106 and not 105.
  Frame(PAD_DASH);
  Frame(PAD_DASH | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, QUIN_DASH_SHOT);
  EXPECT_EQ(gPlayers[0].gauge, 0.03f);
  Frames(50, PAD_DASH);
  EXPECT_EQ(SpawnFrames(bullets, 802), (Ts{10, 12, 14, 16, 18, 20}));
  for (const Bullet& b : bullets) EXPECT_LE(std::fabs(b.angle), 0.4f + 1e-5f);

  // 109: the 1.0 special: six barrage beams far ahead, each with a flare near her.
  Restart();
  gPlayers[0].gauge = 1.0f;
  Frame(PAD_HYPER);
  EXPECT_EQ(gPlayers[0].state, QUIN_SPECIAL_BARRAGE);
  EXPECT_EQ(gPlayers[0].invincibleTimer, 100);
  Frames(85, 0);
  EXPECT_EQ(SpawnFrames(bullets, 820), (Ts{15, 20, 25, 30, 35, 40}));
  EXPECT_EQ(Count(effects, 620), 6u);
  EXPECT_EQ(Count(effects, 1100) + Count(effects, 1101), 20u);
  for (const Bullet& b : bullets) {
    // She stands at x -100, so all six beams must start between 515 and 545; the thousandth on
    // each side absorbs float rounding.
    EXPECT_GE(b.pos[0], -100.0f + 615.0f - 1e-3f);
    EXPECT_LE(b.pos[0], -100.0f + 645.0f + 1e-3f);
  }

  // 111, 112, 113: the swings chained by SHOT.
  Restart();
  Frame(PAD_ALT | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, QUIN_STRIKE);
  EXPECT_EQ(gPlayers[0].gauge, 0.02f);
  Frame(PAD_ALT);
  // 16 is capped to 12 and one frame's slowdown of 0.8 is already off, leaving 11.2. The
  // subtraction is done in f32 and then widened, since the exact comparison could fail against a
  // value worked out in f64.
  EXPECT_EQ(gPlayers[0].moveSpeed, static_cast<f64>(12.0f - 0.8f));  // 160 x 0.1 capped at 12
  // With the frame before, this handles 0 to 10, so the swing at 10 is out and the SHOT that
  // follows is read at 11.
  Frames(10, PAD_ALT);
  Frame(PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, QUIN_STRIKE_2);
  Frames(11, 0);
  Frame(PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, QUIN_STRIKE_3);
  Frames(45, 0);
  // The timer starts again with each swing, so this is 111's area at 10 followed by 112's at 8.
  // The third swing, 113, spawns the other kind, also at 8.
  EXPECT_EQ(SpawnFrames(areas, 801), (Ts{10, 8}));
  EXPECT_EQ(SpawnFrames(areas, 802), Ts{8});
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_FLOAT_EQ(areas[0].angle, -0.5f);  // low swing of a rightward aim
  EXPECT_EQ(areas[0].damage, 100);
  EXPECT_FLOAT_EQ(areas[1].angle, 0.5f);
  EXPECT_EQ(areas[1].damage, 40);
  EXPECT_EQ(areas[1].knockSpeed, 2.0f);
  EXPECT_EQ(areas[2].damage, 120);
  EXPECT_EQ(areas[2].hitShape[0], 100.0f);
  EXPECT_EQ(areas[2].hitShape[1], 20.0f);
  EXPECT_EQ(areas[2].knockSpeed, 4.0f);

  // 116: the thrust; 108 after it through the follow-up.
  Restart();
  Frame(PAD_ALT | PAD_SUB);
  EXPECT_EQ(gPlayers[0].state, QUIN_THRUST);
  EXPECT_EQ(gPlayers[0].gauge, 0.04f);
  Frames(9, 0);  // stateTimers 0 to 8: the push comes after the motion step
  EXPECT_EQ(gPlayers[0].moveSpeed, 16.0);
  Frames(2, 0);
  EXPECT_EQ(SpawnFrames(areas, 802), Ts{10});
  EXPECT_EQ(areas[0].damage, 180);
  EXPECT_EQ(gPlayers[0].moveSpeed, 12.0);
  // The follow-up asks for an opponent in hit-stun from the thrust's own code, so both are set by
  // hand just before the press.
  FoeReels(k3802);
  Frame(PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, QUIN_DELAYED_SHOT);
  // 108 is entered at 25, not 0, which leaves five frames before its 803 at 30.
  EXPECT_EQ(gPlayers[0].stateTimer, 25);
  gPlayers[1].state = PSTATE_NEUTRAL;
  Frames(60, 0);
  EXPECT_EQ(SpawnFrames(bullets, 803), Ts{30});
  EXPECT_EQ(gPlayers[0].state, PSTATE_NEUTRAL);

  // 117: the spray of seven 801 from behind her.
  Restart();
  Frame(PAD_SUB);
  EXPECT_EQ(gPlayers[0].state, QUIN_SUB_SPRAY);
  Frames(55, 0);
  // Kind numbers belong to their own list: this 801 is a heavy bullet, unrelated to the 801 in
  // bullets or the 801 in areas.
  EXPECT_EQ(SpawnFrames(heavy, 801), (Ts{12, 15, 18, 21, 24, 27, 30}));
  EXPECT_EQ(Count(effects, 620), 7u);
  for (const HeavyBullet& h : heavy) {
    // The limit comes to x -110, so even the foremost bullet starts behind her.
    EXPECT_LE(h.pos[0], -100.0f - 50.0f + 40.0f + 1e-3f);
    EXPECT_LE(std::fabs(h.angle), kPi / 8.0f + 1e-5f);
  }

  // 118: SUB held at 10: four 802 turned to her aim; run again while those
  // are young, it skips its volley.
  Restart();
  Frames(12, PAD_SUB);
  EXPECT_EQ(gPlayers[0].state, QUIN_SUB_FAN);
  Frames(45, 0);
  EXPECT_EQ(SpawnFrames(heavy, 802), (Ts{15, 18, 21, 24}));
  for (const HeavyBullet& h : heavy) EXPECT_EQ(h.shapeAngle, 0.0f);
  ASSERT_EQ(heavy.size(), 4u);
  EXPECT_LT(heavy[0].angle, 0.0f);  // 15: aim - a
  EXPECT_GT(heavy[1].angle, 0.0f);  // 18: aim + a
  // Forget drops the recordings but leaves the game running. Restart would not do here, as the
  // four bullets of the first volley must still be in play for the second run to skip its own.
  Forget();
  Frames(12, PAD_SUB);
  EXPECT_EQ(gPlayers[0].state, QUIN_SUB_FAN);
  Frames(45, 0);
  EXPECT_EQ(Count(heavy, 802), 0u);

  // 114 whose first swing misses: invincibility 50 and no more swings.
  Restart();
  gPlayers[0].gauge = 1.0f;
  Frame(PAD_HYPER | PAD_ALT);
  EXPECT_EQ(gPlayers[0].state, QUIN_SPECIAL_COMBO);
  Frames(11, 0);  // 1 to 11
  // The miss is noticed at 11 and the timer jumps to 67, past the last swing at 60 and the
  // finisher check at 65, so neither can happen.
  EXPECT_EQ(gPlayers[0].stateTimer, 67);
  EXPECT_EQ(gPlayers[0].invincibleTimer, 50);
  Frames(20, 0);
  EXPECT_EQ(SpawnFrames(areas, 801), Ts{10});
  EXPECT_EQ(gPlayers[0].state, PSTATE_NEUTRAL);

  // 114 with every swing landing, then its finisher 115 from stateTimer 1.
  Restart();
  gPlayers[0].gauge = 1.0f;
  Frame(PAD_HYPER | PAD_ALT);
  // The press has already used up timer 0, so pass i handles timer i + 1. The reeling therefore
  // starts at timer 11, the first check, and the 65th pass reaches the check at 65 that leads into
  // 115.
  for (i32 i = 0; i < 65; ++i) {
    if (i >= 10) FoeReels(k3801);
    Frame(0);
  }
  EXPECT_EQ(gPlayers[0].state, QUIN_COMBO_FINISH);
  EXPECT_EQ(gPlayers[0].stateTimer, 1);
  gPlayers[1].state = PSTATE_NEUTRAL;
  Frames(55, 0);
  EXPECT_EQ(SpawnFrames(areas, 801), (Ts{10, 20, 30, 40, 50, 60}));
  // From the second swing on, the swings alternate: 20, 40 and 60 do 55 damage, while 30 and 50 do
  // 65 and knock back harder.
  for (const i32 t : {20, 40, 60}) {
    const HitArea* h = AreaAtTimer(801, t);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->damage, 55);
    EXPECT_EQ(h->knockSpeed, 3.0f);
  }
  for (const i32 t : {30, 50}) {
    const HitArea* h = AreaAtTimer(801, t);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->damage, 65);
    EXPECT_EQ(h->knockSpeed, 4.0f);
  }
  EXPECT_EQ(SpawnFrames(areas, 802), Ts{5});
  EXPECT_EQ(AreaAtTimer(802, 5)->damage, 60);
  EXPECT_EQ(SpawnFrames(effects, 110), Ts{5});
  EXPECT_EQ(SpawnFrames(effects, 1001), (Ts{6, 9, 12, 15, 18}));

  // 119: ten 802 with damage 80 and speeds 2 to 6.
  Restart();
  gPlayers[0].gauge = 1.0f;
  Frame(PAD_HYPER | PAD_SUB | PAD_ALT);
  EXPECT_EQ(gPlayers[0].state, QUIN_SPECIAL_SPRAY);
  Frames(55, 0);
  EXPECT_EQ(SpawnFrames(heavy, 802), (Ts{12, 14, 16, 18, 20, 22, 24, 26, 28, 30}));
  for (const HeavyBullet& h : heavy) {
    EXPECT_EQ(h.damage, 80);
    EXPECT_GE(h.speed, 2.0f);
    EXPECT_LE(h.speed, 6.0f);
    EXPECT_EQ(h.shapeAngle, 0.0f);
  }

  // 120: the growing beam, its bullet at its end.
  Restart();
  gPlayers[0].gauge = 3.0f;
  Frame(PAD_HYPER | PAD_SUB | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, QUIN_HYPER);
  EXPECT_EQ(gPlayers[0].invincibleTimer, -100);
  Frames(85, 0);
  // One area for each timer from 10 to 60 makes 51: 26 on even timers and 25 on odd ones.
  EXPECT_EQ(Count(areas, 830), 26u);
  EXPECT_EQ(Count(areas, 831), 25u);
  // Relies on the areas being recorded in order with none left out, so that area i belongs to
  // timer i + 10. At timer 12, k is 2: the scale is about 0.067, the third shape value about 10.7
  // and the x about -88.7. On timers not divisible by four the third shape value is 0.
  for (size_t i = 0; i < areas.size(); ++i) {
    const i32 t = static_cast<i32>(i) + 10;
    const f32 k = static_cast<f32>(t - 10);
    EXPECT_EQ(areas[i].kind, t % 2 == 0 ? 830 : 831) << t;
    EXPECT_EQ(areas[i].scale, k * 0.033333335f) << t;
    EXPECT_EQ(areas[i].hitShape[2], t % 4 == 0 ? k * 0.033333335f * 160.0f : 0.0f) << t;
    EXPECT_NEAR(areas[i].pos[0], -100.0f + k * 0.033333335f * 170.0f, 1e-3f) << t;
  }
  EXPECT_EQ(Count(effects, 810), 13u);
  EXPECT_EQ(SpawnFrames(bullets, 830), Ts{60});
  // 50 x 0.033333335 x 170 is about 283.3, the same offset as the last area's, so the bullet
  // appears where the beam has grown to.
  EXPECT_NEAR(bullets[0].pos[0], -100.0f + 283.33334f, 1e-3f);
  EXPECT_EQ(Count(effects, 1100) + Count(effects, 1101), 50u * 4u + 10u);
  EXPECT_EQ(gPlayers[0].state, PSTATE_NEUTRAL);

  Forget();
  // visited is checked once for the whole script, so it has to survive every Restart and Forget
  // above. An action added to her needs both a section above and its id here.
  for (i32 id : {105, 106, 107, 108, 109, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120})
    EXPECT_TRUE(visited.count(id)) << "action " << id << " never ran";
  EXPECT_FALSE(visited.count(110));
}

// Each case puts her into a state at a timer and runs one frame. A refused follow-up shows as the
// same state with the timer one higher, such as 11 to 12; an accepted one shows the new state at
// its entry timer. At 11 the combo insists on code 3801, but at 65 hit-stun from another code,
// here 1000, is enough.
TEST_F(QuinScript, FollowUpsNeedTheirHitAndTheirTimer) {
  struct Case {
    const char* name;
    i32 state, timer;
    i32 foeState, lastHit;
    PadWord keys;
    i32 expect, expectTimer;
  } cases[] = {
      {"111, SHOT", QUIN_STRIKE, 11, PSTATE_NEUTRAL, -1, PAD_SHOT, QUIN_STRIKE_2, 0},
      {"111, SHOT entered at 9", QUIN_STRIKE, 9, PSTATE_NEUTRAL, -1, PAD_SHOT, QUIN_STRIKE, 10},
      {"111, SUB on 3801", QUIN_STRIKE, 11, PSTATE_HIT, k3801, PAD_SUB, QUIN_THRUST, 0},
      {"111, SUB on 3802", QUIN_STRIKE, 11, PSTATE_HIT, k3802, PAD_SUB, QUIN_STRIKE, 12},
      {"111, SUB on 1801", QUIN_STRIKE, 11, PSTATE_HIT, 1801, PAD_SUB, QUIN_STRIKE, 12},
      {"111, SUB on 3801, standing", QUIN_STRIKE, 11, PSTATE_NEUTRAL, k3801, PAD_SUB, QUIN_STRIKE, 12},
      {"112, SHOT", QUIN_STRIKE_2, 11, PSTATE_NEUTRAL, -1, PAD_SHOT, QUIN_STRIKE_3, 0},
      {"112, SUB on 3801", QUIN_STRIKE_2, 11, PSTATE_HIT, k3801, PAD_SUB, QUIN_STRIKE_2, 12},
      {"113, SHOT", QUIN_STRIKE_3, 11, PSTATE_NEUTRAL, -1, PAD_SHOT, QUIN_STRIKE_3, 12},
      {"116, SHOT on 3802", QUIN_THRUST, 11, PSTATE_HIT, k3802, PAD_SHOT, QUIN_DELAYED_SHOT, 25},
      {"116, SHOT on 3801", QUIN_THRUST, 11, PSTATE_HIT, k3801, PAD_SHOT, QUIN_THRUST, 12},
      {"116, SHOT on 3802, standing", QUIN_THRUST, 11, PSTATE_BLOWN, k3802, PAD_SHOT, QUIN_THRUST, 12},
      {"114 at 11 on 3801 goes on", QUIN_SPECIAL_COMBO, 11, PSTATE_HIT, k3801, 0, QUIN_SPECIAL_COMBO, 12},
      {"114 at 11 on 3802 stops", QUIN_SPECIAL_COMBO, 11, PSTATE_HIT, k3802, 0, QUIN_SPECIAL_COMBO, 67},
      {"114 at 11, standing, stops", QUIN_SPECIAL_COMBO, 11, PSTATE_NEUTRAL, k3801, 0, QUIN_SPECIAL_COMBO, 67},
      {"114 at 65 in hit-stun", QUIN_SPECIAL_COMBO, 65, PSTATE_HIT, 1000, 0, QUIN_COMBO_FINISH, 1},
      {"114 at 65, standing", QUIN_SPECIAL_COMBO, 65, PSTATE_NEUTRAL, k3801, 0, QUIN_SPECIAL_COMBO, 66},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Put(c.state, c.timer);
    gPlayers[0].invincibleTimer = 80;
    gPlayers[1].state = c.foeState;
    gPlayers[1].lastHitCode = c.lastHit;
    Frame(c.keys);
    EXPECT_EQ(gPlayers[0].state, c.expect);
    EXPECT_EQ(gPlayers[0].stateTimer, c.expectTimer);
    // One frame takes 80 down to 79. A combo that breaks off sets 50 instead, and 67 is the timer
    // that marks those cases.
    EXPECT_EQ(gPlayers[0].invincibleTimer, c.expectTimer == 67 ? 50 : 79);
  }
}

// The state comes from the follow-up, while the speed of 13, the upward angle and the ten puffs
// come from the dash. The last case has the wrong hit code for 108, so there the dash itself goes
// through.
TEST_F(QuinScript, DashAndFollowUpInOneFrameTheFollowUpWinsWithTheDashsMotion) {
  struct Case {
    i32 state, timer, lastHit;
    PadWord keys;
    i32 expect;
  } cases[] = {
      {QUIN_STRIKE, 30, -1, PAD_DASH | PAD_SHOT | PAD_UP, QUIN_STRIKE_2},
      {QUIN_STRIKE, 30, k3801, PAD_DASH | PAD_SUB | PAD_UP, QUIN_THRUST},
      {QUIN_STRIKE_2, 35, -1, PAD_DASH | PAD_SHOT | PAD_UP, QUIN_STRIKE_3},
      {QUIN_THRUST, 35, k3802, PAD_DASH | PAD_SHOT | PAD_UP, QUIN_DELAYED_SHOT},
      {QUIN_THRUST, 35, k3801, PAD_DASH | PAD_SHOT | PAD_UP, PSTATE_DASH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Restart();
    Put(c.state, c.timer);
    // A negative code means no hit, and the opponent stays as Restart left it.
    if (c.lastHit >= 0) FoeReels(c.lastHit);
    Frame(c.keys);
    EXPECT_EQ(gPlayers[0].state, c.expect);
    EXPECT_EQ(gPlayers[0].moveSpeed, 13.0);
    EXPECT_FLOAT_EQ(static_cast<f32>(gPlayers[0].moveAngle), kPi / 2.0f);
    EXPECT_EQ(Puffs(), 10u);
  }
  // 108 entered at 25 slides on with the dash's speed.
  Restart();
  Put(QUIN_THRUST, 35);
  FoeReels(k3802);
  Frame(PAD_DASH | PAD_SHOT | PAD_UP);
  Frame(0);
  EXPECT_EQ(gPlayers[0].state, QUIN_DELAYED_SHOT);
  EXPECT_EQ(gPlayers[0].moveSpeed, static_cast<f64>(13.0f - 0.26666667f));
}

// HYPER with ALT is refused from 115 and from 114 itself, and a refusal must cost nothing: the
// gauge stays at 1.2. Accepted specials take 1.0 and leave 0.2. With SUB held as well, SUB wins
// over ALT and gives 119.
TEST_F(QuinScript, HerDashComboIsRefusedFromItsFinisher) {
  struct Case {
    i32 state;
    PadWord keys;
    i32 expect;
    f32 gaugeLeft;
  } cases[] = {
      {QUIN_COMBO_FINISH, PAD_HYPER | PAD_ALT, QUIN_COMBO_FINISH, 1.2f},
      {QUIN_SPECIAL_COMBO, PAD_HYPER | PAD_ALT, QUIN_SPECIAL_COMBO, 1.2f},
      {QUIN_COMBO_FINISH, PAD_HYPER | PAD_SUB, QUIN_SPECIAL_SPRAY, 0.2f},
      {QUIN_COMBO_FINISH, PAD_HYPER, QUIN_SPECIAL_BARRAGE, 0.2f},
      {QUIN_SPECIAL_BARRAGE, PAD_HYPER | PAD_ALT, QUIN_SPECIAL_COMBO, 0.2f},
      {PSTATE_NEUTRAL, PAD_HYPER | PAD_ALT | PAD_SUB, QUIN_SPECIAL_SPRAY, 0.2f},
      {QUIN_THRUST, PAD_HYPER | PAD_ALT, QUIN_SPECIAL_COMBO, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Restart();
    Put(c.state, 3);
    gPlayers[0].gauge = 1.2f;
    Frame(c.keys);
    EXPECT_EQ(gPlayers[0].state, c.expect);
    EXPECT_FLOAT_EQ(gPlayers[0].gauge, c.gaugeLeft);
  }
}

TEST_F(QuinScript, DashPuffsOnPressSustainAndDefeat) {
  Restart();
  Frame(PAD_DASH);
  EXPECT_EQ(Puffs(), 10u);
  for (const Effect& e : gEffects) {
    if (e.kind != kEffectQuinPuff) continue;
    EXPECT_GE(e.age, 1);  // aged once by the update after the spawn
    EXPECT_LE(e.age, 1001);
  }
  // A held dash adds one puff a frame, so the total runs from 11 to 15. This also needs the first
  // ten to outlive these five frames.
  for (i32 i = 1; i <= 5; ++i) {
    Frame(PAD_DASH);
    EXPECT_EQ(Puffs(), 10u + static_cast<size_t>(i));
  }
  // Her own dash start out of hit-stun: another fan of ten.
  Restart();
  Put(PSTATE_HIT, 16);
  Frame(PAD_DASH);
  EXPECT_EQ(gPlayers[0].state, PSTATE_DASH);
  EXPECT_EQ(Puffs(), 10u);
  // Defeat: thirty at stateTimer 180, aged 500 to 2000, and none before.
  Restart();
  Put(PSTATE_DOWN, 179);
  // QuinControl is called directly, so the effects are not updated afterwards and the ages below
  // are exactly those of the spawn. The first call handles 179 and moves the timer on; the second
  // handles 180.
  QuinControl(0);
  EXPECT_EQ(Puffs(), 0u);
  QuinControl(0);
  EXPECT_EQ(Puffs(), 30u);
  for (const Effect& e : gEffects) {
    if (e.kind != kEffectQuinPuff) continue;
    EXPECT_GE(e.age, 500);
    EXPECT_LE(e.age, 2000);
  }
  // The draws: three for each puff (its angle, then its age), besides the
  // defeat's sparks.
  const f32 pos[2] = {0.0f, 0.0f};
  // Measured rather than written as a number, so that the defeat's total below still holds if a
  // spark comes to use more or fewer draws.
  const i32 sparks = script::DrawsOf([&] { SpawnSparks(27, 50, 0.0f, pos); });
  Restart();
  gPadStates[0] = PadState{};
  // Key states are set by hand to separate the two cases: a fresh press makes ten puffs, 30 draws,
  // and a held key makes one, 3 draws. The defeat makes thirty puffs, hence 90 besides the sparks.
  gPadStates[0][KEY_DASH] = KEYSTATE_PRESSED;
  EXPECT_EQ(script::DrawsOf([] { QuinControl(0); }), 30);
  gPadStates[0][KEY_DASH] = KEYSTATE_HELD;
  EXPECT_EQ(script::DrawsOf([] { QuinControl(0); }), 3);
  Put(PSTATE_DOWN, 180);
  EXPECT_EQ(script::DrawsOf([] { QuinControl(0); }), 90 + sparks);
}

TEST_F(QuinScript, BarrageBeamHitsTheOpponent) {
  Restart();
  // This test needs a real hit, so collisions are run here instead of the opponent's state being
  // written by hand.
  collide_ = true;
  gPlayers[0].gauge = 1.0f;
  const i32 life = gPlayers[1].life;
  Frame(PAD_HYPER);
  bool hit = false;
  for (i32 i = 0; i < 40 && !hit; ++i) {
    Frame(0);
    // Comparing the code, not just the loss of life, proves that the beam did it. The loop stops
    // at the first such hit.
    hit = gPlayers[1].lastHitCode == HitCode(HIT_CODE_HIT_AREA, kHitAreaQuinBarrageBeam);
  }
  EXPECT_TRUE(hit);
  EXPECT_LT(gPlayers[1].life, life);
  EXPECT_EQ(SpawnFrames(bullets, 820).front(), 15);
}

// Pins how many random numbers each frame uses, since one more or one fewer shifts every later
// draw. 106, for instance, draws once at 10, where it fires, and not at 11.
TEST_F(QuinScript, RandomDrawsOfOneFrameOfEachAction) {
  const f32 pos[2] = {0.0f, 0.0f};
  const i32 spark = script::DrawsOf([&] { SpawnSparks(PrimarySpark(0) + 10, 1, 0.0f, pos); });
  // If a spark drew nothing, the cases that add spark to their count would no longer show whether
  // sparks were spawned.
  ASSERT_GT(spark, 0);
  struct Case {
    i32 state, timer;
    PadWord keys;
    i32 draws;
  } cases[] = {
      {QUIN_SHOT, 14, 0, 0},
      {QUIN_DASH_SHOT, 10, 0, 1},
      {QUIN_DASH_SHOT, 11, 0, 0},
      {QUIN_CHARGE_SHOT, 25, PAD_SHOT, spark},
      {QUIN_CHARGE_SHOT, 20, 0, 0},
      {QUIN_DELAYED_SHOT, 25, 0, spark},
      {QUIN_SPECIAL_BARRAGE, 0, 0, 12},
      {QUIN_SPECIAL_BARRAGE, 15, 0, 2},
      {QUIN_STRIKE, 10, 0, 0},
      {QUIN_SPECIAL_COMBO, 0, 0, 12},
      {QUIN_SPECIAL_COMBO, 20, 0, 0},
      {QUIN_COMBO_FINISH, 5, 0, 0},
      {QUIN_THRUST, 10, 0, 0},
      {QUIN_SUB_SPRAY, 12, 0, 2},
      {QUIN_SUB_FAN, 15, 0, 2},
      {QUIN_SPECIAL_SPRAY, 0, 0, 12},
      {QUIN_SPECIAL_SPRAY, 12, 0, 3},
      {QUIN_HYPER, 10, 0, 12 + 1 + 2 * spark},
      {QUIN_HYPER, 55, 0, 1 + 2 * spark},
      {QUIN_HYPER, 60, 0, 1 + 2 * spark + 30},
  };
  for (const Case& c : cases) {
    Restart();
    Put(c.state, c.timer);
    const PadWord held = c.keys;
    // The first update makes the keys a fresh press and the second turns them into held ones; a
    // fresh press might start another action instead of continuing this one.
    UpdatePadState(&held, &gPadStates[0]);
    UpdatePadState(&held, &gPadStates[0]);  // held since an earlier frame
    EXPECT_EQ(script::DrawsOf([] { QuinControl(0); }), c.draws) << c.state << " at " << c.timer;
  }
}

}  // namespace
