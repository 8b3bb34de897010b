// Empties the battle's object lists and stands both players ready to fight,
// for the tests of the lists and the collision pass (no scene, no kit).
#pragma once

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
  InitFighterParams();
  gBullets.clear();
  gHeavyBullets.clear();
  gEffects.clear();
  gHitAreas.clear();
  gSparks.clear();
  gScreenFlashes.clear();
  const i32 chars[2] = {char1, char2};
  for (i32 p = 0; p < 2; ++p) {
    PlayerRecord& r = gPlayers[p];
    r = PlayerRecord{};
    r.charId = chars[p];
    r.colour = p;
    r.active = 1;
    r.x = p == 0 ? -100.0f : 100.0f;
    r.life = r.shownLife = r.maxLife = 6000;
    r.hitShape[2] = 8.0f;
    r.canAct = 1;
    r.autoAim = 1;
    r.lastHitCode = HIT_CODE_NONE;
    r.comboDamage = -1;
    r.comboHits = -1;
    r.satellites.owner = p;
    r.satellites.clear();
  }
  gBattleOver = 0;
  gTimeLeft = 99;
  gGameMode = mode;
  gDifficulty = DIFFICULTY_NORMAL;
  gPaused = 0;
}
