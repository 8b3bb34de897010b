// Sound packs ("LSD"): one entry's wave format and samples.
#pragma once

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct LsdWaveFormat {  // WAVEFORMATEX, 18 bytes
  uint16_t formatTag;
  uint16_t channels;
  uint32_t samplesPerSec;
  uint32_t avgBytesPerSec;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
  uint16_t extraSize;
};
struct LsdEntryHead {
  char name[32];
  uint32_t length;
  LsdWaveFormat format;
};
#pragma pack(pop)
static_assert(sizeof(LsdWaveFormat) == 18);
static_assert(sizeof(LsdEntryHead) == 54);

struct LsdSound {
  LsdWaveFormat format{};
  std::vector<uint8_t> samples;  // length bytes; a cut-short entry is zero-filled
};

// Heads of every entry in pack order, ending with the first one whose data
// the file cuts short; false when the pack cannot be opened or is not a sound pack.
bool ListLsdPack(const char* pack, std::vector<LsdEntryHead>* entries);

// 1 when the entry was found and read into out, 0 on every failure.
int32_t LoadLsdSound(const char* pack, const char* entry, LsdSound* out);
