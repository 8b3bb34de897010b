// The one UDP link of network play and its log NetLog.txt. Every operation
// runs on the main thread and blocks it while it waits.
#pragma once

#include <netinet/in.h>
#include <sys/time.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "core/types.h"

// One 6-byte datagram, three little-endian words. frame >= 0: battle input
// sampled at that frame, word and copy the same PadWord; frame < 0: a NetCode,
// word its argument, copy carries nothing.
struct NetPacket {
  i16 frame;
  u16 word;
  u16 copy;
};
static_assert(sizeof(NetPacket) == 6);

enum NetCode : i16 {
  NET_CONNECT = -9,
  NET_READY = -13,
  NET_MENU_PAD = -30,
  NET_RESEND = -40,
  NET_BROKEN = -50,
};

struct NetSession {
  i32 localPlayer = 0;  // this machine's player slot, 0 or 1
  int socket = -1;      // -1 while no socket is open
  sockaddr_in localAddress{};
  sockaddr_in peerAddress{};
  u8 linkUp = 0;  // 1 while the peer answers
  timeval pollTimeout{10, 0};
  std::vector<NetPacket> earlyPackets;  // battle input that came before its frame
  FILE* log = nullptr;                  // NetLog.txt while open
  i32 inputDelay = 2;                   // 2, or 3 with ConfigData.longDelay
  // Our own datagrams come back from the peer's address on our port (the
  // peer host is this machine and the port is shared): never the peer's.
  bool peerIsSelf = false;
  u32 roundTripUs = 0;      // smoothed time from a resend request to its answer
  NetPacket menuPads[2]{};  // the last two menu pads sent, by exchange parity
  // The one source port whose datagrams count as the peer's (network order),
  // once the first has come, and when it was last heard.
  bool peerPortKnown = false;
  u16 peerPort = 0;
  std::chrono::steady_clock::time_point peerPortHeard{};
};
extern NetSession gNet;

// The names the battle and the menus use for the session's fields.
inline i32& gLocalPlayer = gNet.localPlayer;
inline u8& gLinkUp = gNet.linkUp;
inline i32& gInputDelay = gNet.inputDelay;
inline std::vector<NetPacket>& gEarlyPackets = gNet.earlyPackets;
inline FILE*& gNetLog = gNet.log;

// Binds ConfigData.port (on any address, or on VELKYRA_NET_BIND when that
// holds an IPv4 address: two instances on one machine), resolves
// ConfigData.peerHost and creates NetLog.txt afresh. The link starts down.
void OpenNetSession();
// Logs, closes the socket and the log; harmless when nothing is open.
void CloseNetSession();
// One datagram to the peer; true in every case.
bool SendNetPacket(const u8* data, i32 length);
// Waits up to waitSeconds for a datagram from the peer; false on time-out or
// a failed wait, with the buffer all zero. The peer is its address and one
// source port at a time (see kPeerPortSilenceMs).
bool ReceiveNetPacket(u8* buffer, i32 length, u32 waitSeconds);
// checkPending 1: false at once when nothing is queued. Otherwise waits up to
// NetSession.pollTimeout; on that time-out the link is lowered and torn down.
bool PollNetPacket(u8* buffer, i32 length, u32 checkPending);
// A lost packet is asked for again after this wait, and again at this
// pace: a few round trips, kMinResendWaitMs at least, never more than a
// second.
constexpr u32 kMinResendWaitMs = 30;
u32 NetResendWaitMs();
// The peer's datagrams count from the source port of its first one only: a
// third party on the peer's address must not put words in beside it. A peer
// behind address translation may be given a new port mid-link; the new port
// is taken once the old one has been silent this long, the longest resend
// wait, far beyond the gaps of a live peer.
constexpr u32 kPeerPortSilenceMs = 1000;
// One round trip seen: a resend request and the answer that followed it.
void NoteNetRoundTrip(std::chrono::steady_clock::duration elapsed);
// The select's last menu pads stay answerable until the battle starts: the
// peer may still wait for this machine's last one when this machine has
// left the select. RememberMenuPad keeps each pad sent; AnswerMenuPadRequest
// answers a menu pad resend request (NET_RESEND, exchange in the copy word)
// for one of the last two, and says whether packet was such a request.
void RememberMenuPad(u16 exchange, u16 word);
bool AnswerMenuPadRequest(const NetPacket& packet);
// Writes line (with its own line end) while the log is open.
void WriteNetLog(const char* line);

enum NetWaitResult {
  NET_WAIT_PACKET,   // a datagram from the peer is in the packet
  NET_WAIT_TIMEOUT,  // the deadline passed first
  NET_WAIT_QUIT,     // the program is to quit
};
// Waits until deadline for one datagram from the peer. The window's events are
// pumped before every 10 ms slice so that Escape or a closing window ends the
// wait at once, before the deadline is looked at. Without a socket the slices
// are slept through. Datagrams from elsewhere are dropped and the wait goes on.
NetWaitResult WaitNetPacket(NetPacket* packet, std::chrono::steady_clock::time_point deadline);

inline bool SendNetPacket(const NetPacket* packet, i32 length) {
  return SendNetPacket(reinterpret_cast<const u8*>(packet), length);
}
inline bool ReceiveNetPacket(NetPacket* packet, i32 length, u32 waitSeconds) {
  return ReceiveNetPacket(reinterpret_cast<u8*>(packet), length, waitSeconds);
}
inline bool PollNetPacket(NetPacket* packet, i32 length, u32 checkPending) {
  return PollNetPacket(reinterpret_cast<u8*>(packet), length, checkPending);
}
