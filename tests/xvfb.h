// An X server of the test's own: Xvfb on the first free display, so that
// window tests run where there is no display and runs side by side never
// meet.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/child_process.h"

namespace xtest {

struct XServer {
  pid_t pid = -1;
  std::string display;  // ":N"
};

// Starts Xvfb with one screen of the size given on the first free display,
// with extra options; it reports the number once it accepts clients. A test
// that dies takes its server with it. An empty display when it does not
// start.
inline XServer StartXvfb(const std::string& screen = "1280x1024x24", const std::vector<std::string>& extra = {}) {
  XServer server;
  std::vector<std::string> args = {"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  args.insert(args.end(), extra.begin(), extra.end());
  const child_process::Piped xvfb = child_process::SpawnPiped(args, "/dev/null", true);
  if (xvfb.pid < 0) return server;
  server.pid = xvfb.pid;
  std::string number;
  pollfd p = {xvfb.out, POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline && poll(&p, 1, 200) >= 0) {
    if (!(p.revents & (POLLIN | POLLHUP))) continue;
    char c;
    if (read(xvfb.out, &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(xvfb.out);
  if (!number.empty()) server.display = ":" + number;
  return server;
}

inline void StopXvfb(XServer* server) {
  if (server->pid > 0) {
    kill(server->pid, SIGTERM);
    waitpid(server->pid, nullptr, 0);
  }
  server->pid = -1;
}

// Stops the server when the test leaves its scope.
struct OwnXServer {
  XServer server;
  explicit OwnXServer(const std::string& screen, const std::vector<std::string>& extra = {})
      : server(StartXvfb(screen, extra)) {}
  ~OwnXServer() { StopXvfb(&server); }
  OwnXServer(const OwnXServer&) = delete;
  OwnXServer& operator=(const OwnXServer&) = delete;
};

}  // namespace xtest
