// The battle's drawing step in its fixed order. The camera, the stage, the
// HUD and most object drawings are not here yet; what is drawn includes all
// that the battle's course depends on (flashes age, the announcement
// advances, the transition runs).
#include "battle/battle_draw.h"

#include <cmath>
#include <cstdio>

#include "battle/announcement.h"
#include "battle/battle_scene.h"
#include "battle/hit_areas.h"
#include "battle/pause_menu.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/net.h"
#include "core/transition.h"
#include "fighters/fighters.h"

FrameSet gBodyFrames[2];
FrameSet gActionFrames[2];
LunaTexture* gItemTexture[2] = {};
LunaTexture* gRingTexture[2] = {};
StageObjects gStageObjects;

namespace {
struct FighterPictures {
  i32 bodyCount;
  const char* actionShort;  // "act_sw0%d", or null
  const char* actionLong;
  i32 actionCount;
  f32 actionSize;
};
// Index = Character.
constexpr FighterPictures kFighterPictures[9] = {
    {0, nullptr, nullptr, 0, 0.0f},
    {59, "act_sw0%d", "act_sw%d", 21, 100.0f},
    {59, "act_np0%d", "act_np%d", 4, 80.0f},
    {40, "act_wp0%d", "act_wp%d", 8, 80.0f},
    {53, nullptr, nullptr, 0, 0.0f},
    {49, nullptr, nullptr, 0, 0.0f},
    {45, nullptr, nullptr, 0, 0.0f},
    {74, nullptr, nullptr, 0, 0.0f},
    {57, "act_gn0%d", "act_gn%d", 20, 80.0f},
};

void LoadSeries(FrameSet& set, const char* pack, const char* shortFormat, const char* longFormat,
                i32 count, f32 size) {
  for (i32 i = 0; i < count; ++i) {
    char entry[32];
    snprintf(entry, sizeof entry, i < 10 ? shortFormat : longFormat, i);
    LunaTexture* picture = LunaCreateTextureFromPack(pack, entry, 1);
    set.pictures.push_back(picture);
    LunaModel* sprite = LunaCreatePlaneXY(size, size, 2, 2, 1.0f);
    if (sprite) {
      sprite->SetTexture(0, picture, -1, -1);
      sprite->SetLightingMode(LUNA_LIGHTING_NONE, -1);
      sprite->BuildShader(-1);
    }
    set.sprites.push_back(sprite);
  }
}

template <class T>
void ReleaseAll(std::vector<T*>& list) {
  for (T*& object : list) {
    if (object) object->Release();
    object = nullptr;
  }
  std::vector<T*>().swap(list);
}

template <class T>
void ReleaseOne(T*& object) {
  if (object) object->Release();
  object = nullptr;
}
}  // namespace

void LoadFighterFrames(i32 p) {
  if (p < 0 || p > 1) return;
  const i32 id = gPlayers[p].charId;
  if (id < 1 || id > 8) return;
  char pack[32];
  snprintf(pack, sizeof pack, "gf\\mdl_%d%d.dat", id, gPlayers[p].colour == 0 ? 1 : 2);
  const FighterPictures& row = kFighterPictures[id];
  LoadSeries(gBodyFrames[p], pack, "mdl0%d", "mdl%d", row.bodyCount, 40.0f);
  if (row.actionShort)
    LoadSeries(gActionFrames[p], pack, row.actionShort, row.actionLong, row.actionCount, row.actionSize);
  gItemTexture[p] = LunaCreateTextureFromPack(pack, "item", 1);
  gRingTexture[p] = LunaCreateTextureFromPack(pack, "ring", 1);
}

void ReleaseFighterFrames() {
  for (i32 p = 0; p < 2; ++p) {
    ReleaseOne(gItemTexture[p]);
    ReleaseOne(gRingTexture[p]);
    ReleaseAll(gBodyFrames[p].pictures);
    ReleaseAll(gBodyFrames[p].sprites);
    ReleaseAll(gActionFrames[p].pictures);
    ReleaseAll(gActionFrames[p].sprites);
  }
}

// Only stage 7's star field so far: its random draws belong to the
// generator's sequence before the battle's seed is set.
void LoadStage(i32 stage) {
  if (stage != 7) return;
  gStageObjects.stars.clear();
  for (i32 i = 0; i < 200; ++i) {
    const f32 a = RandomFloat(-2.3561945f, -0.7853982f);
    const f32 b = RandomFloat(0.1f, 1.5f);
    StageStar s;
    s.x = static_cast<f32>(std::cos(static_cast<double>(a))) * 200.0f;
    s.y = static_cast<f32>(std::sin(static_cast<double>(b))) * 300.0f;
    s.z = 350.0f;
    gStageObjects.stars.push_back(s);
  }
}

void ReleaseStage() {
  ReleaseAll(gStageObjects.pictures);
  ReleaseAll(gStageObjects.models);
}

void DrawBattleScene() {
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  LunaSetRenderState(D3DRS_ZWRITEENABLE, 1);
  LunaSetRenderState(D3DRS_FOGENABLE, 0);
  if (LunaBeginScene()) {
    LunaClearScreen(0xFF111111);
    LunaClearDepth(1.0f);
    LunaEndScene();
  }
  LunaSetRenderState(D3DRS_ZWRITEENABLE, 0);
  LunaSetRenderState(D3DRS_ZENABLE, 0);
  if (LunaBeginScene()) {
    DrawScreenFlashes();
    DrawFighter(0);
    DrawFighter(1);
    DrawSatellites(0);
    DrawSatellites(1);
    DrawSparks();
    DrawHitAreas();
    DrawAnnouncement();
    DrawPauseMenu();
    if (gGameMode == MODE_NETWORK && !gLinkUp && gBattleTextures[0]) {
      LunaRect dst, src;
      SetRect(&src, 150, 455, 389, 484);
      SetRect(&dst, 200, 225, 440, 255);
      gBattleTextures[0]->Draw(&dst, 0.0f, &src, 0xFFFFFFFF, LUNA_BLEND_ALPHA);
    }
    DrawTransition();
    LunaEndScene();
  }
  LunaPresent();
}
