// Nyla's actions: a script through every one of them with what each spawns
// and at which stateTimer, her follow-ups, her walks inside specials, the
// heat of her fans and the random draws of her actions' frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/fighter.h"
#include "battle/hit_codes.h"
#include "tests/fighter_script.h"
#include "fighters/nyla.h"

namespace {


using Ts = std::vector<i32>;

// Drives Nyla through FighterScript and checks states, timers and spawned objects. The long test
// plays her actions from key presses; the later ones place her in a chosen state and timer with
// Put and run a single frame, or call NylaControl directly. Each case begins with Restart, because
// the spawn lists and player fields would otherwise carry over from the one before. By default she
// stands at x -100 with the opponent at 60, and many expected positions and angles rest on those
// two numbers.
class NylaScript : public script::FighterScript {
 protected:
  void SetUp() override { Start(CHAR_NYLA); }
};

// The frame that presses the keys only chooses the action; its handler first runs on the next
// frame. SpawnFrames gives the stateTimers at which a kind appeared, each listed once however many
// spawned then, so Count is checked beside it where several come together.
TEST_F(NylaScript, EveryActionAndWhatItSpawnsWhen) {
  // 88: a tapped SHOT; a Bullet and a HeavyBullet 702 at stateTimer 12,
  // aimed at the opponent from points behind her, one on each side.
  Restart();
  Frame(PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, NYLA_SHOT);
  Frames(35, 0);
  EXPECT_EQ(SpawnFrames(bullets, 702), Ts{12});
  EXPECT_EQ(SpawnFrames(heavy, 702), Ts{12});
  ASSERT_EQ(bullets.size(), 1u);
  ASSERT_EQ(heavy.size(), 1u);
  EXPECT_GT(bullets[0].pos[1], 0.0f);
  EXPECT_LT(heavy[0].pos[1], 0.0f);
  // Ten units behind her at -100. The expected angle below is therefore atan2(-y, 170), from the
  // spawn point to the opponent at 60.
  EXPECT_FLOAT_EQ(bullets[0].pos[0], -110.0f);
  EXPECT_NEAR(bullets[0].angle, std::atan2(-bullets[0].pos[1], 60.0f - bullets[0].pos[0]), 1e-6);
  EXPECT_EQ(gPlayers[0].state, PSTATE_NEUTRAL);

  // 95: SHOT still held at stateTimer 10: no 702, a ring of 24 five frames on.
  Restart();
  // One frame to choose the shot, then stateTimer 0 to 10; the held key turns it into the ring on
  // the last of them, before the 702 pair due at 12.
  Frames(12, PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, NYLA_RING);
  Frames(55, 0);
  EXPECT_EQ(Count(bullets, 702) + Count(heavy, 702), 0u);
  EXPECT_EQ(SpawnFrames(bullets, 741), Ts{5});
  EXPECT_EQ(Count(bullets, 741), 12u);
  EXPECT_EQ(Count(heavy, 741), 12u);
  // Measured from where she stands after the ring has ended, so this also relies on her not moving
  // during it.
  for (const auto& pos : PositionsOf(741)) {
    const f32 dx = pos[0] - gPlayers[0].x, dy = pos[1] - gPlayers[0].y;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 80.0f, 1e-3f);
  }

  // 89: SHOT with DASH held from before: six 703, light and heavy in turns,
  // each with damage 70.
  Restart();
  // DASH needs a frame of its own first; pressed together with SHOT it would give the plain shot.
  Frame(PAD_DASH);
  Frame(PAD_DASH | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, NYLA_DASH_SHOT);
  Frames(55, PAD_DASH);
  // One shot every four frames from 10 to 30, the two lists taking turns.
  EXPECT_EQ(SpawnFrames(bullets, 703), (Ts{10, 18, 26}));
  EXPECT_EQ(SpawnFrames(heavy, 703), (Ts{14, 22, 30}));
  for (const Bullet& b : bullets) EXPECT_EQ(b.damage, 70);
  for (const HeavyBullet& h : heavy) EXPECT_EQ(h.damage, 70);

