// Nyla's drawing: one body sprite chosen by her state and its timer, or by
// her clock and keys; she has no action sprites.
#include <cmath>

#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/pad.h"
#include "fighters/fighter_sprite.h"
#include "fighters/nyla.h"

namespace {

// first + k up to last, then loopFirst + (k - skip) % period: the loops
// pick up where their tables say, not always where the run stopped.
i32 RunThenLoop(i32 k, i32 first, i32 last, i32 loopFirst, i32 skip, i32 period) {
  return first + k <= last ? first + k : loopFirst + (k - skip) % period;
}

i32 NeutralFrame(i32 p, bool facingLeft) {
  const PadState& keys = gPadStates[p];
  auto held = [&](i32 key) { return keys[key] > KEYSTATE_RELEASED; };
  const i32 c = gPlayers[p].clock;
  const i32 phase = (c / 5) % 4;
  i32 body = held(facingLeft ? KEY_LEFT : KEY_RIGHT) ? 4 + phase : 8 + phase;
  if (!(held(KEY_UP) || held(KEY_DOWN) || held(KEY_LEFT) || held(KEY_RIGHT)) || gPaused == 1) body = phase;
  return body;
}

}  // namespace

void NylaDraw(i32 p) {
  if (p < 0 || p > 1) return;
  const PlayerRecord& pl = gPlayers[p];
  const bool facingLeft = pl.x >= gPlayers[1 - p].x;
  const i32 t = pl.stateTimer;
  i32 body = -1;
  SpritePose pose = POSE_AIM;
  switch (pl.state) {
    case PSTATE_HIT:
    case PSTATE_BLOWN: body = 72; break;
    case PSTATE_DOWN:
      if (t < 180) body = (t / 2) % 2 == 0 ? 72 : 73;
      break;
    case PSTATE_DASH: {
      if (DashingToward(pl, facingLeft)) {
        body = 12 + (pl.clock / 2) % 8;
        pose = POSE_ROLL;
      } else {
        body = 20 + (pl.clock / 3) % 4;
      }
      break;
    }
    case PSTATE_SHIELD:
    case PSTATE_HALF_SPECIAL: body = AtMost(t / 5 + 41, 46); break;
    case NYLA_SHOT:
    case NYLA_DASH_SHOT:
    case NYLA_SCATTER:
    case NYLA_SWARM:
    case NYLA_SWARM_SURROUND:
    case NYLA_LASER:
    case NYLA_BEAM: body = t <= 10 ? 24 : AtMost((t - 10) / 3 + 24, 28); break;
    case NYLA_TRIPLE_FAN:
    case NYLA_CHAIN:
    case NYLA_CHAIN_VOLLEY: body = RunThenLoop(t / 3, 29, 40, 36, 11, 5); break;
    case NYLA_TRI_SHOT:
      body = t <= 5 ? 41 : AtMost((t - 5) / 3 + 41, 46);
      pose = POSE_AIM_SIDE;
      break;
    case NYLA_RING: body = t < 20 ? 59 : RunThenLoop((t - 20) / 3, 59, 65, 61, 6, 5); break;
    case NYLA_STRIKE: body = RunThenLoop(t / 3, 66, 71, 67, 6, 5); break;
    case NYLA_STORM:
      body = RunThenLoop(t / 3, 47, 58, 50, 11, 9);
      pose = POSE_AIM_SIDE;
      break;
    default:  // neutral, and every state without a row of its own
      body = NeutralFrame(p, facingLeft);
      pose = FacingPose(facingLeft);
      break;
  }
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  if (body >= 0) DrawFighterSprite(gBodyFrames[p], body, pl, pose);
}
