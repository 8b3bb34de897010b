// The network packet paths against a peer that sends anything: the early
// packet list, the battle's lockstep exchange, the select's menu pad
// receive and the ready handshake. Input: a mode byte, a frame byte, then
// 6-byte datagrams the peer sends before the one the wait is for, which
// comes last so that every wait ends.
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <cstring>

#include "battle/battle_input.h"
#include "battle/battle_scene.h"
#include "core/datafiles.h"
#include "core/game.h"
#include "core/net.h"
#include "core/replay.h"
#include "frontend/net_select.h"
#include "frontend/select.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const u16 kPort = u16(30000 + getpid() % 20000);
int gPeer = -1;
sockaddr_in gGame{};

void Send(const NetPacket& p) {
  sendto(gPeer, &p, sizeof p, 0, reinterpret_cast<const sockaddr*>(&gGame), sizeof gGame);
}

void DrainPeer() {
  char buffer[64];
  while (recv(gPeer, buffer, sizeof buffer, MSG_DONTWAIT) >= 0) {
  }
}

void Open() {
  OpenNetSession();
  if (gNet.socket < 0) abort();
  gLinkUp = 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartKit();
  setenv("VELKYRA_NET_BIND", "127.0.0.1", 1);
  SetDefaultConfig(&gConfig);
  strcpy(gConfig.peerHost, "127.0.0.2");
  gConfig.port = kPort;
  gPeer = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in self{};
  self.sin_family = AF_INET;
  self.sin_port = htons(kPort);
  inet_pton(AF_INET, "127.0.0.2", &self.sin_addr);
  if (bind(gPeer, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0) abort();
  gGame.sin_family = AF_INET;
  gGame.sin_port = htons(kPort);
  inet_pton(AF_INET, "127.0.0.1", &gGame.sin_addr);
  Open();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const u8 mode = data[0] % 4;
  const i32 frame = data[1];
  data += 2;
  size -= 2;
  std::vector<NetPacket> packets;
  for (size_t at = 0; at + 6 <= size && packets.size() < 48; at += 6) {
    NetPacket p;
    memcpy(&p, data + at, 6);
    packets.push_back(p);
  }
  if (gNet.socket < 0 || !gLinkUp) Open();
  std::vector<NetPacket>().swap(gEarlyPackets);
  gGameMode = MODE_NETWORK;
  gLocalPlayer = 0;
  gInputDelay = frame & 1 ? 3 : 2;
  const i32 d = gInputDelay;

  if (mode == 0) {
    // The early list alone: stores and takes in the input's order.
    i32 wanted = frame;
    for (const NetPacket& p : packets) {
      if (p.word & 1) {
        PadWord word = 0;
        bool broken = false;
        TakeEarlyPacket(wanted, &word, &broken);
        wanted += d;
      } else {
        StoreEarlyPacket(p, wanted);
      }
      if (gEarlyPackets.size() > size_t(kEarlyPacketWindow) + 1) abort();
    }
    return 0;
  }
  for (const NetPacket& p : packets) Send(p);
  if (mode == 1) {
    // The exchange of the frame: the peer's word of the wanted frame last.
    gBattleFrame = frame * d + d - 1;
    gPlayback = 0;
    gCountdown = 0;
    gBattleOver = 0;
    gPaused = 0;
    for (auto& w : gReplay.words) w.assign(size_t(gBattleFrame), 0);
    const i32 wanted = WantedSampleFrame(gBattleFrame, d);
    Send(NetPacket{static_cast<i16>(wanted), 0x12, 0x12});
    SyncPlayerInput(1);
  } else if (mode == 2) {
    gSelect.frameCount = frame * d + d - 1;
    ResetMenuPadExchange();
    Send(NetPacket{NET_MENU_PAD, 0x21, MenuExchangeNumber()});
    ReceiveMenuPad();
  } else {
    Send(NetPacket{NET_READY, 0, 0});
    Send(NetPacket{NET_READY, 0, 0});
    RunReadyHandshake();
  }
  // What the wait left unread belongs to no later input.
  NetPacket rest;
  while (PollNetPacket(&rest, 6, 1)) {
  }
  DrainPeer();
  return 0;
}