  // 91: the scatter: nine 720 from behind her, each with a flare.
  Restart();
  Frame(PAD_SUB);
  Frames(55, 0);
  EXPECT_EQ(SpawnFrames(bullets, 720), (Ts{12, 16, 20, 24, 28}));
  EXPECT_EQ(SpawnFrames(heavy, 720), (Ts{14, 18, 22, 26}));
  EXPECT_EQ(Count(effects, 620), 9u);
  for (const auto& pos : PositionsOf(720)) {
    // The 0.01 of slack allows for rounding at her own x of -100.
    EXPECT_LE(pos[0], -99.99f);  // behind her: the aim points right
  }

  // 103: SUB still held at stateTimer 10 becomes the laser, first handled at 11.
  Restart();
  Frames(12, PAD_SUB);
  EXPECT_EQ(gPlayers[0].state, NYLA_LASER);
  // Unlike the ring, the laser carries the timer on instead of starting again at 0.
  EXPECT_EQ(gPlayers[0].stateTimer, 11);
  Frames(60, 0);
  // One area a frame from stateTimer 11 to 50, so areas[i] belongs to stateTimer 11 + i. The two
  // kinds are added up because both appear among the frames.
  EXPECT_EQ(Count(areas, 740) + Count(areas, 741), 40u);
  EXPECT_EQ(SpawnFrames(areas, 740).front(), 12);
  i32 hitting = 0;
  for (const HitArea& h : areas) {
    if (h.damage == 30) {
      ++hitting;
      EXPECT_EQ(h.hitShape[0], 570.0f);
      EXPECT_EQ(h.hitShape[1], 40.0f);
      EXPECT_EQ(h.spareDash, 1);
    }
    // The area's centre lies 600 ahead of her, at x 500, whether or not that frame hits.
    EXPECT_FLOAT_EQ(h.pos[0], -100.0f + 600.0f);
  }
  EXPECT_EQ(hitting, 6);  // 20, 24, ... 40
  // The beam widens by a twentieth of 0.8 a frame: at stateTimer 11 that is 0.04. It is full at
  // 35, half at 45 and closed at 50.
  EXPECT_FLOAT_EQ(areas.front().scale, 1.0f * 0.05f * 0.8f);
  EXPECT_FLOAT_EQ(areas[24].scale, 0.8f);  // stateTimer 35
  EXPECT_FLOAT_EQ(areas[34].scale, 0.4f);  // stateTimer 45
  EXPECT_EQ(areas.back().scale, 0.0f);     // stateTimer 50

  // 97: the chain shot: one HeavyBullet 710 and its emitter at stateTimer 5.
  Restart();
  Frame(PAD_ALT | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, NYLA_CHAIN);
  Frames(45, 0);
  EXPECT_EQ(SpawnFrames(heavy, 710), Ts{5});
  EXPECT_EQ(SpawnFrames(effects, 740), Ts{5});

  // 98: the volley, entered through the follow-up: six 715 on alternating sides.
  Restart();
  // Put spares the script from landing the first hit: the follow-up needs the opponent in hit-stun
  // from the right hit and her timer far enough on.
  Put(NYLA_CHAIN, 11);
  gPlayers[1].state = PSTATE_HIT;
  gPlayers[1].lastHitCode = HitCode(HIT_CODE_HIT_AREA, kHitAreaNylaStrike);
  Frame(PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, NYLA_CHAIN_VOLLEY);
  gPlayers[1].state = PSTATE_NEUTRAL;
  Frames(65, 0);
  EXPECT_EQ(SpawnFrames(heavy, 715), (Ts{5, 10, 15, 20, 25, 30}));
  EXPECT_EQ(Count(effects, 740), 6u);
  ASSERT_EQ(heavy.size(), 6u);
  // Even shots start above her line and odd ones below.
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(heavy[i].pos[1] > 0.0f, i % 2 == 0) << i;

