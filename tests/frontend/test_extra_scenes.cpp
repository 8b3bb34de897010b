// The extra scenes on their own: the picture animation's timeline, picture
// pairs, captions and skip; the staff roll's part timings, sub and shot;
// the story viewer's page rules.
#include "app/game.h"
#include "frontend/animation.h"
#include "frontend/gallery.h"
#include "frontend/staff_roll.h"
#include "frontend/title.h"
#include "tests/frontend_harness.h"

using frontend_test::SceneTest;

namespace {

// Frames each state of a scene lasted, in the order the states came, run
// from its init through RunSceneFrame until the scene is left.
std::vector<std::pair<i32, i32>> RunToExit(i32 scene, i32 (*state)(), i32 budget,
                                           const std::function<void(i32)>& keys = nullptr) {
  std::vector<std::pair<i32, i32>> out;
  gScene = scene;
  gSceneInit = 1;
  for (i32 n = 0; n < budget && gScene == scene; ++n) {
    if (keys) keys(n);
    RunSceneFrame();
    if (gScene != scene) break;
    const i32 s = state();
    if (out.empty() || out.back().first != s) out.push_back({s, 0});
    ++out.back().second;
  }
  return out;
}

i32 AnimationStateOf() { return gAnimation.state; }
i32 StaffRollStateOf() { return gStaffRoll.state; }
i32 GalleryStateOf() { return gGallery.state; }

class Extra : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    saved_ = gPadDevices;
    gPadDevices = PadDevices{[] {}, [] { return 1; }, Joystick, Key};
    for (i32 i = 0; i < 7; ++i) gConfig.pads[0].buttons[i] = u32(i);
    word_ = 0;
  }
  static int32_t Joystick(int32_t pad, LunaJoystickState* s) {
    *s = {};
    if (pad == 0) {
      s->buttons[0] = (word_ & PAD_SHOT) ? 1 : 0;
      s->buttons[1] = (word_ & PAD_SUB) ? 1 : 0;
    }
    return 1;
  }
  // The arrows from the keyboard, so that left and right can be held at once.
  static int16_t Key(uint32_t key) {
    const bool held = (key == LUNA_VK_LEFT && (word_ & PAD_LEFT)) || (key == LUNA_VK_RIGHT && (word_ & PAD_RIGHT));
    return held ? int16_t(0x8000) : 0;
  }
  void TearDown() override { gPadDevices = saved_; }
  static PadWord word_;
  PadDevices saved_{};
};
PadWord Extra::word_ = 0;

TEST_F(Extra, AnimationTimelineAndWhereItLeads) {
  for (i32 next : {SCENE_TITLE, SCENE_VERSUS}) {
    SCOPED_TRACE(next);
    gAnimation.nextScene = next;
    gTitleEntry = 4;
    const auto states = RunToExit(SCENE_ANIMATION, AnimationStateOf, 5000);
    ASSERT_EQ(states.size(), 5u);
    // The pass that ends a state already shows the next one.
    EXPECT_EQ(states[0], (std::pair<i32, i32>{5, 511}));
    // Each part runs its frames, then a 100-frame fade out (one more pass
    // sees the fade end).
    EXPECT_EQ(states[1].first, 10);
    EXPECT_NEAR(states[1].second, 480 + 100, 2);
    EXPECT_EQ(states[2].first, 20);
    EXPECT_NEAR(states[2].second, 600 + 100, 2);
    EXPECT_EQ(states[3], (std::pair<i32, i32>{30, 350}));
    EXPECT_EQ(states[4].first, 90);
    EXPECT_NEAR(states[4].second, 101, 2);
    EXPECT_EQ(gScene, next);
    EXPECT_EQ(gSceneInit, 1);
    EXPECT_EQ(gTitleEntry, next == SCENE_TITLE ? 6 : 4);
    EXPECT_TRUE(gAnimation.pictures.empty());
    EXPECT_EQ(gAnimation.captionPicture, nullptr);
  }
}

