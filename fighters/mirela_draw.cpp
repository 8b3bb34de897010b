// Mirela's drawing: a body sprite chosen by state and timers, and for her
// shots and strikes an action sprite over it, placed at her world position.
#include <cmath>

#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "fighters/fighter_sprite.h"
#include "fighters/mirela.h"

namespace {

// Turns the player's state, stateTimer and clock into a body frame and, for attacks, an action
// frame laid over it. The small helpers map timers to body frames and body frames to action
// frames, so the two layers stay in step. MirelaDraw chooses frames, pose and blend in one switch,
// then draws the body first and the action on top. It changes no player data, but its frame
// numbers depend on the timings in mirela.cpp.
i32 ShotBody(i32 timer, i32 hold) { return timer < hold ? 20 : AtMost(20 + (timer - hold) / 3, 24); }
i32 ShotAction(i32 body) { return body == 20 ? 13 : (body == 21 ? 14 : 15); }
i32 StrikeAction(i32 body) { return body >= 28 ? 3 : body - 25; }
i32 Strike3Action(i32 body) { return body >= 41 ? 12 : body - 29; }

}  // namespace

void MirelaDraw(i32 p) {
  if (p < 0 || p > 1) return;
  const PlayerRecord& pl = gPlayers[p];
  const PlayerRecord& other = gPlayers[1 - p];
  // Equal x counts as facing left, so one of the two cases always applies.
  const bool facingLeft = pl.x >= other.x;
  const i32 clock = pl.clock, st = pl.stateTimer;
  // -1 means that a layer is not drawn.
  i32 body = -1, action = -1;
  SpritePose how = POSE_AIM;
  bool add = false;
  switch (pl.state) {
    case PSTATE_NEUTRAL: {
      how = FacingPose(facingLeft);
      const PadState& keys = gPadStates[p];
      auto held = [&](i32 key) { return keys[key] > KEYSTATE_RELEASED; };
      const bool any = held(KEY_RIGHT) || held(KEY_LEFT) || held(KEY_UP) || held(KEY_DOWN);
      const i32 toward = facingLeft ? KEY_LEFT : KEY_RIGHT;
      if (gPaused == 1 || !any)
        body = Cycle(0, clock / 8);
      else
        body = Cycle(held(toward) ? 3 : 6, clock / 5);
      break;
    }
    case PSTATE_HIT: body = 57; break;
    case PSTATE_DOWN:
      // The two frames swap every 2 ticks. From 180 on, body stays -1 and the fighter is no longer
      // drawn.
      if (st < 180) body = (st / 2) % 2 == 0 ? 57 : 58;
      break;
    case PSTATE_DASH: {
      if (DashingToward(pl, facingLeft)) {
        body = 9 + (clock / 2) % 8;
        how = POSE_ROLL;
      } else {
        body = Cycle(17, clock / 3);
      }
      break;
    }
    case PSTATE_SHIELD:
    case PSTATE_HALF_SPECIAL: body = AtMost(52 + st / 5, 56); break;
    case PSTATE_BLOWN: body = Cycle(17, clock / 3); break;
    case 7:  // shot
      body = ShotBody(st, 12);
      action = ShotAction(body);
      break;
    case 8:  // dash shot
      body = ShotBody(st, 16);
      action = ShotAction(body);
      break;
    case 9:  // charge shot
      // ChargeShot jumps to 100 when it fires, so the raised pose holds through the charge and the
      // recoil begins at 103.
      body = ShotBody(st, 100);
      action = ShotAction(body);
      break;
    case 10:  // strike
      body = AtMost(25 + st / 5, 30);
      action = StrikeAction(body);
      add = true;
      break;
    case 11:  // second strike
      body = AtMost(31 + st / 4, 36);
      action = body >= 34 ? 7 : body - 27;
      add = true;
      break;
    case 12:  // third strike
      body = AtMost(37 + st / 4, 42);
      action = Strike3Action(body);
      add = true;
      break;
    case 14:  // sub shot
    case 15:  // sub barrage
      body = AtMost(20 + st / 3, 24);
      break;
    case 17:  // special laser
    case 22:  // hyper
      body = 20;
      action = 13;
      break;
    case 18:  // special dash
      // Shares the third strike's frames: 37 while winding up, then one step every 3 ticks from
      // 15, giving 38 at 15 and 42 from 27 on.
      body = st < 15 ? 37 : AtMost(38 + (st - 15) / 3, 42);
      action = Strike3Action(body);
      add = true;
      break;
    case 19:    // rush
    case 20: {  // rush follow-up
      if (st < 10) {
        body = 43;
      } else {
        const i32 g = 43 + (st - 10) / 3;
        // Past 51 the frames loop through 46 to 49: at timer 37 g is 52, which gives 47, and at 46
        // g is 55, which gives 46 again.
        body = g > 51 ? 46 + (g - 51) % 4 : g;
      }
      if (body == 44)
        action = 16;
      else if (body == 45)
        action = 17;
      else if (body >= 46)
        action = body % 2 == 0 ? 19 : 20;
      // Comes after the choice by body frame so that it overrides it for the end of the rush.
      if (st > 35) action = 17;
      add = true;
      break;
    }
    case 21:  // special shot
      body = st < 10 ? 25 : AtMost(25 + (st - 10) / 3, 30);
      action = StrikeAction(body);
      add = true;
      break;
    case 23:  // far strike
      body = AtMost(25 + st / 3, 30);
      action = StrikeAction(body);
      add = true;
      break;
    default:
      body = (clock / 8) % 3;
      how = FacingPose(facingLeft);
      break;
  }
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  if (body >= 0) DrawFighterSprite(gBodyFrames[p], body, pl, how);
  if (action >= 0) {
    if (add) LunaSetBlendMode(LUNA_BLEND_ADD);
    DrawFighterSprite(gActionFrames[p], action, pl, how);
    // Blend mode is global to the drawing that follows, so the additive mode is undone here.
    if (add) LunaSetBlendMode(LUNA_BLEND_ALPHA);
  }
}
