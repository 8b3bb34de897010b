// Escape closes the real program quickly wherever it is pressed: the game
// runs under an X server of the test's own with its window full screen, is
// steered by real key presses (xdotool) while its trace shows where it is,
// and the time from the Escape press to the process's exit is measured. The
// bound is generous, for a loaded machine; the figure is printed.
// Test labels: window wallclock
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/datafiles.h"
#include "tests/child_process.h"
#include "tests/standin_home.h"
#include "tests/xvfb.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct TraceLine {
  long frame = 0;
  int scene = 0, state = 0;
  long battleFrame = -1;
};

struct Step {
  int scene, state, delay;
  const char* key;  // xdotool's name
};

// Each key is pressed a few frames after the trace shows the screen it is
// meant for, as the scripted runs of the other program tests do.
const std::vector<Step> kToTitleMenu = {{12, 10, 5, "z"}, {12, 30, 5, "z"}, {3, 5, 5, "z"}};
std::vector<Step> ToBattle() {
  std::vector<Step> steps = kToTitleMenu;
  steps.insert(steps.end(), {{3, 10, 5, "Down"},
                             {3, 10, 2, "z"},  // versus
                             {3, 20, 5, "Down"},
                             {3, 20, 2, "z"},  // versus computer
                             {4, 10, 5, "z"},
                             {4, 20, 5, "z"},
                             {4, 30, 5, "z"}});  // both fighters, the stage
  return steps;
}

