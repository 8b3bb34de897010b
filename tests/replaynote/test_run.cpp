// The comment editor as a user meets it: the real program on an X server of
// the test's own, driven through xdotool, its window's picture kept.
// Test labels: window
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/child_process.h"
#include "tests/replaynote_files.h"
#include "tests/child_process.h"
#include "tests/x_server.h"

namespace fs = std::filesystem;
using notefiles::ReadBytes;
using notefiles::ReplayImage;
using notefiles::WithComment;

namespace {

// What xdotool prints, or empty when it fails.
std::string XdoOutput(const std::string& args) {
  FILE* pipe = popen(("xdotool " + args + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  return pclose(pipe) == 0 ? out : "";
}

bool Xdo(const std::string& args) { return system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0; }

int ShellValue(const std::string& shell, const std::string& key) {
  const size_t at = shell.find(key + "=");
  return at == std::string::npos ? -1 : std::stoi(shell.substr(at + key.size() + 1));
}

// The template's dialog units to pixels of the window (IPAGothic 12 px:
// 6 and 12 pixels a base unit), centre of a control's rectangle.
int CentreX(int x, int width) { return ((2 * x + width) * 6 * 2 + 8) / 16; }
int CentreY(int y, int height) { return ((2 * y + height) * 12 * 2 + 16) / 32; }

bool WaitFor(const std::function<bool()>& done, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

}  // namespace

// Open a replay through the file chooser, type a comment, update, close.
TEST(ReplaynoteRun, OpenTypeUpdateClose) {
  xtest::XServer server = xtest::StartXvfb();
  ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
  xtest::UseDisplay(server.display);
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));

  // The program in a folder of its own, with the replay: the chooser starts
  // in the program's folder.
  const fs::path home = fs::temp_directory_path() / ("replaynote-run-" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  fs::copy_file(VELKYRA_BIN_DIR "/replaynote", home / "replaynote");
  const std::vector<uint8_t> image = ReplayImage(120);
  notefiles::WriteBytes((home / "a.rpl").string(), image);
  notefiles::WriteBytes((home / "b.rpl").string(), ReplayImage(1));

  const std::string log = (home / "out.txt").string();
  const pid_t editor = child_process::Spawn({(home / "replaynote").string()}, {}, log);
  ASSERT_GT(editor, 0);
  int status = -1;
  bool exited = false;
  auto finish = [&] {
    if (!exited) {
      kill(editor, SIGTERM);
      waitpid(editor, &status, 0);
    }
    xtest::StopXvfb(&server);
    fs::remove_all(home);
  };

  std::string window;
  ASSERT_TRUE(WaitFor([&] { return !(window = XdoOutput("search --onlyvisible --name '^VoM'")).empty(); }, 20000))
      << "the editor's window did not appear";
  window = window.substr(0, window.find('\n'));
  const std::string shell = XdoOutput("getwindowgeometry --shell " + window);
  const int wx = ShellValue(shell, "X"), wy = ShellValue(shell, "Y");
  EXPECT_EQ(ShellValue(shell, "WIDTH"), 257);
  EXPECT_EQ(ShellValue(shell, "HEIGHT"), 311);
  auto click = [&](int x, int y, int w, int h) {
    return Xdo("mousemove " + std::to_string(wx + CentreX(x, w)) + " " + std::to_string(wy + CentreY(y, h)) +
               " click 1");
  };

  ASSERT_TRUE(click(131, 17, 30, 14)) << "開く";
  std::string chooser;
  ASSERT_TRUE(WaitFor([&] { return !(chooser = XdoOutput("search --onlyvisible --name '^開く$'")).empty(); }, 10000))
      << "the file chooser did not appear";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // A name only, in the folder the chooser starts in.
  ASSERT_TRUE(Xdo("key ctrl+l sleep 0.3 type --delay 60 a.rpl"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(Xdo("key Return"));
  ASSERT_TRUE(WaitFor([&] { return XdoOutput("search --onlyvisible --name '^開く$'").empty(); }, 10000));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  ASSERT_TRUE(click(15, 120, 135, 55)) << "the comment box";
  ASSERT_TRUE(Xdo("key ctrl+a type --delay 40 'Hello'"));
  ASSERT_TRUE(Xdo("key Return type --delay 80 'こんにちは'"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(click(109, 189, 50, 14)) << "更新";
  const std::vector<uint8_t> expected = WithComment(image, "Hello\n\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd");
  EXPECT_TRUE(WaitFor([&] { return ReadBytes((home / "a.rpl").string()) == expected; }, 5000))
      << "the update did not write the typed comment";
  EXPECT_EQ(ReadBytes((home / "b.rpl").string()), ReplayImage(1));

  // The window as the user sees it, for people to look at.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  fs::create_directories(VELKYRA_ARTIFACTS);
  EXPECT_TRUE(xtest::SaveScreenshot(VELKYRA_ARTIFACTS "/replaynote_window.png", wx, wy, 257, 311));

  ASSERT_TRUE(click(57, 189, 50, 14)) << "閉じる";
  exited = WaitFor([&] { return waitpid(editor, &status, WNOHANG) == editor; }, 5000);
  EXPECT_TRUE(exited) << "the close button did not end the program";
  if (exited) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(ReadBytes((home / "a.rpl").string()), expected) << "closing saves nothing more";
  finish();
}

// On a 1024x768 screen: the chooser fits the screen, takes a typed path
// through folders as typed and completes it on Tab (to a replay named in
// capitals), and GTK has nothing to complain of meanwhile.
TEST(ReplaynoteRun, ChooserOnASmallScreen) {
  xtest::XServer server = xtest::StartXvfb("1024x768x24");
  ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
  xtest::UseDisplay(server.display);
  const fs::path home = fs::temp_directory_path() / ("replaynote-small-" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home / "saved" / "old");
  fs::copy_file(VELKYRA_BIN_DIR "/replaynote", home / "replaynote");
  const std::vector<uint8_t> image = ReplayImage(30);
  const fs::path replay = home / "saved" / "old" / "UPPER.RPL";
  notefiles::WriteBytes(replay.string(), image);

  const std::string log = (home / "out.txt").string();
  const pid_t editor = child_process::Spawn({(home / "replaynote").string()}, {}, log);
  ASSERT_GT(editor, 0);
  auto finish = [&] {
    kill(editor, SIGTERM);
    waitpid(editor, nullptr, 0);
    xtest::StopXvfb(&server);
    fs::remove_all(home);
  };

  std::string window;
  ASSERT_TRUE(WaitFor([&] { return !(window = XdoOutput("search --onlyvisible --name '^VoM'")).empty(); }, 20000))
      << "the editor's window did not appear";
  window = window.substr(0, window.find('\n'));
  const std::string shell = XdoOutput("getwindowgeometry --shell " + window);
  const int wx = ShellValue(shell, "X"), wy = ShellValue(shell, "Y");
  EXPECT_EQ(wx, (1024 - 257) / 2);
  EXPECT_EQ(wy, (768 - 311) / 2);
  auto click = [&](int x, int y, int w, int h) {
    return Xdo("mousemove " + std::to_string(wx + CentreX(x, w)) + " " + std::to_string(wy + CentreY(y, h)) +
               " click 1");
  };

  ASSERT_TRUE(click(131, 17, 30, 14)) << "開く";
  std::string chooser;
  ASSERT_TRUE(WaitFor([&] { return !(chooser = XdoOutput("search --onlyvisible --name '^開く$'")).empty(); }, 10000))
      << "the file chooser did not appear";
  chooser = chooser.substr(0, chooser.find('\n'));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string geometry = XdoOutput("getwindowgeometry --shell " + chooser);
  const int cx = ShellValue(geometry, "X"), cy = ShellValue(geometry, "Y");
  const int cw = ShellValue(geometry, "WIDTH"), ch = ShellValue(geometry, "HEIGHT");
  EXPECT_GE(cx, 0);
  EXPECT_GE(cy, 0);
  EXPECT_LE(cx + cw, 1024) << cw << "x" << ch << " at " << cx << "," << cy;
  EXPECT_LE(cy + ch, 768) << cw << "x" << ch << " at " << cx << "," << cy;

  // Typed briskly, folder by folder (keys come in faster than the folders
  // load), and completed on Tab.
  ASSERT_TRUE(Xdo("key ctrl+l sleep 0.3 type --delay 15 '" + (home / "sa").string() + "'"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(Xdo("key Tab sleep 0.5 type --delay 15 'old/UPPER.RPL'"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(Xdo("key Return"));
  EXPECT_TRUE(WaitFor([&] { return XdoOutput("search --onlyvisible --name '^開く$'").empty(); }, 10000))
      << "the typed path did not open";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  ASSERT_TRUE(click(15, 120, 135, 55)) << "the comment box";
  ASSERT_TRUE(Xdo("key ctrl+a type --delay 40 'caps'"));
  ASSERT_TRUE(click(109, 189, 50, 14)) << "更新";
  EXPECT_TRUE(WaitFor([&] { return ReadBytes(replay.string()) == WithComment(image, "caps"); }, 5000))
      << "the update did not write UPPER.RPL";

  ASSERT_TRUE(click(57, 189, 50, 14)) << "閉じる";
  int status = -1;
  EXPECT_TRUE(WaitFor([&] { return waitpid(editor, &status, WNOHANG) == editor; }, 5000));
  std::ifstream in(log);
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // GLib's warnings and criticals, not whatever else a build may print.
  EXPECT_EQ(said.find("CRITICAL"), std::string::npos) << said;
  EXPECT_EQ(said.find("WARNING **"), std::string::npos) << said;
  finish();
}

// Without a display the editor says so, in the window's language, and ends.
TEST(ReplaynoteRun, NoDisplaySaysSo) {
  const std::string log = fs::temp_directory_path() / ("replaynote-nodisplay-" + std::to_string(getpid()) + ".txt");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const pid_t editor = child_process::Spawn({VELKYRA_BIN_DIR "/replaynote"}, {"GDK_BACKEND=x11"}, log);
  EXPECT_EQ(child_process::WaitFor(editor, std::chrono::steady_clock::now() + std::chrono::seconds(20)), 1);
  std::ifstream in(log);
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("replaynote: ディスプレイを開けません。\n"), std::string::npos) << said;
  fs::remove(log);
}
