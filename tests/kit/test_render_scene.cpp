// One frame drawn from the stand-in packs through the real OpenGL backend
// (offscreen, no display): cells in the three blend modes, a mirrored and a
// rotated cell, Japanese text from Shift-JIS bytes, a lit box in fog under a
// perspective camera. Pixels are checked at chosen points; the frame is kept
// as an artifact.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/kit_internal.h"
#include "tests/standin_home.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
  int r, g, b;
};
Rgb At(const std::vector<uint32_t>& frame, int x, int y) {
  uint32_t p = frame[size_t(y) * 640 + x];
  return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
}

class RenderScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home_ = fs::temp_directory_path() / ("velkyra-scene-" + std::to_string(getpid()));
    fs::create_directories(home_);
    ASSERT_TRUE(standin_home::Provide(home_));
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    unsetenv("VELKYRA_VIDEO");
    setenv("VELKYRA_AUDIO", "null", 1);
    setenv("VELKYRA_HOME", home_.c_str(), 1);
    LunaStartForTests();
  }
  static void TearDownTestSuite() {
    LunaShutdownForTests();
    fs::remove_all(home_);
  }
  void SetUp() override {
    if (kit::Video().IsNull()) GTEST_SKIP() << "no OpenGL context here";
  }
  static fs::path home_;
};
fs::path RenderScene::home_;

