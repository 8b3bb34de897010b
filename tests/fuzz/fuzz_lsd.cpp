// Sound packs: the entry list, every listed entry (the first eight) read,
// and the kit's load of each with the sound thread serving it.
#include <cstring>
#include <vector>

#include "core/packs/lsd.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartKit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::MemoryFile file;
  const char* path = file.Fill(data, size);
  std::vector<LsdEntryHead> heads;
  if (!ListLsdPack(path, &heads)) return 0;
  for (size_t i = 0; i < heads.size() && i < 8; ++i) {
    const std::string name(heads[i].name, strnlen(heads[i].name, sizeof heads[i].name));
    LsdSound sound;
    LoadLsdSound(path, name.c_str(), &sound);
    LunaSound* s = LunaCreateSoundFromPack(path, name.c_str());
    LunaPlaySound(s, 0);
    LunaReleaseSound(s);
  }
  LunaWaitSound();
  LunaClearSoundLog();
  return 0;
}