TEST_F(Extra, AnimationPicturePairsAndCaptionAlphas) {
  struct Case {
    i32 state, c, base, over, alpha;
  };
  const Case cases[] = {
      {10, 0, 0, 1, 0}, {10, 25, 1, 2, 60},   {10, 45, 2, 1, 60}, {10, 79, 1, 0, 228}, {10, 80, 0, 1, 0},
      {20, 0, 3, 4, 0}, {20, 215, 10, 7, 40}, {20, 240, 7, 8, 0}, {20, 330, 10, 7, 0}, {20, 360, 7, 8, 0},
  };
  for (const Case& k : cases) {
    i32 base = -1, over = -1, alpha = -1;
    AnimationPicturePair(k.state, k.c, &base, &over, &alpha);
    EXPECT_EQ(base, k.base) << k.state << " " << k.c;
    EXPECT_EQ(over, k.over) << k.state << " " << k.c;
    EXPECT_EQ(alpha, k.alpha) << k.state << " " << k.c;
  }
  EXPECT_EQ(AnimationCaptionAlpha(101, 100, 300), 12);
  EXPECT_EQ(AnimationCaptionAlpha(119, 100, 300), 228);
  EXPECT_EQ(AnimationCaptionAlpha(120, 100, 300), 240);
  EXPECT_EQ(AnimationCaptionAlpha(281, 100, 300), 228);
  EXPECT_EQ(AnimationCaptionAlpha(299, 100, 300), 12);
}

