#include "replaynote/record.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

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

template <size_t N>
const char* NameAt(const char* const (&table)[N], i32 index) {
  return index >= 0 && static_cast<size_t>(index) < N ? table[index] : kUnknownName;
}

// Only a regular file is a replay, and opening a FIFO for reading would wait
// for a writer for ever: opened without waiting, anything else is unreadable.
FILE* OpenRegularFile(const char* path) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  const int flags = fcntl(fd, F_GETFL);
  FILE* f = nullptr;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
    f = fdopen(fd, "rb");
  if (!f) close(fd);
  return f;
}

std::string SystemError(const char* what) { return std::string(what) + ": " + strerror(errno); }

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

} // namespace

NoteLoadResult LoadReplay(const char* path, NoteRecord* out) {
  FILE* f = path != nullptr ? OpenRegularFile(path) : nullptr;
  if (f == nullptr) {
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
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) {
      bytes.insert(bytes.end(), chunk, chunk + n);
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

bool SaveReplay(const char* path, const NoteRecord& record, std::string* error) {
  std::string scratch;
  std::string& why = error != nullptr ? *error : scratch;
  if (path == nullptr || path[0] == '\0') {
    why = "no file";
    return false;
  }
  std::string target = path;
  if (char* real = realpath(path, nullptr)) {
    target = real;
    free(real);
  }
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = folder + (slash == std::string::npos ? "/." : ".") + base + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    why = SystemError("cannot create a file beside it");
    return false;
  }
  // The replaced file's permissions carry over to the new one.
  struct stat st;
  if (stat(target.c_str(), &st) == 0) {
    fchmod(fd, st.st_mode & 07777);
  }
  std::vector<u8> bytes = EncodeReplay(record.replay);
  bytes.insert(bytes.end(), record.tail.begin(), record.tail.end());
  bool ok = WriteAll(fd, bytes.data(), bytes.size());
  if (!ok) why = SystemError("cannot write");
  if (ok && fsync(fd) != 0) {
    why = SystemError("cannot write");
    ok = false;
  }
  if (close(fd) != 0 && ok) {
    why = SystemError("cannot write");
    ok = false;
  }
  if (ok && rename(temp.c_str(), target.c_str()) != 0) {
    why = SystemError("cannot replace the file");
    ok = false;
  }
  if (!ok) {
    unlink(temp.c_str());
  }
  return ok;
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
