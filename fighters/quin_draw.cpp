// Quin's drawing: a body sprite chosen by state and timers, and for her
// shots, swings and thrust an action sprite over it, at her world position.
#include <cmath>

#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/pad.h"
#include "fighters/fighter_sprite.h"
#include "fighters/quin.h"

namespace {

// Frame 20 is held, then one frame passes every 3 ticks up to 24. With hold 12, t 14 still gives
// 20, t 15 gives 21 and t 24 onwards gives 24.
i32 ShotBody(i32 t, i32 hold) { return t < hold ? 20 : AtMost(20 + (t - hold) / 3, 24); }
i32 ShotAction(i32 body) { return body == 20 ? 0 : (body == 21 ? 1 : 2); }
// The swings' action frame runs with the body's first three, then holds.
i32 SwingAction(i32 body, i32 firstBody, i32 firstAction) {
  // The body has five frames but the action four: body 29 with firstBody 25 gives k 4, cut to 3,
  // so firstAction 3 ends at 6.
  const i32 k = body - firstBody;
  return firstAction + (k < 3 ? k : 3);
}

i32 ComboBody(i32 t) {
  if (t < 5) return 25;
  if (t >= 60) return 34;
  // r restarts at 5, 15, 25 while the choice of row changes at 10, 20, 30, so each change falls
  // mid-swing: t 5 to 9 gives 30 to 32, t 10 to 14 gives 27 to 29, t 15 to 19 gives 25 to 27.
  const i32 r = ((t - 5) % 10) / 2;
  return (t / 10) % 2 == 0 ? AtMost(30 + r, 34) : AtMost(25 + r, 29);
}

i32 ComboAction(i32 body) {
  if (body <= 27) return body - 22;  // 25, 26, 27: 3, 4, 5
  if (body <= 29) return 6;
  return body <= 32 ? body - 23 : 10;  // 30, 31, 32: 7, 8, 9
}

i32 ThrustBody(i32 t) {
  if (t < 5) return 51;
  // 38 and 39 are also the last frames of the third strike; here they alternate (t 5: 38, 6 and 7:
  // 39, 8 and 9: 38), and ThrustAction gives them its default 19.
  if (t < 10) return 38 + (t / 2) % 2;
  return AtMost(52 + (t - 10) / 4, 54);
}

i32 ThrustAction(i32 body) {
  switch (body) {
    case 51: return 15;
    case 52: return 16;
    case 53: return 18;  // 17 is never drawn
    default: return 19;
  }
}

}  // namespace

void QuinDraw(i32 p) {
  if (p < 0 || p > 1) return;
  const PlayerRecord& pl = gPlayers[p];
  // At equal x both players count as facing left.
  const bool facingLeft = pl.x >= gPlayers[1 - p].x;
  const i32 t = pl.stateTimer;
  // -1 means draw nothing, as for a downed body from tick 180 on.
  i32 body = -1, action = -1;
  bool add = false;
  SpritePose pose = POSE_AIM;
  switch (pl.state) {
    case PSTATE_HIT:
    case PSTATE_BLOWN: body = 55; break;
    case PSTATE_DOWN:
      if (t < 180) body = (t / 2) % 2 == 0 ? 55 : 56;
      break;
    case PSTATE_DASH: {
      const f32 aim = std::fabs(pl.aim);
      // An aim exactly at a right angle is forward for neither side and takes the roll.
      const bool forward = (!facingLeft && aim < kHalfPi) || (facingLeft && aim > kHalfPi);
      if (forward) {
        body = 16 + (pl.clock / 3) % 4;
      } else {
        body = 9 + (pl.clock / 2) % 7;
        pose = POSE_ROLL;
      }
      break;
    }
    case PSTATE_SHIELD:
    case PSTATE_HALF_SPECIAL: body = AtMost(40 + t / 6, 50); break;
    case QUIN_SHOT:
      body = ShotBody(t, 12);
      action = ShotAction(body);
      break;
    case QUIN_DASH_SHOT:
      body = ShotBody(t, 16);
      action = ShotAction(body);
      break;
    case QUIN_CHARGE_SHOT:
    case QUIN_DELAYED_SHOT:
      body = ShotBody(t, 100);
      action = ShotAction(body);
      break;
    case QUIN_SPECIAL_BARRAGE:
    case QUIN_HYPER:
      body = 20;
      action = 0;
      break;
    case QUIN_STRIKE:
      body = AtMost(25 + t / 4, 29);
      action = SwingAction(body, 25, 3);
      add = true;
      break;
    case QUIN_STRIKE_2:
      body = AtMost(30 + t / 4, 34);
      action = SwingAction(body, 30, 7);
      add = true;
      break;
    case QUIN_STRIKE_3:
    case QUIN_COMBO_FINISH:
      body = AtMost(35 + t / 4, 39);
      action = SwingAction(body, 35, 11);
      add = true;
      break;
    case QUIN_SPECIAL_COMBO:
      body = ComboBody(t);
      action = ComboAction(body);
      add = true;
      break;
    case QUIN_THRUST:
      body = ThrustBody(t);
      action = ThrustAction(body);
      add = true;
      break;
    case QUIN_SUB_SPRAY:
    case QUIN_SUB_FAN:
    case QUIN_SPECIAL_SPRAY: body = AtMost(40 + t / 4, 50); break;
    default:  // neutral, and every state without a row of its own
      body = NeutralBody(p, facingLeft, IDLE_SWING, 3, 6);
      pose = FacingPose(facingLeft);
      break;
  }
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  if (body >= 0) DrawFighterSprite(gBodyFrames[p], body, pl, pose);
  if (action >= 0) {
    // Additive blending is for the action sprite alone; it is set back so that later drawing does
    // not inherit it.
    if (add) LunaSetBlendMode(LUNA_BLEND_ADD);
    DrawFighterSprite(gActionFrames[p], action, pl, pose);
    if (add) LunaSetBlendMode(LUNA_BLEND_ALPHA);
  }
}
