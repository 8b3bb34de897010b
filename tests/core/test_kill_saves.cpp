// Saves interrupted by SIGKILL at random moments (a fixed seed, a bounded
// number of tries): every file is afterwards the old or the new version,
// whole; what a cut save leaves is one temporary file per target at most,
// and the game starts again and clears it away.
//
// Two programs are killed: tests/programs/save_loop, which saves
// config.dat, system.dat, ranking.dat and a replay in a loop through the
// game's own save paths, and the game itself while it writes its default
// config.dat and system.dat at start-up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/replay.h"
#include "kit/luna.h"
#include "tests/child_process.h"
#include "tests/save_loop_images.h"

namespace fs = std::filesystem;

namespace {

const std::string kBin = VELKYRA_BIN_DIR;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

template <class T>
std::string Image(const T& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// The whole file of each version, [0] unused.
struct Versions {
  std::string config[3], system[3], ranking[3];
};

const Versions& Images() {
  static Versions v;
  if (!v.config[1].empty()) return v;
  for (int k = 1; k <= 2; ++k) {
    SaveLoopImages::Fill(k);
    v.config[k] = Image(gConfig);
    v.system[k] = Image(gSystemData);
    v.ranking[k] = Image(gRanking);
  }
  return v;
}

// 1 or 2 for a whole replay of that version, 0 for anything else.
int ReplayVersion(const fs::path& path) {
  const std::string bytes = ReadBytes(path);
  ReplayRecord r;
  if (!DecodeReplay(reinterpret_cast<const u8*>(bytes.data()), bytes.size(), &r)) return 0;
  const int v = r.header.randomSeed;
  if ((v != 1 && v != 2) || r.words[0].size() != size_t(SaveLoopImages::kReplayFrames * v)) return 0;
  for (size_t f = 0; f < r.words[0].size(); ++f)
    if (r.words[0][f] != u16((f * v) & 0x3FF) || r.words[1][f] != u16((f + v) & 0x3FF)) return 0;
  return v;
}

int VersionOf(const std::string& bytes, const std::string (&images)[3]) {
  for (int k = 1; k <= 2; ++k)
    if (bytes == images[k]) return k;
  return 0;
}

using child_process::Spawn;

// Starts save_loop with its first version and waits for its "saving" line.
pid_t StartSaveLoop(const fs::path& home, const char* version) {
  const child_process::Piped loop = child_process::SpawnPiped({kBin + "/save_loop", home.string(), version});
  if (loop.pid < 0) return -1;
  char c = 0;
  while (read(loop.out, &c, 1) == 1 && c != '\n') {
  }
  close(loop.out);
  return loop.pid;
}

void KillAfter(pid_t pid, std::chrono::microseconds delay) {
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

// Files in folder named like a save's temporary file.
std::vector<std::string> Leftovers(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.find(".tmp") != std::string::npos) names.push_back(name);
  }
  return names;
}

std::vector<std::string> GameEnv(const fs::path& home) {
  return {"VELKYRA_HOME=" + home.string(), "VELKYRA_VIDEO=null", "VELKYRA_AUDIO=null", "VELKYRA_FAST=1",
          "SDL_AUDIODRIVER=dummy"};
}

// The real game, run to a few frames: its exit status.
int StartGame(const fs::path& home) {
  std::vector<std::string> env = GameEnv(home);
  env.push_back("VELKYRA_FRAMES=5");
  pid_t pid = Spawn({kBin + "/velkyra"}, env);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class KillSaves : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / ("velkyra-kill-" + std::to_string(getpid()));
    fs::remove_all(home_);
    fs::create_directories(home_ / "replay");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(home_);
  }
  fs::path home_;
};

