// Resource bombs against the readers: packed models that claim hundreds of
// megabytes, text models of nothing but numbers or braces, sound effects
// that would grow 1,764 times when converted, an oversized replay. Each is
// built here, loads as a missing entry would (an empty model, a silent
// sound, an unreadable replay), within a second and with less than 64 MB of
// memory beyond what the test holds itself.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "core/packs/pack_writer.h"
#include "core/replay.h"
#include "kit/kit_internal.h"
#include "tests/counted_new.h"

namespace fs = std::filesystem;

namespace {

using counted::Cost;
using counted::gFailAbove;
using counted::Measure;

constexpr size_t kExtraMemory = size_t(64) << 20;
// A second in the player's build; the sanitizers' checks cost several times
// that.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSeconds = 5.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double kSeconds = 5.0;
#else
constexpr double kSeconds = 1.0;
#endif
#else
constexpr double kSeconds = 1.0;
#endif

void ExpectCheap(const Cost& c, const std::string& what) {
  EXPECT_LT(c.peak, kExtraMemory) << what << ": " << c.peak / 1024 << " KB";
  EXPECT_LT(c.seconds, kSeconds) << what;
}

class KitEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("VELKYRA_VIDEO", "null", 1);
    ASSERT_TRUE(LunaStartForTests());
  }
  void TearDown() override { LunaShutdownForTests(); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new KitEnvironment);

std::string Artifact(const std::string& name) {
  fs::create_directories(VELKYRA_ARTIFACTS);
  return std::string(VELKYRA_ARTIFACTS) + "/budget_" + std::to_string(getpid()) + "_" + name;
}

