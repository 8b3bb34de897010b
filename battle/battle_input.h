// Battle input: where each player's pad word of a battle frame comes from
// (devices, the computer opponent, a replay, the network peer), the masks
// every word passes, and the ready handshake that starts a network battle.
#pragma once

#include "core/net.h"
#include "core/pad.h"
#include "core/types.h"

// Early in the battle frame, before drawing: the word from the mode's source.
void ReadBattleInput(i32 p);
// After the hit areas are cleared, before the players update: lockstep
// exchange, replay record or playback, masks, key states.
void SyncPlayerInput(i32 p);

// Network battle start, both machines: waits for the peer's NET_READY (or
// any battle packet of the peer, which has started without seeing ours). Gives
// up after kReadyWaitMs (or on quit) with the link dropped (gLinkUp 0, the
// session closed); returns whether the link is still up.
bool RunReadyHandshake();

// Network battle end, while the link is up: answers the peer's requests for
// this machine's last words until it has been quiet a while (at most
// kLastRequestsMaxMs); the peer may still be waiting for one that was lost.
void ServeLastBattleRequests();
constexpr u32 kLastRequestsMaxMs = 2000;

// The start countdown's mask: nothing passes above 100, directions and dash
// from 100 to 1, everything from 0 on.
constexpr PadWord kCountdownMoveMask = 0x4F;
inline PadWord CountdownMask(PadWord word, i32 countdown) {
  if (countdown > 100) return 0;
  if (countdown > 0) return static_cast<PadWord>(word & kCountdownMoveMask);
  return word;
}

// Lockstep schedule for delay d: frame f samples when f % d == 0, exchanges
// when f % d == d - 1, and the word wanted at exchange frame f was sampled
// at f - d + 1.
inline bool IsSampleFrame(i32 frame, i32 delay) { return delay > 0 && frame % delay == 0; }
inline bool IsExchangeFrame(i32 frame, i32 delay) { return delay > 0 && frame % delay == delay - 1; }
inline i32 WantedSampleFrame(i32 frame, i32 delay) { return frame - delay + 1; }

// Early packets further than this many frames from the wanted one (ahead or
// behind) are dropped, so a peer cannot grow the list without bound.
constexpr i32 kEarlyPacketWindow = 128;
// Keeps packet in gEarlyPackets when it is an input packet ahead of wanted
// and within the window; true when kept.
bool StoreEarlyPacket(const NetPacket& packet, i32 wanted);
// Takes the first stored packet of frame wanted with equal copies into *word
// and removes it; a stored packet of that frame with unequal copies is
// removed and reported through *broken (the caller asks for it again).
bool TakeEarlyPacket(i32 wanted, PadWord* word, bool* broken);

// Wait bounds. An exchange asks for a missing word at NetResendWaitMs's
// pace and drops the link after kExchangeTryMs * kExchangeMaxTimeouts
// without it (the silence of eleven one-second tries).
constexpr u32 kExchangeTryMs = 1000;
constexpr i32 kExchangeMaxTimeouts = 11;
constexpr u32 kReadyWaitMs = 10000;  // the whole ready handshake
constexpr u32 kReadySleepMs = 32;
