// In-process fixture for the front-end scene tests: the kit in null mode
// over a stand-in data set, the sound effects loaded (null audio records
// what plays), key states set by hand, draw calls read from the draw log.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/game.h"
#include "core/audio.h"
#include "core/datafiles.h"
#include "core/game.h"
#include "core/pad.h"
#include "core/transition.h"
#include "kit/kit_internal.h"
#include "kit/luna.h"
#include "tests/standin_home.h"

namespace frontend_test {

class SceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/velkyra-frontend-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = new std::filesystem::path(pattern);
    ASSERT_TRUE(standin_home::Provide(*home_));
    std::filesystem::create_directories(*home_ / "replay");
    setenv("VELKYRA_HOME", home_->c_str(), 1);
    setenv("VELKYRA_VIDEO", "null", 1);
    setenv("VELKYRA_AUDIO", "null", 1);
    setenv("VELKYRA_FAST", "1", 1);
    ASSERT_TRUE(LunaStartForTests());
    WireGame();  // the screens show the fighters' rows
    gConfig = ConfigData{};
    LoadSoundEffects();
    gBlackTexture = LunaCreateTextureFromPack("gf\\system.dat", "black", 1, nullptr);
    gCamera3D = LunaCreateCamera();
    LunaEnableDrawLog(true);
  }
  static void TearDownTestSuite() {
    ReleaseSoundEffects();
    ReleaseBgm();
    LunaShutdownForTests();
    std::filesystem::remove_all(*home_);
    delete home_;
  }
  void SetUp() override {
    gTransition = TransitionState{};
    Release();
    Sounds();
  }

  // Player p's keys this frame: the listed ones pressed, all others up.
  static void Keys(std::initializer_list<i32> pressed, i32 p = 0) {
    for (i32 k = 0; k < PAD_KEY_COUNT; ++k) gPadStates[p][k] = KEYSTATE_UP;
    for (i32 k : pressed) gPadStates[p][k] = KEYSTATE_PRESSED;
  }
  static void Release() {
    Keys({}, 0);
    Keys({}, 1);
  }
  // Entry names of the effects started since the last call, in order.
  static std::vector<std::string> Sounds() {
    ResetSoundEffectFlags();
    LunaWaitSound();
    std::vector<std::string> played;
    for (const LunaSoundRecord& r : LunaGetSoundLog())
      if (r.op == LunaSoundRecord::PLAY) played.push_back(r.entry);
    LunaClearSoundLog();
    return played;
  }
  static std::string Se(i32 n) { return kSoundEffects[n].entry; }

  // The draw records of one call of a drawing function.
  template <typename F>
  static std::vector<LunaDrawRecord> DrawLog(F draw) {
    LunaClearDrawLog();
    draw();
    return LunaGetLastFrameDrawLog();
  }
  static std::vector<LunaDrawRecord> Named(const std::vector<LunaDrawRecord>& log, const std::string& picture) {
    std::vector<LunaDrawRecord> out;
    for (const LunaDrawRecord& r : log)
      if (r.picture == picture) out.push_back(r);
    return out;
  }
  static bool SameRect(const LunaRect& r, i32 l, i32 t, i32 rr, i32 b) {
    return r.left == l && r.top == t && r.right == rr && r.bottom == b;
  }
  static std::filesystem::path* home_;
};
inline std::filesystem::path* SceneTest::home_ = nullptr;

}  // namespace frontend_test
