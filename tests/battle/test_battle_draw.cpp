// The battle drawing checked through the null backend's draw log on small
// fixtures: the camera, the arena, bullet and heavy-bullet cells, the
// effects' rings and the HUD's life bars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include <string>
#include <vector>

#include "tests/battle_harness.h"
#include "battle/bullets.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/battle_draw.h"
#include "battle/battle_textures.h"
#include "battle/sparks.h"
#include "core/mathutil.h"
#include "core/net.h"
#include "fighters/mirela.h"

namespace {

using Rec = LunaDrawRecord;

// Copies the matching records in draw order, so a result stays valid after LunaClearDrawLog. The
// log keeps growing until it is cleared, so a test that draws twice gets both passes here, the
// first one in front.
std::vector<Rec> Ops(Rec::Op op) {
  std::vector<Rec> out;
  for (const Rec& r : LunaGetDrawLog())
    if (r.op == op) out.push_back(r);
  return out;
}

// The name comes back as the picture field of each record drawn with this texture, which is how
// the tests tell sheets apart. The caller owns the texture and has to release it.
LunaTexture* Named(const char* name) {
  LunaTexture* t = LunaCreateTexture(512, 512, 1);
  t->name = name;
  return t;
}

// Compares edge by edge without sorting them, so a mirrored rectangle with left greater than right
// differs from its upright twin. Some tests below depend on that.
bool SameRect(const LunaRect& a, i32 l, i32 t, i32 r, i32 b) {
  return a.left == l && a.top == t && a.right == r && a.bottom == b;
}

// Gives the tests a reset battle, an empty draw log, named item and ring textures per player and a
// camera 640 wide at the origin. Tests that swap other globals put them back themselves.
class DrawTest : public harness::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    LunaEnableDrawLog(true);
    LunaClearDrawLog();
    for (i32 p = 0; p < 2; ++p) gPlayers[p].charId = gPlayers[p].colour = 0;
    ResetBattleState();
    for (i32 p = 0; p < 2; ++p) {
      gItemTexture[p] = Named(p == 0 ? "item1" : "item2");
      gRingTexture[p] = Named(p == 0 ? "ring1" : "ring2");
    }
    gBattleTextures[BATTLE_TEXTURE_SYSTEM] = Named("system");
    gBattleTextures[BATTLE_TEXTURE_NAME_PLATE] = Named("name_plate");
    Camera(640.0f, 0.0f, 0.0f);
  }
  void TearDown() override {
    // The item and ring textures made in SetUp are released here and their pointers nulled before
    // the base teardown runs. The null check lets a test drop one early.
    for (i32 p = 0; p < 2; ++p) {
      if (gItemTexture[p]) gItemTexture[p]->Release();
      if (gRingTexture[p]) gRingTexture[p]->Release();
      gItemTexture[p] = gRingTexture[p] = nullptr;
    }
    BattleTest::TearDown();
  }
  // Keeps the 4:3 shape of the 640 x 480 screen: width 640 gives height 480, one pixel to a world
  // unit, and width 320 gives height 240, two pixels to a unit.
  static void Camera(f32 w, f32 cx, f32 cy) { gBattleCamera = {w, w * 3.0f * 0.25f, cx, cy}; }
};

// ---------------------------------------------------------------- camera

TEST_F(DrawTest, CameraTakesWiderTargetsAtOnceAndShrinksFiveAFrame) {
  gZoom = 1.0f;
  // A zeroed camera is narrower than the target, so the first update jumps straight to 320. The
  // centre still starts at 0 and gets 320 / 80 = 4 of the way towards the fighters at 30.
  gBattleCamera = {};
  gPlayers[0].x = gPlayers[1].x = 30.0f;  // same point: target 320 x zoom
  UpdateBattleCamera();
  EXPECT_EQ(gBattleCamera.width, 320.0f);
  EXPECT_EQ(gBattleCamera.height, 240.0f);
  EXPECT_EQ(gBattleCamera.centreX, 4.0f);  // the centre moves w / 80 a frame

  struct Case {
    f32 width, zoom, expect;
  } cases[] = {
      {325.0f, 1.0f, 320.0f},                        // 5 above the target snaps
      {330.0f, 1.0f, 325.0f},                        // more falls by 5
      {300.0f, 1.0f, 320.0f},                        // a larger target is taken at once
      {970.0f, 3.0f, 965.0f}, {0.0f, 0.5f, 160.0f},  // the zoom applies after the 320 floor
  };
  for (const Case& c : cases) {
    // The height is left at 0 because the update derives it from the width. With zoom 3 the target
    // is 320 x 3 = 960, so 970 can fall only to 965.
    gBattleCamera = {c.width, 0.0f, 30.0f, 0.0f};
    gZoom = c.zoom;
    UpdateBattleCamera();
    EXPECT_EQ(gBattleCamera.width, c.expect) << c.width << " x" << c.zoom;
  }
}

