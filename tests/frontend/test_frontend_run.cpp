// The game's main road played by the real program, headless, by scripted
// keys only: start-up, title, versus-computer select, versus intro, a whole
// battle, the result screen with the replay saved, back to the select screen,
// cancel to the title and quit. Each key is placed a few frames after the
// trace shows the screen it is meant for, so the script follows the game's
// own timing. The saved replay is checked byte by byte and played back by
// velkyra-replay, which must reproduce the battle's state hashes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/replay.h"
#include "tests/standin_home.h"

namespace fs = std::filesystem;

namespace {

struct TraceLine {
  long frame = 0;
  int scene = 0, state = 0;
  long battleFrame = -1;
  std::string hash;
};

struct GameRun {
  int status = -1;
  std::vector<TraceLine> trace;
};

class MainRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("velkyra-road-" + std::to_string(getpid()));
    fs::remove_all(home_);
    fs::create_directories(home_);
    ASSERT_TRUE(standin_home::Provide(home_));
  }
  void TearDown() override { fs::remove_all(home_); }

  GameRun Play(long frameLimit) {
    // Every run starts from the same files, as the first did.
    fs::remove_all(home_ / "replay");
    for (const char* f : {"config.dat", "system.dat", "ranking.dat"}) fs::remove(home_ / f);
    const fs::path keys = home_ / "keys.txt", trace = home_ / "trace.txt";
    std::ofstream(keys) << script_;
    const std::string cmd =
        "env VELKYRA_VIDEO=null VELKYRA_AUDIO=null SDL_AUDIODRIVER=dummy VELKYRA_FAST=1 VELKYRA_HOME='" +
        home_.string() + "' VELKYRA_INPUT='" + keys.string() + "' VELKYRA_TRACE='" + trace.string() +
        "' VELKYRA_FRAMES=" + std::to_string(frameLimit) + " '" VELKYRA_BIN_DIR "/velkyra' >'" +
        (home_ / "out.txt").string() + "' 2>&1";
    GameRun run;
    const int raw = system(cmd.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      TraceLine t;
      words >> t.frame >> t.scene >> t.state;
      if (!(words >> t.battleFrame >> t.hash)) t.battleFrame = -1;
      run.trace.push_back(t);
    }
    return run;
  }

  // Plays up to the first frame after the last key on which the trace shows
  // scene and state, then holds keys for one frame `delay` frames later.
  void KeyWhen(int scene, int state, int delay, const std::string& keys, long budget = 1500) {
    const GameRun run = Play(lastKey_ + budget);
    long at = -1;
    for (const TraceLine& t : run.trace)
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
};

// The scenes in the order visited, and each visit's states in order.
std::vector<std::pair<int, std::vector<int>>> Visits(const std::vector<TraceLine>& trace) {
  std::vector<std::pair<int, std::vector<int>>> visits;
  for (const TraceLine& t : trace) {
    if (visits.empty() || visits.back().first != t.scene) visits.push_back({t.scene, {}});
    std::vector<int>& states = visits.back().second;
    if (t.state != 0 || t.scene == 1 || t.scene == 15) {
      if (states.empty() || states.back() != t.state) states.push_back(t.state);
    }
  }
  return visits;
}

