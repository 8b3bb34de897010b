// The network select: both machines run one select screen on the same two
// pad words. Each samples only its own player's pad; the words are swapped
// every gInputDelay frames and both are applied together, in player order, on
// the exchange's receive frame, so both logics see identical key states.
#include "frontend/net_select.h"

#include <chrono>
#include <cstring>

#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/audio.h"
#include "core/datafiles.h"
#include "core/transition.h"

MenuPadExchange gMenuPads;

namespace {

using Clock = std::chrono::steady_clock;

bool Pressed(i32 p, i32 key) { return gPadStates[p][key] == KEYSTATE_PRESSED; }
bool EitherPressed(i32 key) { return Pressed(0, key) || Pressed(1, key); }

i32 Delay() { return gInputDelay > 0 ? gInputDelay : 2; }

i32 RosterSize() { return i32(gSelect.characterRoster.size()); }

i32 CharacterAt(i32 cursor) {
  const i32 index = cursor % 100;
  return (index >= 0 && index < RosterSize()) ? gSelect.characterRoster[index] : 0;
}

i32 StageAt(i32 index) {
  return (index >= 0 && index < i32(gSelect.stageRoster.size())) ? gSelect.stageRoster[index] : 0;
}

bool CharacterOpen(i32 id) { return id >= 0 && id < 20 && gSystemData.characterOpen[id] != 0; }
bool StageOpen(i32 id) { return id >= 0 && id < 20 && gSystemData.stageOpen[id] != 0; }

void SendPacket(i16 code, u16 word, u16 exchange) {
  NetPacket packet{code, word, exchange};
  SendNetPacket(&packet, 6);
}

// Steps a fighter cursor by one slot with the roster's wrap.
i32 StepCursor(i32 cursor, i32 step) {
  const i32 n = RosterSize();
  cursor += step;
  if (cursor >= n) cursor = 0;
  if (cursor < 0) cursor = n - 1;
  return cursor;
}

void MoveCursor(i32 p, i32 step) {
  gSelect.cursor[p] = StepCursor(gSelect.cursor[p], step);
  gSelect.wheelTurn[p] = step > 0 ? kSelectWheelStep : -kSelectWheelStep;
  gSelect.standSlide[p] = 0.0f;
  PlaySoundEffect(SE_CURSOR);
}

void Cancel() {
  gSelect.state = SELECT_STATE_CANCELLED;
  StartTransition(TRANSITION_COVER_WEAVE_FAST);
  PlaySoundEffect(SE_CANCEL);
}

// A pick is refused here only while the link is down: linked, the sender
// has already refused its own locked picks, and both machines must apply the
// exchanged words as they are.
bool PickRefusedLocally(i32 p) {
  if (gLinkUp || p != LocalMenuSlot()) return false;
  return !CharacterOpen(CharacterAt(gSelect.cursor[p]));
}

void UpdateConnecting() {
  SendPacket(NET_CONNECT, 0, 0);
  NetPacket packet{};
  bool connected = false;
  if (PollNetPacket(&packet, 6, 1) && packet.frame == NET_CONNECT) {
    gLinkUp = 1;
    gSelect.state = SELECT_STATE_FIGHTERS;
    gSelect.frameCount = 1;
    PlaySoundEffect(SE_DECIDE);
    WriteNetLog("[Success]:Connect\n");
    connected = true;
  }
  if (Pressed(0, KEY_SUB)) Cancel();
  // The key states so far came from this machine's own devices; the linked
  // select must start from the same input on both machines.
  if (connected) ResetMenuPadExchange();
}

void UpdateFighters() {
  i32* cursor = gSelect.cursor;
  if (Pressed(0, KEY_LEFT) && cursor[0] < 100) MoveCursor(0, +1);
  if (Pressed(0, KEY_RIGHT) && cursor[0] < 100) MoveCursor(0, -1);
  if (Pressed(1, KEY_RIGHT) && cursor[1] < 100) MoveCursor(1, +1);
  if (Pressed(1, KEY_LEFT) && cursor[1] < 100) MoveCursor(1, -1);
  for (i32 p = 0; p < 2; ++p) {
    if (!Pressed(p, KEY_SHOT) || cursor[p] >= 100) continue;
    if (PickRefusedLocally(p)) {
      PlaySoundEffect(SE_ERROR);
      continue;
    }
    cursor[p] += 100;
    gSelect.pickFlash[p] = 1.0f;
    PlaySoundEffect(SE_DECIDE);
  }
  for (i32 p = 0; p < 2; ++p) {
    if (!Pressed(p, KEY_SUB)) continue;
    if (cursor[p] < 100) {
      Cancel();
    } else {
      cursor[p] %= 100;
      PlaySoundEffect(SE_CANCEL);
    }
  }
  if (gSelect.state == SELECT_STATE_FIGHTERS && cursor[0] >= 100 && cursor[1] >= 100)
    gSelect.state = SELECT_STATE_STAGE;
  LayoutCharacterWheel();
}

void UpdateStage() {
  if (EitherPressed(KEY_RIGHT)) TurnStageWheel(+1);
  if (EitherPressed(KEY_LEFT)) TurnStageWheel(-1);
  if (EitherPressed(KEY_SUB)) {
    gSelect.cursor[0] %= 100;
    gSelect.cursor[1] %= 100;
    gSelect.state = SELECT_STATE_FIGHTERS;
    PlaySoundEffect(SE_CANCEL);
  }
  // Linked, the sender refused a locked stage before sending, on the stage
  // its own moves lead to; an accept whose stage the other player moved in
  // the same exchange was tested on another stage and does not count.
  bool accept = false;
  for (i32 p = 0; p < 2; ++p) {
    const i32 other = 1 - p;
    const bool otherMoved = Pressed(other, KEY_RIGHT) || Pressed(other, KEY_LEFT);
    if (Pressed(p, KEY_SHOT) && !(gLinkUp && otherMoved)) accept = true;
  }
  if (accept) {
    if (!gLinkUp && !StageOpen(StageAt(gSelect.stageCursor))) return;
    AcceptSelection();
  }
}

void RecordSent(u16 exchange, PadWord word) {
  MenuPadExchange& m = gMenuPads;
  const i32 slot = exchange & 1;
  m.sentExchange[slot] = exchange;
  m.sentWord[slot] = word;
  RememberMenuPad(exchange, word);
}

// The word this machine sent for exchange, when it is one of the last two.
bool SentWord(u16 exchange, PadWord* word) {
  for (i32 k = 0; k < 2; ++k)
    if (gMenuPads.sentExchange[k] == exchange && exchange != kNoExchange) {
      *word = gMenuPads.sentWord[k];
      return true;
    }
  return false;
}

}  // namespace

