// The result screen: the winner's picture and quote, the score panels, the
// replay save on the hyper button, the continue offer after an arcade loss,
// and where the game goes next.
#include "frontend/result.h"

#include <cstring>
#include <string>

#include "battle/battle_end.h"
#include "battle/battle_scene.h"
#include "battle/fighter.h"
#include "battle/player.h"
#include "core/audio.h"
#include "core/datafiles.h"
#include "core/pad.h"
#include "core/replay.h"
#include "core/transition.h"
#include "battle/arcade_rules.h"
#include "frontend/animation.h"
#include "frontend/versus_intro.h"

ResultScreen gResultScreen;
f32 gResultSkyScroll = 0.0f;

namespace {

constexpr const char* kSystemPack = "gf\\system.dat";
// "ＭＳ ゴシック" in Shift-JIS.
constexpr const char* kGothic = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";

// The line of a battle without a winner (row 0), UTF-8 here, Shift-JIS once
// converted; the fighters' lines are on their rows. Row = character * 10 +
// variant; variants 4..9 stay empty. At most one line break, and no line
// wider than 21 full-width characters (504 pixels in the 24-pixel font).
constexpr const char* kNoWinnerQuote = "（勝者なし）";

char gQuoteTable[RESULT_QUOTE_ROWS][RESULT_QUOTE_SIZE];
bool gQuotesReady = false;

void BuildQuoteTable() {
  if (gQuotesReady) return;
  memset(gQuoteTable, 0, sizeof gQuoteTable);
  for (i32 c = 0; c <= kFighterCount; ++c)
    for (i32 v = 0; v < 4; ++v) {
      const char* line = c == 0 ? kNoWinnerQuote : FighterOf(c).presentation.winQuotes[v];
      const std::string sjis = LunaUtf8ToSjis(line ? line : "");
      strncpy(gQuoteTable[c * 10 + v], sjis.c_str(), RESULT_QUOTE_SIZE - 1);
    }
  gQuotesReady = true;
}

bool Pressed(i32 player, i32 key) { return gPadStates[player][key] == KEYSTATE_PRESSED; }
bool EitherPressed(i32 key) { return Pressed(0, key) || Pressed(1, key); }

// +step while below 1, landing exactly on 1.
void Rise(f32* slide, f32 step) {
  if (*slide < 1.0f) {
    *slide += step;
    if (*slide > 1.0f) *slide = 1.0f;
  }
}

void Sink(f32* slide) {
  if (*slide > 0.0f) *slide -= 0.05f;
}

void StepSlides() {
  ResultScreen& r = gResultScreen;
  if (r.state <= RESULT_STATE_OPENING || r.state >= 100) {
    Sink(&r.bandSlide);
    Sink(&r.titleSlide);
    Sink(&r.lifeSlide);
    Sink(&r.bonusSlide);
    Sink(&r.comboSlide);
    Sink(&r.totalSlide);
    Sink(&r.gradeSlide);
  } else {
    Rise(&r.standSlide, 0.02f);
    Rise(&r.bandSlide, 0.02f);
    Rise(&r.titleSlide, 0.05f);
    Rise(&r.lifeSlide, 0.05f);
    Rise(&r.bonusSlide, 0.05f);
    Rise(&r.comboSlide, 0.05f);
    Rise(&r.totalSlide, 0.05f);
    if (gResult.scoreBefore < gResult.total) {
      gResult.scoreBefore += 55;
      if (gResult.scoreBefore > gResult.total) gResult.scoreBefore = gResult.total;
    }
    Rise(&r.gradeSlide, 0.05f);
  }
}

void Leave(i32 state, i32 transition) {
  gResultScreen.state = state;
  StartTransition(transition);
}

void UpdatePanels() {
  ResultScreen& r = gResultScreen;
  if (gGameMode == MODE_ARCADE && gWinner == 1) {
    r.lifeSlide = r.bonusSlide = r.comboSlide = r.gradeSlide = r.totalSlide = -10.0f;
    r.titleSlide -= 0.1f;
    if (r.titleSlide < -30.0f || Pressed(0, KEY_SHOT)) {
      if (gPlayback == 0 && gArcadeStage != 6) {
        r.state = RESULT_STATE_CONTINUE;
        r.standSlide = 1.0f;
      } else {
        Leave(RESULT_STATE_LEAVING, TRANSITION_COVER_WEAVE_FAST);
      }
    }
  } else if (EitherPressed(KEY_SHOT)) {
    if (r.titleSlide <= 0.0f) {
      const f32 d = -r.titleSlide;
      r.titleSlide += d;
      r.lifeSlide += d;
      r.bonusSlide += d;
      r.comboSlide += d;
      r.totalSlide += d;
      r.gradeSlide += d;
    } else {
      Leave(RESULT_STATE_LEAVING, TRANSITION_COVER_WEAVE_FAST);
    }
  }
  if (EitherPressed(KEY_HYPER) && r.replaySaved == 0 && gPlayback == 0) {
    // A save that fails says so, and the hint stays for another try.
    const bool saved = WriteReplayFile(r.replayFileName, gPlayback != 0, gWinner, gResult.bestComboDamage,
                                       gResult.bestComboHits);
    r.replaySaved = saved ? 1 : 0;
    PlaySoundEffect(saved ? SE_DECIDE : SE_ERROR);
  }
}

void UpdateContinueOffer() {
  ResultScreen& r = gResultScreen;
  if (Pressed(0, KEY_SHOT)) {
    r.state = RESULT_STATE_LEAVING_OFFER;
    r.continueChosen = 1;
    StartTransition(TRANSITION_FADE_OUT);
    PlaySoundEffect(SE_DECIDE);
  }
  if (Pressed(0, KEY_SUB)) {
    r.continueCountdown -= 120;
    PlaySoundEffect(SE_CURSOR);
    if (r.continueCountdown < 0) {
      r.continueCountdown = 0;
      Leave(RESULT_STATE_LEAVING_OFFER, TRANSITION_COVER_WEAVE_FAST);
      return;
    }
  }
  if (r.continueCountdown == 0) Leave(RESULT_STATE_LEAVING_OFFER, TRANSITION_COVER_WEAVE_FAST);
}

template <typename T>
void ReleaseSlot(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

void RenderQuote() {
  LunaFont* font = LunaCreateFont(kGothic, 24, 0, 0);
  if (!font) return;
  if (font->Begin()) {
    const char* row = ResultQuoteRow(gResult.winnerChar * 10 + gResult.quoteVariant);
    font->SetTarget(LUNA_FONT_TARGET_TEXTURE, gResultScreen.quoteTexture);
    if (gResultScreen.quoteTexture) gResultScreen.quoteTexture->Fill(0);
    font->DrawTextSmooth(0, 5, 0xFF000000, row);
    font->DrawTextSmooth(-255, 105, 0xFF000000, row);
    font->End();
    if (gResultScreen.quoteTexture) gResultScreen.quoteTexture->Upload();
  }
  font->Release();
}

// The arcade run after a won or lost stage; returns the next scene.
i32 NextArcadeScene() {
  ResultScreen& r = gResultScreen;
  if (r.continueChosen == 1) {
    for (i32& g : gArcadeRun.grades) g = kGradeLost;
    gArcadeRun.score = 0;
  } else if (gWinner == 0 && gArcadeStage < 6) {
    ++gArcadeStage;
    SetArcadeOpponent();
  } else {
    // A lost run, or a completed one (the stage of index 6 won): both enter
    // the ranking; the completed run sees the staff roll first.
    gArcadeRun.rankSlot = InsertRankingEntry(gDifficulty, gPlayers[0].charId, gArcadeRun.score);
    // The title's name entry goes on with the table in memory; a file that
    // could not be written is said at once.
    if (!SaveRanking()) PlaySoundEffect(SE_ERROR);
    gTitleEntry = 5;
    if (gWinner != 0) return SCENE_TITLE;
    // A completed run opens the extra menu and the fighter's story pages.
    const i32 c = gPlayers[0].charId;
    if (gDifficulty >= 0 && gDifficulty < 3 && c >= 0 && c < 20) gSystemData.galleryFlags[gDifficulty][c] = 1;
    gSystemData.extraOpen = 1;
    SaveSystemData();
    return SCENE_STAFF_ROLL;
  }
  // Before the last stage the picture animation plays, then its versus intro.
  if (gArcadeStage == 6 && !FighterOf(gPlayers[0].charId).presentation.storyIsAnimation) {
    gAnimation.nextScene = SCENE_VERSUS;
    return SCENE_ANIMATION;
  }
  return SCENE_VERSUS;
}

}  // namespace

const char* ResultQuoteRow(i32 row) {
  BuildQuoteTable();
  if (row < 0 || row >= RESULT_QUOTE_ROWS) return "";
  return gQuoteTable[row];
}

void InitResultScene() {
  ResultScreen& r = gResultScreen;
  r.state = RESULT_STATE_OPENING;
  r.done = 0;
  r.standSlide = 0.0f;
  r.bandSlide = 0.0f;
  r.comboSlide = -11.5f;
  r.lifeSlide = -10.5f;
  r.gradeSlide = -13.0f;
  r.titleSlide = -10.0f;
  r.bonusSlide = -11.0f;
  r.totalSlide = -12.0f;
  r.continueAlpha = 0.0f;
  r.continueCountdown = 1199;
  r.continueChosen = 0;
  r.replaySaved = 0;
  // The name a save on hyper would take, chosen as the screen opens.
  FindFreeReplayName(r.replayFileName);
  r.replayFileName[sizeof r.replayFileName - 1] = 0;

  LunaSetFog(1000.0f, 1250.0f, 0xFF143264);
  r.skySphere = LunaCreateSphere(1000.0f, 1000.0f, 1000.0f, 100, 100);
  if (r.skySphere) {
    LunaTexture* sky = LunaCreateTextureFromPack(kSystemPack, "select_sky", 1, nullptr);
    r.skySphere->SetTexture(0, sky, -1, -1);
    if (sky) sky->Release();
    r.skySphere->SetLightingMode(LUNA_LIGHTING_NONE, -1);
    r.skySphere->SetMaterialColour(1, 1, 1, 1, -1);
    r.skySphere->SetFogMode(LUNA_FOG_LINEAR, -1);
    r.skySphere->BakeLighting(-1);
    r.skySphere->BuildShader(-1);
  }
  r.standPicture = LunaCreateTextureFromPack(kSystemPack, StandPictureName(gResult.winnerChar), 1, nullptr);
  r.conclusionPicture = LunaCreateTextureFromPack(kSystemPack, "conclusion_font", 1, nullptr);
  r.font = LunaCreateFont(kGothic, 14, 0, 1);
  r.quoteTexture = LunaCreateTexture(256, 256, 1);
  RenderQuote();

  RequestBgm(BGM_MENU);
  PlaySoundEffect(SE_WIN);
  StartTransition(TRANSITION_REVEAL_WEAVE_FAST);
  gSceneInit = 0;
}

void UpdateResultScene() {
  ResultScreen& r = gResultScreen;
  StepSlides();
  if (r.state == RESULT_STATE_CONTINUE) {
    r.continueAlpha += 0.02f;
    if (r.continueAlpha > 1.0f) r.continueAlpha = 1.0f;
    if (r.continueCountdown > 0) --r.continueCountdown;
    if (r.continueCountdown > 0 && r.continueCountdown % 120 == 0) PlaySoundEffect(SE_CURSOR);
  }
  switch (r.state) {
    case RESULT_STATE_OPENING:
      if (!gTransition.busy) r.state = RESULT_STATE_PANELS;
      break;
    case RESULT_STATE_PANELS: UpdatePanels(); break;
    case RESULT_STATE_CONTINUE: UpdateContinueOffer(); break;
    case RESULT_STATE_LEAVING:
    case RESULT_STATE_LEAVING_OFFER:
      if (!gTransition.busy) r.done = 1;
      break;
    default: break;
  }
}

void ExitResultScene() {
  ResultScreen& r = gResultScreen;
  ReleaseSlot(r.skySphere);
  ReleaseSlot(r.standPicture);
  ReleaseSlot(r.conclusionPicture);
  ReleaseSlot(r.quoteTexture);
  ReleaseSlot(r.font);

  if (gPlayback == 1) {
    gScene = SCENE_TITLE;
  } else if (gGameMode == MODE_ARCADE) {
    gScene = NextArcadeScene();
  } else {
    gScene = SCENE_SELECT;
  }
  gSceneInit = 1;

  if (gConfig.soundOff == 0 && size_t(SE_WIN) < gSoundEffects.size()) {
    LunaSound* voice = gSoundEffects[SE_WIN].voices[0];
    if (voice && LunaIsSoundPlaying(voice)) LunaStopSound(voice);
  }
}

void ResultSceneFrame() {
  ResetSoundEffectFlags();
  UpdateBgm();
  DrawResultScene();
  PollPads();
  UpdateResultScene();
  if (gResultScreen.done) ExitResultScene();
}