TEST_F(DrawTest, CameraFrozenWhilePausedAndPlayerTwoKeptInView) {
  gZoom = 1.0f;
  gBattleCamera = {};
  UpdateBattleCamera();
  // Taken after one update, so the copy holds a settled view. The fighters are then moved apart,
  // which would change the camera if the pause did not hold it.
  const BattleCamera before = gBattleCamera;
  gPaused = 1;
  gPlayers[0].x = 300.0f;
  gPlayers[1].y = 200.0f;
  UpdateBattleCamera();
  // A byte compare covers the whole struct, so a field added to BattleCamera later is checked as
  // well.
  EXPECT_EQ(0, std::memcmp(&before, &gBattleCamera, sizeof before));

  gPaused = 0;
  gZoom = 0.2f;  // a view narrower than the fighters' spread
  gPlayers[0].x = -350.0f;
  gPlayers[1].x = 350.0f;
  gPlayers[1].y = 0.0f;
  // The midpoint of -350 and 350 is 0 and the camera starts there too, so just the rule that
  // favours player 2 can pull the centre to the right.
  gBattleCamera = {};
  UpdateBattleCamera();
  const f32 hw = gBattleCamera.width * 0.5f;
  EXPECT_LE(gPlayers[1].x, gBattleCamera.centreX + hw);
  EXPECT_GT(gPlayers[0].x + 0.0f, -1000.0f);
  EXPECT_LT(gPlayers[0].x, gBattleCamera.centreX - hw);  // player 1 left the view
}

// Leaves the fighters where the reset put them and lets DrawBattleScene update the camera, so the
// width check also proves that the first frame is drawn with a fitted view.
TEST_F(DrawTest, ArenaCirclesAndFirstFrameCameraFromBattleStart) {
  gZoom = 1.0f;
  gBattleCamera = {};
  gPlayers[0].charId = gPlayers[1].charId = 0;  // nothing of the fighters drawn
  DrawBattleScene();
  // Fighters at -100 and +100: target 320 at zoom 1, centre 0.
  EXPECT_EQ(gBattleCamera.width, 320.0f);
  std::vector<Rec> circles;
  for (const Rec& r : LunaGetLastFrameDrawLog())
    if (r.op == Rec::CIRCLE) circles.push_back(r);
  ASSERT_EQ(circles.size(), 3u);
  const u32 colours[3] = {0xFF1155FF, 0xFFDDDDFF, 0xFF1155FF};
  for (i32 i = 0; i < 3; ++i) {
    // Three concentric circles one pixel apart, radii 750, 749 and 748, with the pale colour
    // between two blue ones. At two pixels to a unit, 750 pixels are 375 world units.
    const i32 r = 750 - i;
    EXPECT_TRUE(SameRect(circles[i].dst, 320 - r, 240 - r, 320 + r, 240 + r)) << i;
    EXPECT_EQ(circles[i].colour, colours[i]);
    EXPECT_EQ(circles[i].blend, LUNA_BLEND_ADD);
    EXPECT_EQ(circles[i].angle, 64);  // segments: the kit draws at most 64
  }
}

// The second and third cases each change one condition of the first, so mode and link are both
// shown to matter.
TEST_F(DrawTest, LinkLostNoticeOnlyInNetworkModeWithTheLinkDown) {
  gPlayers[0].charId = gPlayers[1].charId = 0;
  struct Case {
    i32 mode;
    u8 link;
    bool shown;
  } cases[] = {{MODE_NETWORK, 0, true}, {MODE_NETWORK, 1, false}, {MODE_VERSUS, 0, false}};
  for (const Case& c : cases) {
    gGameMode = c.mode;
    gLinkUp = c.link;
    LunaClearDrawLog();
    DrawBattleScene();
    bool found = false;
    // The notice has no record type of its own, so it is found by its source and target rectangles
    // together. Source edges count both ends: 150 to 389 is 240 pixels, the width of 200 to 440.
    for (const Rec& r : LunaGetLastFrameDrawLog())
      if (r.op == Rec::DRAW && SameRect(r.src, 150, 455, 389, 484) && SameRect(r.dst, 200, 225, 440, 255)) found = true;
    // The cast makes the stream print the u8 as a number and not as a character.
    EXPECT_EQ(found, c.shown) << c.mode << " " << int(c.link);
  }
  // These globals outlive the test, so the defaults go back for the next one.
  gLinkUp = 0;
  gGameMode = MODE_VERSUS;
}