i32 LocalMenuSlot() { return gLocalPlayer == 1 ? 1 : 0; }

u16 MenuExchangeNumber() { return u16(gSelect.frameCount / Delay()); }

namespace {
void ClearExchangeRecord() {
  MenuPadExchange& m = gMenuPads;
  m = MenuPadExchange{};
  m.sentExchange[0] = m.sentExchange[1] = kNoExchange;
  // An exchange received before this machine sent anything (the first one
  // with a delay of 3) is answered with an empty word.
  RecordSent(0, 0);
}
}  // namespace

void ResetMenuPadExchange() {
  ClearExchangeRecord();
  gPadWords[0] = gPadWords[1] = 0;
  memset(gPadStates, 0, sizeof gPadStates);
}

bool MenuPadPicksLocked(PadWord word, i32 slot) {
  if ((word & PAD_SHOT) == 0) return false;
  // The logic sees a key pressed when the new word has it and the applied
  // word did not; it moves before it picks.
  const PadWord before = gPadWords[slot];
  auto pressed = [&](u16 bit) { return (word & bit) != 0 && (before & bit) == 0; };
  if (gSelect.state == SELECT_STATE_FIGHTERS) {
    i32 cursor = gSelect.cursor[slot];
    if (cursor < 100) {
      const i32 forward = slot == 0 ? PAD_LEFT : PAD_RIGHT;
      const i32 back = slot == 0 ? PAD_RIGHT : PAD_LEFT;
      if (pressed(u16(forward))) cursor = StepCursor(cursor, +1);
      if (pressed(u16(back))) cursor = StepCursor(cursor, -1);
    }
    return !CharacterOpen(CharacterAt(cursor));
  }
  if (gSelect.state == SELECT_STATE_STAGE) {
    i32 stage = gSelect.stageCursor;
    if (pressed(PAD_RIGHT)) stage = StepStageCursor(stage, +1);
    if (pressed(PAD_LEFT)) stage = StepStageCursor(stage, -1);
    return !StageOpen(StageAt(stage));
  }
  return false;
}

void SendMenuPad() {
  const i32 local = LocalMenuSlot();
  PadWord word = 0;
  ReadPad(0, &word);
  if (MenuPadPicksLocked(word, local)) {
    PlaySoundEffect(SE_ERROR);
    word = 0;
  }
  const u16 exchange = MenuExchangeNumber();
  gMenuPads.pending = word;
  RecordSent(exchange, word);
  SendPacket(NET_MENU_PAD, word, exchange);
}

