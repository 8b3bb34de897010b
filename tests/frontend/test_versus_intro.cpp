// The versus intro: its timing with and without a key, and its drawing.
#include "app/game.h"
#include "battle/player.h"
#include "frontend/versus_intro.h"
#include "tests/frontend_harness.h"

using frontend_test::SceneTest;

namespace {

PadWord gWord[2] = {0, 0};
void NoUpdate() {}
int32_t Active() { return 1; }
int32_t Joystick(int32_t pad, LunaJoystickState* s) {
  *s = {};
  if (pad < 0 || pad > 1) return 0;
  // Shot is the only key passed on, as device button 0, so SetUp has to map the first button of
  // both pads to 0.
  s->buttons[0] = (gWord[pad] & PAD_SHOT) ? 1 : 0;
  return 1;
}
int16_t NoKey(uint32_t) { return 0; }

class Versus : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    saved_ = gPadDevices;
    gPadDevices = PadDevices{NoUpdate, Active, Joystick, NoKey};
    gConfig.pads[0].buttons[0] = 0;
    gConfig.pads[1].buttons[0] = 0;
    gWord[0] = gWord[1] = 0;
    gPadWords[0] = gPadWords[1] = 0;
    gPlayers[0].charId = 1;
    gPlayers[1].charId = 2;
    gScene = SCENE_VERSUS;
    gSceneInit = 1;
  }
  void TearDown() override {
    gPadDevices = saved_;
    // A test that ran through to the battle has already left the scene, so only one still in it is
    // exited here.
    if (gScene == SCENE_VERSUS) ExitVersusScene();
    gScene = 0;
  }
  // Frames until the scene is left; the frame count when the fade began.
  static i32 RunToBattle(i32* fadeStart, i32 limit = 1000) {
    i32 frames = 0;
    *fadeStart = -1;
    // The limit ends the loop if the scene never changes; fadeStart stays -1 if no fade was seen.
    while (gScene == SCENE_VERSUS && frames < limit) {
      RunSceneFrame();
      ++frames;
      if (*fadeStart < 0 && gVersusIntro.subState == VERSUS_FADING) *fadeStart = gVersusIntro.frameCount;
      // Cleared after every frame, so a shot set by a test lasts for one frame only.
      gWord[0] = gWord[1] = 0;
    }
    return frames;
  }
  PadDevices saved_{};
};

TEST_F(Versus, WithoutInputTheFadeStartsAtFrameCount201) {
  i32 fade = 0;
  const i32 frames = RunToBattle(&fade);
  EXPECT_EQ(fade, 201);
  EXPECT_EQ(gScene, SCENE_BATTLE);
  EXPECT_EQ(gSceneInit, 1);
  // The fade adds about 50 frames: 201 + 50 = 251, with 249 to 253 accepted.
  EXPECT_NEAR(frames, 201 + 50, 2);
  EXPECT_EQ(gVersusIntro.p1Stand, nullptr);
  EXPECT_EQ(gVersusIntro.background, nullptr);
}

TEST_F(Versus, ShotOnTheFirstFrameOfEitherPlayerFadesOutAtOnce) {
  for (i32 p = 0; p < 2; ++p) {
    // The first round ends in the battle scene, so the second must enter the versus scene again.
    gScene = SCENE_VERSUS;
    gSceneInit = 1;
    gWord[p] = PAD_SHOT;
    i32 fade = 0;
    const i32 frames = RunToBattle(&fade);
    EXPECT_EQ(fade, 1) << p;
    EXPECT_EQ(gTransition.kind, TRANSITION_FADE_OUT);
    EXPECT_NEAR(frames, 51, 2) << p;
    EXPECT_EQ(gScene, SCENE_BATTLE);
  }
}

TEST_F(Versus, DrawnPicturesLettersAndPlates) {
  gPlayers[0].charId = 4;  // Rosali: select_stand2 row 1
  gPlayers[1].charId = 6;  // Vessa: select_stand3 row 0, plate raised to 30
  InitVersusScene();
  gTransition.busy = 0;
  gVersusIntro.frameCount = 0;
  auto log = DrawLog(DrawVersusScene);
  ASSERT_EQ(Named(log, "vs_bgp").size(), 1u);
  auto p1 = Named(log, "stand_rosali");
  ASSERT_EQ(p1.size(), 2u);
  // Left is greater than right in a mirrored picture: 421 to -91 is 512 wide. This black copy, at
  // alpha 0x96, comes first and lies 5 pixels right of and below the picture.
  EXPECT_TRUE(SameRect(p1[0].dst, 421, -1, -91, 511));
  EXPECT_EQ(p1[0].colour, 0x96000000u);
  EXPECT_TRUE(SameRect(p1[1].dst, 416, -6, -96, 506));  // mirrored
  auto p2 = Named(log, "stand_vessa");
  ASSERT_EQ(p2.size(), 2u);
  EXPECT_TRUE(SameRect(p2[1].dst, 224, -26, 736, 486));
  auto bands1 = Named(log, "select_stand2");
  ASSERT_EQ(bands1.size(), 1u);
  EXPECT_TRUE(SameRect(bands1[0].dst, 704, 260, -64, 460));
  EXPECT_EQ(bands1[0].src.top, 150);
  auto plates = Named(log, "name_plate");
  ASSERT_EQ(plates.size(), 4u);
  EXPECT_EQ(plates[1].dst.top, 30);  // zero height at frame 0, player 2 at y 30
  EXPECT_EQ(plates[1].dst.bottom, 30);

  gVersusIntro.frameCount = 50;
  log = DrawLog(DrawVersusScene);
  auto letters = Named(log, "vs_font");
  ASSERT_EQ(letters.size(), 4u);
  EXPECT_TRUE(SameRect(letters[1].dst, 230, 190, 330, 290));
  EXPECT_TRUE(SameRect(letters[3].dst, 310, 190, 410, 290));
  EXPECT_EQ(letters[3].src.left, 100);
  plates = Named(log, "name_plate");
  // The plate has opened to 80 high around y 30, so -10 to 70; its x centre is (367 + 623) / 2 =
  // 495.
  EXPECT_TRUE(SameRect(plates[1].dst, 367, -10, 623, 70));  // x = 520 - 25
  EXPECT_TRUE(SameRect(plates[3].dst, 17, 390, 273, 470));  // x = 120 + 25, y 430
  ExitVersusScene();
  // Keeps TearDown from exiting the scene a second time.
  gScene = 0;
}

}  // namespace
