// Vessa's drawing: one body sprite chosen by state and timers (she has no
// action sprites), at her world position.
#include <cmath>

#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "fighters/fighter_sprite.h"
#include "fighters/vessa.h"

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

i32 SwingBody(i32 t) {
  const i32 k = t / 4;
  return 25 + k <= 36 ? 25 + k : 27 + (k - 11) % 9;
}

}  // namespace

void VessaDraw(i32 p) {
  if (p < 0 || p > 1) return;
  const PlayerRecord& pl = gPlayers[p];
  const bool facingLeft = pl.x >= gPlayers[1 - p].x;
  const i32 t = pl.stateTimer;
  i32 frame = -1;
  Turn turn = AIM;
  switch (pl.state) {
    case PSTATE_HIT:
    case PSTATE_BLOWN: frame = 43; break;
    case PSTATE_DOWN:
      if (t < 180) frame = (t / 2) % 2 == 0 ? 43 : 44;
      break;
    case PSTATE_DASH: frame = DashBody(pl, facingLeft); break;
    case PSTATE_SHIELD:
    case PSTATE_HALF_SPECIAL: frame = AtMost(t / 5 + 15, 18); break;
    case VESSA_SCATTER_SHOT:
    case VESSA_GUN:
    case VESSA_WALL_VOLLEY: frame = AtMost(t / 3 + 19, 25); break;
    case VESSA_WALL:
    case VESSA_WALL_RING: frame = AtMost(t / 4 + 15, 18); break;
    case VESSA_MINES:
    case VESSA_BIG_MINE:
    case VESSA_RAIN:
      frame = AtMost(t / 4 + 37, 42);
      turn = AIM_SIDE;
      break;
    case VESSA_FLURRY:
    case VESSA_BARRAGE: frame = SwingBody(t); break;
    default:  // the minefield included
      frame = NeutralBody(p, facingLeft);
      turn = OPPONENT_SIDE;
      break;
  }
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  DrawSprite(gBodyFrames[p], frame, pl, turn, facingLeft);
}