void WriteFile(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// A packed text model of MSZIP blocks that each unpack to 65,534 bytes of
// "1,1,1,...", the later ones primed with the one before, until the file
// reaches about fileSize bytes.
std::vector<char> PackedNumberBomb(size_t fileSize) {
  const std::string header = "xof 0303tzip0032";
  std::vector<char> out(header.begin(), header.end());
  for (int i = 0; i < 4; ++i) out.push_back(0);
  std::string plain;
  for (int i = 0; i < 32767; ++i) plain += "1,";
  std::vector<char> blocks[2];  // the first block, and every later one
  for (int k = 0; k < 2; ++k) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    if (k == 1) deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(plain.data()) + plain.size() - 32768, 32768);
    std::vector<char> packed(deflateBound(&z, uLong(plain.size())) + 16);
    z.next_in = reinterpret_cast<Bytef*>(plain.data());
    z.avail_in = uInt(plain.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = uInt(packed.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    packed.resize(z.total_out);
    deflateEnd(&z);
    const uint16_t stored = uint16_t(packed.size() + 2);
    std::vector<char>& b = blocks[k];
    b = {char(plain.size() & 0xFF), char(plain.size() >> 8), char(stored & 0xFF), char(stored >> 8), 'C', 'K'};
    b.insert(b.end(), packed.begin(), packed.end());
  }
  out.insert(out.end(), blocks[0].begin(), blocks[0].end());
  while (out.size() + blocks[1].size() <= fileSize) out.insert(out.end(), blocks[1].begin(), blocks[1].end());
  return out;
}

std::vector<char> TextModel(const std::string& body) {
  std::string s = "xof 0303txt 0032\n" + body;
  return std::vector<char>(s.begin(), s.end());
}

std::string Repeat(const std::string& unit, size_t bytes) {
  std::string s;
  s.reserve(bytes + unit.size());
  while (s.size() < bytes) s += unit;
  return s;
}

TEST(LoadBudgets, ModelBombsLoadEmptyQuicklyAndSmall) {
  const struct {
    const char* name;
    std::vector<char> bytes;
  } bombs[] = {
      // About 340 MB and 33 MB claimed: refused from the block heads.
      {"packed_352k.x", PackedNumberBomb(352 * 1024)},
      {"packed_35k.x", PackedNumberBomb(35 * 1024)},
      // Within the size budget, so tokenised: one run of numbers, no objects.
      {"numbers.x", TextModel(Repeat("1,", 16 << 20))},
      {"numbers_spaced.x", TextModel(Repeat("1 ; -2.5 , // c\n", 16 << 20))},
      // More objects, or more tokens, than any model has.
      {"braces.x", TextModel(Repeat("{}", 8 << 20))},
      {"separators.x", TextModel("Frame {" + Repeat(";", 8 << 20) + "}")},
      // Beyond any model's size, as stored.
      {"huge.x", TextModel(Repeat("1,", 80 << 20))},
  };
  for (const auto& b : bombs) {
    const std::string path = Artifact(b.name);
    WriteFile(path, b.bytes);
    LunaModel* m = nullptr;
    const Cost c = Measure([&] { m = LunaCreateModelFromX(path.c_str()); });
    ASSERT_NE(m, nullptr) << b.name;
    EXPECT_TRUE(m->meshes.empty()) << b.name;
    ExpectCheap(c, b.name);
    m->Release();
    fs::remove(path);
  }
}

// The budgets leave real models alone: a mesh in a big packed file, and
// the same mesh after a long run of comments, load whole.
TEST(LoadBudgets, ModelsWithinTheBudgetsStillLoad) {
  const std::string mesh =
      "Mesh m { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; "
      "Material { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; } } }\n";
  const std::string path = Artifact("real.x");
  WriteFile(path, TextModel(Repeat("// padding line of a comment\n", 8 << 20) + mesh));
  LunaModel* m = nullptr;
  const Cost c = Measure([&] { m = LunaCreateModelFromX(path.c_str()); });
  ASSERT_EQ(m->meshes.size(), 1u);
  EXPECT_EQ(m->meshes[0].indices.size(), 3u);
  ExpectCheap(c, "real");
  m->Release();
  fs::remove(path);
}

kit::Settings WithDevice() {
  kit::Settings s;
  s.nullAudio = false;
  return s;
}

// Memory that runs out in the middle of a load gives what a missing entry
// gives: an empty model, a silent sound.
TEST(LoadBudgets, AllocationFailuresOnTheLoadPathGiveMissingEntries) {
  std::string vertices, faces;
  const int n = 100000;
  for (int i = 0; i < n; ++i) vertices += std::to_string(i) + ";0;0;" + (i + 1 < n ? "," : ";");
  for (int i = 0; i + 2 < n; i += 3)
    faces += "3;" + std::to_string(i) + "," + std::to_string(i + 1) + "," + std::to_string(i + 2) + ";" +
             (i + 5 < n ? "," : ";");
  const std::string path = Artifact("big_mesh.x");
  WriteFile(path, TextModel("Mesh m { " + std::to_string(n) + "; " + vertices + " " + std::to_string(n / 3) + "; " +
                            faces + " }"));
  LunaModel* whole = LunaCreateModelFromX(path.c_str());
  ASSERT_EQ(whole->meshes.size(), 1u);
  whole->Release();

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  kit::StartSound(WithDevice());
  LsdWaveFormat f{1, 1, 22050, 22050, 1, 8, 0};
  const std::string pack = Artifact("fail_se.dat");
  ASSERT_TRUE(WriteLsdPack(pack, {{"long", f, std::vector<uint8_t>(4 << 20, 0x80)}}));

  gFailAbove = 1 << 20;
  LunaModel* m = LunaCreateModelFromX(path.c_str());
  LunaSound* s = LunaCreateSoundFromPack(pack.c_str(), "long");
  LunaWaitSound();
  gFailAbove = SIZE_MAX;
  EXPECT_TRUE(m->meshes.empty());
  m->Release();
  LunaPlaySound(s, 1);
  LunaWaitSound();
  EXPECT_EQ(LunaIsSoundPlaying(s), 0);
  LunaReleaseSound(s);
  LunaWaitSound();
  kit::StopSound();
  fs::remove(path);
  fs::remove(pack);
}

// A picture made unseen holds no texels until they are needed; when memory
// has run out by then, it is left empty, as a load that ran out at once is.
TEST(LoadBudgets, PicturesReadLaterOutOfMemoryAreEmpty) {
  const std::string pack = Artifact("pictures.dat");
  const std::vector<uint32_t> argb(1024 * 1024, 0x11223344u);
  ASSERT_TRUE(WriteLagPack(pack, {{"big", 1024, 1024, LAG_BGRA8_LZSS, argb}}));
  LunaEnableDrawLog(false);
  LunaTexture* unseen = nullptr;
  const Cost load = Measure([&] { unseen = LunaCreateTextureFromPack(pack.c_str(), "big", 1); });
  EXPECT_LT(load.peak, size_t(1) << 20);
  EXPECT_EQ(unseen->width, 1024);
  gFailAbove = 1 << 20;
  LunaEnableDrawLog(true);  // the unseen picture's texels are read here
  LunaTexture* seen = LunaCreateTextureFromPack(pack.c_str(), "big", 1);
  gFailAbove = SIZE_MAX;
  EXPECT_TRUE(seen->Empty());
  EXPECT_TRUE(unseen->Empty());
  EXPECT_TRUE(unseen->texels.empty());
  unseen->Draw(nullptr, 0, nullptr, 0xFFFFFFFF, LUNA_BLEND_ALPHA);
  LunaEnableDrawLog(false);
  LunaClearDrawLog();
  seen->Release();
  unseen->Release();
  fs::remove(pack);
}

TEST(LoadBudgets, SoundsThatWouldGrowPastTheCapStaySilent) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  kit::StartSound(WithDevice());
  LsdWaveFormat slow{};
  slow.formatTag = 1;
  slow.channels = 1;
  slow.samplesPerSec = 100;
  slow.blockAlign = 1;
  slow.avgBytesPerSec = 100;
  slow.bitsPerSample = 8;
  LsdWaveFormat normal = slow;
  normal.samplesPerSec = 22050;
  normal.avgBytesPerSec = 22050;
  std::vector<LsdWriteEntry> entries;
  for (int i = 0; i < 4; ++i)
    entries.push_back({"bomb" + std::to_string(i), slow, std::vector<uint8_t>(1 << 20, 0x80)});
  entries.push_back({"short", normal, std::vector<uint8_t>(22050, 0x80)});
  const std::string pack = Artifact("se.dat");
  ASSERT_TRUE(WriteLsdPack(pack, entries));

  std::vector<LunaSound*> sounds;
  const Cost c = Measure([&] {
    for (const LsdWriteEntry& e : entries) sounds.push_back(LunaCreateSoundFromPack(pack.c_str(), e.name.c_str()));
    LunaWaitSound();
  });
  ExpectCheap(c, "sound pack");
  for (size_t i = 0; i < sounds.size(); ++i) {
    LunaPlaySound(sounds[i], 1);
    LunaWaitSound();
    EXPECT_EQ(LunaIsSoundPlaying(sounds[i]), i + 1 == sounds.size() ? 1 : 0) << entries[i].name;
    LunaReleaseSound(sounds[i]);
  }
  LunaWaitSound();
  kit::StopSound();
  fs::remove(pack);
}

