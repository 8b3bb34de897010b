#include "core/packs/lag.h"

#include <cstring>
#include <new>
#include <string>

#include "core/packs/head_index.h"
#include "core/packs/pack_file.h"

namespace {

const char kCantLoad[] = "Can't Load LAG File";
const char kOutOfMemory[] = "メモリ確保に失敗 空きメモリが不足している可能性があります";

constexpr uint32_t kWindowSize = 4096;
constexpr uint32_t kWindowStart = 0xFF0;

uint32_t BytesPerPixel(uint32_t format) {
  switch (format & 3) {
    case 0: return 2;
    case 1: return 4;
    case 2: return 8;
    default: return 16;
  }
}

// Most bytes n bytes of LZSS code can decode to: a flag byte and eight
// back-references of 18 bytes each per 17 bytes of code.
uint64_t LzssLimit(uint64_t codeSize) { return (codeSize + 16) / 17 * 144; }

void Report(LagProgress progress) {
  if (progress) progress(0);
}

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

float ReadF32(const uint8_t* p) {
  uint32_t bits = ReadU32(p);
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

// c * 255 truncated toward zero, low 8 bits kept; values no 32-bit integer
// holds (and NaN) give 0, as the x86 conversion does.
uint8_t FloatChannel(float c) {
  float scaled = c * 255.0f;
  if (!(scaled >= -2147483648.0f && scaled < 2147483648.0f)) return 0;
  return uint8_t(int32_t(scaled) & 0xFF);
}

struct FoundEntry {
  uint32_t width = 0, height = 0, format = 0;
  uint32_t decodedSize = 0;
  uint64_t dataAvailable = 0;  // bytes of the entry's data the file really holds
  uint32_t dataSize = 0;       // the head's size field
  uint64_t headAt = 0;         // where the head lies
  uint8_t head[32] = {};
};

// The fields of a head named as wanted, read just before position.
void TakeHead(const uint8_t head[32], uint64_t position, uint64_t fileSize, FoundEntry* found) {
  found->headAt = position - 32;
  std::memcpy(found->head, head, 32);
  found->width = ReadU32(head + 16);
  found->height = ReadU32(head + 20);
  found->format = ReadU32(head + 24);
  found->dataSize = ReadU32(head + 28);
  found->dataAvailable = position < fileSize ? fileSize - position : 0;
}

PackHeadIndex gHeads;

// The walk of FindEntry over every head, from just after the magic.
void IndexHeads(PackFile& file, PackHeadIndex::Heads* heads) {
  PackHeadReader reader(file);
  uint64_t position = 8;
  for (;;) {
    uint8_t head[32] = {};
    if (!reader.ReadAt(position, head, 32)) return;
    const char* name = reinterpret_cast<const char*>(head);
    if (!heads->Add(name, strnlen(name, 16), position)) return;
    position += 32 + uint64_t(ReadU32(head + 28));
    if (position >= file.Size()) return;
  }
}

// Walks the pack for name; false when the pack cannot be opened, its magic
// differs or the entry is not there. The file stays open on success, just
// after the entry's head.
bool FindEntry(PackFile& file, const char* pack, const char* name, FoundEntry* found) {
  if (!file.Open(pack)) return false;
  uint8_t header[8] = {};
  file.Read(header, 8);
  if (std::memcmp(header, "LAG", 4) != 0) return false;
  const size_t nameLength = std::strlen(name);
  // A name the walk could match is at most a field long and holds no zero.
  if (nameLength > 16) return false;
  uint64_t position = 8;
  switch (gHeads.LookUp(file, pack, std::string(name, nameLength), 32, &position, IndexHeads)) {
    case PackHeadIndex::Found::kAbsent: return false;
    case PackHeadIndex::Found::kAt: {
      uint8_t head[32] = {};
      if (file.Seek(position) && file.Read(head, 32) == 32 &&
          PackNameEquals(reinterpret_cast<const char*>(head), 16, name, nameLength)) {
        TakeHead(head, position + 32, file.Size(), found);
        return true;
      }
      // Another name of the same hash: walked from the start.
      position = 8;
      break;
    }
    case PackHeadIndex::Found::kBeyond:
    case PackHeadIndex::Found::kUnknown: break;
  }
  if (!file.Seek(position)) return false;
  for (;;) {
    uint8_t head[32] = {};
    if (file.Read(head, 32) < 32) return false;
    position += 32;
    uint32_t size = ReadU32(head + 28);
    if (PackNameEquals(reinterpret_cast<const char*>(head), 16, name, nameLength)) {
      TakeHead(head, position, file.Size(), found);
      return true;
    }
    position += size;
    if (position >= file.Size() || !file.Seek(position)) return false;
  }
}

// The decoded size, or 0 for a format above 7, an empty picture or one the
// file cannot hold: uncompressed data larger than the whole pack, compressed
// data larger than the code present could ever decode to.
uint32_t CheckedSize(const FoundEntry& e, uint64_t fileSize) {
  if (e.format > 7 || e.width == 0 || e.height == 0) return 0;
  uint64_t size = uint64_t(e.width) * e.height * BytesPerPixel(e.format);
  if (size > UINT32_MAX) return 0;
  if (IsLagFormatCompressed(e.format)) {
    uint64_t code = e.dataSize < e.dataAvailable ? e.dataSize : e.dataAvailable;
    if (size > LzssLimit(code) || size > INT32_MAX) return 0;  // the decoder counts in 32 signed bits
  } else if (size > fileSize) {
    return 0;
  }
  return uint32_t(size);
}

// Reads the pixels of a found entry into target (decodedSize bytes); bytes the
// file does not hold stay as they were. False when no scratch memory is left.
bool ReadPixels(PackFile& file, const FoundEntry& e, uint8_t* target, LagProgress progress) {
  if (!IsLagFormatCompressed(e.format)) {
    uint64_t n = e.decodedSize < e.dataAvailable ? e.decodedSize : e.dataAvailable;
    file.Read(target, size_t(n));
    return true;
  }
  uint64_t codeSize = e.dataSize < e.dataAvailable ? e.dataSize : e.dataAvailable;
  uint8_t* scratch = new (std::nothrow) uint8_t[codeSize ? codeSize : 1];
  if (!scratch) return false;
  size_t got = file.Read(scratch, size_t(codeSize));
  Report(progress);
  DecodeLagLzss(scratch, uint32_t(got), &target, int32_t(e.decodedSize), progress);
  delete[] scratch;
  return true;
}

}  // namespace

uint32_t LagPixelDataSize(uint32_t width, uint32_t height, uint32_t format) {
  if (format > 7) return 0;
  return width * height * BytesPerPixel(format);
}

int32_t IsLagFormatCompressed(uint32_t format) { return format >= 4 && format <= 7 ? 1 : 0; }

int32_t DecodeLagLzss(const uint8_t* source, uint32_t sourceSize, uint8_t** target, int32_t outputSize,
                      LagProgress progress) {
  if (outputSize <= 0 || !target || !*target) return 0;
  // The window is the last 4096 bytes written: window slot (kWindowStart + i)
  // holds output byte i until byte i + 4096 replaces it. A reference is read
  // from the output itself, and as zero before the output reaches back that
  // far (the window starts zeroed).
  uint8_t* out = *target;
  const uint32_t total = uint32_t(outputSize);
  uint32_t produced = 0;
  uint32_t in = 0;
  while (produced < total) {
    if (in >= sourceSize) return 0;
    uint8_t flags = source[in++];
    for (int bit = 0; bit < 8 && produced < total; ++bit) {
      if (flags >> bit & 1) {
        if (in >= sourceSize) return 0;
        out[produced++] = source[in++];
      } else {
        if (sourceSize - in < 2) return 0;
        uint8_t b0 = source[in], b1 = source[in + 1];
        in += 2;
        uint32_t from = b0 + (uint32_t(b1 & 0xF0) << 4);
        uint32_t length = (b1 & 0x0F) + 3u;
        if (length > total - produced) length = total - produced;
        // Bytes back from the write position, 1..4096 (0 is the slot about to be overwritten).
        const uint32_t back = ((kWindowStart + produced - from - 1) & (kWindowSize - 1)) + 1;
        uint32_t k = 0;
        for (; k < length && produced < back; ++k) out[produced++] = 0;
        const uint32_t rest = length - k;
        uint8_t* to = out + produced;
        if (back == 1) {  // a run of the last byte: flat picture areas
          std::memset(to, to[-1], rest);
        } else if (back >= rest) {
          std::memcpy(to, to - back, rest);
        } else {  // the copy reads what it writes
          const uint8_t* from = to - back;
          for (uint32_t i = 0; i < rest; ++i) to[i] = from[i];
        }
        produced += rest;
      }
    }
  }
  Report(progress);
  return 1;
}

void ConvertLagPixels(uint32_t width, uint32_t height, uint32_t sourceFormat, const uint8_t* source,
                      uint32_t targetFormat, uint8_t** target, LagProgress progress) {
  if (sourceFormat > 7 || targetFormat != LAG_BGRA8 || !source || !target || !*target) return;
  const uint64_t count = uint64_t(width) * height;
  const uint32_t step = BytesPerPixel(sourceFormat);
  uint8_t* out = *target;
  if ((sourceFormat & 3) == LAG_BGRA8) {  // already the target's layout
    std::memcpy(out, source, size_t(count) * 4);
    Report(progress);
    return;
  }
  for (uint64_t i = 0; i < count; ++i, source += step, out += 4) {
    switch (sourceFormat & 3) {
      case 0: {
        uint16_t v = ReadU16(source);
        out[0] = uint8_t((v >> 12 & 0xF) * 17);
        out[1] = uint8_t((v >> 8 & 0xF) * 17);
        out[2] = uint8_t((v >> 4 & 0xF) * 17);
        out[3] = uint8_t((v & 0xF) * 17);
        break;
      }
      case 1: std::memcpy(out, source, 4); break;
      case 2:
        for (int c = 0; c < 4; ++c) out[c] = uint8_t(uint32_t(ReadU16(source + 2 * c)) * 255 / 65535);
        break;
      default:
        for (int c = 0; c < 4; ++c) out[c] = FloatChannel(ReadF32(source + 4 * c));
        break;
    }
  }
  Report(progress);
}

uint32_t ReadLagEntry(const char* pack, const char* name, uint32_t* width, uint32_t* height, uint8_t** buffer,
                      uint32_t* format, LagProgress progress) {
  PackFile file;
  FoundEntry e;
  if (!pack || !name || !FindEntry(file, pack, name, &e)) return 0;
  if (width) *width = e.width;
  if (height) *height = e.height;
  if (format) *format = e.format;
  e.decodedSize = CheckedSize(e, file.Size());
  if (e.decodedSize == 0) return 0;
  if (buffer && *buffer) {
    Report(progress);
    if (!ReadPixels(file, e, *buffer, progress)) return 0;
  }
  return e.decodedSize;
}

namespace {

// Entry names are looked up lower-cased.
std::string LowerName(const char* entry) {
  std::string name(entry);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return name;
}

// The pixels of an entry found in the open file, as ARGB words: null, or the
// error text when no memory is left. Pixels of the 8888 formats are the
// words' bytes already: they are read straight into the words.
const char* ReadArgb(PackFile& file, const FoundEntry& e, LagProgress progress, std::vector<uint32_t>* out) {
  std::vector<uint32_t> argb;
  std::vector<uint8_t> decoded;
  uint8_t* target = nullptr;
  try {
    if ((e.format & 3) == LAG_BGRA8) {
      argb.assign(e.decodedSize / 4, 0);
      target = reinterpret_cast<uint8_t*>(argb.data());
    } else {
      decoded.assign(e.decodedSize, 0);
      target = decoded.data();
    }
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  Report(progress);
  if (!ReadPixels(file, e, target, progress)) return kOutOfMemory;
  Report(progress);

  if ((e.format & 3) == LAG_BGRA8) {
    Report(progress);  // where the conversion reports
  } else {
    try {
      argb.assign(size_t(uint64_t(e.width) * e.height), 0);
    } catch (const std::bad_alloc&) {
      return kOutOfMemory;
    }
    uint8_t* words = reinterpret_cast<uint8_t*>(argb.data());
    ConvertLagPixels(e.width, e.height, e.format, decoded.data(), LAG_BGRA8, &words, progress);
  }
  Report(progress);
  *out = std::move(argb);
  return nullptr;
}

}  // namespace

const char* LunaImageLoader::LoadLagImage(const char* pack, const char* entry, LagProgress progress) {
  pixels_.clear();
  width_ = height_ = pitch_ = 0;
  if (!entry) return kCantLoad;
  const std::string name = LowerName(entry);
  Report(progress);

  // One open of the pack for size and pixels: a pack replaced between two
  // opens could otherwise overrun the buffer sized by the first.
  PackFile file;
  FoundEntry e;
  if (!pack || !FindEntry(file, pack, name.c_str(), &e)) return kCantLoad;
  e.decodedSize = CheckedSize(e, file.Size());
  if (e.decodedSize == 0) return kCantLoad;
  std::vector<uint32_t> argb;
  if (const char* error = ReadArgb(file, e, progress, &argb)) return error;
  pixels_ = std::move(argb);
  width_ = e.width;
  height_ = e.height;
  pitch_ = e.width * 4;
  return nullptr;
}

const char* LunaImageLoader::FindLagImage(const char* pack, const char* entry, LagImagePlace* place) {
  pixels_.clear();
  width_ = height_ = pitch_ = 0;
  if (!pack || !entry || !place) return kCantLoad;
  const std::string name = LowerName(entry);
  PackFile file;
  FoundEntry e;
  if (!FindEntry(file, pack, name.c_str(), &e) || CheckedSize(e, file.Size()) == 0) return kCantLoad;
  place->pack = pack;
  place->name = name;
  place->file = file.Id();
  place->headAt = e.headAt;
  std::memcpy(place->head, e.head, 32);
  width_ = e.width;
  height_ = e.height;
  pitch_ = e.width * 4;
  return nullptr;
}

const char* LunaImageLoader::LoadLagImageAt(const LagImagePlace& place) {
  pixels_.clear();
  width_ = height_ = pitch_ = 0;
  // The very file and head it was found in, else the pack as it is now.
  PackFile file;
  uint8_t head[32] = {};
  if (!file.Open(place.pack.c_str()) || !(file.Id() == place.file) || !file.Seek(place.headAt) ||
      file.Read(head, 32) != 32 || std::memcmp(head, place.head, 32) != 0)
    return LoadLagImage(place.pack.c_str(), place.name.c_str(), nullptr);
  FoundEntry e;
  TakeHead(head, place.headAt + 32, file.Size(), &e);
  e.decodedSize = CheckedSize(e, file.Size());
  if (e.decodedSize == 0) return kCantLoad;
  std::vector<uint32_t> argb;
  if (const char* error = ReadArgb(file, e, nullptr, &argb)) return error;
  pixels_ = std::move(argb);
  width_ = e.width;
  height_ = e.height;
  pitch_ = e.width * 4;
  return nullptr;
}

void LunaImageLoader::CopyToSurface(uint8_t* surface, uint32_t surfacePitch) const {
  if (!surface || pixels_.empty()) return;
  const uint32_t row = pitch_ < surfacePitch ? pitch_ : surfacePitch;
  for (uint32_t y = 0; y < height_; ++y)
    std::memcpy(surface + size_t(y) * surfacePitch, GetPixels() + size_t(y) * pitch_, row);
}

bool ListLagPack(const char* pack, std::vector<LagEntryHead>* entries) {
  if (!pack || !entries) return false;
  entries->clear();
  PackFile file;
  if (!file.Open(pack)) return false;
  uint8_t header[8] = {};
  file.Read(header, 8);
  if (std::memcmp(header, "LAG", 4) != 0) return false;
  uint64_t position = 8;
  while (position < file.Size()) {
    uint8_t raw[32];
    if (file.Read(raw, 32) < 32) break;
    LagEntryHead head;
    std::memcpy(head.name, raw, 16);
    head.width = ReadU32(raw + 16);
    head.height = ReadU32(raw + 20);
    head.format = ReadU32(raw + 24);
    head.size = ReadU32(raw + 28);
    entries->push_back(head);
    position += 32 + uint64_t(head.size);
    if (position > file.Size() || !file.Seek(position)) break;
  }
  return true;
}
