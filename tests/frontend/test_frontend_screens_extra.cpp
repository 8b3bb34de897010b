// The screens of the replay browser, the ranking and name entry, the
// two-player and arcade select, the picture animation, the story viewer and
// the staff roll through the real OpenGL backend (offscreen), from the
// stand-in packs, each run as its scene runs, checked at chosen pixels and
// kept as pictures in the artifacts folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game.h"
#include "tests/artifact_png.h"
#include "battle/arcade_rules.h"
#include "battle/player.h"
#include "core/audio.h"
#include "core/datafiles.h"
#include "core/pad.h"
#include "core/replay.h"
#include "core/shell.h"
#include "core/transition.h"
#include "frontend/animation.h"
#include "frontend/gallery.h"
#include "frontend/select.h"
#include "frontend/staff_roll.h"
#include "frontend/title.h"
#include "kit/kit_internal.h"
#include "tests/standin_home.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
  int r, g, b;
};

void NoUpdate() {}
int32_t Active() { return 1; }
int32_t NoJoystick(int32_t, LunaJoystickState* s) {
  *s = {};
  return 0;
}
int16_t NoKey(uint32_t) { return 0; }

class ExtraScreens : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home_ = fs::temp_directory_path() / ("velkyra-extra-screens-" + std::to_string(getpid()));
    fs::create_directories(home_ / "replay");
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
    saved_ = gPadDevices;
    gPadDevices = PadDevices{NoUpdate, Active, NoJoystick, NoKey};
    fs::create_directories(VELKYRA_ARTIFACTS);
  }
  static void TearDownTestSuite() {
    gPadDevices = saved_;
    ReleaseSoundEffects();
    ReleaseBgm();
    LunaShutdownForTests();
    fs::remove_all(home_);
  }
  void SetUp() override {
    if (!started_ || kit::Video().IsNull()) GTEST_SKIP() << "no OpenGL context here";
    gTransition = TransitionState{};
    gSystemData = SystemData{};
    for (auto& table : gRanking) SetDefaultRanking(table);
  }
  // Runs `frames` passes of the current scene (with `each` before every
  // pass), keeps the last frame as a PNG and returns its pixels.
  template <typename F>
  static std::vector<uint32_t> Run(int frames, const char* picture, F each) {
    for (int i = 0; i < frames; ++i) {
      each();
      RunSceneFrame();
    }
    const std::vector<uint32_t> frame = LunaReadFrame();
    std::vector<uint8_t> rgb;
    rgb.reserve(frame.size() * 3);
    for (uint32_t p : frame) {
      rgb.push_back(uint8_t(p >> 16));
      rgb.push_back(uint8_t(p >> 8));
      rgb.push_back(uint8_t(p));
    }
    artifact::WriteRgbPng(std::string(VELKYRA_ARTIFACTS) + "/" + picture, 640, 480, rgb);
    return frame;
  }
  static std::vector<uint32_t> Run(int frames, const char* picture) {
    return Run(frames, picture, [] {});
  }
  static Rgb At(const std::vector<uint32_t>& frame, int x, int y) {
    const uint32_t p = frame[size_t(y) * 640 + x];
    return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
  }
  static int MaxLuma(const std::vector<uint32_t>& frame, int l, int t, int r, int b) {
    int best = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) {
        const Rgb c = At(frame, x, y);
        best = std::max(best, (c.r + c.g + c.b) / 3);
      }
    return best;
  }
  static int MeanLuma(const std::vector<uint32_t>& frame, int l, int t, int r, int b) {
    long sum = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) {
        const Rgb c = At(frame, x, y);
        sum += (c.r + c.g + c.b) / 3;
      }
    return int(sum / (long(r - l) * (b - t)));
  }
  static void Title(i32 entry) {
    gTitleEntry = entry;
    gScene = SCENE_TITLE;
    gSceneInit = 1;
  }
  static void LeaveTitle() {
    gTitle.action = TITLE_ACTION_NONE;
    ExitTitleScene();
  }
  static fs::path home_;
  static bool started_;
  static PadDevices saved_;
};
fs::path ExtraScreens::home_;
bool ExtraScreens::started_ = false;
PadDevices ExtraScreens::saved_{};

