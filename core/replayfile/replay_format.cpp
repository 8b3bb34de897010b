/*
 * Converts between a replay's file image and a ReplayRecord, keeping no state between calls.
 * EncodeReplay copies the header bytes and appends the frame pairs. Both decoders check the length
 * first and share DecodeFrames. DecodeReplay also refuses a header out of range and terminates its
 * texts, while DecodeReplayAsIs hands the header over unchanged.
 */
#include "core/replayfile/replay_format.h"

#include <algorithm>
#include <bit>
#include <cstring>

// The file is the header's memory image and little-endian words.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr size_t kHeaderSize = sizeof(ReplayHeader);
constexpr size_t kFrameSize = 4;

bool InRange(i32 v, i32 lo, i32 hi) { return v >= lo && v <= hi; }

// count whole pairs into both sequences, sized exactly: a long replay
// should not pin spare memory.
void DecodeFrames(const u8* in, size_t count, ReplayRecord* record) {
  std::vector<u16>(count).swap(record->words[0]);
  std::vector<u16>(count).swap(record->words[1]);
  for (size_t i = 0; i < count; ++i) {
    // The low byte comes first: the bytes 34 12 78 56 (hex) become 0x1234 for player 1 and 0x5678
    // for player 2.
    record->words[0][i] = static_cast<u16>(in[0] | (in[1] << 8));
    record->words[1][i] = static_cast<u16>(in[2] | (in[3] << 8));
    in += kFrameSize;
  }
}

}  // namespace

std::vector<u8> EncodeReplay(const ReplayRecord& record) {
  const std::vector<u16>& words0 = record.words[0];
  const std::vector<u16>& words1 = record.words[1];
  // Sequences of 100 and 98 words give 98 frames, so 1112 + 98 * 4 = 1504 bytes.
  const size_t frames = std::min(words0.size(), words1.size());
  std::vector<u8> bytes(kHeaderSize + frames * kFrameSize);
  memcpy(bytes.data(), &record.header, kHeaderSize);
  u8* out = bytes.data() + kHeaderSize;
  for (size_t i = 0; i < frames; ++i) {
    const u16 w0 = words0[i];
    const u16 w1 = words1[i];
    out[0] = static_cast<u8>(w0);
    out[1] = static_cast<u8>(w0 >> 8);
    out[2] = static_cast<u8>(w1);
    out[3] = static_cast<u8>(w1 >> 8);
    out += kFrameSize;
  }
  return bytes;
}

bool ReplayHeaderPlayable(const ReplayHeader& h) {
  for (i32 p = 0; p < 2; ++p) {
    // The fields are signed, so a negative number from a damaged file fails the lower bound.
    if (!InRange(h.character[p], kReplayCharacterFirst, kReplayCharacterLast)) return false;
    if (!InRange(h.colour[p], 0, 1)) return false;
  }
  return InRange(h.stage, kReplayStageFirst, kReplayStageLast) && InRange(h.mode, kReplayModeFirst, kReplayModeLast) &&
         InRange(h.difficulty, kReplayDifficultyFirst, kReplayDifficultyLast) && InRange(h.winnerSide, 0, 1);
}

bool DecodeReplay(const u8* bytes, size_t size, ReplayRecord* record) {
  if (bytes == nullptr || size < kHeaderSize) {
    return false;
  }
  // The header goes into a local copy first, because a refusal must leave the caller's record as
  // it was.
  ReplayHeader header;
  memcpy(&header, bytes, kHeaderSize);
  if (!ReplayHeaderPlayable(header)) {
    return false;
  }
  header.versionText[sizeof header.versionText - 1] = '\0';
  header.comment[sizeof header.comment - 1] = '\0';
  record->header = header;
  // The length check above keeps this subtraction from wrapping. With 1122 bytes, 10 follow the
  // header and the division yields 2 frames.
  DecodeFrames(bytes + kHeaderSize, (size - kHeaderSize) / kFrameSize, record);
  return true;
}

bool DecodeReplayAsIs(const u8* bytes, size_t size, ReplayRecord* record, size_t* trailing) {
  if (bytes == nullptr || size < kHeaderSize) {
    return false;
  }
  // Writing straight into the record is possible here because nothing after the length check can
  // refuse the image.
  memcpy(&record->header, bytes, kHeaderSize);
  const size_t count = (size - kHeaderSize) / kFrameSize;
  DecodeFrames(bytes + kHeaderSize, count, record);
  if (trailing != nullptr) {
    *trailing = size - kHeaderSize - count * kFrameSize;
  }
  return true;
}
