// The select state shared by the select screens, and the practice and
// versus-computer select: one player picks both fighters and the stage.
#include "frontend/select.h"

#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/audio.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "core/transition.h"

// One record serves all select screens. The state picks which input is handled, and done tells the
// frame function to leave the scene.
SelectState gSelect;

namespace {

constexpr const char* kSystemPack = "gf\\system.dat";

// Reads the first pad only, which is why one player can pick both fighters.
bool Pressed(i32 key) { return gPadStates[0][key] == KEYSTATE_PRESSED; }
bool Held(i32 key) { return gPadStates[0][key] > KEYSTATE_RELEASED; }

template <typename T>
void ReleaseSlot(T*& object) {
  // Clearing the caller's pointer makes a second release harmless and lets slots that were never
  // loaded pass through.
  if (object) object->Release();
  object = nullptr;
}

// Player 1's fighter. KEY_LEFT steps forward through the roster here.
void UpdateFirstFighter(i32 n) {
  i32* cursor = gSelect.cursor;
  if (Pressed(KEY_LEFT)) {
    if (++cursor[0] >= n) cursor[0] = 0;
    // The wheel is already laid out for the new cursor, so it starts one slot off and
    // AdvanceSelectAnimation brings the offset back to 0, which looks like a roll.
    gSelect.wheelTurn[0] = kSelectWheelStep;
    gSelect.standSlide[0] = 0.0f;
    PlaySoundEffect(SE_CURSOR);
  }
  if (Pressed(KEY_RIGHT)) {
    if (--cursor[0] < 0) cursor[0] = n - 1;
    gSelect.wheelTurn[0] = -kSelectWheelStep;
    gSelect.standSlide[0] = 0.0f;
    PlaySoundEffect(SE_CURSOR);
  }
  if (Pressed(KEY_SHOT)) {
    gSelect.state = SELECT_STATE_SECOND_FIGHTER;
    // The pick is stored in the cursor itself: roster index 3 becomes 103 for the first colour or
    // 203 with special held. Dividing by 100 later gives the mark and the remainder gives the
    // index, so a roster index must stay below 100.
    cursor[0] += Held(KEY_SPECIAL) ? 200 : 100;
    gSelect.pickFlash[0] = 1.0f;
    PlaySoundEffect(SE_DECIDE);
  }
  // Comes after the shot, so a cancel in the same frame overrides the pick. The mark left on the
  // cursor does no harm, because the way back to the title does not read it.
  if (Pressed(KEY_SUB)) {
    gSelect.state = SELECT_STATE_CANCELLED;
    StartTransition(TRANSITION_COVER_WEAVE_FAST);
    PlaySoundEffect(SE_CANCEL);
    // A hyper in the same frame must not pick on under the cover.
    LayoutCharacterWheel();
    return;
  }
  if (Pressed(KEY_HYPER)) {
    // Assigned rather than added, so a shot in the same frame cannot put a second mark on top. A
    // random pick gets the first colour.
    cursor[0] = RandomInt(0, n - 1) + 100;
    gSelect.wheelTurn[0] = -kSelectWheelStep;
    gSelect.standSlide[0] = 0.0f;
    gSelect.state = SELECT_STATE_SECOND_FIGHTER;
    gSelect.pickFlash[0] = 1.0f;
    PlaySoundEffect(SE_DECIDE);
  }
  LayoutCharacterWheel();
}

// Player 2's fighter, still with player 1's keys.
void UpdateSecondFighter(i32 n) {
  i32* cursor = gSelect.cursor;
  if (Pressed(KEY_RIGHT)) {
    if (++cursor[1] >= n) cursor[1] = 0;
    gSelect.wheelTurn[1] = kSelectWheelStep;
    gSelect.standSlide[1] = 0.0f;
    PlaySoundEffect(SE_CURSOR);
  }
  if (Pressed(KEY_LEFT)) {
    if (--cursor[1] < 0) cursor[1] = n - 1;
    gSelect.wheelTurn[1] = -kSelectWheelStep;
    gSelect.standSlide[1] = 0.0f;
    PlaySoundEffect(SE_CURSOR);
  }
  if (Pressed(KEY_SUB)) {
    // Takes the mark off player 1 so that the fighter can be picked anew. Without this a cursor of
    // 203 would become 303 on the next shot and decode to colour 2.
    cursor[0] %= 100;
    gSelect.state = SELECT_STATE_FIGHTERS;
    PlaySoundEffect(SE_CANCEL);
    // Stepping back wins over a pick in the same frame, so that player 1
    // never goes on un-picked.
    LayoutCharacterWheel();
    return;
  }
  if (Pressed(KEY_SHOT)) {
    gSelect.state = SELECT_STATE_STAGE;
    gSelect.pickFlash[1] = 1.0f;
    cursor[1] += Held(KEY_SPECIAL) ? 200 : 100;
    PlaySoundEffect(SE_DECIDE);
  }
  if (Pressed(KEY_HYPER)) {
    cursor[1] = RandomInt(0, n - 1) + 100;
    gSelect.wheelTurn[1] = -kSelectWheelStep;
    gSelect.standSlide[1] = 0.0f;
    gSelect.state = SELECT_STATE_STAGE;
    gSelect.pickFlash[1] = 1.0f;
    PlaySoundEffect(SE_DECIDE);
  }
  LayoutCharacterWheel();
}

// The stage cursor carries no mark, so going back only has to unmark player 2.
void UpdateStage() {
  if (Pressed(KEY_RIGHT)) TurnStageWheel(+1);
  if (Pressed(KEY_LEFT)) TurnStageWheel(-1);
  if (Pressed(KEY_SUB)) {
    gSelect.cursor[1] %= 100;
    gSelect.state = SELECT_STATE_SECOND_FIGHTER;
    PlaySoundEffect(SE_CANCEL);
    return;  // as in the fighter state: never accept with player 2 un-picked
  }
  if (Pressed(KEY_SHOT)) AcceptSelection();
  if (Pressed(KEY_HYPER)) AcceptRandomStage();
}

}  // namespace

