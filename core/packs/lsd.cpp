#include "core/packs/lsd.h"

#include <cstring>
#include <new>
#include <string>

#include "core/packs/head_index.h"
#include "core/packs/pack_file.h"

namespace {

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr uint64_t kHeadBytes = 36;  // name and length; the wave format follows

PackHeadIndex gHeads;

// The walk of FindSound over every head, from just after the magic.
void IndexHeads(PackFile& file, PackHeadIndex::Heads* heads) {
  PackHeadReader reader(file);
  uint64_t position = 4;
  for (;;) {
    uint8_t head[kHeadBytes];
    if (!reader.ReadAt(position, head, kHeadBytes)) return;
    const char* name = reinterpret_cast<const char*>(head);
    if (!heads->Add(name, strnlen(name, 32), position)) return;
    position += kHeadBytes + uint64_t(ReadU32(head + 32)) + sizeof(LsdWaveFormat);
    if (position >= file.Size()) return;
  }
}

// Finds the first head named entry in a pack open just after its magic; the
// file is left just after that head, *length its length field.
bool FindSound(PackFile& file, const char* pack, const char* entry, uint32_t* length) {
  const size_t entryLength = std::strlen(entry);
  // A name the walk could match is at most a field long.
  if (entryLength > 32) return false;
  uint64_t position = 4;
  switch (gHeads.LookUp(file, pack, std::string(entry, entryLength), kHeadBytes + sizeof(LsdWaveFormat), &position,
                        IndexHeads)) {
    case PackHeadIndex::Found::kAbsent: return false;
    case PackHeadIndex::Found::kAt: {
      char head[kHeadBytes];
      if (file.Seek(position) && file.Read(head, kHeadBytes) == kHeadBytes &&
          PackNameEquals(head, 32, entry, entryLength)) {
        *length = ReadU32(reinterpret_cast<const uint8_t*>(head) + 32);
        return true;
      }
      // Another name of the same hash: walked from the start.
      position = 4;
      break;
    }
    case PackHeadIndex::Found::kBeyond:
    case PackHeadIndex::Found::kUnknown: break;
  }
  if (!file.Seek(position)) return false;
  for (;;) {
    char name[32];
    uint8_t field[4];
    if (file.Read(name, 32) < 32 || file.Read(field, 4) < 4) return false;
    position += kHeadBytes;
    *length = ReadU32(field);
    if (PackNameEquals(name, 32, entry, entryLength)) return true;
    position += uint64_t(*length) + sizeof(LsdWaveFormat);
    if (position >= file.Size() || !file.Seek(position)) return false;
  }
}

}  // namespace

int32_t LoadLsdSound(const char* pack, const char* entry, LsdSound* out) {
  if (!pack || !entry || !out) return 0;
  PackFile file;
  if (!file.Open(pack)) return 0;
  uint8_t magic[4] = {};
  if (file.Read(magic, 4) < 4 || std::memcmp(magic, "LSD", 4) != 0) return 0;

  uint32_t length = 0;
  if (!FindSound(file, pack, entry, &length)) return 0;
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