// The copy has to come before the clear, since the clear wipes the previous picture that the
// afterimage is made of. Both fighters are in the state that asks for it, yet the overlay may
// appear just once.
TEST_F(DrawTest, AfterimageCopiesBeforeTheClearAndOverlaysOnce) {
  gPlayers[0].charId = gPlayers[1].charId = 0;
  gPlayers[0].invincibleTimer = -20;
  gPlayers[1].invincibleTimer = -20;
  LunaTexture* target = Named("target");
  gBattleTarget = target;
  DrawBattleScene();
  const auto& log = LunaGetLastFrameDrawLog();
  i32 copy = -1, clear = -1, overlays = 0;
  // Keeps the index of the first copy and the first clear. A missing copy stays at -1 and would
  // pass the order check, hence the separate check that it is at least 0.
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].op == Rec::COPY_FROM_TARGET && copy < 0) copy = static_cast<i32>(i);
    if (log[i].op == Rec::CLEAR && clear < 0) clear = static_cast<i32>(i);
    if (log[i].op == Rec::DRAW_ROTATED && log[i].picture == "target") {
      ++overlays;
      EXPECT_EQ(log[i].colour, 0xC8FFFFFFu);
      EXPECT_TRUE(SameRect(log[i].dst, 0, 0, 640, 480));
    }
  }
  EXPECT_GE(copy, 0);
  EXPECT_LT(copy, clear);
  EXPECT_EQ(overlays, 1);
  // Cleared before the release so that the global never points at a freed texture.
  gBattleTarget = nullptr;
  target->Release();
}

// SetStageCamera reads the width left by the previous camera update. The angle runs from 10
// degrees at width 0 to 20 at 640, so 320 gives 15.
TEST_F(DrawTest, StageCameraAngleFollowsLastFramesWidthAndBattleCameraIsOrtho) {
  LunaCamera* saved = gCamera3D;
  LunaCamera* camera = LunaCreateCamera();
  gCamera3D = camera;
  struct Case {
    f32 width, fovDegrees;
  } cases[] = {{0.0f, 10.0f}, {640.0f, 20.0f}, {320.0f, 15.0f}};
  for (const Case& c : cases) {
    gBattleCamera.width = c.width;
    SetStageCamera();
    EXPECT_FALSE(camera->ortho);
    const f32 half = c.fovDegrees * 0.5f * 3.14159265f / 180.0f;
    // Element 5 is the vertical scale of a perspective matrix, the cotangent of half the view
    // angle: 20 degrees gives 1 / tan(10 degrees), about 5.67.
    EXPECT_NEAR(camera->projection[5], 1.0f / std::tan(half), 1e-3f) << c.width;
    EXPECT_EQ(camera->eye.z, -10.0f);
  }
  gZoom = 1.0f;
  gBattleCamera = {};
  UpdateBattleCamera();
  // The same camera object serves both views, so the battle update has to switch it from
  // perspective to orthographic.
  EXPECT_TRUE(camera->ortho);
  EXPECT_NEAR(camera->projection[0], 2.0f / 320.0f, 1e-6f);  // SetOrtho(w, h, ...)
  EXPECT_EQ(camera->eye.z, -100.0f);
  EXPECT_EQ(camera->eye.x, gBattleCamera.centreX);
  // The global goes back before the temporary camera is released.
  gCamera3D = saved;
  camera->Release();
}

// ---------------------------------------------------------------- screen flash

// The battle's drawing step shows the flash at ScreenFlashAlpha of the ages
// it found, then ages them: two flashes 30 frames apart, over their rise,
// hold and fall.
TEST_F(DrawTest, ScreenFlashIsDrawnAtTheFlashCurvesAlpha) {
  gPlayers[0].charId = gPlayers[1].charId = 0;
  LunaTexture* black = Named("black");
  LunaTexture* saved = gBlackTexture;
  gBlackTexture = black;
  struct Case {
    i32 frame, alpha;
  } cases[] = {
      {0, 0},                                        // first flash at age 0: nothing drawn
      {1, 8},     {19, 152},  {20, 160}, {45, 160},  // the second one (age 15, 120) is weaker
      {81, 160},                                     // the first one falls (152), the second holds
      {100, 160}, {101, 160},                        // the first one is gone after age 100
      {111, 152}, {129, 8},   {130, 0},              // the second one at age 100
  };
  // One flash gains 8 a frame up to 160 at age 20, holds, and falls by 8 a frame from age 81 to 0
  // at age 100. With two alive the stronger counts, not the sum: at frame 45 the ages 45 and 15
  // give 160 and 120, and the result is 160.
  StartScreenFlash();
  i32 frame = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    // Plays the frames between two cases. The second flash starts just before frame 30 is drawn,
    // so its age is the frame less 30. A case placed on frame 30 itself would step past this check
    // and never start it.
    for (; frame < c.frame; ++frame) {
      if (frame == 30) StartScreenFlash();
      DrawBattleScene();
    }
    // Read before drawing, because the draw ages the flashes and the value would then belong to
    // the next frame.
    const i32 alpha = ScreenFlashAlpha();
    EXPECT_EQ(alpha, c.alpha);
    DrawBattleScene();
    ++frame;
    std::vector<Rec> flashes;
    for (const Rec& r : LunaGetLastFrameDrawLog())
      if (r.op == Rec::DRAW && r.picture == "black" && SameRect(r.dst, 0, 0, 640, 480)) flashes.push_back(r);
    if (alpha == 0) {
      EXPECT_TRUE(flashes.empty());
      continue;
    }
    ASSERT_EQ(flashes.size(), 1u);
    // The alpha sits in the top byte over white, which leaves the texture's own colour unchanged:
    // 160 gives 0xA0FFFFFF.
    EXPECT_EQ(flashes[0].colour, static_cast<u32>(alpha) << 24 | 0xFFFFFFu);
    EXPECT_TRUE(SameRect(flashes[0].src, 0, 0, 29, 29));
    EXPECT_EQ(flashes[0].blend, LUNA_BLEND_ALPHA);
  }
  gBlackTexture = saved;
  black->Release();
}

