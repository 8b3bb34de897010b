// An X server of the test's own (tests/xvfb.h), so that window tests run
// where there is no display, and the means to drive GTK windows on it.
#pragma once

#include <gtk/gtk.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "tests/xvfb.h"

namespace xtest {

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

}  // namespace xtest