void WriteReplays(const fs::path& folder, int count) {
  for (int i = 0; i < count; ++i) {
    ReplayRecord r{};
    r.header.formatNumber = REPLAY_FORMAT_NUMBER;
    r.header.character[0] = 1 + i;
    r.header.character[1] = 8 - i;
    r.header.winnerSide = i % 2;
    r.header.stage = i;
    r.header.mode = i == 0 ? MODE_ARCADE : MODE_VERSUS;
    r.header.difficulty = 2;
    r.header.damage = 1234 + i;
    r.header.hits = 12;
    const i8 date[12] = {2, 0, 2, 5, -1, 3, 1, 4, 2, 1, 0, 5};
    memcpy(r.header.dateDigits, date, sizeof date);
    snprintf(r.header.comment, sizeof r.header.comment, "Replay %d\nA comment of 100%% plain text.", i);
    const std::vector<u8> bytes = EncodeReplay(r);
    std::ofstream(folder / ("velky00" + std::to_string(i) + ".rpl"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
}

TEST_F(ExtraScreens, ReplayListWithInfoPanelAndTheNotice) {
  WriteReplays(home_ / "replay", 7);
  gReturnToReplays = 1;
  gReplayIndex = 1;
  Title(4);
  const auto frame = Run(60, "frontend_replays.png");
  ASSERT_EQ(gTitle.state, TITLE_STATE_REPLAYS);
  ASSERT_EQ(gTitle.cursor, 1);
  // The info panel's text (white, additive) in the panel at the right.
  EXPECT_GE(MaxLuma(frame, 370, 115, 620, 140), 200);
  // The selected row 1 is brighter than row 0: its "VS" (the fighters'
  // names are bright cells of their own in any row).
  EXPECT_GT(MaxLuma(frame, 116, 145, 144, 175), MaxLuma(frame, 116, 75, 144, 105) + 40);
  LeaveTitle();

  for (const auto& e : fs::directory_iterator(home_ / "replay")) fs::remove(e.path());
  Title(4);
  RunSceneFrame();
  gTitle.state = TITLE_STATE_NO_REPLAYS;
  const auto notice = Run(40, "frontend_no_replays.png");
  EXPECT_GE(MaxLuma(notice, 40, 228, 320, 252), 200);
  LeaveTitle();
}

TEST_F(ExtraScreens, RankingAndNameEntry) {
  gDifficulty = DIFFICULTY_NORMAL;
  gArcadeRun.rankSlot = 2;
  gRanking[1][2] = RankingEntry{4, 15000, {0, 0, 0, 0, 0}};
  Title(5);
  const auto entry = Run(40, "frontend_name_entry.png");
  ASSERT_EQ(gTitle.state, TITLE_STATE_NAME_ENTRY);
  // The band with the first letter under the pulsing cursor, the dim rest.
  EXPECT_GE(MaxLuma(entry, 188, 226, 212, 254), 150);
  EXPECT_GT(MaxLuma(entry, 188, 226, 212, 254), MaxLuma(entry, 236, 226, 260, 254));
  // The score digits of the row.
  EXPECT_GE(MaxLuma(entry, 318, 226, 486, 254), 200);

  for (int k = 0; k < 5; ++k) {
    for (i32 i = 0; i < PAD_KEY_COUNT; ++i) gPadStates[0][i] = KEYSTATE_UP;
    gPadStates[0][KEY_SHOT] = KEYSTATE_PRESSED;
    UpdateTitleMenu();
  }
  ASSERT_EQ(gTitle.state, TITLE_STATE_RANKING);
  const auto table = Run(80, "frontend_ranking.png");
  // Ten rows; the run's row 2 highlighted in its light blue.
  const Rgb lit = At(table, 176, 165);
  EXPECT_GT(lit.b, lit.r + 20) << lit.r << " " << lit.g << " " << lit.b;
  EXPECT_GE(MaxLuma(table, 40, 70, 640, 100), 200);
  EXPECT_GE(MaxLuma(table, 40, 385, 640, 415), 200);
  LeaveTitle();
}

TEST_F(ExtraScreens, TwoPlayerSelect) {
  gGameMode = MODE_VERSUS;
  gLastCharacter[0] = 1;
  gLastCharacter[1] = 4;
  gWinCount[0] = 3;
  gWinCount[1] = 12;
  gScene = SCENE_SELECT;
  gSceneInit = 1;
  const auto frame = Run(70, "frontend_select_versus.png");
  ASSERT_EQ(gSelect.state, SELECT_STATE_FIGHTERS);
  // Both slot-0 faces lit: Mirela (red) top left, Rosali bottom right.
  const Rgb p1 = At(frame, 141, 141);
  EXPECT_TRUE(p1.r > 200 && p1.g < 170) << p1.r << " " << p1.g << " " << p1.b;
  EXPECT_GE(MaxLuma(frame, 479, 319, 519, 359), 150);
  // The win counts' digits.
  EXPECT_GE(MaxLuma(frame, 27, 73, 77, 108), 150);
  EXPECT_GE(MaxLuma(frame, 562, 373, 612, 408), 150);
  gSelect.state = SELECT_STATE_CANCELLED;
  ExitSelectScene();
  gWinCount[0] = gWinCount[1] = 0;
}

TEST_F(ExtraScreens, ArcadeSelect) {
  gGameMode = MODE_ARCADE;
  gLastCharacter[0] = 1;
  gScene = SCENE_SELECT;
  gSceneInit = 1;
  const auto frame = Run(70, "frontend_select_arcade.png");
  ASSERT_EQ(gSelect.state, SELECT_STATE_FIGHTERS);
  // The stand picture on the right, the name plate at the bottom left, the
  // wheel's lit face in the top-left corner.
  EXPECT_GE(MaxLuma(frame, 300, 100, 640, 400), 150);
  EXPECT_GE(MaxLuma(frame, 45, 395, 255, 465), 180);
  const Rgb face = At(frame, 171, 171);
  EXPECT_TRUE(face.r > 200 && face.g < 170) << face.r << " " << face.g << " " << face.b;
  gSelect.state = SELECT_STATE_CANCELLED;
  ExitArcadeSelectScene();
}

TEST_F(ExtraScreens, PictureAnimationFrames) {
  gAnimation.nextScene = SCENE_TITLE;
  gScene = SCENE_ANIMATION;
  gSceneInit = 1;
  const auto opening = Run(100, "frontend_animation_opening.png");
  EXPECT_GE(MaxLuma(opening, 100, 100, 540, 380), 100);
  EXPECT_LE(MaxLuma(opening, 0, 0, 60, 480), 10);  // black beside the picture
  // The first part with its first caption.
  while (gAnimation.state == ANIMATION_STATE_OPENING) RunSceneFrame();
  while (gAnimation.frameCount < 199) RunSceneFrame();
  const auto part = Run(1, "frontend_animation_part.png");
  EXPECT_LE(MaxLuma(part, 0, 0, 640, 48), 10);  // the bars
  EXPECT_LE(MaxLuma(part, 0, 432, 640, 480), 10);
  EXPECT_GE(MeanLuma(part, 100, 60, 540, 420), 40);
  // The closing text over white.
  gAnimation.state = ANIMATION_STATE_CLOSING_TEXT;
  gAnimation.frameCount = 300;
  gTransition.busy = 0;
  gTransition.kind = 0;
  const auto closing = Run(1, "frontend_animation_closing.png");
  EXPECT_GE(At(closing, 20, 240).r, 240);
  EXPECT_LT(MeanLuma(closing, 345, 60, 395, 460), 230);  // the right column's text
  gAnimation.done = 1;
  ExitAnimationScene();
}

TEST_F(ExtraScreens, StoryViewer) {
  gGalleryCharacter = 2;
  gScene = SCENE_GALLERY;
  gSceneInit = 1;
  const auto background = Run(30, "frontend_gallery_background.png");
  gGallery.state = GALLERY_STATE_READING;
  const auto page = Run(70, "frontend_gallery_page.png");
  ASSERT_FLOAT_EQ(gGallery.pageAlpha, 1.0f);
  // The veil darkens the background; the page's content shows in its square.
  EXPECT_LT(MeanLuma(page, 0, 0, 40, 480), MeanLuma(background, 0, 0, 40, 480));
  EXPECT_GE(MaxLuma(page, 44, 4, 556, 516 - 40), 150);
  gGallery.done = 1;
  ExitGalleryScene();
}

TEST_F(ExtraScreens, StaffRoll) {
  gScene = SCENE_STAFF_ROLL;
  gSceneInit = 1;
  for (int i = 0; i < 60; ++i) RunSceneFrame();  // past the fade in (from white)
  gStaffRoll.timer = 1100.0f;
  const auto frame = Run(1, "frontend_staff_roll.png");
  // Part 1 near y 25, part 2 near y 450, dark between.
  EXPECT_GE(MaxLuma(frame, 192, 5, 448, 45), 150);
  EXPECT_GE(MaxLuma(frame, 192, 425, 448, 475), 150);
  EXPECT_LE(MaxLuma(frame, 0, 200, 640, 300), 40);
  gStaffRoll.timer = 4800.0f;
  const auto last = Run(1, "frontend_staff_roll_last.png");
  EXPECT_GE(MaxLuma(last, 192, 195, 448, 245), 150);
  gStaffRoll.picture->Release();
  gStaffRoll.picture = nullptr;
}

}  // namespace
