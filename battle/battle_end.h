// The end of a battle: winner, result record, arcade bookkeeping, next scene.
#pragma once

#include "core/types.h"

struct ResultData {
  i32 winnerChar;
  i32 bestComboHits;
  i32 bestComboDamage;
  i32 life;
  i32 timeBonus;
  i32 grade;
  i32 quoteVariant;
  i32 total;
  i32 scoreBefore;
};
static_assert(sizeof(ResultData) == 36);

extern ResultData gResult;

// 12000 - trunc(1.5 * (battleFrame - 201)), 0 below 100, at most 10000.
i32 ComputeTimeBonus(i32 battleFrame);
// 0 or 1 from the two player records.
i32 DecideWinner();
void ExitBattleScene();
