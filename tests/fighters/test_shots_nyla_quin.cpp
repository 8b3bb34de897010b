// Nyla and Quin drawn from the stand-in data through the OpenGL backend
// (SDL's offscreen driver): a few poses of each, mid-action, kept as PNG
// artifacts to be looked at, with their sprites checked where they stand.
#include <gtest/gtest.h>

#include "tests/artifact_png.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/battle_harness.h"
#include "battle/battle_draw.h"
#include "core/mathutil.h"
#include "core/shell.h"
#include "fighters/nyla.h"
#include "fighters/quin.h"
#include "tests/standin_home.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 640, kH = 480;

uint32_t Px(const std::vector<uint32_t>& f, int x, int y) { return f[size_t(y) * kW + x] & 0xFFFFFFu; }

int ChannelDiff(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s = 0; s <= 16; s += 8) d = std::max(d, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
  return d;
}

// Pixels of a square of half size h about (x, y) that differ between two frames.
int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x, int y, int h) {
  int n = 0;
  for (int j = std::max(0, y - h); j < std::min(kH, y + h); ++j)
    for (int i = std::max(0, x - h); i < std::min(kW, x + h); ++i)
      if (ChannelDiff(Px(a, i, j), Px(b, i, j)) > 24) ++n;
  return n;
}

class FighterShots : public harness::BattleTest {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/velkyra-fshots-XXXXXX";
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
  }
  static void Pose(i32 p, i32 state, i32 timer, f32 aim) {
    gPlayers[p].state = state;
    gPlayers[p].stateTimer = timer;
    gPlayers[p].aim = aim;
  }
  // The battle drawn again with everything the drawing advances (camera,
  // stage and HUD phases) held where it was, so that only the poses differ.
  static std::vector<uint32_t> Redraw() {
    const BattleCamera camera = gBattleCamera;
    const f32 a = gStagePhaseA, b = gStagePhaseB, sa = gStageScrollA, sb = gStageScrollB;
    const f64 stock[2] = {gHudStockPhase[0], gHudStockPhase[1]};
    const f32 ready[2] = {gHudReadyPhase[0], gHudReadyPhase[1]};
    DrawBattleScene();
    gBattleCamera = camera;
    gStagePhaseA = a;
    gStagePhaseB = b;
    gStageScrollA = sa;
    gStageScrollB = sb;
    for (i32 p = 0; p < 2; ++p) {
      gHudStockPhase[p] = stock[p];
      gHudReadyPhase[p] = ready[p];
    }
    return LunaReadFrame();
  }
  static void Write(const std::vector<uint32_t>& frame, const std::string& name) {
    fs::create_directories(VELKYRA_ARTIFACTS);
    ASSERT_TRUE(artifact::WriteFramePng(std::string(VELKYRA_ARTIFACTS) + "/" + name, kW, kH, frame));
  }
  static inline bool started_ = false;
};

TEST_F(FighterShots, NylaAndQuinMidAction) {
  Start(MODE_VERSUS, CHAR_NYLA, CHAR_QUIN, 0, 0, 1);
  RunTo(230);
  ASSERT_EQ(gScene, SCENE_BATTLE);
  gPlayers[0].x = -120.0f;
  gPlayers[1].x = 120.0f;
  gPlayers[0].y = gPlayers[1].y = 0.0f;
  gPlayers[0].clock = gPlayers[1].clock = 0;
  // Gone (defeated past 180): the background alone where each one stands.
  Pose(0, PSTATE_DOWN, 200, 0.0f);
  Pose(1, PSTATE_DOWN, 200, kPi);
  const std::vector<uint32_t> empty = Redraw();
  const int x0 = WorldToScreenX(-120.0f), x1 = WorldToScreenX(120.0f), y = WorldToScreenY(0.0f);
  const int half = static_cast<int>(BattleZoom() * 20.0f);
  struct Shot {
    const char* name;
    i32 nylaState, nylaTimer;
    f32 nylaAim;
    i32 quinState, quinTimer;
    f32 quinAim;
  } shots[] = {
      {"standing", PSTATE_NEUTRAL, 0, 0.0f, PSTATE_NEUTRAL, 0, kPi},
      {"nyla_storm_quin_swing", NYLA_STORM, 40, 0.0f, QUIN_STRIKE, 8, kPi},
      {"nyla_ring_quin_thrust", NYLA_RING, 30, 0.5f, QUIN_THRUST, 12, -2.8f},
      {"nyla_strike_quin_combo", NYLA_STRIKE, 12, 0.0f, QUIN_SPECIAL_COMBO, 30, kPi},
      {"nyla_dash_quin_dash", PSTATE_DASH, 0, 0.0f, PSTATE_DASH, 0, 0.3f},
  };
  std::vector<std::vector<uint32_t>> frames;
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    Pose(0, s.nylaState, s.nylaTimer, s.nylaAim);
    Pose(1, s.quinState, s.quinTimer, s.quinAim);
    const std::vector<uint32_t> f = Redraw();
    Write(f, std::string("fighters_") + s.name + ".png");
    // Each sprite covers a good part of its square, and only there.
    EXPECT_GT(Differing(f, empty, x0, y, half), half * half / 2);
    EXPECT_GT(Differing(f, empty, x1, y, half * 2), half * half / 2);
    EXPECT_EQ(Differing(f, empty, 320, 60, 20), 0);
    frames.push_back(f);
  }
  // The poses are told apart where the fighters stand.
  for (size_t a = 1; a < frames.size(); ++a) {
    EXPECT_GT(Differing(frames[0], frames[a], x0, y, half), 20) << shots[a].name;
    EXPECT_GT(Differing(frames[0], frames[a], x1, y, half * 2), 20) << shots[a].name;
  }
}

}  // namespace
