// Hit areas: the kind table, the impact and picture walks (each kind's own are
// in its row, battle/object_rows.h), and their list, which the battle frame
// empties after every drawing.
#include "battle/hit_areas.h"

#include <cmath>

#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/effects.h"
#include "battle/fighter.h"
#include "battle/object_rows.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/audio.h"
#include "core/draw_cells.h"
#include "core/mathutil.h"
#include "kit/luna.h"

std::vector<HitArea> gHitAreas;

namespace {

enum : u8 {
  ROW_SPARE_DASH = 1,    // spares a dashing player
  ROW_NO_KNOCK = 2,      // does not knock back
  ROW_RANDOM_SCALE = 4,  // scale = RandomFloat(0.9, 1.1)
};

// kind is what a caller asks for, storedKind what the record keeps, so variants can share one
// stored kind and differ in numbers. kHitAreaMirelaRushLast is stored as kHitAreaMirelaRush but
// has damage 85 and knock speed 12 instead of 65 and 4.
struct HitAreaRow {
  i32 kind;
  i32 storedKind;
  f32 halfWidth, halfHeight, radius;
  i32 damage;
  f32 knockSpeed;
  f32 alpha, scale;
  u8 flags;
};

// The shape columns are half sizes and a radius: 60, 10, 0 is a box 120 wide and 20 high.
const HitAreaRow kHitAreaRows[] = {
    {kHitAreaSharedLaserStrip, kHitAreaSharedLaserStrip, 600, 50, 0, 30, 4, 0, 0, 0},
    {kHitAreaSharedRoundBlast, kHitAreaSharedRoundBlast, 0, 0, 80, 110, 2, 0, 0, 0},
    {kHitAreaMirelaStrike, kHitAreaMirelaStrike, 0, 0, 60, 120, 2, 0, 0, 0},
    {kHitAreaMirelaStrikeFinisher, kHitAreaMirelaStrikeFinisher, 0, 0, 60, 120, 2, 0, 0, 0},
    {kHitAreaMirelaSpecialDash, kHitAreaMirelaSpecialDash, 160, 70, 0, 500, 4, 0, 0, 0},
    {kHitAreaMirelaRush, kHitAreaMirelaRush, 60, 10, 0, 65, 4, 0, 0, 0},
    {kHitAreaMirelaRushLast, kHitAreaMirelaRush, 60, 10, 0, 85, 12, 0, 0, 0},
    {kHitAreaMirelaRushFollowUp, kHitAreaMirelaRushFollowUp, 80, 20, 0, 85, 12, 0, 0, 0},
    {kHitAreaMirelaSpecialWave, kHitAreaMirelaSpecialWave, 150, 150, 0, 85, 5, 0, 0, 0},
    {kHitAreaTovaSpinningBall, kHitAreaTovaSpinningBall, 0, 0, 0, 30, 8, 0, 0, 0},
    {kHitAreaTovaBallPicture, kHitAreaTovaBallPicture, 0, 0, 0, 0, 0, 0, 0, 0},
    {kHitAreaTovaNova, kHitAreaTovaNova, 0, 0, 180, 1000, 20, 0, 0, 0},
    {kHitAreaTovaRotorFront, kHitAreaTovaRotorFront, 20, 10, 0, 25, 2, 0, 0, 0},
    {kHitAreaTovaRotorFrontPicture, kHitAreaTovaRotorFrontPicture, 0, 0, 0, 25, 2, 0, 0, 0},
    {kHitAreaTovaRotorSide, kHitAreaTovaRotorSide, 20, 10, 0, 25, 2, 0, 0, 0},
    {kHitAreaTovaRotorSidePicture, kHitAreaTovaRotorSidePicture, 0, 0, 0, 25, 2, 0, 0, 0},
    {kHitAreaTovaBurst, kHitAreaTovaBurst, 0, 0, 40, 180, 14, 0, 0, 0},
    {kHitAreaTovaBurstRecoil, kHitAreaTovaBurstRecoil, 0, 0, 40, 360, 14, 0, 0, 0},
    {kHitAreaTovaSilentBurst, kHitAreaTovaSilentBurst, 0, 0, 60, 20, 14, 0, 0, 0},
    {kHitAreaEkuStorm, kHitAreaEkuStorm, 0, 0, 0, 30, 2, 1, 0, ROW_RANDOM_SCALE},
    {kHitAreaEkuStormAlt, kHitAreaEkuStormAlt, 0, 0, 0, 30, 2, 1, 0, ROW_RANDOM_SCALE},
    {kHitAreaEkuBlast, kHitAreaEkuBlast, 0, 0, 60, 20, 3, 0, 0, ROW_SPARE_DASH},
    {kHitAreaEkuPull, kHitAreaEkuPull, 0, 0, 180, 45, 6, 0, 0, 0},
    {kHitAreaEkuRocketExhaust, kHitAreaEkuRocketExhaust, 0, 0, 0, 0, 0, 1, 1, 0},
    {kHitAreaEkuRocketExhaustAlt, kHitAreaEkuRocketExhaustAlt, 0, 0, 0, 0, 0, 1, 1, 0},
    {kHitAreaEkuBeamWide, kHitAreaEkuBeamWide, 0, 0, 0, 30, 4, 1, 1, 0},
    {kHitAreaEkuBeamNarrow, kHitAreaEkuBeamNarrow, 0, 0, 0, 30, 4, 1, 1, 0},
    {kHitAreaRosaliLongRay, kHitAreaRosaliLongRay, 600, 30, 0, 15, 2, 0, 0, 0},
    {kHitAreaRosaliStrike, kHitAreaRosaliStrike, 40, 20, 0, 70, 2, 0, 0, 0},
    {kHitAreaRosaliRay, kHitAreaRosaliRay, 600, 40, 0, 18, 4, 0, 0, 0},
    {kHitAreaRosaliSweep, kHitAreaRosaliSweep, 35, 15, 0, 10, 2, 1, 1, 0},
    {kHitAreaPimPunch, kHitAreaPimPunch, 0, 0, 80, 140, 1, 0, 0, 0},
    {kHitAreaPimPunchLight, kHitAreaPimPunch, 0, 0, 60, 50, 1, 0, 0, 0},
    {kHitAreaPimPunchHeavy, kHitAreaPimPunchHeavy, 0, 0, 80, 90, 16, 0, 0, 0},
    {kHitAreaPimSwing, kHitAreaPimSwing, 60, 40, 0, 50, 4, 0, 0, 0},
    {kHitAreaPimSwingHeavy, kHitAreaPimSwingHeavy, 60, 50, 0, 160, 20, 0, 0, 0},
    {kHitAreaPimSwingPowered, kHitAreaPimSwing, 60, 40, 0, 95, 4, 0, 0, 0},
    {kHitAreaPimSwingHeavyPowered, kHitAreaPimSwingHeavy, 60, 50, 0, 435, 20, 0, 0, 0},
    {kHitAreaPimTackle, kHitAreaPimTackle, 60, 40, 0, 85, 0, 0, 0, 0},
    {kHitAreaPimTackleFinisher, kHitAreaPimTackleFinisher, 60, 20, 0, 175, 20, 0, 0, 0},
    {kHitAreaPimFlame, kHitAreaPimFlame, 0, 0, 40, 25, 6, 0, 0, 0},
    {kHitAreaPimHeat, kHitAreaPimHeat, 0, 0, 60, 10, 0, 0, 0, ROW_SPARE_DASH | ROW_NO_KNOCK},
    {kHitAreaVessaStrike, kHitAreaVessaStrike, 80, 20, 0, 60, 1, 0, 0, 0},
    {kHitAreaVessaShockwave, kHitAreaVessaShockwave, 140, 40, 0, 40, 1, 0, 0, 0},
    {kHitAreaVessaAbsorberPulse, kHitAreaVessaAbsorberPulse, 0, 0, 50, 40, 10, 0, 0, ROW_SPARE_DASH},
    {kHitAreaVessaBeam, kHitAreaVessaBeam, 550, 35, 0, 20, 6, 0, 0, 0},
    {kHitAreaNylaStrike, kHitAreaNylaStrike, 40, 15, 0, 5, 12, 0, 0, 0},
    {kHitAreaNylaChainBeam, kHitAreaNylaChainBeam, 0, 0, 0, 5, 8, 0, 0, 0},
    {kHitAreaNylaShortLaser, kHitAreaNylaShortLaser, 40, 10, 0, 20, 4, 0, 0, 0},
    {kHitAreaNylaSwing, kHitAreaNylaSwing, 90, 20, 0, 65, 2, 0, 0, 0},
    {kHitAreaNylaSpin, kHitAreaNylaSpin, 0, 0, 120, 65, 0, 0, 0, 0},
    {kHitAreaNylaBeamWide, kHitAreaNylaBeamWide, 0, 0, 0, 15, 8, 1, 1, 0},
    {kHitAreaNylaBeamNarrow, kHitAreaNylaBeamNarrow, 0, 0, 0, 15, 8, 1, 1, 0},
    {kHitAreaQuinStrike, kHitAreaQuinStrike, 0, 0, 70, 100, 2, 0, 0, 0},
    {kHitAreaQuinStrikeFinisher, kHitAreaQuinStrikeFinisher, 0, 0, 70, 100, 2, 0, 0, 0},
    {kHitAreaQuinBarrageBeam, kHitAreaQuinBarrageBeam, 600, 35, 0, 20, 4, 0, 0, 0},
    {kHitAreaQuinGreatRing, kHitAreaQuinGreatRing, 0, 0, 0, 65, 6, 1, 0, 0},
    {kHitAreaQuinGreatRingAlt, kHitAreaQuinGreatRingAlt, 0, 0, 0, 65, 6, 1, 0, 0},
};

const HitAreaRow* FindRow(i32 kind) {
  // Matches the requested kind; storedKind would be ambiguous, since two rows store
  // kHitAreaPimPunch.
  for (const HitAreaRow& row : kHitAreaRows)
    if (row.kind == kind) return &row;
  return nullptr;
}

i32 LastIndex() { return static_cast<i32>(gHitAreas.size()) - 1; }

}  // namespace

