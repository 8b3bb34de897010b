// The arcade rules: stage grades, the winner's quote, the opponent per stage.
#include <gtest/gtest.h>

#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "battle/arcade_rules.h"

namespace {
// Rates a player with the given life out of 6000. The 200 added are the countdown's frames, so the
// tests can give times counted from its end.
Grade GradeOf(i32 life, i32 framesAfterCountdown, i32 player = 0) {
  gPlayers[player].life = life;
  gPlayers[player].maxLife = 6000;
  gBattleFrame = framesAfterCountdown + 200;
  return ComputeStageGrade(player);
}
}  // namespace

// Rows are lives, columns the starts of time bands. Life 2400 in the band from 7200 is row 3,
// column 2: grade 4, checked at 7200 and again at 8399.
TEST(ArcadeRules, GradeTableByLifeAndTime) {
  const i32 lives[6] = {6000, 4800, 3900, 2400, 1200, 1199};
  const i32 times[6] = {0, 6000, 7200, 8400, 9600, 10800};
  const Grade expected[6][6] = {
      {0, 0, 2, 3, 4, 4}, {1, 2, 3, 4, 4, 5}, {2, 3, 4, 4, 5, 6},
      {3, 4, 4, 5, 6, 6}, {4, 4, 5, 6, 6, 6}, {4, 5, 6, 6, 6, 6},
  };
  for (i32 r = 0; r < 6; ++r)
    for (i32 c = 0; c < 6; ++c) {
      // The first and the last frame of each time band.
      EXPECT_EQ(GradeOf(lives[r], times[c]), expected[r][c]) << lives[r] << " at " << times[c];
      // The last band has no upper end to check.
      if (c < 5) {
        EXPECT_EQ(GradeOf(lives[r], times[c + 1] - 1), expected[r][c]) << lives[r] << " before " << times[c + 1];
      }
    }
}

// A threshold belongs to the better side: 4800 still gives 1, 4799 gives 2. The one at 1200 does
// not show in this time band, where both sides give 4; the table above shows it from 6000 frames
// on.
TEST(ArcadeRules, GradeLifeThresholdsCountWhenReached) {
  struct Case {
    i32 life;
    Grade grade;  // under 6000 frames
  };
  const Case cases[] = {{5999, 1}, {4800, 1}, {4799, 2}, {3900, 2}, {3899, 3},
                        {2400, 3}, {2399, 4}, {1200, 4}, {1199, 4}, {0, 4}};
  for (const Case& c : cases) EXPECT_EQ(GradeOf(c.life, 100), c.grade) << c.life;
  // The edge cases: full life at 7199 and 7200 frames; 0.8 between 6000 and 7199;
  // full life after 12000 frames grades like a tenth of life in under 6000.
  EXPECT_EQ(GradeOf(6000, 7199), 0);
  // Full life goes from 0 straight to 2 here, without a grade 1 between.
  EXPECT_EQ(GradeOf(6000, 7200), 2);
  EXPECT_EQ(GradeOf(4800, 6500), 2);
  EXPECT_EQ(GradeOf(6000, 12000), 4);
  EXPECT_EQ(GradeOf(600, 100), 4);
  // The player asked for is the one rated.
  gPlayers[0].life = 0;
  // Rating player 0 by mistake would give 4, the grade of no life at this time.
  EXPECT_EQ(GradeOf(6000, 100, 1), 0);
}

// These pairings give quote 3 on the listed stages. The generator's state is still the seed
// afterwards, so the choice used no random number; an extra draw would shift every later one.
TEST(ArcadeRules, FixedQuotePairsDrawNothing) {
  struct Case {
    i32 winner, loser, stage;
  };
  const Case fixed[] = {{1, 7, 7}, {7, 1, 7}, {2, 5, 0}, {2, 5, 8}, {3, 2, 4}, {4, 6, 1}, {5, 4, 2}, {6, 3, 3}};
  for (const Case& c : fixed) {
    SeedRandom(55);
    EXPECT_EQ(PickWinQuote(c.winner, c.loser, c.stage), 3) << c.winner << " over " << c.loser;
    EXPECT_EQ(GetRandomState(), 55u);
  }
}

