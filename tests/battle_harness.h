// Drives battles in-process for the battle tests: the kit in null mode,
// scripted pads in place of the devices, one scene pass per step.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/game.h"
#include "battle/battle_draw.h"
#include "battle/battle_end.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/datafiles.h"
#include "core/game.h"
#include "core/pad.h"
#include "core/replay.h"
#include "core/transition.h"
#include "battle/arcade_rules.h"
#include "kit/kit_internal.h"
#include "kit/luna.h"

namespace harness {

// The word each pad's device gives now; the keyboard stays silent.
inline PadWord gDeviceWord[2] = {0, 0};

inline void NoUpdate() {}
inline int32_t Active() { return 1; }
inline int32_t Joystick(int32_t pad, LunaJoystickState* s) {
  *s = {};
  if (pad < 0 || pad > 1) return 0;
  const PadWord w = gDeviceWord[pad];
  if (w & PAD_UP) s->y = -65535;
  if (w & PAD_DOWN) s->y = 65535;
  if (w & PAD_LEFT) s->x = -65535;
  if (w & PAD_RIGHT) s->x = 65535;
  static constexpr u16 kBits[7] = {PAD_SHOT, PAD_SUB, PAD_DASH, PAD_HYPER, PAD_ALT, PAD_SPECIAL, PAD_PAUSE};
  for (i32 i = 0; i < 7; ++i) s->buttons[i] = (w & kBits[i]) ? 1 : 0;
  return 1;
}
inline int16_t NoKey(uint32_t) { return 0; }

class BattleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/velkyra-battle-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = new std::filesystem::path(pattern);
    setenv("VELKYRA_HOME", home_->c_str(), 1);
    setenv("VELKYRA_VIDEO", "null", 1);
    setenv("VELKYRA_AUDIO", "null", 1);
    setenv("VELKYRA_FAST", "1", 1);
    ASSERT_TRUE(LunaStartForTests());
  }
  static void TearDownTestSuite() {
    LunaShutdownForTests();
    std::filesystem::remove_all(*home_);
    delete home_;
  }

  void SetUp() override {
    saved_ = gPadDevices;
    gPadDevices = {NoUpdate, Active, Joystick, NoKey};
    gDeviceWord[0] = gDeviceWord[1] = 0;
    SetDefaultConfig(&gConfig);
    gConfig.soundOff = 1;
    for (i32 p = 0; p < 2; ++p)
      for (i32 i = 0; i < 7; ++i) gConfig.pads[p].buttons[i] = static_cast<u32>(i);
    SetDefaultSystemData(&gSystemData);
    WireGame();
    ResetBattleState();
    gTransition.busy = 0;
    gPlayback = 0;
    gDifficulty = DIFFICULTY_NORMAL;
    gWinCount[0] = gWinCount[1] = 0;
    gArcadeRun.score = 0;
    gArcadeRun.grades.clear();
    gArcadeStage = 0;
  }
  void TearDown() override {
    Abandon();
    gPadDevices = saved_;
  }

  // A test may leave a battle unfinished: free what its start made, as its
  // end would have.
  static void Abandon() { ReleaseBattleAssets(); }
  static void Start(i32 mode, i32 c1, i32 c2, i32 stage, i32 col1 = 0, i32 col2 = 0) {
    Abandon();
    gGameMode = mode;
    gPlayers[0].charId = c1;
    gPlayers[1].charId = c2;
    gPlayers[0].colour = col1;
    gPlayers[1].colour = col2;
    gStage = stage;
    gScene = SCENE_BATTLE;
    gSceneInit = 1;
  }
  // One loop pass of the battle scene; false once the scene was left.
  static bool Step() {
    RunSceneFrame();
    return gScene == SCENE_BATTLE && !gSceneInit;
  }
  // Steps until the battle frame counter reaches frame (or the battle ends).
  static void RunTo(i32 frame) {
    for (i32 guard = 0; guard < 100000 && (gSceneInit || gBattleFrame < frame); ++guard)
      if (!Step()) return;
  }
  // Steps until the scene is left; the number of passes.
  static i32 RunToEnd(i32 maxPasses = 30000) {
    i32 n = 0;
    while (n < maxPasses) {
      ++n;
      if (!Step()) break;
    }
    return n;
  }

  static std::filesystem::path* home_;
  PadDevices saved_{};
};
inline std::filesystem::path* BattleTest::home_ = nullptr;

}  // namespace harness
