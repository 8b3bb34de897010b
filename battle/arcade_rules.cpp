/*
 * Turns the state of a battle and of the arcade run into a grade, a win quote and the next
 * opponent. The grades stored in gArcadeRun feed back into SetArcadeOpponent, where their sum
 * chooses between two stages, so they must be recorded before it is called for that stage.
 */
#include "battle/arcade_rules.h"

#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/game.h"
#include "core/mathutil.h"

ArcadeRun gArcadeRun = {0, {}, 11};
i32 gArcadeStage = 0;
i32 gWinCount[2] = {0, 0};

Grade ComputeStageGrade(i32 player) {
  if (player < 0 || player > 1) player = 0;
  // The first 200 battle frames are not counted, so the top time factor lasts until battle frame
  // 6199.
  const i32 t = gBattleFrame - 200;
  f32 timeFactor = 0.1f;
  if (t < 6000)
    timeFactor = 1.0f;
  else if (t < 7200)
    timeFactor = 0.8f;
  else if (t < 8400)
    timeFactor = 0.6f;
  else if (t < 9600)
    timeFactor = 0.4f;
  else if (t < 10800)
    timeFactor = 0.2f;

  const PlayerRecord& r = gPlayers[player];
  // A zero maximum would divide by zero; such a record has no life to rate.
  const f32 ratio = r.maxLife != 0 ? static_cast<f32>(static_cast<double>(r.life) / r.maxLife) : 0.0f;
  f32 s;
  // Only full life can earn grade 0, and only with t below 7200. Full life at t = 8000 gives 1.0 +
  // 0.6 = 1.6, grade 2; half life at t = 7000 gives 0.4 + 0.8 = 1.2, grade 4.
  if (ratio == 1.0f) {
    if (timeFactor >= 0.8f) return 0;
    s = 1.0f + timeFactor;
  } else {
    f32 lifeFactor = 0.1f;
    if (ratio >= 0.8f)
      lifeFactor = 0.8f;
    else if (ratio >= 0.65f)
      lifeFactor = 0.6f;
    else if (ratio >= 0.4f)
      lifeFactor = 0.4f;
    else if (ratio >= 0.2f)
      lifeFactor = 0.2f;
    s = lifeFactor + timeFactor;
  }
  if (s >= 1.7f) return 1;
  if (s >= 1.5f) return 2;
  if (s >= 1.3f) return 3;
  if (s >= 1.0f) return 4;
  if (s >= 0.8f) return 5;
  return 6;
}

i32 PickWinQuote(i32 winnerChar, i32 loserChar, i32 stage) {
  struct Pair {
    i32 winner, loser;
    bool moonOnly;
  };
  static constexpr Pair kPairs[] = {
      {1, 7, true}, {2, 5, false}, {3, 2, false}, {4, 6, false}, {5, 4, false}, {6, 3, false}, {7, 1, true},
  };
  for (const Pair& pair : kPairs) {
    if (pair.winner == winnerChar && pair.loser == loserChar && (!pair.moonOnly || stage == STAGE_MOON)) return 3;
  }
  // The random choice covers quotes 0 to 2, so 3 is kept for the pairs above.
  const i32 n = RandomInt(0, 300);
  if (n < 100) return 0;
  if (n < 200) return 1;
  return 2;
}

namespace {
// The opponent's fighter id by stage index; where the ladder meets the
// player's own fighter, the first fighter stands in.
constexpr i32 kArcadeOpponents[] = {2, 3, 4, 5, 6, 7, 8};
constexpr i32 kArcadeMirrorStandIn = 1;
constexpr i32 kArcadeStages = static_cast<i32>(sizeof kArcadeOpponents / sizeof kArcadeOpponents[0]);
}  // namespace

void SetArcadeOpponent() {
  if (gArcadeStage >= 0 && gArcadeStage < kArcadeStages) gPlayers[1].charId = kArcadeOpponents[gArcadeStage];
  if (gArcadeStage >= 0 && gArcadeStage <= 4) {
    gStage = gArcadeStage + 1;
  } else if (gArcadeStage == 5) {
    i32 sum = 0;
    // Added as unsigned so that an overflow wraps instead of being undefined. Five grades of 2 sum
    // to 10 and lead to the moon; a single lost stage adds 99 and rules it out.
    for (i32 g : gArcadeRun.grades) sum = static_cast<i32>(static_cast<u32>(sum) + static_cast<u32>(g));
    gStage = sum < 11 ? STAGE_MOON : STAGE_SEAL;
  } else if (gArcadeStage == 6) {
    gStage = STAGE_SKY;
  }
  if (gPlayers[1].charId == gPlayers[0].charId) gPlayers[1].charId = kArcadeMirrorStandIn;
}
