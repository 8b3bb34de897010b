#include "core/packs/lsd.h"

#include <cstring>
#include <new>

#include "core/packs/pack_file.h"

namespace {

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

int32_t LoadLsdSound(const char* pack, const char* entry, LsdSound* out) {
  if (!pack || !entry || !out) return 0;
  PackFile file;
  if (!file.Open(pack)) return 0;
  uint8_t magic[4] = {};
  if (file.Read(magic, 4) < 4 || std::memcmp(magic, "LSD", 4) != 0) return 0;

  const size_t entryLength = std::strlen(entry);
  uint64_t position = 4;
  uint32_t length = 0;
  for (;;) {
    char name[32];
    uint8_t field[4];
    if (file.Read(name, 32) < 32 || file.Read(field, 4) < 4) return 0;
    position += 36;
    length = ReadU32(field);
    if (PackNameEquals(name, 32, entry, entryLength)) break;
    position += uint64_t(length) + sizeof(LsdWaveFormat);
    if (position >= file.Size() || !file.Seek(position)) return 0;
  }
  // A length larger than the whole pack cannot be a sound of it.
  if (length == 0 || length > file.Size()) return 0;

  LsdSound sound;
  if (file.Read(&sound.format, sizeof sound.format) < sizeof sound.format) return 0;
  try {
    sound.samples.assign(length, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // A pack that ends inside the samples leaves the rest silent.
  file.Read(sound.samples.data(), length);
  *out = std::move(sound);
  return 1;
}

bool ListLsdPack(const char* pack, std::vector<LsdEntryHead>* entries) {
  if (!pack || !entries) return false;
  entries->clear();
  PackFile file;
  if (!file.Open(pack)) return false;
  uint8_t magic[4] = {};
  if (file.Read(magic, 4) < 4 || std::memcmp(magic, "LSD", 4) != 0) return false;
  uint64_t position = 4;
  while (position < file.Size()) {
    LsdEntryHead head;
    if (file.Read(&head, sizeof head) < sizeof head) break;
    entries->push_back(head);
    position += sizeof head + uint64_t(head.length);
    if (position > file.Size() || !file.Seek(position)) break;
  }
  return true;
}
