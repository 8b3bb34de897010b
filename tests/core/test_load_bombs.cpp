// Files that are small as stored but would build huge things: X models of
// millions of faces, a se.dat whose every effect fills the converted-sound
// cap, a picture at the decoder's limit. Each is built here and loaded by
// tests/programs/load_probe, a process of its own, whose peak resident
// memory is read: it stays within the load's budget and the load ends in
// time, the bombs loading as damaged files do.
// Test labels: long
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/audio.h"
#include "core/packs/pack_writer.h"
#include "tests/child_process.h"

namespace fs = std::filesystem;

namespace {

// Resident figures of a sanitizer build say more about its shadow memory
// than about the loads, and its checks cost time: memory goes unchecked
// there, time gets more room.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
constexpr double kSeconds = kSanitized ? 120 : 30;

constexpr long kMb = 1024;  // in KB

class Folder {
 public:
  Folder() : path_(fs::temp_directory_path() / ("velkyra_bombs_" + std::to_string(getpid()))) {
    fs::create_directories(path_);
  }
  ~Folder() { fs::remove_all(path_); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// What the probe printed, and its peak in KB.
struct Probe {
  std::string out;
  long peakKb = -1;
  double seconds = 0;
  int status = -1;
};

Probe RunProbe(const std::vector<std::string>& args, const std::vector<std::string>& env, const Folder& folder) {
  std::vector<std::string> argv{std::string(VELKYRA_BIN_DIR) + "/load_probe"};
  argv.insert(argv.end(), args.begin(), args.end());
  const std::string log = folder / "probe.log";
  std::vector<std::string> environment{"VELKYRA_VIDEO=null"};
  environment.insert(environment.end(), env.begin(), env.end());
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = child_process::Spawn(argv, environment, log);
  Probe p;
  p.status = child_process::WaitFor(pid, start + std::chrono::seconds(300));
  p.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  p.out = text.str();
  const size_t at = p.out.rfind("peak KB ");
  if (at != std::string::npos) p.peakKb = atol(p.out.c_str() + at + 8);
  return p;
}

void ExpectWithin(const Probe& p, long budgetKb, const std::string& what) {
  EXPECT_EQ(p.status, 0) << what << "\n" << p.out;
  EXPECT_LT(p.seconds, kSeconds) << what;
  ASSERT_GT(p.peakKb, 0) << what << "\n" << p.out;
  if (!kSanitized) {
    EXPECT_LT(p.peakKb, budgetKb) << what;
  }
}

// ------------------------------------------------------------------ models

// MSZIP: blocks of at most 32 KB of text, each primed with the one before.
std::string Packed(const std::string& text) {
  std::string out = "xof 0303tzip0032";
  const uint32_t size = uint32_t(text.size() + 16);
  for (int k = 0; k < 4; ++k) out += char(size >> (8 * k) & 0xFF);
  std::vector<unsigned char> packed(compressBound(32768) + 64);
  for (size_t at = 0; at < text.size(); at += 32768) {
    const size_t n = std::min<size_t>(32768, text.size() - at);
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    if (at > 0) deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(text.data() + at - 32768), 32768);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data() + at));
    z.avail_in = uInt(n);
    z.next_out = packed.data();
    z.avail_out = uInt(packed.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    const size_t stored = z.total_out + 2;
    deflateEnd(&z);
    out += char(n & 0xFF);
    out += char(n >> 8);
    out += char(stored & 0xFF);
    out += char(stored >> 8);
    out += "CK";
    out.append(reinterpret_cast<const char*>(packed.data()), stored - 2);
  }
  return out;
}

// A valid mesh of four corners and faces triangles, each one of three picked
// at random, so that it packs about as well as a real model does.
std::string TriangleMesh(size_t faces) {
  static const char* const kFaces[] = {"3;0,1,2;,", "3;1,2,3;,", "3;2,3,0;,"};
  std::string s = "Mesh m { 4; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;; " + std::to_string(faces) + "; ";
  s.reserve(s.size() + faces * 9 + 8);
  std::mt19937 random(5);
  for (size_t f = 0; f < faces; ++f) s += kFaces[random() % 3];
  s.back() = ';';
  return s + "; }\n";
}

// Faces without corners, to fill limit bytes.
std::string EmptyFaces(size_t limit) {
  const std::string head = "xof 0303txt 0032\nMesh m { 3; 0;0;0;, 1;0;0;, 0;1;0;; ";
  const size_t faces = (limit - head.size() - 32) / 3;
  std::string s = head + std::to_string(faces) + "; ";
  s.reserve(limit);
  for (size_t f = 0; f < faces; ++f) s += "0;,";
  s.back() = ';';
  return s + "; }\n";
}

// triangles with corners of their own, normals and texture coordinates: the
// most a mesh costs per triangle.
std::string DistinctMesh(size_t triangles) {
  const size_t v = triangles * 3;
  std::string s = "xof 0303txt 0032\nMesh m { " + std::to_string(v) + ";\n";
  for (size_t i = 0; i < v; ++i)
    s += std::to_string(i % 1000) + ".5;" + std::to_string(i / 1000) + ".25;" + std::to_string(i % 7) + ";,";
  s.back() = ';';
  std::string faces = std::to_string(triangles) + ";\n";
  for (size_t f = 0; f < triangles; ++f)
    faces += "3;" + std::to_string(3 * f) + "," + std::to_string(3 * f + 1) + "," + std::to_string(3 * f + 2) + ";,";
  faces.back() = ';';
  s += faces + "\nMeshNormals { " + std::to_string(v) + ";\n";
  for (size_t i = 0; i < v; ++i) s += "0;0;1;,";
  s.back() = ';';
  s += faces + "}\nMeshTextureCoords { " + std::to_string(v) + ";\n";
  for (size_t i = 0; i < v; ++i) s += std::to_string(i % 9) + ".5;0.25;,";
  s.back() = ';';
  return s + "}\nMeshMaterialList { 1; 1; 0;; Material { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; } } }\n";
}

// No model file takes the process past 256 MB.
constexpr long kModelProcessKb = 256 * kMb;

TEST(LoadBombs, ModelsThatWouldBuildTooMuchLoadEmptyWithinTheBudget) {
  Folder folder;
  const std::string mesh5m = TriangleMesh(5000000);  // 45 MB as text
  const struct {
    const char* name;
    std::string bytes;
  } bombs[] = {
      {"triangles_packed.x", Packed(mesh5m)},
      {"triangles_text.x", "xof 0303txt 0032\n" + mesh5m},
      {"empty_faces.x", EmptyFaces(size_t(64) << 20)},
      // Unpacks to just under 64 MB.
      {"triangles_64m_packed.x", Packed(TriangleMesh(7000000))},
  };
  for (const auto& b : bombs) {
    WriteFile(folder / b.name, b.bytes);
    const Probe p = RunProbe({"model", folder / b.name}, {"VELKYRA_AUDIO=null"}, folder);
    EXPECT_NE(p.out.find("meshes 0 triangles 0"), std::string::npos) << b.name << "\n" << p.out;
    ExpectWithin(p, kModelProcessKb, b.name);
    fs::remove(folder / b.name);
  }
}

// The budget leaves room for big real meshes: 60,000 triangles of distinct
// corners with normals and texture coordinates load whole, within it.
TEST(LoadBombs, BigModelsWithinTheBudgetLoadWhole) {
  Folder folder;
  WriteFile(folder / "big.x", DistinctMesh(60000));
  const Probe p = RunProbe({"model", folder / "big.x"}, {"VELKYRA_AUDIO=null"}, folder);
  EXPECT_NE(p.out.find("meshes 1 triangles 60000"), std::string::npos) << p.out;
  ExpectWithin(p, kModelProcessKb, "big");
}

// ------------------------------------------------------------------ sounds

// Every effect of se.dat as 8-bit mono at 100 Hz, just under the 64 MB one
// converted sound may take: 1.37 MB as stored. One conversion each, shared
// by its voices, fills the 256 MB of all converted sounds with the first four
// effects (nine voices); the others load silent.
TEST(LoadBombs, SoundEffectsPastTheBudgetOfAllSoundsLoadSilent) {
  Folder folder;
  LsdWaveFormat slow{1, 1, 100, 100, 1, 8, 0};
  const size_t length = ((size_t(64) << 20) - 1) / 1764 - 20;
  std::vector<LsdWriteEntry> entries;
  for (int i = 0; i < SE_COUNT; ++i) {
    std::vector<uint8_t> samples(length);
    for (size_t k = 0; k < length; ++k) samples[k] = uint8_t(k * size_t(i + 3));
    entries.push_back({kSoundEffects[i].entry, slow, std::move(samples)});
  }
  ASSERT_TRUE(WriteLsdPack(folder / "se.dat", entries));
  const Probe p = RunProbe({"effects"}, {"VELKYRA_HOME=" + (folder / ""), "SDL_AUDIODRIVER=dummy"}, folder);
  EXPECT_NE(p.out.find("voices 61 loaded 9"), std::string::npos) << p.out;
  // The converted sounds, and SDL's working memory while it converts one
  // of them: a 100 Hz sound's conversion holds about 200 MB besides.
  ExpectWithin(p, 256 * kMb + 320 * kMb, "se.dat");
}

// ------------------------------------------------------------------ pictures

// A picture-pack entry of LZSS code that back-references zeros until it has
// decoded to width x height pixels of the format: the least code that can.
std::string ZeroPicture(const char* name, uint32_t width, uint32_t height, uint32_t format) {
  const uint64_t decoded = uint64_t(width) * height * (uint64_t(2) << (format & 3));
  std::string group(1, '\0');
  for (int k = 0; k < 8; ++k) group += "\xF0\xFF";  // 18 bytes from the write position's window slot
  std::string code;
  code.reserve((decoded + 143) / 144 * group.size());
  for (uint64_t at = 0; at < decoded; at += 144) code += group;
  std::string head(16, '\0');
  memcpy(head.data(), name, strlen(name));
  for (uint32_t v : {width, height, format, uint32_t(code.size())})
    for (int k = 0; k < 4; ++k) head += char(v >> (8 * k) & 0xFF);
  return head + code;
}

TEST(LoadBombs, PicturesPastTheirBoundsAreEmptyWithinTheBudget) {
  Folder folder;
  // 13000 x 13000 at 2 bytes a pixel: 338 MB decoded, 676 MB as ARGB, from
  // a 40 MB pack. Then a side beyond what the GL backend holds, and five
  // pictures of 64 MB each, of which four fill the 256 MB of all pictures.
  std::string pack("LAG\0\0\0\0\0", 8);
  pack += ZeroPicture("big", 13000, 13000, LAG_ARGB4444_LZSS);
  pack += ZeroPicture("wide", 20000, 2, LAG_BGRA8_LZSS);
  for (int i = 0; i < 5; ++i) pack += ZeroPicture(("ok" + std::to_string(i)).c_str(), 4096, 4096, LAG_BGRA8_LZSS);
  WriteFile(folder / "pictures.dat", pack);
  pack.clear();
  pack.shrink_to_fit();

  const Probe p = RunProbe({"picture", folder / "pictures.dat", "big", "big:s", "wide", "ok0", "ok1", "ok2:s", "ok3",
                            "ok4"},
                           {"VELKYRA_AUDIO=null"}, folder);
  for (const char* line :
       {"big empty\nbig empty\nwide empty\n", "ok0 loaded\nok1 loaded\nok2 loaded\nok3 loaded\n", "ok4 empty\n"})
    EXPECT_NE(p.out.find(line), std::string::npos) << line << "\n" << p.out;
  // All pictures, and one load's pixels beside them.
  ExpectWithin(p, 256 * kMb + 128 * kMb, "pictures");
}

}  // namespace