void FillSelectRosters() {
  // Swapping with an empty vector drops the old contents and their storage, so a repeated visit
  // does not append to the last roster.
  std::vector<i32>().swap(gSelect.characterRoster);
  for (i32 c = 1; c <= kFighterCount; ++c) gSelect.characterRoster.push_back(c);
  gSelect.stageRoster.clear();
  // The second copy lets the wheel read two neighbours on either side of the cursor without
  // wrapping. Nine stages give 18 entries, with the cursor kept within 3 to 11.
  for (i32 twice = 0; twice < 2; ++twice)
    for (i32 s = STAGE_SKY; s <= STAGE_SEAL; ++s) gSelect.stageRoster.push_back(s);
}

// Slot 0 is the fighter under the cursor, slots 1 to 5 those ahead and 11 down to 7 those behind.
// With 8 fighters and the cursor on 6, slot 1 holds 7, slot 2 holds 0 and slot 11 holds 5. Each
// index is wrapped only once, so the roster needs at least five fighters.
void LayoutCharacterWheel() {
  const i32 n = i32(gSelect.characterRoster.size());
  for (i32 p = 0; p < 2; ++p) {
    // A picked cursor still has its mark, which must come off before it serves as an index.
    const i32 c = gSelect.cursor[p] % 100;
    for (i32 j = 0; j < 6; ++j) {
      i32 ahead = c + j;
      if (ahead >= n) ahead -= n;
      gSelect.wheelSlots[p][j] = ahead;
      i32 behind = c - j;
      if (behind < 0) behind += n;
      gSelect.wheelSlots[p][(12 - j) % 12] = behind;
    }
  }
}

