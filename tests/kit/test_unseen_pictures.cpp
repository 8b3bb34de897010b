// Pictures made while drawing is unseen (null video, draw log off) take their
// size from the pack at once and their texels only when something needs
// them: the draw log turned on, a fill, text drawn into them. The texels
// must then be what a picture loaded with the log on holds, and a pack that
// is cut short, hostile or gone by then must leave the picture empty, as a
// load that failed at once does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/packs/pack_writer.h"
#include "kit/kit_internal.h"

namespace fs = std::filesystem;

namespace {

class UnseenPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velkyra-unseen-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    LunaEnableDrawLog(false);
    ASSERT_EQ(LunaDrawingSeen(), 0);
  }
  void TearDown() override {
    LunaEnableDrawLog(false);
    LunaClearDrawLog();
    fs::remove_all(dir_);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  // The picture as a load with drawing seen gives it.
  static LunaTexture* Seen(const std::string& pack, const char* entry, int32_t alpha) {
    LunaEnableDrawLog(true);
    LunaTexture* t = LunaCreateTextureFromPack(pack.c_str(), entry, alpha);
    LunaEnableDrawLog(false);
    return t;
  }
  fs::path dir_;
};

std::vector<uint32_t> Pattern(size_t n, uint32_t seed) {
  std::vector<uint32_t> argb(n);
  for (size_t i = 0; i < n; ++i) argb[i] = (i % 5 == 0) ? 0u : uint32_t(seed * 2654435761u ^ (i * 40503u)) | 0x11u;
  return argb;
}

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(uint8_t(v >> (8 * i)));
}

// A pack's magic and then bytes.
std::vector<uint8_t> Packed(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> out;
  out.reserve(8 + bytes.size());
  for (char c : {'L', 'A', 'G', '\0', '\0', '\0', '\0', '\0'}) out.push_back(uint8_t(c));
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

// A pack of one head and whatever data follows it.
std::vector<uint8_t> RawPack(const char* name, uint32_t w, uint32_t h, uint32_t format, uint32_t size,
                             const std::vector<uint8_t>& data) {
  std::vector<uint8_t> head(16, 0);
  std::memcpy(head.data(), name, std::min<size_t>(std::strlen(name), 16));
  PutU32(&head, w);
  PutU32(&head, h);
  PutU32(&head, format);
  PutU32(&head, size);
  head.insert(head.end(), data.begin(), data.end());
  return Packed(head);
}

}  // namespace

// Every format, with and without alpha, and a picture drawn unseen before the
// log is on: the size at once, the texels of a seen load once the log is on.
TEST_F(UnseenPictures, TexelsAreTheSeenLoadsOnceTheLogIsOn) {
  std::vector<LagWriteEntry> entries;
  for (uint32_t format = 0; format < 8; ++format)
    entries.push_back({"pic" + std::to_string(format), 7, 5, format, Pattern(35, format + 1)});
  const std::string pack = Path("all.dat");
  ASSERT_TRUE(WriteLagPack(pack, entries));
  for (const LagWriteEntry& e : entries) {
    for (int32_t alpha : {0, 1}) {
      SCOPED_TRACE(e.name + (alpha ? " alpha" : " opaque"));
      LunaTexture* seen = Seen(pack, e.name.c_str(), alpha);
      ASSERT_EQ(seen->texels.size(), 35u);
      LunaTexture* unseen = LunaCreateTextureFromPack(pack.c_str(), e.name.c_str(), alpha);
      EXPECT_EQ(unseen->width, 7);
      EXPECT_EQ(unseen->height, 5);
      EXPECT_TRUE(unseen->texels.empty());
      EXPECT_TRUE(unseen->dirty);
      unseen->Draw(nullptr, 0, nullptr, 0xFFFFFFFF, LUNA_BLEND_ALPHA);
      EXPECT_FALSE(unseen->dirty);
      LunaEnableDrawLog(true);
      EXPECT_EQ(unseen->texels, seen->texels);
      EXPECT_FALSE(unseen->dirty);
      LunaEnableDrawLog(false);
      unseen->Release();
      seen->Release();
    }
  }
}

