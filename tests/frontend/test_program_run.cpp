// Runs the real program headless with scripted keys and reads its trace.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TraceLine {
  long frame;
  int scene;
  int state;
};

struct GameRun {
  int status = -1;
  std::vector<TraceLine> trace;
};

fs::path MakeHome(const std::string& name) {
  fs::path home = fs::temp_directory_path() / ("velkyra-run-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  return home;
}

GameRun RunGame(const fs::path& home, const std::string& script, const std::string& extraEnv = "") {
  fs::path keys = home / "keys.txt";
  fs::path trace = home / "trace.txt";
  std::ofstream(keys) << script;
  std::string cmd = "env VELKYRA_VIDEO=null VELKYRA_AUDIO=null VELKYRA_FAST=1 VELKYRA_HOME='" + home.string() +
                    "' VELKYRA_INPUT='" + keys.string() + "' VELKYRA_TRACE='" + trace.string() + "' " + extraEnv +
                    " '" VELKYRA_BIN_DIR "/velkyra' >'" + (home / "out.txt").string() + "' 2>&1";
  GameRun run;
  int raw = system(cmd.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(trace);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    TraceLine t{};
    words >> t.frame >> t.scene >> t.state;
    run.trace.push_back(t);
  }
  return run;
}

// The first frame at or after `from` whose line matches.
long FirstFrame(const GameRun& run, int scene, int state, long from = 0) {
  for (const auto& t : run.trace)
    if (t.frame >= from && t.scene == scene && t.state == state) return t.frame;
  return -1;
}

const int kLogos = 12, kTitle = 3;

}  // namespace

// Without input each logo shows for 200 frames; the first starts fading on
// its 201st frame, the second counts from the start of its fade in.
TEST(ProgramRun, LogosRunTheirTimesThenTheTitle) {
  fs::path home = MakeHome("timed");
  GameRun run = RunGame(home, "0\n", "VELKYRA_FRAMES=700");
  ASSERT_EQ(run.status, 0);
  ASSERT_GE(run.trace.size(), 700u);
  for (long f = 0; f < 200; ++f) {
    EXPECT_EQ(run.trace[f].scene, kLogos);
    EXPECT_EQ(run.trace[f].state, 10) << "frame " << f;
  }
  EXPECT_EQ(run.trace[200].state, 20);
  long second = FirstFrame(run, kLogos, 30);
  ASSERT_GT(second, 200);
  long fadeOut = FirstFrame(run, kLogos, 90);
  // Frame `second` starts the fade in; the 200 counted frames follow it.
  EXPECT_EQ(fadeOut - second, 201);
  long title = FirstFrame(run, kTitle, 0);
  ASSERT_GT(title, fadeOut);
  for (long f = title; f < long(run.trace.size()); ++f) EXPECT_EQ(run.trace[f].scene, kTitle);
  // The program created its folders and default files.
  EXPECT_TRUE(fs::is_directory(home / "replay"));
  EXPECT_TRUE(fs::is_directory(home / "screen"));
  EXPECT_EQ(fs::file_size(home / "config.dat"), 348u);
  EXPECT_EQ(fs::file_size(home / "system.dat"), 101u);
  fs::remove_all(home);
}

