#include "core/replay.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "core/datafiles.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "kit/luna.h"

// The file is the header's memory image and little-endian words.
static_assert(std::endian::native == std::endian::little);

ReplayRecord gReplay;

const char kReplayVersionText[15] = "Velkyra ver1.0";
const char kReplayDefaultComment[27] =
    "\x82\xb1\x82\xb1\x82\xc9\x83\x52\x83\x81\x83\x93\x83\x67\x82\xaa\x93\xfc\x82\xe8\x82\xdc"
    "\x82\xb7\x81\x42";

namespace {

constexpr size_t kHeaderSize = sizeof(ReplayHeader);
constexpr size_t kFrameSize = 4;

bool FileExists(const char* gamePath) {
  struct stat st;
  return stat(LunaResolvePath(gamePath).c_str(), &st) == 0;
}

bool InRange(i32 v, i32 lo, i32 hi) { return v >= lo && v <= hi; }

} // namespace

void FormatReplayName(char* buffer, i32 number) {
  snprintf(buffer, REPLAY_NAME_SIZE, "replay\\velky%03d.rpl", number);
}

bool FindFreeReplayName(char* buffer) {
  for (i32 n = 0; n <= REPLAY_LAST_NUMBER; ++n) {
    FormatReplayName(buffer, n);
    FILE* f = LunaOpenFile(buffer, "rb");
    if (f != nullptr) {
      fclose(f);
      continue;
    }
    // A name that exists but cannot be read is not free either: the save
    // would replace it.
    if (!FileExists(buffer)) {
      return true;
    }
  }
  buffer[0] = '\0';
  return false;
}

void BeginReplayRecording(const i32 character[2], const i32 colour[2], i32 stage, i32 mode,
                          i32 difficulty, i32 randomSeed) {
  ReplayHeader& h = gReplay.header;
  h.character[0] = character[0];
  h.character[1] = character[1];
  h.colour[0] = colour[0];
  h.colour[1] = colour[1];
  h.stage = stage;
  h.mode = mode;
  h.difficulty = difficulty;
  h.randomSeed = randomSeed;
  gReplay.words[0].clear();
  gReplay.words[1].clear();
}

void SetReplayDateDigits(i8 digits[12], i32 year, i32 month, i32 day, i32 hour, i32 minute) {
  for (i32 k = 0; k < 4; ++k) {
    digits[k] = static_cast<i8>(DecimalDigit(year, 4 - k));
  }
  const i32 parts[4] = {month, day, hour, minute};
  for (i32 i = 0; i < 4; ++i) {
    digits[4 + 2 * i] = static_cast<i8>(parts[i] < 10 ? -1 : DecimalDigit(parts[i], 2));
    digits[5 + 2 * i] = static_cast<i8>(DecimalDigit(parts[i], 1));
  }
}

bool WriteReplayFile(const char* path, bool playback, i32 winnerSide, i32 winnerDamage,
                     i32 winnerHits) {
  if (playback || path == nullptr || path[0] == '\0') {
    return false;
  }

  ReplayHeader& h = gReplay.header;
  h.winnerSide = winnerSide;
  h.damage = winnerDamage;
  h.hits = winnerHits;
  // Only the default text and its zero; the rest of the field stays as it is.
  memcpy(h.comment, kReplayDefaultComment, sizeof kReplayDefaultComment);
  memcpy(h.versionText, kReplayVersionText, sizeof kReplayVersionText);
  h.formatNumber = REPLAY_FORMAT_NUMBER;
  const time_t now = time(nullptr);
  struct tm local;
  if (localtime_r(&now, &local) != nullptr) {
    SetReplayDateDigits(h.dateDigits, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour, local.tm_min);
  }
  // Network battles keep their time limit whatever the configuration says.
  h.noTimeLimit = (gConfig.noTimeLimit != 0 && h.mode != MODE_NETWORK) ? 1 : 0;

  // The two sequences grow together; should one lag, only whole pairs go out.
  const size_t frames = std::min(gReplay.words[0].size(), gReplay.words[1].size());
  std::vector<u8> bytes(kHeaderSize + frames * kFrameSize);
  memcpy(bytes.data(), &h, kHeaderSize);
  u8* out = bytes.data() + kHeaderSize;
  for (size_t i = 0; i < frames; ++i) {
    const u16 w0 = gReplay.words[0][i];
    const u16 w1 = gReplay.words[1][i];
    out[0] = static_cast<u8>(w0);
    out[1] = static_cast<u8>(w0 >> 8);
    out[2] = static_cast<u8>(w1);
    out[3] = static_cast<u8>(w1 >> 8);
    out += kFrameSize;
  }
  return LunaWriteFileAtomic(path, bytes.data(), bytes.size());
}

bool ReplayHeaderPlayable(const ReplayHeader& h) {
  for (i32 p = 0; p < 2; ++p) {
    if (!InRange(h.character[p], CHAR_MIRELA, CHAR_QUIN)) return false;
    if (!InRange(h.colour[p], 0, 1)) return false;
  }
  return InRange(h.stage, STAGE_SKY, STAGE_SEAL) && InRange(h.mode, MODE_PRACTICE, MODE_ARCADE) &&
         InRange(h.difficulty, DIFFICULTY_EASY, DIFFICULTY_HARD) && InRange(h.winnerSide, 0, 1);
}

i32 ReadReplayFile(const char* path) {
  // Release the storage too: a long replay should not pin its memory.
  std::vector<u16>().swap(gReplay.words[0]);
  std::vector<u16>().swap(gReplay.words[1]);

  FILE* f = path != nullptr ? LunaOpenFile(path, "rb") : nullptr;
  if (f == nullptr) {
    return -1;
  }
  ReplayHeader header;
  const bool whole = fread(&header, 1, kHeaderSize, f) == kHeaderSize;
  std::vector<u8> frames;
  if (whole) {
    u8 chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) {
      frames.insert(frames.end(), chunk, chunk + n);
    }
  }
  const bool readError = ferror(f) != 0;
  fclose(f);
  if (!whole || readError || frames.size() % kFrameSize != 0 || !ReplayHeaderPlayable(header)) {
    return -1;
  }

  header.versionText[sizeof header.versionText - 1] = '\0';
  header.comment[sizeof header.comment - 1] = '\0';
  gReplay.header = header;
  const size_t count = frames.size() / kFrameSize;
  gReplay.words[0].resize(count);
  gReplay.words[1].resize(count);
  for (size_t i = 0; i < count; ++i) {
    const u8* p = frames.data() + i * kFrameSize;
    gReplay.words[0][i] = static_cast<u16>(p[0] | (p[1] << 8));
    gReplay.words[1][i] = static_cast<u16>(p[2] | (p[3] << 8));
  }
  return 0;
}
