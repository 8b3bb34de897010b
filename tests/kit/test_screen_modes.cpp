// Window and full screen on a real X server without a window manager (our own
// Xvfb): the root window's pixels must hold the whole frame, integer-scaled
// and centred, whatever the screen's size.
// Test labels: window
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "kit/kit_internal.h"
#include "tests/artifact_png.h"
#include "tests/xvfb.h"

namespace {

constexpr int kFrameW = 640, kFrameH = 480;

// The root window as ARGB rows, top-down.
std::vector<uint32_t> GrabRoot(const std::string& name, int w, int h) {
  std::vector<uint32_t> pixels;
  ::Display* d = XOpenDisplay(name.c_str());
  if (!d) return pixels;
  XImage* img = XGetImage(d, DefaultRootWindow(d), 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  if (img) {
    pixels.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels[size_t(y) * w + x] = 0xFF000000u | uint32_t(XGetPixel(img, x, y));
    XDestroyImage(img);
  }
  XCloseDisplay(d);
  return pixels;
}

struct ScreenCase {
  const char* name;
  int screenW, screenH;
  bool windowed;
  // Where the frame must land on the root window.
  int scale, left, top;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

const ScreenCase kCases[] = {
    {"FullScreenTwiceOnItsOwnSize", 1280, 960, false, 2, 0, 0},
    {"FullScreenLetterboxedWide", 1920, 1080, false, 2, 320, 60},
    {"FullScreenOnceCentred", 1024, 768, false, 1, 192, 144},
    {"WindowCentredUnscaled", 1024, 768, true, 1, 192, 144},
};

class ScreenModes : public ::testing::TestWithParam<ScreenCase> {};

// Corner markers in four colours on a grey frame, each 16 pixels square.
struct Marker {
  int x, y;
  uint32_t colour;
};
const Marker kMarkers[] = {
    {0, 0, 0xFFFF0000u},
    {kFrameW - 16, 0, 0xFF00FF00u},
    {0, kFrameH - 16, 0xFF0000FFu},
    {kFrameW - 16, kFrameH - 16, 0xFFFFFF00u},
};
constexpr uint32_t kGrey = 0xFF404040u;

TEST_P(ScreenModes, TheRootWindowHoldsTheWholeFrame) {
  const ScreenCase& c = GetParam();
  // A black root, so that what the window leaves uncovered shows.
  const xtest::OwnXServer own(std::to_string(c.screenW) + "x" + std::to_string(c.screenH) + "x24", {"-br"});
  if (own.server.display.empty()) GTEST_SKIP() << "no Xvfb here";
  setenv("DISPLAY", own.server.display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  unsetenv("VELKYRA_VIDEO");
  setenv("VELKYRA_AUDIO", "null", 1);
  LunaSetWindowed(c.windowed ? 1 : 0);
  ASSERT_TRUE(LunaStartForTests());
  ASSERT_FALSE(kit::Video().IsNull()) << "no OpenGL window on " << own.server.display;

  // A few frames: the server maps and places the window meanwhile.
  for (int frame = 0; frame < 5; ++frame) {
    LunaPumpEvents();
    LunaBeginScene();
    LunaClearScreen(kGrey);
    LunaBegin2D(LUNA_BLEND_OPAQUE);
    for (const Marker& m : kMarkers) {
      LunaRect r{m.x, m.y, m.x + 16, m.y + 16};
      LunaFillRect(&r, m.colour);
    }
    LunaEnd2D();
    LunaEndScene();
    LunaPresent();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::vector<uint32_t> root = GrabRoot(own.server.display, c.screenW, c.screenH);
  LunaShutdownForTests();
  LunaSetWindowed(1);
  ASSERT_EQ(root.size(), size_t(c.screenW) * c.screenH);

  std::filesystem::create_directories(VELKYRA_ARTIFACTS);
  artifact::WriteFramePng(std::string(VELKYRA_ARTIFACTS) + "/screen_" + c.name + ".png", uint32_t(c.screenW),
                          uint32_t(c.screenH), root);

  auto at = [&](int x, int y) { return root[size_t(y) * c.screenW + x] & 0xFFFFFFu; };
  const int s = c.scale;
  // Each marker's outer corner pixel and its inner one, scaled.
  for (const Marker& m : kMarkers) {
    for (int dx : {0, 15})
      for (int dy : {0, 15}) {
        int x = c.left + (m.x + dx) * s + s / 2, y = c.top + (m.y + dy) * s + s / 2;
        EXPECT_EQ(at(x, y), m.colour & 0xFFFFFFu) << "marker pixel at " << x << "," << y;
      }
    // Just inside each marker, the grey of the frame.
    int gx = c.left + (m.x == 0 ? 16 : m.x - 1) * s, gy = c.top + (m.y == 0 ? 16 : m.y - 1) * s;
    EXPECT_EQ(at(gx, gy), kGrey & 0xFFFFFFu) << "frame pixel at " << gx << "," << gy;
  }
  // Outside the frame the screen stays black (the letterbox, or the bare root).
  if (c.left > 0) {
    EXPECT_EQ(at(c.left - 1, c.screenH / 2), 0u);
    EXPECT_EQ(at(c.left + kFrameW * s, c.screenH / 2), 0u);
  }
  if (c.top > 0) {
    EXPECT_EQ(at(c.screenW / 2, c.top - 1), 0u);
    EXPECT_EQ(at(c.screenW / 2, c.top + kFrameH * s), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Xvfb, ScreenModes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScreenCase>& i) { return std::string(i.param.name); });

}  // namespace
