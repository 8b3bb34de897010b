#include "battle/battle_input.h"

#include <algorithm>
#include <chrono>

#include "battle/battle_scene.h"
#include "battle/cpu_opponent.h"
#include "battle/player.h"
#include "core/game.h"
#include "core/replay.h"
#include "kit/luna.h"

namespace {

using Clock = std::chrono::steady_clock;

void SendControl(i16 code, i32 argument) {
  NetPacket packet{code, static_cast<u16>(argument), 0};
  SendNetPacket(&packet, 6);
}

void SendInput(i32 frame, PadWord word) {
  NetPacket packet{static_cast<i16>(frame), word, word};
  SendNetPacket(&packet, 6);
}

void DropLink() {
  gLinkUp = 0;
  CloseNetSession();
}

// The word this machine sampled at frame f, for the peer's resend request.
PadWord RecordedLocalWord(i32 local, i32 f, i32 delay) {
  const std::vector<u16>& words = gReplay.words[local];
  size_t index = static_cast<size_t>(f) + static_cast<size_t>(delay);
  if (index < words.size()) return words[index];
  return gPlayers[local].netSample;
}

// The remote slot's exchange at frame F: the peer's word sampled at W.
void ExchangeRemoteWord(i32 p, i32 frame, i32 delay) {
  const i32 wanted = WantedSampleFrame(frame, delay);
  const i32 local = 1 - p;

  PadWord word = 0;
  bool broken = false;
  if (TakeEarlyPacket(wanted, &word, &broken)) {
    gPadWords[p] = word;
    return;
  }
  if (broken) {
    SendControl(NET_BROKEN, wanted);
    LunaLog("NT_COMMAND_BROKEN");
  }

  // Requests go out at the resend pace; the link drops after the same
  // silence as eleven one-second tries, whatever else arrives meanwhile.
  const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(kExchangeTryMs * kExchangeMaxTimeouts);
  Clock::time_point requested{};
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(NetResendWaitMs());
  for (;;) {
    NetPacket packet{};
    const NetWaitResult waited = WaitNetPacket(&packet, std::min(deadline, giveUp));
    if (waited == NET_WAIT_QUIT) {
      DropLink();
      return;
    }
    if (waited == NET_WAIT_TIMEOUT) {
      if (Clock::now() >= giveUp) {
        DropLink();
        return;
      }
      SendControl(NET_RESEND, wanted);
      LunaLog("NT_COMMAND_WRECK");
      requested = Clock::now();
      deadline = requested + std::chrono::milliseconds(NetResendWaitMs());
      continue;
    }

    const i32 packetFrame = packet.frame;
    if (packetFrame == wanted) {
      if (packet.word == packet.copy) {
        if (requested != Clock::time_point{}) NoteNetRoundTrip(Clock::now() - requested);
        gPadWords[p] = packet.word;
        return;
      }
      SendControl(NET_BROKEN, wanted);
      LunaLog("NT_COMMAND_BROKEN");
    } else if (packetFrame > wanted) {
      if (StoreEarlyPacket(packet, wanted)) LunaLog("PUSH");
    } else if (packetFrame == NET_RESEND || packetFrame == NET_BROKEN) {
      const i32 f = static_cast<i16>(packet.word);
      if (f >= 0 && f <= frame) SendInput(f, RecordedLocalWord(local, f, delay));
    }
  }
}

}  // namespace

bool StoreEarlyPacket(const NetPacket& packet, i32 wanted) {
  const i32 frame = packet.frame;
  if (frame <= wanted || frame - wanted > kEarlyPacketWindow) return false;
  for (NetPacket& stored : gEarlyPackets) {
    if (stored.frame != packet.frame) continue;
    // One packet a frame: a sound copy replaces a damaged one, the rest are
    // duplicates.
    if (stored.word != stored.copy && packet.word == packet.copy) {
      stored = packet;
      return true;
    }
    return false;
  }
  gEarlyPackets.push_back(packet);
  return true;
}

bool TakeEarlyPacket(i32 wanted, PadWord* word, bool* broken) {
  *broken = false;
  std::vector<NetPacket>& list = gEarlyPackets;
  // Packets behind the wanted frame can never be used.
  list.erase(std::remove_if(list.begin(), list.end(), [wanted](const NetPacket& n) { return n.frame < wanted; }),
             list.end());
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].frame != wanted) continue;
    NetPacket packet = list[i];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    if (packet.word == packet.copy) {
      *word = packet.word;
      return true;
    }
    *broken = true;
    --i;
  }
  return false;
}

