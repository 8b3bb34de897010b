// Runs the game's own frame loop in-process, from the start-up logos on,
// with both pads scripted through their joysticks (the keyboard stays
// silent), so that two players can press different keys. A hook before each
// frame may force a battle's outcome the way the battle tests do: a fixed
// life loss at a fixed battle frame.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/game.h"
#include "battle/arcade_rules.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/audio.h"
#include "core/datafiles.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "core/shell.h"
#include "core/transition.h"
#include "kit/kit_internal.h"
#include "kit/luna.h"
#include "tests/standin_home.h"

namespace road {

// The word each pad's joystick gives now.
inline PadWord gWord[2] = {0, 0};

inline void NoUpdate() {}
inline int32_t Active() { return 1; }
inline int32_t Joystick(int32_t pad, LunaJoystickState* s) {
  *s = {};
  if (pad < 0 || pad > 1) return 0;
  const PadWord w = gWord[pad];
  if (w & PAD_UP) s->y = -65535;
  if (w & PAD_DOWN) s->y = 65535;
  if (w & PAD_LEFT) s->x = -65535;
  if (w & PAD_RIGHT) s->x = 65535;
  static constexpr u16 kBits[7] = {PAD_SHOT, PAD_SUB, PAD_DASH, PAD_HYPER, PAD_ALT, PAD_SPECIAL, PAD_PAUSE};
  for (i32 i = 0; i < 7; ++i) s->buttons[i] = (w & kBits[i]) ? 1 : 0;
  return 1;
}
inline int16_t NoKey(uint32_t) { return 0; }

struct Visit {
  i32 scene;
  std::vector<i32> states;
};

class Road : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/velkyra-road-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = new std::filesystem::path(pattern);
    ASSERT_TRUE(standin_home::Provide(*home_));
    setenv("VELKYRA_HOME", home_->c_str(), 1);
    setenv("VELKYRA_VIDEO", "null", 1);
    setenv("VELKYRA_AUDIO", "null", 1);
    setenv("VELKYRA_FAST", "1", 1);
    ASSERT_TRUE(LunaStartForTests());
    SetupGameShell();
  }
  static void TearDownTestSuite() {
    ReleaseSoundEffects();
    ReleaseBgm();
    LunaShutdownForTests();
    std::filesystem::remove_all(*home_);
    delete home_;
  }

  // Every road starts as the program does on a fresh folder, but for the
  // files a test wrote before calling Start.
  void SetUp() override {
    std::filesystem::remove_all(*home_ / "replay");
    std::filesystem::create_directories(*home_ / "replay");
    for (const char* f : {"config.dat", "system.dat", "ranking.dat"}) std::filesystem::remove(*home_ / f);
    saved_ = gPadDevices;
  }
  void TearDown() override { gPadDevices = saved_; }

  void Start() {
    LoadConfig();
    for (i32 p = 0; p < 2; ++p)
      for (i32 i = 0; i < 7; ++i) gConfig.pads[p].buttons[i] = static_cast<u32>(i);
    gPadDevices = {NoUpdate, Active, Joystick, NoKey};
    gWord[0] = gWord[1] = 0;
    SeedRandom(0);
    LoadSystemData();
    ReleaseSoundEffects();
    LoadSoundEffects();
    WireGame();
    gTitleEntry = -1;
    gReturnToReplays = 0;
    gReplayIndex = 0;
    gLastCharacter[0] = 1;
    gLastCharacter[1] = 2;
    gLastStage = 1;
    gPlayback = 0;
    gDifficulty = 0;
    gGameMode = MODE_PRACTICE;
    gTransition = TransitionState{};
    gScene = SCENE_LOGOS;
    gSceneInit = 1;
    visits_.clear();
  }

  // One pass of the loop, the hook first.
  void Frame() {
    if (hook_) hook_();
    RunSceneFrame();
    const i32 state = CurrentSceneState();
    if (visits_.empty() || visits_.back().scene != gScene) visits_.push_back({gScene, {}});
    std::vector<i32>& states = visits_.back().states;
    if (!gSceneInit && (states.empty() || states.back() != state)) states.push_back(state);
    ++frames_;
  }
  // Passes until the scene and its state are as asked (as the trace would
  // show them after a pass); false when the budget runs out first.
  bool RunUntil(i32 scene, i32 state, i32 budget = 20000) {
    for (i32 i = 0; i < budget; ++i) {
      if (gScene == scene && !gSceneInit && CurrentSceneState() == state) return true;
      Frame();
    }
    return gScene == scene && !gSceneInit && CurrentSceneState() == state;
  }
  // The words held for one pass, then one pass with nothing held.
  void Press(PadWord p1, PadWord p2 = 0) {
    gWord[0] = p1;
    gWord[1] = p2;
    Frame();
    gWord[0] = gWord[1] = 0;
    Frame();
  }
  // Waits for the scene state, lets `delay` passes go by, then presses.
  void PressWhen(i32 scene, i32 state, PadWord p1, PadWord p2 = 0, i32 delay = 3, i32 budget = 20000) {
    ASSERT_TRUE(RunUntil(scene, state, budget)) << "never reached scene " << scene << " state " << state
                                                << " (now scene " << gScene << " state " << CurrentSceneState() << ")";
    for (i32 i = 0; i < delay; ++i) Frame();
    Press(p1, p2);
  }
  // From now on, knocks `loser` out at battle frame `at` of every battle.
  void ForceLoser(i32 loser, i32 at = 300) {
    hook_ = [loser, at] {
      if (gScene == SCENE_BATTLE && !gSceneInit && gBattleFrame == at && gPlayers[loser].state != PSTATE_DOWN)
        gPlayers[loser].life = 0;
    };
  }
  // Logos skipped, the title's opening cut: the main menu.
  void ToMainMenu() {
    PressWhen(SCENE_LOGOS, 10, PAD_SHOT);
    PressWhen(SCENE_LOGOS, 30, PAD_SHOT);
    PressWhen(SCENE_TITLE, 5, PAD_SHOT);
    ASSERT_TRUE(RunUntil(SCENE_TITLE, 10));
  }
  std::vector<char> ReadFile(const char* name) const {
    std::ifstream in(*home_ / name, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void WriteFile(const char* name, const void* data, size_t size) const {
    std::ofstream(*home_ / name, std::ios::binary).write(static_cast<const char*>(data), std::streamsize(size));
  }
  // The scenes visited since Start, one entry a visit.
  std::vector<i32> Scenes() const {
    std::vector<i32> out;
    for (const Visit& v : visits_) out.push_back(v.scene);
    return out;
  }

  static std::filesystem::path* home_;
  std::function<void()> hook_;
  std::vector<Visit> visits_;
  long frames_ = 0;
  PadDevices saved_{};
};
inline std::filesystem::path* Road::home_ = nullptr;

}  // namespace road
