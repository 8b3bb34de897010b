#include "core/replay.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "core/datafiles.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "kit/luna.h"

// The format's ranges are the game's own numbers.
static_assert(kReplayCharacterFirst == CHAR_MIRELA && kReplayCharacterLast == kFighterCount);
static_assert(kReplayStageFirst == STAGE_SKY && kReplayStageLast == STAGE_SEAL);
static_assert(kReplayModeFirst == MODE_PRACTICE && kReplayModeLast == MODE_ARCADE);
static_assert(kReplayDifficultyFirst == DIFFICULTY_EASY && kReplayDifficultyLast == DIFFICULTY_HARD);

ReplayRecord gReplay;

const char kReplayVersionText[15] = "Velkyra ver1.0";
const char kReplayDefaultComment[27] =
    "\x82\xb1\x82\xb1\x82\xc9\x83\x52\x83\x81\x83\x93\x83\x67\x82\xaa\x93\xfc\x82\xe8\x82\xdc"
    "\x82\xb7\x81\x42";

namespace {

bool FileExists(const char* gamePath) {
  struct stat st;
  return stat(LunaResolvePath(gamePath).c_str(), &st) == 0;
}

}  // namespace

void FormatReplayName(char* buffer, i32 number) { snprintf(buffer, REPLAY_NAME_SIZE, "replay\\velky%03d.rpl", number); }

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

void BeginReplayRecording(const i32 character[2], const i32 colour[2], i32 stage, i32 mode, i32 difficulty,
                          i32 randomSeed) {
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

bool WriteReplayFile(const char* path, bool playback, i32 winnerSide, i32 winnerDamage, i32 winnerHits) {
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
    SetReplayDateDigits(h.dateDigits, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min);
  }
  // Network battles keep their time limit whatever the configuration says.
  h.noTimeLimit = (gConfig.noTimeLimit != 0 && h.mode != MODE_NETWORK) ? 1 : 0;

  // The two sequences grow together; should one lag, only whole pairs go out.
  const std::vector<u8> bytes = EncodeReplay(gReplay);
  return LunaWriteFileAtomic(path, bytes.data(), bytes.size());
}

i32 ReadReplayFile(const char* path) {
  // Release the storage too: a long replay should not pin its memory.
  std::vector<u16>().swap(gReplay.words[0]);
  std::vector<u16>().swap(gReplay.words[1]);

  FILE* f = path != nullptr ? LunaOpenFile(path, "rb") : nullptr;
  if (f == nullptr) {
    return -1;
  }
  // Far beyond any battle's (19 hours of frames): a bigger file is not a
  // replay. Sized once from the file's length, so the bytes are held once.
  constexpr off_t kMaxReplayBytes = off_t(16) << 20;
  std::vector<u8> bytes;
  ReplayRecord read;
  const off_t length = fseeko(f, 0, SEEK_END) == 0 ? ftello(f) : -1;
  bool ok = length >= 0 && length <= kMaxReplayBytes && fseeko(f, 0, SEEK_SET) == 0;
  try {
    if (ok) {
      bytes.resize(static_cast<size_t>(length));
      ok = fread(bytes.data(), 1, bytes.size(), f) == bytes.size() && ferror(f) == 0;
    }
    // Decoded aside: a refused file leaves gReplay's header as it was.
    ok = ok && DecodeReplay(bytes.data(), bytes.size(), &read);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  fclose(f);
  if (!ok) {
    return -1;
  }
  gReplay.header = read.header;
  gReplay.words[0].swap(read.words[0]);
  gReplay.words[1].swap(read.words[1]);
  return 0;
}
