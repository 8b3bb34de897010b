// Every fighter drawn from the stand-in data through the OpenGL backend
// (SDL's offscreen driver), kept as PNG artifacts to be looked at: two
// fighters at a time in a few poses mid-action, with their sprites checked
// where they stand, and Rosali's and Pim's satellites checked where each
// one stands.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/mathutil.h"
#include "fighters/eku.h"
#include "fighters/mirela.h"
#include "fighters/nyla.h"
#include "fighters/quin.h"
#include "fighters/satellites.h"
#include "fighters/tova.h"
#include "fighters/vessa.h"
#include "tests/gl_shots.h"

namespace {

using shots::DifferingAround;
using shots::DrawnState;
using shots::WriteArtifact;

// Both fighters' state, stateTimer and aim, shot as fighters_<name>.png.
struct Poses {
  const char* name;
  i32 state[2], timer[2];
  f32 aim[2];
};

class FighterShots : public shots::GlShots {
 protected:
  // A versus battle of c1 and c2 past its countdown, the two stood 240
  // apart, shot in each of the poses; the first is the one the others are
  // told apart from.
  void ExpectPosesDrawn(i32 c1, i32 c2, const std::vector<Poses>& poses) {
    Start(MODE_VERSUS, c1, c2, 0, 0, 1);
    RunTo(230);
    ASSERT_EQ(gScene, SCENE_BATTLE);
    gPlayers[0].x = -120.0f;
    gPlayers[1].x = 120.0f;
    gPlayers[0].y = gPlayers[1].y = 0.0f;
    gPlayers[0].clock = gPlayers[1].clock = 0;
    // Gone (defeated past 180): the background alone where each one stands.
    Pose(0, PSTATE_DOWN, 200, 0.0f);
    Pose(1, PSTATE_DOWN, 200, kPi);
    const std::vector<uint32_t> empty = RedrawHeld();
    const int x0 = WorldToScreenX(-120.0f), x1 = WorldToScreenX(120.0f), y = WorldToScreenY(0.0f);
    const int half = static_cast<int>(BattleZoom() * 20.0f);
    std::vector<std::vector<uint32_t>> frames;
    for (const Poses& s : poses) {
      SCOPED_TRACE(s.name);
      for (i32 p = 0; p < 2; ++p) Pose(p, s.state[p], s.timer[p], s.aim[p]);
      const std::vector<uint32_t> f = RedrawHeld();
      WriteArtifact(f, std::string("fighters_") + s.name + ".png");
      // Each sprite covers a good part of its square, and only there.
      EXPECT_GT(DifferingAround(f, empty, x0, y, half), half * half / 2);
      EXPECT_GT(DifferingAround(f, empty, x1, y, half * 2), half * half / 2);
      EXPECT_EQ(DifferingAround(f, empty, 320, 60, 20), 0);
      frames.push_back(f);
    }
    // The poses are told apart where the fighters stand.
    for (size_t a = 1; a < frames.size(); ++a) {
      EXPECT_GT(DifferingAround(frames[0], frames[a], x0, y, half), 20) << poses[a].name;
      EXPECT_GT(DifferingAround(frames[0], frames[a], x1, y, half * 2), 20) << poses[a].name;
    }
  }
};

TEST_F(FighterShots, NylaAndQuinMidAction) {
  ExpectPosesDrawn(CHAR_NYLA, CHAR_QUIN,
                   {
                       {"standing", {PSTATE_NEUTRAL, PSTATE_NEUTRAL}, {0, 0}, {0.0f, kPi}},
                       {"nyla_storm_quin_swing", {NYLA_STORM, QUIN_STRIKE}, {40, 8}, {0.0f, kPi}},
                       {"nyla_ring_quin_thrust", {NYLA_RING, QUIN_THRUST}, {30, 12}, {0.5f, -2.8f}},
                       {"nyla_strike_quin_combo", {NYLA_STRIKE, QUIN_SPECIAL_COMBO}, {12, 30}, {0.0f, kPi}},
                       {"nyla_dash_quin_dash", {PSTATE_DASH, PSTATE_DASH}, {0, 0}, {0.0f, 0.3f}},
                   });
}

TEST_F(FighterShots, EkuAndVessaMidAction) {
  ExpectPosesDrawn(CHAR_EKU, CHAR_VESSA,
                   {
                       {"eku_vessa_standing", {PSTATE_NEUTRAL, PSTATE_NEUTRAL}, {0, 0}, {0.0f, kPi}},
                       {"eku_shot_vessa_scatter", {EKU_SHOT, VESSA_SCATTER_SHOT}, {14, 18}, {0.0f, kPi}},
                       {"eku_spray_vessa_barrage", {EKU_WIDE_SPRAY, VESSA_BARRAGE}, {4, 47}, {0.5f, -2.8f}},
                       {"eku_dash_vessa_dash", {PSTATE_DASH, PSTATE_DASH}, {0, 0}, {0.0f, 0.3f}},
                   });
}

TEST_F(FighterShots, TovaAndMirelaMidAction) {
  ExpectPosesDrawn(CHAR_TOVA, CHAR_MIRELA,
                   {
                       {"tova_mirela_standing", {PSTATE_NEUTRAL, PSTATE_NEUTRAL}, {0, 0}, {0.0f, kPi}},
                       {"tova_strike_mirela_shot", {TOVA_STRIKE, MIRELA_SHOT}, {7, 15}, {0.0f, kPi}},
                       {"tova_vortex_mirela_rush", {TOVA_SPECIAL_VORTEX, MIRELA_RUSH}, {79, 37}, {0.5f, -2.8f}},
                       {"tova_dash_mirela_dash", {PSTATE_DASH, PSTATE_DASH}, {0, 0}, {0.0f, 0.3f}},
                   });
}

class SatelliteShots : public shots::GlShots {
 protected:
  // The frame with player p's satellites, and without them, from one state.
  static void WithAndWithout(i32 p, std::vector<uint32_t>* with, std::vector<uint32_t>* without) {
    const DrawnState s;
    *with = Redraw();
    s.Restore();
    const SatelliteList kept = gPlayers[p].satellites;
    gPlayers[p].satellites.clear();
    *without = Redraw();
    gPlayers[p].satellites = kept;
    s.Restore();
  }
};

TEST_F(SatelliteShots, RosaliAndPimWithTheirSatellites) {
  Start(MODE_VERSUS, CHAR_ROSALI, CHAR_PIM, 3, 0, 0);
  RunTo(260);
  ASSERT_EQ(gScene, SCENE_BATTLE);
  std::vector<uint32_t> with, without;
  WithAndWithout(0, &with, &without);
  WriteArtifact(with, "rosali_pim_orbit.png");
  // Each of her seven idle satellites shows at its screen point.
  ASSERT_EQ(gPlayers[0].satellites.size(), 7u);
  const i32 h = TruncToInt(BattleZoom() * 20.0f);
  ASSERT_GT(h, 4);
  for (const Satellite& s : gPlayers[0].satellites) {
    const i32 sx = WorldToScreenX(s.pos[0]), sy = WorldToScreenY(s.pos[1]);
    EXPECT_GT(DifferingAround(with, without, sx, sy, h), 20) << sx << " " << sy;
  }

  // A few of every kind's looks at once: Rosali's charge with its streaks,
  // her cross and ring, Pim's hovering, lunging and vanishing ones.
  auto set = [](i32 p, size_t j, i32 state, i32 timer, f32 x, f32 y, f32 aim) {
    Satellite& s = gPlayers[p].satellites[j];
    s.state = state;
    s.timer = timer;
    s.pos[0] = x;
    s.pos[1] = y;
    s.aim = s.moveAngle = aim;
  };
  // The view is 320 units wide about the origin; the HUD covers its top.
  set(0, 0, SAT_CHARGE, 6, -60.0f, 50.0f, 0.0f);
  set(0, 1, SAT_CROSS, 25, -130.0f, -70.0f, 0.0f);
  set(0, 2, SAT_RING, 20, -60.0f, -90.0f, 1.0f);
  set(0, 3, SAT_SHOT, 3, 0.0f, -90.0f, -0.5f);
  set(0, 4, SAT_SPIN_HEAVY, 20, 60.0f, -90.0f, 2.5f);
  set(0, 5, SAT_FLANK_SHOT, 7, 130.0f, -70.0f, 3.0f);
  set(0, 6, SAT_AIMED_SHOT, 15, -140.0f, -20.0f, -2.0f);
  Satellite pim{};
  pim.reserved0 = 9999;
  for (const auto& [state, timer, x, y, aim] : {std::tuple<i32, i32, f32, f32, f32>{SAT_HOVER, 8, 40.0f, 40.0f, 0.0f},
                                                {SAT_HOVER_SHORT, 40, 140.0f, 50.0f, 0.0f},
                                                {SAT_LUNGE, 5, 60.0f, -30.0f, 2.8f},
                                                {SAT_VANISH, 6, -40.0f, -30.0f, 0.0f}}) {
    pim.state = state;
    pim.timer = timer;
    pim.pos[0] = x;
    pim.pos[1] = y;
    pim.aim = pim.moveAngle = aim;
    gPlayers[1].satellites.push_back(pim);
  }
  const DrawnState s;
  const std::vector<uint32_t> all = Redraw();
  s.Restore();
  WriteArtifact(all, "satellite_states.png");
  std::vector<uint32_t> noRosali, noPim;
  WithAndWithout(0, &with, &noRosali);
  WithAndWithout(1, &with, &noPim);
  for (i32 p = 0; p < 2; ++p) {
    for (const Satellite& sat : gPlayers[p].satellites) {
      const i32 sx = WorldToScreenX(sat.pos[0]), sy = WorldToScreenY(sat.pos[1]);
      EXPECT_GT(DifferingAround(all, p == 0 ? noRosali : noPim, sx, sy, h), 20)
          << "state " << sat.state << " at " << sx << ", " << sy;
    }
  }
  // The charge's two additive streaks reach well to either side of it, and
  // not above it.
  const Satellite& charge = gPlayers[0].satellites[0];
  const i32 cx = WorldToScreenX(charge.pos[0]), cy = WorldToScreenY(charge.pos[1]);
  const i32 along = TruncToInt(BattleZoom() * 120.0f), across = TruncToInt(BattleZoom() * 70.0f);
  EXPECT_GT(DifferingAround(all, noRosali, cx - along, cy, 10), 100);
  EXPECT_GT(DifferingAround(all, noRosali, cx + along, cy, 10), 100);
  EXPECT_EQ(DifferingAround(all, noRosali, cx, cy - across, 10), 0);
  Abandon();
}

TEST_F(SatelliteShots, FightersMidAction) {
  Start(MODE_VERSUS, CHAR_PIM, CHAR_ROSALI, 5, 0, 0);
  RunTo(240);
  ASSERT_EQ(gScene, SCENE_BATTLE);
  // Pim mid-strike, Rosali mid-hyper with her ring gathering.
  gPlayers[0].state = 63;
  gPlayers[0].stateTimer = 12;
  gPlayers[0].aim = 0.3f;
  gPlayers[1].state = 58;
  gPlayers[1].stateTimer = 33;
  for (Satellite& s : gPlayers[1].satellites) {
    s.state = SAT_RING;
    s.timer = 12;
  }
  const DrawnState s;
  const std::vector<uint32_t> acting = Redraw();
  s.Restore();
  WriteArtifact(acting, "pim_rosali_acting.png");
  gPlayers[0].state = gPlayers[1].state = 0;
  const std::vector<uint32_t> standing = Redraw();
  s.Restore();
  for (i32 p = 0; p < 2; ++p) {
    const i32 x = WorldToScreenX(gPlayers[p].x), y = WorldToScreenY(gPlayers[p].y);
    EXPECT_GT(DifferingAround(acting, standing, x, y, TruncToInt(BattleZoom() * 20.0f)), 20) << p;
  }
  Abandon();
}

}  // namespace
