// The OpenGL backend drawn headless (SDL's offscreen driver) and read back.
#include <gtest/gtest.h>

#include "tests/artifact_png.h"
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit_internal.h"

namespace {

constexpr int kW = 640, kH = 480;

// ---------------------------------------------------------------- pictures

// The frame as an RGB PNG in the artifacts folder, to be looked at.
void WriteArtifact(const std::vector<uint32_t>& frame, const char* name) {
  std::filesystem::create_directories(VELKYRA_ARTIFACTS);
  ASSERT_TRUE(artifact::WriteFramePng(std::string(VELKYRA_ARTIFACTS) + "/" + name, kW, kH, frame));
}

// ---------------------------------------------------------------- pixels

uint32_t Px(const std::vector<uint32_t>& frame, int x, int y) { return frame[size_t(y) * kW + x]; }

std::string Hex(uint32_t c) {
  char buf[16];
  snprintf(buf, sizeof buf, "%08X", c);
  return buf;
}

// Channels within tol of each other (alpha not compared: the frame is opaque).
::testing::AssertionResult Near(uint32_t got, uint32_t want, int tol = 2) {
  for (int s = 0; s <= 16; s += 8) {
    int a = int((got >> s) & 255), b = int((want >> s) & 255);
    if (std::abs(a - b) > tol) return ::testing::AssertionFailure() << "got " << Hex(got) << ", want " << Hex(want);
  }
  return ::testing::AssertionSuccess();
}

// The colour somewhere in the 3x3 pixels about (x, y): for lines.
::testing::AssertionResult AnyNear(const std::vector<uint32_t>& frame, int x, int y, uint32_t want) {
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i)
      if (Near(frame[size_t(y + j) * kW + x + i], want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no " << Hex(want) << " about " << x << "," << y << " (centre "
                                       << Hex(frame[size_t(y) * kW + x]) << ")";
}

#define EXPECT_PX(frame, x, y, want) EXPECT_TRUE(Near(Px(frame, x, y), want)) << "at " << (x) << "," << (y)

uint32_t Mix(uint32_t src, uint32_t dst, float a) {
  uint32_t out = 0xFF000000u;
  for (int s = 0; s <= 16; s += 8) {
    float v = ((src >> s) & 255) * a + ((dst >> s) & 255) * (1 - a);
    out |= uint32_t(std::lround(v)) << s;
  }
  return out;
}

// A 16x16 picture of four 8x8 quadrants: red, green / blue, white.
LunaTexture* MakeQuadrants() {
  LunaTexture* t = LunaCreateTexture(16, 16, 1);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      uint32_t c = y < 8 ? (x < 8 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 8 ? 0xFF0000FFu : 0xFFFFFFFFu);
      t->texels[size_t(y) * 16 + x] = c;
    }
  t->Upload();
  return t;
}

LunaTexture* MakeFlat(int w, int h, uint32_t colour, int alpha = 1) {
  LunaTexture* t = LunaCreateTexture(w, h, alpha);
  t->Fill(colour);
  return t;
}

LunaRect R(int l, int t, int r, int b) { return LunaRect{l, t, r, b}; }

// ---------------------------------------------------------------- fixture

class RenderGL : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("VELKYRA_VIDEO");
    setenv("VELKYRA_AUDIO", "null", 1);
    started_ = LunaStartForTests();
  }
  static void TearDownTestSuite() { LunaShutdownForTests(); }

  void SetUp() override {
    if (!started_ || kit::Video().IsNull()) GTEST_SKIP() << "no OpenGL context here";
    kit::RenderState& rs = kit::GetRenderState();
    rs = kit::RenderState();
    std::memcpy(rs.view, kIdentity, sizeof kIdentity);
    std::memcpy(rs.projection, kIdentity, sizeof kIdentity);
    // Point sampling keeps cell edges exact.
    LunaSetTextureStageState(0, D3DTSS_MAGFILTER, 1);
    LunaSetTextureStageState(0, D3DTSS_MINFILTER, 1);
  }
  void TearDown() override {
    for (LunaObject* o : made_) o->Release();
  }
  template <class T>
  T* Keep(T* o) {
    made_.push_back(o);
    return o;
  }

  static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static bool started_;
  std::vector<LunaObject*> made_;
};
bool RenderGL::started_ = false;

// ---------------------------------------------------------------- 2D

