#include "core/net.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/datafiles.h"
#include "kit/luna.h"

NetSession gNet;

namespace {

using Clock = std::chrono::steady_clock;

const char kLogFile[] = "NetLog.txt";

// How often a wait looks at the window.
constexpr i32 kPumpSliceMs = 10;

// Resolves a host name (first IPv4 address) or dotted text; false when neither.
bool ResolvePeer(const char* host, in_addr* out) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) == 0 && found) {
    *out = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
  }
  return inet_pton(AF_INET, host, out) == 1;
}

// Waits until the socket is readable or the deadline passes: 1 readable,
// 0 time-out, -1 failed. The wait is recomputed from the clock each call.
int WaitReadable(Clock::time_point deadline) {
  // Rounded up: a wait never ends early by a fraction of a millisecond.
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left < 0) left = 0;
  pollfd p{gNet.socket, POLLIN, 0};
  int n = poll(&p, 1, static_cast<int>(left));
  if (n < 0) return -1;
  if (n == 0) return 0;
  return (p.revents & POLLIN) ? 1 : -1;
}

// Whether a datagram from the peer's address and this source port counts:
// the port of the first one, or a new one once that has gone silent.
bool FromPeerPort(u16 port) {
  const Clock::time_point now = Clock::now();
  if (gNet.peerPortKnown && port != gNet.peerPort &&
      now - gNet.peerPortHeard < std::chrono::milliseconds(kPeerPortSilenceMs))
    return false;
  gNet.peerPortKnown = true;
  gNet.peerPort = port;
  gNet.peerPortHeard = now;
  return true;
}

// Reads one datagram into buffer; true when it is a whole datagram of at most
// length bytes from the peer's address and port (FromPeerPort). Otherwise
// the buffer is cleared again.
bool ReadFromPeer(u8* buffer, i32 length) {
  sockaddr_in from{};
  socklen_t fromLength = sizeof from;
  // MSG_TRUNC makes the result the datagram's real length.
  ssize_t n = recvfrom(gNet.socket, buffer, static_cast<size_t>(length), MSG_TRUNC, reinterpret_cast<sockaddr*>(&from),
                       &fromLength);
  bool ok = n >= 0 && n <= length && fromLength >= sizeof from && from.sin_family == AF_INET &&
            from.sin_addr.s_addr == gNet.peerAddress.sin_addr.s_addr &&
            !(gNet.peerIsSelf && from.sin_port == gNet.localAddress.sin_port) && FromPeerPort(from.sin_port);
  if (!ok) memset(buffer, 0, static_cast<size_t>(length));
  return ok;
}

// Whether address is one of this machine's: a socket can be bound to it.
bool IsLocalAddress(in_addr address) {
  int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr = address;
  bool local = bind(probe, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
  close(probe);
  return local;
}

void CloseSocket() {
  if (gNet.socket >= 0) close(gNet.socket);
  gNet.socket = -1;
}

void TearDown() {
  WriteNetLog("[Situation]:Begin Cleanup\n");
  CloseSocket();
  WriteNetLog("[Success]:closesocket,WSACleanup\n");
  if (gNet.log) fclose(gNet.log);
  gNet.log = nullptr;
}

}  // namespace

void OpenNetSession() {
  // A session left open would keep the port bound and the old log open.
  CloseSocket();
  if (gNet.log) fclose(gNet.log);
  gNet.log = nullptr;

  u16 port = gConfig.port;
  gNet.localAddress = sockaddr_in{};
  gNet.localAddress.sin_family = AF_INET;
  gNet.localAddress.sin_port = htons(port);
  gNet.localAddress.sin_addr.s_addr = htonl(INADDR_ANY);
  // Tests run two peers on one machine: each binds its own loopback address.
  if (const char* bind = getenv("VELKYRA_NET_BIND"); bind && *bind) {
    in_addr a{};
    if (inet_pton(AF_INET, bind, &a) == 1) gNet.localAddress.sin_addr = a;
  }
  gNet.peerAddress = sockaddr_in{};
  gNet.peerAddress.sin_family = AF_INET;
  gNet.peerAddress.sin_port = htons(port);

  char host[sizeof gConfig.peerHost];
  memcpy(host, gConfig.peerHost, sizeof host);
  host[sizeof host - 1] = 0;
  bool resolved = ResolvePeer(host, &gNet.peerAddress.sin_addr);

  gNet.socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  bool bound = gNet.socket >= 0 &&
               bind(gNet.socket, reinterpret_cast<sockaddr*>(&gNet.localAddress), sizeof gNet.localAddress) == 0;

  // Bound to one address, our datagrams come from it; bound to any, from
  // whichever of ours the peer's address is.
  if (bound) {
    socklen_t length = sizeof gNet.localAddress;
    getsockname(gNet.socket, reinterpret_cast<sockaddr*>(&gNet.localAddress), &length);
  }
  gNet.peerIsSelf = resolved && (gNet.localAddress.sin_addr.s_addr == htonl(INADDR_ANY)
                                     ? IsLocalAddress(gNet.peerAddress.sin_addr)
                                     : gNet.localAddress.sin_addr.s_addr == gNet.peerAddress.sin_addr.s_addr);
  gNet.roundTripUs = 0;
  gNet.peerPortKnown = false;
  gNet.menuPads[0] = gNet.menuPads[1] = NetPacket{};
  gNet.pollTimeout = timeval{10, 0};
  gNet.inputDelay = gConfig.longDelay ? 3 : 2;
  gNet.linkUp = 0;
  gNet.localPlayer = gConfig.localPlayer == 1 ? 1 : 0;

  gNet.log = LunaOpenFile(kLogFile, "w");
  WriteNetLog("[Success]:WSAStartup\n");
  // Without a port or a peer nothing can arrive: no socket, the link stays down.
  if (!bound) WriteNetLog("[Situation]:Bind failed\n");
  if (!resolved) WriteNetLog("[Situation]:Unknown peer host\n");
  if (!bound || !resolved) CloseSocket();
}