// Missing and unusable entries are empty at once, as before; what goes wrong
// only when the texels are read leaves the picture empty then; a pack cut
// short at load time gives what a seen load gives.
TEST_F(UnseenPictures, BadPacksGiveEmptyPicturesWhenTheTexelsAreRead) {
  const std::vector<uint32_t> argb = Pattern(16, 3);
  LagWriteEntry good{"pic", 4, 4, LAG_BGRA8_LZSS, argb};
  std::vector<uint8_t> encoded;
  ASSERT_TRUE(EncodeLagEntry(good, &encoded));
  const std::vector<uint8_t> code(encoded.begin() + 32, encoded.end());

  struct AtLoad {
    const char* what;
    std::vector<uint8_t> bytes;
    bool empty;
  };
  const AtLoad atLoad[] = {
      {"no such entry", RawPack("other", 4, 4, 5, uint32_t(code.size()), code), true},
      {"format 8", RawPack("pic", 4, 4, 8, 64, std::vector<uint8_t>(64)), true},
      {"zero wide", RawPack("pic", 0, 4, 1, 0, {}), true},
      {"1 GiB in a tiny file", RawPack("pic", 16384, 16384, 1, 4, {1, 2, 3, 4}), true},
      {"more than its code can hold", RawPack("pic", 4096, 4096, 5, 5, {0x00, 0xF0, 0xFF, 0xF0, 0xFF}), true},
      {"code cut short", RawPack("pic", 4, 4, 5, uint32_t(code.size()), {code.begin(), code.begin() + 9}), false},
      {"plain data cut short", RawPack("pic", 4, 4, 1, 64, std::vector<uint8_t>(30, 0x7F)), false},
      {"not a pack", {'L', 'A'}, true},
  };
  for (const AtLoad& c : atLoad) {
    SCOPED_TRACE(c.what);
    const std::string pack = Path("bad.dat");
    ASSERT_TRUE(WriteWholeFile(pack, c.bytes));
    LunaTexture* seen = Seen(pack, "pic", 1);
    LunaTexture* unseen = LunaCreateTextureFromPack(pack.c_str(), "pic", 1);
    EXPECT_EQ(seen->Empty(), c.empty);
    EXPECT_EQ(unseen->width, seen->width);
    EXPECT_EQ(unseen->height, seen->height);
    LunaEnableDrawLog(true);
    EXPECT_EQ(unseen->texels, seen->texels);
    LunaEnableDrawLog(false);
    unseen->Release();
    seen->Release();
  }

  // The pack changes between the load and the first read of the texels.
  struct Later {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> texels;  // none: the picture is left empty
  };
  const Later later[] = {
      {"cut to its head", Packed({encoded.begin(), encoded.begin() + 32}), {}},
      {"cut inside the head", Packed({encoded.begin(), encoded.begin() + 20}), {}},
      {"another size", RawPack("pic", 2, 8, 1, 64, std::vector<uint8_t>(64, 1)), {}},
      {"not a pack", {'L', 'A', 'G'}, {}},
      {"a hostile head", RawPack("pic", 4, 4, 5, 0xFFFFFFFF, {0x00, 0xF0}), std::vector<uint32_t>(16, 0u)},
      {"same picture, written again", Packed(encoded), argb},
  };
  for (const Later& c : later) {
    SCOPED_TRACE(c.what);
    const std::string pack = Path("changing.dat");
    ASSERT_TRUE(WriteWholeFile(pack, Packed(encoded)));
    LunaTexture* unseen = LunaCreateTextureFromPack(pack.c_str(), "pic", 1);
    ASSERT_EQ(unseen->width, 4);
    ASSERT_TRUE(WriteWholeFile(pack, c.bytes));
    LunaEnableDrawLog(true);
    EXPECT_EQ(unseen->Empty(), c.texels.empty());
    EXPECT_EQ(unseen->texels, c.texels);
    LunaEnableDrawLog(false);
    unseen->Release();
    fs::remove(pack);
  }
  // And gone altogether.
  const std::string pack = Path("gone.dat");
  ASSERT_TRUE(WriteWholeFile(pack, Packed(encoded)));
  LunaTexture* unseen = LunaCreateTextureFromPack(pack.c_str(), "pic", 1);
  fs::remove(pack);
  unseen->Fill(0);  // a fill needs no pack
  LunaTexture* other = LunaCreateTextureFromPack(Path("none.dat").c_str(), "pic", 1);
  EXPECT_TRUE(other->Empty());
  ASSERT_TRUE(WriteWholeFile(pack, Packed(encoded)));
  LunaTexture* third = LunaCreateTextureFromPack(pack.c_str(), "pic", 1);
  fs::remove(pack);
  LunaEnableDrawLog(true);
  EXPECT_EQ(unseen->texels, std::vector<uint32_t>(16, 0u));
  EXPECT_TRUE(third->Empty());
  EXPECT_TRUE(third->texels.empty());
  LunaEnableDrawLog(false);
  unseen->Release();
  other->Release();
  third->Release();
}

