/*
 * Rasterises short strings with the kit's fonts and judges the pixels by their alpha, so cell
 * sizes, colour, line breaks, weight and slant are checked without reference pictures. FontTest
 * makes the fonts and releases them after each test; a font must be opened before it draws.
 * Measure reduces an image, or a band of its rows, to a Coverage that the tests compare. The last
 * test needs no font and converts text between Shift-JIS and UTF-8.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kit/kit_internal.h"

namespace {

// "ＭＳ ゴシック" as the game's Shift-JIS bytes and as UTF-8.
const char kFaceSjis[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
const char kFaceUtf8[] = "ＭＳ ゴシック";
// "あいう" in Shift-JIS.
const char kKanaSjis[] = "\x82\xa0\x82\xa2\x82\xa4";

// The minima start huge and the maxima at -1, so the first inked pixel replaces them all; with no
// ink they keep those values and sum stays 0.
struct Coverage {
  int64_t sum = 0;
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  int partial = 0;  // pixels neither empty nor full
};

// Scans rows y0 up to but not including y1, and a negative y1 means the bottom of the image. The
// extents stay in whole-image coordinates even for a band.
Coverage Measure(const kit::TextImage& img, int y0 = 0, int y1 = -1) {
  Coverage c;
  if (y1 < 0) y1 = img.height;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < img.width; ++x) {
      uint32_t a = img.pixels[size_t(y) * img.width + x] >> 24;
      if (!a) continue;
      c.sum += a;
      c.minX = std::min(c.minX, x);
      c.maxX = std::max(c.maxX, x);
      c.minY = std::min(c.minY, y);
      c.maxY = std::max(c.maxY, y);
      if (a != 255) ++c.partial;
    }
  return c;
}

class FontTest : public ::testing::Test {
 protected:
  // Bold comes before italic here but after it in LunaCreateFont, so the two swap places in the
  // call. The fixture keeps the font for TearDown; tests must not release it themselves.
  LunaFont* Make(const char* face, int32_t height, bool bold = false, bool italic = false) {
    LunaFont* f = LunaCreateFont(face, height, italic, bold);
    made_.push_back(f);
    return f;
  }
  void TearDown() override {
    for (LunaFont* f : made_) f->Release();
  }
  std::vector<LunaFont*> made_;
};

TEST_F(FontTest, BothSpellingsOfTheGothicFaceOpenAndBadHeightsDoNot) {
  EXPECT_TRUE(kit::OpenFont(Make(kFaceSjis, 14)));
  EXPECT_TRUE(kit::OpenFont(Make(kFaceUtf8, 14)));
  // An unknown face name still opens, so only the height can fail here.
  EXPECT_TRUE(kit::OpenFont(Make("Some Other Face", 16)));
  LunaFont* zero = Make(kFaceUtf8, 0);
  EXPECT_FALSE(kit::OpenFont(zero));
  EXPECT_EQ(zero->handle, nullptr);
  // Closing twice, or a font never opened, is harmless.
  LunaFont* f = Make(kFaceUtf8, 14);
  ASSERT_TRUE(kit::OpenFont(f));
  kit::CloseFont(f);
  kit::CloseFont(f);
  EXPECT_EQ(f->handle, nullptr);
  kit::CloseFont(Make(kFaceUtf8, 14));
}

TEST_F(FontTest, TextHasTheGothicCellSizes) {
  // Height, ASCII advance and kana advance of the Japanese gothic the layouts expect.
  struct Case {
    // ASCII cells are half as wide as the font is high and kana cells as wide: at 14, ten letters
    // take 70 pixels and three kana 42.
    int32_t height, ascii, kana;
  } cases[] = {{14, 7, 14}, {16, 8, 16}, {24, 12, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    LunaFont* f = Make(kFaceSjis, c.height);
    ASSERT_TRUE(kit::OpenFont(f));
    kit::TextImage ascii = kit::RasteriseText(f, "ABCDEFGHIJ", 0xFFFFFFFF, true);
    EXPECT_EQ(ascii.width, 10 * c.ascii);
    EXPECT_EQ(ascii.height, c.height);
    kit::TextImage kana = kit::RasteriseText(f, LunaSjisToUtf8(kKanaSjis), 0xFFFFFFFF, true);
    EXPECT_EQ(kana.width, 3 * c.kana);
    EXPECT_EQ(kana.height, c.height);
    Coverage k = Measure(kana);
    EXPECT_GT(k.sum, 0);
    // Ink spreads over all three cells and most of the line's height.
    EXPECT_LT(k.minX, c.kana / 2);
    // At height 14 the ink must begin left of column 7 and reach beyond column 35, the middles of
    // the first and third cells.
    EXPECT_GT(k.maxX, 2 * c.kana + c.kana / 2);
    EXPECT_GT(k.maxY - k.minY, c.height / 2);
  }
}

TEST_F(FontTest, ColourAndSmoothing) {
  LunaFont* f = Make(kFaceUtf8, 14);
  ASSERT_TRUE(kit::OpenFont(f));
  const std::string text = LunaSjisToUtf8(kKanaSjis);
  kit::TextImage smooth = kit::RasteriseText(f, text, 0xFFFF8000, true);
  kit::TextImage solid = kit::RasteriseText(f, text, 0xFFFF8000, false);
  ASSERT_EQ(smooth.pixels.size(), size_t(smooth.width) * smooth.height);
  ASSERT_EQ(solid.width, smooth.width);
  EXPECT_GT(Measure(smooth).partial, 0);
  EXPECT_EQ(Measure(solid).partial, 0);
  EXPECT_GT(Measure(solid).sum, 0);
  // Holds for empty pixels too: the colour is written everywhere and only alpha carries the shape.
  for (uint32_t p : smooth.pixels) ASSERT_EQ(p & 0xFFFFFF, 0xFF8000u);

  // Alpha is coverage times the colour's alpha.
  kit::TextImage half = kit::RasteriseText(f, text, 0x80FF8000, false);
  // Unsmoothed coverage is 0 or 255, so half alpha must give exactly 0 or 0x80.
  ASSERT_EQ(half.pixels.size(), solid.pixels.size());
  for (size_t i = 0; i < half.pixels.size(); ++i) {
    uint32_t a = solid.pixels[i] >> 24;
    ASSERT_EQ(half.pixels[i] >> 24, a ? 0x80u : 0u);
  }
  kit::TextImage clear = kit::RasteriseText(f, text, 0x00FF8000, true);
  EXPECT_EQ(Measure(clear).sum, 0);
}

TEST_F(FontTest, NewlineStartsASecondLine) {
  LunaFont* f = Make(kFaceSjis, 14);
  ASSERT_TRUE(kit::OpenFont(f));
  // "あい\nABCDEFGH": the second line is the wider one.
  std::string text = LunaSjisToUtf8("\x82\xa0\x82\xa2\nABCDEFGH");
  kit::TextImage img = kit::RasteriseText(f, text, 0xFFFFFFFF, true);
  EXPECT_EQ(img.width, 8 * 7);
  EXPECT_EQ(img.height, 2 * 14);
  // Rows 0 to 13 are the first line and rows 14 to 27 the second.
  Coverage top = Measure(img, 0, 14), bottom = Measure(img, 14, 28);
  EXPECT_GT(top.sum, 0);
  EXPECT_GT(bottom.sum, 0);
  EXPECT_LT(top.maxX, 28);        // two kana
  EXPECT_GT(bottom.maxX, 6 * 7);  // eight letters

  // An empty line still takes its height; empty text gives an empty image.
  kit::TextImage gap = kit::RasteriseText(f, "A\n\nB", 0xFFFFFFFF, true);
  EXPECT_EQ(gap.height, 3 * 14);
  EXPECT_EQ(Measure(gap, 14, 28).sum, 0);
  EXPECT_GT(Measure(gap, 28, 42).sum, 0);
  kit::TextImage none = kit::RasteriseText(f, "", 0xFFFFFFFF, true);
  EXPECT_EQ(none.width * none.height, 0);
  EXPECT_TRUE(none.pixels.empty());
}

TEST_F(FontTest, BoldIsHeavierItalicLeans) {
  LunaFont* plain = Make(kFaceUtf8, 14);
  LunaFont* bold = Make(kFaceUtf8, 14, true);
  ASSERT_TRUE(kit::OpenFont(plain));
  ASSERT_TRUE(kit::OpenFont(bold));
  const std::string text = "Hello " + LunaSjisToUtf8(kKanaSjis);
  kit::TextImage a = kit::RasteriseText(plain, text, 0xFFFFFFFF, true);
  kit::TextImage b = kit::RasteriseText(bold, text, 0xFFFFFFFF, true);
  EXPECT_GE(b.width, a.width);
  // Bold must lay down over a tenth more ink, not merely differ.
  EXPECT_GT(Measure(b).sum, Measure(a).sum * 11 / 10);

  // In italics the top of "I" leans further right of its foot than upright.
  LunaFont* italic = Make(kFaceUtf8, 24, false, true);
  LunaFont* upright = Make(kFaceUtf8, 24);
  ASSERT_TRUE(kit::OpenFont(italic));
  ASSERT_TRUE(kit::OpenFont(upright));
  // Compares the top three inked rows with the bottom three; maxY is inclusive, hence the + 1.
  // minX + maxX is twice a band's centre, so the margin of 4 below means two pixels of extra lean.
  auto lean = [](const kit::TextImage& img) {
    Coverage c = Measure(img);
    Coverage top = Measure(img, c.minY, c.minY + 3), foot = Measure(img, c.maxY - 2, c.maxY + 1);
    return (top.minX + top.maxX) - (foot.minX + foot.maxX);
  };
  EXPECT_GT(lean(kit::RasteriseText(italic, "I", 0xFFFFFFFF, true)),
            lean(kit::RasteriseText(upright, "I", 0xFFFFFFFF, true)) + 4);
}

TEST_F(FontTest, UnopenedFontDrawsNothing) {
  LunaFont* f = Make(kFaceUtf8, 14);
  kit::TextImage img = kit::RasteriseText(f, "ABC", 0xFFFFFFFF, true);
  EXPECT_TRUE(img.pixels.empty());
  EXPECT_TRUE(kit::RasteriseText(nullptr, "ABC", 0xFFFFFFFF, true).pixels.empty());
}

// Text in both directions: ASCII, every byte of it, stays as it is (pack
// paths keep their backslashes), the rest converts, and a cut-off sequence
// gives one replacement.
TEST(TextConversion, AsciiStaysAndTheRestConverts) {
  std::string ascii;
  // Starts at 1 because a zero byte would end the C string.
  for (int c = 1; c < 128; ++c) ascii += char(c);
  EXPECT_EQ(LunaSjisToUtf8(ascii.c_str()), ascii);
  EXPECT_EQ(LunaUtf8ToSjis(ascii.c_str()), ascii);
  struct Case {
    const char* sjis;
    const char* utf8;
  };
  // The literal is split before "b" because a hex escape takes in every hex digit that follows,
  // and b is one.
  const Case cases[] = {
      {"", ""},
      {"gf\\system.dat", "gf\\system.dat"},
      {kFaceSjis, kFaceUtf8},
      {"a\x82\xa0"
       "b",
       "a\xE3\x81\x82"
       "b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LunaSjisToUtf8(c.sjis), c.utf8) << c.sjis;
    EXPECT_EQ(LunaUtf8ToSjis(c.utf8), c.sjis) << c.utf8;
  }
  // The lone lead byte becomes U+FFFD, which is EF BF BD in UTF-8.
  EXPECT_EQ(LunaSjisToUtf8("ab\x82"), "ab\xEF\xBF\xBD");
  // Shift-JIS has no U+FFFD, so question marks stand in: two for these two leftover bytes.
  EXPECT_EQ(LunaUtf8ToSjis("ab\xE3\x81"), "ab??");
  EXPECT_EQ(LunaSjisToUtf8(nullptr), "");
}

}  // namespace
