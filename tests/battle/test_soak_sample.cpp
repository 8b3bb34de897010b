// A bounded sample of the all-pairs soak (velkyra-soak): each battle, a full
// timed one of player 1's seeded pads against the computer, runs twice and
// plays back from its replay with the same state hash on every frame. The
// whole set is the tool's own run (see tools/soak/main.cpp).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

TEST(SoakSample, EveryBattleIsTheSameThreeTimes) {
  const fs::path home = fs::temp_directory_path() / ("velkyra-soak-sample-" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  const std::string cmd = "'" VELKYRA_BIN_DIR "/velkyra-soak' --sample 8 --seed 20 --jobs 2 --home '" + home.string() +
                          "' 2>&1";
  FILE* out = popen(cmd.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::vector<std::string> lines;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, out)) lines.push_back(buffer);
  const int status = pclose(out);
  std::string all;
  for (const std::string& l : lines) all += l;
  ASSERT_TRUE(WIFEXITED(status)) << all;
  EXPECT_EQ(WEXITSTATUS(status), 0) << all;
  // Eight battles of eight different pairings or difficulties, each ended
  // and agreeing with itself.
  std::set<std::string> battles;
  for (const std::string& l : lines) {
    std::istringstream words(l);
    std::string a, b, difficultyWord, difficulty;
    if (!(words >> a >> b >> difficultyWord >> difficulty) || difficultyWord != "difficulty") continue;
    battles.insert(a + " " + b + " " + difficulty);
    EXPECT_NE(l.find(" same"), std::string::npos) << l;
  }
  EXPECT_EQ(battles.size(), 8u) << all;
  if (!HasFailure()) fs::remove_all(home);
}
