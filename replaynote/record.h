// The editor's record layer: a replay file read and written whole, its fixed
// information as text and its comment. No window system here; every text is
// code page 932.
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
  NOTE_LOAD_NOT_REPLAY = 2,  // shorter than a header or another format number
};

enum : size_t {
  NOTE_COMMENT_FIELD = sizeof(ReplayHeader::comment),
  NOTE_COMMENT_LIMIT = NOTE_COMMENT_FIELD - 1,  // bytes of text before its zero
};

// Reads the file whole into *out; any other result leaves *out as it was.
NoteLoadResult LoadReplay(const char* path, NoteRecord* out);

// Writes record to path whole or not at all: a temporary file in the same
// folder, renamed over the old one once every byte is on disk. A symbolic link
// keeps pointing at the replay. false, the file as it was and *error (when
// given) saying why, when that fails.
bool SaveReplay(const char* path, const NoteRecord& record, std::string* error);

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
