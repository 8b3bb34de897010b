// The playback road played by the real program, headless, by scripted keys:
// the replay list of a folder with seven playable files among a malformed
// and an out-of-range one, up from the first row to the last file, its
// playback, the return to the same page and row, which plays the same file
// again. The battles' state hashes are those velkyra-replay gives the file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/replayfile/replay_format.h"
#include "tests/standin_home.h"

namespace fs = std::filesystem;

namespace {

struct TraceLine {
  long frame = 0;
  int scene = 0, state = 0;
  long battleFrame = -1;
  std::string hash;
};

class PlaybackRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("velkyra-playback-" + std::to_string(getpid()));
    fs::remove_all(home_);
    fs::create_directories(home_ / "replay");
    ASSERT_TRUE(standin_home::Provide(home_));
  }
  void TearDown() override { fs::remove_all(home_); }

  static void WriteReplay(const fs::path& path, i32 c1, i32 c2, i32 stage, u32 format = REPLAY_FORMAT_NUMBER) {
    ReplayRecord r{};
    r.header.formatNumber = format;
    strcpy(r.header.versionText, "test");
    r.header.character[0] = c1;
    r.header.character[1] = c2;
    r.header.stage = stage;
    r.header.mode = 1;  // two players: no computer, the idle pads play to the time-out
    r.header.difficulty = 1;
    r.header.randomSeed = 7;
    strcpy(r.header.comment, "100% idle");
    const std::vector<u8> bytes = EncodeReplay(r);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  std::vector<TraceLine> Play(long frameLimit) {
    const fs::path keys = home_ / "keys.txt", trace = home_ / "trace.txt";
    std::ofstream(keys) << script_;
    const std::string cmd =
        "env VELKYRA_VIDEO=null VELKYRA_AUDIO=null SDL_AUDIODRIVER=dummy VELKYRA_FAST=1 VELKYRA_HOME='" +
        home_.string() + "' VELKYRA_INPUT='" + keys.string() + "' VELKYRA_TRACE='" + trace.string() +
        "' VELKYRA_FRAMES=" + std::to_string(frameLimit) + " '" VELKYRA_BIN_DIR "/velkyra' >'" +
        (home_ / "out.txt").string() + "' 2>&1";
    const int raw = system(cmd.c_str());
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::vector<TraceLine> lines;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      TraceLine t;
      words >> t.frame >> t.scene >> t.state;
      if (!(words >> t.battleFrame >> t.hash)) t.battleFrame = -1;
      lines.push_back(t);
    }
    return lines;
  }
  // Plays on to the first frame after the last key that shows scene and
  // state, then holds keys for one frame `delay` frames later.
  void KeyWhen(int scene, int state, int delay, const std::string& keys, long budget = 1500) {
    const std::vector<TraceLine> run = Play(lastKey_ + budget);
    long at = -1;
    for (const TraceLine& t : run)
      if (t.frame > lastKey_ && t.scene == scene && t.state == state) {
        at = t.frame;
        break;
      }
    ASSERT_GE(at, 0) << "never reached scene " << scene << " state " << state << " after frame " << lastKey_;
    const long press = at + delay;
    script_ += std::to_string(press) + " " + keys + "\n" + std::to_string(press + 1) + "\n";
    lastKey_ = press + 1;
  }

  fs::path home_;
  std::string script_;
  long lastKey_ = 0;
  int status_ = -1;
};

// Battle frame to hash of each battle in the trace, in order.
std::vector<std::map<long, std::string>> Battles(const std::vector<TraceLine>& trace) {
  std::vector<std::map<long, std::string>> out;
  int last = 0;
  for (const TraceLine& t : trace) {
    if (t.scene == 1 && last != 1) out.emplace_back();
    if (t.scene == 1 && t.battleFrame >= 0) out.back()[t.battleFrame] = t.hash;
    last = t.scene;
  }
  return out;
}

TEST_F(PlaybackRoad, LastFileOfTheListPlaysAndTheListReopensOnIt) {
  const i32 fighters[7][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {8, 4}};
  for (i32 i = 0; i < 7; ++i)
    WriteReplay(home_ / "replay" / ("r" + std::to_string(i) + ".rpl"), fighters[i][0], fighters[i][1], i);
  WriteReplay(home_ / "replay" / "a_format.rpl", 1, 2, 1, 1999);  // another format: not listed
  WriteReplay(home_ / "replay" / "b_range.rpl", 9, 2, 1);         // no fighter 9: not listed

  KeyWhen(12, 10, 5, "z");
  KeyWhen(12, 30, 5, "z");
  KeyWhen(3, 5, 5, "z");
  KeyWhen(3, 10, 5, "down");
  KeyWhen(3, 10, 2, "down");
  KeyWhen(3, 10, 2, "z");          // the replay item: the list
  KeyWhen(3, 30, 5, "up");         // the first row's up: the last file
  KeyWhen(3, 30, 5, "z");          // play it
  KeyWhen(11, 20, 5, "z", 12000);  // panels forward
  KeyWhen(11, 20, 20, "z");        // leave: the list again
  KeyWhen(3, 30, 10, "z");         // the row under the cursor once more
  KeyWhen(11, 20, 5, "z", 12000);
  KeyWhen(11, 20, 20, "z");
  KeyWhen(3, 30, 10, "x");  // main menu
  KeyWhen(3, 10, 5, "up");
  KeyWhen(3, 10, 2, "up");
  KeyWhen(3, 10, 2, "z");  // exit
  if (HasFatalFailure()) return;
  const std::vector<TraceLine> run = Play(lastKey_ + 2000);
  EXPECT_EQ(status_, 0);
  ASSERT_FALSE(run.empty());
  EXPECT_EQ(run.back().scene, 3);

  // Title, battle, result, title, battle, result, title.
  std::vector<int> scenes;
  for (const TraceLine& t : run)
    if (scenes.empty() || scenes.back() != t.scene) scenes.push_back(t.scene);
  EXPECT_EQ(scenes, (std::vector<int>{12, 3, 1, 11, 3, 1, 11, 3}));
  // Both returns open on the list, never on the main menu first.
  for (size_t i = 1; i < run.size(); ++i)
    if (run[i].scene == 3 && run[i - 1].scene == 11) {
      size_t j = i;
      while (j < run.size() && run[j].state == 0) ++j;
      ASSERT_LT(j, run.size());
      EXPECT_EQ(run[j].state, 30) << "frame " << run[j].frame;
    }

  const auto battles = Battles(run);
  ASSERT_EQ(battles.size(), 2u);
  const fs::path out = home_ / "replay.txt";
  const std::string cmd = "'" VELKYRA_BIN_DIR "/velkyra-replay' '" + (home_ / "replay" / "r6.rpl").string() +
                          "' --trace >'" + out.string() + "' 2>&1";
  ASSERT_EQ(system(cmd.c_str()), 0);
  std::map<long, std::string> expected;
  std::ifstream replayed(out);
  std::string line;
  while (std::getline(replayed, line)) {
    std::istringstream words(line);
    long frame;
    std::string w0, w1, hash;
    if (words >> frame >> w0 >> w1 >> hash) expected[frame] = hash;
  }
  ASSERT_GT(expected.size(), 8000u);  // idle pads: the time-out
  for (const auto& battle : battles) {
    ASSERT_GT(battle.size(), 8000u);
    long compared = 0;
    for (const auto& [frame, hash] : battle) {
      const auto it = expected.find(frame);
      if (it == expected.end()) continue;
      EXPECT_EQ(hash, it->second) << "battle frame " << frame;
      ++compared;
    }
    EXPECT_GT(compared, 8000);
  }
}

}  // namespace
