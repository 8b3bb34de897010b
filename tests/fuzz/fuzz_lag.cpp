// Picture packs: the entry list, then every listed entry (the first eight)
// read raw and loaded as the kit loads a picture, at once and from its head
// first: both ways must agree on whether it loads, its size and its pixels.
#include <cstring>
#include <vector>

#include "core/packs/lag.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::MemoryFile file;
  const char* path = file.Fill(data, size);
  std::vector<LagEntryHead> heads;
  if (!ListLagPack(path, &heads)) return 0;
  for (size_t i = 0; i < heads.size() && i < 8; ++i) {
    const std::string name(heads[i].name, strnlen(heads[i].name, sizeof heads[i].name));
    uint32_t width = 0, height = 0, format = 0;
    const uint32_t bytes = ReadLagEntry(path, name.c_str(), &width, &height, nullptr, &format, nullptr);
    if (bytes > 0 && bytes <= (16u << 20)) {
      std::vector<uint8_t> pixels(bytes);
      uint8_t* target = pixels.data();
      ReadLagEntry(path, name.c_str(), &width, &height, &target, &format, nullptr);
    }
    LunaImageLoader loader, later;
    LagImagePlace place;
    const bool loaded = !loader.LoadLagImage(path, name.c_str(), nullptr);
    const bool found = !later.FindLagImage(path, name.c_str(), &place);
    if (loaded != found) __builtin_trap();
    if (loaded) {
      uint32_t w = 0, h = 0, lw = 0, lh = 0;
      loader.GetSize(&w, &h);
      later.GetSize(&lw, &lh);
      if (later.LoadLagImageAt(place)) __builtin_trap();
      std::vector<uint32_t> pixels = loader.TakePixels(), again = later.TakePixels();
      if (lw != w || lh != h || pixels != again) __builtin_trap();
      loader.LoadLagImage(path, name.c_str(), nullptr);
      std::vector<uint8_t> surface(size_t(w) * h * 4);
      loader.CopyToSurface(surface.data(), w * 4);
    }
  }
  return 0;
}