// ---------------------------------------------------------------- bullets

Bullet MakeBullet(i32 kind, i32 owner, f32 x, f32 y, f32 shapeAngle) {
  // Fields not set here keep their defaults. Both angles get the same value, so a test that cares
  // which one a kind turns by has to change one of them afterwards.
  Bullet b{};
  b.kind = kind;
  b.owner = owner;
  b.pos[0] = x;
  b.pos[1] = y;
  b.angle = b.shapeAngle = shapeAngle;
  return b;
}

TEST_F(DrawTest, BulletCellSizeAndAngleFollowTheCamera) {
  gBullets.push_back(MakeBullet(101, 0, 64.0f, 48.0f, 0.5f));
  Camera(640.0f, 0.0f, 0.0f);  // k = 0.5: 40 x 20 pixels
  DrawBullets();
  Camera(320.0f, 0.0f, 0.0f);  // k = 1: 80 x 40
  DrawBullets();
  auto draws = Ops(Rec::DRAW_ROTATED);
  ASSERT_EQ(draws.size(), 2u);
  // (64, 48) at width 640: sx = 64 + 320, sy = 240 - 48 / 480 * 480.
  EXPECT_TRUE(SameRect(draws[0].dst, 384 - 20, 192 - 10, 384 + 20, 192 + 10));
  // At width 320 the view is 240 high, so the offsets double: 320 + 128 = 448 and 240 - 96 = 144.
  EXPECT_TRUE(SameRect(draws[1].dst, 448 - 40, 144 - 20, 448 + 40, 144 + 20));
  for (const Rec& r : draws) {
    EXPECT_TRUE(SameRect(r.src, 0, 0, 63, 23));
    EXPECT_EQ(r.picture, "item1");
    EXPECT_EQ(r.angle, LunaRadianToAngle(-0.5f));  // mirrored: screen y points down
    EXPECT_EQ(r.colour, 0xFFFFFFFFu);
    EXPECT_EQ(r.blend, LUNA_BLEND_ADD);
  }
}

TEST_F(DrawTest, BulletKindsByAgeOwnerAndBeam) {
  Camera(640.0f, 0.0f, 0.0f);
  Bullet dormant = MakeBullet(101, 0, 0, 0, 0);
  dormant.age = -1;
  gBullets.push_back(dormant);
  Bullet p2 = MakeBullet(101, 1, 0, 0, 0);
  gBullets.push_back(p2);
  Bullet ring = MakeBullet(121, 0, 0, 0, 0);
  ring.age = 12;  // fades from age 10: 255 - 25 x 2
  gBullets.push_back(ring);
  Bullet beam = MakeBullet(114, 0, 0, 0, 0);
  beam.speedDelta = 0.0f;  // zero width
  beam.age = 2;            // core cell g = 1
  gBullets.push_back(beam);
  Bullet cross = MakeBullet(730, 0, 0, 0, 1.0f);
  cross.angle = 2.0f;  // 730 turns by angle
  cross.age = 5;
  gBullets.push_back(cross);
  DrawBullets();
  auto d = Ops(Rec::DRAW_ROTATED);
  // Six bullets give five draws: none for the dormant one, two for the beam (outer cell, then
  // core) and one for each of the others, in the order of gBullets.
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(d[0].picture, "item2");
  EXPECT_EQ(d[1].picture, "ring1");
  // At age 12 the alpha is 255 - 50 = 205, which is 0xCD.
  EXPECT_EQ(d[1].colour, 0xCDFFFFFFu);
  EXPECT_TRUE(SameRect(d[1].dst, 320 - 60, 240 - 80, 320 + 60, 240 + 80));
  EXPECT_TRUE(SameRect(d[2].src, 256, 0, 511, 79));
  EXPECT_EQ(d[2].colour, 0x64FFFFFFu);
  // Zero width puts top and bottom both at 240. The beam is still drawn, so the record count does
  // not depend on its width.
  EXPECT_TRUE(SameRect(d[2].dst, 320 - 600, 240, 320 + 600, 240));
  EXPECT_TRUE(SameRect(d[3].src, 0, 32, 249, 71));
  // The shape angle was 1.0 and the angle 2.0, so -2.0 shows which of them was used.
  EXPECT_EQ(d[4].angle, LunaRadianToAngle(-2.0f));
  EXPECT_TRUE(SameRect(d[4].dst, 320 - 100, 240 - 20, 320 + 100, 240 + 20));  // 200 x 8t, k 0.5
}

