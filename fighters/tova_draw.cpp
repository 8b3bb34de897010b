// Tova's drawing: one body sprite chosen by state and timers, and for her
// strike an overlay and an additive flash, at her world position.
#include <cmath>

#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "fighters/fighter_sprite.h"
#include "fighters/tova.h"

namespace {

// Level, mirrored by the opponent's side; level, mirrored by the aim; along
// the aim and mirrored when it points left.
enum Turn { FACING, MIRROR, ROLL };


// lean is added to the roll (the strike's sprites lean 0.1 further).
void DrawSprite(const FrameSet& set, i32 frame, const PlayerRecord& pl, Turn turn, bool facingLeft, f32 lean = 0.0f) {
  if (frame < 0 || static_cast<size_t>(frame) >= set.sprites.size()) return;
  LunaModel* sprite = set.sprites[static_cast<size_t>(frame)];
  if (!sprite) return;
  sprite->ResetTransform();
  sprite->SetPosition(pl.x, pl.y, 0.0f);
  const bool left = std::fabs(pl.aim) > kHalfPi;
  switch (turn) {
    case FACING:
      if (facingLeft) sprite->Heading(LunaDegreeToAngle(180));
      break;
    case MIRROR:
      if (left) sprite->Heading(LunaDegreeToAngle(180));
      break;
    case ROLL:
      if (left) {
        sprite->Roll(LunaRadianToAngle(pl.aim - kPi - lean));
        sprite->Heading(LunaDegreeToAngle(180));
      } else {
        sprite->Roll(LunaRadianToAngle(pl.aim + lean));
      }
      break;
  }
  sprite->UpdateTransform();
  sprite->Render();
}

i32 DashBody(const PlayerRecord& pl, bool facingLeft) {
  const f32 aim = std::fabs(pl.aim);
  const bool away = (facingLeft && aim < kHalfPi) || (!facingLeft && aim > kHalfPi);
  const i32 c = pl.clock / 2;
  return Cycle(away ? 18 : 15, c);
}

// Holds 40..43 until the release at `from`, then 44..46.
i32 VortexBody(i32 t, i32 from) { return t < from ? AtMost(t / 4 + 40, 43) : AtMost((t - from) / 5 + 44, 46); }

}  // namespace

void TovaDraw(i32 p) {
  if (p < 0 || p > 1) return;
  const PlayerRecord& pl = gPlayers[p];
  const bool facingLeft = pl.x >= gPlayers[1 - p].x;
  const i32 t = pl.stateTimer;
  i32 frame = -1;
  Turn turn = MIRROR;
  switch (pl.state) {
    case PSTATE_HIT:
    case PSTATE_BLOWN:
      frame = 57;
      turn = ROLL;
      break;
    case PSTATE_DOWN:
      if (t < 180) frame = (t / 2) % 2 == 0 ? 57 : 58;
      turn = ROLL;
      break;
    case PSTATE_DASH:
      frame = DashBody(pl, facingLeft);
      turn = ROLL;
      break;
    case PSTATE_SHIELD:
    case PSTATE_HALF_SPECIAL:
      frame = AtMost(t / 5 + 25, 30);
      turn = ROLL;
      break;
    case TOVA_RING_SHOT: frame = AtMost(t / 3 + 21, 30); break;
    case TOVA_SPECIAL_RINGS: frame = AtMost(t / 4 + 21, 30); break;
    case TOVA_SUB_THROW:
    case TOVA_STRAIGHT_THROW: frame = AtMost(t / 3 + 31, 39); break;
    case TOVA_DASH_SHOT:
      frame = AtMost(t / 3 + 47, 51);
      turn = ROLL;
      break;
    case TOVA_SPECIAL_VORTEX: frame = VortexBody(t, 80); break;
    case TOVA_SIDE_THROW:
    case TOVA_SPECIAL_FAN: frame = AtMost(t / 4 + 40, 43); break;
    case TOVA_STRIKE:
      frame = AtMost(t / 4 + 52, 56);
      turn = ROLL;
      break;
    case TOVA_SPECIAL_SCATTER: frame = AtMost(t / 3 + 24, 30); break;
    case TOVA_HYPER: frame = VortexBody(t, 60); break;
    default:
      frame = NeutralBody(p, facingLeft, IDLE_EIGHT, 11, 8);
      turn = FACING;
      break;
  }
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  DrawSprite(gBodyFrames[p], frame, pl, turn, facingLeft);
  if (pl.state != TOVA_STRIKE) return;
  const FrameSet& action = gActionFrames[p];
  if (frame == 54 || frame == 55) {
    LunaSetBlendMode(LUNA_BLEND_ADD);
    DrawSprite(action, frame == 54 ? 2 : 3, pl, ROLL, facingLeft, 0.1f);
    LunaSetBlendMode(LUNA_BLEND_ALPHA);
  }
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  const i32 unclamped = t / 4 + 52;
  DrawSprite(action, unclamped == 52 || unclamped == 53 ? 0 : 1, pl, ROLL, facingLeft, 0.1f);
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
}