void ReceiveMenuPad() {
  MenuPadExchange& m = gMenuPads;
  const i32 local = LocalMenuSlot();
  const i32 peer = 1 - local;
  const u16 wanted = MenuExchangeNumber();
  PadWord received = 0;
  bool have = false;

  if (m.haveEarly && m.earlyExchange == wanted) {
    received = m.earlyWord;
    have = true;
  }
  m.haveEarly = 0;

  // A missing pad is asked for at the resend pace; the link is lowered
  // after the silence of three three-second tries.
  const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(kMenuPadWaitMs * kMenuPadTries);
  Clock::time_point requested{};
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(NetResendWaitMs());
  while (!have) {
    NetPacket packet{};
    const NetWaitResult waited = WaitNetPacket(&packet, std::min(deadline, giveUp));
    if (waited == NET_WAIT_QUIT) break;
    if (waited == NET_WAIT_TIMEOUT) {
      if (Clock::now() >= giveUp) {
        gLinkUp = 0;
        break;
      }
      SendPacket(NET_RESEND, 0, wanted);
      requested = Clock::now();
      deadline = requested + std::chrono::milliseconds(NetResendWaitMs());
      continue;
    }
    if (packet.frame == NET_MENU_PAD || packet.frame == NET_RESEND) m.peerLinked = 1;
    if (packet.frame == NET_MENU_PAD) {
      if (packet.copy == wanted) {
        if (requested != Clock::time_point{}) NoteNetRoundTrip(Clock::now() - requested);
        received = packet.word;
        have = true;
      } else if (packet.copy == u16(wanted + 1)) {
        // The peer is one exchange ahead (it had this one already).
        m.haveEarly = 1;
        m.earlyExchange = packet.copy;
        m.earlyWord = packet.word;
      }
      // Anything older is a duplicate or a late answer: dropped.
    } else if (packet.frame == NET_RESEND) {
      PadWord word = 0;
      if (SentWord(packet.copy, &word)) SendPacket(NET_MENU_PAD, word, packet.copy);
    } else if (packet.frame == NET_CONNECT && !m.peerLinked) {
      // The peer is still connecting: our one probe was lost. Another lets
      // it connect instead of leaving it connecting for ever.
      SendPacket(NET_CONNECT, 0, 0);
    }
    // Connect probes and stale battle packets are not time-outs.
  }

  gPadWords[local] = m.pending;
  gPadWords[peer] = received;
}

void InitNetSelectScene() {
  gSelect.done = 0;
  gSelect.state = SELECT_STATE_OPENING;
  gSelect.introFade = 1.0f;
  gSelect.stageShow = 0.0f;
  gSelect.frameCount = 0;
  LoadSelectPictures();
  FillSelectRosters();
  gPadWords[0] = gPadWords[1] = 0;
  for (i32 p = 0; p < 2; ++p) {
    gSelect.wheelTurn[p] = 0.0f;
    gSelect.cursor[p] = p;
    gSelect.standSlide[p] = 0.0f;
    gSelect.pickFlash[p] = 0.0f;
    gSelect.wheelShow[p] = 0.0f;
  }
  LayoutCharacterWheel();
  gSelect.stageCursor = 4;
  RequestBgm(BGM_SELECT);
  StartTransition(TRANSITION_REVEAL_WEAVE_FAST);
  gSceneInit = 0;
  ClearExchangeRecord();
  OpenNetSession();
}

void UpdateNetSelectScene() {
  switch (gSelect.state) {
    case SELECT_STATE_OPENING:
      if (!gTransition.busy) gSelect.state = SELECT_STATE_CONNECTING;
      break;
    case SELECT_STATE_CONNECTING: UpdateConnecting(); break;
    case SELECT_STATE_FIGHTERS: UpdateFighters(); break;
    case SELECT_STATE_STAGE: UpdateStage(); break;
    case SELECT_STATE_ACCEPTED:
    case SELECT_STATE_CANCELLED:
      if (!gTransition.busy) gSelect.done = 1;
      break;
    default: break;
  }
  AdvanceSelectAnimation();
}

void ExitNetSelectScene() {
  ReleaseSelectPictures();
  if (gSelect.state == SELECT_STATE_ACCEPTED) {
    for (i32 p = 0; p < 2; ++p) {
      gPlayers[p].charId = CharacterAt(gSelect.cursor[p]);
      gPlayers[p].colour = 0;
    }
    if (gPlayers[0].charId == gPlayers[1].charId) gPlayers[1].colour = 1;
    gStage = StageAt(gSelect.stageCursor);
    gPlayback = 0;
    gScene = SCENE_VERSUS;
  } else {
    gScene = SCENE_TITLE;
    CloseNetSession();
  }
  gSceneInit = 1;
}

void NetSelectSceneFrame() {
  ResetSoundEffectFlags();
  UpdateBgm();
  const i32 d = Delay();
  if (gLinkUp) {
    if (gSelect.frameCount % d == 0) SendMenuPad();
  } else {
    PollPads();
  }
  DrawNetSelectScene();
  if (gLinkUp) {
    if (gSelect.frameCount % d == d - 1) ReceiveMenuPad();
    UpdatePadState(&gPadWords[0], &gPadStates[0]);
    UpdatePadState(&gPadWords[1], &gPadStates[1]);
  }
  UpdateNetSelectScene();
  if (gSelect.done) ExitNetSelectScene();
  ++gSelect.frameCount;
}