// Mirela's laser acts as the hyper's beam and is drawn as it, cell for cell.
TEST_F(DrawTest, LaserIsDrawnAsTheHyperBeam) {
  Camera(640.0f, 0.0f, 0.0f);
  std::vector<Rec> drawn[2];
  const i32 kinds[2] = {110, 114};
  for (i32 k = 0; k < 2; ++k) {
    for (i32 age : {2, 30, 90}) {
      // Bullets and log are both emptied for each age, otherwise the records of earlier ages would
      // be gathered again.
      gBullets.clear();
      Bullet b = MakeBullet(kinds[k], 0, 40, -30, 0);
      b.shapeAngle = 0.7f;
      b.speedDelta = 1.5f;
      b.age = age;
      gBullets.push_back(b);
      LunaClearDrawLog();
      DrawBullets();
      for (const Rec& r : Ops(Rec::DRAW_ROTATED)) drawn[k].push_back(r);
    }
  }
  // Without this, two empty lists would compare as equal and the test would prove nothing.
  ASSERT_FALSE(drawn[0].empty());
  ASSERT_EQ(drawn[0].size(), drawn[1].size());
  for (size_t i = 0; i < drawn[0].size(); ++i) {
    EXPECT_TRUE(SameRect(drawn[0][i].src, drawn[1][i].src.left, drawn[1][i].src.top, drawn[1][i].src.right,
                         drawn[1][i].src.bottom));
    EXPECT_TRUE(SameRect(drawn[0][i].dst, drawn[1][i].dst.left, drawn[1][i].dst.top, drawn[1][i].dst.right,
                         drawn[1][i].dst.bottom));
    EXPECT_EQ(drawn[0][i].angle, drawn[1][i].angle);
    EXPECT_EQ(drawn[0][i].colour, drawn[1][i].colour);
  }
}

// Four bullets aged 0 to 3 share one pass. The source row is 60 for ages 0 and 1 and 100 for ages
// 2 and 3, that is 60 + 40 x (age / 2) in whole numbers.
TEST_F(DrawTest, Kind411SwitchesItsCellEveryTwoFrames) {
  Camera(640.0f, 0.0f, 0.0f);
  for (i32 age = 0; age < 4; ++age) {
    Bullet b = MakeBullet(411, 0, 0, 0, 0);
    b.age = age;
    gBullets.push_back(b);
  }
  DrawBullets();
  auto d = Ops(Rec::DRAW_ROTATED);
  ASSERT_EQ(d.size(), 4u);
  const i32 top[4] = {60, 60, 100, 100};
  for (i32 i = 0; i < 4; ++i) {
    EXPECT_EQ(d[i].src.top, top[i]) << i;
    EXPECT_EQ(d[i].colour, 0xC8FFFFFFu);
  }
}

// ---------------------------------------------------------------- heavy bullets, effects

TEST_F(DrawTest, HeavyBulletsGrowAndThickenByAge) {
  Camera(640.0f, 0.0f, 0.0f);
  HeavyBullet orb{};
  orb.kind = 630;
  orb.age = 0;  // half width 0, half height 60 pixels above its final 40
  gHeavyBullets.push_back(orb);
  HeavyBullet beam{};
  beam.kind = 721;
  beam.age = 10;
  beam.speed = 6.0f;  // 60 pixels thick at any width
  gHeavyBullets.push_back(beam);
  HeavyBullet absorbed{};
  absorbed.kind = 615;
  absorbed.age = 25;
  absorbed.speedDelta = 1.0f;  // second, spinning sprite
  gHeavyBullets.push_back(absorbed);
  DrawHeavyBullets();
  auto d = Ops(Rec::DRAW_ROTATED);
  // One sprite for the orb, one for the beam and two for the absorbed bullet, so d[3] is its
  // spinning one.
  ASSERT_EQ(d.size(), 4u);
  // Half height 60 + 40 = 100 at age 0, and no width yet, so left equals right.
  EXPECT_TRUE(SameRect(d[0].dst, 320, 240 - 100, 320, 240 + 100));
  EXPECT_TRUE(SameRect(d[1].dst, 320 - 55, 240 - 30, 320 + 55, 240 + 30));
  EXPECT_TRUE(SameRect(d[1].src, 0, 370, 219, 429));
  EXPECT_TRUE(SameRect(d[3].src, 0, 200, 119, 319));
  EXPECT_EQ(d[3].dst.right - d[3].dst.left, 100);  // sin(quarter turn) x 0.5 x 100, doubled
}

