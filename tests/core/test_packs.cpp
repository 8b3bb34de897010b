/*
 * Builds small picture and sound packs, byte by byte or with the pack writers, reads them back and
 * compares pixels, samples and error results. In the file-based tests the bytes go through the
 * fixture's Write into a temporary folder made for that one test, and the path then goes to Load,
 * ReadLagEntry or LoadLsdSound. The LZSS tests work in memory and hold the decoder against
 * hand-made code, a plain window decoder and the encoder. The last group runs the command line
 * tool as a child process and checks its exit code, output and files. SetUp must have made the
 * folder before a pack can be written.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/packs/lag.h"
#include "core/packs/lsd.h"
#include "core/packs/pack_writer.h"

namespace fs = std::filesystem;

namespace {

// Low byte first, whatever the host's byte order: 0x4321 goes out as 0x21, 0x43. Bits above the
// sixteenth are dropped by the casts.
void PutU16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(uint8_t(v));
  out->push_back(uint8_t(v >> 8));
}
// The low half goes first, which keeps the whole word little-endian: 0x12345678 becomes 78 56 34
// 12.
void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}
// The bits are copied rather than the value converted, so that a NaN or 1e30 reaches the pack as
// it is.
void PutF32(std::vector<uint8_t>* out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  PutU32(out, bits);
}

// A picture pack put together byte by byte, so that heads can lie.
struct RawLag {
  // The magic with its zero byte and four more bytes, so the first head begins at offset 8.
  std::vector<uint8_t> bytes{'L', 'A', 'G', 0, 0, 0, 0, 0};
  // Appends a 32-byte head: 16 bytes of name and four 32-bit fields. A name of 16 characters or
  // more fills the field and leaves no closing zero. The size is written as given, with no data
  // behind it, so a test can promise more than it appends.
  void Head(const std::string& name, uint32_t width, uint32_t height, uint32_t format, uint32_t size) {
    char field[16] = {};
    std::memcpy(field, name.data(), std::min<size_t>(name.size(), 16));
    bytes.insert(bytes.end(), field, field + 16);
    PutU32(&bytes, width);
    PutU32(&bytes, height);
    PutU32(&bytes, format);
    PutU32(&bytes, size);
  }
  // Here the size field is true to the data; width, height and format can still contradict it.
  void Entry(const std::string& name, uint32_t width, uint32_t height, uint32_t format,
             const std::vector<uint8_t>& data) {
    Head(name, width, height, format, uint32_t(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
  }
};

// The sound counterpart. An entry is a 32-byte name, a 4-byte length, an 18-byte format block and
// then the samples, so 54 bytes stand before the sound itself. The first entry begins at offset 4.
struct RawLsd {
  std::vector<uint8_t> bytes{'L', 'S', 'D', 0};
  // The length is passed apart from the samples, so it can be larger than what follows. The length
  // counts sample bytes only; the format block comes on top of it, which matters to whoever skips
  // to the next head.
  void Entry(const std::string& name, uint32_t length, const std::vector<uint8_t>& samples, uint16_t channels = 1) {
    char field[32] = {};
    std::memcpy(field, name.data(), std::min<size_t>(name.size(), 32));
    bytes.insert(bytes.end(), field, field + 32);
    PutU32(&bytes, length);
    PutU16(&bytes, 1);
    PutU16(&bytes, channels);
    PutU32(&bytes, 22050);
    // With 8 bits a sample, one frame is a byte per channel, so the byte rate is the sample rate
    // times the channels and the block alignment below equals the channels.
    PutU32(&bytes, 22050u * channels);
    PutU16(&bytes, channels);
    PutU16(&bytes, 8);
    PutU16(&bytes, 0);
    bytes.insert(bytes.end(), samples.begin(), samples.end());
  }
};

class PacksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "velkyra_packs_XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so the string holds the real folder name
    // only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With an error code the removal reports a failure instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = (dir_ / name).string();
    // The stream is a temporary: it is closed at the end of this statement, so the bytes are in
    // the file before the path is handed on. An existing file is truncated and refilled in place,
    // not replaced, and the tests of rewritten packs depend on that.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }
  std::vector<uint8_t> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  // Loads one entry; the ARGB words, or nothing on an error text.
  bool Load(const std::string& pack, const char* entry, std::vector<uint32_t>* argb, uint32_t* w = nullptr,
            uint32_t* h = nullptr) {
    LunaImageLoader loader;
    if (loader.LoadLagImage(pack.c_str(), entry, nullptr) != nullptr) return false;
    uint32_t width, height;
    loader.GetSize(&width, &height);
    // The single copy below is right only while rows follow each other without padding, which this
    // checks.
    EXPECT_EQ(loader.GetPitch(), width * 4);
    argb->resize(size_t(width) * height);
    std::memcpy(argb->data(), loader.GetPixels(), argb->size() * 4);
    if (w) *w = width;
    if (h) *h = height;
    return true;
  }
  fs::path dir_;
};

// Nothing is masked: a part above 255 would spill into the channel above it.
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// ---------------------------------------------------------------- pixels

struct FormatCase {
  const char* what;
  uint32_t format;
  std::vector<uint8_t> data;
  std::vector<uint32_t> argb;
};

std::vector<FormatCase> FormatCases() {
  std::vector<FormatCase> cases;
  {
    // 0xF00F has its top and bottom nibbles set, which widen from 15 to 255 (15 * 17) as blue and
    // alpha.
    FormatCase c{"4444", 0, {}, {Argb(255, 0, 0, 255), 0}};
    PutU16(&c.data, 0xF00F);
    PutU16(&c.data, 0x0000);
    cases.push_back(c);
    // The word above reads the same from both ends and cannot show which end is alpha. 0x4321 can:
    // alpha is the lowest nibble (1 gives 0x11), then red 2, green 3, and blue 4 at the top.
    FormatCase d{"4444 channels", 0, {}, {Argb(0x11, 0x22, 0x33, 0x44)}};
    PutU16(&d.data, 0x4321);
    cases.push_back(d);
  }
  // Stored bytes run blue, green, red, alpha, so 1, 2, 3, 4 is the little-endian word 0x04030201.
  cases.push_back({"8888", 1, {1, 2, 3, 4, 250, 251, 252, 253}, {Argb(4, 3, 2, 1), Argb(253, 252, 251, 250)}});
  {
    // The channels come blue first: 65535 gives 255, 257 gives 1, 256 gives 0. Taking just the
    // high byte would turn 256 into 1, so this case tells a division by 257 from a shift.
    FormatCase c{"16-bit", 2, {}, {Argb(0, 0, 1, 255)}};
    for (uint32_t v : {65535u, 257u, 256u, 0u}) PutU16(&c.data, v);
    cases.push_back(c);
  }
  {
    // 0.5 * 255 is 127.5 and is cut to 127, not rounded. In the second pixel blue 1e30 gives 0,
    // green 2.0 gives 510 and keeps 510 - 256 = 254, red -1.0 gives -255 whose low 8 bits are 1,
    // and the NaN alpha gives 0.
    FormatCase c{"float", 3, {}, {Argb(0, 0, 127, 255), Argb(0, 1, 254, 0)}};
    for (float v : {1.0f, 0.5f, 0.0f, 0.0f}) PutF32(&c.data, v);
    // Out of the nominal range: low 8 bits of the truncated product; NaN and
    // values no 32-bit integer holds give 0.
    for (float v : {1e30f, 2.0f, -1.0f, std::nanf("")}) PutF32(&c.data, v);
    cases.push_back(c);
  }
  return cases;
}

TEST_F(PacksTest, EveryFormatConvertsAsTheTableSays) {
  for (const FormatCase& c : FormatCases()) {
    // Adding 4 to a format number selects the same pixel layout with LZSS-coded data, so both must
    // give the same words.
    for (uint32_t format : {c.format, c.format + 4}) {
      SCOPED_TRACE(std::string(c.what) + " format " + std::to_string(format));
      RawLag raw;
      raw.Entry("pic", uint32_t(c.argb.size()), 1, format, format >= 4 ? EncodeLagLzss(c.data) : c.data);
      std::vector<uint32_t> argb;
      ASSERT_TRUE(Load(Write("p.dat", raw.bytes), "pic", &argb));
      EXPECT_EQ(argb, c.argb);
    }
  }
}

TEST(PacksPixels, SizesAndCompressedFlag) {
  // 15 pixels at 2, 4, 8 and 16 bytes each. The compressed formats 5 to 7 report the size after
  // decoding, and an unknown format reports 0.
  EXPECT_EQ(LagPixelDataSize(3, 5, 0), 30u);
  EXPECT_EQ(LagPixelDataSize(3, 5, 5), 60u);
  EXPECT_EQ(LagPixelDataSize(3, 5, 6), 120u);
  EXPECT_EQ(LagPixelDataSize(3, 5, 7), 240u);
  EXPECT_EQ(LagPixelDataSize(3, 5, 8), 0u);
  for (uint32_t f = 0; f < 10; ++f) EXPECT_EQ(IsLagFormatCompressed(f), f >= 4 && f <= 7 ? 1 : 0) << f;
}

// ---------------------------------------------------------------- LZSS

TEST(PacksLzss, ZeroWindowReferenceThenLiterals) {
  // Flags are read from the lowest bit, and a clear bit means a reference. 0xFE therefore starts
  // with one reference and goes on with seven literals. F0 F2 points at 0xFF0, where writing
  // begins, with length 2 + 3 = 5: five zeros from the untouched window, then a to g, 12 bytes in
  // all.
  const std::vector<uint8_t> code = {0xFE, 0xF0, 0xF2, 'a', 'b', 'c', 'd', 'e', 'f', 'g'};
  std::vector<uint8_t> out(12, 0xAA);
  uint8_t* target = out.data();
  EXPECT_EQ(DecodeLagLzss(code.data(), uint32_t(code.size()), &target, 12, nullptr), 1);
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g'}));
}

TEST(PacksLzss, BackReferencesRepeatWhatWasJustWritten) {
  struct Case {
    std::vector<uint8_t> code;
    std::string expected;
  };
  // Both references point at 0xFF0, the slot of the first literal, and are longer than what has
  // been written so far. The first case is 1 + 10 bytes, the second 3 + 9. A decoder that copied
  // the source as one block would miss the bytes the copy itself produces.
  const std::vector<Case> cases = {
      // One literal, then a reference to the byte just behind the write position.
      {{0x01, 'x', 0xF0, 0xF7}, std::string(11, 'x')},
      // Three literals, then a reference three behind: the pattern repeats.
      {{0x07, 'a', 'b', 'c', 0xF0, 0xF6}, "abcabcabcabc"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out(c.expected.size());
    uint8_t* target = out.data();
    EXPECT_EQ(DecodeLagLzss(c.code.data(), uint32_t(c.code.size()), &target, int32_t(out.size()), nullptr), 1);
    EXPECT_EQ(std::string(out.begin(), out.end()), c.expected);
  }
}

TEST(PacksLzss, StopsAtTheOutputSizeInsideAReference) {
  const std::vector<uint8_t> code = {0x00, 0xF0, 0xFF};  // 18 zeros
  std::vector<uint8_t> out(8, 0xAA);
  uint8_t* target = out.data();
  // The reference would give 18 bytes but only 5 are asked for: the decoder stops in the middle of
  // it and still reports success, and the three bytes behind stay 0xAA.
  EXPECT_EQ(DecodeLagLzss(code.data(), 3, &target, 5, nullptr), 1);
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0xAA, 0xAA, 0xAA}));
  // An output size of zero counts as a failure, even with good code.
  EXPECT_EQ(DecodeLagLzss(code.data(), 3, &target, 0, nullptr), 0);
}

TEST(PacksLzss, TruncatedCodeNeverReadsPastItsEnd) {
  // Each case in a heap block of exactly its size, so a read past it shows
  // under the address sanitizer.
  const std::vector<std::vector<uint8_t>> cases = {
      {},                 // nothing at all
      {0xFF},             // flag byte promising literals
      {0xFF, 'a', 'b'},   // two of eight literals
      {0x00, 0xF0},       // half a reference
      {0x02, 'a', 0xF0},  // literal, then half a reference
  };
  for (const auto& c : cases) {
    std::unique_ptr<uint8_t[]> code(new uint8_t[c.size() ? c.size() : 1]);
    std::copy(c.begin(), c.end(), code.get());
    std::vector<uint8_t> out(32, 0xAA);
    uint8_t* target = out.data();
    // None of these codes can fill 32 bytes, so each must report failure; what was decoded before
    // the end may already be in the buffer.
    EXPECT_EQ(DecodeLagLzss(code.get(), uint32_t(c.size()), &target, 32, nullptr), 0);
    EXPECT_EQ(out[31], 0xAA) << "output the code does not reach stays as it was";
  }
}

// The format's own description: a 4096-byte window, zeroed, written from 0xFF0.
std::vector<uint8_t> WindowDecode(const std::vector<uint8_t>& code, size_t size, int32_t* result) {
  // The same fill value as in the buffer it is compared with, so bytes that cut code never reaches
  // compare equal as well.
  std::vector<uint8_t> out(size, 0x5A);
  uint8_t window[4096] = {};
  uint32_t write = 0xFF0;
  size_t produced = 0, in = 0;
  *result = size ? 1 : 0;
  while (produced < size) {
    // The comma sets the failure result first and then returns the partly filled output.
    if (in >= code.size()) return *result = 0, out;
    const uint8_t flags = code[in++];
    for (int bit = 0; bit < 8 && produced < size; ++bit) {
      if (flags >> bit & 1) {
        if (in >= code.size()) return *result = 0, out;
        // A literal goes to the output and the window alike, since later references read the
        // window only.
        out[produced++] = window[write] = code[in++];
        write = (write + 1) & 4095;
      } else {
        if (code.size() - in < 2) return *result = 0, out;
        // A reference is two bytes: the window slot in 12 bits, with its top four in the high
        // nibble of the second byte, and the length less 3 in the low nibble. F0 F6 is slot 0xFF0
        // and 9 bytes; lengths run from 3 to 18.
        const uint32_t from = code[in] + (uint32_t(code[in + 1] & 0xF0) << 4), length = (code[in + 1] & 0x0F) + 3u;
        in += 2;
        // One byte at a time, reading after each write, so a reference may run into its own
        // output. Both positions wrap at 4096.
        for (uint32_t k = 0; k < length && produced < size; ++k) {
          out[produced++] = window[write] = window[(from + k) & 4095];
          write = (write + 1) & 4095;
        }
      }
    }
  }
  return out;
}

TEST(PacksLzss, RandomCodeDecodesAsTheWindowDoes) {
  // References land everywhere: behind the write position, on the slot it is
  // about to overwrite, on slots not written yet, across the window's wrap.
  std::mt19937 rng(11);
  // The sizes sit around the window's edges. Writing starts 16 slots before the end, so byte 17 is
  // the first to land in slot 0; 4096 bytes fill every slot once; byte 4113 is the first after the
  // second wrap.
  for (size_t size : {size_t(1), size_t(17), size_t(4080), size_t(4096), size_t(4113), size_t(20000)}) {
    // Percent of literals: 0 makes every item a reference, so that output is all zeros copied from
    // the fresh window.
    for (int literalShare : {0, 30, 90}) {
      std::vector<uint8_t> code;
      // Each round adds a flag byte and eight items, which give at least 8 bytes of output for
      // every byte wanted.
      for (size_t i = 0; i < size; ++i) {  // more code than the output needs
        uint8_t flags = 0;
        for (int bit = 0; bit < 8; ++bit)
          if (int(rng() % 100) < literalShare) flags |= uint8_t(1 << bit);
        code.push_back(flags);
        for (int bit = 0; bit < 8; ++bit) {
          code.push_back(uint8_t(rng()));
          if (!(flags >> bit & 1)) code.push_back(uint8_t(rng()));
        }
      }
      // Whether a cut code still suffices need not be known here: the expected result and bytes
      // both come from WindowDecode on the same cut.
      for (size_t cut : {code.size(), code.size() / 3}) {
        const std::vector<uint8_t> part(code.begin(), code.begin() + std::ptrdiff_t(cut));
        int32_t expected = 0;
        const std::vector<uint8_t> want = WindowDecode(part, size, &expected);
        std::vector<uint8_t> out(size, 0x5A);
        uint8_t* target = out.data();
        EXPECT_EQ(DecodeLagLzss(part.data(), uint32_t(part.size()), &target, int32_t(size), nullptr), expected)
            << size << " " << literalShare << " " << cut;
        EXPECT_EQ(out, want) << size << " " << literalShare << " " << cut;
      }
    }
  }
}

std::vector<uint8_t> Decode(const std::vector<uint8_t>& code, size_t size) {
  std::vector<uint8_t> out(size, 0x5A);
  uint8_t* target = out.data();
  // Only an output size of zero may fail here, as the decoder reports 0 for it.
  EXPECT_EQ(DecodeLagLzss(code.data(), uint32_t(code.size()), &target, int32_t(size), nullptr), size ? 1 : 0);
  return out;
}

TEST(PacksLzss, EncoderRoundTripsAndCompresses) {
  std::mt19937 rng(7);
  std::vector<std::pair<std::string, std::vector<uint8_t>>> inputs;
  // The window starts zeroed, so even the first of these bytes has something to refer to.
  inputs.push_back({"zeros", std::vector<uint8_t>(70000, 0)});
  inputs.push_back({"run of one byte", std::vector<uint8_t>(9000, 0x7E)});
  {
    std::vector<uint8_t> v(100000);
    for (auto& b : v) b = uint8_t("ABCD"[rng() % 4]);  // small alphabet: many short repeats
    inputs.push_back({"few letters", v});
  }
  {
    // A block repeated at the farthest distance the window allows, and one past it.
    std::vector<uint8_t> block(4095), v;
    for (auto& b : block) b = uint8_t(rng());
    for (int i = 0; i < 3; ++i) v.insert(v.end(), block.begin(), block.end());
    block.push_back(1);
    // The first of these copies still begins 4095 bytes after the copy before it. The two after it
    // repeat at a distance of 4096, which is the slot about to be overwritten.
    for (int i = 0; i < 3; ++i) v.insert(v.end(), block.begin(), block.end());
    inputs.push_back({"far repeats", v});
  }
  {
    std::vector<uint8_t> v(20000);
    for (auto& b : v) b = uint8_t(rng());
    inputs.push_back({"noise", v});
  }
  {
    // Zeros after the window's untouched zeros have been overwritten.
    std::vector<uint8_t> v(5000);
    // Setting the low bit rules out a zero byte, and 5000 bytes overwrite all 4096 slots. When the
    // 300 zeros begin, the window holds none, and an encoder still counting on the initial zeros
    // would decode wrongly.
    for (auto& b : v) b = uint8_t(rng() | 1);
    v.insert(v.end(), 300, 0);
    inputs.push_back({"late zeros", v});
  }
  // Shorter than the shortest reference of 3 bytes.
  inputs.push_back({"two bytes", {9, 9}});
  for (const auto& [what, data] : inputs) {
    SCOPED_TRACE(what);
    std::vector<uint8_t> code = EncodeLagLzss(data);
    EXPECT_EQ(Decode(code, data.size()), data);
    if (what == "noise") {
      // Data without repeats costs one flag byte for every eight literals: 20000 bytes may grow to
      // 22501 at most.
      EXPECT_LE(code.size(), data.size() * 9 / 8 + 1);
    } else if (what == "few letters" || what == "far repeats") {
      // Far repeats: only the copies 4095 bytes apart can be referenced.
      EXPECT_LT(code.size(), data.size() * 2 / 3);
    } else if (what != "two bytes" && what != "late zeros") {
      // At best eight references of 18 bytes, 144 in all, take 17 bytes of code, about an eighth.
      // A sixth leaves some room for the start and the end of a run.
      EXPECT_LT(code.size(), data.size() / 6);
    }
  }
  EXPECT_TRUE(EncodeLagLzss({}).empty());
}

// ---------------------------------------------------------------- lookup

TEST_F(PacksTest, NamesAreFoundLowerCasedWithinTheirField) {
  RawLag raw;
  const std::vector<uint8_t> pixel = {1, 2, 3, 4};
  raw.Entry("black", 1, 1, 1, pixel);
  raw.Entry("Upper", 1, 1, 1, pixel);
  raw.Entry("select_stagename", 1, 1, 1, {9, 9, 9, 9});  // 16 bytes, no zero
  raw.Entry("abcdefghijklmnop", 1, 1, 1, pixel);
  const std::string pack = Write("s.dat", raw.bytes);
  struct Case {
    const char* request;
    bool found;
  };
  // Only the request is lower-cased, not the stored name. So a stored "Upper" is out of reach:
  // asking for "Upper" looks for "upper". A name that fills all 16 bytes matches a request of
  // exactly those 16 characters; a 17th is not cut off to make it fit.
  const Case cases[] = {
      {"Black", true},
      {"BLACK", true},
      {"black", true},
      {"blac", false},
      {"blackk", false},
      {"Upper", false},
      {"upper", false},
      {"select_stagename", true},
      {"select_stagenam", false},
      {"select_stagenamex", false},
      {"abcdefghijklmnopq", false},
      {"", false},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> argb;
    EXPECT_EQ(Load(pack, c.request, &argb), c.found) << c.request;
  }
  std::vector<uint32_t> argb;
  ASSERT_TRUE(Load(pack, "SELECT_STAGENAME", &argb));
  // This entry's pixel differs from the others', so the value shows that the right picture was
  // read and not merely some picture.
  EXPECT_EQ(argb[0], 0x09090909u);
}

// A pack's heads are looked up once per file: a pack written again at the same
// path, in place or replaced, is read as it is now; the first of two heads of
// one name is the one found; a pack with more heads than are looked up at once
// is still walked to its last one.
TEST_F(PacksTest, EntriesAreFoundInThePackAsItIsNow) {
  const auto pack = [](std::vector<std::pair<const char*, uint8_t>> entries) {
    RawLag raw;
    for (const auto& [name, value] : entries) raw.Entry(name, 1, 1, 1, {value, value, value, value});
    return raw.bytes;
  };
  // Gives 0 for a missing entry, so the values in these packs must not be zero. A value of 1 comes
  // back as 0x01010101.
  const auto first = [&](const std::string& path, const char* entry) -> uint32_t {
    std::vector<uint32_t> argb;
    return Load(path, entry, &argb) ? argb[0] : 0;
  };
  const std::string path = Write("p.dat", pack({{"a", 1}, {"b", 2}, {"a", 3}}));
  EXPECT_EQ(first(path, "a"), 0x01010101u);
  EXPECT_EQ(first(path, "b"), 0x02020202u);
  EXPECT_EQ(first(path, "c"), 0u);
  // In place, same size: other positions, other pictures.
  Write("p.dat", pack({{"b", 4}, {"c", 5}, {"a", 6}}));
  // Old and new pack are both 8 + 3 * 36 = 116 bytes long, so the file size cannot give the change
  // away. Positions kept from the first pack would return the wrong picture, and "c" would still
  // count as missing.
  EXPECT_EQ(first(path, "a"), 0x06060606u);
  EXPECT_EQ(first(path, "b"), 0x04040404u);
  EXPECT_EQ(first(path, "c"), 0x05050505u);
  // Replaced by another file.
  const std::string other = Write("q.dat", pack({{"c", 7}}));
  // The rename puts a different file under the same path, without writing to the old one.
  fs::rename(other, path);
  EXPECT_EQ(first(path, "a"), 0u);
  EXPECT_EQ(first(path, "c"), 0x07070707u);

  std::vector<std::pair<const char*, uint8_t>> many(5000, {"x", 8});
  many.push_back({"last", 9});
  const std::string big = Write("big.dat", pack(many));
  // This head lies behind 5000 others of 36 bytes with their data, at offset 180008.
  EXPECT_EQ(first(big, "last"), 0x09090909u);
  EXPECT_EQ(first(big, "x"), 0x08080808u);
  EXPECT_EQ(first(big, "y"), 0u);
}

TEST_F(PacksTest, MissingPacksAndEntriesGiveTheErrorText) {
  RawLag raw;
  raw.Entry("ok", 1, 1, 1, {1, 2, 3, 4});
  raw.Entry("wide0", 0, 4, 1, {});
  raw.Entry("high0", 4, 0, 1, {});
  raw.Entry("fmt8", 1, 1, 8, {1, 2, 3, 4});
  const std::string pack = Write("m.dat", raw.bytes);
  std::vector<uint8_t> badMagic = raw.bytes;
  // The zero byte belongs to the magic: "LAG" with another fourth byte is no pack.
  badMagic[3] = 1;
  const std::string bad = Write("bad.dat", badMagic);

  struct Case {
    std::string pack;
    const char* entry;
  };
  // Zero width, zero height, an unknown format, a bad magic, no file and a folder in place of a
  // file all end in the same error text; a caller cannot tell them apart.
  const Case cases[] = {{pack, "nothere"},    {pack, "wide0"}, {pack, "high0"},
                        {pack, "fmt8"},       {bad, "ok"},     {(dir_ / "none.dat").string(), "ok"},
                        {dir_.string(), "ok"}};
  for (const Case& c : cases) {
    LunaImageLoader loader;
    const char* error = loader.LoadLagImage(c.pack.c_str(), c.entry, nullptr);
    ASSERT_NE(error, nullptr) << c.entry;
    EXPECT_STREQ(error, "Can't Load LAG File");
    // Starting at 1 shows that GetSize writes an empty size after a failed load and does not leave
    // the caller's values alone.
    uint32_t w = 1, h = 1;
    loader.GetSize(&w, &h);
    EXPECT_EQ(w * h, 0u);
  }
  uint32_t w = 0, h = 0, f = 0;
  // With no target the call only looks the entry up. An unknown format returns 0 bytes but is
  // still reported in f; a good entry returns the bytes its pixels need, 1 * 1 * 4.
  EXPECT_EQ(ReadLagEntry(pack.c_str(), "fmt8", &w, &h, nullptr, &f, nullptr), 0u);
  EXPECT_EQ(f, 8u);
  EXPECT_EQ(ReadLagEntry(pack.c_str(), "ok", &w, &h, nullptr, &f, nullptr), 4u);
}

TEST_F(PacksTest, ReadLagEntryFillsTheCallersBuffer) {
  RawLag raw;
  raw.Entry("first", 2, 2, 0, std::vector<uint8_t>(8, 0x11));
  std::vector<uint8_t> pixels(32);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7);
  raw.Entry("second", 4, 2, 5, EncodeLagLzss(pixels));
  const std::string pack = Write("r.dat", raw.bytes);
  uint32_t w = 0, h = 0, f = 0;
  std::vector<uint8_t> buffer(32);
  uint8_t* target = buffer.data();
  // The return value is the decoded size, 4 * 2 * 4 = 32, not the length of the stored code. The
  // buffer belongs to the caller and must hold that many bytes; the entry before it proves the
  // skip to the second head.
  ASSERT_EQ(ReadLagEntry(pack.c_str(), "second", &w, &h, &target, &f, nullptr), 32u);
  EXPECT_EQ(w, 4u);
  EXPECT_EQ(h, 2u);
  EXPECT_EQ(f, 5u);
  EXPECT_EQ(buffer, pixels);
}

TEST_F(PacksTest, CopyToSurfaceKeepsTheSurfacePitch) {
  LagWriteEntry e{"pic", 2, 2, LAG_BGRA8, {1, 2, 3, 4}};
  const std::string pack = (dir_ / "c.dat").string();
  ASSERT_TRUE(WriteLagPack(pack, {e}));
  LunaImageLoader loader;
  ASSERT_EQ(loader.LoadLagImage(pack.c_str(), "pic", nullptr), nullptr);
  std::vector<uint32_t> surface(6, 0xEEEEEEEE);
  // A pitch of 12 bytes is three words for a picture two wide. The third word of each row belongs
  // to the surface and must stay as it was.
  loader.CopyToSurface(reinterpret_cast<uint8_t*>(surface.data()), 12);
  EXPECT_EQ(surface, (std::vector<uint32_t>{1, 2, 0xEEEEEEEE, 3, 4, 0xEEEEEEEE}));
}

// ---------------------------------------------------------------- hostile packs

TEST_F(PacksTest, HostilePicturePacksAreRefusedWithoutHarm) {
  struct Case {
    const char* what;
    RawLag raw;
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, auto build) {
    Case c{what, {}};
    build(c.raw);
    cases.push_back(c);
  };
  // 0x10000 * 0x10000 * 4 is 2^34, which is 0 in 32 bits.
  add("64-bit size", [](RawLag& r) { r.Entry("x", 0x10000, 0x10000, 1, {1, 2, 3, 4}); });
  // 0x40000001 * 4 * 4 is 0x400000010, and its low 32 bits are 16. The 64 bytes of data would
  // satisfy a check made on the wrapped size.
  add("size wrapping to 16 in 32 bits", [](RawLag& r) { r.Entry("x", 0x40000001, 4, 1, std::vector<uint8_t>(64)); });
  add("1 GiB in a tiny file", [](RawLag& r) { r.Entry("x", 16384, 16384, 1, {1, 2, 3, 4}); });
  // 64 MiB are promised by five bytes of code: one flag byte and two references, worth at most 36
  // bytes.
  add("compressed beyond what the code can hold", [](RawLag& r) {
    r.Entry("x", 4096, 4096, 5, {0x00, 0xF0, 0xFF, 0xF0, 0xFF});
  });
  // "x" lies right behind the first head, at offset 40, but the size field of "a" sends the walk
  // far past the end of the file. It must end there and not find "x".
  add("skip past the end", [](RawLag& r) {
    r.Head("a", 1, 1, 1, 0xFFFFFFFF);
    r.Entry("x", 1, 1, 1, {1, 2, 3, 4});
  });
  add("skip far past the end", [](RawLag& r) {
    r.Head("a", 1, 1, 1, 0x80000000);
    r.Head("b", 1, 1, 1, 0x80000000);
  });
  add("head cut short", [](RawLag& r) {
    r.Entry("a", 1, 1, 1, {1, 2, 3, 4});
    r.bytes.insert(r.bytes.end(), {'x', 0, 0});
  });
  // The request "x" must not match a field of sixteen x's just because its first character agrees.
  add("names without a zero", [](RawLag& r) {
    for (int i = 0; i < 3; ++i) r.Entry("xxxxxxxxxxxxxxxx", 1, 1, 1, {1, 2, 3, 4});
  });
  add("only the magic", [](RawLag& r) { r.bytes.resize(4); });
  for (Case& c : cases) {
    const std::string pack = Write("h.dat", c.raw.bytes);
    std::vector<uint32_t> argb;
    EXPECT_FALSE(Load(pack, "x", &argb)) << c.what;
    uint32_t w, h, f;
    // Both ways of reading must agree that there is nothing to load.
    EXPECT_EQ(ReadLagEntry(pack.c_str(), "x", &w, &h, nullptr, &f, nullptr), 0u) << c.what;
  }
  // Nothing that is not even a pack: empty and three-byte files.
  for (size_t size : {0, 3}) {
    std::vector<uint32_t> argb;
    EXPECT_FALSE(Load(Write("t.dat", std::vector<uint8_t>(size, 'L')), "x", &argb));
  }
}

TEST_F(PacksTest, EntriesCutShortLeaveTheRestTransparent) {
  const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  for (uint32_t format : {1u, 5u}) {
    SCOPED_TRACE(format);
    RawLag raw;
    // Four pixels promised, the data stops after the second one.
    std::vector<uint8_t> data = format == 1 ? pixels : EncodeLagLzss(pixels);
    // The head keeps the full size although only part of the data follows. Such an entry still
    // loads, unlike one whose size could not be true at all.
    raw.Head("cut", 4, 1, format, uint32_t(data.size()));
    std::vector<uint8_t> half = format == 1 ? std::vector<uint8_t>(pixels.begin(), pixels.begin() + 8)
                                            : std::vector<uint8_t>{0xFF, 1, 2, 3, 4, 5, 6, 7, 8};
    raw.bytes.insert(raw.bytes.end(), half.begin(), half.end());
    std::vector<uint32_t> argb;
    ASSERT_TRUE(Load(Write("cut.dat", raw.bytes), "cut", &argb));
    EXPECT_EQ(argb, (std::vector<uint32_t>{0x04030201, 0x08070605, 0, 0}));
  }
  // A compressed entry whose size field is shorter than its code decodes only its own bytes.
  RawLag raw;
  // Five bytes of code are one flag byte and four literals, just one pixel. The rest of the code
  // is in the file, behind the entry's end, and must not be used.
  raw.Head("short", 4, 1, 5, 5);
  const std::vector<uint8_t> code = EncodeLagLzss(pixels);
  raw.bytes.insert(raw.bytes.end(), code.begin(), code.end());
  std::vector<uint32_t> argb;
  ASSERT_TRUE(Load(Write("short.dat", raw.bytes), "short", &argb));
  EXPECT_EQ(argb, (std::vector<uint32_t>{0x04030201, 0, 0, 0}));
}

// ---------------------------------------------------------------- writer

TEST_F(PacksTest, PicturePackRoundTripsInEveryFormat) {
  std::mt19937 rng(11);
  std::vector<uint32_t> any(37 * 23), nibbles(any.size());
  for (auto& v : any) v = rng() & (rng() % 3 ? 0xFFFFFFFF : 0xFF00FF00);  // some repeats to compress
  // Each byte holds 0 to 15 before the multiplication and at most 255 after it, so nothing carries
  // into the next channel: 0x0A becomes 0xAA. Such values survive 4 bits per channel unchanged.
  for (auto& v : nibbles) v = (rng() & 0x0F0F0F0F) * 17;                  // what 4 bits per channel hold
  std::vector<LagWriteEntry> entries;
  for (uint32_t format = 0; format < 8; ++format)
    entries.push_back({"pic" + std::to_string(format), 37, 23, format, format % 4 == 0 ? nibbles : any});
  // A name of 16 bytes is the longest the writer takes, and it is stored without a closing zero.
  entries.push_back({"select_stagename", 1, 1, LAG_BGRA8, {0x12345678}});
  const std::string pack = (dir_ / "round.dat").string();
  ASSERT_TRUE(WriteLagPack(pack, entries));
  for (const LagWriteEntry& e : entries) {
    SCOPED_TRACE(e.name);
    std::vector<uint32_t> argb;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(Load(pack, e.name.c_str(), &argb, &w, &h));
    EXPECT_EQ(w, e.width);
    EXPECT_EQ(h, e.height);
    EXPECT_EQ(argb, e.argb);
  }
  // Format 0 rounds every channel to its nearest nibble.
  LagWriteEntry rounded{"r", 2, 1, LAG_ARGB4444, {Argb(8, 9, 25, 26), Argb(255, 247, 246, 0)}};
  // The steps are 17 apart: 8 goes to 0 and 9 to 17, 25 to 17 and 26 to 34, 247 to 255 and 246 to
  // 238. The write also replaces the earlier pack at this path, which is why one head is listed
  // below.
  ASSERT_TRUE(WriteLagPack(pack, {rounded}));
  std::vector<uint32_t> argb;
  ASSERT_TRUE(Load(pack, "r", &argb));
  EXPECT_EQ(argb, (std::vector<uint32_t>{Argb(0, 17, 17, 34), Argb(255, 255, 238, 0)}));

  std::vector<LagEntryHead> heads;
  ASSERT_TRUE(ListLagPack(pack.c_str(), &heads));
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(heads[0].width, 2u);
  EXPECT_EQ(heads[0].size, 4u);
}

TEST_F(PacksTest, CompressedAndPlainEntriesGiveTheSamePicture) {
  std::vector<uint32_t> pixels(64 * 64);
  // Coloured diagonals on empty ground. The channels are multiples of 17, so the 4-bit formats
  // hold them exactly and can be compared with the 8-bit ones.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i / 64 + i % 64) % 5 ? 0 : Argb(255, 17 * (i % 15), 0, 34);
  std::vector<LagWriteEntry> entries;
  for (uint32_t format : {0u, 4u, 1u, 5u}) entries.push_back({"f" + std::to_string(format), 64, 64, format, pixels});
  const std::string pack = (dir_ / "same.dat").string();
  ASSERT_TRUE(WriteLagPack(pack, entries));
  std::vector<uint32_t> plain, packed;
  ASSERT_TRUE(Load(pack, "f0", &plain));
  ASSERT_TRUE(Load(pack, "f4", &packed));
  EXPECT_EQ(plain, packed);
  ASSERT_TRUE(Load(pack, "f5", &packed));
  EXPECT_EQ(plain, packed);
  std::vector<LagEntryHead> heads;
  ASSERT_TRUE(ListLagPack(pack.c_str(), &heads));
  ASSERT_EQ(heads.size(), 4u);
  // Heads keep the order of writing, so these are formats 4 and 0. The plain one takes 64 * 64 * 2
  // = 8192 bytes; the packed one must stay below 2048.
  EXPECT_LT(heads[1].size * 4, heads[0].size) << "runs really compress";
}

TEST_F(PacksTest, WriterRefusesBadEntriesAndKeepsTheOldFile) {
  const std::string pack = Write("keep.dat", {'o', 'l', 'd'});
  const std::vector<LagWriteEntry> bad[] = {
      {{"abcdefghijklmnopq", 1, 1, 1, {0}}},  // 17 bytes
      {{"short", 2, 2, 1, {0, 0, 0}}},        // fewer pixels than width x height
      {{"fmt", 1, 1, 8, {0}}},
  };
  for (const auto& entries : bad) EXPECT_FALSE(WriteLagPack(pack, entries));
  // A sound name may have 31 characters at most when written, which leaves room for its zero; the
  // picture writer above takes a completely full field.
  EXPECT_FALSE(WriteLsdPack(pack, {{std::string(32, 'n'), {}, {1}}}));
  EXPECT_EQ(Read(pack), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_FALSE(WriteLagPack((dir_ / "no" / "such.dat").string(), {}));
  // A refused write must not leave a temporary file behind either.
  for (const auto& entry : fs::directory_iterator(dir_)) EXPECT_EQ(entry.path().filename(), "keep.dat");
}

// ---------------------------------------------------------------- sounds

LsdWaveFormat Mono8() {
  // The braces zero the fields not set below, which the byte-for-byte comparison of formats relies
  // on.
  LsdWaveFormat f{};
  f.formatTag = 1;
  f.channels = 1;
  f.samplesPerSec = 22050;
  f.avgBytesPerSec = 22050;
  f.blockAlign = 1;
  f.bitsPerSample = 8;
  return f;
}

TEST_F(PacksTest, SoundPackRoundTripAndLookup) {
  LsdWaveFormat stereo = Mono8();
  stereo.channels = 2;
  stereo.bitsPerSample = 16;
  stereo.blockAlign = 4;
  stereo.avgBytesPerSec = 88200;
  const std::vector<LsdWriteEntry> entries = {
      {"Title", Mono8(), {1, 2, 3}},
      {"empty", Mono8(), {}},
      {"hit", stereo, {9, 8, 7, 6, 5, 4, 3, 2}},
      {std::string(31, 'z'), Mono8(), {42}},
  };
  const std::string pack = (dir_ / "se.dat").string();
  ASSERT_TRUE(WriteLsdPack(pack, entries));

  LsdSound sound;
  ASSERT_EQ(LoadLsdSound(pack.c_str(), "hit", &sound), 1);
  EXPECT_EQ(sound.samples, entries[2].samples);
  // The whole format block must come back, not only the fields a player would look at.
  EXPECT_EQ(std::memcmp(&sound.format, &stereo, sizeof stereo), 0);
  ASSERT_EQ(LoadLsdSound(pack.c_str(), "Title", &sound), 1);
  EXPECT_EQ(sound.samples, entries[0].samples);
  ASSERT_EQ(LoadLsdSound(pack.c_str(), std::string(31, 'z').c_str(), &sound), 1);
  EXPECT_EQ(sound.samples, std::vector<uint8_t>{42});

  // Sound names are matched with their case, unlike picture requests, so "title" does not find
  // "Title". "empty" is in the pack, but a sound without samples counts as not loaded.
  for (const char* missing : {"title", "TITLE", "empty", "hits", "after_the_last", ""})
    EXPECT_EQ(LoadLsdSound(pack.c_str(), missing, &sound), 0) << missing;
  EXPECT_EQ(LoadLsdSound((dir_ / "none.dat").string().c_str(), "hit", &sound), 0);

  std::vector<LsdEntryHead> heads;
  ASSERT_TRUE(ListLsdPack(pack.c_str(), &heads));
  ASSERT_EQ(heads.size(), 4u);
  // The length is that of the samples alone, without the 18 bytes of format.
  EXPECT_EQ(heads[2].length, 8u);
  EXPECT_EQ(heads[2].format.channels, 2u);
  std::vector<LagEntryHead> pictures;
  EXPECT_FALSE(ListLagPack(pack.c_str(), &pictures));
}

// Sound packs' heads are looked up once per file too, with the same rules as
// the picture packs': the pack as it is now, in place or replaced, the first
// of two heads of one name, a pack with more heads than are looked up at once
// still walked to its last one, and every sound of a pack read in any order.
TEST_F(PacksTest, SoundsAreFoundInThePackAsItIsNow) {
  const auto pack = [](std::vector<std::pair<std::string, uint8_t>> entries) {
    RawLsd raw;
    for (const auto& [name, value] : entries) raw.Entry(name, 2, {value, value});
    return raw.bytes;
  };
  // Gives the first sample, or 0 when the sound is missing, so the packs here use values from 1
  // up.
  const auto first = [&](const std::string& path, const std::string& entry) -> int {
    LsdSound sound;
    return LoadLsdSound(path.c_str(), entry.c_str(), &sound) ? sound.samples[0] : 0;
  };
  const std::string path = Write("s.dat", pack({{"a", 1}, {"b", 2}, {"a", 3}}));
  EXPECT_EQ(first(path, "a"), 1);
  EXPECT_EQ(first(path, "b"), 2);
  EXPECT_EQ(first(path, "c"), 0);
  // In place, same size: other positions, other sounds.
  Write("s.dat", pack({{"b", 4}, {"c", 5}, {"a", 6}}));
  // Both packs are 4 + 3 * 56 = 172 bytes, so again only the content has changed.
  EXPECT_EQ(first(path, "a"), 6);
  EXPECT_EQ(first(path, "b"), 4);
  EXPECT_EQ(first(path, "c"), 5);
  // Replaced by another file.
  const std::string other = Write("t.dat", pack({{"c", 7}}));
  fs::rename(other, path);
  EXPECT_EQ(first(path, "a"), 0);
  EXPECT_EQ(first(path, "c"), 7);

  std::vector<std::pair<std::string, uint8_t>> many(5000, {"x", 8});
  many.push_back({"last", 9});
  const std::string big = Write("big.dat", pack(many));
  EXPECT_EQ(first(big, "last"), 9);
  EXPECT_EQ(first(big, "x"), 8);
  EXPECT_EQ(first(big, "y"), 0);

  std::vector<std::pair<std::string, uint8_t>> named;
  for (int i = 0; i < 61; ++i) named.push_back({"se" + std::to_string(i), uint8_t(i + 1)});
  const std::string set = Write("set.dat", pack(named));
  // Backwards from se60 to se4 and then forwards: each step back asks for a head that lies before
  // the one just found.
  for (int i = 60; i >= 0; i -= 7) EXPECT_EQ(first(set, "se" + std::to_string(i)), i + 1) << i;
  for (int i = 0; i < 61; i += 5) EXPECT_EQ(first(set, "se" + std::to_string(i)), i + 1) << i;
}

TEST_F(PacksTest, SoundPackMagicNeedsItsZeroByte) {
  RawLsd raw;
  raw.Entry("a", 2, {1, 2});
  LsdSound sound;
  EXPECT_EQ(LoadLsdSound(Write("ok.dat", raw.bytes).c_str(), "a", &sound), 1);
  raw.bytes[3] = 'X';
  EXPECT_EQ(LoadLsdSound(Write("bad.dat", raw.bytes).c_str(), "a", &sound), 0);
}

TEST_F(PacksTest, HostileSoundPacks) {
  LsdSound sound;
  {
    // Cut short: the rest of the sound is silence (a length within the
    // pack's size; a length beyond it is refused below).
    RawLsd raw;
    // This sound is here to make the pack large enough. Alone, the cut one would give a pack of 61
    // bytes, and its length of 100 would be beyond the pack's size.
    raw.Entry("before", 200, std::vector<uint8_t>(200, 5));
    raw.Entry("cut", 100, {1, 2, 3});
    ASSERT_EQ(LoadLsdSound(Write("cut.dat", raw.bytes).c_str(), "cut", &sound), 1);
    ASSERT_EQ(sound.samples.size(), 100u);
    EXPECT_EQ(sound.samples[2], 3);
    // None of the three stored samples is zero, so exactly the 97 missing ones are counted.
    EXPECT_EQ(std::count(sound.samples.begin(), sound.samples.end(), 0), 97);
  }
  struct Case {
    const char* what;
    RawLsd raw;
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, auto build) {
    Case c{what, {}};
    build(c.raw);
    cases.push_back(c);
  };
  add("length larger than the pack", [](RawLsd& r) { r.Entry("x", 0xFFFFFFFF, {1}); });
  add("skip past the end", [](RawLsd& r) {
    r.Entry("a", 0xFFFFFFFF, {});
    r.Entry("x", 1, {1});
  });
  add("skip that 32 bits would wrap", [](RawLsd& r) {
    r.Entry("a", 0xFFFFFFEE, {});  // + 18 is exactly 2^32
    r.Entry("x", 1, {1});
  });
  add("names without a zero", [](RawLsd& r) {
    for (int i = 0; i < 3; ++i) r.Entry(std::string(32, 'x'), 1, {1});
  });
  add("format block cut short", [](RawLsd& r) {
    r.Entry("x", 1, {1});
    // Magic, name and length are whole, but only 10 of the 18 format bytes are left.
    r.bytes.resize(4 + 36 + 10);
  });
  add("head cut short", [](RawLsd& r) { r.bytes.insert(r.bytes.end(), {'x', 0}); });
  add("only part of the magic", [](RawLsd& r) { r.bytes.resize(3); });
  for (Case& c : cases) EXPECT_EQ(LoadLsdSound(Write("h.dat", c.raw.bytes).c_str(), "x", &sound), 0) << c.what;

  // A 32-byte name with no zero is found by exactly those 32 characters.
  RawLsd full;
  full.Entry(std::string(32, 'y'), 1, {7});
  const std::string pack = Write("full.dat", full.bytes);
  EXPECT_EQ(LoadLsdSound(pack.c_str(), std::string(31, 'y').c_str(), &sound), 0);
  EXPECT_EQ(LoadLsdSound(pack.c_str(), std::string(33, 'y').c_str(), &sound), 0);
  EXPECT_EQ(LoadLsdSound(pack.c_str(), std::string(32, 'y').c_str(), &sound), 1);
}

// ---------------------------------------------------------------- command line

class PacksToolTest : public PacksTest {
 protected:
  void SetUp() override {
    // The base makes the folder that P and Run use, so it comes first. A skip in SetUp keeps the
    // test body from running.
    PacksTest::SetUp();
    tool_ = std::string(VELKYRA_BIN_DIR) + "/velkyra-packs";
    if (!fs::exists(tool_)) GTEST_SKIP() << "velkyra-packs not built";
  }
  int Run(const std::string& args, std::string* out = nullptr) {
    std::string outFile = (dir_ / "out.txt").string();
    // The shell splits the arguments, so the paths passed in must not contain spaces. Errors go to
    // the same file as normal output, and each run overwrites that file.
    int status = std::system((tool_ + " " + args + " >" + outFile + " 2>&1").c_str());
    if (out) {
      std::vector<uint8_t> bytes = Read(outFile);
      out->assign(bytes.begin(), bytes.end());
    }
    // A tool ended by a signal gives -1, which no test expects, so a crash cannot pass for an exit
    // code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string P(const std::string& name) { return (dir_ / name).string(); }
  std::string tool_;
};

TEST_F(PacksToolTest, PicturesThroughPngAndBack) {
  std::vector<uint32_t> pixels(40 * 30);
  // Alpha runs through all values, and every seventh pixel is empty. At i = 256 alpha is 0 while
  // red and green are not: the colour of a fully transparent pixel must survive the PNG too, so
  // nothing may be premultiplied.
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = i % 7 ? Argb(uint32_t(i % 256), 10, 200, uint32_t(i / 5 % 256)) : 0;
  ASSERT_TRUE(WriteLagPack(P("src.dat"), {{"black", 40, 30, LAG_BGRA16, pixels}}));
  ASSERT_EQ(Run("extract " + P("src.dat") + " Black " + P("Menu_BG.png")), 0);
  std::string out;
  // A missing entry is a failure (1), not a usage error (2); the message names it and no picture
  // file is left.
  EXPECT_EQ(Run("extract " + P("src.dat") + " white " + P("w.png"), &out), 1);
  EXPECT_NE(out.find("white"), std::string::npos);
  EXPECT_FALSE(fs::exists(P("w.png")));

  ASSERT_EQ(Run("build " + P("built.dat") + " " + P("Menu_BG.png")), 0);
  std::vector<LagEntryHead> heads;
  ASSERT_TRUE(ListLagPack(P("built.dat").c_str(), &heads));
  ASSERT_EQ(heads.size(), 1u);
  // The entry is named after the file, without its extension and in lower case. As picture
  // requests are lower-cased, a name kept as "Menu_BG" could never be found.
  EXPECT_STREQ(heads[0].name, "menu_bg");
  EXPECT_EQ(heads[0].format, uint32_t(LAG_BGRA8_LZSS));
  std::vector<uint32_t> argb;
  ASSERT_TRUE(Load(P("built.dat"), "menu_bg", &argb));
  EXPECT_EQ(argb, pixels);

  ASSERT_EQ(Run("list " + P("built.dat"), &out), 0);
  EXPECT_NE(out.find("menu_bg"), std::string::npos);
  EXPECT_NE(out.find("40x30"), std::string::npos);
}

TEST_F(PacksToolTest, SoundsFromWav) {
  // The RIFF size stays zero, so the build must go by the chunks themselves.
  std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  PutU32(&wav, 16);
  PutU16(&wav, 1);
  PutU16(&wav, 2);
  PutU32(&wav, 44100);
  PutU32(&wav, 44100 * 4);
  PutU16(&wav, 4);
  PutU16(&wav, 16);
  // The chunk says 3 bytes but takes 4, since RIFF chunks start at even offsets. Skipping just 3
  // would put the reader one byte before "data", and the samples would not be found.
  wav.insert(wav.end(), {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});  // odd chunk, padded
  wav.insert(wav.end(), {'d', 'a', 't', 'a'});
  PutU32(&wav, 8);
  wav.insert(wav.end(), {1, 2, 3, 4, 5, 6, 7, 8});
  Write("Hit_A.wav", wav);
  ASSERT_EQ(Run("build " + P("se.dat") + " " + P("Hit_A.wav")), 0);
  LsdSound sound;
  // Sound names keep the case of the file, as sound lookups do not change it.
  ASSERT_EQ(LoadLsdSound(P("se.dat").c_str(), "Hit_A", &sound), 1);
  EXPECT_EQ(sound.samples, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(sound.format.channels, 2);
  EXPECT_EQ(sound.format.samplesPerSec, 44100u);
  EXPECT_EQ(sound.format.bitsPerSample, 16);
  std::string out;
  ASSERT_EQ(Run("list " + P("se.dat"), &out), 0);
  EXPECT_NE(out.find("Hit_A"), std::string::npos);
  EXPECT_NE(out.find("44100"), std::string::npos);
}

TEST_F(PacksToolTest, BadArgumentsShowUsage) {
  // Exit code 2 stands for a wrong command line: no command, an unknown one, or too few arguments.
  for (const char* args : {"", "frobnicate", "list", "extract a b", "build only.dat", "standin"}) {
    std::string out;
    EXPECT_EQ(Run(args, &out), 2) << args;
    EXPECT_NE(out.find("usage"), std::string::npos) << args;
  }
  Write("a.png", {});
  Write("b.wav", {});
  // Pictures and sounds cannot share a pack. That is a usage error, while the two runs below have
  // a valid command line with a bad file and give 1.
  EXPECT_EQ(Run("build " + P("mix.dat") + " " + P("a.png") + " " + P("b.wav")), 2);
  EXPECT_EQ(Run("list " + P("a.png")), 1);
  EXPECT_EQ(Run("build " + P("x.dat") + " " + P("a.png")), 1);  // not a PNG
  EXPECT_FALSE(fs::exists(P("x.dat")));
}

}  // namespace
