// Picture packs: the entry list, then every listed entry (the first eight)
// read raw and loaded as the kit loads a picture.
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
    LunaImageLoader loader;
    if (!loader.LoadLagImage(path, name.c_str(), nullptr)) {
      uint32_t w = 0, h = 0;
      loader.GetSize(&w, &h);
      std::vector<uint8_t> surface(size_t(w) * h * 4);
      loader.CopyToSurface(surface.data(), w * 4);
    }
  }
  return 0;
}
