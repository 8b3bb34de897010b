// The battle's drawing step in its fixed order, the battle camera and the
// fighters' picture sets. Drawing changes the battle's course in three
// places only: flashes age, the announcement advances, the transition runs.
// With nothing shown (LunaDrawingSeen) those still run, as do the camera and
// the pulses and phases of the display and stage; drawing that only makes
// pixels is skipped.
#include "battle/battle_draw.h"

#include <cmath>
#include <cstdio>

#include "battle/announcement.h"
#include "battle/battle_scene.h"
#include "battle/fighter.h"
#include "battle/battle_textures.h"
#include "battle/hit_areas.h"
#include "battle/pause_menu.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/draw_cells.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/net.h"
#include "core/transition.h"

FrameSet gBodyFrames[2];
FrameSet gActionFrames[2];
LunaTexture* gItemTexture[2] = {};
LunaTexture* gRingTexture[2] = {};
StageObjects gStageObjects;
// Stops the build if the texture array and its enum get out of step.
static_assert(sizeof gBattleTextures / sizeof gBattleTextures[0] == BATTLE_TEXTURE_COUNT);

namespace {
// Appends to the set without clearing it, so an earlier series must be released first or the new
// frames land behind the old ones. A picture or sprite that could not be made is still stored as
// null, which keeps both lists on the same index.
void LoadSeries(FrameSet& set, const char* pack, const char* shortFormat, const char* longFormat, i32 count, f32 size) {
  for (i32 i = 0; i < count; ++i) {
    char entry[32];
    // Two formats pad the number: with "mdl0%d" and "mdl%d", frame 7 is mdl07 and frame 12 is
    // mdl12.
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
  // Swapping with an empty vector also gives back the memory, which clear() would keep.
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
  // Fighter 3 with colour 0 reads mdl_31.dat, with any other colour mdl_32.dat.
  snprintf(pack, sizeof pack, "gf\\mdl_%d%d.dat", id, gPlayers[p].colour == 0 ? 1 : 2);
  const FighterPictures& row = FighterOf(id).pictures;
  LoadSeries(gBodyFrames[p], pack, "mdl0%d", "mdl%d", row.bodyCount, 40.0f);
  // A fighter without action formats keeps an empty action set.
  if (row.actionShort)
    LoadSeries(gActionFrames[p], pack, row.actionShort, row.actionLong, row.actionCount, row.actionSize);
  gItemTexture[p] = LunaCreateTextureFromPack(pack, "item", 1);
  gRingTexture[p] = LunaCreateTextureFromPack(pack, "ring", 1);
}

// Pointers are set to null and lists emptied, so a repeated call finds nothing left to release.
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


namespace {
// The shell makes gCamera3D at start-up; programs and tests that drive the
// battle without the shell still get a camera so the world is drawn.
LunaCamera* Camera3D() {
  static LunaCamera fallback;
  return gCamera3D ? gCamera3D : &fallback;
}
}  // namespace

void SetStageCamera() {
  LunaCamera* camera = Camera3D();
  // The background zooms more gently than the fighters' view: width 320 gives a field of 15, width
  // 640 only 20. The eye stays fixed, so the background does not follow the fighters. The width is
  // the one from the previous frame, because DrawBattleScene updates the battle camera later.
  const f32 fov = gBattleCamera.width * (1.0f / 320.0f) * 5.0f + 10.0f;
  camera->SetPerspective(fov, 1.0f, 1200.0f, 0.0f);
  camera->ResetTransform();
  LunaVector3 eye, target;
  eye.Set(0.0f, 0.0f, -10.0f);
  target.Set(0.0f, 0.0f, 0.0f);
  camera->LookAt(&eye, &target, nullptr);
  camera->UpdateView();
  camera->Apply();
}

void UpdateBattleCamera() {
  BattleCamera& c = gBattleCamera;
  const PlayerRecord& p1 = gPlayers[0];
  const PlayerRecord& p2 = gPlayers[1];
  const f32 mx = (p2.x + p1.x) * 0.5f;
  const f32 my = (p2.y + p1.y) * 0.5f;
  const f32 dx = p1.x - p2.x;
  const f32 dy = p1.y - p2.y;
  const f32 d = std::sqrt(dx * dx + dy * dy);
  // The view widens with the distance between the players. The minimum of 320 holds up to a
  // distance of about 217; gZoom is applied after it and can go below it.
  f32 t = d * 250.0f * (1.0f / 170.0f);
  if (t < 320.0f) t = 320.0f;
  t = t * gZoom;
  if (!gPaused) {
    // Widening is immediate so that separating players stay in view; narrowing is limited to 5
    // units a frame.
    if (t + 5.0f < c.width)
      c.width = c.width - 5.0f;
    else
      c.width = t;
    c.height = c.width * 3.0f * 0.25f;
    // The centre moves at most 4 units a frame at width 320. The step grows with the width, so the
    // speed on screen stays at 8 pixels a frame; a target closer than one step is taken directly.
    const f32 s = c.width * (1.0f / 320.0f) * 4.0f;
    if (mx + s < c.centreX)
      c.centreX = c.centreX - s;
    else if (mx - s > c.centreX)
      c.centreX = c.centreX + s;
    else
      c.centreX = mx;
    if (my + s < c.centreY)
      c.centreY = c.centreY - s;
    else if (my - s > c.centreY)
      c.centreY = c.centreY + s;
    else
      c.centreY = my;
    const f32 hw = c.width * 0.5f;
    // The eased centre may lag behind, so it is pulled until each player is inside the view: with
    // centre 0, half width 160 and a player at 200, it becomes 40. Player 2 is handled last and
    // wins if both cannot fit.
    if (c.centreX + hw < p1.x) c.centreX = p1.x - hw;
    if (c.centreX - hw > p1.x) c.centreX = p1.x + hw;
    if (c.centreX + hw < p2.x) c.centreX = p2.x - hw;
    if (c.centreX - hw > p2.x) c.centreX = p2.x + hw;
    const f32 hh = c.height * 0.5f;
    if (c.centreY + hh < p1.y) c.centreY = p1.y - hh;
    if (c.centreY - hh > p1.y) c.centreY = p1.y + hh;
    if (c.centreY + hh < p2.y) c.centreY = p2.y - hh;
    if (c.centreY - hh > p2.y) c.centreY = p2.y + hh;
  }
  // Runs while paused too, because SetStageCamera has put its perspective view on this same camera
  // earlier in the frame.
  LunaCamera* camera = Camera3D();
  camera->SetOrtho(c.width, c.height, 1.0f, 2000.0f);
  camera->ResetTransform();
  LunaVector3 eye, target;
  eye.Set(c.centreX, c.centreY, -100.0f);
  target.Set(c.centreX, c.centreY, 0.0f);
  camera->LookAt(&eye, &target, nullptr);
  camera->UpdateView();
  camera->Apply();
}

namespace {
void DrawArena() {
  LunaBegin2D(LUNA_BLEND_ADD);
  const i32 cx = WorldToScreenX(0.0f);
  const i32 cy = WorldToScreenY(0.0f);
  // The ring has a radius of 375 world units: at width 320 a unit is two pixels, giving 750.
  const i32 r = TruncToInt(320.0f * (1.0f / gBattleCamera.width) * 750.0f);
  LunaDrawCircle(cx, cy, r, 5, 72, 0xFF1155FF);
  LunaDrawCircle(cx, cy, r - 1, 5, 72, 0xFFDDDDFF);
  LunaDrawCircle(cx, cy, r - 2, 5, 72, 0xFF1155FF);
  LunaEnd2D();
}
}  // namespace

void DrawBattleScene() {
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  LunaSetRenderState(D3DRS_ZWRITEENABLE, 1);
  LunaSetRenderState(D3DRS_FOGENABLE, 0);
  // A negative invincibleTimer on either player turns on the afterimage for the whole screen.
  const bool afterimage = gPlayers[0].invincibleTimer < 0 || gPlayers[1].invincibleTimer < 0;
  if (LunaBeginScene()) {
    // The back buffer still holds the last presented frame: copy it before the clear.
    if (afterimage && gBattleTarget) {
      LunaRect src;
      SetRect(&src, 0, 0, 640, 480);
      gBattleTarget->CopyFromRenderTarget(0, 0, &src);
    }
    LunaClearScreen(0xFF111111);
    LunaClearDepth(1.0f);
    SetStageCamera();
    LunaSetRenderState(D3DRS_ZENABLE, 1);
    LunaSetRenderState(D3DRS_ZWRITEENABLE, 1);
    LunaSetRenderState(D3DRS_FOGENABLE, 1);
    DrawStage(gStage);
    LunaEndScene();
  }
  // With depth testing off, what is drawn later lies on top, so the order of the calls below is
  // the layering.
  LunaSetRenderState(D3DRS_ZWRITEENABLE, 0);
  LunaSetRenderState(D3DRS_ZENABLE, 0);
  if (LunaBeginScene()) {
    UpdateBattleCamera();
    DrawArena();
    DrawScreenFlashes();
    // Fighters and object lists change nothing as they draw: unseen, they are skipped.
    if (LunaDrawingSeen()) {
      DrawFighter(0);
      DrawFighter(1);
      for (i32 p = 0; p < 2; ++p)
        if (const auto draw = FighterOfPlayer(p).drawSatellites) draw(p);
      DrawEffects();
      DrawSparks();
      DrawHeavyBullets();
      DrawBullets();
      DrawHitAreas();
    }
    // Lays the copied last frame over the new one at alpha 200 of 255. That copy already contains
    // the overlay before it, so trails fade over several frames. The HUD and texts come afterwards
    // and are drawn on top.
    if (afterimage) DrawCellTurned(gBattleTarget, 0, 0, 640, 480, 0, 0, 640, 480, 0, 0xC8FFFFFF);
    DrawBattleHud();
    DrawAnnouncement();
    DrawPauseMenu();
    // Shown over the battle once a network game has lost its link.
    if (gGameMode == MODE_NETWORK && !gLinkUp)
      DrawCell(gBattleTextures[BATTLE_TEXTURE_SYSTEM], 200, 225, 440, 255, 150, 455, 389, 484, 0xFFFFFFFF);
    // Comes last so that it covers everything, the pause menu included.
    DrawTransition();
    LunaEndScene();
  }
  LunaPresent();
}
