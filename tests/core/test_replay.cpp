// Replay files: byte layout, round trip, naming and hostile files.
#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/datafiles.h"
#include "core/game.h"
#include "core/replay.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty vector, not an error.
std::vector<u8> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& p, const std::vector<u8>& bytes) {
  // Truncation matters because the frame count follows from the file length: a tail left from a
  // longer file would read as extra frames. The stream closes on return, so the bytes are on file
  // before the next read.
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

u32 U32At(const std::vector<u8>& b, size_t at) {
  // Lowest byte first: 37 08 00 00 in hex gives 0x0837 = 2103. The top byte is cast before the
  // shift because a value of 0x80 or more, shifted by 24, does not fit in an int. The caller must
  // make sure that at + 3 is inside the vector.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<u32>(b[at + 3]) << 24);
}
i32 I32At(const std::vector<u8>& b, size_t at) { return static_cast<i32>(U32At(b, at)); }
void PutI32(std::vector<u8>& b, size_t at, i32 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<u8>(static_cast<u32>(v) >> (8 * i));
}

std::string Cp932ToUtf8(const char* text) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  char in[64];
  // The text must be shorter than 64 bytes, or strncpy leaves no terminator for the strlen below.
  // The copy is there because iconv takes a pointer to non-const input.
  strncpy(in, text, sizeof in);
  char out[128] = {};
  char* ip = in;
  char* op = out;
  // One output byte is held back so that the zero from the initialiser still ends the string.
  size_t il = strlen(in), ol = sizeof out - 1;
  iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  return out;
}

std::vector<i8> DigitsOf(time_t t) {
  struct tm lt;
  localtime_r(&t, &lt);
  i8 d[12];
  // tm_year counts from 1900 and tm_mon from 0, hence the additions. The digits come from
  // SetReplayDateDigits itself, so this helper checks which minute was stored; the digit format
  // has its own test.
  SetReplayDateDigits(d, lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min);
  return std::vector<i8>(d, d + 12);
}

// A valid file image: header with settings, then frames.
std::vector<u8> ValidFile(size_t frames) {
  // A frame takes four bytes, one little-endian word per pad. Frame i holds i for pad 0 and 0x04AB
  // for pad 1, so seven frames make 1112 + 28 = 1140 bytes.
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

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("velkyra-replay-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "replay");
    // Replay names are relative, so the working directory of the whole process moves to a folder
    // of its own. Process id and test name keep parallel runs apart.
    fs::current_path(dir_);
    SetDefaultConfig(&gConfig);
    gReplay = ReplayRecord{};
  }
  void TearDown() override {
    // The process must leave the folder before it is deleted, or the next SetUp would ask for a
    // current directory that no longer exists.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }

  // A recorded live battle: Eku (colour 1) against Quin on stage 4, two players.
  static void Record(size_t frames) {
    const i32 chars[2] = {CHAR_EKU, CHAR_QUIN};
    const i32 colours[2] = {1, 0};
    BeginReplayRecording(chars, colours, STAGE_CLOUDS, MODE_VERSUS, DIFFICULTY_NORMAL, 0);
    for (size_t i = 0; i < frames; ++i) {
      // The two pads get different patterns so that swapped pads or swapped bytes are noticed.
      // Frame 1 holds 0x0401 and 0x87FE; bit 15 on odd frames shows that the full word is stored,
      // including bits that drive no key.
      gReplay.words[0].push_back(static_cast<u16>(0x0400 | (i & 0x3FF)));
      gReplay.words[1].push_back(static_cast<u16>(0x07FF - (i & 0xFF) + 0x8000 * (i % 2)));
    }
  }

  fs::path old_, dir_;
};

}  // namespace

TEST(ReplayDefaults, CommentIsTheShiftJisDefaultText) {
  EXPECT_EQ(strlen(kReplayDefaultComment), 26u);
  EXPECT_EQ(Cp932ToUtf8(kReplayDefaultComment), "ここにコメントが入ります。");
  // With its terminator the label takes 15 bytes of the 20-byte field, which leaves the 5
  // unwritten bytes checked further down.
  EXPECT_EQ(strlen(kReplayVersionText), 14u);
}

