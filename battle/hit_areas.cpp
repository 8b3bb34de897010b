// Hit areas: the kind table, the impacts they make when they hit a player,
// and their list, which the battle frame empties after every drawing.
#include "battle/hit_areas.h"

#include <cmath>

#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/effects.h"
#include "battle/fighter.h"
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

struct HitAreaRow {
  i32 kind;
  i32 storedKind;
  f32 halfWidth, halfHeight, radius;
  i32 damage;
  f32 knockSpeed;
  f32 alpha, scale;
  u8 flags;
};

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
  for (const HitAreaRow& row : kHitAreaRows)
    if (row.kind == kind) return &row;
  return nullptr;
}

i32 LastIndex() { return static_cast<i32>(gHitAreas.size()) - 1; }

constexpr f32 kFifthPi = 0.62831855f;
constexpr f32 kFourFifthsPi = 2.5132742f;

}  // namespace

i32 SpawnHitArea(i32 kind, f32 angle, const f32 pos[2], i32 owner) {
  const HitAreaRow* row = FindRow(kind);
  if (!row) return LastIndex();
  HitArea h{};
  h.kind = row->storedKind;
  h.spareDash = (row->flags & ROW_SPARE_DASH) ? 1 : 0;
  h.pos[0] = pos[0];
  h.pos[1] = pos[1];
  h.angle = angle;
  h.alpha = row->alpha;
  h.scale = (row->flags & ROW_RANDOM_SCALE) ? RandomFloat(0.9f, 1.1f) : row->scale;
  h.owner = owner;
  h.hitShape[0] = row->halfWidth;
  h.hitShape[1] = row->halfHeight;
  h.hitShape[2] = row->radius;
  h.damage = row->damage;
  h.knockSpeed = row->knockSpeed;
  h.knocksBack = (row->flags & ROW_NO_KNOCK) ? 0 : 1;
  gHitAreas.push_back(h);
  return LastIndex();
}

void ClearHitAreas() { gHitAreas.clear(); }

// Effects 521 that burn around the victim, with the given age steps.
static void BurnEffects(const f32 victim[2], i32 owner, i32 count, i32 ageStep) {
  for (i32 i = 0; i < count; ++i) {
    f32 p[2];
    p[0] = victim[0] + RandomFloat(-15.0f, 15.0f);
    p[1] = victim[1] + RandomFloat(-20.0f, 0.0f);
    i32 e = SpawnEffect(kEffectPimFlame, kHalfPi, p, owner);
    if (e >= 0) gEffects[e].age = -ageStep * i;
  }
}