TEST_F(DrawTest, PlayerRingsShowInvincibilityAndTheCounterChance) {
  Camera(640.0f, 0.0f, 0.0f);
  gPlayers[0].x = gPlayers[1].x = 0.0f;
  gPlayers[0].invincibleTimer = 60;
  gPlayers[0].phase = 1234;
  gPlayers[1].invincibleTimer = -20;  // mirrored
  DrawEffects();
  // Ends the invincibility rings of the first pass, so the second pass adds just the counter ring
  // and the log holds three records.
  gPlayers[0].invincibleTimer = 0;
  gPlayers[0].state = PSTATE_HIT;
  gPlayers[0].gauge = 1.0f;
  gPlayers[0].stateTimer = 3;
  gPlayers[1].invincibleTimer = 0;
  DrawEffects();
  auto d = Ops(Rec::DRAW_ROTATED);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_TRUE(SameRect(d[0].dst, 220, 140, 420, 340));
  EXPECT_EQ(d[0].angle, 1234);
  EXPECT_EQ(d[0].colour, 0x96FFFFFFu);
  // A negative size turns the rectangle inside out: left is 320 + 40 and right is 320 - 40, which
  // mirrors the ring.
  EXPECT_TRUE(SameRect(d[1].dst, 360, 280, 280, 200));  // a = -40
  EXPECT_TRUE(SameRect(d[2].dst, 299, 219, 341, 261));  // trunc(0.5 x 42) = 21
  EXPECT_EQ(d[2].colour, 0xE1FF0000u);
  for (const Rec& r : d) EXPECT_TRUE(SameRect(r.src, 240, 100, 399, 259));
}

TEST_F(DrawTest, EffectsPickTheirPictureAndSkipDormantOnes) {
  Camera(640.0f, 0.0f, 0.0f);
  gPlayers[0].x = gPlayers[1].x = 0.0f;
  LunaTexture* fx = Named("effect");
  gBattleTextures[BATTLE_TEXTURE_EFFECT] = fx;
  // One Effect is reused and copied on each push, so later entries inherit earlier settings. The
  // dormant one differs from the entry before it by its age alone, so nothing else can explain its
  // absence.
  Effect e{};
  e.alpha = 1.0f;
  e.size = 1.0f;
  e.kind = 1300;
  gEffects.push_back(e);
  e.kind = 31;
  e.owner = 1;
  e.age = 14;
  e.alpha = 0.5f;
  gEffects.push_back(e);
  e.age = -1;
  gEffects.push_back(e);
  e.age = 3;
  e.kind = 900;
  gEffects.push_back(e);
  DrawEffects();
  auto d = Ops(Rec::DRAW_ROTATED);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].picture, "effect");
  // A 600 pixel square around the screen centre. The log keeps the part above and below the
  // screen, so the top is 240 - 300 = -60.
  EXPECT_TRUE(SameRect(d[0].dst, 20, -60, 620, 540));
  EXPECT_EQ(d[1].picture, "ring2");
  EXPECT_TRUE(SameRect(d[1].src, 128, 360, 191, 423));
  EXPECT_EQ(d[1].colour, 0xBFFFFFFFu);  // 127 + trunc(128 x 0.5)
  auto plain = Ops(Rec::DRAW);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].picture, "system");
  EXPECT_TRUE(SameRect(plain[0].src, 0, 425, 119, 454));
  gBattleTextures[BATTLE_TEXTURE_EFFECT] = nullptr;
  fx->Release();
}

// ---------------------------------------------------------------- HUD

std::vector<Rec> LifeThirds() {
  // Fill and trail pieces share these source columns and differ in the row, 40 for the fill and 60
  // for the trail, so callers tell them apart by src.top or by position.
  std::vector<Rec> out;
  for (const Rec& r : LunaGetDrawLog())
    if (r.op == Rec::DRAW_QUAD && r.src.left == 100 && r.src.right == 199) out.push_back(r);
  return out;
}

TEST_F(DrawTest, HudLifeThirdsAt5999And6000) {
  // A third is 2000 life over 200 pixels. 5999 fills the lower two, drawn dimmed, and leaves 1999
  // in the top one, which truncates to 199 pixels.
  gPlayers[0].life = gPlayers[0].shownLife = 5999;
  DrawBattleHud();
  auto thirds = LifeThirds();
  // Player 1's three thirds, then player 2's (full).
  ASSERT_EQ(thirds.size(), 6u);
  EXPECT_EQ(thirds[0].colour, 0xFFC8C8C8u);
  EXPECT_EQ(thirds[1].colour, 0xFFC8C8C8u);
  EXPECT_EQ(thirds[2].colour, 0xFFFFFFFFu);
  EXPECT_EQ(thirds[2].src.top, 40);
  EXPECT_EQ(thirds[2].corners[0].y, 26.0f);
  EXPECT_EQ(thirds[2].corners[1].x, 30.0f + 199.0f);
  // The lower corner lies 10 pixels further right than the upper one, so the bar ends in a slant.
  EXPECT_EQ(thirds[2].corners[2].x, 40.0f + 199.0f);
  EXPECT_EQ(thirds[0].corners[1].x, 230.0f);
  for (i32 i = 3; i < 6; ++i) {
    EXPECT_EQ(thirds[i].colour, 0xFFFFFFFFu);
    // Player 1's full edge mirrored across the screen: 640 - 230 = 410.
    EXPECT_EQ(thirds[i].corners[1].x, 410.0f);  // player 2 grows to the left
  }

  // A life on a third's lower bound draws it with length 0 and its trail.
  LunaClearDrawLog();
  gPlayers[0].life = 4000;
  gPlayers[0].shownLife = 4500;
  DrawBattleHud();
  thirds = LifeThirds();
  // The lower bound is enough, because just player 1's three thirds and the trail behind them are
  // looked at.
  ASSERT_GE(thirds.size(), 4u);
  EXPECT_EQ(thirds[2].corners[1].x, 30.0f);
  EXPECT_TRUE(SameRect(thirds[3].src, 100, 60, 199, 79));
  // The trail runs from 4000 to the shown 4500: 500 / 10 = 50 pixels past the bar's start at 30.
  EXPECT_EQ(thirds[3].corners[1].x, 80.0f);
}