void ReadBattleInput(i32 p) {
  if (p != 0 && p != 1) return;
  PadWord& word = gPadWords[p];
  switch (gGameMode) {
    case MODE_PRACTICE:
      if (p == 0) {
        ReadPad(0, &word);
        word = CountdownMask(word, gCountdown);
      } else if (gPaused) {
        word = 0;
      } else {
        // The opponent's draws keep the random sequence; its word is unused.
        MakeCpuPad(&word, 1);
        word = 0;
      }
      break;
    case MODE_VERSUS:
      ReadPad(p, &word);
      word = CountdownMask(word, gCountdown);
      break;
    case MODE_VS_CPU:
    case MODE_ARCADE:
      if (p == 0) {
        ReadPad(0, &word);
        word = CountdownMask(word, gCountdown);
      } else if (gPaused) {
        word = 0;
      } else {
        MakeCpuPad(&word, 1);
      }
      break;
    case MODE_NETWORK:
      if (p == gLocalPlayer && IsSampleFrame(gBattleFrame, gInputDelay)) {
        ReadPad(0, &gPlayers[p].netSample);
        if (gLinkUp) SendInput(gBattleFrame, gPlayers[p].netSample);
      }
      break;
    default: break;
  }
}

void SyncPlayerInput(i32 p) {
  if (p != 0 && p != 1) return;
  const i32 frame = gBattleFrame;
  PlayerRecord& player = gPlayers[p];

  if (gGameMode == MODE_NETWORK && gLinkUp && IsExchangeFrame(frame, gInputDelay)) {
    if (p == gLocalPlayer)
      gPadWords[p] = player.netSample;
    else
      ExchangeRemoteWord(p, frame, gInputDelay);
  }

  if (!gPaused) {
    std::vector<u16>& words = gReplay.words[p];
    if (gPlayback == 1) {
      gPadWords[p] = frame >= 0 && words.size() > static_cast<size_t>(frame) ? words[frame] : 0;
    } else {
      words.push_back(gPadWords[p]);
    }
  }

  gPadWords[p] = CountdownMask(gPadWords[p], gCountdown);
  player.devicePad = CountdownMask(player.devicePad, gCountdown);
  if (gBattleOver) {
    gPadWords[p] = 0;
    player.devicePad = 0;
  }
  UpdatePadState(&gPadWords[p], &gPadStates[p]);
  UpdatePadState(&player.devicePad, &player.deviceKeys);
}

void ServeLastBattleRequests() {
  if (!gLinkUp || gNet.socket < 0) return;
  // Until the peer has been quiet for ten resend waits (or two seconds in
  // all): the peer's last word may be lost on its way here, and then ours
  // on the way there.
  const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(kLastRequestsMaxMs);
  auto quiet = [] { return Clock::now() + std::chrono::milliseconds(10 * NetResendWaitMs()); };
  Clock::time_point until = quiet();
  for (;;) {
    NetPacket packet{};
    if (WaitNetPacket(&packet, std::min(until, giveUp)) != NET_WAIT_PACKET) return;
    if (packet.frame != NET_RESEND && packet.frame != NET_BROKEN) continue;
    const i32 f = static_cast<i16>(packet.word);
    if (f < 0 || f > gBattleFrame) continue;
    SendInput(f, RecordedLocalWord(gLocalPlayer, f, gInputDelay));
    until = quiet();
  }
}

bool RunReadyHandshake() {
  std::vector<NetPacket>().swap(gEarlyPackets);
  WriteNetLog("[Situation]:Wait for\n");
  const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(kReadyWaitMs);
  bool ready = false;
  bool quit = false;
  // A ready packet every kReadySleepMs; what the peer sends meanwhile is
  // read as it comes, so that the ready peer is not kept waiting.
  while (gLinkUp && !ready && !quit && Clock::now() < giveUp) {
    SendControl(NET_READY, 0);
    const Clock::time_point next = Clock::now() + std::chrono::milliseconds(kReadySleepMs);
    NetPacket packet{};
    NetWaitResult waited;
    while (!ready && (waited = WaitNetPacket(&packet, next)) == NET_WAIT_PACKET) {
      if (AnswerMenuPadRequest(packet)) continue;
      // The peer's ready packets may all have been lost while it went on
      // into the battle: its input or its resend requests tell the same
      // (the select's requests carry their exchange in the copy word).
      const bool request = packet.frame == NET_RESEND || packet.frame == NET_BROKEN;
      const bool battlePacket = packet.frame >= 0 || (request && packet.copy == 0);
      if (packet.frame >= 0) StoreEarlyPacket(packet, -1);
      ready = packet.frame == NET_READY || battlePacket;
    }
    quit = !ready && waited == NET_WAIT_QUIT;
  }
  if (!ready) {
    // The peer never came: the battle runs as after a dropped link.
    DropLink();
    return false;
  }

  WriteNetLog("[Situation]:Scrap needless packet\n");
  // One more of the peer's ready packets may be queued; its first input
  // word may be there instead and is kept for the first exchange. Nothing
  // is waited for: a ready packet that comes later is dropped by the
  // exchange, and the peer still in its wait takes our input for its ready.
  NetPacket packet{};
  if (PollNetPacket(&packet, 6, 1) && packet.frame != NET_READY && !AnswerMenuPadRequest(packet))
    StoreEarlyPacket(packet, -1);
  WriteNetLog("[Situation]:Game Start\n");
  return true;
}
