// The comment editor's record layer: files, information text, comment text.
#include <errno.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "replaynote/record.h"
#include "replaynote/text.h"
#include "tests/child_process.h"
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

}  // namespace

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

// Only a regular file within the game's replay budget is read: a pipe no one
// writes is refused at once, a huge file unread.
TEST(ReplaynoteRecord, OnlyRegularFilesWithinTheBudgetAreRead) {
  const fs::path dir = Folder("kinds");
  const std::string fifo = (dir / "pipe.rpl").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // In a child: a read that blocks is killed at the deadline.
  const pid_t child = fork();
  if (child == 0) {
    NoteRecord record;
    _exit(LoadReplay(fifo.c_str(), &record));
  }
  EXPECT_EQ(child_process::WaitFor(child, std::chrono::steady_clock::now() + std::chrono::seconds(10)),
            NOTE_LOAD_UNREADABLE)
      << "a pipe";
  NoteRecord record;
  EXPECT_EQ(LoadReplay("/dev/zero", &record), NOTE_LOAD_UNREADABLE);

  // A replay's header, then frames (sparse) to the limit and one pair past it.
  const size_t limit = size_t(16) << 20;
  const std::vector<uint8_t> header = ReplayImage(0);
  for (const size_t size : {limit, limit + 4}) {
    const std::string path = (dir / "big.rpl").string();
    WriteBytes(path, header);
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);
    NoteRecord big;
    EXPECT_EQ(LoadReplay(path.c_str(), &big), size == limit ? NOTE_LOAD_OK : NOTE_LOAD_NOT_REPLAY) << size;
    if (size == limit) {
      EXPECT_EQ(big.replay.words[0].size(), (limit - 1112) / 4);
    }
  }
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

  NoteSaveError error{};
  EXPECT_FALSE(SaveReplay((dir / "gone" / "a.rpl").c_str(), record, &error)) << "folder removed since";
  EXPECT_EQ(error.failure, NOTE_SAVE_WRITE_FAILED);
  EXPECT_EQ(error.error, ENOENT);
  // A folder in the file's place cannot be replaced by a file.
  fs::create_directories(dir / "b.rpl" / "inside");
  error = {};
  EXPECT_FALSE(SaveReplay((dir / "b.rpl").c_str(), record, &error));
  EXPECT_EQ(error.failure, NOTE_SAVE_NOT_WRITABLE);
  EXPECT_EQ(error.error, EISDIR);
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
      {"one\ntwo", 5, "one\r\nt", "one\nt"},  // no zero within the field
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
      {"\x87\x40", "①"},   // a code page extension
      {"\x81\x60", "～"},  // the full-width tilde, not the wave dash
      {"\xb1\xb2", "ｱｲ"},  // half-width kana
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
  EXPECT_EQ(Cp932ToUtf8("\xff"
                        "a"),
            "\xEF\xBF\xBD"
            "a");
  bool replaced = false;
  EXPECT_EQ(Utf8ToCp932("a\xF0\x9F\x98\x80"
                        "b",
                        &replaced),
            "a\x81\x48"
            "b");
  EXPECT_TRUE(replaced);
  EXPECT_EQ(Cp932CutLength("ab\x82\xa0", 3), 2u);
  EXPECT_EQ(Cp932CutLength("ab\x82\xa0", 4), 4u);
  EXPECT_EQ(Cp932CutLength("\xb1\xb2\xb3", 2), 2u) << "half-width kana are single bytes";
}

