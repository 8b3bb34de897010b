// One fighter sprite placed at its player's world position and turned the
// way the fighters' drawings turn their frames, and the frame choices the
// drawings share.
#pragma once

#include <cmath>

#include "battle/battle_draw.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "core/types.h"

inline i32 AtMost(i32 v, i32 cap) { return v > cap ? cap : v; }

// Four frames from first by step (never negative: a clock or timer
// quotient), the fourth showing the second again.
inline i32 Cycle(i32 first, i32 step) {
  static constexpr i32 kSwing[4] = {0, 1, 2, 1};
  return first + kSwing[step % 4];
}

// How a fighter stands still: the swing from frame 0, or frames 0 to 7.
enum IdleFrames : i32 { IDLE_SWING, IDLE_EIGHT };

// Standing or walking by player p's direction keys, stepping every five
// clock ticks: the idle while no direction is held or the battle is paused;
// else the swing from towardFirst while the key toward the opponent is held
// (facingLeft: the opponent is left or level), from otherFirst otherwise.
inline i32 NeutralBody(i32 p, bool facingLeft, IdleFrames idle, i32 towardFirst, i32 otherFirst) {
  const PadState& keys = gPadStates[p];
  auto held = [&](i32 key) { return keys[key] > KEYSTATE_RELEASED; };
  const i32 n = gPlayers[p].clock / 5;
  if (gPaused == 1 || !(held(KEY_UP) || held(KEY_DOWN) || held(KEY_LEFT) || held(KEY_RIGHT)))
    return idle == IDLE_EIGHT ? n % 8 : Cycle(0, n);
  return Cycle(held(facingLeft ? KEY_LEFT : KEY_RIGHT) ? towardFirst : otherFirst, n);
}

enum SpritePose : i32 {
  POSE_AIM,          // rolled by the aim, mirrored when the aim points left
  POSE_ROLL,         // rolled by the aim, never mirrored
  POSE_AIM_SIDE,     // not rolled, mirrored when the aim points left
  POSE_FACING_LEFT,  // not rolled, mirrored
  POSE_FACING_RIGHT  // not rolled, as drawn
};

// Level, mirrored when the opponent is left or level (facingLeft).
inline SpritePose FacingPose(bool facingLeft) { return facingLeft ? POSE_FACING_LEFT : POSE_FACING_RIGHT; }

// A dash on the opponent's side of the vertical (facingLeft: the opponent is
// left or level), the vertical itself included.
inline bool DashingToward(const PlayerRecord& pl, bool facingLeft) {
  const f32 aim = std::fabs(pl.aim);
  return (!facingLeft && aim <= kHalfPi) || (facingLeft && aim >= kHalfPi);
}

// Draws frame of set; a frame the set does not hold draws nothing.
inline void DrawFighterSprite(const FrameSet& set, i32 frame, const PlayerRecord& pl, SpritePose pose) {
  if (frame < 0 || static_cast<size_t>(frame) >= set.sprites.size()) return;
  LunaModel* sprite = set.sprites[static_cast<size_t>(frame)];
  if (!sprite) return;
  const bool left = std::fabs(pl.aim) > kHalfPi;
  sprite->ResetTransform();
  sprite->SetPosition(pl.x, pl.y, 0.0f);
  switch (pose) {
    case POSE_AIM:
      if (left) {
        sprite->Roll(LunaRadianToAngle(pl.aim - kPi));
        sprite->Heading(LunaDegreeToAngle(180));
      } else {
        sprite->Roll(LunaRadianToAngle(pl.aim));
      }
      break;
    case POSE_ROLL: sprite->Roll(LunaRadianToAngle(pl.aim)); break;
    case POSE_AIM_SIDE:
      if (left) sprite->Heading(LunaDegreeToAngle(180));
      break;
    case POSE_FACING_LEFT: sprite->Heading(LunaDegreeToAngle(180)); break;
    case POSE_FACING_RIGHT: break;
  }
  sprite->UpdateTransform();
  sprite->Render();
}
