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

enum Placement { AIM_MIRRORED, FACING_MIRRORED, AIM_ROLLED };


i32 AtMost(i32 v, i32 cap) { return v > cap ? cap : v; }

void DrawSprite(const FrameSet& set, i32 frame, const PlayerRecord& pl, Placement how, bool facingLeft) {
  const SpritePose pose = how == AIM_MIRRORED ? POSE_AIM
                          : how == AIM_ROLLED ? POSE_ROLL
                          : facingLeft        ? POSE_FACING_LEFT
                                              : POSE_FACING_RIGHT;
  DrawFighterSprite(set, frame, pl, pose);
}

// 17, 18, 19, 18 by the clock.
i32 AwayCycle(i32 clock) {
  const i32 f = 17 + (clock / 3) % 4;
  return f == 20 ? 18 : f;
}

i32 ShotBody(i32 timer, i32 hold) { return timer < hold ? 20 : AtMost(20 + (timer - hold) / 3, 24); }
i32 ShotAction(i32 body) { return body == 20 ? 13 : (body == 21 ? 14 : 15); }
i32 StrikeAction(i32 body) { return body >= 28 ? 3 : body - 25; }
i32 Strike3Action(i32 body) { return body >= 41 ? 12 : body - 29; }

}  // namespace

void MirelaDraw(i32 p) {
  if (p < 0 || p > 1) return;
  const PlayerRecord& pl = gPlayers[p];
  const PlayerRecord& other = gPlayers[1 - p];
  const bool facingLeft = pl.x >= other.x;
  const i32 clock = pl.clock, st = pl.stateTimer;
  i32 body = -1, action = -1;
  Placement how = AIM_MIRRORED;
  bool add = false;
  switch (pl.state) {
    case PSTATE_NEUTRAL: {
      how = FACING_MIRRORED;
      const PadState& keys = gPadStates[p];
      auto held = [&](i32 key) { return keys[key] > KEYSTATE_RELEASED; };
      const bool any = held(KEY_RIGHT) || held(KEY_LEFT) || held(KEY_UP) || held(KEY_DOWN);
      const i32 toward = facingLeft ? KEY_LEFT : KEY_RIGHT;
      if (gPaused == 1 || !any) {
        body = (clock / 8) % 4;
        if (body == 3) body = 1;
      } else if (held(toward)) {
        body = 3 + (clock / 5) % 4;
        if (body == 6) body = 4;
      } else {
        body = 6 + (clock / 5) % 4;
        if (body == 9) body = 7;
      }
      break;
    }
    case PSTATE_HIT: body = 57; break;
    case PSTATE_DOWN:
      if (st < 180) body = (st / 2) % 2 == 0 ? 57 : 58;
      break;
    case PSTATE_DASH: {
      const f32 aim = std::fabs(pl.aim);
      const bool toward = (!facingLeft && aim <= kHalfPi) || (facingLeft && aim >= kHalfPi);
      if (toward) {
        body = 9 + (clock / 2) % 8;
        how = AIM_ROLLED;
      } else {
        body = AwayCycle(clock);
      }
      break;
    }
    case PSTATE_SHIELD:
    case PSTATE_HALF_SPECIAL: body = AtMost(52 + st / 5, 56); break;
    case PSTATE_BLOWN: body = AwayCycle(clock); break;
    case 7:  // shot
      body = ShotBody(st, 12);
      action = ShotAction(body);
      break;
    case 8:  // dash shot
      body = ShotBody(st, 16);
      action = ShotAction(body);
      break;
    case 9:  // charge shot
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
        body = g > 51 ? 46 + (g - 51) % 4 : g;
      }
      if (body == 44)
        action = 16;
      else if (body == 45)
        action = 17;
      else if (body >= 46)
        action = body % 2 == 0 ? 19 : 20;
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
      how = FACING_MIRRORED;
      break;
  }
  LunaSetBlendMode(LUNA_BLEND_ALPHA);
  if (body >= 0) DrawSprite(gBodyFrames[p], body, pl, how, facingLeft);
  if (action >= 0) {
    if (add) LunaSetBlendMode(LUNA_BLEND_ADD);
    DrawSprite(gActionFrames[p], action, pl, how, facingLeft);
    if (add) LunaSetBlendMode(LUNA_BLEND_ALPHA);
  }
}