TEST(ReplayDefaults, DateDigits) {
  i8 d[12];
  // The year takes four digits and the other parts two each. A leading zero in a two-digit part is
  // stored as -1, while a zero in the units stays 0: month 3 gives -1, 3, day 10 gives 1, 0 and
  // hour 0 gives -1, 0.
  SetReplayDateDigits(d, 2006, 3, 5, 9, 7);
  const i8 march[12] = {2, 0, 0, 6, -1, 3, -1, 5, -1, 9, -1, 7};
  EXPECT_EQ(0, memcmp(d, march, 12));
  SetReplayDateDigits(d, 2006, 11, 12, 23, 45);
  const i8 november[12] = {2, 0, 0, 6, 1, 1, 1, 2, 2, 3, 4, 5};
  EXPECT_EQ(0, memcmp(d, november, 12));
  SetReplayDateDigits(d, 2031, 10, 10, 0, 0);
  const i8 midnight[12] = {2, 0, 3, 1, 1, 0, 1, 0, -1, 0, -1, 0};
  EXPECT_EQ(0, memcmp(d, midnight, 12));
}

TEST(ReplayNames, ThreeDigitNumbers) {
  char name[REPLAY_NAME_SIZE];
  struct Case {
    i32 n;
    const char* name;
  };
  const Case cases[] = {{0, "replay\\velky000.rpl"},
                        {9, "replay\\velky009.rpl"},
                        {10, "replay\\velky010.rpl"},
                        {100, "replay\\velky100.rpl"},
                        {998, "replay\\velky998.rpl"}};
  for (const Case& c : cases) {
    FormatReplayName(name, c.n);
    EXPECT_STREQ(name, c.name);
  }
}

TEST_F(ReplayTest, WriteGivesTheExactFileAndReadsBackByteForByte) {
  Record(300);
  // Bytes behind the texts keep what memory holds.
  memset(gReplay.header.comment, 'Q', sizeof gReplay.header.comment);
  memset(gReplay.header.versionText, 'v', sizeof gReplay.header.versionText);
  gReplay.header.reserved[0] = 0x5A;

  // The write may cross into a new minute, so the time is taken on both sides and the stored date
  // may match either.
  const time_t before = time(nullptr);
  ASSERT_TRUE(WriteReplayFile("replay\\velky000.rpl", false, 1, 1234, 56));
  const time_t after = time(nullptr);

  // The name was passed with a backslash but the file is looked up with a slash. The writer has to
  // convert the separator, since on a POSIX system a backslash is an ordinary character in a file
  // name.
  const auto b = ReadBytes("replay/velky000.rpl");
  ASSERT_EQ(b.size(), 1112u + 4u * 300u);
  EXPECT_EQ(U32At(b, 0), 2103u);
  EXPECT_EQ(0, memcmp(&b[4], kReplayVersionText, 15));
  for (int i = 19; i < 24; ++i) EXPECT_EQ(b[i], 'v') << "the 5 bytes behind the label are not written";
  EXPECT_EQ(I32At(b, 24), CHAR_EKU);
  EXPECT_EQ(I32At(b, 28), CHAR_QUIN);
  EXPECT_EQ(I32At(b, 32), 1);
  EXPECT_EQ(I32At(b, 36), 0);
  EXPECT_EQ(I32At(b, 40), 1) << "winner side";
  EXPECT_EQ(I32At(b, 44), STAGE_CLOUDS);
  EXPECT_EQ(I32At(b, 48), MODE_VERSUS);
  EXPECT_EQ(I32At(b, 52), DIFFICULTY_NORMAL);
  EXPECT_EQ(I32At(b, 56), 1234);
  EXPECT_EQ(I32At(b, 60), 56);
  EXPECT_EQ(I32At(b, 64), 0);
  const u8 comment[27] = {0x82, 0xb1, 0x82, 0xb1, 0x82, 0xc9, 0x83, 0x52, 0x83, 0x81, 0x83, 0x93, 0x83, 0x67,
                          0x82, 0xaa, 0x93, 0xfc, 0x82, 0xe8, 0x82, 0xdc, 0x82, 0xb7, 0x81, 0x42, 0x00};
  EXPECT_EQ(0, memcmp(&b[68], comment, 27));
  // The default comment fills 26 bytes plus its terminator, so offset 95 is the first byte the
  // writer leaves alone.
  EXPECT_EQ(b[68 + 27], 'Q');
  EXPECT_EQ(b[68 + 1023], 'Q');
  const std::vector<i8> date(b.begin() + 1092, b.begin() + 1104);
  EXPECT_TRUE(date == DigitsOf(before) || date == DigitsOf(after));
  EXPECT_EQ(b[1104], 0) << "recorded with the time limit";
  EXPECT_EQ(b[1105], 0x5A);
  for (size_t i = 0; i < 300; ++i) {
    const size_t at = 1112 + 4 * i;
    ASSERT_EQ(b[at] | (b[at + 1] << 8), gReplay.words[0][i]);
    ASSERT_EQ(b[at + 2] | (b[at + 3] << 8), gReplay.words[1][i]);
  }

  const ReplayRecord written = gReplay;
  // Memory is cleared first so that whatever is compared below must have come from the file.
  gReplay = ReplayRecord{};
  ASSERT_EQ(ReadReplayFile("replay\\velky000.rpl"), 0);
  EXPECT_EQ(gReplay.words[0], written.words[0]);
  EXPECT_EQ(gReplay.words[1], written.words[1]);
  // Memory holds the file's header; only the last byte of each text is forced to 0.
  std::vector<u8> expected(b.begin(), b.begin() + 1112);
  expected[4 + 19] = 0;
  expected[68 + 1023] = 0;
  // Comparing raw memory with file bytes holds only while ReplayHeader has exactly the file's
  // layout of 1112 bytes; a moved or resized field breaks it.
  EXPECT_EQ(0, memcmp(&gReplay.header, expected.data(), 1112));
  EXPECT_EQ(gReplay.header.comment[1023], 0);
  EXPECT_EQ(strcmp(gReplay.header.comment, kReplayDefaultComment), 0);

  // Writing the read record again gives the same bytes (date aside).
  ASSERT_TRUE(WriteReplayFile("replay\\velky001.rpl", false, 1, 1234, 56));
  auto again = ReadBytes("replay/velky001.rpl");
  ASSERT_EQ(again.size(), b.size());
  // The second write stamps its own time, so the 12 date bytes are taken over from the first file.
  // The next two lines undo the zeros that reading forced into the last byte of each text and that
  // were then written out.
  std::copy(b.begin() + 1092, b.begin() + 1104, again.begin() + 1092);
  again[68 + 1023] = 'Q';
  again[23] = 'v';
  EXPECT_TRUE(again == b);
}

