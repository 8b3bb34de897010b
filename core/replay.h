// The game's replays: the record of the battle being played or recorded,
// replay names and dates, and files saved and loaded through the kit. The
// file format itself is in core/replayfile.
#pragma once

#include "core/replayfile/replay_format.h"
#include "core/types.h"

extern ReplayRecord gReplay;

// The build label stored in ReplayHeader.versionText (14 characters).
extern const char kReplayVersionText[15];
// "ここにコメントが入ります。" in Shift-JIS, with its terminating zero.
extern const char kReplayDefaultComment[27];

enum {
  REPLAY_NAME_SIZE = 20,  // buffer size FindFreeReplayName needs at least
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
void BeginReplayRecording(const i32 character[2], const i32 colour[2], i32 stage, i32 mode, i32 difficulty,
                          i32 randomSeed);

// The date digits of the given local time (month 1..12): four year digits,
// then tens and units of month, day, hour and minute, a tens digit of a value
// below 10 stored as -1.
void SetReplayDateDigits(i8 digits[12], i32 year, i32 month, i32 day, i32 hour, i32 minute);

// Completes gReplay's header (format number, version text, winner side and
// the winner's best combo, default comment, date, time-limit byte) and saves
// the replay under path, whole or not at all. Returns true only when the
// whole file was written; false during a playback, for an empty path or when
// the file cannot be written. The result screen sets replaySaved from it.
bool WriteReplayFile(const char* path, bool playback, i32 winnerSide, i32 winnerDamage, i32 winnerHits);

// Loads a replay file into gReplay: 0 on success, -1 when it cannot be opened,
// is shorter than a header or holds a setting the game cannot play. Frames
// are read while a whole 4-byte pair follows; 1 to 3 trailing bytes are
// ignored. On failure both frame sequences are empty and the header keeps its
// former content. The texts are zero-terminated in memory afterwards. The
// caller copies the fighters, colours and stage into the battle's state.
i32 ReadReplayFile(const char* path);