// Steps are per call, not per unit of time, so this must run once a frame. The updates call it
// after handling input, so a new state takes effect in the same frame.
void AdvanceSelectAnimation() {
  const i32 s = gSelect.state;
  for (i32 p = 0; p < 2; ++p) {
    f32& turn = gSelect.wheelTurn[p];
    if (turn > 0.0f) {
      turn -= 0.05f;
      // Stopping at 0 keeps the offset from swinging to the other sign and back. A full slot of
      // 0.5236 settles in 11 calls.
      if (turn < 0.0f) turn = 0.0f;
    } else if (turn < 0.0f) {
      turn += 0.05f;
      if (turn > 0.0f) turn = 0.0f;
    }
    // The last step may leave this slightly below 0, so drawing code has to test for a positive
    // value.
    if (gSelect.pickFlash[p] > 0.0f) gSelect.pickFlash[p] -= 0.03f;
    f32& slide = gSelect.standSlide[p];
    // Below 10 are the opening and connecting states, where no fighter is being chosen yet; there
    // and after a cancel the pictures slide out.
    if (s < 10 || s == SELECT_STATE_CANCELLED) {
      if (slide > 0.1f) slide -= 0.075f;
      if (slide < 0.0f) slide = 0.0f;
    } else if (slide < 1.05f) {
      // The slide may end a little above 1, so alpha computed from it needs a clamp.
      slide += 0.075f;
    }
    f32& show = gSelect.wheelShow[p];
    // Both wheels show during either fighter state and withdraw together once the stage is being
    // chosen.
    if (s == 10 || s == 20) {
      show += 0.075f;
      if (show > 1.0f) show = 1.0f;
    } else {
      show -= 0.075f;
      if (show < 0.0f) show = 0.0f;
    }
  }
  if (gSelect.stageTurn > 0.0f) {
    gSelect.stageTurn -= 0.1f;
    if (gSelect.stageTurn < 0.0f) gSelect.stageTurn = 0.0f;
  } else if (gSelect.stageTurn < 0.0f) {
    gSelect.stageTurn += 0.1f;
    if (gSelect.stageTurn > 0.0f) gSelect.stageTurn = 0.0f;
  }
  if (gSelect.introFade > 0.0f) {
    gSelect.introFade -= 0.01f;
    if (gSelect.introFade < 0.0f) gSelect.introFade = 0.0f;
  }
  if (s == SELECT_STATE_STAGE) {
    gSelect.stageShow += 0.1f;
    if (gSelect.stageShow > 1.0f) gSelect.stageShow = 1.0f;
  } else {
    gSelect.stageShow -= 0.1f;
    if (gSelect.stageShow < 0.0f) gSelect.stageShow = 0.0f;
  }
}

void LoadSelectSky() {
  LunaSetFog(1200.0f, 1250.0f, 0xFFFFFFFF);

  gSelect.skySphere = LunaCreateSphere(1000.0f, 1000.0f, 1000.0f, 100, 100);
  if (gSelect.skySphere) {
    LunaTexture* sky = LunaCreateTextureFromPack(kSystemPack, "select_sky", 1, nullptr);
    gSelect.skySphere->SetTexture(0, sky, -1, -1);
    // Gives up this function's own reference once the sphere has been handed the texture; a failed
    // load leaves nothing to release.
    if (sky) sky->Release();
    gSelect.skySphere->SetLightingMode(LUNA_LIGHTING_NONE, -1);
    gSelect.skySphere->SetMaterialColour(1, 1, 1, 1, -1);
    gSelect.skySphere->SetFogMode(LUNA_FOG_LINEAR, -1);
    gSelect.skySphere->BakeLighting(-1);
    gSelect.skySphere->BuildShader(-1);
  }
}

// Overwrites the pointers and appends to the stand list without releasing anything, so
// ReleaseSelectPictures has to run between two loads.
void LoadSelectPictures() {
  LoadSelectSky();
  gSelect.faceTexture = LunaCreateTextureFromPack(kSystemPack, "select_face", 1, nullptr);
  gSelect.stageTexture = LunaCreateTextureFromPack(kSystemPack, "select_stage", 1, nullptr);
  gSelect.stageNameTexture = LunaCreateTextureFromPack(kSystemPack, "select_stagename", 1, nullptr);
  gSelect.wheelTexture = LunaCreateTextureFromPack(kSystemPack, "select_wheel", 1, nullptr);
  gSelect.wheel2Texture = LunaCreateTextureFromPack(kSystemPack, "select_wheel2", 1, nullptr);
  gSelect.namePlateTexture = LunaCreateTextureFromPack(kSystemPack, "name_plate", 1, nullptr);
  // A failed load still takes its place in the list, because portraits refer to the sheets by
  // position.
  for (const char* sheet : kSelectStandSheets)
    gSelect.standTextures.push_back(LunaCreateTextureFromPack(kSystemPack, sheet, 1, nullptr));
}

