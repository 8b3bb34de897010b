// The two-player select: each player turns its own wheel and picks with its
// own pad, then either turns the stage wheel and accepts.
#include "battle/player.h"
#include "core/audio.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "core/transition.h"
#include "frontend/select.h"

namespace {

bool Pressed(i32 p, i32 key) { return gPadStates[p][key] == KEYSTATE_PRESSED; }
bool Held(i32 p, i32 key) { return gPadStates[p][key] > KEYSTATE_RELEASED; }
bool EitherPressed(i32 key) { return Pressed(0, key) || Pressed(1, key); }
bool Picked(i32 p) { return gSelect.cursor[p] >= SELECT_PICK_MARK; }

// One step of player p's cursor; forward is +1.
void Turn(i32 p, i32 n, bool forward) {
  i32& c = gSelect.cursor[p];
  if (forward) {
    if (++c >= n) c = 0;
  } else if (--c < 0) {
    c = n - 1;
  }
  gSelect.wheelTurn[p] = forward ? kSelectWheelStep : -kSelectWheelStep;
  gSelect.standSlide[p] = 0.0f;
  PlaySoundEffect(SE_CURSOR);
}

// Sub of player p: takes its pick back, or cancels the screen when it has
// none. True when it cancelled.
bool StepBack(i32 p) {
  if (!Pressed(p, KEY_SUB)) return false;
  PlaySoundEffect(SE_CANCEL);
  if (Picked(p)) {
    gSelect.cursor[p] %= SELECT_PICK_MARK;
    return false;
  }
  gSelect.state = SELECT_STATE_CANCELLED;
  StartTransition(TRANSITION_COVER_WEAVE_FAST);
  return true;
}

void RandomPick(i32 p, i32 n) {
  gSelect.cursor[p] = RandomInt(0, n - 1) + SELECT_PICK_MARK;
  gSelect.wheelTurn[p] = -kSelectWheelStep;
  gSelect.standSlide[p] = 0.0f;
  gSelect.pickFlash[p] = 1.0f;
  PlaySoundEffect(SE_DECIDE);
}

void UpdateFighters(i32 n) {
  // Player 1's left and player 2's right both step forward.
  if (Pressed(0, KEY_LEFT) && !Picked(0)) Turn(0, n, true);
  if (Pressed(0, KEY_RIGHT) && !Picked(0)) Turn(0, n, false);
  if (Pressed(1, KEY_RIGHT) && !Picked(1)) Turn(1, n, true);
  if (Pressed(1, KEY_LEFT) && !Picked(1)) Turn(1, n, false);
  for (i32 p = 0; p < 2; ++p) {
    if (!Pressed(p, KEY_SHOT) || Picked(p)) continue;
    gSelect.cursor[p] += Held(p, KEY_SPECIAL) ? 2 * SELECT_PICK_MARK : SELECT_PICK_MARK;
    gSelect.pickFlash[p] = 1.0f;
    PlaySoundEffect(SE_DECIDE);
  }
  // Once the screen is cancelled nothing of this frame may pick on: a hyper
  // after it would lead to the stage wheel under the cover.
  if (StepBack(0) || StepBack(1)) {
    LayoutCharacterWheel();
    return;
  }
  if (Pressed(0, KEY_HYPER)) RandomPick(0, n);
  if (Pressed(1, KEY_HYPER)) RandomPick(1, n);
  if (Picked(0) && Picked(1)) gSelect.state = SELECT_STATE_STAGE;
  LayoutCharacterWheel();
}

void UpdateStage() {
  if (EitherPressed(KEY_RIGHT)) TurnStageWheel(+1);
  if (EitherPressed(KEY_LEFT)) TurnStageWheel(-1);
  if (EitherPressed(KEY_SUB)) {
    gSelect.cursor[0] %= SELECT_PICK_MARK;
    gSelect.cursor[1] %= SELECT_PICK_MARK;
    gSelect.state = SELECT_STATE_FIGHTERS;
    PlaySoundEffect(SE_CANCEL);
    return;  // both picks are gone: nothing of this frame may accept
  }
  if (EitherPressed(KEY_SHOT)) AcceptSelection();
  if (Pressed(0, KEY_HYPER)) AcceptRandomStage();
}

}  // namespace

void UpdateVersusSelectScene() {
  const i32 n = i32(gSelect.characterRoster.size());
  switch (gSelect.state) {
    case SELECT_STATE_OPENING:
      if (!gTransition.busy) gSelect.state = SELECT_STATE_FIGHTERS;
      break;
    case SELECT_STATE_FIGHTERS: UpdateFighters(n); break;
    case SELECT_STATE_STAGE: UpdateStage(); break;
    case SELECT_STATE_ACCEPTED:
    case SELECT_STATE_CANCELLED:
      if (!gTransition.busy) gSelect.done = 1;
      break;
    default: break;
  }
  AdvanceSelectAnimation();
}

void VersusSelectSceneFrame() {
  ResetSoundEffectFlags();
  UpdateBgm();
  DrawVersusSelectScene();
  PollPads();
  UpdateVersusSelectScene();
  if (gSelect.done) ExitSelectScene();
}