i32 SpawnHitArea(i32 kind, f32 angle, const f32 pos[2], i32 owner) {
  const HitAreaRow* row = FindRow(kind);
  // An unknown kind appends nothing and returns the index of the element already last, or -1 when
  // the list is empty.
  if (!row) return LastIndex();
  HitArea h{};
  // From here on the requested kind is gone: SpawnHitAreaImpact and DrawHitAreas look up their
  // rows by the stored one.
  h.kind = row->storedKind;
  h.spareDash = (row->flags & ROW_SPARE_DASH) ? 1 : 0;
  h.pos[0] = pos[0];
  h.pos[1] = pos[1];
  h.angle = angle;
  h.alpha = row->alpha;
  // Only flagged kinds draw a number; a draw for every kind would shift the random sequence for
  // whatever draws next. The scale of 0 in the flagged rows is never used.
  h.scale = (row->flags & ROW_RANDOM_SCALE) ? RandomFloat(0.9f, 1.1f) : row->scale;
  h.owner = owner;
  h.hitShape[0] = row->halfWidth;
  h.hitShape[1] = row->halfHeight;
  h.hitShape[2] = row->radius;
  h.damage = row->damage;
  h.knockSpeed = row->knockSpeed;
  h.knocksBack = (row->flags & ROW_NO_KNOCK) ? 0 : 1;
  // pos has been copied by now, so it may point into the list that grows here.
  gHitAreas.push_back(h);
  return LastIndex();
}

