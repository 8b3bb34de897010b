// A UDP relay between two network peers for the lockstep tests. Both peers
// name the relay as their peer host; the relay forwards A's datagrams to B
// and B's to A, and bends the traffic by rules:
//
//   net_relay --listen 127.0.0.3 --a 127.0.0.1 --b 127.0.0.2 --port P
//             --log FILE [--seconds S] [--seed N] [--rule RULE]...
//
// RULE is DIR:ACTION[:FRAME[:ARG]], DIR one of a2b, b2a, both; FRAME the
// battle input frame the rule is about (first datagram of that frame only),
// or "all". Actions:
//   drop      the datagram is lost
//   corrupt   its copy word is changed, so word and copy differ
//   dup       it is sent twice
//   delay     it is held ARG milliseconds (later datagrams overtake it)
//   reorder   it is held until the next datagram of the same direction has
//             been sent
//   block     from FRAME on every datagram of that direction is lost; with
//             ARG, the relay meanwhile sends the receiver stale packets (a
//             ready packet and an old input packet) every ARG milliseconds,
//             as a peer would that keeps talking without the wanted word
//   stray     (DIR names the victim) at FRAME a datagram of the same frame
//             with a different word comes from a third party's address
//   lose      every datagram of any kind (FRAME "all"), or every control
//             datagram, whose first word is negative (FRAME "control"), is
//             lost with a chance of ARG percent, drawn from a generator
//             seeded by --seed (default 1)
//   forge     from FRAME on, ARG datagrams a second go to the receiver from
//             another port of the relay's address: input for the frames
//             just ahead of the last one passed (the ones awaited), with
//             random words and equal copies, as a third party on the
//             peer's address would send
//   remap     from FRAME on, the direction's datagrams are sent from
//             another port of the relay's address, as a router doing
//             address translation does when it maps the sender anew
//
// Every datagram is logged as: milliseconds direction frame word copy fate.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Rule {
  bool a2b = false, b2a = false;
  std::string action;
  bool allFrames = false;
  bool controlOnly = false;  // lose: control datagrams only
  int frame = 0;
  int arg = 0;
  bool used = false;
  bool armed[2] = {false, false};  // forge, remap: started, by direction
};

// A source of forged input towards one side.
struct Forger {
  int perSecond = 0;
  bool on = false;
  Clock::time_point next;
  int step = 0;
};

struct Held {
  Clock::time_point due;
  bool untilNext = false;
  bool toB = false;
  unsigned char data[64];
  int length = 0;
};

struct Packet {
  int16_t frame;
  uint16_t word, copy;
};

sockaddr_in Address(const char* host, int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, host, &a.sin_addr) != 1) {
    fprintf(stderr, "net_relay: bad address %s\n", host);
    exit(2);
  }
  return a;
}

sockaddr_in AnyPort(const sockaddr_in& at) {
  sockaddr_in a = at;
  a.sin_port = 0;
  return a;
}

int BoundSocket(const sockaddr_in& at) {
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  int on = 1;
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (s < 0 || bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
    perror("net_relay: bind");
    exit(2);
  }
  return s;
}

