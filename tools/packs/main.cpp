// velkyra-packs: lists, extracts and builds the game's picture and sound packs.
#include <iconv.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "core/packs/lag.h"
#include "core/packs/lsd.h"
#include "core/packs/pack_writer.h"
#include "tools/packs/standin.h"

namespace {

// Turns one command line into one operation on a pack file and returns its result as the process
// exit status. Listing and extracting read through the pack readers, while building loads each PNG
// or WAV into a write entry and hands the complete list to a pack writer. Entry names cross the
// Shift-JIS and UTF-8 border in one conversion helper, used on the way in and on the way out.
// Helpers that can fail return false, some with a message in an error string, and the command
// functions turn that into one line on stderr.
int Usage() {
  std::fputs(
      "usage: velkyra-packs list PACK\n"
      "       velkyra-packs extract PACK ENTRY OUT.png\n"
      "       velkyra-packs build PACK FILE.png...   (picture pack)\n"
      "       velkyra-packs build PACK FILE.wav...   (sound pack)\n"
      "       velkyra-packs standin DIR\n",
      stderr);
  // Status 2 marks a wrong command line, apart from the 1 that Fail returns for work that went
  // wrong.
  return 2;
}

// Returns the exit status as well as printing, so a command can end with "return Fail(...)".
int Fail(const std::string& message) {
  std::fprintf(stderr, "velkyra-packs: %s\n", message.c_str());
  return 1;
}

// Entry names are Shift-JIS bytes in the packs; file names here are UTF-8.
bool Convert(const char* to, const char* from, const std::string& text, std::string* out) {
  iconv_t cd = iconv_open(to, from);
  // iconv_open reports failure as the value -1 cast to iconv_t, not as null.
  if (cd == iconv_t(-1)) return false;
  // Four bytes of output per input byte cover both directions used here; a one-byte half-width
  // katakana, for example, becomes three bytes of UTF-8.
  std::string result(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* dst = result.data();
  size_t outLeft = result.size();
  // iconv stops with -1 at a byte sequence that is malformed or has no counterpart in the target;
  // *out is then left as it was.
  bool ok = iconv(cd, &in, &inLeft, &dst, &outLeft) != size_t(-1);
  iconv_close(cd);
  if (!ok) return false;
  // outLeft is the unused tail: 3 ASCII bytes get a buffer of 16, leave 13 over, and the result
  // shrinks to 3.
  result.resize(result.size() - outLeft);
  *out = result;
  return true;
}

// A name may fill its whole field with no terminating zero, so the length is bounded by the field
// size. Bytes that are not valid CP932 are shown raw, so a listing never stops on an odd name.
std::string ShownName(const char* field, size_t size) {
  std::string raw(field, strnlen(field, size));
  std::string shown;
  return Convert("UTF-8", "CP932", raw, &shown) ? shown : raw;
}

// Drops the folder and the last extension only: "art/face.old.png" gives "face.old". A name whose
// only dot comes first, such as ".png", is kept whole.
std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The folder is cut off first, so a dot in "a.b/c" does not count as an extension and the result
// is empty. Only ASCII capitals are lowered, which makes "X.PNG" and "x.png" the same kind.
std::string Extension(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  size_t dot = name.find_last_of('.');
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return ext;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes->clear();
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
  // fread returns 0 both at the end of the file and on an error, so only ferror tells a full read
  // from a broken one.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// The kind of pack is found by trying: the picture reader goes first, and the sound reader gets
// its turn only if that one refuses the file.
int List(const char* pack) {
  std::vector<LagEntryHead> pictures;
  if (ListLagPack(pack, &pictures)) {
    for (const LagEntryHead& e : pictures)
      std::printf("%-16s %ux%u format %u size %u\n", ShownName(e.name, 16).c_str(), e.width, e.height, e.format,
                  e.size);
    return 0;
  }
  std::vector<LsdEntryHead> sounds;
  if (ListLsdPack(pack, &sounds)) {
    for (const LsdEntryHead& e : sounds)
      std::printf("%-32s length %u channels %u rate %u bits %u\n", ShownName(e.name, 32).c_str(), e.length,
                  e.format.channels, e.format.samplesPerSec, e.format.bitsPerSample);
    return 0;
  }
  return Fail(std::string(pack) + ": not a picture or sound pack");
}

int Extract(const char* pack, const char* entry, const char* outPath) {
  std::string name;
  // The entry name arrives as UTF-8 and must become the pack's own bytes before the lookup.
  if (!Convert("CP932", "UTF-8", entry, &name)) return Fail(std::string("bad entry name: ") + entry);
  LunaImageLoader loader;
  // A null result means success here; anything else is a failure.
  if (loader.LoadLagImage(pack, name.c_str(), nullptr) != nullptr)
    return Fail(std::string("no picture \"") + entry + "\" in " + pack);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  loader.GetSize(&image.width, &image.height);
  image.format = PNG_FORMAT_BGRA;
  // The encoder runs twice with the same arguments. With no buffer it only reports the space
  // needed in size, and the second call fills a buffer of that length.
  png_alloc_size_t size = 0;
  const int32_t stride = int32_t(loader.GetPitch());  // in components, one byte each
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, loader.GetPixels(), stride, nullptr))
    return Fail(std::string("cannot encode ") + outPath + ": " + image.message);
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, loader.GetPixels(), stride, nullptr))
    return Fail(std::string("cannot encode ") + outPath + ": " + image.message);
  // The second call sets size to the bytes really written, so the file gets no unused tail.
  bytes.resize(size);
  if (!WriteWholeFile(outPath, bytes)) return Fail(std::string("cannot write ") + outPath);
  return 0;
}

