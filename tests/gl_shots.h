// Battles drawn from the stand-in data through the OpenGL backend (SDL's
// offscreen driver) for the screenshot tests: one kit and stand-in home for
// the suite, frames read back as 640 x 480 ARGB pixels, kept as PNG
// artifacts for people to look at and compared pixel by pixel where the
// tests look. Without an OpenGL context the tests skip.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_draw.h"
#include "core/shell.h"
#include "tests/artifact_png.h"
#include "tests/battle_harness.h"
#include "tests/standin_home.h"

namespace shots {

constexpr int kW = 640, kH = 480;

inline uint32_t Px(const std::vector<uint32_t>& f, int x, int y) { return f[size_t(y) * kW + x] & 0xFFFFFFu; }

inline int ChannelDiff(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s = 0; s <= 16; s += 8) d = std::max(d, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
  return d;
}

// Pixels of the rectangle that differ between two frames by more than tol.
inline int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int l, int t, int r, int bt,
                     int tol = 24) {
  int n = 0;
  for (int y = t; y < bt; ++y)
    for (int x = l; x < r; ++x)
      if (ChannelDiff(Px(a, x, y), Px(b, x, y)) > tol) ++n;
  return n;
}

// The same for the square of half size h about (x, y), inside the screen.
inline int DifferingAround(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x, int y, int h) {
  return Differing(a, b, std::max(0, x - h), std::max(0, y - h), std::min(kW, x + h), std::min(kH, y + h));
}

// Distinct colours in a rectangle (coarse, 4 bits a channel).
inline size_t Colours(const std::vector<uint32_t>& f, int l, int t, int r, int b) {
  std::vector<bool> seen(4096);
  size_t n = 0;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) {
      const uint32_t p = Px(f, x, y);
      const size_t key = ((p >> 20) & 15) << 8 | ((p >> 12) & 15) << 4 | ((p >> 4) & 15);
      if (!seen[key]) {
        seen[key] = true;
        ++n;
      }
    }
  return n;
}

// Everything the drawing itself advances (camera, stage and HUD phases), so
// that one state can be drawn twice.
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

// Into the artifacts folder, under name.
inline void WriteArtifact(const std::vector<uint32_t>& frame, const std::string& name) {
  ASSERT_EQ(frame.size(), size_t(kW) * kH);
  std::filesystem::create_directories(VELKYRA_ARTIFACTS);
  ASSERT_TRUE(artifact::WriteFramePng(std::string(VELKYRA_ARTIFACTS) + "/" + name, kW, kH, frame));
}

class GlShots : public harness::BattleTest {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/velkyra-shots-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = new std::filesystem::path(pattern);
    ASSERT_TRUE(standin_home::Provide(*home_));
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    unsetenv("VELKYRA_VIDEO");
    setenv("VELKYRA_AUDIO", "null", 1);
    setenv("VELKYRA_FAST", "1", 1);
    setenv("VELKYRA_HOME", home_->c_str(), 1);
    started_ = LunaStartForTests();
    // The depth buffer, the black picture, the 3D camera and the device
    // state the game sets up at start.
    if (started_) SetupGameShell();
  }
  static void TearDownTestSuite() {
    LunaShutdownForTests();
    std::filesystem::remove_all(*home_);
    delete home_;
    home_ = nullptr;
  }
  void SetUp() override {
    BattleTest::SetUp();
    if (!started_ || kit::Video().IsNull()) GTEST_SKIP() << "no OpenGL context here";
    gGameMode = MODE_VERSUS;
  }

  // The battle drawn and read back; the drawing advances what it advances.
  static std::vector<uint32_t> Redraw() {
    DrawBattleScene();
    return LunaReadFrame();
  }
  // The same with what the drawing advances held where it was, so that
  // only what the test changed differs.
  static std::vector<uint32_t> RedrawHeld() {
    const DrawnState s;
    DrawBattleScene();
    s.Restore();
    return LunaReadFrame();
  }
  static void Pose(i32 p, i32 state, i32 timer, f32 aim) {
    gPlayers[p].state = state;
    gPlayers[p].stateTimer = timer;
    gPlayers[p].aim = aim;
  }

  static inline bool started_ = false;
};

}  // namespace shots
