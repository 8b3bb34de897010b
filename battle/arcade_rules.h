// The arcade run and its rules: stage grade, win quote, opponent per stage.
#pragma once

#include <vector>

#include "core/types.h"

// Stage grade 0 (best) to 6; 99 in ArcadeRun.grades marks a lost stage.
typedef i32 Grade;
constexpr Grade kGradeLost = 99;

struct ArcadeRun {
  i32 score;
  std::vector<i32> grades;
  i32 rankSlot;  // ranking row 0..9 of the finished run, 11 when none
};

extern ArcadeRun gArcadeRun;
extern i32 gArcadeStage;  // 0..6
extern i32 gWinCount[2];  // battles won by player 1 and player 2

// Grade of the battle just ended for player (0 or 1).
Grade ComputeStageGrade(i32 player);
// Quote variant 0..3 of the winner; draws the generator except for the fixed pairs.
i32 PickWinQuote(i32 winnerChar, i32 loserChar, i32 stage);
// Player 2's fighter and gStage for gArcadeStage.
void SetArcadeOpponent();
