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

// Frame 15 until t 4, then 16 climbing one frame every three ticks to 20 (t 20 to 22), then a loop
// over 18 to 20 that starts at 19 on t 23.
i32 ShotBody(i32 t) {
  if (t < 8) return t < 4 ? 15 : 16;
  const i32 k = (t - 8) / 3;
  return 16 + k <= 20 ? 16 + k : 18 + (k - 4) % 3;
}

// Climbs from 21 to 23 and on to 26 at t 19, then loops over 23 to 26, entering at 24 on t 22.
i32 SprayBody(i32 t) {
  if (t < 10) return AtMost(t / 4 + 21, 23);
  const i32 k = (t - 10) / 3;
  return 23 + k <= 26 ? 23 + k : 23 + (k - 3) % 4;
}

// EkuDraw chooses the beam's action sprite from the frame returned here, so a change to 30 or 31
// also shifts when that sprite appears.
i32 BeamBody(i32 t) {
  if (t < 20) return AtMost(t / 5 + 30, 31);
  const i32 k = (t - 8) / 3;
  return 32 + k <= 37 ? 32 + k : 34 + (k - 5) % 4;
}

}  // namespace

void EkuDraw(i32 p) {
  // The opponent is read as 1 - p below, so only 0 and 1 are valid.
  if (p < 0 || p > 1) return;
  const PlayerRecord& pl = gPlayers[p];
  const bool facingLeft = pl.x >= gPlayers[1 - p].x;
  const i32 t = pl.stateTimer;
  const FrameSet& body = gBodyFrames[p];
  const FrameSet& action = gActionFrames[p];
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  switch (pl.state) {
    case PSTATE_HIT:
    case PSTATE_BLOWN: DrawFighterSprite(body, 38, pl, POSE_AIM); break;
    case PSTATE_DOWN:
      // The body flickers between two frames every two ticks and is not drawn at all from t 180
      // on.
      if (t < 180) DrawFighterSprite(body, (t / 2) % 2 == 0 ? 38 : 39, pl, POSE_AIM);
      break;
    case PSTATE_DASH:
      DrawFighterSprite(body, Cycle(DashingToward(pl, facingLeft) ? 9 : 12, pl.clock / 2), pl, POSE_AIM);
      break;
    case PSTATE_SHIELD:
    case PSTATE_HALF_SPECIAL: DrawFighterSprite(body, AtMost(t / 5 + 15, 20), pl, POSE_AIM); break;
    case EKU_SHOT_BURST:
    case EKU_SHOT:
    case EKU_DASH_SHOT:
      DrawFighterSprite(action, t < 4 ? 0 : 1, pl, POSE_AIM);
      DrawFighterSprite(body, ShotBody(t), pl, POSE_AIM);
      break;
    case EKU_ORB:
    case EKU_ORB_CROSS: DrawFighterSprite(body, AtMost(t / 4 + 27, 30), pl, POSE_AIM_SIDE); break;
    case EKU_WIDE_SPRAY:
    case EKU_HEAVY_SPRAY:
    case EKU_SPRAY:
    case EKU_BLAST:
      // Draw order makes the layers: one action sprite behind the body and its partner in front.
      // Both switch at t 4.
      DrawFighterSprite(action, t < 4 ? 2 : 4, pl, POSE_AIM);
      DrawFighterSprite(body, SprayBody(t), pl, POSE_AIM);
      DrawFighterSprite(action, t < 4 ? 3 : 5, pl, POSE_AIM);
      break;
    case EKU_BEAM:
    case EKU_FULL_BEAM: {
      const i32 frame = BeamBody(t);
      DrawFighterSprite(body, frame, pl, POSE_AIM);
      // Frame 30 (t 0 to 4) shows the body alone; 31 brings action sprite 6 and the later frames
      // sprite 7.
      if (frame != 30) DrawFighterSprite(action, frame == 31 ? 6 : 7, pl, POSE_AIM);
      break;
    }
    default: DrawFighterSprite(body, NeutralBody(p, facingLeft, IDLE_SWING, 3, 6), pl, FacingPose(facingLeft)); break;
  }
}
