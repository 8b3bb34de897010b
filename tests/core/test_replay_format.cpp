// The replay file format alone: file images in memory, nothing of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/replayfile/replay_format.h"

namespace {

// Writes v low byte first whatever the host's byte order. The cast to u32 comes before the shift,
// so -1 goes out as FF FF FF FF. Nothing checks bounds; the caller keeps at + 4 within b.
void PutI32(std::vector<u8>& b, size_t at, i32 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<u8>(static_cast<u32>(v) >> (8 * i));
}
u16 U16At(const std::vector<u8>& b, size_t at) { return static_cast<u16>(b[at] | (b[at + 1] << 8)); }

// A playable file image with frames frames: frame i holds i and 0x04AB.
std::vector<u8> ValidImage(size_t frames) {
  // The header takes 1112 bytes and each frame 4. Bytes not set below stay zero, among them the
  // version text at 4 to 23 and the rest of the header from 1092 on.
  std::vector<u8> b(1112 + 4 * frames, 0);
  PutI32(b, 0, 2103);
  PutI32(b, 24, 3);  // fighters
  PutI32(b, 28, 8);
  PutI32(b, 32, 0);  // colours
  PutI32(b, 36, 1);
  PutI32(b, 40, 1);  // winner
  PutI32(b, 44, 8);  // stage
  PutI32(b, 48, 4);  // mode
  PutI32(b, 52, 2);  // difficulty
  PutI32(b, 64, 4321);
  memcpy(&b[68], "hello", 6);
  for (size_t i = 0; i < frames; ++i) {
    b[1112 + 4 * i] = static_cast<u8>(i);
    b[1112 + 4 * i + 1] = static_cast<u8>(i >> 8);
    b[1112 + 4 * i + 2] = 0xAB;
    b[1112 + 4 * i + 3] = 0x04;
  }
  return b;
}

// A record whose every header byte is set, texts terminated.
ReplayRecord FullRecord(size_t frames) {
  ReplayRecord r;
  u8* raw = reinterpret_cast<u8*>(&r.header);
  // Neighbouring bytes differ by 7 and the pattern repeats only after 256 bytes, so a field copied
  // to the wrong place shows up in a memcmp.
  for (size_t i = 0; i < sizeof r.header; ++i) raw[i] = static_cast<u8>(i * 7 + 1);
  r.header.formatNumber = REPLAY_FORMAT_NUMBER;
  // DecodeReplay writes a zero into the last byte of both texts. With the fill pattern left there,
  // a round trip could not compare equal.
  r.header.versionText[19] = 0;
  r.header.comment[1023] = 0;
  // The pattern would put these fields far outside the ranges DecodeReplay accepts, so they get
  // playable values. Damage, hits and seed keep the pattern.
  r.header.character[0] = 2;
  r.header.character[1] = 7;
  r.header.colour[0] = 1;
  r.header.colour[1] = 0;
  r.header.winnerSide = 0;
  r.header.stage = 5;
  r.header.mode = 1;
  r.header.difficulty = 1;
  for (size_t i = 0; i < frames; ++i) {
    // One sequence rises by 3 from 0x8001, the other falls by 1 from 0x7FFE, so swapped sequences
    // or swapped bytes change the result.
    r.words[0].push_back(static_cast<u16>(0x8001 + i * 3));
    r.words[1].push_back(static_cast<u16>(0x7FFE - i));
  }
  return r;
}

// A record that a refused decode must leave as it is.
ReplayRecord Sentinel() {
  ReplayRecord r;
  memset(&r.header, 0x5C, sizeof r.header);
  // A finished decode gives two sequences of equal length, so finding 3 and 2 words again shows
  // that no decoded words were stored.
  r.words[0].assign(3, 9);
  r.words[1].assign(2, 8);
  return r;
}

void ExpectSame(const ReplayRecord& a, const ReplayRecord& b, const std::string& what) {
  EXPECT_EQ(0, memcmp(&a.header, &b.header, sizeof a.header)) << what;
  EXPECT_EQ(a.words[0], b.words[0]) << what;
  EXPECT_EQ(a.words[1], b.words[1]) << what;
}

}  // namespace

TEST(ReplayFormat, EncodeIsTheHeaderImageThenLittleEndianPairs) {
  const ReplayRecord r = FullRecord(50);
  const std::vector<u8> b = EncodeReplay(r);
  ASSERT_EQ(b.size(), 1112u + 4u * 50u);
  // This holds only while ReplayHeader lies in memory exactly as it does in the file: a new or
  // reordered field changes the format.
  EXPECT_EQ(0, memcmp(b.data(), &r.header, 1112));
  for (size_t i = 0; i < 50; ++i) {
    ASSERT_EQ(U16At(b, 1112 + 4 * i), r.words[0][i]) << i;
    ASSERT_EQ(U16At(b, 1112 + 4 * i + 2), r.words[1][i]) << i;
  }
  EXPECT_EQ(b[1112], 0x01);
  EXPECT_EQ(b[1113], 0x80);
}

