// Eku's drawing: a body sprite chosen by state and timers, and for her shots,
// sprays and beams action sprites under or over it, at her world position.
#include <cmath>

#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "fighters/fighter_sprite.h"
#include "fighters/eku.h"

namespace {

// Along the aim and never upside down; level, mirrored by the aim; level,
// mirrored by the opponent's side.
enum Turn { AIM, AIM_SIDE, OPPONENT_SIDE };


i32 AtMost(i32 v, i32 cap) { return v > cap ? cap : v; }

void DrawSprite(const FrameSet& set, i32 frame, const PlayerRecord& pl, Turn turn, bool facingLeft) {
  const SpritePose pose = turn == AIM        ? POSE_AIM
                          : turn == AIM_SIDE ? POSE_AIM_SIDE
                          : facingLeft       ? POSE_FACING_LEFT
                                             : POSE_FACING_RIGHT;
  DrawFighterSprite(set, frame, pl, pose);
}

// A four-frame list by n % 4.
i32 Cycle(const i32 (&frames)[4], i32 n) { return frames[n % 4]; }

i32 NeutralBody(i32 p, bool facingLeft) {
  const PadState& keys = gPadStates[p];
  auto held = [&](i32 key) { return keys[key] > KEYSTATE_RELEASED; };
  const i32 n = gPlayers[p].clock / 5;
  if (gPaused == 1 || !(held(KEY_UP) || held(KEY_DOWN) || held(KEY_LEFT) || held(KEY_RIGHT)))
    return Cycle({0, 1, 2, 1}, n);
  return held(facingLeft ? KEY_LEFT : KEY_RIGHT) ? Cycle({3, 4, 5, 4}, n) : Cycle({6, 7, 8, 7}, n);
}

i32 DashBody(const PlayerRecord& pl, bool facingLeft) {
  const f32 aim = std::fabs(pl.aim);
  const bool toward = (!facingLeft && aim <= kHalfPi) || (facingLeft && aim >= kHalfPi);
  const i32 n = pl.clock / 2;
  return toward ? Cycle({9, 10, 11, 10}, n) : Cycle({12, 13, 14, 13}, n);
}

i32 ShotBody(i32 t) {
  if (t < 8) return t < 4 ? 15 : 16;
  const i32 k = (t - 8) / 3;
  return 16 + k <= 20 ? 16 + k : 18 + (k - 4) % 3;
}

i32 SprayBody(i32 t) {
  if (t < 10) return AtMost(t / 4 + 21, 23);
  const i32 k = (t - 10) / 3;
  return 23 + k <= 26 ? 23 + k : 23 + (k - 3) % 4;
}

i32 BeamBody(i32 t) {
  if (t < 20) return AtMost(t / 5 + 30, 31);
  const i32 k = (t - 8) / 3;
  return 32 + k <= 37 ? 32 + k : 34 + (k - 5) % 4;
}

}  // namespace

void EkuDraw(i32 p) {
  if (p < 0 || p > 1) return;
  const PlayerRecord& pl = gPlayers[p];
  const bool facingLeft = pl.x >= gPlayers[1 - p].x;
  const i32 t = pl.stateTimer;
  const FrameSet& body = gBodyFrames[p];
  const FrameSet& action = gActionFrames[p];
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  switch (pl.state) {
    case PSTATE_HIT:
    case PSTATE_BLOWN: DrawSprite(body, 38, pl, AIM, facingLeft); break;
    case PSTATE_DOWN:
      if (t < 180) DrawSprite(body, (t / 2) % 2 == 0 ? 38 : 39, pl, AIM, facingLeft);
      break;
    case PSTATE_DASH: DrawSprite(body, DashBody(pl, facingLeft), pl, AIM, facingLeft); break;
    case PSTATE_SHIELD:
    case PSTATE_HALF_SPECIAL: DrawSprite(body, AtMost(t / 5 + 15, 20), pl, AIM, facingLeft); break;
    case EKU_SHOT_BURST:
    case EKU_SHOT:
    case EKU_DASH_SHOT:
      DrawSprite(action, t < 4 ? 0 : 1, pl, AIM, facingLeft);
      DrawSprite(body, ShotBody(t), pl, AIM, facingLeft);
      break;
    case EKU_ORB:
    case EKU_ORB_CROSS: DrawSprite(body, AtMost(t / 4 + 27, 30), pl, AIM_SIDE, facingLeft); break;
    case EKU_WIDE_SPRAY:
    case EKU_HEAVY_SPRAY:
    case EKU_SPRAY:
    case EKU_BLAST:
      DrawSprite(action, t < 4 ? 2 : 4, pl, AIM, facingLeft);
      DrawSprite(body, SprayBody(t), pl, AIM, facingLeft);
      DrawSprite(action, t < 4 ? 3 : 5, pl, AIM, facingLeft);
      break;
    case EKU_BEAM:
    case EKU_FULL_BEAM: {
      const i32 frame = BeamBody(t);
      DrawSprite(body, frame, pl, AIM, facingLeft);
      if (frame != 30) DrawSprite(action, frame == 31 ? 6 : 7, pl, AIM, facingLeft);
      break;
    }
    default: DrawSprite(body, NeutralBody(p, facingLeft), pl, OPPONENT_SIDE, facingLeft); break;
  }
}
