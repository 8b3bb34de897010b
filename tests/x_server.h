// An X server of the test's own (Xvfb on a free display), so that window
// tests run where there is no display, and the means to drive windows on it.
#pragma once

#include <gtk/gtk.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace xtest {

struct XServer {
  pid_t pid = -1;
  std::string display;  // ":N"
};

// Starts Xvfb with a screen of that size (1280x1024 unless told) on the first
// free display; it reports the number once it accepts clients. An empty
// display when it does not start.
inline XServer StartXvfb(const char* screen = "1280x1024x24") {
  XServer server;
  int fds[2];
  if (pipe(fds) != 0) return server;
  const pid_t pid = fork();
  if (pid == 0) {
    // A test that dies takes its server with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return server;
  }
  server.pid = pid;
  std::string number;
  pollfd p = {fds[0], POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline && poll(&p, 1, 200) >= 0) {
    if (!(p.revents & (POLLIN | POLLHUP))) continue;
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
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

// The environment GTK wants without a session: no dconf, no accessibility bus.
inline void UseDisplay(const std::string& display) {
  setenv("DISPLAY", display.c_str(), 1);
  setenv("GDK_BACKEND", "x11", 1);
  setenv("GSETTINGS_BACKEND", "memory", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
}

// Runs the main loop for ms milliseconds, or until done says so.
inline bool PumpUntil(const std::function<bool()>& done, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < deadline) {
    if (done && done()) return true;
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    if (done && done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done && done();
}
inline void Pump(int ms) { PumpUntil(nullptr, ms); }

// xdotool with args; this process's main loop keeps running meanwhile, so its
// own windows answer what xdotool does to them. True when xdotool succeeded.
inline bool Xdo(const std::string& args) {
  std::atomic<bool> finished{false};
  int status = -1;
  std::thread runner([&] {
    status = system(("xdotool " + args + " >/dev/null 2>&1").c_str());
    finished = true;
  });
  PumpUntil([&] { return finished.load(); }, 60000);
  runner.join();
  Pump(100);
  return status == 0;
}

// The screen's pixels in the rectangle, as a PNG file.
inline bool SaveScreenshot(const std::string& path, int x, int y, int width, int height) {
  GdkWindow* root = gdk_get_default_root_window();
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, x, y, width, height);
  if (shot == nullptr) return false;
  const bool ok = gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);
  return ok;
}

} // namespace xtest
