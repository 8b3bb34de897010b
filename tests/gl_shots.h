// Battles and screens drawn from the stand-in data through the OpenGL
// backend (SDL's offscreen driver) for the screenshot tests: one kit and
// stand-in home for the suite, frames read back as 640 x 480 ARGB pixels,
// kept as artifacts for people to look at and compared pixel by pixel where
// the tests look. Without an OpenGL context the tests skip.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "battle/battle_draw.h"
#include "core/audio.h"
#include "core/datafiles.h"
#include "core/pad.h"
#include "core/transition.h"
#include "core/shell.h"
#include "tests/artifact_png.h"
#include "tests/battle_harness.h"
#include "tests/standin_home.h"
#include "kit/kit_internal.h"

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

struct Rgb {
  int r, g, b;
};
inline Rgb At(const std::vector<uint32_t>& frame, int x, int y) {
  const uint32_t p = frame[size_t(y) * kW + x];
  return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
}
// Brightest and mean (r + g + b) / 3 inside a rectangle.
inline int MaxLuma(const std::vector<uint32_t>& frame, int l, int t, int r, int b) {
  int best = 0;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) {
      const Rgb c = At(frame, x, y);
      best = std::max(best, (c.r + c.g + c.b) / 3);
    }
  return best;
}
inline int MeanLuma(const std::vector<uint32_t>& frame, int l, int t, int r, int b) {
  long sum = 0;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) {
      const Rgb c = At(frame, x, y);
      sum += (c.r + c.g + c.b) / 3;
    }
  return int(sum / (long(r - l) * (b - t)));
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

inline void NoUpdate() {}
inline int32_t Active() { return 1; }
inline int32_t NoJoystick(int32_t, LunaJoystickState* s) {
  *s = {};
  return 0;
}
inline int16_t NoKey(uint32_t) { return 0; }

// The front end's screens, run as their scenes run.
class GlScreens : public ::testing::Test {
 protected:
  // The kit and a stand-in home named for the suite, a fresh config
  // (configure, when given, changes it before the shell reads it), the game
  // shell and its sounds, and pads that give nothing.
  static void StartScreens(const std::string& name, void (*configure)() = nullptr) {
    home_ = std::filesystem::temp_directory_path() / ("velkyra-" + name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(home_);
    ASSERT_TRUE(standin_home::Provide(home_));
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("VELKYRA_VIDEO");
    setenv("VELKYRA_AUDIO", "null", 1);
    setenv("VELKYRA_HOME", home_.c_str(), 1);
    started_ = LunaStartForTests();
    if (!started_ || kit::Video().IsNull()) return;
    gConfig = ConfigData{};
    if (configure) configure();
    SetupGameShell();
    WireGame();  // the screens show the fighters' rows
    LoadSoundEffects();
    saved_ = gPadDevices;
    gPadDevices = PadDevices{NoUpdate, Active, NoJoystick, NoKey};
    std::filesystem::create_directories(VELKYRA_ARTIFACTS);
  }
  static void TearDownTestSuite() {
    gPadDevices = saved_;
    ReleaseSoundEffects();
    ReleaseBgm();
    LunaShutdownForTests();
    std::filesystem::remove_all(home_);
  }
  void SetUp() override {
    if (!started_ || kit::Video().IsNull()) GTEST_SKIP() << "no OpenGL context here";
    gTransition = TransitionState{};
  }
  // The frame on screen, kept as picture in the artifacts folder by the
  // kit's own screenshot.
  static std::vector<uint32_t> Keep(const char* picture) {
    const std::string path = std::string(VELKYRA_ARTIFACTS) + "/" + picture;
    LunaSaveScreenshot(path.c_str());
    return LunaReadFrame();
  }

  static inline std::filesystem::path home_;
  static inline bool started_ = false;
  static inline PadDevices saved_{};
};

}  // namespace shots
