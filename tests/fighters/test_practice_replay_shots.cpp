// Eku, Vessa and Tova through the OpenGL backend with the stand-in data: a
// practice replay of each pressing her attacks, shot every 10 frames into
// the artifacts folder (shots_<fighter>/) for people to look at.
// Test labels: long
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/pad.h"
#include "core/replay.h"
#include "tests/standin_home.h"

namespace fs = std::filesystem;

namespace {

struct Press {
  i32 frame;
  PadWord word;
  i32 frames;  // how long it is held
};

// Shot, sub attack, the 1.0 special, the 3.0 special and a dash; practice
// fills the gauge.
const Press kPresses[] = {
    {230, PAD_SHOT, 1},          {300, PAD_SUB, 30}, {400, PAD_HYPER, 1}, {520, PAD_HYPER | PAD_SUB | PAD_SHOT, 1},
    {680, PAD_DASH | PAD_UP, 6},
};

bool AnyLight(const fs::path& shot) {
  std::ifstream in(shot, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (size_t i = 54; i < bytes.size(); ++i)
    if (static_cast<unsigned char>(bytes[i]) > 64) return true;
  return false;
}

class FighterShots : public ::testing::TestWithParam<i32> {};

TEST_P(FighterShots, APracticeReplayIsShotThroughOpenGl) {
  const i32 fighter = GetParam();
  const fs::path home = fs::temp_directory_path() / ("velkyra-fshots-" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  ASSERT_TRUE(standin_home::Provide(home));

  const i32 chars[2] = {fighter, CHAR_MIRELA}, colours[2] = {0, 1};
  BeginReplayRecording(chars, colours, STAGE_SKY, MODE_PRACTICE, DIFFICULTY_NORMAL, 0);
  for (i32 f = 0; f < 800; ++f) {
    PadWord w = 0;
    for (const Press& p : kPresses)
      if (f >= p.frame && f < p.frame + p.frames) w = p.word;
    gReplay.words[0].push_back(w);
    gReplay.words[1].push_back(0);
  }
  const fs::path file = home / "shots.rpl";
  ASSERT_TRUE(WriteReplayFile(file.c_str(), false, 0, 0, 0));

  const fs::path shots = fs::path(VELKYRA_ARTIFACTS) / ("shots_" + std::to_string(fighter));
  fs::remove_all(shots);
  fs::create_directories(shots);
  const std::string cmd = "env VELKYRA_HOME='" + home.string() +
                          "' SDL_AUDIODRIVER=dummy '" VELKYRA_BIN_DIR "/velkyra-replay' '" + file.string() +
                          "' --shots '" + shots.string() + "' --every 10 --frames 800 >'" +
                          (home / "out.txt").string() + "' 2>&1";
  ASSERT_EQ(system(cmd.c_str()), 0);
  std::ifstream log(home / "out.txt");
  const std::string out((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  fs::remove_all(home);
  i32 written = 0, light = 0;
  for (const auto& e : fs::directory_iterator(shots)) {
    ++written;
    if (AnyLight(e.path())) ++light;
  }
  EXPECT_EQ(written, 80);
  if (out.find("no OpenGL") != std::string::npos) GTEST_SKIP() << "no OpenGL here";
  EXPECT_EQ(light, written);
}

INSTANTIATE_TEST_SUITE_P(EkuVessaTova, FighterShots, ::testing::Values(CHAR_EKU, CHAR_VESSA, CHAR_TOVA));

}  // namespace