TEST_F(Extra, AnimationFramesDrawn) {
  gScene = SCENE_ANIMATION;
  gSceneInit = 1;
  gAnimation.nextScene = SCENE_TITLE;
  RunSceneFrame();
  // Opening: "anm00" at full strength after 51 frames, additive.
  while (gAnimation.frameCount < 100) RunSceneFrame();
  auto log = DrawLog(DrawAnimationScene);
  auto opening = Named(log, "anm00");
  ASSERT_EQ(opening.size(), 1u);
  EXPECT_TRUE(SameRect(opening[0].dst, 64, -16, 576, 496));
  EXPECT_EQ(opening[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(opening[0].blend, LUNA_BLEND_ADD);
  gAnimation.frameCount = 500;
  EXPECT_EQ(Named(DrawLog(DrawAnimationScene), "anm00")[0].colour >> 24, 11u);

  // First part at frame 125: "anm03" under "anm02", caption 1 on its way.
  gAnimation.state = ANIMATION_STATE_FIRST_PART;
  gAnimation.frameCount = 125;
  gAnimation.scroll = 25.2f;
  log = DrawLog(DrawAnimationScene);
  const auto base = Named(log, "anm03"), over = Named(log, "anm02");
  ASSERT_EQ(base.size(), 1u);
  ASSERT_EQ(over.size(), 1u);
  EXPECT_TRUE(SameRect(base[0].dst, 219, -16, 731, 496));
  EXPECT_EQ(base[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(over[0].colour, 0x3CFFFFFFu);
  auto captions = Named(log, "anm_font");
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_TRUE(SameRect(captions[0].dst, 2, 150, 302, 210));
  EXPECT_EQ(captions[0].colour >> 24, 240u);
  // The letterbox bars over the pictures.
  auto black = Named(log, "black");
  EXPECT_TRUE(std::any_of(black.begin(), black.end(), [](const LunaDrawRecord& r) {
    return SameRect(r.dst, 0, 430, 640, 480) && r.colour == 0xFF000000u;
  }));

  // A skip at frame 50 of the opening: the closing layout at that count,
  // which shows no column yet; at 150 the right column, fading in.
  gAnimation.state = ANIMATION_STATE_OPENING;
  gAnimation.frameCount = 50;
  word_ = PAD_SHOT;
  RunSceneFrame();
  word_ = 0;
  EXPECT_EQ(gAnimation.state, ANIMATION_STATE_FADING);
  EXPECT_EQ(gTransition.kind, TRANSITION_FADE_OUT);
  EXPECT_FLOAT_EQ(gTransition.step, 0.01f);
  EXPECT_TRUE(Named(DrawLog(DrawAnimationScene), "anm_font").empty());
  gAnimation.frameCount = 120;
  captions = Named(DrawLog(DrawAnimationScene), "anm_font");
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_TRUE(SameRect(captions[0].dst, 345, 60, 395, 460));
  EXPECT_EQ(captions[0].colour >> 24, 120u);
  gAnimation.frameCount = 50;
  // A second shot while fading changes nothing; the exit comes once the fade is over.
  word_ = PAD_SHOT;
  for (i32 i = 0; i < 200 && gScene == SCENE_ANIMATION; ++i) {
    RunSceneFrame();
    word_ = word_ ? 0 : PAD_SHOT;
  }
  EXPECT_EQ(gScene, SCENE_TITLE);
  EXPECT_EQ(gTitleEntry, 6);
}

TEST_F(Extra, StaffRollPartTimings) {
  // Part 1 appears after 50 timer units at y 550 and rises half a pixel a unit.
  EXPECT_FALSE(StaffRollPartShown(0, 50.0f));
  EXPECT_TRUE(StaffRollPartShown(0, 51.0f));
  EXPECT_FLOAT_EQ(StaffRollPartY(0, 250.0f), 450.0f);
  // Gone once past -50: after 1200 units of its own.
  EXPECT_TRUE(StaffRollPartShown(0, 1249.0f));
  EXPECT_FALSE(StaffRollPartShown(0, 1250.0f));
  // The big block starts at 740 and leaves at -260.
  EXPECT_FLOAT_EQ(StaffRollPartY(6, 2600.0f), 740.0f);
  EXPECT_TRUE(StaffRollPartShown(6, 4599.0f));
  EXPECT_FALSE(StaffRollPartShown(6, 4600.0f));
  // The last strip stops at 220 from 4660 on and stays.
  EXPECT_FALSE(StaffRollPartShown(7, 4000.0f));
  EXPECT_FLOAT_EQ(StaffRollPartY(7, 4500.0f), 300.0f);
  EXPECT_FLOAT_EQ(StaffRollPartY(7, 4660.0f), 220.0f);
  EXPECT_FLOAT_EQ(StaffRollPartY(7, 5000.0f), 220.0f);
  EXPECT_TRUE(StaffRollPartShown(7, 5000.0f));

  InitStaffRollScene();
  gStaffRoll.timer = 1000.0f;
  auto log = Named(DrawLog(DrawStaffRollScene), "ed_staff");
  ASSERT_EQ(log.size(), 2u);  // parts 1 and 2
  EXPECT_TRUE(SameRect(log[0].dst, 192, 50, 448, 100));
  EXPECT_TRUE(SameRect(log[0].src, 0, 300, 255, 349));
  EXPECT_TRUE(SameRect(log[1].dst, 192, 475, 448, 525));
  EXPECT_EQ(log[1].blend, LUNA_BLEND_ADD);
  gStaffRoll.picture->Release();
  gStaffRoll.picture = nullptr;
}

TEST_F(Extra, StaffRollLengthWithAndWithoutSubAndShot) {
  const auto plain = RunToExit(SCENE_STAFF_ROLL, StaffRollStateOf, 8000);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[0], (std::pair<i32, i32>{0, 5000}));
  EXPECT_NEAR(plain[1].second, 51, 2);  // the 50-frame fade
  EXPECT_EQ(gScene, SCENE_TITLE);

  word_ = PAD_SUB;
  const auto fast = RunToExit(SCENE_STAFF_ROLL, StaffRollStateOf, 8000);
  word_ = 0;
  ASSERT_EQ(fast.size(), 2u);
  EXPECT_EQ(fast[0], (std::pair<i32, i32>{0, 1000}));  // five units a frame

  const auto shot = RunToExit(SCENE_STAFF_ROLL, StaffRollStateOf, 8000, [](i32 n) { word_ = n == 300 ? PAD_SHOT : 0; });
  ASSERT_EQ(shot.size(), 2u);
  EXPECT_EQ(shot[0], (std::pair<i32, i32>{0, 300}));
  EXPECT_EQ(gScene, SCENE_TITLE);
}

TEST_F(Extra, StoryViewerPages) {
  EXPECT_EQ(GalleryLastPage(1), 27);
  EXPECT_EQ(GalleryLastPage(6), 15);
  EXPECT_EQ(GalleryLastPage(8), -1);
  EXPECT_EQ(GalleryLastPage(0), -1);
  char name[32];
  FormatGalleryPageName(name, sizeof name, 1, 5);
  EXPECT_STREQ(name, "st_mirela_05");
  FormatGalleryPageName(name, sizeof name, 7, 21);
  EXPECT_STREQ(name, "st_nyla_21");

  gGalleryCharacter = 3;
  gScene = SCENE_GALLERY;
  gSceneInit = 1;
  RunSceneFrame();
  gTransition.busy = 0;
  // Sub before the first right does nothing; the first right only raises the veil.
  word_ = PAD_SUB;
  RunSceneFrame();
  EXPECT_EQ(gGallery.state, GALLERY_STATE_BACKGROUND);
  word_ = 0;
  RunSceneFrame();
  word_ = PAD_RIGHT;
  RunSceneFrame();
  word_ = 0;
  EXPECT_EQ(gGallery.state, GALLERY_STATE_READING);
  EXPECT_EQ(gGallery.page, 0);
  // The veil over 50 frames, then the page's 10-frame fade.
  for (i32 i = 0; i < 62; ++i) RunSceneFrame();
  EXPECT_FLOAT_EQ(gGallery.veilAlpha, 1.0f);
  EXPECT_FLOAT_EQ(gGallery.pageAlpha, 1.0f);
  // Two pages on; page 2 of character 3 is drawn 20 pixels higher.
  for (i32 i = 0; i < 2; ++i) {
    word_ = PAD_SHOT;
    RunSceneFrame();
    word_ = 0;
    RunSceneFrame();
  }
  EXPECT_EQ(gGallery.page, 2);
  auto page = Named(DrawLog(DrawGalleryScene), "st_eku_02");
  ASSERT_EQ(page.size(), 1u);
  EXPECT_TRUE(SameRect(page[0].dst, 44, -16, 556, 496));
  // Left and right in one frame: back and on again.
  word_ = PAD_LEFT | PAD_RIGHT;
  RunSceneFrame();
  word_ = 0;
  EXPECT_EQ(gGallery.page, 2);
  // Shot on the last page leaves for the title.
  gGallery.page = gGallery.lastPage;
  word_ = PAD_SHOT;
  RunSceneFrame();
  word_ = 0;
  EXPECT_EQ(gGallery.state, GALLERY_STATE_LEAVING);
  for (i32 i = 0; i < 200 && gScene == SCENE_GALLERY; ++i) RunSceneFrame();
  EXPECT_EQ(gScene, SCENE_TITLE);
  EXPECT_EQ(gGallery.pagePicture, nullptr);
}

// A character the viewer has no pages for leaves at once instead of showing
// a viewer that no key leaves.
TEST_F(Extra, StoryViewerWithoutPagesReturnsToTheTitle) {
  for (i32 c : {0, 8, 12}) {
    gGalleryCharacter = c;
    const auto states = RunToExit(SCENE_GALLERY, GalleryStateOf, 10);
    EXPECT_EQ(gScene, SCENE_TITLE) << c;
    EXPECT_LE(states.size(), 1u);
  }
}

}  // namespace
