// The battle's drawing step and the pictures it loads.
#pragma once

#include <vector>

#include "core/types.h"
#include "kit/luna.h"

struct FrameSet {
  std::vector<LunaTexture*> pictures;
  std::vector<LunaModel*> sprites;
};

extern FrameSet gBodyFrames[2];
extern FrameSet gActionFrames[2];
extern LunaTexture* gItemTexture[2];
extern LunaTexture* gRingTexture[2];

struct StageStar {
  f32 x, y, z;
};

struct StageObjects {
  std::vector<LunaTexture*> pictures;
  std::vector<LunaModel*> models;
  std::vector<StageStar> stars;
};

extern StageObjects gStageObjects;

void LoadFighterFrames(i32 p);
// Releases both players' fighter pictures and sprites.
void ReleaseFighterFrames();
void LoadStage(i32 stage);
void ReleaseStage();
void DrawBattleScene();
