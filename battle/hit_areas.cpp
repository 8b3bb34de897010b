// Hit areas: the kind table, the impacts they make when they hit a player,
// and their list, which the battle frame empties after every drawing.
#include "battle/hit_areas.h"

#include <cmath>

#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/effects.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/audio.h"
#include "core/draw_cells.h"
#include "core/mathutil.h"
#include "kit/luna.h"

std::vector<HitArea> gHitAreas;

namespace {

enum : u8 {
  ROW_SPARE_DASH = 1,     // spares a dashing player
  ROW_NO_KNOCK = 2,       // does not knock back
  ROW_RANDOM_SCALE = 4,   // scale = RandomFloat(0.9, 1.1)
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
    {10, 10, 600, 50, 0, 30, 4, 0, 0, 0},
    {11, 11, 0, 0, 80, 110, 2, 0, 0, 0},
    {101, 101, 0, 0, 60, 120, 2, 0, 0, 0},
    {102, 102, 0, 0, 60, 120, 2, 0, 0, 0},
    {110, 110, 160, 70, 0, 500, 4, 0, 0, 0},
    {120, 120, 60, 10, 0, 65, 4, 0, 0, 0},
    {121, 120, 60, 10, 0, 85, 12, 0, 0, 0},
    {122, 122, 80, 20, 0, 85, 12, 0, 0, 0},
    {130, 130, 150, 150, 0, 85, 5, 0, 0, 0},
    {201, 201, 0, 0, 0, 30, 8, 0, 0, 0},
    {202, 202, 0, 0, 0, 0, 0, 0, 0, 0},
    {203, 203, 0, 0, 180, 1000, 20, 0, 0, 0},
    {210, 210, 20, 10, 0, 25, 2, 0, 0, 0},
    {211, 211, 0, 0, 0, 25, 2, 0, 0, 0},
    {212, 212, 20, 10, 0, 25, 2, 0, 0, 0},
    {213, 213, 0, 0, 0, 25, 2, 0, 0, 0},
    {220, 220, 0, 0, 40, 180, 14, 0, 0, 0},
    {221, 221, 0, 0, 40, 360, 14, 0, 0, 0},
    {225, 225, 0, 0, 60, 20, 14, 0, 0, 0},
    {301, 301, 0, 0, 0, 30, 2, 1, 0, ROW_RANDOM_SCALE},
    {302, 302, 0, 0, 0, 30, 2, 1, 0, ROW_RANDOM_SCALE},
    {310, 310, 0, 0, 60, 20, 3, 0, 0, ROW_SPARE_DASH},
    {311, 311, 0, 0, 180, 45, 6, 0, 0, 0},
    {312, 312, 0, 0, 0, 0, 0, 1, 1, 0},
    {313, 313, 0, 0, 0, 0, 0, 1, 1, 0},
    {320, 320, 0, 0, 0, 30, 4, 1, 1, 0},
    {321, 321, 0, 0, 0, 30, 4, 1, 1, 0},
    {401, 401, 600, 30, 0, 15, 2, 0, 0, 0},
    {402, 402, 40, 20, 0, 70, 2, 0, 0, 0},
    {420, 420, 600, 40, 0, 18, 4, 0, 0, 0},
    {430, 430, 35, 15, 0, 10, 2, 1, 1, 0},
    {501, 501, 0, 0, 80, 140, 1, 0, 0, 0},
    {502, 501, 0, 0, 60, 50, 1, 0, 0, 0},
    {503, 503, 0, 0, 80, 90, 16, 0, 0, 0},
    {510, 510, 60, 40, 0, 50, 4, 0, 0, 0},
    {511, 511, 60, 50, 0, 160, 20, 0, 0, 0},
    {513, 510, 60, 40, 0, 95, 4, 0, 0, 0},
    {514, 511, 60, 50, 0, 435, 20, 0, 0, 0},
    {520, 520, 60, 40, 0, 85, 0, 0, 0, 0},
    {521, 521, 60, 20, 0, 175, 20, 0, 0, 0},
    {530, 530, 0, 0, 40, 25, 6, 0, 0, 0},
    {540, 540, 0, 0, 60, 10, 0, 0, 0, ROW_SPARE_DASH | ROW_NO_KNOCK},
    {630, 630, 80, 20, 0, 60, 1, 0, 0, 0},
    {635, 635, 140, 40, 0, 40, 1, 0, 0, 0},
    {640, 640, 0, 0, 50, 40, 10, 0, 0, ROW_SPARE_DASH},
    {650, 650, 550, 35, 0, 20, 6, 0, 0, 0},
    {710, 710, 40, 15, 0, 5, 12, 0, 0, 0},
    {711, 711, 0, 0, 0, 5, 8, 0, 0, 0},
    {715, 715, 40, 10, 0, 20, 4, 0, 0, 0},
    {720, 720, 90, 20, 0, 65, 2, 0, 0, 0},
    {730, 730, 0, 0, 120, 65, 0, 0, 0, 0},
    {740, 740, 0, 0, 0, 15, 8, 1, 1, 0},
    {741, 741, 0, 0, 0, 15, 8, 1, 1, 0},
    {801, 801, 0, 0, 70, 100, 2, 0, 0, 0},
    {802, 802, 0, 0, 70, 100, 2, 0, 0, 0},
    {820, 820, 600, 35, 0, 20, 4, 0, 0, 0},
    {830, 830, 0, 0, 0, 65, 6, 1, 0, 0},
    {831, 831, 0, 0, 0, 65, 6, 1, 0, 0},
};

const HitAreaRow* FindRow(i32 kind) {
  for (const HitAreaRow& row : kHitAreaRows)
    if (row.kind == kind) return &row;
  return nullptr;
}

i32 LastIndex() { return static_cast<i32>(gHitAreas.size()) - 1; }

constexpr f32 kQuarterPi = 0.7853982f;
constexpr f32 kFifthPi = 0.62831855f;
constexpr f32 kFourFifthsPi = 2.5132742f;
constexpr f32 kHalfPi = 1.5707964f;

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
    i32 e = SpawnEffect(521, kHalfPi, p, owner);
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
    c1 = gFighterParams[op.charId - 1].sparkColours[op.colour][0];
    c2 = gFighterParams[op.charId - 1].sparkColours[op.colour][1];
  }
  const f32 a = h.angle;

  switch (h.kind) {
    case 10: case 210: case 301: case 302: case 320: case 321:
    case 401: case 420: case 430: case 650: case 820:
      SpawnEffect(31, a, pos, o);
      SpawnSparks(c1 + 10, 5, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case 101: case 801:
      SpawnEffect(111, a, pos, o);
      SpawnSparks(c2 + 10, 10, a, pos);
      PlaySoundEffect(SE_HIT_S);
      break;
    case 102: case 110: case 122:
      SpawnEffect(111, a + kQuarterPi, pos, o);
      SpawnEffect(111, a - kQuarterPi, pos, o);
      SpawnSparks(c2 + 20, h.kind == 122 ? 20 : 30, a, pos);
      PlaySoundEffect(SE_HIT_S2);
      break;
    case 120: case 130:
      SpawnEffect(111, RandomFloat(-0.8f, 0.8f) + a + kQuarterPi, pos, o);
      SpawnSparks(c2 + 20, 6, a, pos);
      PlaySoundEffect(SE_HIT_S);
      break;
    case 201:
      SpawnEffect(31, a, pos, o);
      SpawnSparks(c2 + 20, 6, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case 203:
      SpawnSparks(c1 + 20, 30, a, pos);
      PlaySoundEffect(SE_DON);
      break;
    case 212:
      SpawnEffect(32, a, pos, o);
      SpawnSparks(c2 + 10, 5, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case 220:
    case 221: {
      SpawnSparks(22, 10, 0.0f, pos);
      if (h.kind == 221) {
        for (i32 i = 0; i < 6; ++i) {
          f32 p[2];
          f32 dx = RandomFloat(-30.0f, 30.0f);
          f32 dy = RandomFloat(-30.0f, 30.0f);
          p[0] = h.pos[0] + dx;
          p[1] = h.pos[1] + dy;
          i32 e = SpawnEffect(21, a, p, o);
          if (e >= 0) gEffects[e].age = -5 * i;
        }
      }
      const PlayerRecord& victim = gPlayers[1 - o];
      f32 vp[2] = {victim.x, victim.y};
      for (i32 i = 0; i < 6; ++i) {
        f32 ang = RandomFloat(-0.3f, 0.3f) + static_cast<f32>(i) * (1.0f / 6.0f) * kTwoPi;
        SpawnEffect(1100, ang, vp, o);
      }
      if (h.kind == 220) {
        PlaySoundEffect(SE_HIT);
      } else {
        PlayerRecord& me = gPlayers[o];
        me.state = PSTATE_HIT;
        me.stateTimer = 0;
        f64 away = std::atan2(static_cast<f64>(me.y - h.pos[1]), static_cast<f64>(me.x - h.pos[0]));
        me.aim = static_cast<f32>(away);
        me.moveAngle = away;
        me.moveSpeed = 10.0;
        WrapAngleD(&me.moveAngle);
        PlaySoundEffect(SE_DON);
      }
      break;
    }
    case 225: case 312: case 313:
      break;
    case 310: case 830: case 831:
      SpawnSparks(c1 + 10, 5, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case 311: {
      const PlayerRecord& victim = gPlayers[1 - o];
      f32 vp[2] = {victim.x, victim.y};
      SpawnEffect(21, a, vp, o);
      SpawnSparks(21, 4, 0.0f, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    }
    case 402:
      SpawnEffect(31, a, pos, o);
      SpawnSparks(c1 + 20, 8, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case 501:
    case 503: {
      if (h.kind == 501) {
        SpawnEffect(503, a, pos, o);
      } else {
        SpawnEffect(503, a + kQuarterPi, pos, o);
        SpawnEffect(503, a - kQuarterPi, pos, o);
      }
      SpawnSparks(c1 + 10, 10, a, pos);
      PlaySoundEffect(h.kind == 501 ? SE_HIT : SE_HIT_F);
      if (gPlayers[o].fighterMode >= 1) {
        const PlayerRecord& victim = gPlayers[1 - o];
        f32 vp[2] = {victim.x, victim.y};
        if (h.kind == 501)
          BurnEffects(vp, o, 4, 4);
        else
          BurnEffects(vp, o, 5, 3);
        PlaySoundEffect(SE_FIRE);
      }
      break;
    }
    case 510:
      SpawnEffect(503, RandomFloat(kFifthPi, kFourFifthsPi) + a, pos, o);
      SpawnSparks(c1 + 10, 6, a, pos);
      PlaySoundEffect(SE_HIT);
      break;
    case 511:
      SpawnEffect(503, a + kQuarterPi, pos, o);
      SpawnEffect(503, a - kQuarterPi, pos, o);
      SpawnSparks(c1 + 20, 15, a, pos);
      PlaySoundEffect(SE_HIT_F);
      break;
    case 520:
      SpawnSparks(c1 + 10, 4, a, pos);
      PlaySoundEffect(SE_HIT);
      break;
    case 521: {
      SpawnSparks(c1 + 20, 16, a, pos);
      f32 hp[2] = {h.pos[0], h.pos[1]};
      SpawnEffect(21, a, hp, o);
      PlaySoundEffect(SE_DON);
      break;
    }
    case 530:
      SpawnSparks(c1 + 20, 6, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case 540: {
      f32 p[2];
      p[0] = pos[0] + RandomFloat(-10.0f, 10.0f);
      p[1] = pos[1] + RandomFloat(-20.0f, 0.0f);
      SpawnEffect(521, kHalfPi, p, o);
      gPlayers[1 - o].heat += 0.2f;
      PlaySoundEffect(SE_FIRE);
      break;
    }
    case 630:
      SpawnEffect(631, RandomFloat(kFifthPi, kFourFifthsPi) + a, pos, o);
      SpawnSparks(c1 + 10, 6, a, pos);
      PlaySoundEffect(SE_HIT_S);
      break;
    case 635:
      SpawnEffect(631, RandomFloat(kFifthPi, kFourFifthsPi) + a, pos, o);
      SpawnEffect(631, RandomFloat(kFifthPi, kFourFifthsPi) + a, pos, o);
      SpawnSparks(c1 + 10, 6, a, pos);
      PlaySoundEffect(SE_HIT_S2);
      break;
    case 640:
      SpawnEffect(31, a, pos, o);
      SpawnSparks(c1 + 20, 5, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case 710:
      SpawnSparks(c1 + 10, 8, a, pos);
      break;
    case 711: case 715:
      SpawnEffect(712, RandomFloat(kFifthPi, kFourFifthsPi) + a, pos, o);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case 720:
      SpawnEffect(711, RandomFloat(kFifthPi, kFourFifthsPi) + a, pos, o);
      SpawnSparks(c1 + 10, 6, a, pos);
      PlaySoundEffect(SE_HIT_S);
      break;
    case 730:
      SpawnSparks(c1 + 20, 6, a, pos);
      SpawnEffect(711, RandomFloat(-3.1415927f, 3.1415927f), pos, o);
      PlaySoundEffect(SE_HIT_S2);
      break;
    case 740:
      SpawnSparks(c1 + 20, 4, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case 741:
      SpawnSparks(c2 + 20, 4, a, pos);
      PlaySoundEffect(SE_DAMAGE);
      break;
    case 802:
      SpawnEffect(111, a, pos, o);
      SpawnSparks(c2 + 20, 30, a, pos);
      PlaySoundEffect(SE_HIT_S2);
      break;
    default:
      SpawnEffect(31, a, pos, o);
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
      case 202: fa = ks * 120.0f; fb = ks * 120.0f; src = {0, 96, 159, 255}; break;
      case 210: case 211: fa = k * 30.0f; fb = k * 30.0f; src = {47, 0, 1, 47}; break;
      case 212: case 213: fa = k * 30.0f; fb = k * 30.0f; src = {95, 0, 49, 47}; break;
      case 301: fa = ks * 140.0f; fb = ks * 140.0f; src = {200, 100, 299, 199}; break;
      case 302: fa = ks * 140.0f; fb = ks * 140.0f; src = {300, 100, 399, 199}; break;
      case 312: fa = k * 40.0f; fb = ks * 25.0f; src = {400, 190, 479, 229}; alpha = 150; break;
      case 313: fa = k * 35.0f; fb = k * 35.0f; src = {400, 190, 479, 229}; alpha = 200; break;
      case 320:
        fa = k * 1200.0f; fb = ks * 160.0f; src = {0, 200, 299, 229};
        if (!TruncInt(h.alpha * 200.0f, &alpha)) alpha = 0;
        break;
      case 321:
        fa = k * 1200.0f; fb = ks * 140.0f; src = {0, 230, 299, 259};
        if (!TruncInt(h.alpha * 250.0f, &alpha)) alpha = 0;
        break;
      case 430: fa = k * 150.0f; fb = ks * 40.0f; src = {130, 240, 429, 319}; break;
      case 740:
        fa = k * 1200.0f; fb = ks * 160.0f; src = {220, 200, 469, 239};
        if (!TruncInt(h.alpha * 200.0f, &alpha)) alpha = 0;
        break;
      case 741:
        fa = k * 1200.0f; fb = ks * 140.0f; src = {220, 240, 469, 279};
        if (!TruncInt(h.alpha * 250.0f, &alpha)) alpha = 0;
        break;
      case 830: fa = ks * 400.0f; fb = ks * 400.0f; src = {0, 360, 99, 459}; break;
      case 831: fa = ks * 400.0f; fb = ks * 400.0f; src = {100, 360, 199, 459}; break;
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