void SpawnHitAreaImpact(i32 index, const f32 pos[2]) {
  if (index < 0 || index >= static_cast<i32>(gHitAreas.size())) return;
  // A copy: the spawns below may move the list's storage.
  const HitArea h = gHitAreas[index];
  const i32 o = h.owner & 1;
  const PlayerRecord& op = gPlayers[o];
  i32 c1 = 0, c2 = 0;
  if (op.charId >= 1 && op.charId <= 8 && op.colour >= 0 && op.colour < 10) {
    c1 = FighterOf(op.charId).params.sparkColours[op.colour][0];
    c2 = FighterOf(op.charId).params.sparkColours[op.colour][1];
  }
  const f32 a = h.angle;

  switch (h.kind) {
    case kHitAreaSharedLaserStrip:
    case kHitAreaTovaRotorFront:
    case kHitAreaEkuStorm:
    case kHitAreaEkuStormAlt:
    case kHitAreaEkuBeamWide:
    case kHitAreaEkuBeamNarrow:
    case kHitAreaRosaliLongRay:
    case kHitAreaRosaliRay:
    case kHitAreaRosaliSweep:
    case kHitAreaVessaBeam:
    case kHitAreaQuinBarrageBeam:
      SpawnEffect(kEffectSharedImpact, a, pos, o);
      SpawnSparks(c1 + 10, 5, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaMirelaStrike:
    case kHitAreaQuinStrike:
      SpawnEffect(kEffectMirelaHitSlash, a, pos, o);
      SpawnSparks(c2 + 10, 10, a, pos);
      PlaySoundEffect(SE_HIT_S);
      break;
    case kHitAreaMirelaStrikeFinisher:
    case kHitAreaMirelaSpecialDash:
    case kHitAreaMirelaRushFollowUp:
      SpawnEffect(kEffectMirelaHitSlash, a + kQuarterPi, pos, o);
      SpawnEffect(kEffectMirelaHitSlash, a - kQuarterPi, pos, o);
      SpawnSparks(c2 + 20, h.kind == kHitAreaMirelaRushFollowUp ? 20 : 30, a, pos);
      PlaySoundEffect(SE_HIT_S2);
      break;
    case kHitAreaMirelaRush:
    case kHitAreaMirelaSpecialWave:
      SpawnEffect(kEffectMirelaHitSlash, RandomFloat(-0.8f, 0.8f) + a + kQuarterPi, pos, o);
      SpawnSparks(c2 + 20, 6, a, pos);
      PlaySoundEffect(SE_HIT_S);
      break;
    case kHitAreaTovaSpinningBall:
      SpawnEffect(kEffectSharedImpact, a, pos, o);
      SpawnSparks(c2 + 20, 6, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaTovaNova:
      SpawnSparks(c1 + 20, 30, a, pos);
      PlaySoundEffect(SE_DON);
      break;
    case kHitAreaTovaRotorSide:
      SpawnEffect(kEffectSharedImpactAlt, a, pos, o);
      SpawnSparks(c2 + 10, 5, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaTovaBurst:
    case kHitAreaTovaBurstRecoil: {
      SpawnSparks(22, 10, 0.0f, pos);
      if (h.kind == kHitAreaTovaBurstRecoil) {
        for (i32 i = 0; i < 6; ++i) {
          f32 p[2];
          f32 dx = RandomFloat(-30.0f, 30.0f);
          f32 dy = RandomFloat(-30.0f, 30.0f);
          p[0] = h.pos[0] + dx;
          p[1] = h.pos[1] + dy;
          i32 e = SpawnEffect(kEffectSharedExplosion, a, p, o);
          if (e >= 0) gEffects[e].age = -5 * i;
        }
      }
      const PlayerRecord& victim = gPlayers[1 - o];
      f32 vp[2] = {victim.x, victim.y};
      for (i32 i = 0; i < 6; ++i) {
        f32 ang = RandomFloat(-0.3f, 0.3f) + static_cast<f32>(i) * (1.0f / 6.0f) * kTwoPi;
        SpawnEffect(kEffectSharedStreak, ang, vp, o);
      }
      if (h.kind == kHitAreaTovaBurst) {
        PlaySoundEffect(SE_HIT);
      } else {
        PlayerRecord& me = gPlayers[o];
        me.state = PSTATE_HIT;
        me.stateTimer = 0;
        f64 away = Atan2(me.y - h.pos[1], me.x - h.pos[0]);
        me.aim = static_cast<f32>(away);
        me.moveAngle = away;
        me.moveSpeed = 10.0;
        WrapAngleD(&me.moveAngle);
        PlaySoundEffect(SE_DON);
      }
      break;
    }
    case kHitAreaTovaSilentBurst:
    case kHitAreaEkuRocketExhaust:
    case kHitAreaEkuRocketExhaustAlt: break;
    case kHitAreaEkuBlast:
    case kHitAreaQuinGreatRing:
    case kHitAreaQuinGreatRingAlt:
      SpawnSparks(c1 + 10, 5, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaEkuPull: {
      const PlayerRecord& victim = gPlayers[1 - o];
      f32 vp[2] = {victim.x, victim.y};
      SpawnEffect(kEffectSharedExplosion, a, vp, o);
      SpawnSparks(21, 4, 0.0f, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    }
    case kHitAreaRosaliStrike:
      SpawnEffect(kEffectSharedImpact, a, pos, o);
      SpawnSparks(c1 + 20, 8, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaPimPunch:
    case kHitAreaPimPunchHeavy: {
      if (h.kind == kHitAreaPimPunch) {
        SpawnEffect(kEffectPimHitSlash, a, pos, o);
      } else {
        SpawnEffect(kEffectPimHitSlash, a + kQuarterPi, pos, o);
        SpawnEffect(kEffectPimHitSlash, a - kQuarterPi, pos, o);
      }
      SpawnSparks(c1 + 10, 10, a, pos);
      PlaySoundEffect(h.kind == kHitAreaPimPunch ? SE_HIT : SE_HIT_F);
      if (gPlayers[o].fighterMode >= 1) {
        const PlayerRecord& victim = gPlayers[1 - o];
        f32 vp[2] = {victim.x, victim.y};
        if (h.kind == kHitAreaPimPunch)
          BurnEffects(vp, o, 4, 4);
        else
          BurnEffects(vp, o, 5, 3);
        PlaySoundEffect(SE_FIRE);
      }
      break;
    }
    case kHitAreaPimSwing:
      SpawnEffect(kEffectPimHitSlash, RandomFloat(kFifthPi, kFourFifthsPi) + a, pos, o);
      SpawnSparks(c1 + 10, 6, a, pos);
      PlaySoundEffect(SE_HIT);
      break;
    case kHitAreaPimSwingHeavy:
      SpawnEffect(kEffectPimHitSlash, a + kQuarterPi, pos, o);
      SpawnEffect(kEffectPimHitSlash, a - kQuarterPi, pos, o);
      SpawnSparks(c1 + 20, 15, a, pos);
      PlaySoundEffect(SE_HIT_F);
      break;
    case kHitAreaPimTackle:
      SpawnSparks(c1 + 10, 4, a, pos);
      PlaySoundEffect(SE_HIT);
      break;
    case kHitAreaPimTackleFinisher: {
      SpawnSparks(c1 + 20, 16, a, pos);
      f32 hp[2] = {h.pos[0], h.pos[1]};
      SpawnEffect(kEffectSharedExplosion, a, hp, o);
      PlaySoundEffect(SE_DON);
      break;
    }
    case kHitAreaPimFlame:
      SpawnSparks(c1 + 20, 6, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaPimHeat: {
      f32 p[2];
      p[0] = pos[0] + RandomFloat(-10.0f, 10.0f);
      p[1] = pos[1] + RandomFloat(-20.0f, 0.0f);
      SpawnEffect(kEffectPimFlame, kHalfPi, p, o);
      gPlayers[1 - o].heat += 0.2f;
      PlaySoundEffect(SE_FIRE);
      break;
    }
    case kHitAreaVessaStrike:
      SpawnEffect(kEffectVessaHitSlash, RandomFloat(kFifthPi, kFourFifthsPi) + a, pos, o);
      SpawnSparks(c1 + 10, 6, a, pos);
      PlaySoundEffect(SE_HIT_S);
      break;
    case kHitAreaVessaShockwave:
      SpawnEffect(kEffectVessaHitSlash, RandomFloat(kFifthPi, kFourFifthsPi) + a, pos, o);
      SpawnEffect(kEffectVessaHitSlash, RandomFloat(kFifthPi, kFourFifthsPi) + a, pos, o);
      SpawnSparks(c1 + 10, 6, a, pos);
      PlaySoundEffect(SE_HIT_S2);
      break;
    case kHitAreaVessaAbsorberPulse:
      SpawnEffect(kEffectSharedImpact, a, pos, o);
      SpawnSparks(c1 + 20, 5, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaNylaStrike: SpawnSparks(c1 + 10, 8, a, pos); break;
    case kHitAreaNylaChainBeam:
    case kHitAreaNylaShortLaser:
      SpawnEffect(kEffectNylaHitSlashAlt, RandomFloat(kFifthPi, kFourFifthsPi) + a, pos, o);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaNylaSwing:
      SpawnEffect(kEffectNylaHitSlash, RandomFloat(kFifthPi, kFourFifthsPi) + a, pos, o);
      SpawnSparks(c1 + 10, 6, a, pos);
      PlaySoundEffect(SE_HIT_S);
      break;
    case kHitAreaNylaSpin:
      SpawnSparks(c1 + 20, 6, a, pos);
      SpawnEffect(kEffectNylaHitSlash, RandomFloat(-3.1415927f, 3.1415927f), pos, o);
      PlaySoundEffect(SE_HIT_S2);
      break;
    case kHitAreaNylaBeamWide:
      SpawnSparks(c1 + 20, 4, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaNylaBeamNarrow:
      SpawnSparks(c2 + 20, 4, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case kHitAreaQuinStrikeFinisher:
      SpawnEffect(kEffectMirelaHitSlash, a, pos, o);
      SpawnSparks(c2 + 20, 30, a, pos);
      PlaySoundEffect(SE_HIT_S2);
      break;
    default:
      SpawnEffect(kEffectSharedImpact, a, pos, o);
      SpawnSparks(14, 10, a, pos);
      break;
  }
}

void DrawHitAreas() {
  const BattleCamera& cam = gBattleCamera;
  const f32 invW = 1.0f / cam.width;
  const f32 k = invW * 320.0f;
  for (const HitArea& h : gHitAreas) {
    f32 fa, fb;
    LunaRect src;
    i32 alpha = 255;
    const f32 ks = k * h.scale;
    switch (h.kind) {
      case kHitAreaTovaBallPicture:
        fa = ks * 120.0f;
        fb = ks * 120.0f;
        src = {0, 96, 159, 255};
        break;
      case kHitAreaTovaRotorFront:
      case kHitAreaTovaRotorFrontPicture:
        fa = k * 30.0f;
        fb = k * 30.0f;
        src = {47, 0, 1, 47};
        break;
      case kHitAreaTovaRotorSide:
      case kHitAreaTovaRotorSidePicture:
        fa = k * 30.0f;
        fb = k * 30.0f;
        src = {95, 0, 49, 47};
        break;
      case kHitAreaEkuStorm:
        fa = ks * 140.0f;
        fb = ks * 140.0f;
        src = {200, 100, 299, 199};
        break;
      case kHitAreaEkuStormAlt:
        fa = ks * 140.0f;
        fb = ks * 140.0f;
        src = {300, 100, 399, 199};
        break;
      case kHitAreaEkuRocketExhaust:
        fa = k * 40.0f;
        fb = ks * 25.0f;
        src = {400, 190, 479, 229};
        alpha = 150;
        break;
      case kHitAreaEkuRocketExhaustAlt:
        fa = k * 35.0f;
        fb = k * 35.0f;
        src = {400, 190, 479, 229};
        alpha = 200;
        break;
      case kHitAreaEkuBeamWide:
        fa = k * 1200.0f;
        fb = ks * 160.0f;
        src = {0, 200, 299, 229};
        if (!TruncInt(h.alpha * 200.0f, &alpha)) alpha = 0;
        break;
      case kHitAreaEkuBeamNarrow:
        fa = k * 1200.0f;
        fb = ks * 140.0f;
        src = {0, 230, 299, 259};
        if (!TruncInt(h.alpha * 250.0f, &alpha)) alpha = 0;
        break;
      case kHitAreaRosaliSweep:
        fa = k * 150.0f;
        fb = ks * 40.0f;
        src = {130, 240, 429, 319};
        break;
      case kHitAreaNylaBeamWide:
        fa = k * 1200.0f;
        fb = ks * 160.0f;
        src = {220, 200, 469, 239};
        if (!TruncInt(h.alpha * 200.0f, &alpha)) alpha = 0;
        break;
      case kHitAreaNylaBeamNarrow:
        fa = k * 1200.0f;
        fb = ks * 140.0f;
        src = {220, 240, 469, 279};
        if (!TruncInt(h.alpha * 250.0f, &alpha)) alpha = 0;
        break;
      case kHitAreaQuinGreatRing:
        fa = ks * 400.0f;
        fb = ks * 400.0f;
        src = {0, 360, 99, 459};
        break;
      case kHitAreaQuinGreatRingAlt:
        fa = ks * 400.0f;
        fb = ks * 400.0f;
        src = {100, 360, 199, 459};
        break;
      default: continue;
    }
    LunaTexture* tex = gItemTexture[h.owner & 1];
    if (!tex) continue;
    i32 sx, sy, a, b;
    if (!TruncInt((h.pos[0] - cam.centreX) * invW * 640.0f + 320.0f, &sx)) continue;
    if (!TruncInt(240.0f - (h.pos[1] - cam.centreY) / cam.height * 480.0f, &sy)) continue;
    if (!TruncInt(fa, &a) || !TruncInt(fb, &b)) continue;
    DrawCellAround(tex, sx, sy, a, b, src, LunaRadianToAngle(NegateAngle(h.angle)), Alpha(alpha), LUNA_BLEND_ADD);
  }
}
