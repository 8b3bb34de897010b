// Rosali, Pim and their satellites drawn from the stand-in data through the
// OpenGL backend (SDL's offscreen driver), kept as PNG artifacts to be looked
// at, with pixels checked where each satellite stands.
#include <gtest/gtest.h>

#include "tests/artifact_png.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/battle_harness.h"
#include "battle/battle_draw.h"
#include "core/shell.h"
#include "fighters/satellites.h"
#include "tests/standin_home.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 640, kH = 480;

void WriteArtifact(const std::vector<uint32_t>& frame, const std::string& name) {
  ASSERT_EQ(frame.size(), size_t(kW) * kH);
  fs::create_directories(VELKYRA_ARTIFACTS);
  ASSERT_TRUE(artifact::WriteFramePng(std::string(VELKYRA_ARTIFACTS) + "/" + name, kW, kH, frame));
}

uint32_t Px(const std::vector<uint32_t>& f, int x, int y) { return f[size_t(y) * kW + x] & 0xFFFFFFu; }

int ChannelDiff(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s = 0; s <= 16; s += 8) d = std::max(d, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
  return d;
}

// Pixels of the square of half size h about (x, y) that differ by more than 24.
int DifferingAround(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x, int y, int h) {
  int n = 0;
  for (int yy = std::max(0, y - h); yy < std::min(kH, y + h); ++yy)
    for (int xx = std::max(0, x - h); xx < std::min(kW, x + h); ++xx)
      if (ChannelDiff(Px(a, xx, yy), Px(b, xx, yy)) > 24) ++n;
  return n;
}

// What the drawing itself advances, so that one state can be drawn twice.
struct DrawnState {
  f32 a = gStagePhaseA, b = gStagePhaseB, sa = gStageScrollA, sb = gStageScrollB;
  f64 stock[2] = {gHudStockPhase[0], gHudStockPhase[1]};
  f32 ready[2] = {gHudReadyPhase[0], gHudReadyPhase[1]};
  BattleCamera camera = gBattleCamera;
  void Restore() const {
    gStagePhaseA = a;
    gStagePhaseB = b;
    gStageScrollA = sa;
    gStageScrollB = sb;
    for (int p = 0; p < 2; ++p) {
      gHudStockPhase[p] = stock[p];
      gHudReadyPhase[p] = ready[p];
    }
    gBattleCamera = camera;
  }
};

class SatelliteShots : public harness::BattleTest {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/velkyra-satshots-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = new fs::path(pattern);
    ASSERT_TRUE(standin_home::Provide(*home_));
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    unsetenv("VELKYRA_VIDEO");
    setenv("VELKYRA_AUDIO", "null", 1);
    setenv("VELKYRA_FAST", "1", 1);
    setenv("VELKYRA_HOME", home_->c_str(), 1);
    started_ = LunaStartForTests();
    if (started_) SetupGameShell();
  }
  static void TearDownTestSuite() {
    LunaShutdownForTests();
    fs::remove_all(*home_);
    delete home_;
    home_ = nullptr;
  }
  void SetUp() override {
    BattleTest::SetUp();
    if (!started_ || kit::Video().IsNull()) GTEST_SKIP() << "no OpenGL context here";
    gGameMode = MODE_VERSUS;
  }
  static std::vector<uint32_t> Redraw() {
    DrawBattleScene();
    return LunaReadFrame();
  }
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
  static inline bool started_ = false;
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
