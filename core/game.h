// Scene-level enumerations and globals shared by every subsystem.
#pragma once

#include "core/types.h"
#include "kit/luna.h"

enum Scene : i32 {
  SCENE_BATTLE = 1,
  SCENE_TITLE = 3,
  SCENE_SELECT = 4,
  SCENE_RESULT = 11,
  SCENE_LOGOS = 12,
  SCENE_ANIMATION = 13,
  SCENE_GALLERY = 14,
  SCENE_VERSUS = 15,
  SCENE_STAFF_ROLL = 16,
};

enum GameMode : i32 {
  MODE_PRACTICE = 0,
  MODE_VERSUS = 1,
  MODE_VS_CPU = 2,
  MODE_NETWORK = 3,
  MODE_ARCADE = 4,
  MODE_EXTRA = 6,
};

enum Difficulty : i32 {
  DIFFICULTY_EASY = 0,
  DIFFICULTY_NORMAL = 1,
  DIFFICULTY_HARD = 2,
};

enum Character : i32 {
  CHAR_NONE = 0,
  CHAR_MIRELA = 1,
  CHAR_TOVA = 2,
  CHAR_EKU = 3,
  CHAR_ROSALI = 4,
  CHAR_PIM = 5,
  CHAR_VESSA = 6,
  CHAR_NYLA = 7,
  CHAR_QUIN = 8,
};
// Fighter ids run from 1 to the roster's size.
constexpr i32 kFighterCount = CHAR_QUIN;

enum Stage : i32 {
  STAGE_SKY = 0,
  STAGE_FOREST = 1,
  STAGE_POOL = 2,
  STAGE_LAND = 3,
  STAGE_CLOUDS = 4,
  STAGE_MODEL = 5,
  STAGE_WALL = 6,
  STAGE_MOON = 7,
  STAGE_SEAL = 8,
};

extern i32 gScene;
extern u8 gSceneInit;
extern i32 gGameMode;
extern i32 gDifficulty;
extern i32 gTitleEntry;
extern i32 gReturnToReplays;
// [0] is player 1's remembered fighter; the select screens also remember player 2's in [1].
extern i32 gLastCharacter[2];
extern i32 gLastStage;
extern i32 gReplayIndex;
extern i32 gScreenshotCount;
extern LunaSurface* gDepthSurface;
extern LunaTexture* gBlackTexture;
extern LunaCamera* gCamera3D;
