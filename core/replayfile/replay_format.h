// Replay files: a 1112-byte header with everything that fixes a battle, then
// both players' pad words of every frame, little-endian, to the end of the
// file. Bytes to records and back only: no files, no kit, nothing of the
// game, so that the comment editor can link this alone.
#pragma once

#include <cstddef>
#include <vector>

#include "core/types.h"

enum : u32 { REPLAY_FORMAT_NUMBER = 2103 };

struct ReplayHeader {
  u32 formatNumber;      // REPLAY_FORMAT_NUMBER
  char versionText[20];  // zero-terminated build label
  i32 character[2];      // Character of player 1 and player 2
  i32 colour[2];         // colour variant 0 or 1
  i32 winnerSide;        // 0 player 1 won, 1 player 2 won
  i32 stage;             // Stage
  i32 mode;              // GameMode 0..4
  i32 difficulty;        // Difficulty
  i32 damage;            // the winner's best combo damage
  i32 hits;              // and its hit count
  i32 randomSeed;
  char comment[1024];  // Shift-JIS, LF line breaks, zero-terminated
  i8 dateDigits[12];   // local time of saving, one decimal digit a byte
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

// The settings a playable header holds, as the game numbers them (the game
// checks its own enumerations against these).
constexpr i32 kReplayCharacterFirst = 1, kReplayCharacterLast = 8;
constexpr i32 kReplayStageFirst = 0, kReplayStageLast = 8;
constexpr i32 kReplayModeFirst = 0, kReplayModeLast = 4;
constexpr i32 kReplayDifficultyFirst = 0, kReplayDifficultyLast = 2;

// The header byte for byte as in the file, and the pad words of both players
// (index = battle frame); both sequences always have the same length.
struct ReplayRecord {
  ReplayHeader header;
  std::vector<u16> words[2];
};

// The file image: the header's bytes as they are, then per frame player 1's
// word and player 2's. Should one sequence be longer, only whole pairs go out.
std::vector<u8> EncodeReplay(const ReplayRecord& record);

// Reads a file image into record: false, with record untouched, when it is
// shorter than a header or holds a header that ReplayHeaderPlayable refuses.
// Frames are read while a whole 4-byte pair follows; 1 to 3 trailing bytes
// are ignored. The format number is not checked. On success
// the last byte of each text is 0, whatever the file held there.
bool DecodeReplay(const u8* bytes, size_t size, ReplayRecord* record);

// For tools that must open what the game would refuse: the header's bytes
// exactly as the image holds them (no range checks, texts not terminated),
// then every whole frame pair; *trailing (when given) gets the number of
// bytes, 0 to 3, after the last whole pair, which are not decoded. false, with
// record untouched, only when the image is shorter than a header.
bool DecodeReplayAsIs(const u8* bytes, size_t size, ReplayRecord* record, size_t* trailing);

// The checks a header must pass to be played: fighters 1..8, colours 0..1,
// stage 0..8, mode 0..4, difficulty 0..2, winner side 0..1.
bool ReplayHeaderPlayable(const ReplayHeader& header);