  // 99: the strike: four swings, the last straight ahead and knocking far.
  Restart();
  Frame(PAD_ALT | PAD_SUB);
  EXPECT_EQ(gPlayers[0].state, NYLA_STRIKE);
  Frames(45, 0);
  // Swings three frames apart. The last has no sideways offset and a knock speed of 17 against 2
  // for the first.
  EXPECT_EQ(SpawnFrames(areas, 720), (Ts{12, 15, 18, 21}));
  EXPECT_EQ(Count(effects, 750), 4u);
  EXPECT_EQ(Count(effects, 620), 4u);
  ASSERT_EQ(areas.size(), 4u);
  EXPECT_EQ(areas[3].knockSpeed, 17.0f);
  EXPECT_EQ(areas[3].pos[1], 0.0f);
  EXPECT_EQ(areas[0].knockSpeed, 2.0f);

  // 104: the beam (1.0 default): invincible at once, 20 streaks, 51 frames
  // of beam, ten of them hitting.
  Restart();
  gPlayers[0].gauge = 1.0f;
  Frame(PAD_HYPER);
  EXPECT_EQ(gPlayers[0].state, NYLA_BEAM);
  // Already set on the frame that chooses the beam, whereas the tri-shot below gets it one frame
  // later.
  EXPECT_EQ(gPlayers[0].invincibleTimer, 100);
  Frames(85, 0);
  EXPECT_EQ(Count(effects, 1100) + Count(effects, 1101), 20u);
  EXPECT_EQ(Count(effects, 1000), 1u);
  // Stretches from stateTimer 10 to 60, both included, which puts areas[5] at 15 and areas[25] at
  // 35.
  EXPECT_EQ(Count(areas, 740) + Count(areas, 741), 51u);
  EXPECT_EQ(std::count_if(areas.begin(), areas.end(),
                          [](const HitArea& h) { return h.damage == 35 && h.hitShape[1] == 100.0f; }),
            10);
  EXPECT_FLOAT_EQ(areas[5].scale, 1.0f);   // stateTimer 15: 0.5 doubled
  EXPECT_FLOAT_EQ(areas[25].scale, 2.0f);  // stateTimer 35

  // 92: the tri-shot (ALT): three blades each way at once, invincible from 1.
  Restart();
  gPlayers[0].gauge = 1.0f;
  Frame(PAD_HYPER | PAD_ALT);
  EXPECT_EQ(gPlayers[0].state, NYLA_TRI_SHOT);
  // The choosing frame leaves her open; the first run of the handler, on the next frame, grants
  // the invincibility.
  EXPECT_EQ(gPlayers[0].invincibleTimer, 0);
  Frame(0);
  EXPECT_EQ(gPlayers[0].invincibleTimer, 100);
  Frames(125, 0);
  EXPECT_EQ(SpawnFrames(bullets, 730), Ts{0});
  EXPECT_EQ(SpawnFrames(heavy, 730), Ts{0});
  EXPECT_EQ(Count(bullets, 730), 3u);
  EXPECT_EQ(Count(heavy, 730), 3u);
  EXPECT_EQ(SpawnFrames(effects, 1000), (Ts{0, 10, 20, 30, 40}));

  // 90: the triple fan (DASH): fifteen 717 in three fans at stateTimer 20.
  Restart();
  gPlayers[0].gauge = 1.0f;
  Frame(PAD_HYPER | PAD_DASH);
  EXPECT_EQ(gPlayers[0].state, NYLA_TRIPLE_FAN);
  Frames(65, 0);
  EXPECT_EQ(SpawnFrames(heavy, 717), Ts{20});
  // Fifteen blades on one frame, each with its own 740 effect, hence the equal counts.
  EXPECT_EQ(Count(heavy, 717), 15u);
  EXPECT_EQ(Count(effects, 740), 15u);
  EXPECT_EQ(SpawnFrames(effects, 760), (Ts{10, 20, 30, 40}));
  EXPECT_EQ(SpawnFrames(effects, 1000), Ts{1});

