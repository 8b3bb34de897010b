// The network select: the connect handshake, one select screen run on both
// machines from exchanged menu pad words, and its drawing.
#pragma once

#include "core/net.h"
#include "core/pad.h"
#include "core/types.h"
#include "frontend/select.h"

// Menu pad exchange bookkeeping. The exchange number (frameCount / delay)
// rides in the packet's spare third word, so that a late pad or a resend
// answer is matched to its own exchange.
struct MenuPadExchange {
  PadWord pending;      // this machine's word of the current exchange
  u16 sentExchange[2];  // the last two exchanges sent (kNoExchange: none)
  PadWord sentWord[2];
  u8 haveEarly;   // a pad of the next exchange came first
  u8 peerLinked;  // a menu pad or resend request came from the peer
  u16 earlyExchange;
  PadWord earlyWord;
};
static_assert(sizeof(MenuPadExchange) == 16);

constexpr u16 kNoExchange = 0xFFFF;
// ReceiveMenuPad asks for a missing pad at NetResendWaitMs's pace and
// lowers the link after kMenuPadWaitMs * kMenuPadTries without it.
constexpr u32 kMenuPadWaitMs = 3000;
constexpr i32 kMenuPadTries = 3;

extern MenuPadExchange gMenuPads;

void InitNetSelectScene();
void NetSelectSceneFrame();
void UpdateNetSelectScene();
void ExitNetSelectScene();
void DrawNetSelectScene();
// Samples pad 0 for this machine's slot, refuses its own locked pick and
// sends the word; the word is applied at the exchange's receive.
void SendMenuPad();
// Waits for the peer's word of this exchange and applies both words.
void ReceiveMenuPad();

// This machine's slot: a configured side other than 0 or 1 counts as 0.
i32 LocalMenuSlot();
// The exchange number of the current frame.
u16 MenuExchangeNumber();
// Whether word, about to be sent for slot, picks a locked fighter or stage
// in the state the logic will apply it to (after the slot's own moves).
bool MenuPadPicksLocked(PadWord word, i32 slot);
// Clears the exchange bookkeeping and both slots' words and key states, so
// both machines start the linked select from the same input.
void ResetMenuPadExchange();
