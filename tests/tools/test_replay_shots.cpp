// velkyra-replay --shots: a replay played through the OpenGL backend writes
// a screenshot every N frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/replay.h"
#include "tests/standin_home.h"

namespace fs = std::filesystem;

TEST(ReplayShots, EveryNthFrameIsWrittenAsABitmap) {
  const fs::path home = fs::temp_directory_path() / ("velkyra-shots-" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  ASSERT_TRUE(standin_home::Provide(home));

  // Two players standing still for 450 frames in a versus battle on stage 0.
  const i32 chars[2] = {CHAR_MIRELA, CHAR_TOVA}, colours[2] = {0, 0};
  BeginReplayRecording(chars, colours, STAGE_SKY, MODE_VERSUS, DIFFICULTY_NORMAL, 0);
  for (int f = 0; f < 450; ++f) {
    gReplay.words[0].push_back(f >= 250 && f < 300 ? 0x8 : 0);  // player 1 walks right a while
    gReplay.words[1].push_back(0);
  }
  const fs::path file = home / "still.rpl";
  ASSERT_TRUE(WriteReplayFile(file.c_str(), false, 0, 0, 0));

  const fs::path shots = home / "shots";
  const std::string cmd = "env VELKYRA_HOME='" + home.string() +
                          "' SDL_AUDIODRIVER=dummy '" VELKYRA_BIN_DIR "/velkyra-replay' '" + file.string() +
                          "' --shots '" + shots.string() + "' --every 150 --frames 450 >'" +
                          (home / "out.txt").string() + "' 2>&1";
  ASSERT_EQ(system(cmd.c_str()), 0);

  bool anyLight = false;
  for (int n : {150, 300, 450}) {
    char name[32];
    snprintf(name, sizeof name, "shot%06d.bmp", n);
    const fs::path shot = shots / name;
    ASSERT_TRUE(fs::exists(shot)) << name;
    ASSERT_EQ(fs::file_size(shot), 54u + 640 * 480 * 3);
    std::ifstream in(shot, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t i = 54; i < bytes.size() && !anyLight; ++i)
      if (static_cast<unsigned char>(bytes[i]) > 64) anyLight = true;
  }
  std::ifstream log(home / "out.txt");
  const std::string out((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  fs::remove_all(home);
  // Without any OpenGL the kit falls back to the null backend: black frames.
  if (out.find("no OpenGL") != std::string::npos) GTEST_SKIP() << "no OpenGL here";
  EXPECT_TRUE(anyLight) << "every shot is black";
}