TEST_F(ReplayTest, FrameCountFollowsTheFileLength) {
  Record(0);
  ASSERT_TRUE(WriteReplayFile("replay\\empty.rpl", false, 0, 0, 0));
  EXPECT_EQ(fs::file_size("replay/empty.rpl"), 1112u);
  // Stale frames are put in place so that the empty result shows the read cleared them.
  gReplay.words[0].assign(5, 1);
  gReplay.words[1].assign(5, 2);
  ASSERT_EQ(ReadReplayFile("replay\\empty.rpl"), 0);
  EXPECT_TRUE(gReplay.words[0].empty());
  EXPECT_TRUE(gReplay.words[1].empty());

  WriteBytes("replay/long.rpl", ValidFile(7));
  ASSERT_EQ(ReadReplayFile("replay\\long.rpl"), 0);
  ASSERT_EQ(gReplay.words[0].size(), 7u);
  ASSERT_EQ(gReplay.words[1].size(), 7u);
  EXPECT_EQ(gReplay.words[0][5], 5);
  EXPECT_EQ(gReplay.words[1][5], 0x04AB);
  EXPECT_EQ(gReplay.header.randomSeed, 4321);
  EXPECT_EQ(gReplay.header.character[1], 8);
  EXPECT_STREQ(gReplay.header.comment, "hello");
}

TEST_F(ReplayTest, UnequalSequencesWriteWholePairsOnly) {
  Record(10);
  gReplay.words[1].resize(6);
  ASSERT_TRUE(WriteReplayFile("replay\\velky000.rpl", false, 0, 0, 0));
  // The shorter sequence decides: with 10 and 6 words, six pairs are written and the last four
  // words of pad 0 are dropped.
  EXPECT_EQ(fs::file_size("replay/velky000.rpl"), 1112u + 4u * 6u);
}

