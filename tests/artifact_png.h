// Writes test pictures as PNG files (8-bit RGB, rows through zlib) for
// people to look at.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace artifact {

// Most significant byte first, the order PNG uses for its integers.
inline void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// Appends one chunk: length, four-letter type, data, checksum. The length counts the data alone.
inline void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBE32(out, uint32_t(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // start lies after the length field, so the checksum covers type and data but not the length.
  PutBE32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// rgb: w * h pixels of red, green, blue bytes, rows top-down.
inline bool WriteRgbPng(const std::string& path, uint32_t w, uint32_t h, const std::vector<uint8_t>& rgb) {
  // Widened to size_t before multiplying, so that a large picture does not wrap in 32 bits.
  if (rgb.size() != size_t(w) * h * 3) return false;
  std::vector<uint8_t> raw;
  // Each row carries one filter byte before its pixels: 2 by 2 pixels take 2 * (2 * 3 + 1) = 14
  // bytes.
  raw.reserve(size_t(h) * (w * 3 + 1));
  for (uint32_t y = 0; y < h; ++y) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), rgb.begin() + std::ptrdiff_t(size_t(y) * w * 3),
               rgb.begin() + std::ptrdiff_t(size_t(y + 1) * w * 3));
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<uint8_t> packed(size);
  if (compress2(packed.data(), &size, raw.data(), uLong(raw.size()), 6) != Z_OK) return false;
  // compress2 has replaced the upper bound in size with the length really used.
  packed.resize(size);
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBE32(header, w);
  PutBE32(header, h);
  // Bit depth 8 and colour type 2 (RGB), then the standard compression and filter methods and no
  // interlacing.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", {});
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  return bool(out);
}

// A frame of ARGB pixels (0xAARRGGBB), alpha ignored.
inline bool WriteFramePng(const std::string& path, uint32_t w, uint32_t h, const std::vector<uint32_t>& argb) {
  if (argb.size() != size_t(w) * h) return false;
  std::vector<uint8_t> rgb;
  rgb.reserve(argb.size() * 3);
  // The narrowing casts drop the higher bits: 0xFF102030 gives 0x10, 0x20, 0x30.
  for (uint32_t p : argb) {
    rgb.push_back(uint8_t(p >> 16));
    rgb.push_back(uint8_t(p >> 8));
    rgb.push_back(uint8_t(p));
  }
  return WriteRgbPng(path, w, h, rgb);
}

}  // namespace artifact