TEST_F(RenderGL, CellsBlendModesMirroringAndRotation) {
  LunaTexture* quads = Keep(MakeQuadrants());
  LunaTexture* white = Keep(MakeFlat(4, 4, 0xFFFFFFFF));
  LunaTexture* halfAlpha = Keep(MakeFlat(4, 4, 0x80FFFFFF));
  // A picture without alpha is opaque whatever its texels' alpha says.
  LunaTexture* noAlpha = Keep(MakeFlat(4, 4, 0x00FF00FF, 0));
  const uint32_t bg = 0xFF202020;

  ASSERT_EQ(LunaBeginScene(), 1);
  LunaClearScreen(bg);
  LunaRect whole = R(0, 0, 16, 16);
  // Row 1: plain, modulated, mirrored left-right, mirrored top-bottom.
  LunaRect d = R(0, 0, 64, 64);
  quads->Draw(&d, 0, &whole, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  d = R(80, 0, 144, 64);
  quads->Draw(&d, 0, &whole, 0xFF808080, LUNA_BLEND_OPAQUE);
  d = R(224, 0, 160, 64);
  quads->Draw(&d, 0, &whole, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  d = R(240, 64, 304, 0);
  quads->Draw(&d, 0, &whole, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  // A sub-cell: the green quadrant alone, with its exclusive right/bottom.
  LunaRect green = R(8, 0, 16, 8);
  d = R(320, 0, 336, 16);
  quads->Draw(&d, 0, &green, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);

  // Row 2: a quarter turn and an eighth turn, both clockwise on screen.
  d = R(0, 100, 64, 164);
  quads->DrawRotated(&d, 0, &whole, 16384, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  d = R(100, 100, 164, 164);
  quads->DrawRotated(&d, 0, &whole, 8192, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  // Free corners.
  LunaVector2 corners[4] = {{200, 100}, {260, 110}, {250, 170}, {190, 160}};
  quads->DrawQuad(corners, 0, &whole, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);

  // Row 3: blend modes over the background.
  d = R(0, 200, 40, 240);
  white->Draw(&d, 0, nullptr, 0x80FF0000, LUNA_BLEND_ALPHA);  // vertex alpha
  d = R(50, 200, 90, 240);
  halfAlpha->Draw(&d, 0, nullptr, 0xFF00FF00, LUNA_BLEND_ALPHA);  // texel alpha
  d = R(100, 200, 140, 240);
  halfAlpha->Draw(&d, 0, nullptr, 0x800000FF, LUNA_BLEND_ALPHA);  // both multiply
  d = R(150, 200, 190, 240);
  white->Draw(&d, 0, nullptr, 0x80406080, LUNA_BLEND_ADD);
  d = R(200, 200, 240, 240);
  white->Draw(&d, 0, nullptr, 0xFFFFFFFF, LUNA_BLEND_ADD);  // saturates
  d = R(250, 200, 290, 240);
  white->Draw(&d, 0, nullptr, 0x00FF0000, LUNA_BLEND_OPAQUE);  // alpha ignored
  d = R(300, 200, 340, 240);
  noAlpha->Draw(&d, 0, nullptr, 0xFFFFFFFF, LUNA_BLEND_ALPHA);

  // Row 4: flat colour and a circle outline.
  LunaBegin2D(LUNA_BLEND_ALPHA);
  LunaRect fill = R(400, 300, 410, 320);
  LunaFillRect(&fill, 0xFF00FF00);
  fill = R(420, 300, 440, 320);
  LunaFillRect(&fill, 0x80FFFFFF);
  LunaEnd2D();
  LunaBegin2D(LUNA_BLEND_ADD);
  LunaDrawCircle(500, 400, 30, 5, 72, 0xFF1155FF);
  LunaEnd2D();
  LunaEndScene();
  LunaPresent();

  std::vector<uint32_t> f = LunaReadFrame();
  ASSERT_EQ(f.size(), size_t(kW * kH));
  WriteArtifact(f, "render_gl_2d.png");

  // Plain: quadrants where the picture has them.
  EXPECT_PX(f, 10, 10, 0xFFFF0000);
  EXPECT_PX(f, 50, 10, 0xFF00FF00);
  EXPECT_PX(f, 10, 50, 0xFF0000FF);
  EXPECT_PX(f, 50, 50, 0xFFFFFFFF);
  // Exclusive right and bottom edges.
  EXPECT_PX(f, 63, 63, 0xFFFFFFFF);
  EXPECT_PX(f, 64, 63, bg);
  EXPECT_PX(f, 63, 64, bg);
  // Modulated by 0x80.
  EXPECT_PX(f, 90, 10, 0xFF800000);
  EXPECT_PX(f, 130, 50, 0xFF808080);
  // Mirrored left-right: green on the left, red on the right.
  EXPECT_PX(f, 170, 10, 0xFF00FF00);
  EXPECT_PX(f, 214, 10, 0xFFFF0000);
  EXPECT_PX(f, 170, 50, 0xFFFFFFFF);
  EXPECT_PX(f, 160, 10, 0xFF00FF00);
  EXPECT_PX(f, 159, 10, bg);
  // Mirrored top-bottom: blue on top.
  EXPECT_PX(f, 250, 10, 0xFF0000FF);
  EXPECT_PX(f, 250, 50, 0xFFFF0000);
  // The green sub-cell only.
  EXPECT_PX(f, 320, 0, 0xFF00FF00);
  EXPECT_PX(f, 335, 15, 0xFF00FF00);
  EXPECT_PX(f, 336, 15, bg);
  // Quarter turn clockwise: red (top left) moves to the top right.
  EXPECT_PX(f, 50, 110, 0xFFFF0000);
  EXPECT_PX(f, 50, 150, 0xFF00FF00);
  EXPECT_PX(f, 10, 150, 0xFFFFFFFF);
  EXPECT_PX(f, 10, 110, 0xFF0000FF);
  // Eighth turn clockwise: red points up, green right, white down, blue left.
  EXPECT_PX(f, 132, 108, 0xFFFF0000);
  EXPECT_PX(f, 156, 132, 0xFF00FF00);
  EXPECT_PX(f, 132, 156, 0xFFFFFFFF);
  EXPECT_PX(f, 108, 132, 0xFF0000FF);
  EXPECT_PX(f, 101, 101, bg);
  // Free corners: each corner's quadrant next to that corner.
  EXPECT_PX(f, 205, 108, 0xFFFF0000);
  EXPECT_PX(f, 252, 115, 0xFF00FF00);
  EXPECT_PX(f, 244, 162, 0xFFFFFFFF);
  EXPECT_PX(f, 197, 155, 0xFF0000FF);
  // Blending.
  EXPECT_PX(f, 20, 220, Mix(0xFFFF0000, bg, 128 / 255.0f));
  EXPECT_PX(f, 70, 220, Mix(0xFF00FF00, bg, 128 / 255.0f));
  EXPECT_PX(f, 120, 220, Mix(0xFF0000FF, bg, (128 / 255.0f) * (128 / 255.0f)));
  EXPECT_PX(f, 170, 220, 0xFF405060);
  EXPECT_PX(f, 220, 220, 0xFFFFFFFF);
  EXPECT_PX(f, 270, 220, 0xFFFF0000);
  EXPECT_PX(f, 320, 220, 0xFFFF00FF);
  // Flat rectangles, exclusive edges.
  EXPECT_PX(f, 400, 300, 0xFF00FF00);
  EXPECT_PX(f, 409, 319, 0xFF00FF00);
  EXPECT_PX(f, 410, 319, bg);
  EXPECT_PX(f, 409, 320, bg);
  EXPECT_PX(f, 430, 310, Mix(0xFFFFFFFF, bg, 128 / 255.0f));
  // The circle: lit on its rim (added to the background), empty inside.
  EXPECT_TRUE(AnyNear(f, 530, 400, 0xFF3175FF));
  EXPECT_TRUE(AnyNear(f, 470, 400, 0xFF3175FF));
  EXPECT_TRUE(AnyNear(f, 500, 370, 0xFF3175FF));
  EXPECT_PX(f, 500, 400, bg);
}

// Linear filtering: a cell drawn scaled, mirrored, turned or off the pixel
// grid takes no texel from the cells around it; one copied texel for texel
// stays exact at its edges.
// Sprites wait in runs and may join an earlier run of their picture: the
// frame must be the one drawn strictly in order, here with a read-back (which
// draws what waits) after every sprite. Pictures alternate, sprites overlap in
// chains, all three blend modes, plain rectangles among them, turned and
// scaled with linear filtering.
TEST_F(RenderGL, WaitingSpritesDrawAsInTheirOrder) {
  LunaSetTextureStageState(0, D3DTSS_MAGFILTER, 2);
  LunaSetTextureStageState(0, D3DTSS_MINFILTER, 2);
  LunaTexture* pictures[2] = {Keep(MakeQuadrants()), Keep(MakeFlat(8, 8, 0x9040C0E0))};
  uint32_t seed = 12345;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  struct Sprite {
    int picture;  // 2: a plain rectangle
    LunaRect dst;
    int32_t angle;
    uint32_t colour;
    int32_t blend;
  };
  std::vector<Sprite> sprites;
  for (int i = 0; i < 300; ++i) {
    Sprite s;
    s.picture = i % 7 == 6 ? 2 : int(i % 2 ^ next(5) / 4);
    const int x = int(next(600)), y = int(next(440)), w = 4 + int(next(60)), h = 4 + int(next(60));
    s.dst = R(x, y, x + w, y + h);
    s.angle = next(3) == 0 ? int32_t(next(65536)) : 0;
    s.colour = 0x20000000u * (1 + next(7)) | (next(0x1000000) | 0x404040u);
    const int32_t blends[3] = {LUNA_BLEND_ADD, LUNA_BLEND_ALPHA, LUNA_BLEND_OPAQUE};
    s.blend = blends[next(8) < 5 ? 0 : next(8) < 6 ? 1 : 2];
    sprites.push_back(s);
  }
  auto draw = [&](bool readEach) {
    EXPECT_EQ(LunaBeginScene(), 1);
    LunaClearScreen(0xFF203040);
    for (const Sprite& s : sprites) {
      if (s.picture == 2) {
        LunaBegin2D(s.blend);
        LunaFillRect(&s.dst, s.colour);
        LunaEnd2D();
      } else if (s.angle) {
        pictures[s.picture]->DrawRotated(&s.dst, 0, nullptr, s.angle, s.colour, s.blend);
      } else {
        pictures[s.picture]->Draw(&s.dst, 0, nullptr, s.colour, s.blend);
      }
      if (readEach) LunaReadFrame();
    }
    LunaEndScene();
    LunaPresent();
    return LunaReadFrame();
  };
  const std::vector<uint32_t> batched = draw(false), inOrder = draw(true);
  ASSERT_EQ(batched.size(), inOrder.size());
  size_t differ = 0, first = 0;
  for (size_t i = 0; i < batched.size(); ++i)
    if (batched[i] != inOrder[i] && differ++ == 0) first = i;
  if (differ) WriteArtifact(batched, "render_gl_waiting_sprites.png");
  EXPECT_EQ(differ, 0u) << "first at " << first % kW << "," << first / kW << ": " << Hex(batched[first]) << " for "
                        << Hex(inOrder[first]);
}

TEST_F(RenderGL, LinearCellsKeepTheirNeighboursOut) {
  LunaSetTextureStageState(0, D3DTSS_MAGFILTER, 2);
  LunaSetTextureStageState(0, D3DTSS_MINFILTER, 2);
  // A white 8x6 cell at (4, 3) in a black picture, red cells left and right.
  LunaTexture* sheet = Keep(LunaCreateTexture(24, 12, 1));
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 24; ++x) {
      uint32_t c = 0xFF000000u;
      if (y >= 3 && y < 9) c = x < 4 || x >= 12 ? 0xFFFF0000u : 0xFFFFFFFFu;
      sheet->texels[size_t(y) * 24 + x] = c;
    }
  sheet->Upload();
  LunaTexture* quads = Keep(MakeQuadrants());
  const LunaRect cell = R(4, 3, 12, 9);
  const uint32_t bg = 0xFF2060A0;
  struct Upright {
    LunaRect dst;
  };
  const Upright upright[] = {
      {R(0, 0, 640, 24)},      // a band: wide, thin
      {R(10, 40, 74, 88)},     // whole-number scale
      {R(90, 40, 127, 140)},   // odd scales
      {R(200, 40, 140, 100)},  // mirrored left-right
      {R(220, 100, 300, 40)},  // mirrored top-bottom
      {R(320, 40, 324, 43)},   // shrunk
  };
  ASSERT_EQ(LunaBeginScene(), 1);
  LunaClearScreen(bg);
  for (const Upright& u : upright) sheet->Draw(&u.dst, 0, &cell, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  LunaRect d = R(40, 200, 140, 260);
  sheet->DrawRotated(&d, 0, &cell, 5000, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  d = R(200, 200, 208, 206);  // its own size, turned
  sheet->DrawRotated(&d, 0, &cell, 3000, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  LunaVector2 corners[4] = {{300.5f, 200.25f}, {380.75f, 210}, {370, 280.5f}, {290.25f, 270}};
  sheet->DrawQuad(corners, 0, &cell, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  // Texel for texel, unmirrored and mirrored.
  d = R(400, 300, 416, 316);
  quads->Draw(&d, 0, nullptr, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  d = R(436, 300, 420, 316);
  quads->Draw(&d, 0, nullptr, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  LunaEndScene();
  LunaPresent();
  std::vector<uint32_t> f = LunaReadFrame();
  ASSERT_EQ(f.size(), size_t(kW * kH));
  WriteArtifact(f, "render_gl_linear_cells.png");

  // Above the texel-for-texel copies nothing but the white cell and the
  // background, not a pixel of red, black or a mixture.
  int foreign = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < 290; ++y)
    for (int x = 0; x < kW; ++x) {
      uint32_t p = Px(f, x, y);
      if (Near(p, 0xFFFFFFFF) || Near(p, bg)) continue;
      if (foreign++ == 0) firstX = x, firstY = y;
    }
  EXPECT_EQ(foreign, 0) << "first at " << firstX << "," << firstY << ": " << Hex(Px(f, firstX, firstY));
  // Every upright cell fills its rectangle to its edges.
  for (const Upright& u : upright) {
    int l = std::min(u.dst.left, u.dst.right), r = std::max(u.dst.left, u.dst.right) - 1;
    int t = std::min(u.dst.top, u.dst.bottom), b = std::max(u.dst.top, u.dst.bottom) - 1;
    for (int x : {l, r})
      for (int y : {t, b}) EXPECT_PX(f, x, y, 0xFFFFFFFF);
  }
  // Texel for texel: the quadrants' colours up to their shared edges.
  EXPECT_PX(f, 407, 307, 0xFFFF0000);
  EXPECT_PX(f, 408, 307, 0xFF00FF00);
  EXPECT_PX(f, 407, 308, 0xFF0000FF);
  EXPECT_PX(f, 408, 308, 0xFFFFFFFF);
  EXPECT_PX(f, 427, 307, 0xFF00FF00);
  EXPECT_PX(f, 428, 307, 0xFFFF0000);
}

TEST_F(RenderGL, ChangedTexelsUploadAgainAndFreedPicturesStayFreed) {
  LunaTexture* t = Keep(MakeFlat(8, 8, 0xFFFF0000));
  LunaRect d = R(0, 0, 8, 8);
  ASSERT_EQ(LunaBeginScene(), 1);
  LunaClearScreen(0xFF000000);
  t->Draw(&d, 0, nullptr, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  EXPECT_FALSE(t->dirty);
  EXPECT_NE(t->backendId, 0u);
  t->Fill(0xFF0000FF);
  d = R(10, 0, 18, 8);
  t->Draw(&d, 0, nullptr, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  // A picture freed and another made: the new one draws its own texels.
  LunaTexture* gone = MakeFlat(8, 8, 0xFF00FF00);
  d = R(20, 0, 28, 8);
  gone->Draw(&d, 0, nullptr, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  gone->Release();
  LunaTexture* next = Keep(MakeFlat(8, 8, 0xFFFFFF00));
  d = R(30, 0, 38, 8);
  next->Draw(&d, 0, nullptr, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  // Unusable pictures draw nothing and do not crash.
  LunaTexture* broken = Keep(LunaCreateTexture(8, 8, 1));
  broken->texels.resize(10);
  broken->Upload();
  d = R(40, 0, 48, 8);
  broken->Draw(&d, 0, nullptr, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  LunaTexture* empty = Keep(LunaCreateTexture(0, 0, 1));
  empty->Draw(&d, 0, nullptr, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  LunaPresent();
  std::vector<uint32_t> f = LunaReadFrame();
  EXPECT_PX(f, 4, 4, 0xFFFF0000);
  EXPECT_PX(f, 14, 4, 0xFF0000FF);
  EXPECT_PX(f, 24, 4, 0xFF00FF00);
  EXPECT_PX(f, 34, 4, 0xFFFFFF00);
  EXPECT_PX(f, 44, 4, 0xFF000000);
}

// ---------------------------------------------------------------- frame copies

TEST_F(RenderGL, TheLastPresentedFrameStaysAndCopiesUpright) {
  // Frame 1: blue, a red block, and alpha and additive drawing that must not
  // leave the frame translucent.
  LunaTexture* white = Keep(MakeFlat(4, 4, 0xFFFFFFFF));
  ASSERT_EQ(LunaBeginScene(), 1);
  LunaClearScreen(0xFF0000FF);
  LunaBegin2D(LUNA_BLEND_ALPHA);
  LunaRect r = R(10, 20, 30, 40);
  LunaFillRect(&r, 0xFFFF0000);
  r = R(100, 100, 200, 200);
  LunaFillRect(&r, 0x20FFFFFF);
  LunaEnd2D();
  LunaRect d = R(300, 100, 400, 200);
  white->Draw(&d, 0, nullptr, 0x10FFFFFF, LUNA_BLEND_ADD);
  LunaPresent();
  std::vector<uint32_t> first = LunaReadFrame();

  // A frame begun and presented without a clear keeps it whole.
  ASSERT_EQ(LunaBeginScene(), 1);
  LunaPresent();
  EXPECT_EQ(LunaReadFrame(), first);

  // Frame 2: copy before the clear, as the afterimage does, then lay it over.
  LunaTexture* target = Keep(LunaCreateScreenTexture(1024, 1024));
  ASSERT_EQ(LunaBeginScene(), 1);
  LunaRect all = R(0, 0, 640, 480);
  target->CopyFromRenderTarget(0, 0, &all);
  LunaRect part = R(10, 20, 30, 40);
  target->CopyFromRenderTarget(700, 600, &part);
  // A source partly off the frame is clipped, not refused.
  LunaRect off = R(630, 470, 700, 520);
  target->CopyFromRenderTarget(900, 900, &off);
  EXPECT_FALSE(target->dirty);
  LunaClearScreen(0xFF000000);
  target->DrawRotated(&all, 0, &all, 0, 0xC8FFFFFF, LUNA_BLEND_ALPHA);
  d = R(500, 20, 520, 40);
  LunaRect partCell = R(700, 600, 720, 620);
  target->Draw(&d, 0, &partCell, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  d = R(500, 100, 510, 110);
  LunaRect offCell = R(900, 900, 910, 910);
  target->Draw(&d, 0, &offCell, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  LunaPresent();
  std::vector<uint32_t> f = LunaReadFrame();
  WriteArtifact(f, "render_gl_copy.png");

  const float a = 200 / 255.0f;
  EXPECT_PX(f, 15, 25, Mix(0xFFFF0000, 0xFF000000, a));
  EXPECT_PX(f, 5, 5, Mix(0xFF0000FF, 0xFF000000, a));
  EXPECT_PX(f, 150, 150, Mix(first[150 * kW + 150], 0xFF000000, a));
  EXPECT_PX(f, 350, 150, Mix(first[150 * kW + 350], 0xFF000000, a));
  // The red block's edges did not move or flip.
  EXPECT_PX(f, 10, 20, Mix(0xFFFF0000, 0xFF000000, a));
  EXPECT_PX(f, 29, 39, Mix(0xFFFF0000, 0xFF000000, a));
  EXPECT_PX(f, 29, 40, Mix(0xFF0000FF, 0xFF000000, a));
  EXPECT_PX(f, 9, 20, Mix(0xFF0000FF, 0xFF000000, a));
  // The sub-rectangle copied to (700, 600) of the picture.
  EXPECT_PX(f, 500, 20, 0xFFFF0000);
  EXPECT_PX(f, 519, 39, 0xFFFF0000);
  // The clipped copy: the frame's corner at (900, 900).
  EXPECT_PX(f, 505, 105, 0xFF0000FF);
}

TEST_F(RenderGL, SurfacesCopyOpaqueAndUnscaled) {
  auto* s = Keep(new LunaSurface);
  s->width = 32;
  s->height = 16;
  s->texels.resize(32 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) s->texels[y * 32 + x] = 0x00000000u | (uint32_t(x * 8) << 16) | uint32_t(y * 16);
  ASSERT_EQ(LunaBeginScene(), 1);
  LunaClearScreen(0xFF00FF00);
  s->CopyToRenderTarget(100, 50, 4, 2, 10, 8);
  // Partly off the frame on both sides, and partly off the surface.
  s->CopyToRenderTarget(-3, -2, 0, 0, 32, 16);
  s->CopyToRenderTarget(630, 470, 0, 0, 32, 16);
  s->CopyToRenderTarget(200, 200, 28, 12, 10, 10);
  LunaPresent();
  std::vector<uint32_t> f = LunaReadFrame();
  auto texel = [&](int x, int y) { return 0xFF000000u | s->texels[y * 32 + x]; };
  EXPECT_PX(f, 100, 50, texel(4, 2));
  EXPECT_PX(f, 109, 57, texel(13, 9));
  EXPECT_PX(f, 110, 57, 0xFF00FF00);
  EXPECT_PX(f, 109, 58, 0xFF00FF00);
  EXPECT_PX(f, 0, 0, texel(3, 2));
  EXPECT_PX(f, 639, 479, texel(9, 9));
  EXPECT_PX(f, 203, 203, texel(31, 15));
  EXPECT_PX(f, 204, 203, 0xFF00FF00);
}

// ---------------------------------------------------------------- 3D

// Direct3D-style row-vector matrices, built here so that the backend is
// checked against the conventions, not against the camera code.
void PerspectiveLH(float m[16], float fovY, float aspect, float zn, float zf) {
  float ys = 1.0f / std::tan(fovY / 2), xs = ys / aspect;
  float q = zf / (zf - zn);
  const float v[16] = {xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, q, 1, 0, 0, -zn * q, 0};
  std::memcpy(m, v, sizeof v);
}

void TranslationRow(float m[16], float x, float y, float z) {
  const float v[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
  std::memcpy(m, v, sizeof v);
}

LunaVertex V(float x, float y, float z, float u, float v, uint32_t colour) {
  return LunaVertex{x, y, z, 0, 0, -1, u, v, colour};
}

// A rectangle in the plane z, corners (x0, y1) top left to (x1, y0), as two
// triangles wound clockwise when seen from -z (Direct3D's front).
void AddRect(LunaMesh& m, float x0, float y0, float x1, float y1, float z, uint32_t colour, uint32_t material = 0,
             float u0 = 0, float u1 = 1) {
  uint32_t base = uint32_t(m.vertices.size());
  m.vertices.push_back(V(x0, y1, z, u0, 0, colour));
  m.vertices.push_back(V(x1, y1, z, u1, 0, colour));
  m.vertices.push_back(V(x1, y0, z, u1, 1, colour));
  m.vertices.push_back(V(x0, y0, z, u0, 1, colour));
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
  m.triangleMaterial.push_back(material);
  m.triangleMaterial.push_back(material);
}

class RenderGL3D : public RenderGL {
 protected:
  void SetUp() override {
    RenderGL::SetUp();
    if (IsSkipped()) return;
    kit::RenderState& rs = kit::GetRenderState();
    // Eye at (0, 0, -10) looking along +z; 90 degrees high, 4:3. A point
    // (x, y, 0) lands on screen at (320 + 24x, 240 - 24y).
    PerspectiveLH(rs.projection, 3.14159265f / 2, 4.0f / 3, 1, 100);
    TranslationRow(rs.view, 0, 0, 10);
    rs.blend = LUNA_BLEND_ALPHA;
    LunaMaterial plain;
    mesh_.materials.push_back(plain);
  }
  void Render(LunaMesh& mesh, const float* world = kIdentity) { kit::Video().RenderMesh(nullptr, &mesh, world); }
  LunaMesh mesh_;
};

TEST_F(RenderGL3D, PerspectiveDepthCullingAndUpIsUp) {
  kit::RenderState& rs = kit::GetRenderState();
  ASSERT_EQ(LunaBeginScene(), 1);
  LunaClearScreen(0xFF111111);
  LunaClearDepth(1.0f);

  // Upper half red, lower half blue: world y up is screen up.
  AddRect(mesh_, -2, 0, 2, 1, 0, 0xFFFF0000);
  AddRect(mesh_, -2, -1, 2, 0, 0, 0xFF0000FF);
  rs.zEnable = rs.zWrite = true;
  Render(mesh_);

  // Drawn later but farther: hidden by the depth test where they overlap.
  LunaMesh behind;
  behind.materials.push_back(LunaMaterial());
  AddRect(behind, -1, -1, 5, 1, 5, 0xFF00FF00);
  Render(behind);

  // Without the depth test a farther rectangle drawn later paints over.
  rs.zEnable = rs.zWrite = false;
  LunaMesh over;
  over.materials.push_back(LunaMaterial());
  AddRect(over, -7, 2, -5, 4, 0, 0xFFFF00FF);
  AddRect(over, -10, 4, -8, 5.5f, 5, 0xFFFFFF00);
  Render(over);

  // Culling: clockwise fronts survive the default (3), die under 2; a
  // world matrix moves the copies.
  float world[16];
  LunaMesh front;
  front.materials.push_back(LunaMaterial());
  AddRect(front, -0.5f, -0.5f, 0.5f, 0.5f, 0, 0xFFFFFFFF);
  rs.cullMode = 3;
  TranslationRow(world, 5, -4, 0);
  Render(front, world);
  rs.cullMode = 2;
  TranslationRow(world, 7, -4, 0);
  Render(front, world);
  rs.cullMode = 1;
  TranslationRow(world, 9, -4, 0);
  Render(front, world);

  // Wireframe leaves the inside empty.
  rs.fillMode = 2;
  LunaMesh wire;
  wire.materials.push_back(LunaMaterial());
  AddRect(wire, -9, -5, -7, -3, 0, 0xFFFFFFFF);
  Render(wire);
  rs.fillMode = 3;

  // Broken meshes draw what they can and never read past their vertices.
  LunaMesh broken;
  AddRect(broken, -9, 3, -8, 4, 0, 0xFF00FFFF, 7);
  broken.indices.push_back(999);
  broken.indices.push_back(0);
  broken.indices.push_back(1);
  broken.indices.push_back(2);  // a stray index without its triangle
  broken.triangleMaterial.clear();
  Render(broken);
  LunaPresent();

  std::vector<uint32_t> f = LunaReadFrame();
  WriteArtifact(f, "render_gl_3d.png");
  EXPECT_PX(f, 300, 230, 0xFFFF0000);  // world (-0.8, 0.4)
  EXPECT_PX(f, 300, 250, 0xFF0000FF);  // world (-0.8, -0.4)
  // The near rectangle covers x 272..367; the far one (z 5, eye distance
  // 15) lands at 320 + 16x, so x 304..399.
  EXPECT_PX(f, 330, 230, 0xFFFF0000);
  EXPECT_PX(f, 372, 240, 0xFF00FF00);
  EXPECT_PX(f, 396, 240, 0xFF00FF00);
  EXPECT_PX(f, 404, 240, 0xFF111111);
  // No depth test: the far yellow over the near magenta where they meet.
  EXPECT_PX(f, 175, 165, 0xFFFFFF00);
  EXPECT_PX(f, 155, 185, 0xFFFF00FF);
  // Culling: mode 3 keeps the front, mode 2 removes it, mode 1 keeps it.
  EXPECT_PX(f, 440, 336, 0xFFFFFFFF);
  EXPECT_PX(f, 488, 336, 0xFF111111);
  EXPECT_PX(f, 536, 336, 0xFFFFFFFF);
  // Wireframe: an edge lit, the inside off the edges empty.
  EXPECT_TRUE(AnyNear(f, 104, 336, 0xFFFFFFFF));
  EXPECT_PX(f, 140, 320, 0xFF111111);
  EXPECT_PX(f, 116, 156, 0xFF00FFFF);
}

TEST_F(RenderGL3D, TexturesPerTriangleOffsetsAndFog) {
  kit::RenderState& rs = kit::GetRenderState();
  // Two texels: red | green.
  LunaTexture* t = Keep(LunaCreateTexture(2, 1, 1));
  t->texels = {0xFFFF0000, 0xFF00FF00};
  t->Upload();
  LunaMaterial textured;
  textured.texture = t;
  mesh_.materials.push_back(textured);  // material 1
  ASSERT_EQ(LunaBeginScene(), 1);
  LunaClearScreen(0xFF000000);
  LunaClearDepth(1.0f);
  rs.zEnable = rs.zWrite = true;

  // The left texel, modulated by the vertex colour.
  AddRect(mesh_, -8, 2, -6, 4, 0, 0xFF808080, 1, 0, 0.5f);
  // Untextured material 0: plain vertex colour.
  AddRect(mesh_, -5, 2, -3, 4, 0, 0xFF0000FF, 0);
  Render(mesh_);
  // The same rectangle with the texture shifted by half: the right texel.
  LunaMesh shifted;
  shifted.materials = mesh_.materials;
  AddRect(shifted, -2, 2, 0, 4, 0, 0xFFFFFFFF, 1, 0, 0.5f);
  shifted.offsetU = 0.5f;
  Render(shifted);
  // Texture coordinates beyond 1 repeat the picture.
  LunaMesh repeated;
  repeated.materials = mesh_.materials;
  AddRect(repeated, 1, 2, 5, 4, 0, 0xFFFFFFFF, 1, 0, 2);
  Render(repeated);

  // Fog from 5 to 15 in white: eye distance 10 is half fogged, only on
  // meshes that ask for fog, only while the render state allows it.
  LunaSetFog(5, 15, 0xFFFFFFFF);
  rs.fogEnable = true;
  LunaMesh fogged;
  fogged.materials.push_back(LunaMaterial());
  fogged.fog = LUNA_FOG_LINEAR;
  AddRect(fogged, -8, -4, -6, -2, 0, 0xFF000080);
  Render(fogged);
  LunaMesh far = fogged;
  for (LunaVertex& v : far.vertices) v.x += 4, v.z = 20;
  Render(far);
  LunaMesh unfogged = fogged;
  unfogged.fog = LUNA_FOG_NONE;
  for (LunaVertex& v : unfogged.vertices) v.x += 8;
  Render(unfogged);
  rs.fogEnable = false;
  LunaMesh off = fogged;
  for (LunaVertex& v : off.vertices) v.x += 12;
  Render(off);
  LunaPresent();

  std::vector<uint32_t> f = LunaReadFrame();
  WriteArtifact(f, "render_gl_3d_textures.png");
  auto at = [](float x, float y) { return std::pair<int, int>(int(320 + 24 * x), int(240 - 24 * y)); };
  auto [x1, y1] = at(-7, 3);
  EXPECT_PX(f, x1, y1, 0xFF800000);
  auto [x2, y2] = at(-4, 3);
  EXPECT_PX(f, x2, y2, 0xFF0000FF);
  auto [x3, y3] = at(-1, 3);
  EXPECT_PX(f, x3, y3, 0xFF00FF00);
  // Repeated twice: red, green, red, green across four world units.
  for (int i = 0; i < 4; ++i) {
    auto [x, y] = at(1.5f + i, 3);
    EXPECT_PX(f, x, y, i % 2 ? 0xFF00FF00 : 0xFFFF0000) << "repeat " << i;
  }
  auto [x4, y4] = at(-7, -3);
  EXPECT_TRUE(Near(Px(f, x4, y4), Mix(0xFF000080, 0xFFFFFFFF, 0.5f), 4)) << Hex(Px(f, x4, y4));
  // Past the fog's end: the fog colour. At z 20 the eye distance is 30.
  auto [x5, y5] = std::pair<int, int>(int(320 + 24 * (-3.0f) * 10 / 30), int(240 + 24 * 3.0f * 10 / 30));
  EXPECT_PX(f, x5, y5, 0xFFFFFFFF);
  auto [x6, y6] = at(1, -3);
  EXPECT_PX(f, x6, y6, 0xFF000080);
  auto [x7, y7] = at(5, -3);
  EXPECT_PX(f, x7, y7, 0xFF000080);
}

// The kit's own camera and box, as the stage pass draws them.
TEST_F(RenderGL, BoxUnderThePerspectiveCameraInFog) {
  LunaTexture* red = Keep(MakeFlat(4, 4, 0xFFFF0000));
  LunaCamera* camera = Keep(LunaCreateCamera());
  LunaModel* box = Keep(LunaCreateBox(2, 2, 2));
  LunaModel* turned = Keep(LunaCreateBox(2, 2, 2));
  for (LunaModel* m : {box, turned}) {
    m->SetTexture(0, red);
    m->SetLightingMode(LUNA_LIGHTING_NONE);
    m->SetMaterialColour(1, 1, 1, 1);
    m->SetFogMode(LUNA_FOG_LINEAR);
    m->BakeLighting();
    m->BuildShader();
  }
  ASSERT_EQ(LunaBeginScene(), 1);
  LunaClearScreen(0xFF111111);
  LunaClearDepth(1.0f);
  LunaVector3 eye{0, 0, -10}, at{0, 0, 0};
  camera->SetPerspective(45, 1, 1200, 0);
  camera->ResetTransform();
  camera->LookAt(&eye, &at, nullptr);
  camera->UpdateView();
  camera->Apply();
  LunaSetFog(5, 15, 0xFFFFFFFF);
  LunaSetRenderState(D3DRS_ZENABLE, 1);
  LunaSetRenderState(D3DRS_ZWRITEENABLE, 1);
  LunaSetRenderState(D3DRS_FOGENABLE, 1);
  // Direct3D's default culling keeps the faces turned to the camera.
  LunaSetRenderState(D3DRS_CULLMODE, 3);
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  box->ResetTransform();
  box->SetPosition(0, 0, 0);
  box->UpdateTransform();
  box->Render();
  turned->ResetTransform();
  turned->Heading(LunaDegreeToAngle(30));
  turned->Pitch(LunaDegreeToAngle(20));
  turned->SetPosition(-4, 1, 2);
  turned->UpdateTransform();
  turned->Render();
  LunaSetRenderState(D3DRS_FOGENABLE, 0);
  LunaPresent();

  std::vector<uint32_t> f = LunaReadFrame();
  WriteArtifact(f, "render_gl_box.png");
  // The near face (eye distance 9) is 0.6 red, 0.4 fog; the far face at
  // distance 11 would be 0.4 red.
  EXPECT_TRUE(Near(Px(f, 320, 240), Mix(0xFFFF0000, 0xFFFFFFFF, 0.6f), 4)) << Hex(Px(f, 320, 240));
  // Half a side at distance 9 through 45 degrees: about 64 pixels.
  EXPECT_TRUE(Near(Px(f, 380, 300), Px(f, 320, 240), 4));
  EXPECT_PX(f, 390, 240, 0xFF111111);
  EXPECT_PX(f, 320, 310, 0xFF111111);
  EXPECT_NE(Px(f, 170, 200) & 0xFFFFFF, 0x111111u);
}

}  // namespace