TEST_F(KillSaves, SaveLoopKilledLeavesWholeOldOrNewFiles) {
  const Versions& images = Images();
  // Version 1 of everything to start from, written as the game writes.
  {
    const fs::path old = fs::current_path();
    fs::current_path(home_);
    SaveLoopImages::Fill(1);
    LunaWriteFileAtomic("config.dat", &gConfig, sizeof gConfig);
    SaveSystemData();
    SaveRanking();
    WriteReplayFile("replay\\velky000.rpl", false, 0, 0, 0);
    fs::current_path(old);
  }
  std::mt19937 random(20);
  std::uniform_int_distribution<int> delayUs(0, 30000);
  int cut = 0, seen[3] = {};
  const int tries = 150;
  for (int t = 0; t < tries; ++t) {
    SCOPED_TRACE(t);
    const pid_t saver = StartSaveLoop(home_, t % 2 ? "1" : "2");
    ASSERT_GT(saver, 0);
    KillAfter(saver, std::chrono::microseconds(delayUs(random)));
    const int config = VersionOf(ReadBytes(home_ / "config.dat"), images.config);
    const int system = VersionOf(ReadBytes(home_ / "system.dat"), images.system);
    const int ranking = VersionOf(ReadBytes(home_ / "ranking.dat"), images.ranking);
    const int replay = ReplayVersion(home_ / "replay" / "velky000.rpl");
    ASSERT_NE(config, 0);
    ASSERT_NE(system, 0);
    ASSERT_NE(ranking, 0);
    ASSERT_NE(replay, 0);
    ++seen[replay];
    // A cut save leaves its target's one temporary name, nothing else.
    for (const fs::path& folder : {home_, home_ / "replay"})
      for (const std::string& name : Leftovers(folder)) {
        const bool own = name == "config.dat.tmp" || name == "system.dat.tmp" || name == "ranking.dat.tmp" ||
                         name == "velky000.rpl.tmp";
        EXPECT_TRUE(own) << name;
        ++cut;
      }
    if (t % 25 == 24) {
      ASSERT_EQ(StartGame(home_), 0);
      EXPECT_TRUE(Leftovers(home_).empty());
      EXPECT_TRUE(Leftovers(home_ / "replay").empty());
      // The game read whole files and had nothing to write back.
      EXPECT_NE(VersionOf(ReadBytes(home_ / "config.dat"), images.config), 0);
      EXPECT_NE(VersionOf(ReadBytes(home_ / "system.dat"), images.system), 0);
    }
  }
  // The kills did land inside saves, and both versions were seen whole.
  EXPECT_GT(cut, 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  printf("note: %d tries, %d temporary files seen after them\n", tries, cut);
}

// The game writes its default config.dat and system.dat at start-up when
// they are missing: killed at any moment of that, each is missing or whole,
// and the next start completes them.
TEST_F(KillSaves, GameKilledDuringItsStartUpSaves) {
  ConfigData config;
  SetDefaultConfig(&config);
  SystemData system;
  SetDefaultSystemData(&system);
  std::mt19937 random(21);
  std::uniform_int_distribution<int> delayUs(0, 150000);
  int missing = 0, leftovers = 0;
  for (int t = 0; t < 30; ++t) {
    SCOPED_TRACE(t);
    fs::remove(home_ / "config.dat");
    fs::remove(home_ / "system.dat");
    std::vector<std::string> env = GameEnv(home_);
    env.push_back("VELKYRA_FRAMES=100000");
    KillAfter(Spawn({kBin + "/velkyra"}, env), std::chrono::microseconds(delayUs(random)));
    for (const auto& [name, image] : {std::pair{"config.dat", Image(config)}, std::pair{"system.dat", Image(system)}})
      if (fs::exists(home_ / name)) {
        EXPECT_EQ(ReadBytes(home_ / name), image) << name;
      } else {
        ++missing;
      }
    leftovers += int(Leftovers(home_).size());
    if (t % 10 == 9) {
      ASSERT_EQ(StartGame(home_), 0);
      EXPECT_EQ(ReadBytes(home_ / "config.dat"), Image(config));
      EXPECT_EQ(ReadBytes(home_ / "system.dat"), Image(system));
      EXPECT_TRUE(Leftovers(home_).empty());
    }
  }
  printf("note: 30 kills, %d files not yet written, %d temporary files seen\n", missing, leftovers);
}

}  // namespace