// Includes the pairs 1 and 7 away from stage 7, and 5 over 2, the reverse of a fixed pair: winner,
// loser and stage all count.
TEST(ArcadeRules, OtherQuotesComeFromOneRandomInt) {
  const i32 pairs[][3] = {{1, 7, 8}, {7, 1, 0}, {5, 2, 1}, {8, 1, 7}, {8, 8, 0}, {3, 3, 3}};
  for (u32 seed = 1; seed < 40; ++seed)
    for (const auto& q : pairs) {
      // Draws once by hand to learn the number and the state it leaves, then seeds again so that
      // PickWinQuote meets the same sequence.
      SeedRandom(seed);
      const i32 n = RandomInt(0, 300);
      const u32 after = GetRandomState();
      const i32 expected = n < 100 ? 0 : n < 200 ? 1 : 2;
      SeedRandom(seed);
      EXPECT_EQ(PickWinQuote(q[0], q[1], q[2]), expected);
      EXPECT_EQ(GetRandomState(), after);
    }
}

TEST(ArcadeRules, OpponentAndStagePerIndex) {
  struct Case {
    i32 index, opponent, stage;
  };
  const Case cases[] = {{0, 2, 1}, {1, 3, 2}, {2, 4, 3}, {3, 5, 4}, {4, 6, 5}, {5, 7, 7}, {6, 8, 0}};
  // Index 5 chooses its stage by the sum of these grades, so leftovers of another test could
  // change the expected 7.
  gArcadeRun.grades.clear();
  for (const Case& c : cases) {
    gPlayers[0].charId = CHAR_MIRELA;
    gArcadeStage = c.index;
    SetArcadeOpponent();
    EXPECT_EQ(gPlayers[1].charId, c.opponent) << c.index;
    EXPECT_EQ(gStage, c.stage) << c.index;
  }
  // Another index changes neither, but still avoids a mirror match.
  for (i32 index : {7, 12, -1}) {
    // Set anew for each index, so that a change made for an earlier one cannot hide.
    gPlayers[1].charId = CHAR_PIM;
    gStage = STAGE_POOL;
    gArcadeStage = index;
    SetArcadeOpponent();
    EXPECT_EQ(gPlayers[1].charId, CHAR_PIM);
    EXPECT_EQ(gStage, STAGE_POOL);
  }
  // The index is still -1 and the opponent still CHAR_PIM, so only the mirror rule can act here.
  gPlayers[0].charId = CHAR_PIM;
  SetArcadeOpponent();
  EXPECT_EQ(gPlayers[1].charId, CHAR_MIRELA);
}

// Only the fighter is replaced; the stage stays the one of the index.
TEST(ArcadeRules, MirrorOpponentBecomesMirela) {
  gPlayers[0].charId = CHAR_TOVA;
  gArcadeStage = 0;
  SetArcadeOpponent();
  EXPECT_EQ(gPlayers[1].charId, CHAR_MIRELA);
  EXPECT_EQ(gStage, STAGE_FOREST);
  gPlayers[0].charId = CHAR_QUIN;
  gArcadeStage = 6;
  SetArcadeOpponent();
  EXPECT_EQ(gPlayers[1].charId, CHAR_MIRELA);
  EXPECT_EQ(gStage, STAGE_SKY);
}

// The limit lies between sums 10 and 11: up to 10 leads to STAGE_MOON, above it to STAGE_SEAL. A
// single 99, the mark of a lost stage, is enough to pass it.
TEST(ArcadeRules, SixthStageDependsOnTheGradeSum) {
  gPlayers[0].charId = CHAR_MIRELA;
  gArcadeStage = 5;
  gArcadeRun.grades = {0, 0, 5, 5, 0};
  SetArcadeOpponent();
  EXPECT_EQ(gStage, STAGE_MOON);
  gArcadeRun.grades = {0, 0, 5, 5, 1};
  SetArcadeOpponent();
  EXPECT_EQ(gStage, STAGE_SEAL);
  gArcadeRun.grades = {0, 99, 0, 0, 0};
  SetArcadeOpponent();
  EXPECT_EQ(gStage, STAGE_SEAL);
  gArcadeRun.grades.clear();
}
