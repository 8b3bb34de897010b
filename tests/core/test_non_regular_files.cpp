// Files are opened only when regular. A FIFO in place of a data file, a pack
// or a replay would hold the program in its open for ever (the open waits
// for the other end); a folder or a device is no data either. Each reads as
// missing, and a save into one fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

#include "core/datafiles.h"
#include "core/net.h"
#include "core/packs/lag.h"
#include "core/packs/lsd.h"
#include "core/replay.h"
#include "frontend/title.h"
#include "kit/luna.h"

namespace fs = std::filesystem;

namespace {

class NonRegularFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    char pattern[] = "/tmp/velkyra-special-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
    fs::create_directories(dir_ / "replay");
    fs::create_directories(dir_ / "gf");
    signal(SIGPIPE, SIG_IGN);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  // Runs read with path a FIFO; a read still waiting after the bound is
  // released (so the test ends) and fails.
  void ExpectRefusedAtOnce(const std::string& path, const std::string& what, const std::function<void()>& read) {
    fs::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << what;
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << what << ": the read waits on the FIFO";
      // Both ends at once (Linux), whichever the open waits for; once gone,
      // a read meets the end of the file and a write fails.
      const int other = open(path.c_str(), O_RDWR | O_NONBLOCK);
      if (other >= 0) close(other);
      done.wait();
    }
  }
  fs::path old_, dir_;
};

TEST_F(NonRegularFiles, FifosReadAsMissingWithoutWaiting) {
  ExpectRefusedAtOnce("config.dat", "config.dat", [] { LoadConfig(); });
  EXPECT_EQ(gConfig.port, 59999) << "the defaults";
  // As for a missing file, the defaults are written in its place.
  EXPECT_EQ(fs::file_size("config.dat"), sizeof(ConfigData));

  ExpectRefusedAtOnce("system.dat", "system.dat", [] { LoadSystemData(); });
  EXPECT_EQ(gSystemData.characterOpen[1], 1) << "the defaults";
  EXPECT_EQ(fs::file_size("system.dat"), sizeof(SystemData));

  // A save's temporary file is opened the same way: the save fails.
  fs::remove("system.dat");
  ExpectRefusedAtOnce("system.dat.tmp", "system.dat.tmp", [] { LoadSystemData(); });
  EXPECT_EQ(gSystemData.characterOpen[1], 1) << "the defaults, in memory";
  EXPECT_FALSE(fs::exists("system.dat"));
  ExpectRefusedAtOnce("NetLog.txt", "network log", [] {
    OpenNetSession();
    CloseNetSession();
  });
  EXPECT_TRUE(fs::is_fifo("NetLog.txt"));

  ExpectRefusedAtOnce("ranking.dat", "ranking.dat", [] { LoadRanking(); });
  EXPECT_EQ(gRanking[0][0].score, 10000) << "the default table";
  EXPECT_TRUE(fs::is_fifo("ranking.dat")) << "nothing written";

  i32 replay = 0;
  ExpectRefusedAtOnce("replay/velky000.rpl", "replay", [&] { replay = ReadReplayFile("replay\\velky000.rpl"); });
  EXPECT_EQ(replay, -1);
  // Listed as no replay, and its name not free: a save would replace it.
  ExpectRefusedAtOnce("replay/velky000.rpl", "replay list", [] { BuildReplayList(); });
  EXPECT_TRUE(gTitle.replayHeaders.empty());
  char name[REPLAY_NAME_SIZE] = {};
  ExpectRefusedAtOnce("replay/velky000.rpl", "free name", [&] { EXPECT_TRUE(FindFreeReplayName(name)); });
  EXPECT_STREQ(name, "replay\\velky001.rpl");

  const char* error = nullptr;
  ExpectRefusedAtOnce("gf/system.dat", "picture pack", [&] {
    LunaImageLoader loader;
    error = loader.LoadLagImage("gf/system.dat", "black", nullptr);
  });
  EXPECT_STREQ(error, "Can't Load LAG File");
  i32 loaded = 1;
  ExpectRefusedAtOnce("se.dat", "sound pack", [&] {
    LsdSound sound;
    loaded = LoadLsdSound("se.dat", "shoot00", &sound);
  });
  EXPECT_EQ(loaded, 0);
}

TEST_F(NonRegularFiles, OnlyRegularFilesOpen) {
  fs::create_directories("folder.dat");
  EXPECT_EQ(LunaOpenFile("folder.dat", "rb"), nullptr);
  EXPECT_EQ(LunaOpenFile("/dev/zero", "rb"), nullptr);
  EXPECT_EQ(LunaOpenFile("/dev/null", "w"), nullptr);
  FILE* written = LunaOpenFile("plain.dat", "wb");
  ASSERT_NE(written, nullptr);
  fputs("plain", written);
  fclose(written);
  FILE* read = LunaOpenFile("plain.dat", "rb");
  ASSERT_NE(read, nullptr);
  char text[8] = {};
  EXPECT_EQ(fread(text, 1, sizeof text, read), 5u);
  EXPECT_STREQ(text, "plain");
  // The stream blocks again as any other: the file is read whole.
  EXPECT_EQ(fcntl(fileno(read), F_GETFL) & O_NONBLOCK, 0);
  fclose(read);
}

}  // namespace
