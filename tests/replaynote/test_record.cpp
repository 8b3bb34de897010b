// The comment editor's record layer: files, information text, comment text.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "replaynote/record.h"
#include "replaynote/text.h"
#include "tests/replaynote_files.h"

namespace fs = std::filesystem;
using notefiles::ReadBytes;
using notefiles::ReplayImage;
using notefiles::WithComment;
using notefiles::WriteBytes;

namespace {

fs::path Folder(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("replaynote-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

size_t FileCount(const fs::path& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

std::string Utf8(const std::string& cp932) { return Cp932ToUtf8(cp932); }

ReplayHeader HeaderOf(const std::vector<uint8_t>& image) {
  ReplayHeader h;
  memcpy(&h, image.data(), sizeof h);
  return h;
}

} // namespace

// Open, change the comment, save: the same bytes but the comment's, whatever
// the header holds and however the file ends.
TEST(ReplaynoteRecord, SaveWritesBackEveryByteButTheComment) {
  const fs::path dir = Folder("roundtrip");
  struct Case {
    size_t frames, trailing;
    int32_t fighter;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{1, 0, 8}, Case{300, 0, 5}, Case{2, 3, 99}, Case{0, 1, -4}}) {
    const std::string what = std::to_string(c.frames) + " frames, " + std::to_string(c.trailing) + " more bytes";
    std::vector<uint8_t> image = ReplayImage(c.frames);
    notefiles::PutI32(image, 24, c.fighter);
    for (size_t i = 0; i < c.trailing; ++i) image.push_back(static_cast<uint8_t>(0xE0 + i));
    const std::string path = (dir / "a.rpl").string();
    WriteBytes(path, image);

    NoteRecord record;
    ASSERT_EQ(LoadReplay(path.c_str(), &record), NOTE_LOAD_OK) << what;
    EXPECT_EQ(record.replay.words[0].size(), c.frames) << what;
    EXPECT_EQ(record.tail.size(), c.trailing) << what;
    ASSERT_TRUE(SaveReplay(path.c_str(), record, nullptr)) << what;
    EXPECT_EQ(ReadBytes(path), image) << "unchanged record, " << what;

    EXPECT_FALSE(PutReplayComment(&record.replay.header, "abc"));
    ASSERT_TRUE(SaveReplay(path.c_str(), record, nullptr)) << what;
    EXPECT_EQ(ReadBytes(path), WithComment(image, "abc")) << what;
    // Saving again and again never changes the size.
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(SaveReplay(path.c_str(), record, nullptr));
    EXPECT_EQ(ReadBytes(path).size(), image.size()) << what;
    EXPECT_EQ(FileCount(dir), 1u) << "no temporary file stays, " << what;
  }
  fs::remove_all(dir);
}

// Only replay files open; a refused one leaves what was loaded as it was.
TEST(ReplaynoteRecord, OnlyReplayFilesOpen) {
  const fs::path dir = Folder("refuse");
  std::vector<uint8_t> otherFormat = ReplayImage(4);
  notefiles::PutI32(otherFormat, 0, 2102);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool create;
    NoteLoadResult result;
  };
  const std::vector<uint8_t> good = ReplayImage(2);
  const Case cases[] = {
      {"missing.rpl", {}, false, NOTE_LOAD_UNREADABLE},
      {"empty.rpl", {}, true, NOTE_LOAD_NOT_REPLAY},
      {"short.rpl", std::vector<uint8_t>(good.begin(), good.begin() + 1111), true, NOTE_LOAD_NOT_REPLAY},
      {"other.rpl", otherFormat, true, NOTE_LOAD_NOT_REPLAY},
      {"text.txt", std::vector<uint8_t>(5000, 'x'), true, NOTE_LOAD_NOT_REPLAY},
      {"header.rpl", std::vector<uint8_t>(good.begin(), good.begin() + 1112), true, NOTE_LOAD_OK},
  };
  const std::string sentinelPath = (dir / "sentinel.rpl").string();
  WriteBytes(sentinelPath, ReplayImage(7));
  for (const Case& c : cases) {
    const std::string path = (dir / c.name).string();
    if (c.create) WriteBytes(path, c.bytes);
    NoteRecord record;
    ASSERT_EQ(LoadReplay(sentinelPath.c_str(), &record), NOTE_LOAD_OK);
    EXPECT_EQ(LoadReplay(path.c_str(), &record), c.result) << c.name;
    if (c.result != NOTE_LOAD_OK) {
      EXPECT_EQ(record.replay.words[0].size(), 7u) << "the loaded record stays, " << c.name;
      if (c.create) {
        EXPECT_EQ(ReadBytes(path), c.bytes) << c.name;
      }
    } else {
      EXPECT_TRUE(record.replay.words[0].empty()) << c.name;
    }
  }
  NoteRecord record;
  EXPECT_EQ(LoadReplay(dir.c_str(), &record), NOTE_LOAD_UNREADABLE) << "a folder";
  // A FIFO is refused at once; its open would wait for a writer.
  const std::string fifo = (dir / "fifo.rpl").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_EQ(LoadReplay(fifo.c_str(), &record), NOTE_LOAD_UNREADABLE) << "a FIFO";
  fs::remove_all(dir);
}

// A save that cannot be done leaves the old file and says why.
TEST(ReplaynoteRecord, FailedSavesLeaveTheFileAsItWas) {
  const fs::path dir = Folder("fail");
  const std::string path = (dir / "a.rpl").string();
  const std::vector<uint8_t> image = ReplayImage(3);
  WriteBytes(path, image);
  NoteRecord record;
  ASSERT_EQ(LoadReplay(path.c_str(), &record), NOTE_LOAD_OK);
  PutReplayComment(&record.replay.header, "new");

  std::string error;
  EXPECT_FALSE(SaveReplay((dir / "gone" / "a.rpl").c_str(), record, &error)) << "folder removed since";
  EXPECT_FALSE(error.empty());
  // A folder in the file's place cannot be replaced by a file.
  fs::create_directories(dir / "b.rpl" / "inside");
  error.clear();
  EXPECT_FALSE(SaveReplay((dir / "b.rpl").c_str(), record, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(dir / "b.rpl" / "inside"));
  EXPECT_FALSE(SaveReplay("", record, nullptr));
  EXPECT_EQ(ReadBytes(path), image);
  EXPECT_EQ(FileCount(dir), 2u) << "no temporary file stays";
  fs::remove_all(dir);
}

// The new file keeps the old one's permissions, and a link keeps its target.
TEST(ReplaynoteRecord, SaveKeepsPermissionsAndLinks) {
  const fs::path dir = Folder("keep");
  const fs::path real = dir / "real.rpl";
  const fs::path link = dir / "link.rpl";
  const std::vector<uint8_t> image = ReplayImage(1);
  WriteBytes(real.string(), image);
  chmod(real.c_str(), 0640);
  fs::create_symlink(real, link);
  NoteRecord record;
  ASSERT_EQ(LoadReplay(link.c_str(), &record), NOTE_LOAD_OK);
  PutReplayComment(&record.replay.header, "x");
  ASSERT_TRUE(SaveReplay(link.c_str(), record, nullptr));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(real.string()), WithComment(image, "x"));
  struct stat st;
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  fs::remove_all(dir);
}

// No cut of paths: a file deep in folders opens and saves under its name.
TEST(ReplaynoteRecord, LongPathsWork) {
  const fs::path dir = Folder("long");
  fs::path deep = dir;
  for (int i = 0; i < 8; ++i) deep /= std::string(60, static_cast<char>('a' + i));
  fs::create_directories(deep);
  const fs::path file = deep / "replay.rpl";
  ASSERT_GT(file.string().size(), 500u);
  const std::vector<uint8_t> image = ReplayImage(2);
  WriteBytes(file.string(), image);
  NoteRecord record;
  ASSERT_EQ(LoadReplay(file.c_str(), &record), NOTE_LOAD_OK);
  PutReplayComment(&record.replay.header, "deep");
  ASSERT_TRUE(SaveReplay(file.c_str(), record, nullptr));
  EXPECT_EQ(ReadBytes(file.string()), WithComment(image, "deep"));
  fs::remove_all(dir);
}

// The four formats, chosen by the winner side and the arcade mode.
TEST(ReplaynoteRecord, InformationTextFormats) {
  struct Case {
    int32_t winner, mode, difficulty;
    const char* text;
  };
  const Case cases[] = {
      {0, 4, 2,
       "Velkyra of MIRELA(Velkyra ver1.0) \r\nMatch:ミレラ(w) vs トーヴァ \r\nMode :Arcade (HARD)\r\n"
       "Damage 1234 (17Hit) \r\nDate :2006/ 8/ 4/09:05"},
      {0, 1, 2,
       "Velkyra of MIRELA(Velkyra ver1.0) \r\nMatch:ミレラ(w) vs トーヴァ \r\nMode :1Pvs2P \r\n"
       "Damage 1234 (17Hit) \r\nDate :2006/ 8/ 4/09:05"},
      {1, 4, 0,
       "Velkyra of MIRELA(Velkyra ver1.0) \r\nMatch:ミレラ vs トーヴァ(w) \r\nMode :Arcade (EASY)\r\n"
       "Damage 1234 (17Hit) \r\nDate :2006/ 8/ 4/09:05"},
      {1, 3, 1,
       "Velkyra of MIRELA(Velkyra ver1.0) \r\nMatch:ミレラ vs トーヴァ(w) \r\nMode :vsNetwork \r\n"
       "Damage 1234 (17Hit) \r\nDate :2006/ 8/ 4/09:05"},
      // Any winner side but 0 names player 2.
      {-7, 0, 1,
       "Velkyra of MIRELA(Velkyra ver1.0) \r\nMatch:ミレラ vs トーヴァ(w) \r\nMode :Practice \r\n"
       "Damage 1234 (17Hit) \r\nDate :2006/ 8/ 4/09:05"},
      {0, 2, 1,
       "Velkyra of MIRELA(Velkyra ver1.0) \r\nMatch:ミレラ(w) vs トーヴァ \r\nMode :1PvsCPU \r\n"
       "Damage 1234 (17Hit) \r\nDate :2006/ 8/ 4/09:05"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image = ReplayImage(0);
    notefiles::PutI32(image, 40, c.winner);
    notefiles::PutI32(image, 48, c.mode);
    notefiles::PutI32(image, 52, c.difficulty);
    EXPECT_EQ(Utf8(BuildReplayInfo(HeaderOf(image))), c.text) << c.winner << " " << c.mode;
  }
}

// Every name of the tables, and "？" for an index outside them.
TEST(ReplaynoteRecord, NameTablesAreBounded) {
  const char* characters[] = {"－", "ミレラ", "トーヴァ", "エク", "ロザリ", "ピム", "ヴェッサ", "ナイラ", "クイン"};
  for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(Utf8(ReplayCharacterName(i)), characters[i]) << i;
  const char* modes[] = {"Practice", "1Pvs2P", "1PvsCPU", "vsNetwork", "Arcade"};
  for (int32_t i = 0; i < 5; ++i) EXPECT_STREQ(ReplayModeName(i), modes[i]) << i;
  const char* difficulties[] = {"EASY", "NORMAL", "HARD"};
  for (int32_t i = 0; i < 3; ++i) EXPECT_STREQ(ReplayDifficultyName(i), difficulties[i]) << i;
  for (int32_t bad : {-1, 9, 1000, INT32_MIN, INT32_MAX}) EXPECT_EQ(Utf8(ReplayCharacterName(bad)), "？") << bad;
  for (int32_t bad : {-1, 5, 6, INT32_MAX}) EXPECT_EQ(Utf8(ReplayModeName(bad)), "？") << bad;
  for (int32_t bad : {-1, 3, INT32_MIN}) EXPECT_EQ(Utf8(ReplayDifficultyName(bad)), "？") << bad;

  std::vector<uint8_t> image = ReplayImage(0);
  notefiles::PutI32(image, 24, 77);
  notefiles::PutI32(image, 28, -1);
  notefiles::PutI32(image, 52, 9);
  memset(&image[4], 'V', 20);  // a version text without its zero ends with its field
  EXPECT_EQ(Utf8(BuildReplayInfo(HeaderOf(image))),
            "Velkyra of MIRELA(VVVVVVVVVVVVVVVVVVVV) \r\nMatch:？(w) vs ？ \r\nMode :Arcade (？)\r\n"
            "Damage 1234 (17Hit) \r\nDate :2006/ 8/ 4/09:05");
}

TEST(ReplaynoteRecord, DateText) {
  struct Case {
    int8_t digits[12];
    const char* text;
  };
  const Case cases[] = {
      {{2, 0, 0, 6, -1, 8, -1, 4, -1, 9, 0, 5}, "2006/ 8/ 4/09:05"},
      {{2, 0, 0, 6, 1, 2, 3, 1, 2, 3, 5, 9}, "2006/12/31/23:59"},
      {{2, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0}, "2010/ 1/ 1/00:00"},  // a tens digit of 0 counts as none
      {{2, 0, 1, 0, 1, 0, 2, 0, -1, -1, 12, 10}, "2010/10/20/0?:??"},
      {{-1, 0, 0, 0, 99, 1, 1, 1, 1, 1, 1, 1}, "?000/?1/11/11:11"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatReplayDate(c.digits), c.text) << c.text;
}

// Both ways, byte by byte, stopping at the zero or at the end of the field.
TEST(ReplaynoteRecord, LineBreaks) {
  struct Case {
    std::string src;
    size_t size;
    const char* expanded;
    const char* stripped;
  };
  const Case cases[] = {
      {"", 1, "", ""},
      {"abc", 4, "abc", "abc"},
      {"a\nb\n\nc\n", 8, "a\r\nb\r\n\r\nc\r\n", "a\nb\n\nc\n"},
      {"a\r\nb\rc", 7, "a\r\r\nb\rc", "a\nbc"},
      {std::string("ab\0cd\ne", 7), 7, "ab", "ab"},
      {"one\ntwo", 5, "one\r\nt", "one\nt"},       // no zero within the field
      {"\x83\x0a\x81\x0d", 4, "\x83\r\n\x81\r", "\x83\n\x81"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandLineBreaks(c.src.data(), c.size), c.expanded) << c.src;
    EXPECT_EQ(StripCarriageReturns(c.src.data(), c.size), c.stripped) << c.src;
  }
  // A comment field filled to its last byte: both stop at its end.
  ReplayHeader h = HeaderOf(ReplayImage(0));
  memset(h.comment, '\n', sizeof h.comment);
  EXPECT_EQ(ReplayComment(h).size(), 1024u);
  EXPECT_EQ(ExpandLineBreaks(h.comment, sizeof h.comment).size(), 2048u);
  EXPECT_EQ(StripCarriageReturns(h.comment, sizeof h.comment).size(), 1024u);
  // Three lines shown, two LF stored, three lines again.
  const std::string shown = "one\r\ntwo\r\nthree";
  const std::string stored = StripCarriageReturns(shown.data(), shown.size());
  EXPECT_EQ(stored, "one\ntwo\nthree");
  EXPECT_EQ(ExpandLineBreaks(stored.data(), stored.size()), shown);
}

// The limit counts the stored bytes: line breaks as one byte, double-byte
// characters never split.
TEST(ReplaynoteRecord, CommentLimitCountsStoredBytes) {
  const std::string kana = "\x82\xa0";  // あ
  std::string lines;
  while (lines.size() + 3 <= 1023) lines += kana + "\n";  // 1023 bytes, 341 line breaks
  ASSERT_EQ(lines.size(), 1023u);
  std::string full(1023, 'x');
  std::string overByOne = full + "y";
  std::string splitKana = std::string(1022, 'x') + kana;
  struct Case {
    const char* what;
    std::string text;
    size_t stored;
    bool cut;
  };
  const Case cases[] = {
      {"empty", "", 0, false},
      {"many lines, at the limit", lines, 1023, false},
      {"1023 bytes", full, 1023, false},
      {"1024 bytes", overByOne, 1023, true},
      {"a double-byte character across the limit", splitKana, 1022, true},
      {"double-byte to the end", std::string(1024, '\x82'), 1022, true},
  };
  for (const Case& c : cases) {
    ReplayHeader h = HeaderOf(ReplayImage(0));
    const ReplayHeader before = h;
    EXPECT_EQ(PutReplayComment(&h, c.text), c.cut) << c.what;
    EXPECT_EQ(ReplayComment(h), c.text.substr(0, c.stored)) << c.what;
    EXPECT_EQ(h.comment[c.stored], '\0') << c.what;
    EXPECT_EQ(0, memcmp(h.comment + c.stored + 1, before.comment + c.stored + 1, 1023 - c.stored)) << c.what;
    EXPECT_EQ(0, memcmp(&h.dateDigits, &before.dateDigits, 20)) << c.what;
  }
  // The shown form of the 1023-byte comment is longer than the limit, the
  // stored form is not.
  const std::string shown = ExpandLineBreaks(lines.data(), lines.size());
  EXPECT_GT(shown.size(), 1023u);
  ReplayHeader h = HeaderOf(ReplayImage(0));
  EXPECT_FALSE(PutReplayComment(&h, StripCarriageReturns(shown.data(), shown.size())));
  EXPECT_EQ(ReplayComment(h), lines);
}

TEST(ReplaynoteRecord, CodePage932) {
  struct Case {
    std::string cp932;
    const char* utf8;
  };
  const Case cases[] = {
      {notefiles::DefaultComment(), "ここにコメントが入ります。"},
      {"\x87\x40", "①"},            // a code page extension
      {"\x81\x60", "～"},            // the full-width tilde, not the wave dash
      {"\xb1\xb2", "ｱｲ"},            // half-width kana
      {"a\\b", "a\\b"},
      {"\x82\xa0\n\x82\xa2", "あ\nい"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
    bool replaced = true;
    EXPECT_EQ(Utf8ToCp932(c.utf8, &replaced), c.cp932) << c.utf8;
    EXPECT_FALSE(replaced) << c.utf8;
  }
  // Damaged bytes still show; characters the code page lacks become "？".
  EXPECT_EQ(Cp932ToUtf8("ab\x82"), "ab\xEF\xBF\xBD");
  EXPECT_EQ(Cp932ToUtf8("\xff" "a"), "\xEF\xBF\xBD" "a");
  bool replaced = false;
  EXPECT_EQ(Utf8ToCp932("a\xF0\x9F\x98\x80" "b", &replaced), "a\x81\x48" "b");
  EXPECT_TRUE(replaced);
  EXPECT_EQ(Cp932CutLength("ab\x82\xa0", 3), 2u);
  EXPECT_EQ(Cp932CutLength("ab\x82\xa0", 4), 4u);
  EXPECT_EQ(Cp932CutLength("\xb1\xb2\xb3", 2), 2u) << "half-width kana are single bytes";
}