  // 93: the swarm (SUB) with the opponent 160 away: it stays a swarm.
  Restart();
  gPlayers[0].gauge = 1.0f;
  Frame(PAD_HYPER | PAD_SUB);
  EXPECT_EQ(gPlayers[0].state, NYLA_SWARM);
  Frames(85, 0);
  EXPECT_EQ(states.count(NYLA_SWARM_SURROUND), 0u);
  // Forty-one in all, which fits one a frame from 10 to 50 with light and heavy in turns: the
  // light ones begin and end the run, so they are one more.
  EXPECT_EQ(Count(bullets, 720), 21u);
  EXPECT_EQ(Count(heavy, 720), 20u);
  EXPECT_EQ(SpawnFrames(bullets, 720).front(), 10);
  EXPECT_EQ(SpawnFrames(effects, 720), (Ts{0, 5, 10, 15, 20, 25, 30, 35, 40, 45}));

  // 94: the same with the opponent 100 away surrounds it from stateTimer 10.
  Restart(0.0f);
  // An opponent at x 0 is 100 away instead of the default 160, which is what turns the swarm into
  // the surround.
  gPlayers[0].gauge = 1.0f;
  Frame(PAD_HYPER | PAD_SUB);
  Frames(9, 0);
  EXPECT_EQ(gPlayers[0].state, NYLA_SWARM_SURROUND);
  // The switch has happened before stateTimer 10 is handled, so the first 721 still comes at 10.
  EXPECT_EQ(gPlayers[0].stateTimer, 10);
  Frames(75, 0);
  // Twenty-one in all, which fits one every second frame from 10 to 50, this time with the heavy
  // ones beginning and ending the run.
  EXPECT_EQ(Count(bullets, 721), 10u);
  EXPECT_EQ(Count(heavy, 721), 11u);
  EXPECT_EQ(SpawnFrames(heavy, 721).front(), 10);
  EXPECT_EQ(SpawnFrames(bullets, 721).front(), 12);
  // The distance is taken from the opponent, not from her: these appear in a band 50 to 200 units
  // around them.
  for (const auto& pos : PositionsOf(721)) {
    const f32 dx = pos[0] - gPlayers[1].x, dy = pos[1] - gPlayers[1].y;
    const f32 r = std::sqrt(dx * dx + dy * dy);
    EXPECT_GE(r, 49.99f);
    EXPECT_LE(r, 200.01f);
  }

  // 102: the storm (3.0): spirals, two spins each side, rings of 36.
  Restart();
  gPlayers[0].gauge = 3.0f;
  Frame(PAD_HYPER | PAD_SUB | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, NYLA_STORM);
  // The storm spends the whole 3.0, not the 1.0 of the other specials.
  EXPECT_EQ(gPlayers[0].gauge, 0.0f);
  EXPECT_EQ(gPlayers[0].invincibleTimer, -150);
  Frames(125, 0);
  EXPECT_EQ(Count(bullets, 760) + Count(bullets, 762), 27u);
  EXPECT_EQ(Count(bullets, 761) + Count(bullets, 763), 27u);
  EXPECT_EQ(SpawnFrames(bullets, 760).front(), 8);
  EXPECT_EQ(SpawnFrames(bullets, 762).front(), 6);
  EXPECT_EQ(SpawnFrames(areas, 730), (Ts{10, 15, 20, 25, 30, 35, 40, 45, 50}));
  // Nine frames with one area on each side.
  EXPECT_EQ(Count(areas, 730), 18u);
  EXPECT_EQ(SpawnFrames(bullets, 770), (Ts{10, 20, 30, 40, 50}));
  // Five rings of 36 make 180, split evenly between the light and the heavy list.
  EXPECT_EQ(Count(bullets, 770), 90u);
  EXPECT_EQ(Count(heavy, 770), 90u);
  EXPECT_EQ(Count(effects, 1000), 5u);
  EXPECT_EQ(gPlayers[0].state, PSTATE_NEUTRAL);

