// One fighter sprite placed at its player's world position and turned the
// way the fighters' drawings turn their frames.
#pragma once

#include <cmath>

#include "battle/battle_draw.h"
#include "battle/player.h"
#include "core/mathutil.h"
#include "core/types.h"

enum SpritePose : i32 {
  POSE_AIM,         // rolled by the aim, mirrored when the aim points left
  POSE_ROLL,        // rolled by the aim, never mirrored
  POSE_AIM_SIDE,    // not rolled, mirrored when the aim points left
  POSE_FACING_LEFT, // not rolled, mirrored
  POSE_FACING_RIGHT // not rolled, as drawn
};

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