TEST(ReplayFormat, UnequalSequencesEncodeWholePairsOnly) {
  struct Case {
    size_t first, second;
  };
  // The shorter sequence decides: 10 and 6 words give 1112 + 4 * 6 = 1136 bytes, while 0 and 4
  // give a bare header.
  const Case cases[] = {{10, 6}, {0, 4}, {3, 0}, {0, 0}};
  for (const Case& c : cases) {
    ReplayRecord r = FullRecord(0);
    r.words[0].assign(c.first, 1);
    r.words[1].assign(c.second, 2);
    EXPECT_EQ(EncodeReplay(r).size(), 1112 + 4 * std::min(c.first, c.second)) << c.first << "/" << c.second;
  }
}

TEST(ReplayFormat, RoundTripsBothWays) {
  for (size_t frames : {0u, 1u, 777u}) {
    const ReplayRecord r = FullRecord(frames);
    const std::vector<u8> bytes = EncodeReplay(r);
    ReplayRecord back = Sentinel();
    ASSERT_TRUE(DecodeReplay(bytes.data(), bytes.size(), &back)) << frames;
    ExpectSame(back, r, "record -> bytes -> record, " + std::to_string(frames));
    // Sentinel's first sequence arrives with room for at least 3 words. Clearing and refilling it
    // would keep that room, so the cases of 0 and 1 frames pass only if the storage is replaced.
    EXPECT_EQ(back.words[0].capacity(), frames) << "sized exactly";
    EXPECT_TRUE(EncodeReplay(back) == bytes) << "bytes -> record -> bytes, " << frames;
  }

  // This image is built without EncodeReplay, so a mistake that encoder and decoder share cannot
  // cancel itself out here.
  const std::vector<u8> image = ValidImage(7);
  ReplayRecord r;
  ASSERT_TRUE(DecodeReplay(image.data(), image.size(), &r));
  ASSERT_EQ(r.words[0].size(), 7u);
  ASSERT_EQ(r.words[1].size(), 7u);
  EXPECT_EQ(r.words[0][5], 5);
  EXPECT_EQ(r.words[1][5], 0x04AB);
  EXPECT_EQ(r.header.randomSeed, 4321);
  EXPECT_EQ(r.header.character[1], 8);
  EXPECT_STREQ(r.header.comment, "hello");
  EXPECT_TRUE(EncodeReplay(r) == image);
}

TEST(ReplayFormat, DecodeTerminatesTheTextsAndChecksNoFormatNumber) {
  std::vector<u8> b = ValidImage(1);
  // The two fills cover bytes 4 to 23 and 68 to 1091 exactly, leaving neither text a terminator
  // and the fields around them unchanged.
  memset(&b[4], 'V', 20);
  memset(&b[68], 'C', 1024);
  PutI32(b, 0, 1999);
  ReplayRecord r;
  ASSERT_TRUE(DecodeReplay(b.data(), b.size(), &r));
  EXPECT_EQ(strlen(r.header.versionText), 19u);
  EXPECT_EQ(strlen(r.header.comment), 1023u);
  EXPECT_EQ(r.header.formatNumber, 1999u);
  EXPECT_EQ(r.header.randomSeed, 4321) << "fields after the texts are intact";
  // Only those two bytes differ from the image.
  std::vector<u8> expected = b;
  expected[4 + 19] = 0;
  expected[68 + 1023] = 0;
  EXPECT_TRUE(EncodeReplay(r) == expected);
}

TEST(ReplayFormat, ShortImagesAreRefusedAndTouchNothing) {
  struct Case {
    size_t size;
    const char* what;
  };
  const Case cases[] = {{0, "empty"}, {1, "one byte"}, {1111, "header less a byte"}};
  const std::vector<u8> whole = ValidImage(6);
  for (const Case& c : cases) {
    std::vector<u8> b(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.size));
    ReplayRecord r = Sentinel();
    EXPECT_FALSE(DecodeReplay(b.data(), b.size(), &r)) << c.what;
    ExpectSame(r, Sentinel(), c.what);
  }
  ReplayRecord r = Sentinel();
  EXPECT_FALSE(DecodeReplay(nullptr, 0, &r));
  ExpectSame(r, Sentinel(), "no bytes");
}

