// The first lookups in a pack: 40 entries loaded from a pack whose heads are
// read for the first time, as at the first use of a pack. filler: a million
// empty heads put in before the entries (1 without names, 2 named), whose
// one walk and index are what such a hostile pack adds to its first lookup;
// later lookups cost what the plain pack's do. The file's time is moved
// before each iteration so that it is indexed again.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/packs/lag.h"
#include "core/packs/lsd.h"
#include "core/packs/pack_writer.h"

namespace {

constexpr int kEntries = 40;

std::string Folder() {
  static const std::string folder = [] {
    const auto f = std::filesystem::temp_directory_path() / ("velkyra-bench-packs-" + std::to_string(getpid()));
    std::filesystem::create_directories(f);
    atexit([] { std::filesystem::remove_all(Folder()); });
    return f.string();
  }();
  return folder;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> bytes(std::filesystem::file_size(path));
  FILE* f = fopen(path.c_str(), "rb");
  if (fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
  fclose(f);
  return bytes;
}

// filler 0: the plain pack; 1: a million empty heads first, no names;
// 2: the same, each named.
void PutFiller(const std::string& path, size_t magicBytes, size_t headBytes, int filler) {
  if (filler == 0) return;
  const std::vector<uint8_t> pack = ReadAll(path);
  std::vector<uint8_t> bytes(pack.begin(), pack.begin() + std::ptrdiff_t(magicBytes));
  const size_t heads = 1000000;
  bytes.resize(magicBytes + heads * headBytes);
  if (filler == 2)
    for (size_t i = 0; i < heads; ++i)
      snprintf(reinterpret_cast<char*>(bytes.data() + magicBytes + i * headBytes), 16, "f%zu", i);
  bytes.insert(bytes.end(), pack.begin() + std::ptrdiff_t(magicBytes), pack.end());
  WriteWholeFile(path, bytes);
}

const std::string& SoundPack(int filler) {
  static std::string paths[3];
  std::string& path = paths[filler];
  if (path.empty()) {
    path = Folder() + "/se" + std::to_string(filler) + ".dat";
    std::vector<LsdWriteEntry> entries;
    for (int i = 0; i < kEntries; ++i)
      entries.push_back({"se" + std::to_string(i), {1, 1, 22050, 22050, 1, 8, 0}, std::vector<uint8_t>(64, 0x80)});
    WriteLsdPack(path, entries);
    PutFiller(path, 4, sizeof(LsdEntryHead), filler);
  }
  return path;
}

const std::string& PicturePack(int filler) {
  static std::string paths[3];
  std::string& path = paths[filler];
  if (path.empty()) {
    path = Folder() + "/gf" + std::to_string(filler) + ".dat";
    std::vector<LagWriteEntry> entries;
    for (int i = 0; i < kEntries; ++i)
      entries.push_back({"pic" + std::to_string(i), 2, 2, LAG_BGRA8, std::vector<uint32_t>(4, 0xFF000000u)});
    WriteLagPack(path, entries);
    PutFiller(path, 8, sizeof(LagEntryHead), filler);
  }
  return path;
}

// Another modification time: the same bytes count as another file.
void Touch(const std::string& path) {
  static long tick = 0;
  const timespec times[2] = {{1000000000 + ++tick, 0}, {1000000000 + tick, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

void BM_FirstSoundLookups(benchmark::State& state) {
  const std::string& pack = SoundPack(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    Touch(pack);
    state.ResumeTiming();
    for (int i = 0; i < kEntries; ++i) {
      LsdSound sound;
      benchmark::DoNotOptimize(LoadLsdSound(pack.c_str(), ("se" + std::to_string(i)).c_str(), &sound));
    }
  }
}
BENCHMARK(BM_FirstSoundLookups)->ArgName("filler")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_FirstPictureLookups(benchmark::State& state) {
  const std::string& pack = PicturePack(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    Touch(pack);
    state.ResumeTiming();
    for (int i = 0; i < kEntries; ++i) {
      LunaImageLoader loader;
      benchmark::DoNotOptimize(loader.LoadLagImage(pack.c_str(), ("pic" + std::to_string(i)).c_str(), nullptr));
    }
  }
}
BENCHMARK(BM_FirstPictureLookups)->ArgName("filler")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