// The save as an ordinary user meets it: run as uid 65534 in a child when the
// suite runs as root (whose rights would hide every refusal), else as the
// user running it.
namespace {

const uid_t kNobody = 65534;
const uid_t kStranger = 65533;  // another owner, never the saving user

bool Root() { return geteuid() == 0; }
uid_t SavingUser() { return Root() ? kNobody : getuid(); }
gid_t SavingGroup() { return Root() ? kNobody : getgid(); }

// A folder the saving user owns, under a path it can reach; removed with all
// it holds.
struct UserFolder {
  UserFolder() {
    char name[] = "/tmp/replaynote-user-XXXXXX";
    path = mkdtemp(name) != nullptr ? name : "";
    if (!path.empty()) Own(path, 0755);
  }
  ~UserFolder() {
    if (path.empty()) return;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(path, ec)) {
      if (e.is_directory()) chmod(e.path().c_str(), 0755);
    }
    chmod(path.c_str(), 0755);
    fs::remove_all(path, ec);
  }
  // A file or folder of the saving user with the mode.
  static void Own(const fs::path& p, mode_t mode) {
    if (Root()) {
      EXPECT_EQ(lchown(p.c_str(), SavingUser(), SavingGroup()), 0) << p;
    }
    EXPECT_EQ(chmod(p.c_str(), mode), 0) << p;
  }
  std::string File(const std::string& name, const std::vector<uint8_t>& bytes, mode_t mode = 0644) const {
    const std::string p = (path / name).string();
    WriteBytes(p, bytes);
    Own(p, mode);
    return p;
  }
  fs::path path;
};

struct SaveOutcome {
  bool saved;
  NoteSaveError error;
};

// Runs body in a child as the saving user; body's outcome.
template <class Body>
SaveOutcome AsSavingUser(Body body) {
  int fds[2];
  if (pipe(fds) != 0) return {false, {}};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (Root() && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(126);
    const SaveOutcome outcome = body();
    const ssize_t n = write(fds[1], &outcome, sizeof outcome);
    _exit(n == sizeof outcome ? 0 : 125);
  }
  close(fds[1]);
  SaveOutcome outcome{false, {}};
  const bool got = read(fds[0], &outcome, sizeof outcome) == sizeof outcome;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(got && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the saving child failed";
  return outcome;
}

// The editor's update of path: open it, replace the comment, save; as the
// saving user.
SaveOutcome UpdateAsUser(const std::string& path, const std::string& comment) {
  return AsSavingUser([&] {
    NoteRecord record;
    if (LoadReplay(path.c_str(), &record) != NOTE_LOAD_OK) return SaveOutcome{false, {NOTE_SAVE_NO_FILE, -1}};
    PutReplayComment(&record.replay.header, comment);
    SaveOutcome outcome{};
    outcome.saved = SaveReplay(path.c_str(), record, &outcome.error);
    return outcome;
  });
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st;
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// A file the user may not write gets nothing written, whatever the folder
// allows: bytes, owner and mode stay, and nothing is left beside it.
TEST(ReplaynoteSaveAsUser, ReadOnlyReplayIsUntouched) {
  const UserFolder dir;
  ASSERT_FALSE(dir.path.empty());
  const std::vector<uint8_t> image = ReplayImage(3);
  const std::string path = dir.File("a.rpl", image, 0444);
  const struct stat before = StatOf(path);
  const SaveOutcome outcome = UpdateAsUser(path, "changed");
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.error.failure, NOTE_SAVE_NOT_WRITABLE);
  EXPECT_EQ(outcome.error.error, EACCES);
  EXPECT_EQ(ReadBytes(path), image);
  const struct stat after = StatOf(path);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0444u);
  EXPECT_EQ(after.st_uid, SavingUser());
  EXPECT_EQ(Names(dir.path), std::vector<std::string>{"a.rpl"});
}