TEST_F(RenderScene, PacksTextAndALitBoxInFog) {
  LunaTexture* black = LunaCreateTextureFromPack("gf\\system.dat", "Black", 1);
  LunaTexture* fighter = LunaCreateTextureFromPack("gf\\mdl_11.dat", "mdl00", 1);
  LunaTexture* font = LunaCreateTextureFromPack("gf\\system.dat", "menu_font", 1);
  ASSERT_FALSE(black->Empty());
  ASSERT_FALSE(fighter->Empty());
  ASSERT_FALSE(font->Empty());

  // The 3D part first: a box lit by one light, in linear fog.
  LunaCamera* camera = LunaCreateCamera();
  LunaModel* box = LunaCreateBox(40, 40, 40);
  box->SetLightingMode(LUNA_LIGHTING_VERTEX_COLOUR);
  box->SetMaterialColour(1.0f, 0.4f, 0.2f, 1.0f);
  box->SetFogMode(LUNA_FOG_LINEAR);
  LunaSetAmbient(0.2f);
  LunaSetLightColour(0, 1, 1, 1);
  LunaVector3 dir{-1, -2, 3};
  LunaSetLightDirection(0, &dir);
  LunaEnableLight(0, 1);
  box->BakeLighting();
  box->BuildShader();

  ASSERT_TRUE(LunaBeginScene());
  LunaClearScreen(0xFF202020);
  LunaClearDepth(1.0f);
  LunaSetRenderState(D3DRS_ZENABLE, 1);
  LunaSetRenderState(D3DRS_ZWRITEENABLE, 1);
  LunaSetRenderState(D3DRS_FOGENABLE, 1);
  LunaSetRenderState(D3DRS_CULLMODE, 1);
  LunaSetFog(100, 400, 0xFF3050A0);
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  camera->SetPerspective(30, 1, 2000, 0);
  camera->ResetTransform();
  LunaVector3 eye{0, 0, -200}, at{0, 0, 0};
  camera->LookAt(&eye, &at, nullptr);
  camera->UpdateView();
  camera->Apply();
  // Near box, turned so that three faces show different light.
  box->ResetTransform();
  box->Heading(LunaDegreeToAngle(35));
  box->Pitch(LunaDegreeToAngle(-25));
  box->SetPosition(10, -15, 0);
  box->UpdateTransform();
  box->Render();
  // The same box far away: mostly fog.
  box->ResetTransform();
  box->Heading(LunaDegreeToAngle(35));
  box->Pitch(LunaDegreeToAngle(-25));
  box->SetPosition(260, -160, 600);
  box->UpdateTransform();
  box->Render();
  LunaSetRenderState(D3DRS_ZENABLE, 0);
  LunaSetRenderState(D3DRS_FOGENABLE, 0);

  // 2D: the fighter's frame in the three blend modes, mirrored, rotated.
  LunaRect cell{0, 0, 64, 64};
  LunaRect d;
  SetRect(&d, 10, 10, 138, 138);
  fighter->Draw(&d, 0, &cell, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  SetRect(&d, 150, 10, 278, 138);
  fighter->Draw(&d, 0, &cell, 0x80FFFFFF, LUNA_BLEND_ALPHA);
  SetRect(&d, 290, 10, 418, 138);
  fighter->Draw(&d, 0, &cell, 0xFFFFFFFF, LUNA_BLEND_ADD);
  SetRect(&d, 558, 10, 430, 138);  // left right of right: mirrored
  fighter->Draw(&d, 0, &cell, 0xFFFFFFFF, LUNA_BLEND_ALPHA);
  SetRect(&d, 10, 150, 138, 278);
  fighter->Draw(&d, 0, &cell, 0xFFFFFFFF, LUNA_BLEND_ALPHA);
  SetRect(&d, 10, 345, 138, 473);
  fighter->DrawRotated(&d, 0, &cell, LunaDegreeToAngle(45), 0xFFFFFFFF, LUNA_BLEND_ALPHA);
  // A white cell of "black" and a black one, side by side.
  LunaRect white{32, 0, 62, 20}, dark{0, 0, 20, 20};
  SetRect(&d, 160, 300, 200, 340);
  black->Draw(&d, 0, &white, 0xFFFFFFFF, LUNA_BLEND_ALPHA);
  SetRect(&d, 200, 300, 240, 340);
  black->Draw(&d, 0, &dark, 0xFFFFFFFF, LUNA_BLEND_ALPHA);
  // A menu word from the font sheet.
  LunaRect word{0, 0, 250, 30};
  SetRect(&d, 250, 360, 500, 390);
  font->Draw(&d, 0, &word, 0xFFFFFFFF, LUNA_BLEND_ALPHA);

  // Japanese text from Shift-JIS bytes: "対戦" in CP932.
  const char sjis[] = "\x91\xce\x90\xed\x83\x65\x83\x58\x83\x67";  // 対戦テスト
  LunaFont* jp = LunaCreateFont("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", 24, 0, 0);
  ASSERT_TRUE(jp->Begin());
  jp->SetTarget(LUNA_FONT_TARGET_BACKBUFFER);
  jp->DrawTextSmooth(250, 448, 0xFFFFFF00, sjis);
  jp->End();
  LunaEndScene();
  LunaPresent();

  std::vector<uint32_t> frame = LunaReadFrame();
  ASSERT_EQ(frame.size(), 640u * 480u);
  fs::create_directories(VELKYRA_ARTIFACTS);
  LunaSaveScreenshot((std::string(VELKYRA_ARTIFACTS) + "/render_scene.bmp").c_str());

  // The black cell is black, the white cell white.
  Rgb w = At(frame, 180, 320), k = At(frame, 220, 320);
  EXPECT_GT(w.r + w.g + w.b, 700);
  EXPECT_LT(k.r + k.g + k.b, 30);
  // Opaque draw shows the picture's transparent background as drawn texels;
  // alpha blend at half lets the clear colour through; additive only brightens.
  Rgb corner = At(frame, 14, 14), half = At(frame, 154, 14), add = At(frame, 294, 14);
  Rgb clear{0x20, 0x20, 0x20};
  EXPECT_NE(corner.r, clear.r);
  EXPECT_GE(add.r, clear.r);
  EXPECT_GE(add.g, clear.g);
  EXPECT_NEAR(half.r, clear.r, 40);
  // The mirrored cell is the plain one flipped left to right.
  int mismatches = 0;
  for (int y = 0; y < 128; y += 2)
    for (int x = 0; x < 128; x += 2) {
      Rgb plain = At(frame, 10 + x, 150 + y), mirrored = At(frame, 557 - x, 10 + y);
      if (std::abs(plain.r - mirrored.r) + std::abs(plain.g - mirrored.g) + std::abs(plain.b - mirrored.b) > 60)
        ++mismatches;
    }
  EXPECT_LT(mismatches, 40);
  // The near box shows at least two differently lit faces.
  int lit[3] = {0, 0, 0};
  int distinct = 0;
  for (int y = 260; y < 360; y += 3)
    for (int x = 330; x < 450; x += 3) {
      Rgb p = At(frame, x, y);
      if (p.r < 60) continue;  // background
      bool seen = false;
      for (int i = 0; i < distinct; ++i)
        if (std::abs(lit[i] - p.r) < 12) seen = true;
      if (!seen && distinct < 3) lit[distinct++] = p.r;
    }
  EXPECT_GE(distinct, 2) << "the box's faces are not lit differently";
  // Text: some yellow pixels where the line goes.
  int yellow = 0;
  for (int y = 448; y < 478; ++y)
    for (int x = 250; x < 400; ++x) {
      Rgb p = At(frame, x, y);
      if (p.r > 200 && p.g > 200 && p.b < 80) ++yellow;
    }
  EXPECT_GT(yellow, 50);

  jp->Release();
  box->Release();
  camera->Release();
  font->Release();
  fighter->Release();
  black->Release();
}

}  // namespace