  // No Restart follows the storm, so this stands in for it before visited is read.
  Forget();
  for (i32 id : {88, 89, 90, 91, 92, 93, 94, 95, 97, 98, 99, 102, 103, 104})
    EXPECT_TRUE(visited.count(id)) << "action " << id << " never ran";
  // None of the key sequences above may lead into these ids.
  for (i32 id : {96, 100, 101}) EXPECT_FALSE(visited.count(id)) << id;
}

// Only a DASH already held on the earlier frame gives the dash shot, and then it wins even over
// ALT. Pressed on the same frame as SHOT it is ignored, leaving the shot or, with ALT, the chain.
// SUB wins over SHOT when both go down together.
TEST_F(NylaScript, ShotPressedWithDashStartsTheShotOrTheChain) {
  struct Case {
    PadWord before, now;
    i32 state;
  } cases[] = {
      {0, PAD_DASH | PAD_SHOT, NYLA_SHOT},
      {0, PAD_DASH | PAD_ALT | PAD_SHOT, NYLA_CHAIN},
      {PAD_DASH, PAD_DASH | PAD_SHOT, NYLA_DASH_SHOT},
      {PAD_DASH | PAD_ALT, PAD_DASH | PAD_ALT | PAD_SHOT, NYLA_DASH_SHOT},
      {0, PAD_ALT | PAD_SUB, NYLA_STRIKE},
      {0, PAD_SHOT | PAD_SUB, NYLA_SCATTER},
  };
  for (const Case& c : cases) {
    Restart();
    Frame(c.before);
    Frame(c.now);
    EXPECT_EQ(gPlayers[0].state, c.state) << c.before << " " << c.now;
    EXPECT_EQ(gPlayers[0].gauge, 0.0f);  // no gauge gain for Nyla
  }
}