TEST_F(DrawTest, HudGaugeHeatAndTimer) {
  gPlayers[0].gauge = 1.0f;
  gPlayers[0].heat = 0.0f;
  gTimeLeft = 9;
  DrawBattleHud();
  i32 fans = 0, stock = 0;
  for (const Rec& r : Ops(Rec::DRAW_ROTATED)) {
    // Player 1's gauge has no texture name to go by, so its strips are picked out by the top left
    // corner they share.
    if (r.dst.top == 39 && r.dst.left == 5) {
      ++fans;
      EXPECT_EQ(r.colour, 0xFFFFFFFFu);
    }
  }
  EXPECT_EQ(fans, 100);  // level 1 full and white, level 2 not drawn
  std::vector<Rec> heatDigits, timer;
  for (const Rec& r : Ops(Rec::DRAW)) {
    if (r.src.left == 200 && r.src.top == 0 && r.src.bottom == 30) ++stock;
    if (r.dst.top == 50 && r.dst.bottom == 70 && r.dst.left >= 174 && r.dst.left <= 202) heatDigits.push_back(r);
    if (r.dst.top == 16 && r.dst.bottom == 51) timer.push_back(r);
  }
  EXPECT_EQ(stock, 1);
  ASSERT_EQ(heatDigits.size(), 3u);  // "000", leading zeros at half alpha
  // Digits are logged from the units upwards here, so entry 0 is the full-strength zero and the
  // other two are the leading ones.
  EXPECT_EQ(heatDigits[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(heatDigits[1].colour, 0x7FFFFFFFu);
  EXPECT_EQ(heatDigits[2].colour, 0x7FFFFFFFu);
  ASSERT_EQ(timer.size(), 2u);
  EXPECT_EQ(timer[0].colour, 0xFFFF9696u);
  // Timer digits are 25 x 35 cells, five to a row, so 9 sits in column 4 of row 1. Here the units
  // come second, after the tens.
  EXPECT_TRUE(SameRect(timer[1].src, 240 + 25 * 4, 370 + 35, 265 + 25 * 4, 404 + 35));

  LunaClearDrawLog();
  gPlayers[0].gauge = 1.01f;  // level 1 dims, level 2 starts from no strips
  // A time of 100 selects the cell just right of the five digit columns, at 240 + 25 x 5 = 365.
  gTimeLeft = 100;
  DrawBattleHud();
  fans = 0;
  for (const Rec& r : Ops(Rec::DRAW_ROTATED))
    if (r.dst.top == 39 && r.dst.left == 5) {
      ++fans;
      EXPECT_EQ(r.colour, 0xC8C8C8C8u);
    }
  EXPECT_EQ(fans, 100);
  bool noLimit = false;
  for (const Rec& r : Ops(Rec::DRAW))
    if (SameRect(r.src, 365, 370, 414, 404)) noLimit = true;
  EXPECT_TRUE(noLimit);
  gTimeLeft = 99;
}

TEST_F(DrawTest, HudComboSlidesInFadesOutAndShadowsOwnDigits) {
  struct Case {
    i32 p, timer, damage;
    i32 x0;     // block origin
    u32 alpha;  // block alpha
  } cases[] = {
      {0, 120, 250, (102 - 120) * 5, 255},  // sliding in from the left
      {0, 50, 250, 10, 255},
      {0, -50, 250, 10, 127},          // trunc(50 x 0.01 x 255)
      {1, 110, 7, 110 * 5 - 50, 255},  // player 2 slides in from the right
      {1, 50, 7, 450, 255},
  };
  // Both slides end at timer 100, where (102 - 100) x 5 = 10 and 100 x 5 - 50 = 450 meet the
  // resting places used at timer 50.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    LunaClearDrawLog();
    // At -100 the fade has reached 0 and the block is not drawn, so the records counted below
    // belong to the player under test.
    for (i32 p = 0; p < 2; ++p) gPlayers[p].comboTimer = -100;
    gPlayers[c.p].comboTimer = c.timer;
    gPlayers[c.p].comboDamage = c.damage;
    gPlayers[c.p].comboHits = 1;
    DrawBattleHud();
    std::vector<Rec> shadows, digits;
    for (const Rec& r : Ops(Rec::DRAW)) {
      if (r.dst.top == 77 && r.dst.bottom == 109) shadows.push_back(r);
      if (r.dst.top == 74 && r.dst.bottom == 106) digits.push_back(r);
    }
    // Shadows go under the real digits, while the six digits are padded with faint zeros. The
    // choice of 3 or 1 fits the table's 250 and 7; a two-digit damage would need its own count.
    const size_t significant = c.damage >= 100 ? 3 : 1;
    ASSERT_EQ(shadows.size(), significant);
    ASSERT_EQ(digits.size(), 6u);
    EXPECT_EQ(shadows[0].dst.left, c.x0 + 123);
    // Whole-number division: 255 / 4 = 63 and 127 / 4 = 31.
    EXPECT_EQ(shadows[0].colour, (c.alpha / 4) << 24);
    EXPECT_EQ(digits[0].colour, c.alpha << 24 | 0xFFFFFF);
    EXPECT_EQ(digits[5].colour, (c.alpha / 4) << 24 | 0xFFFFFF);
    // The units are logged first and the sixth digit lies five steps of 22 pixels to their left.
    // The shadow is offset by 3 pixels right and down, hence the last 3.
    EXPECT_EQ(digits[5].dst.left, c.x0 + 123 - 110 - 3);
  }
  for (i32 p = 0; p < 2; ++p) gPlayers[p].comboTimer = -100;
}

// ---------------------------------------------------------------- stages

TEST_F(DrawTest, StagePhasesStayInRangeAndStandStillWhilePaused) {
  for (i32 stage = 0; stage < 9; ++stage) {
    LoadStage(stage);
    // 400 frames give the phases and scrolls time to run and wrap. The limits are one full turn
    // for the phases and 1 for the scrolls, with the limit itself allowed.
    for (i32 i = 0; i < 400; ++i) DrawStage(stage);
    EXPECT_GE(gStagePhaseA, 0.0f);
    EXPECT_LE(gStagePhaseA, 6.2831855f);
    EXPECT_LE(gStagePhaseB, 6.2831855f);
    EXPECT_LE(gStageScrollA, 1.0f);
    EXPECT_LE(gStageScrollB, 1.0f);
    gPaused = 1;
    // Taken after the pause is set and before one more draw, so any step that ignores the pause
    // shows up as a difference.
    const f32 a = gStagePhaseA, b = gStagePhaseB, sb = gStageScrollB;
    DrawStage(stage);
    EXPECT_EQ(a, gStagePhaseA);
    EXPECT_EQ(b, gStagePhaseB);
    EXPECT_EQ(sb, gStageScrollB);
    gPaused = 0;
    // Each stage is released before the next is loaded, so no objects carry over.
    ReleaseStage();
  }
}

TEST_F(DrawTest, StageModelsPicturesAndStarField) {
  const size_t models[9] = {1, 3, 2, 1, 1, 2, 1, 4, 3};
  // Stage 5 is the one where the counts differ: two models but a single picture.
  const size_t pictures[9] = {1, 3, 2, 1, 1, 1, 1, 4, 3};
  for (i32 stage = 0; stage < 9; ++stage) {
    LoadStage(stage);
    EXPECT_EQ(gStageObjects.models.size(), models[stage]) << stage;
    EXPECT_EQ(gStageObjects.pictures.size(), pictures[stage]) << stage;
    ReleaseStage();
    EXPECT_TRUE(gStageObjects.models.empty());
  }
  // Loading, releasing and loading again shows that the release drops the stars too; otherwise 400
  // would be counted below.
  LoadStage(7);
  ReleaseStage();
  LoadStage(7);
  EXPECT_EQ(gStageObjects.stars.size(), 200u);
  for (const StageStar& s : gStageObjects.stars) {
    // 0.7072 is just above the sine of 45 degrees, so the limit of 141.44 leaves a little room for
    // rounding.
    EXPECT_LE(std::fabs(s.x), 200.0f * 0.7072f);
    EXPECT_EQ(s.z, 350.0f);
  }
  LunaClearDrawLog();
  DrawStage(7);
  // Four loaded models make 232 draws, since models are drawn repeatedly; the 200 matches the star
  // count.
  EXPECT_EQ(Ops(Rec::MODEL).size(), 1u + 1u + 200u + 30u);
  ReleaseStage();
  LoadStage(8);
  LunaClearDrawLog();
  DrawStage(8);
  EXPECT_EQ(Ops(Rec::MODEL).size(), 2u + 100u);
  ReleaseStage();
  // A stage number outside the table must load nothing. The list was emptied by the release above,
  // so a model found here could come only from this call.
  LoadStage(-1);
  EXPECT_TRUE(gStageObjects.models.empty());
}

}  // namespace
