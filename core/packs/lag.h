// Picture packs ("LAG"): entry lookup, LZSS decoding, pixel conversion to ARGB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/packs/pack_file.h"

typedef void (*LagProgress)(int32_t);

enum LagPixelFormat : uint32_t {
  LAG_ARGB4444 = 0,  // u16: bits 0-3 alpha, 4-7 red, 8-11 green, 12-15 blue
  LAG_BGRA8 = 1,     // bytes blue, green, red, alpha
  LAG_BGRA16 = 2,    // four u16 blue, green, red, alpha
  LAG_BGRA32F = 3,   // four f32 blue, green, red, alpha
  LAG_ARGB4444_LZSS = 4,
  LAG_BGRA8_LZSS = 5,
  LAG_BGRA16_LZSS = 6,
  LAG_BGRA32F_LZSS = 7,
};

struct LagEntryHead {
  char name[16];
  uint32_t width;
  uint32_t height;
  uint32_t format;
  uint32_t size;
};

// width * height * bytes per pixel in 32 bits; 0 for a format above 7.
uint32_t LagPixelDataSize(uint32_t width, uint32_t height, uint32_t format);
int32_t IsLagFormatCompressed(uint32_t format);
// Decodes at most sourceSize bytes of code into *target until outputSize
// bytes are written; output the code does not reach stays as it was.
// 1 when all outputSize bytes were written; 0 for outputSize 0 or code that
// ends first.
int32_t DecodeLagLzss(const uint8_t* source, uint32_t sourceSize, uint8_t** target, int32_t outputSize,
                      LagProgress progress);
void ConvertLagPixels(uint32_t width, uint32_t height, uint32_t sourceFormat, const uint8_t* source,
                      uint32_t targetFormat, uint8_t** target, LagProgress progress);
// Decoded size of the entry (0: no pack, bad magic, no entry, bad format or a
// size the file cannot hold); with buffer, also reads the pixels into *buffer,
// which must hold the decoded size.
uint32_t ReadLagEntry(const char* pack, const char* name, uint32_t* width, uint32_t* height, uint8_t** buffer,
                      uint32_t* format, LagProgress progress);

// Heads of every entry in pack order, ending with the first one whose data
// the file cuts short; false when the pack cannot be opened or is not a picture pack.
bool ListLagPack(const char* pack, std::vector<LagEntryHead>* entries);

// Where an entry's pixels lie, to read them only when they are needed: the
// file as it was when its head was read, and that head.
struct LagImagePlace {
  std::string pack, name;  // the name lower-cased
  PackFile::Identity file;
  uint64_t headAt = 0;
  uint8_t head[32] = {};
};

// The kit's picture loader: one entry as ARGB (format 1).
class LunaImageLoader {
 public:
  // Null on success, else an error text.
  const char* LoadLagImage(const char* pack, const char* entry, LagProgress progress);
  // The size alone, from the entry's head, and where its pixels lie: null
  // exactly when LoadLagImage would find the entry (memory aside), else its
  // error text. The loader holds no pixels.
  const char* FindLagImage(const char* pack, const char* entry, LagImagePlace* place);
  // The pixels of a place found before, from that very head of that very
  // file; a file changed since is read as LoadLagImage reads it now.
  const char* LoadLagImageAt(const LagImagePlace& place);
  void GetSize(uint32_t* width, uint32_t* height) const {
    *width = width_;
    *height = height_;
  }
  const uint8_t* GetPixels() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }
  // The ARGB words, row after row; the loader is left without them.
  std::vector<uint32_t> TakePixels() { return std::move(pixels_); }
  uint32_t GetPitch() const { return pitch_; }
  // Copies the ARGB rows into a surface's memory of the given pitch.
  void CopyToSurface(uint8_t* surface, uint32_t surfacePitch) const;

 private:
  std::vector<uint32_t> pixels_;
  uint32_t width_ = 0, height_ = 0, pitch_ = 0;
};
