// The editor's record layer: a replay file read whole and written back, its
// fixed information as text and its comment. No window system here; every
// text is code page 932.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/replayfile/replay_format.h"
#include "core/types.h"

// A replay file as the editor holds it. A file that ends in a partial frame
// keeps those bytes in tail, so that a save writes back exactly what was read.
struct NoteRecord {
  ReplayRecord replay;
  std::vector<u8> tail;
};

enum NoteLoadResult : i32 {
  NOTE_LOAD_OK = 0,
  NOTE_LOAD_UNREADABLE = 1,  // cannot be opened or read
  NOTE_LOAD_NOT_REPLAY = 2,  // shorter than a header, another format number, too large, not a regular file
};

enum : size_t {
  NOTE_COMMENT_FIELD = sizeof(ReplayHeader::comment),
  NOTE_COMMENT_LIMIT = NOTE_COMMENT_FIELD - 1,  // bytes of text before its zero
};

// Reads the file whole into *out; any other result leaves *out as it was.
NoteLoadResult LoadReplay(const char* path, NoteRecord* out);

enum NoteSaveFailure : i32 {
  NOTE_SAVE_NO_FILE = 1,       // no path
  NOTE_SAVE_NOT_WRITABLE = 2,  // the file cannot be opened for writing
  NOTE_SAVE_NOT_A_FILE = 3,    // not a regular file
  NOTE_SAVE_SHORTER = 4,       // too short now to hold the comment field
  NOTE_SAVE_WRITE_FAILED = 5,  // a write failed; the file is as it was
  NOTE_SAVE_FIELD_UNSURE = 6,  // a write in place failed: the field may be half written
};

struct NoteSaveError {
  NoteSaveFailure failure;
  int error;  // errno, 0 when none applies
};

// Writes record to path, the file's own permissions checked first: nothing is
// written to a file this process cannot open for writing. Whole or not at
// all where it can be: a temporary file beside it, given the old file's
// owner, group and mode, renamed over it. Where that would change the file
// (several hard links, owner or group not ours to give) or cannot be done (no
// file can be made or written in the folder) only the comment field is
// written, in place. A
// symbolic link keeps pointing at the replay. false and *error (when given)
// when the save failed.
bool SaveReplay(const char* path, const NoteRecord& record, NoteSaveError* error);

// The one temporary name a save of a file named base uses beside it, hidden,
// no longer than a file name may be, ending in ".tmp" as the game's start-up
// clean-up expects.
std::string NoteTemporaryName(const std::string& base);

// The names of the information text; a value outside its table gives "？".
const char* ReplayCharacterName(i32 character);
const char* ReplayModeName(i32 mode);
const char* ReplayDifficultyName(i32 difficulty);

// "2006/ 8/ 4/09:05": month and day tens digits of 0 or less are spaces,
// hour and minute ones '0'; a digit above 9, or a units digit below 0, '?'.
std::string FormatReplayDate(const i8 digits[12]);

// The information box's text, CR LF line breaks.
std::string BuildReplayInfo(const ReplayHeader& header);

// The stored comment: up to its zero, or all of its field when it has none.
std::string ReplayComment(const ReplayHeader& header);

// Stores text (LF line breaks) as the comment with its zero; the bytes of the
// field after that zero keep their old contents. A text over the limit is cut
// between two characters; the result says whether it was.
bool PutReplayComment(ReplayHeader* header, const std::string& text);
