// The front end's screens through the real OpenGL backend (offscreen, no
// display), from the stand-in packs: the title menu, the select screen, the
// versus intro and the result screen, each run as its scene runs, checked at
// chosen pixels and kept as pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game.h"
#include "battle/battle_end.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/audio.h"
#include "core/datafiles.h"
#include "core/pad.h"
#include "core/shell.h"
#include "core/transition.h"
#include "frontend/result.h"
#include "frontend/select.h"
#include "frontend/title.h"
#include "frontend/versus_intro.h"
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

void NoUpdate() {}
int32_t Active() { return 1; }
int32_t NoJoystick(int32_t, LunaJoystickState* s) {
  *s = {};
  return 0;
}
int16_t NoKey(uint32_t) { return 0; }

class Screens : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home_ = fs::temp_directory_path() / ("velkyra-screens-" + std::to_string(getpid()));
    fs::create_directories(home_);
    ASSERT_TRUE(standin_home::Provide(home_));
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("VELKYRA_VIDEO");
    setenv("VELKYRA_AUDIO", "null", 1);
    setenv("VELKYRA_HOME", home_.c_str(), 1);
    started_ = LunaStartForTests();
    if (!started_ || kit::Video().IsNull()) return;
    gConfig = ConfigData{};
    SetupGameShell();
    WireGame();
    LoadSoundEffects();
    gPadDevices = PadDevices{NoUpdate, Active, NoJoystick, NoKey};
    fs::create_directories(VELKYRA_ARTIFACTS);
  }
  static void TearDownTestSuite() {
    ReleaseSoundEffects();
    ReleaseBgm();
    LunaShutdownForTests();
    fs::remove_all(home_);
  }
  void SetUp() override {
    if (!started_ || kit::Video().IsNull()) GTEST_SKIP() << "no OpenGL context here";
    gTransition = TransitionState{};
  }
  template <typename F>
  static std::vector<uint32_t> Run(F frame, int frames, const char* picture) {
    for (int i = 0; i < frames; ++i) frame();
    const std::string path = std::string(VELKYRA_ARTIFACTS) + "/" + picture;
    LunaSaveScreenshot(path.c_str());
    return LunaReadFrame();
  }
  // Brightest (r + g + b) / 3 inside a rectangle.
  static int MaxLuma(const std::vector<uint32_t>& frame, int l, int t, int r, int b) {
    int best = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) {
        const Rgb c = At(frame, x, y);
        best = std::max(best, (c.r + c.g + c.b) / 3);
      }
    return best;
  }
  static bool Near(Rgb c, int r, int g, int b, int tolerance = 24) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
  }
  static fs::path home_;
  static bool started_;
};
fs::path Screens::home_;
bool Screens::started_ = false;

TEST_F(Screens, TitleMenu) {
  gTitleEntry = 4;
  gReturnToReplays = 0;
  gScene = SCENE_TITLE;
  gSceneInit = 1;
  const auto frame = Run(RunSceneFrame, 60, "frontend_title.bmp");
  ASSERT_EQ(frame.size(), 640u * 480u);
  // Letterbox bands of 60 pixels (the white cell of the black picture).
  EXPECT_TRUE(Near(At(frame, 320, 30), 255, 255, 255, 8));
  EXPECT_TRUE(Near(At(frame, 320, 59), 255, 255, 255, 8));
  EXPECT_FALSE(Near(At(frame, 320, 61), 255, 255, 255, 40));
  EXPECT_TRUE(Near(At(frame, 320, 450), 255, 255, 255, 8));
  // The item under the cursor (arcade) at full strength, the next one dimmed.
  EXPECT_GE(MaxLuma(frame, 460, 145, 640, 175), 230);
  EXPECT_LT(MaxLuma(frame, 460, 185, 640, 215), 200);
  // The menu panel's caption at the bottom left.
  EXPECT_GE(MaxLuma(frame, 0, 385, 300, 415), 200);
  gTitle.action = TITLE_ACTION_NONE;
  ExitTitleScene();
}

