// Replay files: a 1112-byte header with everything that fixes a battle, then
// both players' pad words of every frame, little-endian, to the end of the
// file. Shared with the comment editor, so this header stays free of the kit.
#pragma once

#include <cstddef>
#include <vector>

#include "core/types.h"

enum : u32 { REPLAY_FORMAT_NUMBER = 2103 };

struct ReplayHeader {
  u32 formatNumber;       // REPLAY_FORMAT_NUMBER
  char versionText[20];   // zero-terminated build label
  i32 character[2];       // Character of player 1 and player 2
  i32 colour[2];          // colour variant 0 or 1
  i32 winnerSide;         // 0 player 1 won, 1 player 2 won
  i32 stage;              // Stage
  i32 mode;               // GameMode 0..4
  i32 difficulty;         // Difficulty
  i32 damage;             // the winner's best combo damage
  i32 hits;               // and its hit count
  i32 randomSeed;
  char comment[1024];     // Shift-JIS, LF line breaks, zero-terminated
  i8 dateDigits[12];      // local time of saving, one decimal digit a byte
  // 0: recorded with the time limit in force (every older file holds 0),
  // 1: recorded with ConfigData.noTimeLimit set.
  u8 noTimeLimit;
  u8 reserved[7];
};
static_assert(sizeof(ReplayHeader) == 1112);
static_assert(offsetof(ReplayHeader, versionText) == 4);
static_assert(offsetof(ReplayHeader, character) == 24);
static_assert(offsetof(ReplayHeader, colour) == 32);
static_assert(offsetof(ReplayHeader, winnerSide) == 40);
static_assert(offsetof(ReplayHeader, stage) == 44);
static_assert(offsetof(ReplayHeader, mode) == 48);
static_assert(offsetof(ReplayHeader, difficulty) == 52);
static_assert(offsetof(ReplayHeader, damage) == 56);
static_assert(offsetof(ReplayHeader, hits) == 60);
static_assert(offsetof(ReplayHeader, randomSeed) == 64);
static_assert(offsetof(ReplayHeader, comment) == 68);
static_assert(offsetof(ReplayHeader, dateDigits) == 1092);
static_assert(offsetof(ReplayHeader, noTimeLimit) == 1104);

// The header byte for byte as in the file, and the pad words of both players
// (index = battle frame); both sequences always have the same length.
struct ReplayRecord {
  ReplayHeader header;
  std::vector<u16> words[2];
};

extern ReplayRecord gReplay;

// The build label stored in ReplayHeader.versionText (14 characters).
extern const char kReplayVersionText[15];
// "ここにコメントが入ります。" in Shift-JIS, with its terminating zero.
extern const char kReplayDefaultComment[27];

enum {
  REPLAY_NAME_SIZE = 20,    // buffer size FindFreeReplayName needs at least
  REPLAY_LAST_NUMBER = 998,
};

// "replay\velkyNNN.rpl" for number 0..998 into buffer (REPLAY_NAME_SIZE).
void FormatReplayName(char* buffer, i32 number);
// The first name, 000 to 998, that cannot be opened for reading. When all
// are taken the buffer is left empty and the result is false, so a save under
// it fails instead of overwriting a replay.
bool FindFreeReplayName(char* buffer);

// Battle start of a live battle: the settings fields of the header and empty
// frame sequences.
void BeginReplayRecording(const i32 character[2], const i32 colour[2], i32 stage, i32 mode,
                          i32 difficulty, i32 randomSeed);

// The date digits of the given local time (month 1..12): four year digits,
// then tens and units of month, day, hour and minute, a tens digit of a value
// below 10 stored as -1.
void SetReplayDateDigits(i8 digits[12], i32 year, i32 month, i32 day, i32 hour, i32 minute);

// Completes gReplay's header (format number, version text, winner side and
// the winner's best combo, default comment, date, time-limit byte) and saves
// the replay under path, whole or not at all. Returns true only when the
// whole file was written; false during a playback, for an empty path or when
// the file cannot be written. The result screen sets replaySaved from it.
bool WriteReplayFile(const char* path, bool playback, i32 winnerSide, i32 winnerDamage,
                     i32 winnerHits);

// Loads a replay file into gReplay: 0 on success, -1 when it cannot be opened,
// is shorter than a header, holds a setting the game cannot play or a partial
// frame. On failure both frame sequences are empty and the header keeps its
// former content. The texts are zero-terminated in memory afterwards. The
// caller copies the fighters, colours and stage into the battle's state.
i32 ReadReplayFile(const char* path);

// The checks ReadReplayFile makes on a header: fighters 1..8, colours 0..1,
// stage 0..8, mode 0..4, difficulty 0..2, winner side 0..1.
bool ReplayHeaderPlayable(const ReplayHeader& header);
