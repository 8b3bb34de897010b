/*
 * Closes a battle and chooses what follows it. ExitBattleScene ends the network session, fills
 * gResult from the player records, updates the arcade run and its unlocks, and then sets the next
 * scene from gMatchExit. The result must be taken before that last step, since an arcade retry
 * clears the run and lets SetArcadeOpponent overwrite player 2's fighter and gStage.
 */
#include "battle/battle_end.h"

#include "battle/battle_draw.h"
#include "battle/battle_input.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/datafiles.h"
#include "core/game.h"
#include "core/net.h"
#include "core/replay.h"
#include "battle/arcade_rules.h"

ResultData gResult = {};

namespace {
bool RunHasLoss() {
  for (i32 g : gArcadeRun.grades)
    if (g == kGradeLost) return true;
  return false;
}
}  // namespace

i32 ComputeTimeBonus(i32 battleFrame) {
  const f32 product = 1.5f * static_cast<f32>(battleFrame - 201);
  i32 bonus = 12000 - static_cast<i32>(product);
  // Frame 5201 gives 12000 - 7500 = 4500. Frame 201 would give 12000 and is held at 10000; a
  // remainder of 99 counts as nothing.
  if (bonus < 100) bonus = 0;
  if (bonus > 10000) bonus = 10000;
  return bonus;
}

i32 DecideWinner() {
  const PlayerRecord& a = gPlayers[0];
  const PlayerRecord& b = gPlayers[1];
  if (a.life != b.life) return a.life > b.life ? 0 : 1;
  if (a.bestComboDamage != b.bestComboDamage) return a.bestComboDamage > b.bestComboDamage ? 0 : 1;
  // A tie in life, combo damage and combo hits goes to player 2.
  return a.bestComboHits > b.bestComboHits ? 0 : 1;
}

void ExitBattleScene() {
  ReleaseBattleAssets();

  if (gGameMode == MODE_NETWORK) {
    WriteNetLog("[Success]:Scrap needless packet\n");
    // Needs the open link, so it comes before the session is closed: the peer may still be asking
    // for input words of the last frames.
    ServeLastBattleRequests();
    CloseNetSession();
  }

  gWinner = DecideWinner();
  const i32 loser = 1 - gWinner;
  const PlayerRecord& w = gPlayers[gWinner];
  const i32 bonus = ComputeTimeBonus(gBattleFrame);
  gResult.life = w.life;
  gResult.bestComboDamage = w.bestComboDamage;
  gResult.timeBonus = bonus;
  gResult.bestComboHits = w.bestComboHits;
  gResult.total = bonus + w.bestComboDamage + w.life;
  gResult.scoreBefore = 0;
  gResult.winnerChar = w.charId;
  gResult.grade = ComputeStageGrade(gWinner);
  gResult.quoteVariant = PickWinQuote(w.charId, gPlayers[loser].charId, gStage);

  if (!gPlayback && gGameMode == MODE_ARCADE) {
    if (gWinner == 0) {
      gArcadeRun.grades.push_back(gResult.grade);
      // The old score is saved before it is added: with 10000 so far and 5500 from this battle,
      // scoreBefore is 10000 and both totals become 15500.
      gResult.scoreBefore = gArcadeRun.score;
      gResult.total += gArcadeRun.score;
      gArcadeRun.score = gResult.total;
      if (gStage == STAGE_SEAL) {
        gSystemData.stageOpen[8] = 1;
      } else if (gStage == STAGE_MOON) {
        gSystemData.stageOpen[7] = 1;
        // The stage opens with any win here, the character only if no stage of the run was lost.
        if (!RunHasLoss()) gSystemData.characterOpen[7] = 1;
      } else if (gStage == STAGE_SKY) {
        gSystemData.stageOpen[0] = 1;
        if (!RunHasLoss()) gSystemData.characterOpen[8] = 1;
      }
    } else {
      gArcadeRun.grades.push_back(kGradeLost);
    }
  }

  switch (gMatchExit) {
    case EXIT_RESULT:
      gScene = SCENE_RESULT;
      if (!gPlayback) gWinCount[gWinner] += 1;
      break;
    case EXIT_RETRY:
      gScene = SCENE_BATTLE;
      if (!gPlayback && gGameMode == MODE_ARCADE) {
        // The stage index must be reset first, because SetArcadeOpponent picks the fighter and
        // stage from it.
        gArcadeStage = 0;
        std::vector<i32>().swap(gArcadeRun.grades);
        gArcadeRun.score = 0;
        SetArcadeOpponent();
      }
      break;
    case EXIT_SELECT: gScene = gPlayback ? SCENE_TITLE : SCENE_SELECT; break;
    case EXIT_TITLE:
      gScene = SCENE_TITLE;
      gReturnToReplays = 0;
      gTitleEntry = 4;
      break;
    default: gScene = SCENE_RESULT; break;
  }
  // Set for a retry as well, where the battle scene has to run its init again.
  gSceneInit = 1;
}