void ClearHitAreas() { gHitAreas.clear(); }

void SpawnHitAreaImpact(i32 index, const f32 pos[2]) {
  if (index < 0 || index >= static_cast<i32>(gHitAreas.size())) return;
  // A copy: the spawns below may move the list's storage.
  const HitArea h = gHitAreas[index];
  // Folds the owner to 0 or 1 so that it can index gPlayers.
  const i32 o = h.owner & 1;
  const PlayerRecord& op = gPlayers[o];
  // Either colour is 0 when the fighter or its colour is out of range. Only a row's own impact
  // receives c2.
  const i32 c1 = SparkColourOf(op, 0), c2 = SparkColourOf(op, 1);
  // A kind's own impact replaces the shared one below, so it has to bring its own effects, sparks
  // and any sound.
  if (const HitAreaKindRow* row = HitAreaRowOf(h.kind); row && row->impact) {
    row->impact(h, pos, c1, c2);
    return;
  }
  const f32 a = h.angle;
  // The strip's sparks follow the owner's primary colour: a colour of 3 passes 13 to SpawnSparks.
  // Other kinds without an impact of their own get ten sparks of the fixed 14 and no sound from
  // here.
  if (h.kind == kHitAreaSharedLaserStrip) {
    SpawnEffect(kEffectSharedImpact, a, pos, o);
    SpawnSparks(c1 + 10, 5, a, pos);
    PlaySoundEffect(SE_DAMAGE);
  } else {
    SpawnEffect(kEffectSharedImpact, a, pos, o);
    SpawnSparks(14, 10, a, pos);
  }
}

void DrawHitAreas() {
  const BattleCamera& cam = gBattleCamera;
  const f32 invW = 1.0f / cam.width;
  // A world unit covers 640 / width pixels and k is half of that, so it turns a full world length
  // into half its length on screen. At width 1280, k is 0.25: 100 units span 50 pixels, and k
  // gives 25.
  const f32 k = invW * 320.0f;
  for (const HitArea& h : gHitAreas) {
    const HitAreaKindRow* row = HitAreaRowOf(h.kind);
    HitAreaPicture pic;
    // A kind without a row or picture function is not drawn, and picture itself can return false
    // to draw nothing; pic is read only after it returned true.
    if (!row || !row->picture || !row->picture(h, k, &pic)) continue;
    LunaTexture* tex = gItemTexture[h.owner & 1];
    if (!tex) continue;
    i32 sx, sy, a, b;
    // Maps the world onto 640 by 480 pixels with the camera centre at 320, 240. At width 1280, an
    // area 128 units right of the centre lands at 128 / 1280 * 640 + 320 = 384. A value that
    // TruncInt rejects skips this area alone.
    if (!TruncInt((h.pos[0] - cam.centreX) * invW * 640.0f + 320.0f, &sx)) continue;
    // World y grows upward and screen y downward, hence the subtraction: at height 960, 96 units
    // above the centre gives 240 - 48 = 192.
    if (!TruncInt(240.0f - (h.pos[1] - cam.centreY) / cam.height * 480.0f, &sy)) continue;
    if (!TruncInt(pic.width, &a) || !TruncInt(pic.height, &b)) continue;
    // The flipped y axis also reverses the sense of rotation, so the angle is negated before it is
    // converted.
    DrawCellAround(tex, sx, sy, a, b, pic.src, LunaRadianToAngle(NegateAngle(h.angle)), Alpha(pic.alpha),
                   LUNA_BLEND_ADD);
  }
}
