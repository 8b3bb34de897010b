// Writes picture and sound packs (tools and tests only; the game never writes packs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/packs/lag.h"
#include "core/packs/lsd.h"

struct LagWriteEntry {
  std::string name;  // stored as given (at most 16 bytes)
  uint32_t width = 0, height = 0;
  uint32_t format = LAG_BGRA8;  // 0..7; pixels are encoded into it
  std::vector<uint32_t> argb;   // width*height, rows top-down
};
struct LsdWriteEntry {
  std::string name;  // at most 31 bytes
  LsdWaveFormat format{};
  std::vector<uint8_t> samples;
};

// Pixel encoding of one entry's data for the given format (compressed for 4..7).
std::vector<uint8_t> EncodeLagPixels(const LagWriteEntry& entry);
std::vector<uint8_t> EncodeLagLzss(const std::vector<uint8_t>& data);
// Whole files, written to a temporary name and renamed; false on failure.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
// One entry as it stands in a picture pack, head and data; false (and out
// empty) for a name longer than 16 bytes, a format above 7 or a pixel count
// that differs from width * height.
bool EncodeLagEntry(const LagWriteEntry& entry, std::vector<uint8_t>* out);
// A picture pack of entries encoded by EncodeLagEntry, in the given order.
bool WriteEncodedLagPack(const std::string& path, const std::vector<std::vector<uint8_t>>& entries);
bool WriteLagPack(const std::string& path, const std::vector<LagWriteEntry>& entries);
bool WriteLsdPack(const std::string& path, const std::vector<LsdWriteEntry>& entries);
