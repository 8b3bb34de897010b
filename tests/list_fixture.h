// Empties the battle's object lists and stands both players ready to fight,
// for the tests of the lists and the collision pass (no scene, no kit).
#pragma once

#include "app/game.h"
#include "battle/battle_scene.h"
#include "battle/bullets.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/hit_codes.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/game.h"

inline void ResetFightingBattle(i32 char1, i32 char2, i32 mode) {
  WireGame();
  gPlayers[0].charId = char1;
  gPlayers[1].charId = char2;
  gPlayers[0].colour = 0;
  gPlayers[1].colour = 1;
  ResetBattleState();
  gTimeLeft = kTimeLimit;
  gGameMode = mode;
  gDifficulty = DIFFICULTY_NORMAL;
}
