/*
 * Turns pictures and sounds into pack bytes in memory and puts the finished file in place with one
 * rename. A picture entry passes from EncodeLagEntry to EncodeLagPixels, which converts ARGB words
 * to the stored layout and, for formats 4 to 7, on to EncodeLagLzss; the head is written after
 * that because it holds the encoded size. Sound samples are copied unchanged.
 */
#include "core/packs/pack_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kWindowSize = 4096;
// Data byte k sits at ring position (0xFF0 + k) & 0xFFF, so byte 0x20 is at 0x010.
constexpr uint32_t kWindowStart = 0xFF0;
// A reference takes two bytes, so a match pays from three on; length - 3 fills four bits, which
// gives 3 to 18.
constexpr uint32_t kMinMatch = 3;
constexpr uint32_t kMaxMatch = 18;
// Farthest back a reference may reach before the decoder's ring overwrites it.
constexpr uint32_t kMaxDistance = kWindowSize - 1;
constexpr int kHashBits = 14;
constexpr int kChainLimit = 256;

void PutU16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(uint8_t(v));
  out->push_back(uint8_t(v >> 8));
}

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// Reads three bytes, so the caller checks that they exist. Colliding hashes do no harm, since
// candidates are compared byte for byte.
uint32_t Hash3(const uint8_t* p) {
  uint32_t v = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  return (v * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The temporary file lies beside the target, since rename works only within one file system.
  std::string temp = path + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = fchmod(fd, 0644) == 0;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += size_t(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the name on an
  // incomplete file.
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) unlink(temp.c_str());
  return ok;
}

std::vector<uint8_t> EncodeLagPixels(const LagWriteEntry& entry) {
  std::vector<uint8_t> out;
  const uint64_t count = uint64_t(entry.width) * entry.height;
  if (entry.format > 7 || entry.argb.size() != count) return out;
  const uint32_t base = entry.format & 3;
  const size_t step = base == 0 ? 2 : base == 1 ? 4 : base == 2 ? 8 : 16;
  out.resize(size_t(count) * step);
  uint8_t* o = out.data();
  switch (base) {
    case 0: {
      // Channels in stored order: blue, green, red, alpha.
      uint8_t nibble[256];
      // Rounds to the nearest of 16 levels 17 apart: 127 gives 7, 128 gives 8.
      for (uint32_t v = 0; v < 256; ++v) nibble[v] = uint8_t((v + 8) / 17);
      for (uint32_t argb : entry.argb) {
        // Alpha lands in the lowest four bits, blue in the highest: 0xFF112233 becomes 0x321F,
        // stored as 1F 32.
        const uint32_t v = nibble[argb >> 24] | nibble[argb >> 16 & 0xFF] << 4 | nibble[argb >> 8 & 0xFF] << 8 |
                           uint32_t(nibble[argb & 0xFF]) << 12;
        *o++ = uint8_t(v);
        *o++ = uint8_t(v >> 8);
      }
      break;
    }
    case 1:
      for (uint32_t argb : entry.argb) {
        *o++ = uint8_t(argb);
        *o++ = uint8_t(argb >> 8);
        *o++ = uint8_t(argb >> 16);
        *o++ = uint8_t(argb >> 24);
      }
      break;
    case 2:
      for (uint32_t argb : entry.argb)
        for (int shift = 0; shift < 32; shift += 8) {
          // 257 spreads 0..255 over the full 0..65535: 0x80 becomes 0x8080.
          const uint32_t v = (argb >> shift & 0xFF) * 257;
          *o++ = uint8_t(v);
          *o++ = uint8_t(v >> 8);
        }
      break;
    default: {
      uint32_t bits[256];
      for (uint32_t v = 0; v < 256; ++v) {
        const float f = float(v) / 255.0f;
        std::memcpy(&bits[v], &f, 4);
      }
      for (uint32_t argb : entry.argb)
        for (int shift = 0; shift < 32; shift += 8) {
          const uint32_t v = bits[argb >> shift & 0xFF];
          *o++ = uint8_t(v);
          *o++ = uint8_t(v >> 8);
          *o++ = uint8_t(v >> 16);
          *o++ = uint8_t(v >> 24);
        }
      break;
    }
  }
  if (IsLagFormatCompressed(entry.format)) return EncodeLagLzss(out);
  return out;
}

// Greedy encoder: at each position it takes the longest match it finds, else a literal. Output
// comes in groups of a flag byte and up to eight items, bit 0 first; a set bit marks a literal, a
// clear one a two-byte reference. Empty data gives empty output.
std::vector<uint8_t> EncodeLagLzss(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  const size_t n = data.size();
  // Worst case: every byte a literal, one flag byte per eight.
  out.resize(n + (n + 7) / 8);
  uint8_t* o = out.data();
  const uint8_t* d = data.data();
  // head holds the newest position for each hash, prev the one before it with the same hash;
  // following prev walks from near to far, and -1 ends the chain.
  std::vector<int64_t> head(size_t(1) << kHashBits, -1);
  std::vector<int64_t> prev(kWindowSize, -1);
  auto insert = [&](size_t k) {
    if (k + kMinMatch > n) return;
    uint32_t h = Hash3(d + k);
    prev[k & (kWindowSize - 1)] = head[h];
    head[h] = int64_t(k);
  };

  size_t i = 0;
  while (i < n) {
    uint8_t* flagAt = o++;
    uint8_t flags = 0;
    for (int bit = 0; bit < 8 && i < n; ++bit) {
      const uint32_t limit = uint32_t(n - i < kMaxMatch ? n - i : kMaxMatch);
      uint32_t bestLength = 0, bestPosition = 0;
      // Untouched window bytes are still zero at the start of an entry: a
      // run of zeros can copy from well ahead of the write position.
      if (i + 2 * kMaxMatch <= kWindowSize) {
        uint32_t zeros = 0;
        while (zeros < limit && d[i + zeros] == 0) ++zeros;
        if (zeros >= kMinMatch) {
          bestLength = zeros;
          // For i = 0 this is 0x002, 18 past the write position 0xFF0, so the copy's own output
          // cannot reach its source; the outer condition keeps the source from wrapping onto bytes
          // already written.
          bestPosition = uint32_t(kWindowStart + i + kMaxMatch) & (kWindowSize - 1);
        }
      }
      // Hash3 needs three bytes, and there[bestLength] below stays in the data only while
      // bestLength is under limit.
      if (limit >= kMinMatch && bestLength < limit) {
        const uint8_t* here = d + i;
        // Eight bytes at a time where a whole match and a word past it are in the data.
        const bool wide = i + kMaxMatch + 8 <= n;
        int64_t j = head[Hash3(here)];
        for (int steps = 0; j >= 0 && steps < kChainLimit; ++steps) {
          const size_t distance = i - size_t(j);
          if (distance > kMaxDistance) break;
          const uint8_t* there = d + j;
          // Only a longer match counts: one that already differs at the best
          // length cannot be it.
          if (there[bestLength] == here[bestLength]) {
            uint32_t length = 0;
            if (wide) {
              for (;;) {
                uint64_t a, b;
                std::memcpy(&a, there + length, 8);
                std::memcpy(&b, here + length, 8);
                if (a != b) {
                  // The lowest differing bit names the first differing byte on a little-endian
                  // host: 24 trailing zeros mean three equal bytes.
                  length += uint32_t(__builtin_ctzll(a ^ b)) >> 3;
                  break;
                }
                length += 8;
                if (length >= limit) break;
              }
              if (length > limit) length = limit;
            } else {
              while (length < limit && there[length] == here[length]) ++length;
            }
            if (length > bestLength) {
              bestLength = length;
              bestPosition = uint32_t(kWindowStart + size_t(j)) & (kWindowSize - 1);
              if (length == limit) break;
            }
          }
          const int64_t next = prev[size_t(j) & (kWindowSize - 1)];
          if (next >= j) break;  // slot reused by a newer position
          j = next;
        }
      }
      // Position 0x123 with length 18 is stored as 23 1F: the low byte first, then the top four
      // position bits over length - 3.
      if (bestLength >= kMinMatch) {
        *o++ = uint8_t(bestPosition);
        *o++ = uint8_t((bestPosition >> 4 & 0xF0) | (bestLength - kMinMatch));
        // Positions inside the match are indexed too, in rising order, so later matches can start
        // there.
        for (uint32_t k = 0; k < bestLength; ++k) insert(i + k);
        i += bestLength;
      } else {
        flags |= uint8_t(1u << bit);
        *o++ = d[i];
        insert(i);
        ++i;
      }
    }
    *flagAt = flags;
  }
  out.resize(size_t(o - out.data()));
  return out;
}

bool EncodeLagEntry(const LagWriteEntry& e, std::vector<uint8_t>* out) {
  out->clear();
  if (e.name.size() > 16 || e.format > 7 || e.argb.size() != uint64_t(e.width) * e.height) return false;
  const std::vector<uint8_t> data = EncodeLagPixels(e);
  if (data.size() > UINT32_MAX) return false;
  out->reserve(32 + data.size());
  char name[16] = {};
  std::memcpy(name, e.name.data(), e.name.size());
  out->insert(out->end(), name, name + 16);
  PutU32(out, e.width);
  PutU32(out, e.height);
  PutU32(out, e.format);
  PutU32(out, uint32_t(data.size()));
  out->insert(out->end(), data.begin(), data.end());
  return true;
}

bool WriteEncodedLagPack(const std::string& path, const std::vector<std::vector<uint8_t>>& entries) {
  size_t size = 8;
  for (const std::vector<uint8_t>& e : entries) size += e.size();
  std::vector<uint8_t> file = {'L', 'A', 'G', 0, 0, 0, 0, 0};
  file.reserve(size);
  for (const std::vector<uint8_t>& e : entries) file.insert(file.end(), e.begin(), e.end());
  return WriteWholeFile(path, file);
}

bool WriteLagPack(const std::string& path, const std::vector<LagWriteEntry>& entries) {
  std::vector<std::vector<uint8_t>> encoded(entries.size());
  // Encoding finishes before the file is touched, so one refused entry leaves an existing pack as
  // it was.
  for (size_t k = 0; k < entries.size(); ++k)
    if (!EncodeLagEntry(entries[k], &encoded[k])) return false;
  return WriteEncodedLagPack(path, encoded);
}

bool WriteLsdPack(const std::string& path, const std::vector<LsdWriteEntry>& entries) {
  std::vector<uint8_t> file = {'L', 'S', 'D', 0};
  for (const LsdWriteEntry& e : entries) {
    if (e.name.size() > 31 || e.samples.size() > UINT32_MAX) return false;
    char name[32] = {};
    std::memcpy(name, e.name.data(), e.name.size());
    file.insert(file.end(), name, name + 32);
    // The length counts samples alone; FindSound adds the 36 and 18 bytes of head and format when
    // it steps over an entry.
    PutU32(&file, uint32_t(e.samples.size()));
    const LsdWaveFormat& f = e.format;
    PutU16(&file, f.formatTag);
    PutU16(&file, f.channels);
    PutU32(&file, f.samplesPerSec);
    PutU32(&file, f.avgBytesPerSec);
    PutU16(&file, f.blockAlign);
    PutU16(&file, f.bitsPerSample);
    PutU16(&file, f.extraSize);
    file.insert(file.end(), e.samples.begin(), e.samples.end());
  }
  return WriteWholeFile(path, file);
}
