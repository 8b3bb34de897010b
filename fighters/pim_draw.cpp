// Pim's drawing: one body frame chosen by state and timer, or by clock and
// keys, at her world position. Her satellites are drawn apart, after both
// fighters; her power mode changes nothing here.
#include <cmath>

#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "fighters/fighter_sprite.h"
#include "fighters/pim.h"

namespace {

// The lunge of her strikes, rushes and grabs before their hit.
i32 Windup(i32 t) { return AtMost(t / 4 + 36, 37); }

i32 GrabFrame(i32 t) {
  if (t < 10) return Windup(t);
  if (t < 120) return 38 + (t / 3) % 4;
  if (t <= 180) {
    const i32 m = t % 8;
    return (t / 8) % 2 == 0 ? 37 + m / 2 : 42 + m / 2;
  }
  return 43 + (t / 3) % 4;
}

i32 FinalGrabFrame(i32 t) {
  if (t < 10) return Windup(t);
  if (t < 100) return 38 + (t / 3) % 4;
  if (t <= 160) {
    const i32 k = (t - 100) / 3;
    return 42 + k <= 46 ? 42 + k : 43 + (k - 4) % 4;
  }
  return AtMost((t - 160) / 4 + 29, 32);
}

i32 PowerUpFrame(i32 t) {
  if (t < 4) return 23;
  if (t < 8) return 22;
  if (t < 12) return 20;
  return 21;
}

}  // namespace

void PimDraw(i32 p) {
  if (p < 0 || p > 1) return;
  const PlayerRecord& pl = gPlayers[p];
  const bool foeLeft = pl.x >= gPlayers[1 - p].x;
  const i32 t = pl.stateTimer, clock = pl.clock;
  i32 frame = -1;
  switch (pl.state) {
    case PSTATE_HIT:
    case PSTATE_BLOWN: frame = 47; break;
    case PSTATE_DOWN:
      if (t < 180) frame = (t / 2) % 2 == 0 ? 47 : 48;
      break;
    case PSTATE_DASH: {
      frame = Cycle(DashingToward(pl, foeLeft) ? 14 : 17, clock / 2);
      break;
    }
    case PSTATE_SHIELD:
    case PSTATE_HALF_SPECIAL: frame = AtMost(t / 5 + 29, 32); break;
    case PIM_SHOT:
    case PIM_SWEEP_SHOT: frame = AtMost(t / 4 + 20, 23); break;
    case PIM_HEAVY_SHOT:
    case PIM_CROSS_SHOT: frame = AtMost(t / 4 + 24, 28); break;
    case PIM_STRIKE_1:
    case PIM_RUSH: frame = t < 10 ? Windup(t) : 38 + (t / 3) % 4; break;
    case PIM_STRIKE_2:
    case PIM_POWERED_SWEEP: frame = t < 8 ? 42 : 43 + (t / 3) % 4; break;
    case PIM_STRIKE_3: frame = AtMost(t / 4 + 29, 32); break;
    case PIM_STRIKE_4: frame = AtMost(t / 3 + 33, 35); break;
    case PIM_SUMMON:
    case PIM_SATELLITE_RING: frame = t < 50 ? AtMost(t / 4 + 29, 32) : 35; break;
    case PIM_GRAB: frame = GrabFrame(t); break;
    case PIM_POWER_UP: frame = PowerUpFrame(t); break;
    case PIM_FINAL_GRAB: frame = FinalGrabFrame(t); break;
    default: {  // neutral, the powered rush and blast, any other value
      LunaSetBlendMode(LUNA_BLEND_ALPHA);
      DrawFighterSprite(gBodyFrames[p], NeutralBody(p, foeLeft, IDLE_EIGHT, 8, 11), pl, FacingPose(foeLeft));
      return;
    }
  }
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  if (frame >= 0) DrawFighterSprite(gBodyFrames[p], frame, pl, POSE_AIM);
}
