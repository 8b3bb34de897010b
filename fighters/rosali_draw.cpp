// Rosali's drawing: one body sprite chosen by state and timers at her world
// position. Her satellites are drawn apart, after both fighters.
#include <cmath>

#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "fighters/fighter_sprite.h"
#include "fighters/rosali.h"

namespace {


i32 AtMost(i32 v, i32 cap) { return v > cap ? cap : v; }

// Four frames from first, the fourth showing the second again.
i32 Cycle(i32 first, i32 step) {
  const i32 f = first + step % 4;
  return f == first + 3 ? first + 1 : f;
}

i32 NeutralBody(i32 p, bool facingLeft) {
  const PadState& keys = gPadStates[p];
  auto held = [&](i32 key) { return keys[key] > KEYSTATE_RELEASED; };
  const i32 clock = gPlayers[p].clock;
  const bool any = held(KEY_UP) || held(KEY_DOWN) || held(KEY_LEFT) || held(KEY_RIGHT);
  if (gPaused == 1 || !any) return Cycle(0, clock / 5);
  return held(facingLeft ? KEY_LEFT : KEY_RIGHT) ? Cycle(3, clock / 5) : Cycle(6, clock / 5);
}

}  // namespace

void RosaliDraw(i32 p) {
  if (p < 0 || p > 1) return;
  const PlayerRecord& pl = gPlayers[p];
  const bool facingLeft = pl.x >= gPlayers[1 - p].x;
  const i32 clock = pl.clock, st = pl.stateTimer;
  i32 body = -1;
  SpritePose pose = POSE_AIM;
  switch (pl.state) {
    case PSTATE_HIT:
    case PSTATE_BLOWN: body = 51; break;
    case PSTATE_DOWN:
      if (st < 180) body = (st / 2) % 2 == 0 ? 51 : 52;
      break;
    case PSTATE_DASH: {
      const f32 aim = std::fabs(pl.aim);
      const bool toward = (!facingLeft && aim <= kHalfPi) || (facingLeft && aim >= kHalfPi);
      body = toward ? 9 + (clock / 2) % 8 : Cycle(17, clock / 2);
      break;
    }
    case PSTATE_SHIELD:
    case PSTATE_HALF_SPECIAL: body = AtMost(20 + st / 5, 30); break;
    case ROSALI_RAY_BARRAGE:
    case ROSALI_SHOT:
    case ROSALI_AIMED_VOLLEY:
    case ROSALI_SUB_SHOT: body = AtMost(45 + st / 3, 50); break;
    case ROSALI_SPIN_BARRAGE:
    case ROSALI_DASH_SHOT:
    case ROSALI_VOLLEY_RAY: body = AtMost(36 + st / 3, 44); break;
    case ROSALI_FLANK:
    case ROSALI_CROSS:
    case ROSALI_HYPER: {
      const i32 g = 20 + st / 3;
      body = g <= 30 ? g : 22 + (g - 30) % 9;
      pose = POSE_AIM_SIDE;
      break;
    }
    case ROSALI_CHARGE: body = AtMost(31 + st / 3, 35); break;
    case ROSALI_CHARGE_2: body = AtMost(31 + (st - 18) / 3, 35); break;
    default:  // neutral and any state without frames of its own
      body = NeutralBody(p, facingLeft);
      pose = facingLeft ? POSE_FACING_LEFT : POSE_FACING_RIGHT;
      break;
  }
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  if (body >= 0) DrawFighterSprite(gBodyFrames[p], body, pl, pose);
}