// Frames are read while a whole pair follows; 1 to 3 bytes after the last
// whole pair are ignored (1112 + 4n + 2 bytes give n frames).
TEST(ReplayFormat, TrailingBytesAfterTheLastWholePairAreIgnored) {
  const std::vector<u8> whole = ValidImage(6);
  for (size_t frames : {0u, 5u, 6u}) {
    for (size_t extra : {0u, 1u, 2u, 3u}) {
      // The image holds six frames, so extra bytes after the sixth would lie past whole.end().
      // After five frames they are the start of the sixth.
      if (frames == 6 && extra > 0) continue;
      const size_t size = 1112 + 4 * frames + extra;
      std::vector<u8> b(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
      ReplayRecord r = Sentinel();
      ASSERT_TRUE(DecodeReplay(b.data(), b.size(), &r)) << size;
      ASSERT_EQ(r.words[0].size(), frames) << size;
      ASSERT_EQ(r.words[1].size(), frames) << size;
      for (size_t i = 0; i < frames; ++i) EXPECT_EQ(r.words[1][i], U16At(whole, 1112 + 4 * i + 2)) << i;
    }
  }
}

TEST(ReplayFormat, SettingsOutsideTheirRangesAreRefused) {
  struct Field {
    size_t at;
    i32 value;
    bool playable;
    const char* what;
  };
  // Each row changes one field of a playable image, so the verdict belongs to that field. Upper
  // limits not listed as playable, such as stage 8, mode 4 and difficulty 2, are already in
  // ValidImage.
  const Field fields[] = {
      {24, 0, false, "fighter 0"},
      {24, 9, false, "fighter 9"},
      {28, -1, false, "fighter -1"},
      {28, 0x7FFFFFFF, false, "fighter max"},
      {32, 2, false, "colour 2"},
      {36, -1, false, "colour -1"},
      {44, 9, false, "stage 9"},
      {44, -1, false, "stage -1"},
      {48, 5, false, "mode 5"},
      {48, 6, false, "mode extra"},
      {48, -1, false, "mode -1"},
      {52, 3, false, "difficulty 3"},
      {52, -1, false, "difficulty -1"},
      {40, 2, false, "winner 2"},
      {40, -1, false, "winner -1"},
      {24, 1, true, "fighter 1"},
      {28, 8, true, "fighter 8"},
      {32, 1, true, "colour 1"},
      {36, 0, true, "colour 0"},
      {44, 0, true, "stage 0"},
      {48, 0, true, "mode 0"},
      {52, 0, true, "difficulty 0"},
      {40, 0, true, "winner 0"},
      // Fields the checks do not look at.
      {56, -5, true, "damage"},
      {60, 0x7FFFFFFF, true, "hits"},
      {64, -1, true, "seed"},
  };
  for (const Field& f : fields) {
    std::vector<u8> b = ValidImage(2);
    PutI32(b, f.at, f.value);
    ReplayHeader h;
    memcpy(&h, b.data(), sizeof h);
    EXPECT_EQ(ReplayHeaderPlayable(h), f.playable) << f.what;
    ReplayRecord r = Sentinel();
    EXPECT_EQ(DecodeReplay(b.data(), b.size(), &r), f.playable) << f.what;
    if (!f.playable) ExpectSame(r, Sentinel(), f.what);
  }
}

// What tools read: any image of a header or more, its bytes as they are.
TEST(ReplayFormat, AsIsDecodeKeepsEveryHeaderByteAndCountsTheTail) {
  std::vector<u8> image = ValidImage(3);
  PutI32(image, 24, 99);       // a fighter the game refuses
  PutI32(image, 0, 7);         // another format number
  memset(&image[4], 'v', 20);  // texts without their zero
  memset(&image[68], 'c', 1024);
  struct Case {
    size_t extra;
    size_t frames, trailing;
  };
  for (const Case& c : {Case{0, 3, 0}, Case{1, 3, 1}, Case{3, 3, 3}}) {
    std::vector<u8> b = image;
    b.insert(b.end(), c.extra, 0xEE);
    ReplayRecord r = Sentinel();
    // A value no case expects, so a decode that leaves trailing unset fails even where 0 is due.
    size_t trailing = 99;
    ASSERT_TRUE(DecodeReplayAsIs(b.data(), b.size(), &r, &trailing)) << c.extra;
    EXPECT_EQ(0, memcmp(&r.header, b.data(), 1112)) << c.extra;
    EXPECT_EQ(r.words[0].size(), c.frames);
    EXPECT_EQ(r.words[1].size(), c.frames);
    EXPECT_EQ(r.words[0][2], 2);
    EXPECT_EQ(r.words[1][2], 0x04AB);
    EXPECT_EQ(trailing, c.trailing);
    std::vector<u8> again = EncodeReplay(r);
    // EncodeReplay writes whole pairs only, so the tail of 0 to 3 bytes has to be appended from
    // the input to rebuild the image.
    again.insert(again.end(), b.end() - static_cast<std::ptrdiff_t>(trailing), b.end());
    EXPECT_EQ(again, b) << "the image comes back whole, " << c.extra;
  }
  for (size_t size : {0u, 1u, 1111u}) {
    ReplayRecord r = Sentinel();
    EXPECT_FALSE(DecodeReplayAsIs(image.data(), size, &r, nullptr)) << size;
    ExpectSame(r, Sentinel(), "short image");
  }
  ReplayRecord bare;
  // The size argument sets the end: the buffer holds three frames, but 1112 bytes yield none. The
  // null shows that the trailing count is optional.
  EXPECT_TRUE(DecodeReplayAsIs(image.data(), 1112, &bare, nullptr));
  EXPECT_TRUE(bare.words[0].empty());
}
