// Ports for tests that run real programs over loopback UDP. A port worked out
// from the process id meets another test's now and then once many processes
// have come and gone between two test starts; the kernel's own pick of a
// free port, checked free on every address the run binds, does not.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace free_port {

// A UDP port nothing is bound to on any of addresses (127.0.0.1, .2 and .3
// unless told), or 0 when none is found.
inline uint16_t FreeUdpPort(std::initializer_list<const char*> addresses = {"127.0.0.1", "127.0.0.2", "127.0.0.3"}) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::vector<int> held;
    uint16_t port = 0;
    bool ok = true;
    for (const char* address : addresses) {
      const int s = socket(AF_INET, SOCK_DGRAM, 0);
      if (s < 0) {
        ok = false;
        break;
      }
      held.push_back(s);
      sockaddr_in at{};
      at.sin_family = AF_INET;
      at.sin_port = htons(port);  // 0 the first time: the kernel picks
      inet_pton(AF_INET, address, &at.sin_addr);
      socklen_t length = sizeof at;
      if (bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
          getsockname(s, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
        ok = false;
        break;
      }
      port = ntohs(at.sin_port);
    }
    for (const int s : held) close(s);
    if (ok && port != 0) return port;
  }
  return 0;
}

}  // namespace free_port
