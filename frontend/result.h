// The result screen after every battle that ends by knock-out or time-out:
// the winner's picture and quote, the score panels, the replay save and, after
// an arcade loss, the continue offer.
#pragma once

#include <cstddef>

#include "core/game.h"

enum ResultState : i32 {
  RESULT_STATE_OPENING = 10,
  RESULT_STATE_PANELS = 20,
  RESULT_STATE_LEAVING = 90,
  RESULT_STATE_CONTINUE = 110,
  RESULT_STATE_LEAVING_OFFER = 190,
};

struct ResultScreen {
  i32 state;
  u8 done;
  u8 pad0[3];
  f32 standSlide;
  f32 bandSlide;   // the quote and the save texts show only at 1
  f32 comboSlide;  // slides below 0 are delays
  f32 lifeSlide;
  f32 gradeSlide;
  f32 titleSlide;  // also dims the stand picture; times the continue offer
  f32 bonusSlide;
  f32 totalSlide;
  f32 continueAlpha;
  i32 continueCountdown;
  u8 continueChosen;
  u8 replaySaved;
  char replayFileName[256];  // "replay\" and the file name, chosen at the start
  u8 pad1[6];
  LunaModel* skySphere;
  LunaTexture* standPicture;
  LunaTexture* conclusionPicture;
  LunaTexture* quoteTexture;
  LunaFont* font;
};
static_assert(offsetof(ResultScreen, standSlide) == 8);
static_assert(offsetof(ResultScreen, continueCountdown) == 44);
static_assert(offsetof(ResultScreen, continueChosen) == 48);
static_assert(offsetof(ResultScreen, replaySaved) == 49);
static_assert(offsetof(ResultScreen, replayFileName) == 50);
static_assert(offsetof(ResultScreen, skySphere) == 312);
static_assert(sizeof(ResultScreen) == 352);

extern ResultScreen gResultScreen;
// V offset of the result sky; kept across visits.
extern f32 gResultSkyScroll;

// Quote rows: character * 10 + variant, Shift-JIS.
enum { RESULT_QUOTE_ROWS = (kFighterCount + 1) * 10, RESULT_QUOTE_SIZE = 100 };
const char* ResultQuoteRow(i32 row);

void ResultSceneFrame();
void InitResultScene();
void UpdateResultScene();
void DrawResultScene();
void ExitResultScene();