class EscapeExit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = xtest::StartXvfb();
    ASSERT_FALSE(server_.display.empty()) << "Xvfb did not start";
  }
  static void TearDownTestSuite() { xtest::StopXvfb(&server_); }

  void SetUp() override {
    home_ = fs::temp_directory_path() / ("velkyra-escape-" + std::to_string(getpid()));
    fs::remove_all(home_);
    fs::create_directories(home_);
    ASSERT_TRUE(standin_home::Provide(home_));
    // As a player's first start leaves it: full screen.
    ConfigData c{};
    c.fullScreen = 1;
    c.colour32 = 1;
    for (PadConfig& pad : c.pads) {
      pad.unused[0] = pad.unused[1] = 300;
      for (u32 i = 0; i < 7; ++i) pad.buttons[i] = i;
    }
    std::ofstream(home_ / "config.dat", std::ios::binary).write(reinterpret_cast<const char*>(&c), sizeof c);
  }
  void TearDown() override {
    if (pid_ > 0) child_process::WaitFor(pid_, Clock::now());
    fs::remove_all(home_);
  }

  void Start() {
    pid_ = child_process::Spawn({VELKYRA_BIN_DIR "/velkyra"},
                                // A real window on the server, whatever driver the tests run with.
                                {"DISPLAY=" + server_.display, "SDL_VIDEODRIVER=x11", "VELKYRA_HOME=" + home_.string(),
                                 "VELKYRA_TRACE=" + (home_ / "trace.txt").string()},
                                (home_ / "out.txt").string());
    ASSERT_GT(pid_, 0);
  }

  bool Xdo(const std::string& args) {
    const std::string cmd = "DISPLAY=" + server_.display + " xdotool " + args + " >/dev/null 2>&1";
    return system(cmd.c_str()) == 0;
  }

  // The trace so far (the program writes it a line at a time).
  std::vector<TraceLine> Trace() {
    std::vector<TraceLine> lines;
    std::ifstream in(home_ / "trace.txt");
    std::string text;
    while (std::getline(in, text)) {
      std::istringstream words(text);
      TraceLine t;
      if (!(words >> t.frame >> t.scene >> t.state)) continue;
      if (!(words >> t.battleFrame)) t.battleFrame = -1;
      lines.push_back(t);
    }
    return lines;
  }

  // The first line after frame `after` that pred accepts; frame -1 when the
  // program ended or the wait ran out.
  template <typename Pred>
  TraceLine WaitFor(long after, Pred pred, int seconds = 60) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    size_t seen = 0;
    while (Clock::now() < deadline) {
      const std::vector<TraceLine> lines = Trace();
      for (size_t i = seen; i < lines.size(); ++i)
        if (lines[i].frame > after && pred(lines[i])) return lines[i];
      // The last line may be half written: read it again next time.
      seen = lines.empty() ? 0 : lines.size() - 1;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return TraceLine{-1, 0, 0, -1};
  }

  long LastFrame() {
    const std::vector<TraceLine> lines = Trace();
    return lines.empty() ? -1 : lines.back().frame;
  }

  // Holds the key for a few frames, as a player's press does.
  void Press(const char* key) {
    ASSERT_TRUE(Xdo(std::string("keydown ") + key));
    const long from = LastFrame();
    const TraceLine held = WaitFor(from + 2, [](const TraceLine&) { return true; });
    ASSERT_TRUE(Xdo(std::string("keyup ") + key));
    ASSERT_GE(held.frame, 0);
    ASSERT_GE(WaitFor(held.frame + 1, [](const TraceLine&) { return true; }).frame, 0);
  }

  void Follow(const std::vector<Step>& steps) {
    long after = -1;
    for (const Step& s : steps) {
      const TraceLine at = WaitFor(after, [&](const TraceLine& t) { return t.scene == s.scene && t.state == s.state; });
      ASSERT_GE(at.frame, 0) << "never reached scene " << s.scene << " state " << s.state;
      ASSERT_GE(WaitFor(at.frame + s.delay - 1, [](const TraceLine&) { return true; }).frame, 0);
      Press(s.key);
      if (HasFatalFailure()) return;
      after = LastFrame();
    }
  }

  // Presses Escape; the seconds until the process has exited (timed from
  // before xdotool starts), or a negative value when it did not exit.
  double EscapeToExit(int* status) {
    const auto pressed = Clock::now();
    if (!Xdo("keydown Escape")) return -1;
    int raw = 0;
    while (waitpid(pid_, &raw, WNOHANG) != pid_) {
      if (Clock::now() - pressed > std::chrono::seconds(10)) return -1;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - pressed).count();
    pid_ = -1;
    Xdo("keyup Escape");
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return seconds;
  }

  void Expect(const char* where, double seconds, int status) {
    ASSERT_GE(seconds, 0) << "the program did not exit on Escape " << where;
    EXPECT_EQ(status, 0);
    std::printf("Escape to exit %s: %.3f s\n", where, seconds);
    RecordProperty(std::string("escape_to_exit_ms_") + where, std::to_string(int(seconds * 1000)));
    // The goal is 0.3 s; the bound leaves room for a busy machine.
    EXPECT_LT(seconds, 1.0) << where;
  }

  static xtest::XServer server_;
  fs::path home_;
  pid_t pid_ = -1;
};
xtest::XServer EscapeExit::server_;

TEST_F(EscapeExit, OnTheTitleMenu) {
  Start();
  Follow(kToTitleMenu);
  if (HasFatalFailure()) return;
  ASSERT_GE(WaitFor(-1, [](const TraceLine& t) { return t.scene == 3 && t.state == 10; }).frame, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int status = -1;
  const double seconds = EscapeToExit(&status);
  Expect("title", seconds, status);
}

TEST_F(EscapeExit, InABattle) {
  Start();
  Follow(ToBattle());
  if (HasFatalFailure()) return;
  const TraceLine fighting = WaitFor(-1, [](const TraceLine& t) { return t.scene == 1 && t.battleFrame > 300; });
  ASSERT_GE(fighting.frame, 0) << "no battle";
  int status = -1;
  const double seconds = EscapeToExit(&status);
  Expect("battle", seconds, status);
  // It left from the battle itself.
  EXPECT_EQ(Trace().back().scene, 1);
}

}  // namespace