TEST_F(Screens, SelectScreen) {
  gGameMode = MODE_VS_CPU;
  gLastCharacter[0] = 1;
  gLastCharacter[1] = 2;
  gScene = SCENE_SELECT;
  gSceneInit = 1;
  const auto frame = Run(RunSceneFrame, 70, "frontend_select.bmp");
  ASSERT_EQ(frame.size(), 640u * 480u);
  ASSERT_EQ(gSelect.state, SELECT_STATE_FIGHTERS);
  // Slot 0 of player 1's wheel (Mirela, red) near (141, 141), player 2's
  // (Tova, brown) near (499, 339); player 1's red name plate.
  const Rgb p1 = At(frame, 141, 141);
  EXPECT_TRUE(p1.r > 200 && p1.g < 170) << p1.r << " " << p1.g << " " << p1.b;
  const Rgb p2 = At(frame, 499, 339);
  EXPECT_TRUE(p2.r > 170 && p2.g > 110 && p2.g < 200 && p2.b < 150) << p2.r << " " << p2.g << " " << p2.b;
  const Rgb plate = At(frame, 540, 145);
  EXPECT_TRUE(plate.r > 200 && plate.g < 170) << plate.r << " " << plate.g;

  // Both picked, the stage wheel shown.
  gSelect.cursor[0] = 100;
  gSelect.cursor[1] = 101;
  gSelect.state = SELECT_STATE_STAGE;
  const auto stage = Run(RunSceneFrame, 20, "frontend_select_stage.bmp");
  ASSERT_EQ(gSelect.state, SELECT_STATE_STAGE);
  // The remembered stage (forest, green) in the centre, the pool (blue) to its right.
  const Rgb forest = At(stage, 320, 262);
  EXPECT_TRUE(forest.g > forest.r + 40 && forest.g > forest.b + 40) << forest.r << " " << forest.g << " " << forest.b;
  const Rgb pool = At(stage, 450, 270);
  EXPECT_TRUE(pool.b > pool.r + 60) << pool.r << " " << pool.g << " " << pool.b;
  ExitSelectScene();
}

TEST_F(Screens, VersusIntro) {
  gPlayers[0].charId = 1;
  gPlayers[1].charId = 4;
  gScene = SCENE_VERSUS;
  gSceneInit = 1;
  const auto frame = Run(RunSceneFrame, 90, "frontend_versus.bmp");
  ASSERT_EQ(frame.size(), 640u * 480u);
  ASSERT_EQ(gVersusIntro.subState, VERSUS_SHOWING);
  // The two letters in place, the name plates open; above the top band the
  // dark background.
  EXPECT_GE(MaxLuma(frame, 230, 190, 330, 290), 180);
  EXPECT_GE(MaxLuma(frame, 310, 190, 410, 290), 180);
  EXPECT_GE(MaxLuma(frame, 60, 400, 300, 460), 200);
  EXPECT_LT(MaxLuma(frame, 0, 0, 100, 15), 130);
  ExitVersusScene();
}

TEST_F(Screens, ResultScreen) {
  gGameMode = MODE_VS_CPU;
  gPlayback = 0;
  gWinner = 0;
  gResult = ResultData{2, 12, 2345, 4321, 7000, 1, 2, 13666, 0};
  strcpy(gResultScreen.replayFileName, "replay\\velky000.rpl");
  gScene = SCENE_RESULT;
  gSceneInit = 1;
  const auto frame = Run(RunSceneFrame, 320, "frontend_result.bmp");
  ASSERT_EQ(frame.size(), 640u * 480u);
  ASSERT_EQ(gResultScreen.state, RESULT_STATE_PANELS);
  // The light quote band under a darker sky; the heading; a dimmed leading
  // zero of the life row against its bright ones digit.
  EXPECT_GT((At(frame, 10, 400).r + At(frame, 10, 400).g + At(frame, 10, 400).b) / 3, 190);
  EXPECT_LT((At(frame, 10, 340).r + At(frame, 10, 340).g + At(frame, 10, 340).b) / 3, 150);
  EXPECT_GE(MaxLuma(frame, 10, 20, 310, 80), 200);
  const int dimZero = MaxLuma(frame, 204, 105, 229, 135);
  const int ones = MaxLuma(frame, 336, 105, 361, 135);
  EXPECT_LT(dimZero, 200);
  EXPECT_GE(ones, 230);
  ExitResultScene();
}

}  // namespace
