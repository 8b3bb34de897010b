// Packs of a million heads before their entries: empty heads, or heads of a
// million names. Every entry is still found with one walk of the heads, in
// a fraction of what a walk per lookup took (about 2 s a lookup), and the
// index stays within the readers' memory budget.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "core/packs/head_index.h"
#include "core/packs/lag.h"
#include "core/packs/lsd.h"
#include "core/packs/pack_writer.h"
#include "tests/counted_new.h"

namespace fs = std::filesystem;

namespace {


constexpr size_t kFillerHeads = 1000000;
constexpr int kEntries = 40;
constexpr size_t kMemory = size_t(64) << 20;
// Generous in the player's build; the sanitizers' checks cost several times.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSeconds = 20.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double kSeconds = 20.0;
#else
constexpr double kSeconds = 4.0;
#endif
#else
constexpr double kSeconds = 4.0;
#endif

std::string Artifact(const std::string& name) {
  fs::create_directories(VELKYRA_ARTIFACTS);
  return std::string(VELKYRA_ARTIFACTS) + "/heads_" + std::to_string(getpid()) + "_" + name;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> bytes(fs::file_size(path));
  FILE* f = fopen(path.c_str(), "rb");
  EXPECT_EQ(fread(bytes.data(), 1, bytes.size(), f), bytes.size());
  fclose(f);
  return bytes;
}

// The pack at path with filler heads put in before its entries: headBytes
// each, zero but for a name of "f" and a number when named.
void PutFillerFirst(const std::string& path, size_t magicBytes, size_t headBytes, bool named) {
  const std::vector<uint8_t> pack = ReadAll(path);
  std::vector<uint8_t> bytes(pack.begin(), pack.begin() + std::ptrdiff_t(magicBytes));
  bytes.resize(magicBytes + kFillerHeads * headBytes);
  if (named)
    for (size_t i = 0; i < kFillerHeads; ++i)
      snprintf(reinterpret_cast<char*>(bytes.data() + magicBytes + i * headBytes), 16, "f%zu", i);
  bytes.insert(bytes.end(), pack.begin() + std::ptrdiff_t(magicBytes), pack.end());
  ASSERT_TRUE(WriteWholeFile(path, bytes));
}

class PackHeads : public ::testing::TestWithParam<bool> {};

TEST_P(PackHeads, SoundPackEntriesAfterAMillionHeads) {
  const bool named = GetParam();
  const std::string pack = Artifact(named ? "named_se.dat" : "empty_se.dat");
  std::vector<LsdWriteEntry> entries;
  for (int i = 0; i < kEntries; ++i)
    entries.push_back({"se" + std::to_string(i), {1, 1, 22050, 22050, 1, 8, 0}, std::vector<uint8_t>(64, uint8_t(i))});
  ASSERT_TRUE(WriteLsdPack(pack, entries));
  PutFillerFirst(pack, 4, sizeof(LsdEntryHead), named);

  int found = 0;
  const counted::Cost load = counted::Measure([&] {
    for (const LsdWriteEntry& e : entries) {
      LsdSound sound;
      if (LoadLsdSound(pack.c_str(), e.name.c_str(), &sound) == 1 && sound.samples == e.samples) ++found;
    }
    LsdSound sound;
    EXPECT_EQ(LoadLsdSound(pack.c_str(), "missing", &sound), 0);
    EXPECT_EQ(LoadLsdSound(pack.c_str(), named ? "f999999" : "", &sound), 0) << "an empty filler head";
  });
  EXPECT_EQ(found, kEntries);
  EXPECT_LT(load.seconds, kSeconds);
  EXPECT_LT(load.peak, kMemory) << load.peak / 1024 << " KB";
  printf("note: %s sound pack, %d entries: %.2f s, %zu KB at most\n", named ? "named" : "empty", kEntries, load.seconds,
         load.peak / 1024);
  fs::remove(pack);
}

TEST_P(PackHeads, PicturePackEntriesAfterAMillionHeads) {
  const bool named = GetParam();
  const std::string pack = Artifact(named ? "named_gf.dat" : "empty_gf.dat");
  std::vector<LagWriteEntry> entries;
  for (int i = 0; i < kEntries; ++i)
    entries.push_back({"pic" + std::to_string(i), 2, 2, LAG_BGRA8, std::vector<uint32_t>(4, 0xFF000000u + i)});
  ASSERT_TRUE(WriteLagPack(pack, entries));
  PutFillerFirst(pack, 8, sizeof(LagEntryHead), named);

  int found = 0;
  const counted::Cost load = counted::Measure([&] {
    for (const LagWriteEntry& e : entries) {
      LunaImageLoader loader;
      if (loader.LoadLagImage(pack.c_str(), e.name.c_str(), nullptr) == nullptr &&
          reinterpret_cast<const uint32_t*>(loader.GetPixels())[3] == e.argb[3])
        ++found;
    }
    LunaImageLoader loader;
    EXPECT_NE(loader.LoadLagImage(pack.c_str(), "missing", nullptr), nullptr);
  });
  EXPECT_EQ(found, kEntries);
  EXPECT_LT(load.seconds, kSeconds);
  EXPECT_LT(load.peak, kMemory) << load.peak / 1024 << " KB";
  printf("note: %s picture pack, %d entries: %.2f s, %zu KB at most\n", named ? "named" : "empty", kEntries,
         load.seconds, load.peak / 1024);
  fs::remove(pack);
}

INSTANTIATE_TEST_SUITE_P(Filler, PackHeads, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Named" : "Empty"; });

// An index full before the pack's last head keeps every head up to there
// (repeated names merged to their first) and says where the rest begins.
TEST(PackHeadIndex, AFullIndexSaysWhereItsHeadsEnd) {
  const struct Case {
    const char* names;  // one letter a head, 8 bytes each after a 4-byte magic
    char wanted;
    PackHeadIndex::Found found;
    int at;  // the head's number, or where the walk goes on
  } cases[] = {
      {"abac", 'a', PackHeadIndex::Found::kAt, 0},
      {"abac", 'c', PackHeadIndex::Found::kAt, 3},
      {"abac", 'z', PackHeadIndex::Found::kAbsent, 0},
      {"abacdefg", 'c', PackHeadIndex::Found::kAt, 3},
      {"abacdefg", 'e', PackHeadIndex::Found::kBeyond, 4},
      {"abacdefg", 'z', PackHeadIndex::Found::kBeyond, 4},
      // Repeats merged make room for more.
      {"aaaaaaaab", 'b', PackHeadIndex::Found::kAt, 8},
      {"aaaaaaaab", 'z', PackHeadIndex::Found::kAbsent, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.names) + " " + c.wanted);
    std::vector<uint8_t> bytes{'T', 'S', 'T', 0};
    for (const char* n = c.names; *n; ++n) {
      bytes.push_back(uint8_t(*n));
      bytes.resize(bytes.size() + 7);
    }
    const std::string path = Artifact("small.dat");
    ASSERT_TRUE(WriteWholeFile(path, bytes));
    PackFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    PackHeadIndex index(4);
    uint64_t at = 0;
    const auto walk = [](PackFile& f, PackHeadIndex::Heads* heads) {
      PackHeadReader reader(f);
      for (uint64_t position = 4; position < f.Size(); position += 8) {
        char head[8];
        if (!reader.ReadAt(position, head, 8) || !heads->Add(head, strnlen(head, 8), position)) return;
      }
    };
    EXPECT_EQ(index.LookUp(file, path.c_str(), std::string(1, c.wanted), 8, &at, walk), c.found);
    if (c.found != PackHeadIndex::Found::kAbsent) {
      EXPECT_EQ(at, uint64_t(4 + 8 * c.at));
    }
    fs::remove(path);
  }
}

}  // namespace
