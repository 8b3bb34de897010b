#include "replaynote/record.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "replaynote/text.h"

namespace {

const char kUnknownName[] = "\x81\x48";  // ？

const char* const kCharacterNames[] = {
    "\x81\x7c",                          // －
    "\x83\x7e\x83\x8c\x83\x89",          // ミレラ
    "\x83\x67\x81\x5b\x83\x94\x83\x40",  // トーヴァ
    "\x83\x47\x83\x4e",                  // エク
    "\x83\x8d\x83\x55\x83\x8a",          // ロザリ
    "\x83\x73\x83\x80",                  // ピム
    "\x83\x94\x83\x46\x83\x62\x83\x54",  // ヴェッサ
    "\x83\x69\x83\x43\x83\x89",          // ナイラ
    "\x83\x4e\x83\x43\x83\x93",          // クイン
};
const char* const kModeNames[] = {"Practice", "1Pvs2P", "1PvsCPU", "vsNetwork", "Arcade"};
const char* const kDifficultyNames[] = {"EASY", "NORMAL", "HARD"};

const i32 kArcadeMode = 4;

// The game's own limit for a replay file (19 hours of frames): a bigger file
// is not a replay, and is not read into memory.
const size_t kMaxReplayBytes = size_t(16) << 20;

template <size_t N>
const char* NameAt(const char* const (&table)[N], i32 index) {
  return index >= 0 && static_cast<size_t>(index) < N ? table[index] : kUnknownName;
}

bool WriteAll(int fd, const u8* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteAllAt(int fd, const u8* data, size_t size, off_t at) {
  while (size > 0) {
    const ssize_t n = pwrite(fd, data, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
    at += n;
  }
  return true;
}

bool Fail(NoteSaveError* error, NoteSaveFailure failure, int number) {
  if (error != nullptr) *error = NoteSaveError{failure, number};
  return false;
}

// The whole file as temp, made to look like the old one (st, or a new file
// when null) before a byte goes in, then renamed over target. false, temp
// gone and target untouched, when any step fails.
bool ReplaceWhole(const std::string& temp, const std::string& target, const struct stat* st,
                  const std::vector<u8>& bytes, int* number) {
  // A new file gets the mode a plain create would give it.
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st != nullptr ? 0600 : 0666);
  if (fd < 0) {
    *number = errno;
    return false;
  }
  bool ok = true;
  if (st != nullptr) {
    // Owner and group first: a change of owner clears the set-id bits.
    struct stat made;
    ok = fstat(fd, &made) == 0;
    if (ok && (made.st_uid != st->st_uid || made.st_gid != st->st_gid)) {
      ok = fchown(fd, st->st_uid, st->st_gid) == 0;
    }
    ok = ok && fchmod(fd, st->st_mode & 07777) == 0;
    // What the system kept, not what was asked: a group we are not in, or a
    // set-id bit, may be refused without an error.
    ok = ok && fstat(fd, &made) == 0 && made.st_uid == st->st_uid && made.st_gid == st->st_gid &&
         (made.st_mode & 07777) == (st->st_mode & 07777);
    if (!ok) *number = errno;
  }
  if (ok && !(WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0)) {
    *number = errno;
    ok = false;
  }
  if (close(fd) != 0 && ok) {
    *number = errno;
    ok = false;
  }
  if (ok && rename(temp.c_str(), target.c_str()) != 0) {
    *number = errno;
    ok = false;
  }
  if (!ok) unlink(temp.c_str());
  return ok;
}

u64 NameHash(const std::string& text) {
  u64 h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

NoteLoadResult LoadReplay(const char* path, NoteRecord* out) {
  // Not blocking on a pipe that no one writes: only a regular file is read.
  const int fd = path != nullptr ? open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
  if (fd < 0) {
    return NOTE_LOAD_UNREADABLE;
  }
  // Anything but a regular file (a folder, a pipe, a device) cannot be read
  // as one; a file past the game's replay budget is no replay.
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return NOTE_LOAD_UNREADABLE;
  }
  if (st.st_size > static_cast<off_t>(kMaxReplayBytes)) {
    close(fd);
    return NOTE_LOAD_NOT_REPLAY;
  }
  const int flags = fcntl(fd, F_GETFL);
  FILE* f = flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? fdopen(fd, "rb") : nullptr;
  if (f == nullptr) {
    close(fd);
    return NOTE_LOAD_UNREADABLE;
  }
  std::vector<u8> bytes(sizeof(ReplayHeader));
  const size_t got = fread(bytes.data(), 1, bytes.size(), f);
  bytes.resize(got);
  // The header first: a large file of another kind is refused unread.
  ReplayHeader header;
  bool replay = got == sizeof header;
  if (replay) {
    memcpy(&header, bytes.data(), sizeof header);
    replay = header.formatNumber == REPLAY_FORMAT_NUMBER;
  }
  if (replay) {
    u8 chunk[65536];
    size_t n;
    while (replay && (n = fread(chunk, 1, sizeof chunk, f)) > 0) {
      bytes.insert(bytes.end(), chunk, chunk + n);
      // Grown past the budget since it was measured.
      replay = bytes.size() <= kMaxReplayBytes;
    }
  }
  const bool readError = ferror(f) != 0;
  fclose(f);
  if (readError) {
    return NOTE_LOAD_UNREADABLE;
  }
  if (!replay) {
    return NOTE_LOAD_NOT_REPLAY;
  }
  NoteRecord read;
  size_t trailing = 0;
  DecodeReplayAsIs(bytes.data(), bytes.size(), &read.replay, &trailing);
  read.tail.assign(bytes.end() - static_cast<std::ptrdiff_t>(trailing), bytes.end());
  *out = std::move(read);
  return NOTE_LOAD_OK;
}

std::string NoteTemporaryName(const std::string& base) {
  const size_t kNameMax = NAME_MAX;
  std::string name = "." + base + ".tmp";
  if (name.size() <= kNameMax) return name;
  // Too long with the dots and the suffix: a start of the name and a hash of
  // the whole keep it one name per target.
  char hash[17];
  snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(NameHash(base)));
  return "." + base.substr(0, kNameMax - 1 - 1 - 16 - 4) + "~" + hash + ".tmp";
}

bool SaveReplay(const char* path, const NoteRecord& record, NoteSaveError* error) {
  if (path == nullptr || path[0] == '\0') {
    return Fail(error, NOTE_SAVE_NO_FILE, 0);
  }
  std::string target = path;
  if (char* real = realpath(path, nullptr)) {
    target = real;
    free(real);
  }
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string temp = folder + NoteTemporaryName(base);
  // What a save cut short left goes first, so that it never piles up.
  unlink(temp.c_str());

  std::vector<u8> bytes = EncodeReplay(record.replay);
  bytes.insert(bytes.end(), record.tail.begin(), record.tail.end());
  int number = 0;

  // The file's own permissions decide, as they would for a plain open: no
  // blocking on a pipe, no truncation yet.
  const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) {
      return Fail(error, NOTE_SAVE_NOT_WRITABLE, errno);
    }
    // Gone since it was opened: made anew, as a plain create would.
    if (ReplaceWhole(temp, target, nullptr, bytes, &number)) return true;
    return Fail(error, NOTE_SAVE_WRITE_FAILED, number);
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    const int why = errno;
    close(fd);
    return Fail(error, NOTE_SAVE_NOT_WRITABLE, why);
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return Fail(error, NOTE_SAVE_NOT_A_FILE, 0);
  }
  // A rename would split hard links apart.
  if (st.st_nlink == 1 && ReplaceWhole(temp, target, &st, bytes, &number)) {
    close(fd);
    return true;
  }
  // In place: the comment field alone, in one positioned write, into a file
  // that already holds it.
  const size_t at = offsetof(ReplayHeader, comment);
  if (st.st_size < static_cast<off_t>(at + NOTE_COMMENT_FIELD)) {
    close(fd);
    return Fail(error, NOTE_SAVE_SHORTER, 0);
  }
  const u8* field = reinterpret_cast<const u8*>(record.replay.header.comment);
  bool ok = WriteAllAt(fd, field, NOTE_COMMENT_FIELD, static_cast<off_t>(at)) && fsync(fd) == 0;
  number = errno;
  if (close(fd) != 0 && ok) {
    number = errno;
    ok = false;
  }
  return ok ? true : Fail(error, NOTE_SAVE_FIELD_UNSURE, number);
}