void ReleaseSelectPictures() {
  ReleaseSlot(gSelect.skySphere);
  ReleaseSlot(gSelect.faceTexture);
  ReleaseSlot(gSelect.stageTexture);
  ReleaseSlot(gSelect.stageNameTexture);
  ReleaseSlot(gSelect.wheelTexture);
  ReleaseSlot(gSelect.wheel2Texture);
  ReleaseSlot(gSelect.namePlateTexture);
  for (LunaTexture*& t : gSelect.standTextures) ReleaseSlot(t);
  std::vector<LunaTexture*>().swap(gSelect.standTextures);
}

void InitSelectScene() {
  gSelect.state = SELECT_STATE_OPENING;
  gSelect.done = 0;
  gSelect.introFade = 1.0f;
  gSelect.stageShow = 0.0f;
  LoadSelectPictures();

  // The rosters must exist before the cursors are set, since those are looked up in them. A
  // fighter not found opens the wheel on the first entry.
  FillSelectRosters();
  for (i32 p = 0; p < 2; ++p) {
    gSelect.wheelTurn[p] = 0.0f;
    gSelect.cursor[p] = FirstIndexOf(gSelect.characterRoster, gLastCharacter[p]);
    gSelect.standSlide[p] = 0.0f;
    gSelect.pickFlash[p] = 0.0f;
    gSelect.wheelShow[p] = 0.0f;
  }
  LayoutCharacterWheel();
  gSelect.stageCursor = FirstIndexOf(gSelect.stageRoster, gLastStage);
  // The lookup finds a stage in the first copy, where it may sit too near the start: index 1 is
  // moved to 10, the same stage in the second copy.
  FoldStageCursor();

  RequestBgm(BGM_SELECT);
  StartTransition(TRANSITION_REVEAL_WEAVE_FAST);
  gSceneInit = 0;
}

void UpdateSelectScene() {
  const i32 n = i32(gSelect.characterRoster.size());
  switch (gSelect.state) {
    case SELECT_STATE_OPENING:
      if (!gTransition.busy) gSelect.state = SELECT_STATE_FIGHTERS;
      break;
    case SELECT_STATE_FIGHTERS: UpdateFirstFighter(n); break;
    case SELECT_STATE_SECOND_FIGHTER: UpdateSecondFighter(n); break;
    case SELECT_STATE_STAGE: UpdateStage(); break;
    case SELECT_STATE_ACCEPTED:
    case SELECT_STATE_CANCELLED:
      // Waits for the transition to end, so the pictures are not released while the screen is
      // still being covered.
      if (!gTransition.busy) gSelect.done = 1;
      break;
    default: break;
  }
  AdvanceSelectAnimation();
}

void ExitSelectScene() {
  // Frees the pictures only; the rosters and cursors are still needed below.
  ReleaseSelectPictures();

  if (gSelect.state == SELECT_STATE_ACCEPTED) {
    for (i32 p = 0; p < 2; ++p) {
      gPlayers[p].charId = gSelect.characterRoster[gSelect.cursor[p] % 100];
      // Undoes the pick mark: 103 gives colour 0 and 203 gives colour 1.
      gPlayers[p].colour = gSelect.cursor[p] / 100 - 1;
    }
    gStage = gSelect.stageRoster[gSelect.stageCursor];
    // Two equal fighters in one colour could not be told apart, so they get colours 0 and 1
    // whatever was picked.
    if (gPlayers[0].charId == gPlayers[1].charId && gPlayers[0].colour == gPlayers[1].colour) {
      gPlayers[0].colour = 0;
      gPlayers[1].colour = 1;
    }
    gSceneInit = 1;
    gPlayback = 0;
    gLastCharacter[0] = gPlayers[0].charId;
    gLastCharacter[1] = gPlayers[1].charId;
    gLastStage = gStage;
    gScene = SCENE_VERSUS;
  } else {
    gScene = SCENE_TITLE;
    gSceneInit = 1;
  }
}

void SelectSceneFrame() {
  ResetSoundEffectFlags();
  UpdateBgm();
  // Drawing precedes input, so a frame shows the result of the previous update. Leaving comes
  // last, after the pictures have been used.
  DrawSelectScene();
  PollPads();
  UpdateSelectScene();
  if (gSelect.done) ExitSelectScene();
}