// Shot skips each logo at once; Space saves a screenshot; Escape ends the
// program with status 0.
TEST(ProgramRun, ShotSkipsScreenshotAndEscapeQuits) {
  fs::path home = MakeHome("skip");
  // Shot on frame 5 ends the first logo; shot held through the fades does
  // nothing; a fresh press at frame 120 ends the second.
  GameRun run = RunGame(home,
                        "5 z\n"
                        "6\n"
                        "20 z\n"  // during the fade: ignored
                        "21\n"
                        "120 z\n"
                        "121\n"
                        "300 space\n"
                        "301\n"
                        "305 space\n"
                        "306\n"
                        "320 escape\n");
  EXPECT_EQ(run.status, 0);
  ASSERT_FALSE(run.trace.empty());
  EXPECT_EQ(run.trace[4].state, 10);
  EXPECT_EQ(run.trace[5].state, 20);
  long second = FirstFrame(run, kLogos, 30);
  ASSERT_GT(second, 20);
  EXPECT_EQ(FirstFrame(run, kLogos, 90), 120);
  long title = FirstFrame(run, kTitle, 0);
  ASSERT_GT(title, 120);
  ASSERT_LT(title, 300);
  // Escape reaches the hook in the pump before frame 320: that frame never runs.
  EXPECT_EQ(run.trace.back().frame, 319);

  for (const char* name : {"screen00.bmp", "screen01.bmp"}) {
    fs::path shot = home / "screen" / name;
    ASSERT_TRUE(fs::exists(shot)) << name;
    std::ifstream in(shot, std::ios::binary);
    unsigned char head[54];
    in.read(reinterpret_cast<char*>(head), 54);
    ASSERT_EQ(head[0], 'B');
    ASSERT_EQ(head[1], 'M');
    auto u32 = [&](int at) { return head[at] | head[at + 1] << 8 | head[at + 2] << 16 | unsigned(head[at + 3]) << 24; };
    EXPECT_EQ(u32(18), 640u);
    EXPECT_EQ(u32(22), 480u);
    EXPECT_EQ(head[28], 24);
    EXPECT_EQ(u32(30), 0u);  // uncompressed
    EXPECT_EQ(fs::file_size(shot), 54u + 640 * 480 * 3);
  }
  EXPECT_FALSE(fs::exists(home / "screen" / "screen02.bmp"));
  fs::remove_all(home);
}

// The same script gives the same trace on every run.
TEST(ProgramRun, SameScriptSameTrace) {
  fs::path a = MakeHome("same-a"), b = MakeHome("same-b");
  const std::string script = "5 z\n6\n150 z\n151\n260 escape\n";
  GameRun ra = RunGame(a, script), rb = RunGame(b, script);
  ASSERT_EQ(ra.trace.size(), rb.trace.size());
  for (size_t i = 0; i < ra.trace.size(); ++i) {
    EXPECT_EQ(ra.trace[i].scene, rb.trace[i].scene);
    EXPECT_EQ(ra.trace[i].state, rb.trace[i].state);
  }
  fs::remove_all(a);
  fs::remove_all(b);
}

// Without a sound device the program says so in one line; the sound
// library's own complaints stay off the terminal.
TEST(ProgramRun, NoSoundDeviceIsOneLine) {
  fs::path home = MakeHome("silent");
  GameRun run = RunGame(home, "30 escape\n", "VELKYRA_AUDIO= SDL_AUDIODRIVER=alsa AUDIODEV=velkyra-no-such-device");
  EXPECT_EQ(run.status, 0);
  std::ifstream in(home / "out.txt");
  std::stringstream out;
  out << in.rdbuf();
  EXPECT_EQ(out.str(), "velkyra: no sound device; the game runs silent\n");
  fs::remove_all(home);
}

// A second instance in the same program folder exits at once.
TEST(ProgramRun, SecondInstanceExits) {
  fs::path home = MakeHome("twice");
  std::string first = "env VELKYRA_VIDEO=null VELKYRA_AUDIO=null VELKYRA_HOME='" + home.string() +
                      "' VELKYRA_FRAMES=240 '" VELKYRA_BIN_DIR "/velkyra' >/dev/null 2>&1 &";
  ASSERT_EQ(system(first.c_str()), 0);
  usleep(500 * 1000);  // the first one is now inside its 4-second run
  GameRun second = RunGame(home, "0\n", "VELKYRA_FRAMES=100000");
  EXPECT_EQ(second.status, 0);
  EXPECT_TRUE(second.trace.empty());
  system("wait");
  sleep(4);
  fs::remove_all(home);
}
