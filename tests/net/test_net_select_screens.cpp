// The network select through the real OpenGL backend (offscreen): while it
// connects, connected with a locked fighter and a locked stage shown as black
// silhouettes, and after the link has dropped. Kept as pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/audio.h"
#include "core/datafiles.h"
#include "core/net.h"
#include "core/pad.h"
#include "app/game.h"
#include "core/shell.h"
#include "core/transition.h"
#include "frontend/net_select.h"
#include "kit/kit_internal.h"
#include "tests/standin_home.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
  int r, g, b;
};
Rgb At(const std::vector<uint32_t>& frame, int x, int y) {
  const uint32_t p = frame[size_t(y) * 640 + x];
  return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
}
// Brightest (r + g + b) / 3 inside a rectangle.
int MaxLuma(const std::vector<uint32_t>& frame, int l, int t, int r, int b) {
  int best = 0;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) {
      const Rgb c = At(frame, x, y);
      best = std::max(best, (c.r + c.g + c.b) / 3);
    }
  return best;
}

// Pixels of a rectangle that pass a colour test.
template <typename F>
int Count(const std::vector<uint32_t>& frame, int l, int t, int r, int b, F test) {
  int n = 0;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) n += test(At(frame, x, y)) ? 1 : 0;
  return n;
}
// The connecting notice is green, the link-down notice red, over a sky of
// blue and white.
int Green(const std::vector<uint32_t>& f) {
  return Count(f, 475, 435, 625, 465, [](Rgb c) { return c.g > c.r + 40 && c.g > c.b + 20; });
}
int Red(const std::vector<uint32_t>& f) {
  return Count(f, 200, 225, 440, 255, [](Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; });
}

void NoUpdate() {}
int32_t Active() { return 1; }
int32_t NoJoystick(int32_t, LunaJoystickState* s) {
  *s = {};
  return 0;
}
int16_t NoKey(uint32_t) { return 0; }

class NetSelectScreens : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home_ = fs::temp_directory_path() / ("velkyra-netscreens-" + std::to_string(getpid()));
    fs::create_directories(home_);
    ASSERT_TRUE(standin_home::Provide(home_));
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("VELKYRA_VIDEO");
    setenv("VELKYRA_AUDIO", "null", 1);
    setenv("VELKYRA_HOME", home_.c_str(), 1);
    setenv("VELKYRA_NET_BIND", "127.0.0.1", 1);
    started_ = LunaStartForTests();
    if (!started_ || kit::Video().IsNull()) return;
    gConfig = ConfigData{};
    strcpy(gConfig.peerHost, "127.0.0.2");
    gConfig.port = u16(49000 + getpid() % 1000);
    SetupGameShell();
    WireGame();
    LoadSoundEffects();
    gPadDevices = PadDevices{NoUpdate, Active, NoJoystick, NoKey};
    fs::create_directories(VELKYRA_ARTIFACTS);
  }
  static void TearDownTestSuite() {
    CloseNetSession();
    ReleaseSoundEffects();
    ReleaseBgm();
    LunaShutdownForTests();
    fs::remove_all(home_);
  }
  void SetUp() override {
    if (!started_ || kit::Video().IsNull()) GTEST_SKIP() << "no OpenGL context here";
    gTransition = TransitionState{};
  }
  // Draws frames of the screen as the scene would, with the logic's easing,
  // and keeps the last one.
  static std::vector<uint32_t> Shoot(int frames, const char* picture) {
    for (int i = 0; i < frames; ++i) {
      DrawNetSelectScene();
      AdvanceSelectAnimation();
    }
    const std::string path = std::string(VELKYRA_ARTIFACTS) + "/" + picture;
    LunaSaveScreenshot(path.c_str());
    return LunaReadFrame();
  }
  static fs::path home_;
  static bool started_;
};
fs::path NetSelectScreens::home_;
bool NetSelectScreens::started_ = false;

TEST_F(NetSelectScreens, ConnectingConnectedAndDropped) {
  memset(&gSystemData, 1, sizeof gSystemData);
  gSystemData.characterOpen[1] = 0;  // Mirela, under player 1's cursor
  gSystemData.stageOpen[4] = 0;      // the stage under the stage cursor
  gGameMode = MODE_NETWORK;
  gScene = SCENE_SELECT;
  gSceneInit = 1;
  // The scene runs on its own while no peer answers: state 9.
  for (int i = 0; i < 80; ++i) RunSceneFrame();
  ASSERT_EQ(gSelect.state, SELECT_STATE_CONNECTING);
  ASSERT_EQ(gLinkUp, 0);
  auto frame = Shoot(1, "net_select_connecting.bmp");
  ASSERT_EQ(frame.size(), 640u * 480u);
  EXPECT_GT(Green(frame), 2000) << "connecting notice";
  EXPECT_EQ(Red(frame), 0) << "no link-down notice yet";

  // Connected: both choose; player 1 stands on a locked fighter.
  gLinkUp = 1;
  gSelect.state = SELECT_STATE_FIGHTERS;
  frame = Shoot(40, "net_select_connected.bmp");
  EXPECT_LT(Green(frame), 100) << "connecting notice gone";
  EXPECT_EQ(Red(frame), 0);
  // Player 1's portrait at x 440 - 256 .. 440 + 256 is a black silhouette,
  // its face on the wheel (slot 0 near (141, 141)) black; player 2's face
  // (Tova, open, near (499, 339)) is not.
  EXPECT_LT(MaxLuma(frame, 130, 130, 152, 152), 40) << "locked face";
  EXPECT_GT(MaxLuma(frame, 488, 328, 510, 350), 100) << "open face";
  // No name plate for player 1's locked fighter.
  EXPECT_LT(MaxLuma(frame, 500, 150, 600, 175), 140);

  // Stage state with the locked stage under the cursor, then the link drops.
  gSelect.cursor[0] = 101;
  gSelect.cursor[1] = 101;
  gSelect.state = SELECT_STATE_STAGE;
  gLinkUp = 0;
  frame = Shoot(30, "net_select_dropped.bmp");
  EXPECT_GT(Red(frame), 3000) << "link-down notice";
  // The centre thumbnail (320 +- 64, 176..304) is a black shape.
  EXPECT_LT(MaxLuma(frame, 280, 190, 360, 220), 60);

  gSelect.state = SELECT_STATE_CANCELLED;
  ExitNetSelectScene();
}

}  // namespace
