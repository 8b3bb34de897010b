// The battle's drawing step and the pictures it loads.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/battle_scene.h"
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

// Float to int toward zero. Values beyond ten million pixels (a zero camera
// width, a runaway object) are held there and NaN gives 0, so neither the
// conversion nor the rectangle arithmetic after it can overflow.
inline i32 TruncToInt(f32 v) {
  if (v != v) return 0;
  if (v <= -1.0e7f) return -10000000;
  if (v >= 1.0e7f) return 10000000;
  return static_cast<i32>(v);
}

// Truncation toward zero for drawers that skip what no int can hold: false
// for NaN and values beyond ten million pixels.
inline bool TruncInt(f32 v, i32* out) {
  if (!(v > -1.0e7f && v < 1.0e7f)) return false;
  *out = static_cast<i32>(v);
  return true;
}

// Screen x and y of a world point, truncated.
inline i32 WorldToScreenX(f32 x) {
  const f32 inv = 1.0f / gBattleCamera.width;
  return TruncToInt((x - gBattleCamera.centreX) * inv * 640.0f + 320.0f);
}
inline i32 WorldToScreenY(f32 y) {
  return TruncToInt(240.0f - (y - gBattleCamera.centreY) / gBattleCamera.height * 480.0f);
}
// Half the screen pixels per world unit.
inline f32 BattleZoom() { return (1.0f / gBattleCamera.width) * 320.0f; }

void DrawBullets();
void DrawHeavyBullets();
void DrawEffects();
void DrawBattleHud();
void DrawStage(i32 stage);
void UpdateBattleCamera();
void SetStageCamera();

// Animation phases of the stage backgrounds, never reset.
extern f32 gStagePhaseA, gStagePhaseB, gStageScrollA, gStageScrollB;
// Pulse phases of the HUD, per player, never reset.
extern f64 gHudStockPhase[2];
extern f32 gHudReadyPhase[2];