const char* ReplayCharacterName(i32 character) { return NameAt(kCharacterNames, character); }
const char* ReplayModeName(i32 mode) { return NameAt(kModeNames, mode); }
const char* ReplayDifficultyName(i32 difficulty) { return NameAt(kDifficultyNames, difficulty); }

std::string FormatReplayDate(const i8 digits[12]) {
  auto digit = [](i32 v) { return v >= 0 && v <= 9 ? static_cast<char>('0' + v) : '?'; };
  auto tens = [](i32 v, char low) { return v <= 0 ? low : v <= 9 ? static_cast<char>('0' + v) : '?'; };
  std::string out;
  for (i32 k = 0; k < 4; ++k) out.push_back(digit(digits[k]));
  const char separators[4] = {'/', '/', '/', ':'};
  for (i32 i = 0; i < 4; ++i) {
    out.push_back(separators[i]);
    out.push_back(tens(digits[4 + 2 * i], i < 2 ? ' ' : '0'));
    out.push_back(digit(digits[5 + 2 * i]));
  }
  return out;
}

std::string BuildReplayInfo(const ReplayHeader& h) {
  const bool firstWon = h.winnerSide == 0;
  const bool arcade = h.mode == kArcadeMode;
  const char* format;
  if (firstWon) {
    format = arcade ? "Velkyra of MIRELA(%s) \r\nMatch:%s(w) vs %s \r\nMode :%s (%s)\r\nDamage %d (%dHit) \r\nDate :%s"
                    : "Velkyra of MIRELA(%s) \r\nMatch:%s(w) vs %s \r\nMode :%s \r\nDamage %d (%dHit) \r\nDate :%s";
  } else {
    format = arcade ? "Velkyra of MIRELA(%s) \r\nMatch:%s vs %s(w) \r\nMode :%s (%s)\r\nDamage %d (%dHit) \r\nDate :%s"
                    : "Velkyra of MIRELA(%s) \r\nMatch:%s vs %s(w) \r\nMode :%s \r\nDamage %d (%dHit) \r\nDate :%s";
  }
  const std::string version(h.versionText, strnlen(h.versionText, sizeof h.versionText));
  const std::string date = FormatReplayDate(h.dateDigits);
  const char* first = ReplayCharacterName(h.character[0]);
  const char* second = ReplayCharacterName(h.character[1]);
  const char* mode = ReplayModeName(h.mode);
  char text[512];
  if (arcade) {
    snprintf(text, sizeof text, format, version.c_str(), first, second, mode, ReplayDifficultyName(h.difficulty),
             h.damage, h.hits, date.c_str());
  } else {
    snprintf(text, sizeof text, format, version.c_str(), first, second, mode, h.damage, h.hits, date.c_str());
  }
  return text;
}

std::string ReplayComment(const ReplayHeader& header) {
  return std::string(header.comment, strnlen(header.comment, sizeof header.comment));
}

bool PutReplayComment(ReplayHeader* header, const std::string& text) {
  const size_t length = Cp932CutLength(text, NOTE_COMMENT_LIMIT);
  memcpy(header->comment, text.data(), length);
  header->comment[length] = '\0';
  return length < text.size();
}