// All converted sounds together stay within their budget: with four sounds
// of 64 MB converted a fifth is silent, a further voice of one of the four
// shares its samples and plays, and once one is released there is room again.
TEST(LoadBudgets, SoundsPastTheBudgetOfAllSoundsStaySilentUntilRoomIsMade) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  kit::StartSound(WithDevice());
  LsdWaveFormat f{1, 1, 22050, 22050, 1, 8, 0};
  // Eight bytes a stored byte: just under 64 MB each once converted.
  const size_t length = (size_t(64) << 20) / 8 - 4096;
  std::vector<LsdWriteEntry> entries;
  for (int i = 0; i < 5; ++i)
    entries.push_back({"big" + std::to_string(i), f, std::vector<uint8_t>(length, uint8_t(i))});
  const std::string pack = Artifact("all_se.dat");
  ASSERT_TRUE(WriteLsdPack(pack, entries));
  entries.clear();
  auto plays = [](LunaSound* s) {
    LunaPlaySound(s, 1);
    LunaWaitSound();
    const bool playing = LunaIsSoundPlaying(s) == 1;
    LunaStopSound(s);
    LunaWaitSound();
    return playing;
  };
  std::vector<LunaSound*> sounds;
  for (int i = 0; i < 5; ++i)
    sounds.push_back(LunaCreateSoundFromPack(pack.c_str(), ("big" + std::to_string(i)).c_str()));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(plays(sounds[i])) << i;
  EXPECT_FALSE(plays(sounds[4]));
  LunaSound* voice = LunaCreateSoundFromPack(pack.c_str(), "big1");
  EXPECT_TRUE(plays(voice));
  LunaReleaseSound(sounds[0]);
  LunaSound* again = LunaCreateSoundFromPack(pack.c_str(), "big4");
  EXPECT_TRUE(plays(again));
  for (LunaSound* s : {sounds[1], sounds[2], sounds[3], sounds[4], voice, again}) LunaReleaseSound(s);
  LunaWaitSound();
  kit::StopSound();
  fs::remove(pack);
}

TEST(LoadBudgets, OversizedReplayIsRefused) {
  const std::string path = Artifact("huge.rpl");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::vector<char> chunk(1 << 20, 0);
    for (int i = 0; i < 80; ++i) out.write(chunk.data(), std::streamsize(chunk.size()));
  }
  i32 result = 0;
  const Cost c = Measure([&] { result = ReadReplayFile(path.c_str()); });
  EXPECT_EQ(result, -1);
  ExpectCheap(c, "replay");
  fs::remove(path);
}

}  // namespace