// Another owner's replay in the user's own folder: refused when the user may
// not write it; written in place, owner and group kept, when the user may
// write it but could not give a new file that owner or group.
TEST(ReplaynoteSaveAsUser, AnotherOwnersReplayKeepsItsOwner) {
  if (!Root()) GTEST_SKIP() << "files of another owner need root to make";
  const UserFolder dir;
  ASSERT_FALSE(dir.path.empty());
  struct Case {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
    bool saved;
  };
  const Case cases[] = {
      {"theirs.rpl", kStranger, kStranger, 0644, false},
      {"theirs-open.rpl", kStranger, kStranger, 0666, true},
      {"other-group.rpl", kNobody, 0, 0664, true},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> image = ReplayImage(4);
    const std::string path = (dir.path / c.name).string();
    WriteBytes(path, image);
    ASSERT_EQ(chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    const struct stat before = StatOf(path);
    const SaveOutcome outcome = UpdateAsUser(path, "mine now?");
    EXPECT_EQ(outcome.saved, c.saved) << c.name;
    if (!c.saved) {
      EXPECT_EQ(outcome.error.failure, NOTE_SAVE_NOT_WRITABLE) << c.name;
    }
    EXPECT_EQ(ReadBytes(path), c.saved ? WithComment(image, "mine now?") : image) << c.name;
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
    EXPECT_EQ(after.st_uid, c.owner) << c.name;
    EXPECT_EQ(after.st_gid, c.group) << c.name;
    EXPECT_EQ(after.st_mode & 07777, c.mode) << c.name;
  }
  EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"other-group.rpl", "theirs-open.rpl", "theirs.rpl"}));
}

// Where a rename cannot serve, the comment field is written in place: in a
// folder where no file can be made, and into a file of several hard links,
// which all see the new comment.
TEST(ReplaynoteSaveAsUser, InPlaceWhereRenameCannotServe) {
  const UserFolder dir;
  ASSERT_FALSE(dir.path.empty());
  const std::vector<uint8_t> image = ReplayImage(5);

  const fs::path locked = dir.path / "locked";
  fs::create_directories(locked);
  const std::string inLocked = dir.File("locked/a.rpl", image);
  UserFolder::Own(locked, 0555);
  const ino_t lockedInode = StatOf(inLocked).st_ino;
  SaveOutcome outcome = UpdateAsUser(inLocked, "in place");
  EXPECT_TRUE(outcome.saved) << outcome.error.failure << " " << outcome.error.error;
  EXPECT_EQ(ReadBytes(inLocked), WithComment(image, "in place"));
  EXPECT_EQ(StatOf(inLocked).st_ino, lockedInode);
  EXPECT_EQ(Names(locked), std::vector<std::string>{"a.rpl"});

  const std::string first = dir.File("first.rpl", image);
  const std::string second = (dir.path / "second.rpl").string();
  ASSERT_EQ(link(first.c_str(), second.c_str()), 0);
  outcome = UpdateAsUser(second, "both");
  EXPECT_TRUE(outcome.saved) << outcome.error.failure << " " << outcome.error.error;
  EXPECT_EQ(ReadBytes(first), WithComment(image, "both"));
  EXPECT_EQ(ReadBytes(second), WithComment(image, "both"));
  EXPECT_EQ(StatOf(first).st_ino, StatOf(second).st_ino);
  EXPECT_EQ(StatOf(first).st_nlink, 2u);
  EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"first.rpl", "locked", "second.rpl"}));

  // A file shorter than its comment field is not extended by the write.
  const std::vector<uint8_t> cut(image.begin(), image.begin() + 600);
  const std::string shortFile = dir.File("short.rpl", image);
  const std::string shortLink = (dir.path / "short-link.rpl").string();
  ASSERT_EQ(link(shortFile.c_str(), shortLink.c_str()), 0);
  outcome = AsSavingUser([&] {
    NoteRecord record;
    LoadReplay(shortFile.c_str(), &record);
    WriteBytes(shortFile, cut);
    SaveOutcome o{};
    o.saved = SaveReplay(shortFile.c_str(), record, &o.error);
    return o;
  });
  EXPECT_FALSE(outcome.saved);
  EXPECT_EQ(outcome.error.failure, NOTE_SAVE_SHORTER);
  EXPECT_EQ(ReadBytes(shortLink), cut);
}

