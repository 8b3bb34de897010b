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

i32 SwingBody(i32 t) {
  // Frames last four updates and run from 25 to 36 once, reaching 36 at t 44. After that they loop
  // over 27 to 35: t 48 gives 28, t 76 gives 35 and t 80 gives 27.
  const i32 k = t / 4;
  return 25 + k <= 36 ? 25 + k : 27 + (k - 11) % 9;
}

}  // namespace

void VessaDraw(i32 p) {
  // The range check must come first, as both p and 1 - p index gPlayers.
  if (p < 0 || p > 1) return;
  const PlayerRecord& pl = gPlayers[p];
  const bool facingLeft = pl.x >= gPlayers[1 - p].x;
  const i32 t = pl.stateTimer;
  i32 frame = -1;
  SpritePose pose = POSE_AIM;
  switch (pl.state) {
    case PSTATE_HIT:
    case PSTATE_BLOWN: frame = 43; break;
    case PSTATE_DOWN:
      // The two frames swap every two updates. From 180 on the frame stays -1, the value for no
      // body frame.
      if (t < 180) frame = (t / 2) % 2 == 0 ? 43 : 44;
      break;
    case PSTATE_DASH: frame = Cycle(DashingToward(pl, facingLeft) ? 9 : 12, pl.clock / 2); break;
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
      pose = POSE_AIM_SIDE;
      break;
    case VESSA_FLURRY:
    case VESSA_BARRAGE: frame = SwingBody(t); break;
    // Her other states, such as standing and walking, also end here and take their pose from the
    // side she faces.
    default:  // the minefield included
      frame = NeutralBody(p, facingLeft, IDLE_SWING, 3, 6);
      pose = FacingPose(facingLeft);
      break;
  }
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  DrawFighterSprite(gBodyFrames[p], frame, pl, pose);
}