TEST_F(ReplayTest, TimeLimitSettingIsRecorded) {
  struct Case {
    u8 noTimeLimit;
    i32 mode;
    u8 stored;
  };
  // The byte is 1 only when the setting is nonzero and the mode is not network play. Any nonzero
  // setting is stored as 1, as the 7 shows.
  const Case cases[] = {{0, MODE_VERSUS, 0},  {1, MODE_VERSUS, 1},  {1, MODE_ARCADE, 1},
                        {1, MODE_NETWORK, 0}, {0, MODE_NETWORK, 0}, {7, MODE_VS_CPU, 1}};
  for (const Case& c : cases) {
    Record(1);
    gReplay.header.mode = c.mode;
    // This is set after Record, so the stored byte reflects the configuration at the time of
    // writing, not at the start of the recording.
    gConfig.noTimeLimit = c.noTimeLimit;
    ASSERT_TRUE(WriteReplayFile("replay\\t.rpl", false, 0, 0, 0));
    EXPECT_EQ(ReadBytes("replay/t.rpl")[1104], c.stored) << int(c.noTimeLimit) << " mode " << c.mode;
    ASSERT_EQ(ReadReplayFile("replay\\t.rpl"), 0);
    EXPECT_EQ(gReplay.header.noTimeLimit, c.stored);
  }
}

TEST_F(ReplayTest, NothingIsWrittenDuringPlaybackOrWithoutAName) {
  Record(3);
  EXPECT_FALSE(WriteReplayFile("replay\\velky000.rpl", true, 0, 0, 0));
  EXPECT_FALSE(WriteReplayFile("", false, 0, 0, 0));
  EXPECT_FALSE(WriteReplayFile(nullptr, false, 0, 0, 0));
  EXPECT_FALSE(WriteReplayFile("nofolder\\velky000.rpl", false, 0, 0, 0));
  // A refused write must leave nothing behind, neither a partial file nor a newly made folder.
  EXPECT_TRUE(fs::is_empty("replay"));
  EXPECT_FALSE(fs::exists("nofolder"));
}

TEST_F(ReplayTest, FreeNamesAreFoundInNumberOrder) {
  char name[REPLAY_NAME_SIZE];
  ASSERT_TRUE(FindFreeReplayName(name));
  EXPECT_STREQ(name, "replay\\velky000.rpl");
  WriteBytes("replay/velky000.rpl", {1});
  WriteBytes("replay/velky001.rpl", {1});
  WriteBytes("replay/velky003.rpl", {1});
  // With 000, 001 and 003 taken, the gap at 002 is chosen, not the number after the highest one.
  ASSERT_TRUE(FindFreeReplayName(name));
  EXPECT_STREQ(name, "replay\\velky002.rpl");
  fs::remove("replay/velky000.rpl");
  ASSERT_TRUE(FindFreeReplayName(name));
  EXPECT_STREQ(name, "replay\\velky000.rpl");

  // A name that exists but cannot be read is not free.
  if (geteuid() != 0) {
    WriteBytes("replay/velky000.rpl", {1});
    WriteBytes("replay/velky002.rpl", {1});
    // The root user can open the file whatever its permissions, so the case runs only for other
    // users.
    fs::permissions("replay/velky002.rpl", fs::perms::none);
    ASSERT_TRUE(FindFreeReplayName(name));
    EXPECT_STREQ(name, "replay\\velky004.rpl");
  }
}

TEST_F(ReplayTest, AllNamesTakenMeansTheSaveFails) {
  for (int n = 0; n <= 998; ++n) {
    char name[REPLAY_NAME_SIZE];
    FormatReplayName(name, n);
    // Adding 7 skips the "replay\" prefix. Each file holds the low byte of its number, so an
    // overwritten file can be recognised: 998 gives 230.
    WriteBytes(std::string("replay/") + (name + 7), {static_cast<u8>(n)});
  }
  char name[REPLAY_NAME_SIZE];
  // The filler shows that a failed search really empties the name. That empty name then makes
  // WriteReplayFile refuse, so a caller that passes it on overwrites no replay.
  memset(name, 'x', sizeof name);
  EXPECT_FALSE(FindFreeReplayName(name));
  EXPECT_STREQ(name, "");
  Record(2);
  EXPECT_FALSE(WriteReplayFile(name, false, 0, 0, 0));
  EXPECT_EQ(ReadBytes("replay/velky998.rpl"), std::vector<u8>{static_cast<u8>(998 & 0xFF)});
  // velky999 is never used.
  EXPECT_FALSE(fs::exists("replay/velky999.rpl"));
}