TEST_F(MainRoad, TitleSelectBattleResultSaveSelectTitleQuit) {
  KeyWhen(12, 10, 5, "z");    // first logo
  KeyWhen(12, 30, 5, "z");    // second logo
  KeyWhen(3, 5, 5, "z");      // title opening
  KeyWhen(3, 10, 5, "down");  // main menu: versus
  KeyWhen(3, 10, 2, "z");
  KeyWhen(3, 20, 5, "down");  // versus sub-menu: versus computer
  KeyWhen(3, 20, 2, "z");
  KeyWhen(4, 10, 5, "z");          // player 1's fighter
  KeyWhen(4, 20, 5, "z");          // player 2's fighter
  KeyWhen(4, 30, 5, "z");          // the stage
  KeyWhen(11, 20, 5, "c", 30000);  // the whole battle; then save the replay
  KeyWhen(11, 20, 2, "z");         // panels forward
  KeyWhen(11, 20, 20, "z");        // leave
  KeyWhen(4, 10, 5, "x");          // cancel the select screen
  KeyWhen(3, 20, 5, "x");          // back to the main menu
  for (int i = 0; i < 3; ++i) KeyWhen(3, 10, 2, "down");
  KeyWhen(3, 10, 2, "z");  // exit
  if (HasFatalFailure()) return;

  const long limit = lastKey_ + 2000;
  const GameRun run = Play(limit);
  EXPECT_EQ(run.status, 0);
  ASSERT_FALSE(run.trace.empty());
  EXPECT_LT(run.trace.back().frame, limit - 1) << "the game did not quit by itself";
  // The quit leaves from the title's leaving state.
  ASSERT_GE(run.trace.size(), 2u);
  EXPECT_EQ(run.trace.back().scene, 3);
  EXPECT_EQ(run.trace[run.trace.size() - 2].state, 90);

  const auto visits = Visits(run.trace);
  std::vector<int> scenes;
  for (const auto& v : visits) scenes.push_back(v.first);
  ASSERT_EQ(scenes, (std::vector<int>{12, 3, 4, 15, 1, 11, 4, 3}));
  EXPECT_EQ(visits[0].second, (std::vector<int>{10, 20, 30, 90}));
  EXPECT_EQ(visits[1].second, (std::vector<int>{5, 10, 20, 90}));
  EXPECT_EQ(visits[2].second, (std::vector<int>{5, 10, 20, 30, 90}));
  EXPECT_EQ(visits[3].second, (std::vector<int>{0, 90}));
  EXPECT_EQ(visits[5].second, (std::vector<int>{10, 20, 90}));
  EXPECT_EQ(visits[6].second, (std::vector<int>{5, 10, 91}));
  EXPECT_EQ(visits[7].second, (std::vector<int>{20, 10, 90}));

  // The battle's hashes by battle frame, as the game traced them.
  std::map<long, std::string> gameHashes;
  for (const TraceLine& t : run.trace)
    if (t.scene == 1 && t.battleFrame >= 0) gameHashes[t.battleFrame] = t.hash;
  ASSERT_GT(gameHashes.size(), 200u);
  const long lastBattleFrame = gameHashes.rbegin()->first;

  // The saved replay: the first free name, the choice made, the frames played.
  const fs::path saved = home_ / "replay" / "velky000.rpl";
  ASSERT_TRUE(fs::exists(saved));
  std::ifstream in(saved, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), sizeof(ReplayHeader));
  ReplayHeader h;
  memcpy(&h, bytes.data(), sizeof h);
  EXPECT_EQ(h.formatNumber, REPLAY_FORMAT_NUMBER);
  EXPECT_STREQ(h.versionText, kReplayVersionText);
  EXPECT_EQ(h.character[0], 1);
  EXPECT_EQ(h.character[1], 2);
  EXPECT_EQ(h.colour[0], 0);
  EXPECT_EQ(h.colour[1], 0);
  EXPECT_EQ(h.stage, 1);
  EXPECT_EQ(h.mode, 2);
  EXPECT_EQ(h.difficulty, 1);
  EXPECT_TRUE(h.winnerSide == 0 || h.winnerSide == 1);
  EXPECT_EQ(memcmp(h.comment, kReplayDefaultComment, sizeof kReplayDefaultComment), 0);
  EXPECT_EQ(h.noTimeLimit, 0);
  const size_t frameBytes = bytes.size() - sizeof h;
  ASSERT_EQ(frameBytes % 4, 0u);
  const long frames = long(frameBytes / 4);
  EXPECT_NEAR(frames, lastBattleFrame, 2);
  // Player 1 pressed nothing during the battle.
  for (long f = 0; f < frames; ++f) {
    u16 word;
    memcpy(&word, bytes.data() + sizeof h + size_t(f) * 4, 2);
    ASSERT_EQ(word, 0) << "frame " << f;
  }

  // velkyra-replay plays the file back to the same states.
  const fs::path out = home_ / "replay.txt";
  const std::string cmd = "'" VELKYRA_BIN_DIR "/velkyra-replay' '" + saved.string() + "' --trace >'" + out.string() +
                          "' 2>&1";
  ASSERT_EQ(system(cmd.c_str()), 0);
  std::ifstream replayed(out);
  std::string line;
  long compared = 0;
  std::string summary;
  while (std::getline(replayed, line)) {
    if (line.rfind("winner", 0) == 0) {
      summary = line;
      continue;
    }
    std::istringstream words(line);
    long frame;
    std::string w0, w1, hash;
    if (!(words >> frame >> w0 >> w1 >> hash)) continue;
    auto it = gameHashes.find(frame);
    if (it == gameHashes.end()) continue;
    EXPECT_EQ(hash, it->second) << "battle frame " << frame;
    ++compared;
  }
  EXPECT_GT(compared, lastBattleFrame - 5);
  EXPECT_EQ(summary.rfind("winner " + std::to_string(h.winnerSide + 1), 0), 0u) << summary;
}

}  // namespace
