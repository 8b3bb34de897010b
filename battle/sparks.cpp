// Sparks and screen flashes. Spawning draws random numbers, so it is part of
// the deterministic battle; drawing and flashes are decoration only.
#include "battle/sparks.h"

#include <cmath>
#include <cstring>

#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/battle_textures.h"
#include "core/draw_cells.h"
#include "core/game.h"
#include "core/list_walk.h"
#include "core/mathutil.h"
#include "kit/luna.h"

std::vector<Spark> gSparks;
std::vector<ScreenFlash> gScreenFlashes;

void SpawnSparks(i32 group, i32 count, f32 angle, const f32 pos[2]) {
  if (count <= 0) return;
  i32 kind;
  i32 spread;  // 0 cone around angle, 1 full circle
  f32 speedRange, speedBase;
  if (group >= kSparkCone && group <= kSparkCone + 6) {
    kind = 100 + (group - kSparkCone);
    spread = 0;
    speedRange = 6.0f;
    speedBase = 2.0f;
  } else if (group >= kSparkBurst && group <= kSparkBurst + 6) {
    kind = 100 + (group - kSparkBurst);
    spread = 1;
    speedRange = 10.0f;
    speedBase = 2.0f;
  } else if (group == kSparkRainbow) {
    kind = 107;
    spread = 1;
    speedRange = 10.0f;
    speedBase = 2.0f;
  } else if (group >= kSparkSoftBurst && group <= kSparkSoftBurst + 6) {
    kind = 100 + (group - kSparkSoftBurst);
    spread = 1;
    speedRange = 5.0f;
    speedBase = 1.0f;
  } else {
    return;
  }
  for (i32 i = 0; i < count; ++i) {
    Spark s;
    s.age = RandomInt(0, 8);
    s.angle = spread == 0 ? angle + RandomFloat(-1.2f, 1.2f) : RandomFloat(0.0f, kTwoPi);
    s.speed = RandomFloat(0.0f, speedRange) + speedBase;
    s.pos[0] = pos[0];
    s.pos[1] = pos[1];
    s.kind = kind;
    s.alpha = 1.0f;
    s.scale = 1.0f;
    gSparks.push_back(s);
  }
}

namespace {

// Each spark's step per frame, beside the list: a spark keeps its angle and
// speed for life, so the step (the full-precision cosine and sine times the
// speed, rounded once) is worked out once instead of every frame. An entry
// counts only for the very angle and speed it was worked out from, so a list
// changed elsewhere just works them out again; a zeroed entry is the right one
// for angle and speed +0.
struct SparkStep {
  u32 angleBits;
  u32 speedBits;
  f32 dx;
  f32 dy;
};
std::vector<SparkStep> sSteps;

}  // namespace

void UpdateSparks() {
  sSteps.resize(gSparks.size(), SparkStep{0, 0, 0.0f, 0.0f});
  // One pass that closes the gaps; a spark's step reads only itself. It is
  // stepped in a copy and written back whole: a record copied back from memory
  // right after its fields were stored one by one waits for those stores.
  size_t kept = 0;
  for (size_t i = 0; i < gSparks.size(); ++i) {
    Spark s = gSparks[i];
    SparkStep t = sSteps[i];
    u32 angleBits, speedBits;
    std::memcpy(&angleBits, &s.angle, sizeof angleBits);
    std::memcpy(&speedBits, &s.speed, sizeof speedBits);
    const bool fresh = t.angleBits != angleBits || t.speedBits != speedBits;
    if (fresh) t = SparkStep{angleBits, speedBits, CosTimes(s.angle, s.speed), SinTimes(s.angle, s.speed)};
    s.age += 1;
    s.pos[0] += t.dx;
    s.pos[1] += t.dy;
    if (s.kind >= 100 && s.kind <= 107) {
      s.alpha -= 0.02f;
      s.scale -= 0.02f;
      if (s.alpha <= 0.0f) continue;
    }
    gSparks[kept] = s;
    if (fresh || kept != i) sSteps[kept] = t;
    ++kept;
  }
  gSparks.resize(kept);
  sSteps.resize(kept);
}

void StartScreenFlash() { gScreenFlashes.push_back(0); }

static i32 FlashStrength(i32 a) {
  if (a < 20) return 8 * a;
  if (a <= 80) return 160;
  return 8 * (100 - a);
}

i32 ScreenFlashAlpha() {
  i32 alpha = 0;
  for (ScreenFlash a : gScreenFlashes) {
    i32 s = FlashStrength(a);
    if (s > alpha) alpha = s;
  }
  return alpha;
}

void DrawSparks() {
  LunaTexture* tex = gBattleTextures[BATTLE_TEXTURE_PARTICLE];
  if (!tex) return;
  const BattleCamera& cam = gBattleCamera;
  const f32 invW = 1.0f / cam.width;
  const f32 k = invW * 320.0f;
  for (const Spark& s : gSparks) {
    if (s.kind < 100 || s.kind > 107) continue;
    i32 sx, sy, half;
    if (!TruncInt((s.pos[0] - cam.centreX) * invW * 640.0f + 320.0f, &sx)) continue;
    if (!TruncInt(240.0f - (s.pos[1] - cam.centreY) / cam.height * 480.0f, &sy)) continue;
    if (!TruncInt(k * s.scale * 10.0f, &half)) continue;
    const i32 column = ((s.age / 2) % 8 + 8) % 8;
    const i32 row = s.kind == 107 ? ((s.age % 7) + 7) % 7 : s.kind - 100;
    const LunaRect src = CellRect(24 * column, 24 * row, 24 * column + 23, 24 * row + 23);
    i32 a = 0;
    TruncInt(s.alpha * 255.0f, &a);
    DrawCellAround(tex, sx, sy, half, half, src, LunaRadianToAngle(s.angle), Alpha(a), LUNA_BLEND_ADD);
  }
}

void DrawScreenFlashes() {
  // Taken before the ages move: the frame shows the ages it found.
  const i32 alpha = ScreenFlashAlpha();
  WalkKeeping(gScreenFlashes, [](size_t i) {
    if (!gPaused) gScreenFlashes[i] += 1;
    return gScreenFlashes[i] <= 100;
  });
  if (alpha >= 1) DrawCell(gBlackTexture, 0, 0, 640, 480, 0, 0, 29, 29, Alpha(alpha));
}