void CloseNetSession() { TearDown(); }

bool SendNetPacket(const u8* data, i32 length) {
  if (gNet.socket < 0 || !data || length < 0) return true;
  ssize_t n = sendto(gNet.socket, data, static_cast<size_t>(length), 0,
                     reinterpret_cast<const sockaddr*>(&gNet.peerAddress), sizeof gNet.peerAddress);
  if (n < 0) LunaLog("ERROR");
  return true;
}

bool ReceiveNetPacket(u8* buffer, i32 length, u32 waitSeconds) {
  if (length < 0) length = 0;
  memset(buffer, 0, static_cast<size_t>(length));
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(waitSeconds);
  if (gNet.socket < 0) {
    // No link: the wait runs out as it would with a silent peer.
    std::this_thread::sleep_until(deadline);
    return false;
  }
  for (;;) {
    if (WaitReadable(deadline) <= 0) return false;
    if (ReadFromPeer(buffer, length)) return true;
  }
}

bool PollNetPacket(u8* buffer, i32 length, u32 checkPending) {
  if (length < 0) length = 0;
  memset(buffer, 0, static_cast<size_t>(length));
  if (gNet.socket < 0) return false;
  // Whether anything is queued. FIONREAD on Linux gives the size of the next
  // datagram only, so an empty datagram would look like nothing for ever.
  if (checkPending == 1 && WaitReadable(Clock::now()) != 1) return false;
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(gNet.pollTimeout.tv_sec) +
                               std::chrono::microseconds(gNet.pollTimeout.tv_usec);
  int ready = WaitReadable(deadline);
  if (ready < 0) return false;
  if (ready == 0) {
    gNet.linkUp = 0;
    TearDown();
    return false;
  }
  return ReadFromPeer(buffer, length);
}

u32 NetResendWaitMs() {
  const u32 wait = (gNet.roundTripUs * 4 + 999) / 1000;
  return std::clamp<u32>(wait, kMinResendWaitMs, 1000);
}

void NoteNetRoundTrip(Clock::duration elapsed) {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
  const u32 sample = static_cast<u32>(std::clamp<long long>(us, 0, 10000000));
  gNet.roundTripUs = gNet.roundTripUs == 0 ? sample : (gNet.roundTripUs * 7 + sample) / 8;
}

void RememberMenuPad(u16 exchange, u16 word) { gNet.menuPads[exchange & 1] = NetPacket{NET_MENU_PAD, word, exchange}; }

bool AnswerMenuPadRequest(const NetPacket& packet) {
  // Exchange 0's request looks like a battle one; it comes only at the
  // select's start, where the select answers it itself.
  if (packet.frame != NET_RESEND || packet.copy == 0) return false;
  const NetPacket& pad = gNet.menuPads[packet.copy & 1];
  if (pad.frame == NET_MENU_PAD && pad.copy == packet.copy) SendNetPacket(&pad, 6);
  return true;
}

void WriteNetLog(const char* line) {
  if (!gNet.log || !line) return;
  fputs(line, gNet.log);
  fflush(gNet.log);
}

NetWaitResult WaitNetPacket(NetPacket* packet, Clock::time_point deadline) {
  for (;;) {
    LunaPumpEvents();
    if (LunaQuitRequested()) return NET_WAIT_QUIT;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return NET_WAIT_TIMEOUT;
    const i32 slice = std::min(static_cast<i32>(left), kPumpSliceMs);
    if (gNet.socket < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(slice));
      continue;
    }
    pollfd p{gNet.socket, POLLIN, 0};
    if (poll(&p, 1, slice) <= 0 || (p.revents & POLLIN) == 0) continue;
    if (ReceiveNetPacket(packet, 6, 0)) return NET_WAIT_PACKET;
  }
}
