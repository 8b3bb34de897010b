/*
 * Checks how the config, system data and ranking files are loaded, saved and repaired, down to
 * their byte offsets on disk. Each test works in its own empty folder, which is made the current
 * one, and on the globals gConfig, gSystemData and gRanking, which the fixture resets first. The
 * usual course is to write a file or fill a global, call the load or save function, and compare
 * memory with the raw bytes. The records are stored as they lie in memory, so a changed field size
 * or order breaks these tests as well as players' existing files.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/datafiles.h"
#include "kit/luna.h"

namespace fs = std::filesystem;

namespace {

// A file that can't be opened gives an empty vector, so callers check the size before they index
// into the result.
std::vector<u8> ReadBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const char* path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Puts a little-endian value together byte by byte: 2C 01 00 00 gives 300. There is no bounds
// check; at + 3 must lie inside b.
u32 U32At(const std::vector<u8>& b, size_t at) {
  return u32(b[at]) | u32(b[at + 1]) << 8 | u32(b[at + 2]) << 16 | u32(b[at + 3]) << 24;
}

// Every test runs in a fresh program folder (files are opened by bare name).
class DataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    char pattern[] = "/tmp/velkyra-datafiles-XXXXXX";
    // A failed ASSERT returns from SetUp here, before the current folder is changed.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
    // Zeroed rather than set to defaults, so a load that does nothing can't pass for one that
    // worked.
    memset(&gConfig, 0, sizeof gConfig);
    memset(&gSystemData, 0, sizeof gSystemData);
    for (auto& table : gRanking) SetDefaultRanking(table);
  }
  void TearDown() override {
    // Leaves the folder before it is deleted; the process would otherwise be left in a folder that
    // no longer exists.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  // Names in the folder, so a left-over temporary file shows up.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    // directory_iterator gives names in no fixed order, so they are sorted for comparison with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path old_, dir_;
};

TEST_F(DataFiles, FirstStartWritesConfigAndSystemDefaultsButNoRanking) {
  LoadConfig();
  LoadSystemData();
  // Wipes the default rows from SetUp, so the ones checked at the end must come from LoadRanking
  // itself.
  for (auto& table : gRanking) memset(table, 0, sizeof table);
  LoadRanking();
  EXPECT_EQ(Files(), (std::vector<std::string>{"config.dat", "system.dat"}));

  std::vector<u8> config = ReadBytes("config.dat");
  ASSERT_EQ(config.size(), 348u);
  EXPECT_EQ(config[0], 1);  // full screen
  EXPECT_EQ(config[1], 1);  // 32-bit colour
  EXPECT_EQ(config[2], 0);  // sound on
  EXPECT_EQ(config[4], 0);  // time limit on
  const u32 buttons[7] = {0, 1, 2, 3, 4, 5, 7};
  // Each pad takes 36 bytes: two values of 300, then seven button numbers. That puts the pads at 8
  // and 44 and the host name at 80.
  for (size_t pad : {8u, 44u}) {
    EXPECT_EQ(U32At(config, pad), 300u);
    EXPECT_EQ(U32At(config, pad + 4), 300u);
    for (int b = 0; b < 7; ++b) EXPECT_EQ(U32At(config, pad + 8 + 4 * b), buttons[b]) << pad << " " << b;
  }
  EXPECT_STREQ(reinterpret_cast<const char*>(&config[80]), "localhost");
  EXPECT_EQ(config[336] | config[337] << 8, 59999);
  EXPECT_EQ(U32At(config, 340), 0u);
  EXPECT_EQ(config[344], 0);
  EXPECT_EQ(0, memcmp(config.data(), &gConfig, 348));

  std::vector<u8> system = ReadBytes("system.dat");
  ASSERT_EQ(system.size(), 101u);
  for (int i = 0; i < 101; ++i) {
    bool open = (i >= 61 && i <= 65) || (i >= 81 && i <= 86);  // stages 1-5, characters 1-6
    EXPECT_EQ(system[i], open ? 1 : 0) << "byte " << i;
  }
  EXPECT_EQ(gSystemData.stageOpen[0], 0);
  EXPECT_EQ(0, memcmp(system.data(), &gSystemData, 101));

  for (int d = 0; d < 3; ++d)
    for (int i = 0; i < 10; ++i) {
      const RankingEntry& row = gRanking[d][i];
      EXPECT_EQ(row.character, 1);
      // Row 0 has 10000 and row 9 has 1000; the name of row i repeats the letter number i + 1.
      EXPECT_EQ(row.score, 10000 - 1000 * i);
      for (i32 letter : row.name) EXPECT_EQ(letter, i + 1);
    }
}

TEST_F(DataFiles, ExistingFilesAreReadAsTheyStandAndNotRewritten) {
  std::vector<u8> config(348 + 20, 0);  // bytes beyond the record are ignored
  config[0] = 0;
  config[2] = 1;
  config[4] = 1;
  // Pad 0 starts at 8 and its two leading values take 8 bytes, so this is its first button.
  config[8 + 8] = 9;  // pad 0, PAD_SHOT button
  strcpy(reinterpret_cast<char*>(&config[80]), "192.168.0.7");
  config[336] = 0x39;
  config[337] = 0x30;  // port 12345
  config[340] = 1;
  config[344] = 1;
  config[348] = 0xEE;
  WriteBytes("config.dat", config.data(), config.size());
  std::vector<u8> system(101);
  // The product wraps at 256 (i = 100 gives 700, stored as 188), yet all 101 bytes differ, so a
  // shifted or swapped byte would be noticed. It also shows that flags other than 0 and 1 are
  // kept.
  for (int i = 0; i < 101; ++i) system[i] = u8(i * 7);
  WriteBytes("system.dat", system.data(), system.size());

  LoadConfig();
  LoadSystemData();
  EXPECT_EQ(gConfig.fullScreen, 0);
  EXPECT_EQ(gConfig.soundOff, 1);
  EXPECT_EQ(gConfig.noTimeLimit, 1);
  EXPECT_EQ(gConfig.pads[0].buttons[0], 9u);
  EXPECT_STREQ(gConfig.peerHost, "192.168.0.7");
  EXPECT_EQ(gConfig.port, 12345);
  EXPECT_EQ(gConfig.localPlayer, 1u);
  EXPECT_EQ(gConfig.longDelay, 1);
  EXPECT_EQ(0, memcmp(system.data(), &gSystemData, 101));
  // The 20 extra bytes are still there: loading a long file does not trim it.
  EXPECT_EQ(ReadBytes("config.dat"), config);
  EXPECT_EQ(ReadBytes("system.dat"), system);
}

// A short file is treated as missing: defaults in memory and on disk, never a
// half-zero record.
TEST_F(DataFiles, ShortConfigAndSystemFilesGiveTheDefaults) {
  std::vector<u8> junk(10, 0);
  WriteBytes("config.dat", junk.data(), junk.size());
  // One byte short of the 101-byte record, the closest a file can come and still be refused.
  junk.assign(100, 0xFF);
  WriteBytes("system.dat", junk.data(), junk.size());
  LoadConfig();
  LoadSystemData();

  ConfigData config;
  SetDefaultConfig(&config);
  SystemData system;
  SetDefaultSystemData(&system);
  // Compares the whole record, gaps between fields included, so SetDefaultConfig has to set every
  // byte of it.
  EXPECT_EQ(0, memcmp(&gConfig, &config, sizeof config));
  EXPECT_EQ(gConfig.port, 59999);
  EXPECT_STREQ(gConfig.peerHost, "localhost");
  EXPECT_EQ(0, memcmp(&gSystemData, &system, sizeof system));
  std::vector<u8> onDisk = ReadBytes("config.dat");
  ASSERT_EQ(onDisk.size(), 348u);
  EXPECT_EQ(0, memcmp(onDisk.data(), &config, 348));
  onDisk = ReadBytes("system.dat");
  ASSERT_EQ(onDisk.size(), 101u);
  EXPECT_EQ(0, memcmp(onDisk.data(), &system, 101));
  EXPECT_EQ(Files(), (std::vector<std::string>{"config.dat", "system.dat"}));
}

TEST_F(DataFiles, ConfigValuesThatLaterCodeTrustsAreMadeSafe) {
  struct Case {
    // Only 0 and 1 are kept; any other player number loads as 0.
    u32 localPlayer, expected;
  } cases[] = {{0, 0}, {1, 1}, {2, 0}, {0xFFFFFFFF, 0}};
  for (const Case& c : cases) {
    ConfigData config;
    SetDefaultConfig(&config);
    memset(config.peerHost, 'a', sizeof config.peerHost);  // no terminator
    config.localPlayer = c.localPlayer;
    WriteBytes("config.dat", &config, sizeof config);
    LoadConfig();
    EXPECT_EQ(gConfig.localPlayer, c.expected) << c.localPlayer;
    // The name field holds 256 bytes, all 'a' in the file; loading puts a terminator into the last
    // one, which leaves 255 characters.
    EXPECT_EQ(strlen(gConfig.peerHost), 255u);
    // The file itself is the player's; the game leaves it alone.
    EXPECT_EQ(0, memcmp(ReadBytes("config.dat").data(), &config, sizeof config));
  }
}

TEST_F(DataFiles, SystemDataSaveLoadRoundTrip) {
  LoadSystemData();
  // These three flags are closed by default, so a load that fell back to the defaults would fail
  // the comparison.
  gSystemData.characterOpen[7] = 1;
  gSystemData.characterOpen[8] = 1;
  gSystemData.stageOpen[0] = 1;
  SystemData saved = gSystemData;
  SaveSystemData();
  memset(&gSystemData, 0, sizeof gSystemData);
  LoadSystemData();
  EXPECT_EQ(0, memcmp(&gSystemData, &saved, sizeof saved));
  EXPECT_EQ(ReadBytes("system.dat").size(), 101u);
  EXPECT_EQ(Files(), (std::vector<std::string>{"system.dat"}));
}

TEST_F(DataFiles, RankingSaveLoadRoundTripIsTheRawRows) {
  // The rows differ from one another but stay within the accepted ranges, characters 1 to 8 and
  // letters 0 to 41; LoadRanking would replace a row outside them. Row 1 of table 1 becomes
  // character 3, score 48900, letters 1, 1, 41, 0, 2.
  for (int d = 0; d < 3; ++d)
    for (int i = 0; i < 10; ++i)
      gRanking[d][i] = RankingEntry{1 + (d + i) % 8, 50000 - 100 * (d * 10 + i), {i, d, 41, 0, i + d}};
  RankingEntry saved[3][10];
  memcpy(saved, gRanking, sizeof saved);
  SaveRanking();
  std::vector<u8> file = ReadBytes("ranking.dat");
  // Three tables of ten rows at 28 bytes each.
  ASSERT_EQ(file.size(), 840u);
  // Row 1 of the normal table: 28 bytes at (10 + 1) * 28.
  EXPECT_EQ(U32At(file, 11 * 28), u32(saved[1][1].character));
  EXPECT_EQ(U32At(file, 11 * 28 + 4), u32(saved[1][1].score));
  // The letters follow the character and the score, 8 bytes into the row; 8 more reach the third
  // letter.
  EXPECT_EQ(U32At(file, 11 * 28 + 8 + 8), 41u);
  for (auto& table : gRanking) SetDefaultRanking(table);
  LoadRanking();
  EXPECT_EQ(0, memcmp(gRanking, saved, sizeof saved));
  EXPECT_EQ(Files(), (std::vector<std::string>{"ranking.dat"}));
}

TEST_F(DataFiles, ShortRankingFileKeepsTheRowsOfTheLastRead) {
  RankingEntry rows[3];
  for (int i = 0; i < 3; ++i) rows[i] = RankingEntry{5, 90000 - i, {3, 3, 3, 3, 3}};
  WriteBytes("ranking.dat", rows, 2 * 28 + 14);  // two whole rows and half a third
  // Marks the row the file cuts in half, and below it the very last row, with values that neither
  // the file nor the defaults contain.
  gRanking[0][2] = RankingEntry{8, 4242, {7, 7, 7, 7, 7}};
  gRanking[2][9] = RankingEntry{2, 17, {1, 2, 3, 4, 5}};
  LoadRanking();
  EXPECT_EQ(gRanking[0][0].score, 90000);
  EXPECT_EQ(gRanking[0][1].score, 89999);
  EXPECT_EQ(gRanking[0][2].score, 4242);  // the cut row is not half-read
  EXPECT_EQ(gRanking[0][2].character, 8);
  EXPECT_EQ(gRanking[2][9].score, 17);
}

TEST_F(DataFiles, RankingRowsOutOfRangeBecomeTheDefaultRow) {
  struct Case {
    RankingEntry row;
    // The first two cases sit on the limits, character 1 with letter 0 and character 8 with letter
    // 41. Each of the others breaks one limit only, so every check is tested by itself.
    bool kept;
  } cases[] = {
      {{1, 5, {0, 0, 0, 0, 0}}, true},   {{8, 5, {41, 41, 41, 41, 41}}, true}, {{0, 5, {0, 0, 0, 0, 0}}, false},
      {{9, 5, {0, 0, 0, 0, 0}}, false},  {{-3, 5, {0, 0, 0, 0, 0}}, false},    {{4, 5, {0, 0, 42, 0, 0}}, false},
      {{4, 5, {0, 0, 0, 0, -1}}, false},
  };
  RankingEntry file[30];
  // Fills the rest of the file with valid rows, so only the cases under test can be replaced.
  for (int d = 0; d < 3; ++d) SetDefaultRanking(&file[d * 10]);
  const int n = sizeof cases / sizeof cases[0];
  for (int k = 0; k < n; ++k) file[10 + k] = cases[k].row;  // normal table, rows 0..6
  WriteBytes("ranking.dat", file, sizeof file);
  LoadRanking();
  for (int k = 0; k < n; ++k) {
    const RankingEntry& got = gRanking[1][k];
    // A refused row gets the default of its own position: case 2 becomes character 1, score 8000,
    // all letters 3. The rows around it are kept.
    RankingEntry want = cases[k].kept ? cases[k].row
                                      : RankingEntry{1, 10000 - 1000 * k, {k + 1, k + 1, k + 1, k + 1, k + 1}};
    EXPECT_EQ(0, memcmp(&got, &want, sizeof want)) << "case " << k;
  }
}

// A save cut short leaves NAME.tmp: the next save of that file reuses the
// name, so leftovers never pile up, and the start-up removes what is left
// (also the NAME.tmpPID of older builds) and nothing else.
TEST_F(DataFiles, SaveLeftoversAreReusedAndRemovedAtStartUp) {
  // Far longer than the 101-byte record, so the size check below fails if the old temporary file
  // is not emptied before it is written again.
  const std::string stale(4000, 'x');
  WriteBytes("system.dat.tmp", stale.data(), stale.size());
  SetDefaultSystemData(&gSystemData);
  SaveSystemData();
  EXPECT_EQ(Files(), (std::vector<std::string>{"system.dat"}));
  EXPECT_EQ(ReadBytes("system.dat").size(), sizeof(SystemData));

  fs::create_directories("replay");
  // A leftover is a name followed by .tmp and then nothing but digits, if anything. A bare .tmp
  // has no name in front, and .tmpl and .tmp12x end in other characters.
  const struct {
    const char* name;
    bool removed;
  } files[] = {
      {"config.dat.tmp", true}, {"ranking.dat.tmp4711", true}, {"replay/velky003.rpl.tmp", true}, {".tmp", false},
      {"notes.tmpl", false},    {"ranking.dat.tmp12x", false}, {"replay/velky004.rpl", false},
  };
  for (const auto& f : files) WriteBytes(f.name, "a", 1);
  fs::create_directories("left.tmp");  // a folder is never a leftover
  // Two, not three: the call does not go into subfolders, so the replay leftover is still there
  // for the next call.
  EXPECT_EQ(LunaRemoveWriteLeftovers("."), 2);
  EXPECT_EQ(LunaRemoveWriteLeftovers("replay"), 1);
  for (const auto& f : files) EXPECT_EQ(fs::exists(f.name), !f.removed) << f.name;
  EXPECT_TRUE(fs::is_directory("left.tmp"));
}

TEST_F(DataFiles, InsertRankingEntryAgainstTheDefaultTable) {
  // The result is the row taken, 0 to 9, or 11 when the score does not enter. A new score goes
  // below equal ones: 7000 ties with row 3 and lands in row 4, while 1000 ties with the last row
  // and stays out.
  struct Case {
    i32 score, row;
  } cases[] = {
      {7000, 4},   // equal to row 3: goes below it
      {20000, 0},  // top; the old row 9 drops out
      {1000, 11},  // equal to the last row: does not enter
      {999, 11},  {1001, 9}, {10000, 1},
  };
  for (const Case& c : cases) {
    // Each case starts again from the default table, as the insertion before it has moved rows.
    for (auto& table : gRanking) SetDefaultRanking(table);
    RankingEntry before[10];
    memcpy(before, gRanking[2], sizeof before);
    EXPECT_EQ(InsertRankingEntry(2, 6, c.score), c.row) << c.score;
    const RankingEntry* t = gRanking[2];
    if (c.row == 11) {
      EXPECT_EQ(0, memcmp(t, before, sizeof before));
      continue;
    }
    for (int i = 0; i < c.row; ++i) EXPECT_EQ(t[i].score, before[i].score);
    EXPECT_EQ(t[c.row].character, 6);
    EXPECT_EQ(t[c.row].score, c.score);
    // The new row's name is all zeros.
    for (i32 letter : t[c.row].name) EXPECT_EQ(letter, 0);
    // Rows below the new one have moved down by one, and the old row 9 is gone. For row 9 the loop
    // has nothing to check.
    for (int i = c.row + 1; i < 10; ++i) EXPECT_EQ(0, memcmp(&t[i], &before[i - 1], sizeof t[i]));
    // Only the table of the given difficulty changes.
    EXPECT_EQ(gRanking[0][0].score, 10000);
    EXPECT_EQ(gRanking[1][9].score, 1000);
  }
}

TEST_F(DataFiles, InsertRankingEntryWithADifficultyOutsideTheTables) {
  RankingEntry before[3][10];
  memcpy(before, gRanking, sizeof before);
  // 99999 would top any of the tables, so the 11 can only come from the difficulty. 3 is the first
  // number past the end.
  EXPECT_EQ(InsertRankingEntry(3, 1, 99999), 11);
  EXPECT_EQ(InsertRankingEntry(-1, 1, 99999), 11);
  EXPECT_EQ(0, memcmp(gRanking, before, sizeof before));
}

}  // namespace
