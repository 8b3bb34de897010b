// Slots of gBattleTextures: the battle's shared pictures from the system pack.
#pragma once

#include "core/types.h"

enum BattleTexture : i32 {
  BATTLE_TEXTURE_SYSTEM = 0,      // "system", "system_r" in playback: HUD, rings, menus
  BATTLE_TEXTURE_EFFECT = 1,      // "effect"
  BATTLE_TEXTURE_PARTICLE = 2,    // "perticle": the sparks
  BATTLE_TEXTURE_NAME_PLATE = 3,  // "name_plate"
  BATTLE_TEXTURE_MESSAGE = 4,     // "message": the announcement letters
  BATTLE_TEXTURE_COUNT = 5,
};