// The near misses change one thing at a time. From the chain, SHOT needs hit-stun, a timer of at
// least 10 and code 3710 or 3711; 2710 fails although its last three digits agree. SUB asks for
// hit-stun but accepts other codes, such as 3720. From the volley, SUB gives the laser, or the
// strike with ALT.
TEST_F(NylaScript, FollowUpsNeedTheirHitAndTheirTimer) {
  struct Case {
    const char* name;
    i32 state, timer;
    i32 foeState, lastHit;
    PadWord keys;
    i32 expect;
  } cases[] = {
      {"chain, 3710, SHOT", NYLA_CHAIN, 11, PSTATE_HIT, 3710, PAD_SHOT, NYLA_CHAIN_VOLLEY},
      {"chain, 3711, SHOT", NYLA_CHAIN, 11, PSTATE_HIT, 3711, PAD_SHOT, NYLA_CHAIN_VOLLEY},
      {"chain, entered at 10", NYLA_CHAIN, 10, PSTATE_HIT, 3710, PAD_SHOT, NYLA_CHAIN_VOLLEY},
      {"chain, entered at 9", NYLA_CHAIN, 9, PSTATE_HIT, 3710, PAD_SHOT, NYLA_CHAIN},
      {"chain, 3720, SHOT", NYLA_CHAIN, 11, PSTATE_HIT, 3720, PAD_SHOT, NYLA_CHAIN},
      {"chain, 2710, SHOT", NYLA_CHAIN, 11, PSTATE_HIT, 2710, PAD_SHOT, NYLA_CHAIN},
      {"chain, 1702, SHOT", NYLA_CHAIN, 11, PSTATE_HIT, 1702, PAD_SHOT, NYLA_CHAIN},
      {"chain, 3710 but standing", NYLA_CHAIN, 11, PSTATE_NEUTRAL, 3710, PAD_SHOT, NYLA_CHAIN},
      {"chain, 3720, SUB: hit-stun is enough", NYLA_CHAIN, 11, PSTATE_HIT, 3720, PAD_SUB, NYLA_STRIKE},
      {"chain, SUB, standing", NYLA_CHAIN, 11, PSTATE_NEUTRAL, 3710, PAD_SUB, NYLA_CHAIN},
      {"volley, SUB with ALT", NYLA_CHAIN_VOLLEY, 11, PSTATE_HIT, 1000, PAD_SUB | PAD_ALT, NYLA_STRIKE},
      {"volley, SUB", NYLA_CHAIN_VOLLEY, 11, PSTATE_HIT, 1000, PAD_SUB, NYLA_LASER},
      {"volley, SUB, standing", NYLA_CHAIN_VOLLEY, 11, PSTATE_BLOWN, 3710, PAD_SUB, NYLA_CHAIN_VOLLEY},
      {"volley, SHOT does nothing", NYLA_CHAIN_VOLLEY, 11, PSTATE_HIT, 3710, PAD_SHOT, NYLA_CHAIN_VOLLEY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Put(c.state, c.timer);
    gPlayers[1].state = c.foeState;
    gPlayers[1].lastHitCode = c.lastHit;
    gPlayers[1].stateTimer = 0;
    Frame(c.keys);
    EXPECT_EQ(gPlayers[0].state, c.expect);
    // A follow-up starts its action at 0; a refused one just lets the old action step on, so the
    // chain entered at 9 ends the frame at 10.
    EXPECT_EQ(gPlayers[0].stateTimer, c.expect == c.state ? c.timer + 1 : 0);
  }
}

// At timer 35 DASH already cancels the chain. The dash sets speed, direction and heat first, and
// the follow-up then replaces only the state and timer, so the volley begins while she moves up at
// 13.
TEST_F(NylaScript, FollowUpInTheDashCancelsFrameKeepsTheDashsMotion) {
  Restart();
  Put(NYLA_CHAIN, 35);
  gPlayers[1].state = PSTATE_HIT;
  gPlayers[1].lastHitCode = 3711;
  Frame(PAD_DASH | PAD_SHOT | PAD_UP);
  EXPECT_EQ(gPlayers[0].state, NYLA_CHAIN_VOLLEY);
  EXPECT_EQ(gPlayers[0].stateTimer, 0);
  EXPECT_EQ(gPlayers[0].moveSpeed, 13.0);
  EXPECT_FLOAT_EQ(gPlayers[0].aim, kPi / 2.0f);
  EXPECT_FLOAT_EQ(static_cast<f32>(gPlayers[0].moveAngle), kPi / 2.0f);
  EXPECT_EQ(gPlayers[0].heat, 0.3f);
  // Without the follow-up the dash stands.
  Restart();
  Put(NYLA_CHAIN, 35);
  Frame(PAD_DASH | PAD_SHOT);
  EXPECT_EQ(gPlayers[0].state, PSTATE_DASH);
}

// The step applies to each axis separately, so RIGHT with UP moves her by the full amount both
// ways. Rows on either side of a limit fix the range: the beam allows walking at 10 but not at 9,
// the tri-shot from 21 to 89.
TEST_F(NylaScript, SheWalksInHerBeamAndHerTriShot) {
  struct Case {
    i32 state, timer;
    f32 step;
  } cases[] = {
      {NYLA_BEAM, 10, 4.0f},     {NYLA_BEAM, 9, 0.0f},       {NYLA_BEAM, 70, 4.0f},     {NYLA_TRI_SHOT, 21, 1.25f},
      {NYLA_TRI_SHOT, 20, 0.0f}, {NYLA_TRI_SHOT, 89, 1.25f}, {NYLA_TRI_SHOT, 90, 0.0f},
  };
  for (const Case& c : cases) {
    Restart();
    Put(c.state, c.timer);
    const f32 x = gPlayers[0].x, y = gPlayers[0].y;
    Frame(PAD_RIGHT | PAD_UP);
    EXPECT_EQ(gPlayers[0].x - x, c.step) << c.state << " " << c.timer;
    EXPECT_EQ(gPlayers[0].y - y, c.step) << c.state << " " << c.timer;
  }
}

TEST_F(NylaScript, TripleFanHeatsAnOpponentWithin250OnThirtyOneFrames) {
  // Just inside the limit and exactly on it: a distance of 250 no longer counts.
  for (const f32 distance : {249.9f, 250.0f}) {
    Restart();
    gPlayers[1].x = gPlayers[0].x + distance;
    Put(NYLA_TRIPLE_FAN, 0);
    i32 raised = 0;
    for (i32 t = 0; t <= 60; ++t) {
      const f32 before = gPlayers[1].heat;
      // Called directly to leave out the rest of a battle frame, so a change in the opponent's
      // heat is the fan's own 0.1 a frame. Timers 10 to 40, both included, make 31.
      NylaControl(0);
      if (gPlayers[1].heat != before) {
        ++raised;
        EXPECT_EQ(gPlayers[1].heat, before + 0.1f);
        EXPECT_GE(t, 10);
        EXPECT_LE(t, 40);
      }
    }
    EXPECT_EQ(raised, distance < 250.0f ? 31 : 0) << distance;
  }
}

// Every draw moves the shared random sequence on, so one more or one fewer would alter what
// follows in a battle played from the same seed. Rows with 0 matter as much as the others: a frame
// that spawns nothing must not draw.
TEST_F(NylaScript, RandomDrawsOfOneFrameOfEachAction) {
  struct Case {
    i32 state, timer;
    f32 foeX;
    i32 draws;
  } cases[] = {
      {NYLA_SHOT, 12, 60, 2},           {NYLA_SHOT, 11, 60, 0},          {NYLA_RING, 5, 60, 0},
      {NYLA_DASH_SHOT, 10, 60, 2},      {NYLA_DASH_SHOT, 12, 60, 0},     {NYLA_SCATTER, 12, 60, 3},
      {NYLA_SCATTER, 13, 60, 0},        {NYLA_CHAIN, 5, 60, 0},          {NYLA_CHAIN_VOLLEY, 5, 60, 2},
      {NYLA_STRIKE, 12, 60, 2},         {NYLA_STRIKE, 21, 60, 2},        {NYLA_LASER, 20, 60, 0},
      {NYLA_BEAM, 0, 60, 12},           {NYLA_BEAM, 30, 60, 0},          {NYLA_TRI_SHOT, 0, 60, 12},
      {NYLA_TRI_SHOT, 4, 60, 12},       {NYLA_TRI_SHOT, 5, 60, 0},       {NYLA_TRIPLE_FAN, 0, 60, 12},
      {NYLA_TRIPLE_FAN, 10, 60, 1},     {NYLA_TRIPLE_FAN, 20, 60, 1},    {NYLA_TRIPLE_FAN, 21, 60, 0},
      {NYLA_SWARM, 0, 60, 12},          {NYLA_SWARM, 10, 60, 3},         {NYLA_SWARM_SURROUND, 10, 0, 2},
      {NYLA_SWARM_SURROUND, 10, 60, 0}, {NYLA_SWARM_SURROUND, 11, 0, 0}, {NYLA_STORM, 0, 60, 12},
      {NYLA_STORM, 6, 60, 0},           {NYLA_STORM, 10, 60, 2},         {NYLA_STORM, 15, 60, 0},
  };
  for (const Case& c : cases) {
    // The distance changes the count: at stateTimer 10 the surround draws twice with the opponent
    // at 0 and not at all at 60.
    Restart(c.foeX);
    Put(c.state, c.timer);
    EXPECT_EQ(script::DrawsOf([] { NylaControl(0); }), c.draws) << c.state << " at " << c.timer;
  }
}

}  // namespace