TEST_F(ReplayTest, UnreadableFilesLeaveTheHeaderAndEmptyTheFrames) {
  WriteBytes("replay/good.rpl", ValidFile(4));
  ASSERT_EQ(ReadReplayFile("replay\\good.rpl"), 0);
  const ReplayHeader good = gReplay.header;

  // Frames are filled before each attempt, so finding them empty proves that the failed read
  // cleared them. The header must still equal the good one, so a reader may not store fields there
  // before all of them have passed.
  auto expectRejected = [&](const std::vector<u8>& bytes, const std::string& what) {
    WriteBytes("replay/bad.rpl", bytes);
    gReplay.words[0].assign(3, 9);
    gReplay.words[1].assign(3, 9);
    EXPECT_EQ(ReadReplayFile("replay\\bad.rpl"), -1) << what;
    EXPECT_TRUE(gReplay.words[0].empty()) << what;
    EXPECT_TRUE(gReplay.words[1].empty()) << what;
    EXPECT_EQ(0, memcmp(&gReplay.header, &good, sizeof good)) << what << ": header unchanged";
  };

  // Missing file.
  gReplay.words[0].assign(3, 9);
  EXPECT_EQ(ReadReplayFile("replay\\missing.rpl"), -1);
  EXPECT_TRUE(gReplay.words[0].empty());
  EXPECT_EQ(0, memcmp(&gReplay.header, &good, sizeof good));

  // Truncated header.
  expectRejected({}, "empty file");
  auto shortHeader = ValidFile(0);
  shortHeader.resize(1111);
  expectRejected(shortHeader, "1111 bytes");

  // Settings the game cannot play.
  struct Field {
    size_t at;
    i32 value;
    const char* what;
  };
  // Each row breaks one field, by its offset in the file. Accepted are fighters 1 to 8, colours 0
  // and 1, stages 0 to 8, modes 0 to 4, difficulties 0 to 2 and winners 0 and 1.
  const Field fields[] = {
      {24, 0, "fighter 0"},      {24, 9, "fighter 9"},  {28, -1, "fighter -1"}, {28, 0x7FFFFFFF, "fighter max"},
      {32, 2, "colour 2"},       {36, -1, "colour -1"}, {44, 9, "stage 9"},     {44, -1, "stage -1"},
      {48, 5, "mode 5"},         {48, 6, "mode extra"}, {48, -1, "mode -1"},    {52, 3, "difficulty 3"},
      {52, -1, "difficulty -1"}, {40, 2, "winner 2"},   {40, -1, "winner -1"},
  };
  for (const Field& f : fields) {
    auto b = ValidFile(2);
    PutI32(b, f.at, f.value);
    expectRejected(b, f.what);
  }

  // The edges of every range are playable.
  const Field edges[] = {{24, 1, ""}, {28, 8, ""}, {32, 1, ""}, {44, 0, ""}, {48, 0, ""}, {52, 0, ""}, {40, 0, ""}};
  // ValidFile already holds the upper ends for stage 8, mode 4, difficulty 2 and winner 1, so
  // mostly the lower ends are tried here.
  for (const Field& f : edges) {
    auto b = ValidFile(1);
    PutI32(b, f.at, f.value);
    WriteBytes("replay/edge.rpl", b);
    EXPECT_EQ(ReadReplayFile("replay\\edge.rpl"), 0) << f.at << "=" << f.value;
  }
}

TEST_F(ReplayTest, TextsAreTerminatedInMemory) {
  auto b = ValidFile(1);
  // Both fields are filled to the last byte, so the file holds no terminator. The reader gives up
  // the last character of each for one, leaving 19 of 20 and 1023 of 1024.
  memset(&b[4], 'V', 20);
  memset(&b[68], 'C', 1024);
  WriteBytes("replay/texts.rpl", b);
  ASSERT_EQ(ReadReplayFile("replay\\texts.rpl"), 0);
  EXPECT_EQ(strlen(gReplay.header.versionText), 19u);
  EXPECT_EQ(strlen(gReplay.header.comment), 1023u);
  EXPECT_EQ(gReplay.header.randomSeed, 4321) << "fields after the texts are intact";
}

TEST_F(ReplayTest, FormatNumberIsNotChecked) {
  auto b = ValidFile(2);
  PutI32(b, 0, 1999);
  WriteBytes("replay/old.rpl", b);
  EXPECT_EQ(ReadReplayFile("replay\\old.rpl"), 0);
  // The number from the file is kept as it is and not replaced by the 2103 that the writer stores.
  EXPECT_EQ(gReplay.header.formatNumber, 1999u);
}