Rule ParseRule(const std::string& text) {
  Rule r;
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (parts.size() < 2) {
    fprintf(stderr, "net_relay: bad rule %s\n", text.c_str());
    exit(2);
  }
  r.a2b = parts[0] == "a2b" || parts[0] == "both";
  r.b2a = parts[0] == "b2a" || parts[0] == "both";
  r.action = parts[1];
  r.controlOnly = parts.size() >= 3 && parts[2] == "control";
  r.allFrames = parts.size() < 3 || parts[2] == "all" || r.controlOnly;
  if (!r.allFrames) r.frame = atoi(parts[2].c_str());
  if (parts.size() > 3) r.arg = atoi(parts[3].c_str());
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const char* listen = "127.0.0.3";
  const char* hostA = "127.0.0.1";
  const char* hostB = "127.0.0.2";
  const char* strayHost = "127.0.0.4";
  int port = 0;
  double seconds = 60;
  const char* logPath = nullptr;
  std::vector<Rule> rules;
  uint32_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i];
    const char* v = argv[i + 1];
    if (k == "--listen")
      listen = v;
    else if (k == "--a")
      hostA = v;
    else if (k == "--b")
      hostB = v;
    else if (k == "--stray-from")
      strayHost = v;
    else if (k == "--port")
      port = atoi(v);
    else if (k == "--seconds")
      seconds = atof(v);
    else if (k == "--log")
      logPath = v;
    else if (k == "--rule")
      rules.push_back(ParseRule(v));
    else if (k == "--seed")
      seed = static_cast<uint32_t>(strtoul(v, nullptr, 10));
  }
  if (port <= 0) {
    fprintf(stderr, "net_relay: --port needed\n");
    return 2;
  }
  FILE* log = logPath ? fopen(logPath, "w") : stdout;
  if (!log) return 2;

  const sockaddr_in self = Address(listen, port);
  const sockaddr_in peerA = Address(hostA, port);
  const sockaddr_in peerB = Address(hostB, port);
  int s = BoundSocket(self);
  // The ports forged input and re-mapped traffic come from.
  const int forgeSocket = BoundSocket(AnyPort(self));
  const int remapSocket = BoundSocket(AnyPort(self));
  bool remapped[2] = {false, false};  // [0] a2b, [1] b2a
  Forger forgers[2];                  // [0] towards B, [1] towards A
  int lastFrame[2] = {0, 0};          // the last input frame passed, by direction
  const Clock::time_point begin = Clock::now();
  const Clock::time_point end = begin + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  std::vector<Held> held;
  bool blockA2B = false, blockB2A = false;
  int babbleMs[2] = {0, 0};  // [0] towards B while A is blocked, [1] towards A
  Clock::time_point lastBabble[2] = {begin, begin};

  auto ms = [&] {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count());
  };
  auto note = [&](const char* dir, const unsigned char* data, int length, const char* fate) {
    Packet p{};
    memcpy(&p, data, static_cast<size_t>(length < 6 ? length : 6));
    fprintf(log, "%ld %s %d %u %u %s\n", ms(), dir, p.frame, p.word, p.copy, fate);
    fflush(log);
  };
  auto sendTo = [&](bool toB, const unsigned char* data, int length) {
    const sockaddr_in& to = toB ? peerB : peerA;
    sendto(remapped[toB ? 0 : 1] ? remapSocket : s, data, static_cast<size_t>(length), 0,
           reinterpret_cast<const sockaddr*>(&to), sizeof to);
  };
  // Forged input from a third machine: the victim must not take it for its
  // peer's. (For one from the peer's address on another port see forge.)
  auto stray = [&](bool toB, const unsigned char* data, int length) {
    unsigned char forged[64];
    memcpy(forged, data, static_cast<size_t>(length));
    Packet p{};
    memcpy(&p, forged, 6);
    p.word ^= 0x0155;
    p.copy = p.word;
    memcpy(forged, &p, 6);
    const sockaddr_in& to = toB ? peerB : peerA;
    int t = BoundSocket(Address(strayHost, port));
    sendto(t, forged, 6, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    close(t);
    note(toB ? "stray>b" : "stray>a", forged, 6, "sent");
  };

  while (Clock::now() < end) {
    // Held datagrams whose time has come.
    for (size_t i = 0; i < held.size();) {
      if (!held[i].untilNext && Clock::now() >= held[i].due) {
        sendTo(held[i].toB, held[i].data, held[i].length);
        note(held[i].toB ? "a2b" : "b2a", held[i].data, held[i].length, "late");
        held.erase(held.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
    for (int side = 0; side < 2; ++side) {
      bool blocked = side == 0 ? blockA2B : blockB2A;
      if (!blocked || babbleMs[side] <= 0) continue;
      if (Clock::now() - lastBabble[side] < std::chrono::milliseconds(babbleMs[side])) continue;
      lastBabble[side] = Clock::now();
      const Packet stale[2] = {{-13, 0, 0}, {0, 0, 0}};
      for (const Packet& q : stale) {
        unsigned char bytes[6];
        memcpy(bytes, &q, 6);
        sendTo(side == 0, bytes, 6);
        note(side == 0 ? "stale>b" : "stale>a", bytes, 6, "sent");
      }
    }
    for (int side = 0; side < 2; ++side) {
      Forger& f = forgers[side];
      if (!f.on) continue;
      while (Clock::now() >= f.next) {
        f.next += std::chrono::microseconds(1000000 / f.perSecond);
        seed = seed * 1103515245u + 12345u;
        const uint16_t word = static_cast<uint16_t>((seed >> 16) & 0x3FF);
        const Packet q{static_cast<int16_t>(lastFrame[side] + f.step++ % 6), word, word};
        unsigned char bytes[6];
        memcpy(bytes, &q, 6);
        const sockaddr_in& to = side == 0 ? peerB : peerA;
        sendto(forgeSocket, bytes, 6, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        note(side == 0 ? "forge>b" : "forge>a", bytes, 6, "sent");
      }
    }
    pollfd pf{s, POLLIN, 0};
    if (poll(&pf, 1, 2) <= 0) continue;
    unsigned char data[64];
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    ssize_t n = recvfrom(s, data, sizeof data, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n < 0) continue;
    int length = static_cast<int>(n);
    bool fromA = from.sin_addr.s_addr == peerA.sin_addr.s_addr && from.sin_port == peerA.sin_port;
    bool fromB = from.sin_addr.s_addr == peerB.sin_addr.s_addr && from.sin_port == peerB.sin_port;
    if (!fromA && !fromB) continue;
    bool toB = fromA;
    const char* dir = fromA ? "a2b" : "b2a";
    Packet p{};
    memcpy(&p, data, static_cast<size_t>(length < 6 ? length : 6));

    if ((fromA && blockA2B) || (fromB && blockB2A)) {
      note(dir, data, length, "blocked");
      continue;
    }
    if (p.frame >= 0) lastFrame[fromA ? 0 : 1] = p.frame;
    bool sent = false, lost = false;
    for (Rule& r : rules) {
      if (!(fromA ? r.a2b : r.b2a)) continue;
      if (r.action == "forge" || r.action == "remap") {
        bool& armed = r.armed[fromA ? 0 : 1];
        if (armed || p.frame < 0 || p.frame < r.frame) continue;
        armed = true;
        if (r.action == "forge") {
          Forger& f = forgers[fromA ? 0 : 1];
          f.on = r.arg > 0;
          f.perSecond = r.arg;
          f.next = Clock::now();
        } else {
          remapped[fromA ? 0 : 1] = true;
          note(dir, data, length, "remapped");
        }
        continue;
      }
      if (r.action == "lose") {
        if (r.controlOnly && p.frame >= 0) continue;
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 16) % 100 < static_cast<uint32_t>(r.arg)) {
          note(dir, data, length, "lost");
          lost = true;
          break;
        }
        continue;
      }
      bool frameMatches = r.allFrames ? p.frame >= 0 : (p.frame == r.frame && !r.used);
      if (r.action == "block" && p.frame >= r.frame && (r.allFrames || p.frame >= 0)) {
        (fromA ? blockA2B : blockB2A) = true;
        babbleMs[fromA ? 0 : 1] = r.arg;
        note(dir, data, length, "blocked");
        lost = true;
        break;
      }
      if (!frameMatches) continue;
      if (!r.allFrames) r.used = true;
      if (r.action == "drop") {
        note(dir, data, length, "dropped");
        lost = true;
      } else if (r.action == "corrupt") {
        p.copy ^= 0x0010;
        memcpy(data, &p, 6);
        sendTo(toB, data, length);
        note(dir, data, length, "corrupted");
        sent = true;
      } else if (r.action == "dup") {
        sendTo(toB, data, length);
        sendTo(toB, data, length);
        note(dir, data, length, "doubled");
        sent = true;
      } else if (r.action == "delay" || r.action == "reorder") {
        Held h;
        h.due = Clock::now() + std::chrono::milliseconds(r.arg);
        h.untilNext = r.action == "reorder";
        h.toB = toB;
        memcpy(h.data, data, static_cast<size_t>(length));
        h.length = length;
        held.push_back(h);
        note(dir, data, length, "held");
        lost = true;
      } else if (r.action == "stray") {
        stray(toB, data, length);
      }
      if (sent || lost) break;
    }
    if (!sent && !lost) {
      sendTo(toB, data, length);
      note(dir, data, length, "passed");
    }
    if (!lost) {
      // A held-until-next datagram follows the one just sent.
      for (size_t i = 0; i < held.size();) {
        if (held[i].untilNext && held[i].toB == toB) {
          sendTo(toB, held[i].data, held[i].length);
          note(dir, held[i].data, held[i].length, "late");
          held.erase(held.begin() + static_cast<long>(i));
        } else {
          ++i;
        }
      }
    }
  }
  if (log != stdout) fclose(log);
  return 0;
}