// Fills the size and pixels of the entry; the name and format are the caller's part. The size
// limit is checked in 64 bits before the pixels are allocated: 32768 x 32768 at 4 bytes is 2^32,
// one more than a 32-bit count can hold, and is refused.
bool ReadPng(const std::string& path, LagWriteEntry* entry, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    *error = path + ": " + image.message;
    return false;
  }
  image.format = PNG_FORMAT_BGRA;
  entry->width = image.width;
  entry->height = image.height;
  // A picture pack entry's decoded size is a 32-bit count of bytes.
  if (uint64_t(image.width) * image.height * 4 > UINT32_MAX) {
    *error = path + ": picture too large for a pack";
    // Once begin_read has succeeded, the image holds libpng's read state, which must be released
    // when leaving before finish_read.
    png_image_free(&image);
    return false;
  }
  entry->argb.assign(size_t(image.width) * image.height, 0);
  if (!png_image_finish_read(&image, nullptr, entry->argb.data(), 0, nullptr)) {
    *error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

// Builds the value byte by byte, so neither the host's byte order nor the alignment of p matters:
// 44 AC 00 00 in hex gives 44100. The casts come before the shifts to keep the top byte out of a
// signed int.
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Walks the RIFF chunks until it has both the format and the data, in whichever order they come,
// and skips the others. The samples are copied into the entry, so the file buffer can go at
// return.
bool ReadWav(const std::string& path, LsdWriteEntry* entry, std::string* error) {
  std::vector<uint8_t> file;
  if (!ReadFile(path, &file)) {
    *error = path + ": cannot read";
    return false;
  }
  if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
    *error = path + ": not a WAV file";
    return false;
  }
  bool haveFormat = false, haveData = false;
  size_t at = 12;
  while (at + 8 <= file.size() && !(haveFormat && haveData)) {
    const uint8_t* chunk = file.data() + at;
    const uint64_t size = Le32(chunk + 4);
    // The loop condition guarantees at + 8 <= file.size(), so this subtraction cannot wrap below
    // zero.
    if (size > file.size() - at - 8) {
      *error = path + ": truncated chunk";
      return false;
    }
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) {
        *error = path + ": bad format chunk";
        return false;
      }
      LsdWaveFormat& f = entry->format;
      f.formatTag = Le16(body);
      f.channels = Le16(body + 2);
      f.samplesPerSec = Le32(body + 4);
      f.avgBytesPerSec = Le32(body + 8);
      f.blockAlign = Le16(body + 12);
      f.bitsPerSample = Le16(body + 14);
      // Only the 16 basic bytes of the format are taken over, so no extra bytes follow them.
      f.extraSize = 0;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      entry->samples.assign(body, body + size);
      haveData = true;
    }
    // RIFF chunks are padded to an even length that the size field leaves out: a chunk of 5 bytes
    // moves on by 8 + 5 + 1 = 14.
    at += 8 + size_t(size) + (size & 1);
  }
  if (!haveFormat || !haveData) {
    *error = path + ": no format or data chunk";
    return false;
  }
  if (entry->format.formatTag != 1) {
    *error = path + ": not PCM";
    return false;
  }
  return true;
}