// Blank pictures and fills: the colour every texel gets, unseen or seen, and
// a fill of a pack picture not yet read wins over the pack.
TEST_F(UnseenPictures, BlankPicturesAndFillsKeepTheirColour) {
  const std::string pack = Path("fill.dat");
  ASSERT_TRUE(WriteLagPack(pack, {{"pic", 3, 2, LAG_BGRA8_LZSS, Pattern(6, 9)}}));
  LunaTexture* opaque = LunaCreateTexture(3, 2, 0);
  LunaTexture* clear = LunaCreateTexture(3, 2, 1);
  LunaTexture* filled = LunaCreateTexture(3, 2, 1);
  LunaTexture* picture = LunaCreateTextureFromPack(pack.c_str(), "pic", 0);
  LunaTexture* none = LunaCreateTexture(0, 5, 1);
  filled->Fill(0x80FF0000u);
  picture->Fill(0x12345678u);
  EXPECT_TRUE(picture->dirty);
  LunaEnableDrawLog(true);
  EXPECT_EQ(opaque->texels, std::vector<uint32_t>(6, 0xFF000000u));
  EXPECT_EQ(clear->texels, std::vector<uint32_t>(6, 0u));
  EXPECT_EQ(filled->texels, std::vector<uint32_t>(6, 0x80FF0000u));
  EXPECT_EQ(picture->texels, std::vector<uint32_t>(6, 0x12345678u));
  EXPECT_TRUE(none->Empty());
  // Seen, a fill writes the texels there are.
  filled->Fill(0x01020304u);
  EXPECT_EQ(filled->texels, std::vector<uint32_t>(6, 0x01020304u));
  LunaEnableDrawLog(false);
  for (LunaTexture* t : {opaque, clear, filled, picture, none}) t->Release();
}

// A picture freed before its texels were read is forgotten: one made later
// in its place, seen or not, is not taken for it.
TEST_F(UnseenPictures, FreedPicturesAreForgotten) {
  const std::string pack = Path("freed.dat");
  ASSERT_TRUE(WriteLagPack(pack, {{"pic", 2, 2, LAG_BGRA8, Pattern(4, 5)}}));
  for (int i = 0; i < 50; ++i) {
    LunaTexture* unseen = LunaCreateTextureFromPack(pack.c_str(), "pic", 1);
    unseen->Release();
    LunaTexture* blank = LunaCreateTexture(2, 2, 0);
    LunaEnableDrawLog(true);
    EXPECT_EQ(blank->texels, std::vector<uint32_t>(4, 0xFF000000u));
    LunaTexture* seen = LunaCreateTextureFromPack(pack.c_str(), "pic", 1);
    EXPECT_EQ(seen->texels, Pattern(4, 5));
    LunaEnableDrawLog(false);
    blank->Release();
    seen->Release();
  }
}

// Text drawn into a picture not yet read writes over its texels: a pack
// picture and a blank one end as they would had they been read at once.
TEST_F(UnseenPictures, TextIntoAPictureReadsItFirst) {
  const std::string pack = Path("text.dat");
  ASSERT_TRUE(WriteLagPack(pack, {{"pic", 64, 32, LAG_ARGB4444_LZSS, Pattern(64 * 32, 4)}}));
  LunaFont* font = LunaCreateFont("ＭＳ ゴシック", 14, 0, 0);
  if (!font->Begin()) {
    font->Release();
    GTEST_SKIP() << "no font here";
  }
  const auto write = [&](LunaTexture* t) {
    font->SetTarget(LUNA_FONT_TARGET_TEXTURE, t);
    font->DrawText(2, 3, 0xFFFFFF00u, "Ab");
  };
  LunaEnableDrawLog(true);
  LunaTexture* seen[] = {LunaCreateTextureFromPack(pack.c_str(), "pic", 0), LunaCreateTexture(64, 32, 1)};
  LunaEnableDrawLog(false);
  LunaTexture* unseen[] = {LunaCreateTextureFromPack(pack.c_str(), "pic", 0), LunaCreateTexture(64, 32, 1)};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(unseen[i]->texels.empty());
    write(unseen[i]);
    write(seen[i]);
    EXPECT_EQ(unseen[i]->texels.size(), 64u * 32u);
    EXPECT_EQ(unseen[i]->texels, seen[i]->texels);
    EXPECT_NE(std::count(seen[i]->texels.begin(), seen[i]->texels.end(), 0xFFFFFF00u), 0);
    unseen[i]->Release();
    seen[i]->Release();
  }
  font->End();
  font->Release();
}
