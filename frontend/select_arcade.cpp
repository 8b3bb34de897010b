// The arcade select: player 1 turns one wheel and picks the fighter of a new
// arcade run, always in the first colour; the arcade rules choose the first
// opponent and stage.
#include "battle/arcade_rules.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/audio.h"
#include "core/pad.h"
#include "core/transition.h"
#include "frontend/select.h"
#include "frontend/versus_intro.h"

namespace {

constexpr const char* kSystemPack = "gf\\system.dat";
// One twelfth of a full turn in radians, the spacing of the wheel's slots.
constexpr f32 kArcadeWheelStep = 0.5235988f;

bool Pressed(i32 key) { return gPadStates[0][key] == KEYSTATE_PRESSED; }

// Accepts a cursor with or without a pick mark, so it serves both while choosing and on leaving.
// An index outside the roster falls back to fighter 1.
i32 RosterCharacter(i32 cursor) {
  const i32 index = cursor % SELECT_PICK_MARK;
  const i32 n = i32(gSelect.characterRoster.size());
  return index >= 0 && index < n ? gSelect.characterRoster[size_t(index)] : 1;  // the first fighter
}

template <typename T>
void ReleaseSlot(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// Expects an unmarked cursor: in a roster of fewer than 100 fighters, a marked one would lie past
// the end and wrap to 0.
void Turn(bool forward) {
  const i32 n = i32(gSelect.characterRoster.size());
  i32& c = gSelect.cursor[0];
  if (forward) {
    if (++c >= n) c = 0;
  } else if (--c < 0) {
    c = n - 1;
  }
  gSelect.wheelTurn[0] = forward ? kArcadeWheelStep : -kArcadeWheelStep;
  gSelect.standSlide[0] = 0.0f;
  // Must follow the cursor change, since the loader looks up the fighter under the cursor. Only
  // one large picture is held at a time, so each move loads a new one.
  LoadArcadeStandPicture();
  PlaySoundEffect(SE_CURSOR);
}

}  // namespace

void LoadArcadeStandPicture() {
  ReleaseSlot(gSelect.arcadeStandTexture);
  gSelect.arcadeStandTexture = LunaCreateTextureFromPack(kSystemPack,
                                                         StandPictureName(RosterCharacter(gSelect.cursor[0])), 1,
                                                         nullptr);
}

void InitArcadeSelectScene() {
  gSelect.done = 0;
  gSelect.state = SELECT_STATE_OPENING;
  gSelect.introFade = 1.0f;
  gSelect.stageShow = 0.0f;
  // Loads just the pictures this screen uses. The shared release skips the slots that stay null.
  LoadSelectSky();
  gSelect.faceTexture = LunaCreateTextureFromPack(kSystemPack, "select_face", 1, nullptr);
  gSelect.wheelTexture = LunaCreateTextureFromPack(kSystemPack, "select_wheel", 1, nullptr);
  gSelect.namePlateTexture = LunaCreateTextureFromPack(kSystemPack, "name_plate", 1, nullptr);
  FillSelectRosters();
  for (i32 p = 0; p < 2; ++p) {
    gSelect.wheelTurn[p] = 0.0f;
    gPadWords[p] = 0;
    gSelect.cursor[p] = FirstIndexOf(gSelect.characterRoster, gLastCharacter[p]);
    gSelect.standSlide[p] = 0.0f;
    gSelect.pickFlash[p] = 0.0f;
    gSelect.wheelShow[p] = 0.0f;
  }
  LayoutCharacterWheel();
  LoadArcadeStandPicture();
  RequestBgm(BGM_SELECT);
  StartTransition(TRANSITION_REVEAL_WEAVE_FAST);
  gSceneInit = 0;
}

void UpdateArcadeSelectScene() {
  switch (gSelect.state) {
    case SELECT_STATE_OPENING:
      if (!gTransition.busy) gSelect.state = SELECT_STATE_FIGHTERS;
      break;
    case SELECT_STATE_FIGHTERS:
      // Turns are handled before the shot, so a pick in the same frame takes the fighter just
      // turned to. Left and right together cancel out.
      if (Pressed(KEY_LEFT)) Turn(true);
      if (Pressed(KEY_RIGHT)) Turn(false);
      if (Pressed(KEY_SHOT)) {
        // Adds a single mark whatever else is held, so index 3 becomes 103. It must be added after
        // the turns, which work on a bare index.
        gSelect.cursor[0] += SELECT_PICK_MARK;
        AcceptSelection();
      }
      // A sub in the same frame wins: the run is not started, the title
      // follows (a leaving state, never back to choosing).
      if (Pressed(KEY_SUB)) {
        gSelect.state = SELECT_STATE_CANCELLED;
        StartTransition(TRANSITION_COVER_WEAVE_FAST);
        PlaySoundEffect(SE_CANCEL);
      }
      // Runs after all input so that the slots match the final cursor; the layout strips the mark
      // by itself.
      LayoutCharacterWheel();
      break;
    case SELECT_STATE_ACCEPTED:
    case SELECT_STATE_CANCELLED:
      if (!gTransition.busy) gSelect.done = 1;
      break;
    default: break;
  }
  AdvanceSelectAnimation();
}

void ExitArcadeSelectScene() {
  ReleaseSelectPictures();
  // The shared release does not cover this texture, which belongs to the arcade screen alone.
  ReleaseSlot(gSelect.arcadeStandTexture);
  if (gSelect.state == SELECT_STATE_ACCEPTED) {
    gPlayers[0].charId = RosterCharacter(gSelect.cursor[0]);
    gPlayers[0].colour = 0;
    gArcadeStage = 0;
    SetArcadeOpponent();
    // Only player 1's choice is remembered. Player 2's entry keeps its value, so the opponent
    // chosen by the rules does not move the second wheel of the other select screens.
    gLastCharacter[0] = gPlayers[0].charId;
    gPlayers[1].colour = 0;
    // Grades and score of the last run are dropped only when a new one is accepted; a cancel
    // leaves them as they were.
    std::vector<i32>().swap(gArcadeRun.grades);
    gArcadeRun.score = 0;
    gPlayback = 0;
    gScene = SCENE_VERSUS;
  } else {
    gScene = SCENE_TITLE;
  }
  gSceneInit = 1;
}

void ArcadeSelectSceneFrame() {
  ResetSoundEffectFlags();
  UpdateBgm();
  DrawArcadeSelectScene();
  PollPads();
  UpdateArcadeSelectScene();
  if (gSelect.done) ExitArcadeSelectScene();
}