// Needs at least one file, which Main ensures with argc >= 4. The first file's extension sets the
// kind and the rest must match it. The pack is written only after every input has been read, so a
// bad input leaves an existing pack alone.
int Build(const char* pack, const std::vector<std::string>& files) {
  std::string kind = Extension(files[0]);
  for (const std::string& f : files)
    if (Extension(f) != kind || (kind != "png" && kind != "wav")) return Usage();

  // Holds the converted names, so duplicates are found on the bytes that go into the pack, even
  // when the files lie in different folders.
  std::set<std::string> names;
  std::string error;
  if (kind == "png") {
    std::vector<LagWriteEntry> entries;
    for (const std::string& path : files) {
      LagWriteEntry e;
      std::string base = BaseName(path);
      // Picture names are lowered but sound names are not: "A.png" and "a.png" collide, while
      // "A.wav" and "a.wav" make two entries.
      for (char& c : base)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
      // The limit counts bytes after conversion, so eight two-byte characters already fill the 16.
      if (!Convert("CP932", "UTF-8", base, &e.name) || e.name.size() > 16)
        return Fail(path + ": entry name must be at most 16 bytes of Shift-JIS");
      if (!names.insert(e.name).second) return Fail(path + ": entry \"" + base + "\" given twice");
      if (!ReadPng(path, &e, &error)) return Fail(error);
      e.format = LAG_BGRA8_LZSS;
      entries.push_back(std::move(e));
    }
    if (!WriteLagPack(pack, entries)) return Fail(std::string("cannot write ") + pack);
  } else {
    std::vector<LsdWriteEntry> entries;
    for (const std::string& path : files) {
      LsdWriteEntry e;
      std::string base = BaseName(path);
      // One byte less than the 32-byte field that List reads, which leaves room for a terminating
      // zero.
      if (!Convert("CP932", "UTF-8", base, &e.name) || e.name.size() > 31)
        return Fail(path + ": entry name must be at most 31 bytes of Shift-JIS");
      if (!names.insert(e.name).second) return Fail(path + ": entry \"" + base + "\" given twice");
      if (!ReadWav(path, &e, &error)) return Fail(error);
      entries.push_back(std::move(e));
    }
    if (!WriteLsdPack(pack, entries)) return Fail(std::string("cannot write ") + pack);
  }
  return 0;
}

int Main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "list" && argc == 3) return List(argv[2]);
  if (command == "extract" && argc == 5) return Extract(argv[2], argv[3], argv[4]);
  if (command == "build" && argc >= 4) return Build(argv[2], std::vector<std::string>(argv + 3, argv + argc));
  if (command == "standin" && argc == 3) return RunStandin(argv[2], true);
  return Usage();
}

}  // namespace

// Buffers are sized from the input files, so running out of memory ends with a message and status
// 1 instead of an abort.
int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const std::bad_alloc&) {
    return Fail("out of memory");
  }
}