// Names up to the longest a file may have save; the temporary name beside
// them fits too, one per target.
TEST(ReplaynoteSaveAsUser, LongNamesSave) {
  const UserFolder dir;
  ASSERT_FALSE(dir.path.empty());
  const std::vector<uint8_t> image = ReplayImage(2);
  for (size_t length : {5u, 249u, 250u, 251u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".rpl";
    const std::string path = dir.File(name, image);
    const SaveOutcome outcome = UpdateAsUser(path, "long");
    EXPECT_TRUE(outcome.saved) << length << ": " << outcome.error.failure << " " << outcome.error.error;
    EXPECT_EQ(ReadBytes(path), WithComment(image, "long")) << length;
    EXPECT_EQ(Names(dir.path), std::vector<std::string>{name}) << length;
    fs::remove(path);
    EXPECT_LE(NoteTemporaryName(name).size(), 255u) << length;
  }
  const std::string a(251, 'a'), b = std::string(250, 'a') + "b";
  EXPECT_NE(NoteTemporaryName(a + ".rpl"), NoteTemporaryName(b + ".rpl"));
}

// A save killed halfway leaves its one temporary file; the next save of that
// replay and the game's start-up both clear it away.
TEST(ReplaynoteSaveAsUser, KilledSaveLeavesNothingBehind) {
  const UserFolder home;
  ASSERT_FALSE(home.path.empty());
  const fs::path replays = home.path / "replay";
  fs::create_directories(replays);
  UserFolder::Own(replays, 0755);
  // Large enough that a save takes a while.
  const std::vector<uint8_t> image = ReplayImage(2000000);
  const std::string path = home.File("replay/velky007.rpl", image);
  const fs::path leftover = replays / NoteTemporaryName("velky007.rpl");

  // A saving child killed while its temporary file is there; true when it was.
  auto killSave = [&] {
    for (int attempt = 0; attempt < 20; ++attempt) {
      const pid_t pid = fork();
      if (pid == 0) {
        if (Root() && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(126);
        NoteRecord record;
        if (LoadReplay(path.c_str(), &record) != NOTE_LOAD_OK) _exit(125);
        PutReplayComment(&record.replay.header, "cut short");
        for (;;) SaveReplay(path.c_str(), record, nullptr);
      }
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
      while (!fs::exists(leftover) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      if (fs::exists(leftover)) return true;
    }
    return false;
  };
  // The replay as one of the two saves left it, whole (the comments are of
  // one length, so that each covers the other).
  auto whole = [&](const std::vector<uint8_t>& before) {
    const std::vector<uint8_t> now = ReadBytes(path);
    const std::vector<uint8_t> cut = WithComment(image, "cut short");
    return now == before || now == cut;
  };

  ASSERT_TRUE(killSave()) << "no save was caught halfway";
  EXPECT_TRUE(whole(image));
  const SaveOutcome outcome = UpdateAsUser(path, "next save");
  EXPECT_TRUE(outcome.saved);
  EXPECT_EQ(ReadBytes(path), WithComment(image, "next save"));
  EXPECT_EQ(Names(replays), std::vector<std::string>{"velky007.rpl"});

  ASSERT_TRUE(killSave()) << "no save was caught halfway";
  EXPECT_TRUE(whole(WithComment(image, "next save")));
  const pid_t game = child_process::Spawn({VELKYRA_BIN_DIR "/velkyra"},
                                          {"VELKYRA_HOME=" + home.path.string(), "VELKYRA_VIDEO=null",
                                           "VELKYRA_AUDIO=null", "VELKYRA_FAST=1", "VELKYRA_FRAMES=5"});
  EXPECT_EQ(child_process::WaitFor(game, std::chrono::steady_clock::now() + std::chrono::seconds(60)), 0);
  EXPECT_EQ(Names(replays), std::vector<std::string>{"velky007.rpl"});
  EXPECT_TRUE(whole(WithComment(image, "next save")));
}
