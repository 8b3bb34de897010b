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

namespace {}  // namespace

// The state picks a body cell and a pose, and a body still at -1 at the end means no sprite is
// drawn. The range check must come first, because 1 - p indexes the opponent's record.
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
      // Cells 51 and 52 swap every two ticks while st is below 180; from 180 on body stays -1 and
      // she is not drawn.
      if (st < 180) body = (st / 2) % 2 == 0 ? 51 : 52;
      break;
    case PSTATE_DASH: {
      body = DashingToward(pl, facingLeft) ? 9 + (clock / 2) % 8 : Cycle(17, clock / 2);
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
      // Cells 20 to 30 play once, then the last nine repeat: g = 31 gives 23, 38 gives 30 and 39
      // gives 22.
      body = g <= 30 ? g : 22 + (g - 30) % 9;
      pose = POSE_AIM_SIDE;
      break;
    }
    case ROSALI_CHARGE: body = AtMost(31 + st / 3, 35); break;
    // Counted from tick 18, where cell 31 shows; tick 30 reaches 35, which then holds.
    case ROSALI_CHARGE_2: body = AtMost(31 + (st - 18) / 3, 35); break;
    default:  // neutral and any state without frames of its own
      body = NeutralBody(p, facingLeft, IDLE_SWING, 3, 6);
      pose = FacingPose(facingLeft);
      break;
  }
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  if (body >= 0) DrawFighterSprite(gBodyFrames[p], body, pl, pose);
}
