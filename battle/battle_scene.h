// The battle scene: its globals, its start and its frame.
#pragma once

#include "core/types.h"
#include "kit/luna.h"

struct ReplayHeader;

// How a decided battle is left.
enum MatchExit : i32 {
  EXIT_RESULT = 0,
  EXIT_RETRY = 10,
  EXIT_SELECT = 20,
  EXIT_TITLE = 30,
};

// The battle's world view (see the battle drawing).
struct BattleCamera {
  f32 width;
  f32 height;
  f32 centreX;
  f32 centreY;
};
static_assert(sizeof(BattleCamera) == 16);

extern i32 gBattleFrame;
extern i32 gCountdown;
extern i32 gTimeLeft;  // 100 means no limit
extern u8 gBattleOver;
extern i32 gMatchExit;  // MatchExit
extern f32 gZoom;
extern i32 gStage;  // Stage
extern i32 gPlayback;
extern i32 gWinner;
extern i32 gPaused;
// By BattleTexture slot (battle/battle_textures.h).
extern LunaTexture* gBattleTextures[5];
extern LunaTexture* gBattleTarget;
extern BattleCamera gBattleCamera;

// Frames of the start countdown and the time-limit tick.
constexpr i32 kCountdownFrames = 200;
constexpr i32 kFramesPerSecondTick = 80;
constexpr i32 kNoTimeLimit = 100;
// The time limit's seconds and every fighter's life at battle start.
constexpr i32 kTimeLimit = 99;
constexpr i32 kStartLife = 6000;

// Both players as a battle starts them (fighter and colour kept, no
// satellites), every object list and flash empty, the countdown, zoom, end,
// pause and camera of a battle's first frame. The battle start runs it, and
// so does every harness that stands a battle up without the scene: a new
// piece of battle state is reset here, once.
void ResetBattleState();
// The battle's scene: its start (gSceneInit) and one pass.
void InitBattleScene();
void BattleSceneFrame();

// The battle of a replay next: playback on, the mode (a network battle plays
// back as two players on one machine), difficulty, fighters, colours and
// stage from its header, and the battle scene to start. The seed and the pad
// words are read from gReplay as the battle runs.
void StartPlayback(const ReplayHeader& header);
// Frees what a battle start made (the battle's pictures and target, the
// fighters' frames, the stage): the battle's end, and whoever leaves a
// battle unfinished.
void ReleaseBattleAssets();

// True from the first battle start of the run on (the trace reports the
// battle's frame and state hash from then on).
extern bool gBattleStarted;

// 64-bit hash of everything the battle keeps: both player records with their
// satellites, every object list and the random generator's state.
u64 BattleStateHash();
// What the trace shows of the battle: false before the first battle start.
bool BattleTraceState(i32* battleFrame, u64* hash);
