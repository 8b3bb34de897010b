/*
 * Runs the title screen as a state machine over gTitle: each frame draws, polls the pads, lets the
 * handler of the current state react, then moves the panel fades toward that state. The menus
 * share one cursor, so whoever changes state also sets the cursor the next menu expects. A choice
 * that leaves the title records an action and starts a covering transition; when that ends,
 * ExitTitleScene frees the resources and turns the action into the next scene. gTitleEntry and
 * gReturnToReplays outlive the visit and tell InitTitleScene which menu to reopen.
 */
#include "frontend/title.h"

#include <cstdio>
#include <cstring>

#include "battle/battle_scene.h"
#include "battle/fighter.h"
#include "battle/player.h"
#include "core/audio.h"
#include "core/datafiles.h"
#include "core/pad.h"
#include "core/shell.h"
#include "core/transition.h"
#include "battle/arcade_rules.h"
#include "frontend/animation.h"

TitleState gTitle;
i32 gGalleryCharacter = 1;

namespace {

constexpr f32 kFadeStep = 0.05f;
constexpr const char* kSystemPack = "gf\\system.dat";

// Only the first pad drives the title.
bool Pressed(i32 key) { return gPadStates[0][key] == KEYSTATE_PRESSED; }

// Staggers the rows: each starts 0.2 lower than the one above, which at 0.05 a frame is four
// frames later. Row 2 starts at -0.4, so it begins to show after about eight frames.
void RestartRankingRows() {
  for (i32 i = 0; i < TITLE_RANKING_ROWS; ++i) gTitle.rowAlpha[i] = -0.2f * f32(i);
}

// The leaving state takes no input, so the action cannot change while the cover closes. Callers
// set the mode globals themselves.
void Leave(i32 action) {
  StartTransition(TRANSITION_COVER_WEAVE_FAST);
  gTitle.action = action;
  gTitle.state = TITLE_STATE_LEAVING;
}

i32 ReplayCount() { return i32(gTitle.replayHeaders.size()); }

// True when any of the three rows has a flag for this character; ids outside 0..19 have no column
// and give false.
bool HasGalleryFlag(i32 character) {
  if (character < 0 || character >= 20) return false;
  for (i32 row = 0; row < 3; ++row)
    if (gSystemData.galleryFlags[row][character] != 0) return true;
  return false;
}

// The clamps keep the value in 0..1, so calling it every frame at either end changes nothing. A
// full fade takes about 20 frames.
void FadeToward(f32* fade, bool rising) {
  if (rising) {
    *fade += kFadeStep;
    if (*fade > 1.0f) *fade = 1.0f;
  } else {
    *fade -= kFadeStep;
    if (*fade < 0.0f) *fade = 0.0f;
  }
}

void StepFades() {
  const i32 s = gTitle.state;
  FadeToward(&gTitle.mainAlpha, s == TITLE_STATE_MAIN);
  FadeToward(&gTitle.versusAlpha, s == TITLE_STATE_VERSUS);
  // Shared by the main and versus menus, so the panel stays up when going from one to the other.
  FadeToward(&gTitle.menuPanelAlpha, s == TITLE_STATE_MAIN || s == TITLE_STATE_VERSUS);
  FadeToward(&gTitle.replayPanelAlpha, s == TITLE_STATE_REPLAYS || s == TITLE_STATE_NO_REPLAYS);
  FadeToward(&gTitle.replayListAlpha, s == TITLE_STATE_REPLAYS);
  FadeToward(&gTitle.rankingAlpha, s == TITLE_STATE_RANKING);
  // Rows do not use FadeToward: outside the ranking it would pull a negative row up to 0 and lose
  // the stagger. Here a negative row is left alone.
  for (f32& row : gTitle.rowAlpha) {
    if (s == TITLE_STATE_RANKING) {
      if (row < 1.0f) {
        row += kFadeStep;
        if (row > 1.0f) row = 1.0f;
      }
    } else if (row > 0.0f) {
      row -= kFadeStep;
      if (row < 0.0f) row = 0.0f;
    }
  }
  FadeToward(&gTitle.nameEntryAlpha, s == TITLE_STATE_NAME_ENTRY);
  FadeToward(&gTitle.extraAlpha, s == TITLE_STATE_EXTRA);
  FadeToward(&gTitle.arcadeAlpha, s == TITLE_STATE_ARCADE);

  // From 2.0 this drops to 1.0 in about 40 frames, then takes about 400 more to reach 0.
  if (gTitle.introFade > 1.0f)
    gTitle.introFade -= 0.025f;
  else if (gTitle.introFade > 0.0f)
    gTitle.introFade -= 0.0025f;
}

void UpdateOpening() {
  // Skipping ends the transition by clearing busy, so the test below opens the main menu in the
  // same frame.
  if (Pressed(KEY_SHOT) || Pressed(KEY_SUB)) {
    gTitle.introFade = 0.0f;
    gTransition.busy = 0;
  }
  if (!gTransition.busy) gTitle.state = TITLE_STATE_MAIN;
}

void UpdateMainMenu() {
  // The sixth item, extra, exists only once it is unlocked; otherwise the cursor wraps at quit.
  const i32 last = gSystemData.extraOpen != 0 ? 5 : 4;
  if (Pressed(KEY_UP)) {
    if (--gTitle.cursor < 0) gTitle.cursor = last;
    PlaySoundEffect(SE_CURSOR);
  }
  if (Pressed(KEY_DOWN)) {
    if (++gTitle.cursor > last) gTitle.cursor = 0;
    PlaySoundEffect(SE_CURSOR);
  }
  if (!Pressed(KEY_SHOT)) return;
  PlaySoundEffect(SE_DECIDE);
  switch (gTitle.cursor) {
    case 0:
      // The arcade menu's cursor is the difficulty itself, so it opens on the current one.
      gTitle.cursor = gDifficulty;
      gTitle.state = TITLE_STATE_ARCADE;
      break;
    case 1:
      gTitle.cursor = 0;
      gTitle.state = TITLE_STATE_VERSUS;
      break;
    case 2:
      if (ReplayCount() > 0) {
        gTitle.cursor = 0;
        gTitle.replayPage = 0;
        gTitle.state = TITLE_STATE_REPLAYS;
        // Must follow the new cursor and page, which name the replay to describe.
        RenderReplayInfo();
      } else {
        gTitle.state = TITLE_STATE_NO_REPLAYS;
      }
      break;
    case 3:
      gTitle.rankingPage = 0;
      RestartRankingRows();
      gArcadeRun.rankSlot = RANKING_NOT_ENTERED;
      gTitle.state = TITLE_STATE_RANKING;
      break;
    case 4: Leave(TITLE_ACTION_QUIT); break;
    case 5:
      gTitle.cursor = 0;
      gTitle.state = TITLE_STATE_EXTRA;
      break;
    default: break;
  }
}

void UpdateVersusMenu() {
  if (Pressed(KEY_UP)) {
    if (--gTitle.cursor < 0) gTitle.cursor = 3;
    PlaySoundEffect(SE_CURSOR);
  }
  if (Pressed(KEY_DOWN)) {
    if (++gTitle.cursor > 3) gTitle.cursor = 0;
    PlaySoundEffect(SE_CURSOR);
  }
  if (Pressed(KEY_SHOT)) {
    // In the order of the menu's items; the switch in InitTitleScene maps each mode back to the
    // same position and has to change with it.
    static const i32 kModes[4] = {MODE_VERSUS, MODE_VS_CPU, MODE_NETWORK, MODE_PRACTICE};
    Leave(TITLE_ACTION_SELECT);
    gGameMode = kModes[gTitle.cursor & 3];
    gDifficulty = DIFFICULTY_NORMAL;
    // Makes the next visit to the title reopen the versus menu on this mode.
    gTitleEntry = gGameMode;
    gReturnToReplays = 0;
    PlaySoundEffect(SE_DECIDE);
    return;  // a sub in the same frame must not reopen a menu under the cover
  }
  if (Pressed(KEY_SUB)) {
    gTitle.state = TITLE_STATE_MAIN;
    gTitle.cursor = 1;
    PlaySoundEffect(SE_CANCEL);
  }
}

void UpdateReplayList() {
  // The list shows five rows a page, and the replay's index is page * 5 + row. With 12 replays
  // last is 11: pages 0 to 2, the final one holding rows 0 and 1.
  const i32 last = ReplayCount() - 1;
  if (last < 0) {  // the list cannot be empty here; never index it if it is
    gTitle.state = TITLE_STATE_NO_REPLAYS;
    return;
  }
  i32& page = gTitle.replayPage;
  i32& row = gTitle.cursor;
  if (Pressed(KEY_UP)) {
    if (--row < 0) {
      row = 4;
      // Zeroing the alpha on a page change makes the panel fade in again with the new page.
      gTitle.replayPanelAlpha = 0.0f;
      if (--page < 0) page = last / 5;
      // Going up from the very first row with last = 11 lands on page 2; row 4 would be index 14,
      // so the row becomes 11 % 5 = 1.
      if (page * 5 + 4 > last) row = last % 5;
    }
    PlaySoundEffect(SE_CURSOR);
    RenderReplayInfo();
  }
  if (Pressed(KEY_DOWN)) {
    if (row + 1 < 5) {
      ++row;
      // Below the last replay of a short page the cursor returns to the top of page 0: with last =
      // 11, index 12 is already past the end.
      if (page * 5 + row > last) {
        row = 0;
        gTitle.replayPanelAlpha = 0.0f;
        page = 0;
      }
    } else {
      row = 0;
      gTitle.replayPanelAlpha = 0.0f;
      if (++page > last / 5) page = 0;
    }
    PlaySoundEffect(SE_CURSOR);
    RenderReplayInfo();
  }
  if (Pressed(KEY_RIGHT)) {
    gTitle.replayPanelAlpha = 0.0f;
    if (++page > last / 5) page = 0;
    // The row is kept when paging sideways unless the new page is too short: from row 4 onto page
    // 2 of 12 replays it becomes row 1.
    if (page * 5 + row > last) row = last % 5;
    PlaySoundEffect(SE_CURSOR);
    RenderReplayInfo();
  }
  if (Pressed(KEY_LEFT)) {
    gTitle.replayPanelAlpha = 0.0f;
    if (--page < 0) page = last / 5;
    if (page * 5 + row > last) row = last % 5;
    PlaySoundEffect(SE_CURSOR);
    RenderReplayInfo();
  }
  if (Pressed(KEY_SUB)) {
    gTitle.state = TITLE_STATE_MAIN;
    gTitle.cursor = 2;
    PlaySoundEffect(SE_CANCEL);
    return;  // a shot in the same frame would play the row of the menu's cursor
  }
  if (Pressed(KEY_SHOT)) {
    // A file that cannot be read (removed since the list was built) is not
    // played back with stale settings: the list stays.
    const i32 index = page * 5 + row;
    // The range is tested first so that the path is never looked up out of bounds. A successful
    // read returns 0 and leaves the replay in gReplay, where ExitTitleScene takes it.
    if (index < 0 || index > last || ReadReplayFile(gTitle.replayPaths[index].data()) != 0) {
      PlaySoundEffect(SE_ERROR);
      return;
    }
    Leave(TITLE_ACTION_PLAYBACK);
    PlaySoundEffect(SE_DECIDE);
  }
}

void UpdateRankingView() {
  if (Pressed(KEY_SUB)) {
    gTitle.state = TITLE_STATE_MAIN;
    gTitle.cursor = 3;
    PlaySoundEffect(SE_CANCEL);
  }
  if (Pressed(KEY_LEFT)) {
    if (--gTitle.rankingPage < 0) gTitle.rankingPage = 2;
    RestartRankingRows();
    PlaySoundEffect(SE_CURSOR);
  }
  if (Pressed(KEY_RIGHT)) {
    // There are three pages, and UpdateNameEntry uses the same page number as its table index.
    if (++gTitle.rankingPage > 2) gTitle.rankingPage = 0;
    RestartRankingRows();
    PlaySoundEffect(SE_CURSOR);
  }
}

// The letters go straight into the table; the file is written once, when the
// fifth letter is confirmed.
void UpdateNameEntry() {
  const i32 slot = gArcadeRun.rankSlot;
  const i32 table = gTitle.rankingPage;
  if (slot < 0 || slot >= RANKING_ROWS || table < 0 || table >= RANKING_TABLES) {
    gTitle.state = TITLE_STATE_RANKING;  // no row to name
    return;
  }
  // Points into the table itself, so each key changes the row at once.
  i32* name = gRanking[table][slot].name;
  if (Pressed(KEY_SHOT)) {
    ++gTitle.cursor;
    PlaySoundEffect(SE_DECIDE);
    // Cursor 0 to 4 are the five letters, so 5 means the name is complete.
    if (gTitle.cursor > 4) {
      RestartRankingRows();
      gTitle.state = TITLE_STATE_RANKING;
      if (!SaveRanking()) PlaySoundEffect(SE_ERROR);
      return;  // the cursor stands past the name: no key of this frame may write a sixth letter
    }
  }
  // Clears the current letter before stepping back, so a shorter name keeps no leftovers. On the
  // first letter the key does nothing.
  if (Pressed(KEY_SUB) && gTitle.cursor > 0) {
    name[gTitle.cursor] = 0;
    --gTitle.cursor;
    PlaySoundEffect(SE_CANCEL);
  }
  if (Pressed(KEY_UP)) {
    // A letter is a symbol number in 0..RANKING_NAME_SYMBOLS - 1 and wraps at both ends.
    if (--name[gTitle.cursor] < 0) name[gTitle.cursor] = RANKING_NAME_SYMBOLS - 1;
    PlaySoundEffect(SE_CURSOR);
  }
  if (Pressed(KEY_DOWN)) {
    if (++name[gTitle.cursor] >= RANKING_NAME_SYMBOLS) name[gTitle.cursor] = 0;
    PlaySoundEffect(SE_CURSOR);
  }
}

// The extra menu's entries are the fighters by id, less those whose story
// it does not offer; the cursor steps over them, round at either end.
void StepExtraCursor(i32 step) {
  // Steps at least once, then on until a fighter qualifies, so at least one fighter must offer a
  // story or the loop would not end. The cursor is the fighter's id less one.
  do {
    gTitle.cursor += step;
    if (step < 0 && gTitle.cursor < 0) gTitle.cursor = kFighterCount - 1;
    if (step > 0 && gTitle.cursor >= kFighterCount) gTitle.cursor = 0;
  } while (!FighterOf(gTitle.cursor + 1).presentation.storyOffered);
}

void UpdateExtraMenu() {
  if (Pressed(KEY_UP)) {
    StepExtraCursor(-1);
    PlaySoundEffect(SE_CURSOR);
  }
  if (Pressed(KEY_DOWN)) {
    StepExtraCursor(+1);
    PlaySoundEffect(SE_CURSOR);
  }
  if (Pressed(KEY_SHOT)) {
    gGalleryCharacter = gTitle.cursor + 1;
    // A story without a gallery flag can be pointed at but not opened: the error sounds and the
    // menu stays.
    if (!HasGalleryFlag(gGalleryCharacter)) {
      PlaySoundEffect(SE_ERROR);
    } else {
      Leave(TITLE_ACTION_EXTRA);
      gGameMode = MODE_EXTRA;
      gTitleEntry = 6;
      PlaySoundEffect(SE_DECIDE);
      return;
    }
  }
  if (Pressed(KEY_SUB)) {
    gTitle.state = TITLE_STATE_MAIN;
    gTitle.cursor = 5;
    PlaySoundEffect(SE_CANCEL);
  }
}

void UpdateArcadeMenu() {
  if (Pressed(KEY_UP)) {
    if (--gTitle.cursor < 0) gTitle.cursor = 2;
    PlaySoundEffect(SE_CURSOR);
  }
  if (Pressed(KEY_DOWN)) {
    if (++gTitle.cursor > 2) gTitle.cursor = 0;
    PlaySoundEffect(SE_CURSOR);
  }
  if (Pressed(KEY_SHOT)) {
    Leave(TITLE_ACTION_SELECT);
    gGameMode = MODE_ARCADE;
    gDifficulty = gTitle.cursor;
    // Entry 4 brings the next visit back to the main menu's first item.
    gTitleEntry = 4;
    gReturnToReplays = 0;
    PlaySoundEffect(SE_DECIDE);
    return;
  }
  if (Pressed(KEY_SUB)) {
    gTitle.state = TITLE_STATE_MAIN;
    gTitle.cursor = 0;
    PlaySoundEffect(SE_CANCEL);
  }
}

// Accepts an empty slot and leaves it null, so a second call does not release the object again.
template <typename T>
void ReleaseSlot(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

}  // namespace

const char kTitleVersionText[] = "velkyra ver 1.00";

// Resets the fades, picks the opening state from how the last visit ended, then loads the
// resources. The state must be settled before the loads, because the replay info and the ranking
// load depend on it.
void InitTitleScene() {
  gTitle.action = TITLE_ACTION_NONE;
  gTitle.done = 0;
  gTitle.mainAlpha = gTitle.versusAlpha = gTitle.menuPanelAlpha = 0.0f;
  gTitle.replayPanelAlpha = gTitle.replayListAlpha = gTitle.rankingAlpha = 0.0f;
  gTitle.nameEntryAlpha = gTitle.extraAlpha = gTitle.arcadeAlpha = 0.0f;
  gTitle.introFade = 0.0f;
  gTitle.rankingPage = 0;
  // The versus win counts last only until the title is shown again.
  gWinCount[0] = gWinCount[1] = 0;
  RestartRankingRows();

  // The list is rebuilt first so that a return to it can be kept inside it.
  gPadWords[0] = gPadWords[1] = 0;
  BuildReplayList();

  bool reveal = true;
  if (gReturnToReplays == 1) {
    gReturnToReplays = 0;
    const i32 count = ReplayCount();
    if (count > 0) {
      // The list may have shrunk since the playback began: index 11 with 9 replays left becomes 8,
      // which is page 1, row 3.
      i32 index = gReplayIndex;
      if (index >= count) index = count - 1;
      if (index < 0) index = 0;
      gTitle.cursor = index % 5;
      gTitle.replayPage = index / 5;
      gTitle.state = TITLE_STATE_REPLAYS;
    } else {
      // Nothing left to list: the main menu on the replay item.
      gTitle.cursor = 2;
      gTitle.state = TITLE_STATE_MAIN;
    }
  } else {
    // gTitleEntry holds either a game mode, for the versus menu, or one of 4, 5 and 6 for the
    // other returns.
    switch (gTitleEntry) {
      case MODE_PRACTICE:
        gTitle.cursor = 3;
        gTitle.state = TITLE_STATE_VERSUS;
        break;
      case MODE_VERSUS:
        gTitle.cursor = 0;
        gTitle.state = TITLE_STATE_VERSUS;
        break;
      case MODE_VS_CPU:
        gTitle.cursor = 1;
        gTitle.state = TITLE_STATE_VERSUS;
        break;
      case MODE_NETWORK:
        gTitle.cursor = 2;
        gTitle.state = TITLE_STATE_VERSUS;
        break;
      case 4:
        gTitle.cursor = 0;
        gTitle.state = TITLE_STATE_MAIN;
        break;
      case 5:
        // A run that earned a row goes to the name entry; otherwise only the table is shown, in
        // both cases that of the difficulty played.
        if (gArcadeRun.rankSlot < RANKING_ROWS) {
          gTitle.cursor = 0;
          gTitle.state = TITLE_STATE_NAME_ENTRY;
        } else {
          gTitle.state = TITLE_STATE_RANKING;
        }
        gTitle.rankingPage = gDifficulty;
        // The ranking visit happens once; a later return opens the main menu.
        gTitleEntry = 4;
        break;
      case 6:
        gTitle.cursor = gGalleryCharacter - 1;
        gTitle.state = TITLE_STATE_EXTRA;
        break;
      default:
        gTitle.cursor = 0;
        gTitle.state = TITLE_STATE_OPENING;
        gTitle.introFade = 2.0f;
        reveal = false;
        break;
    }
  }
  if (reveal) {
    StartTransition(TRANSITION_REVEAL_WEAVE_FAST);
  } else {
    StartTransition(TRANSITION_FADE_IN);
    // The opening fades in slowly, so the step is overwritten after StartTransition.
    gTransition.step = 0.0025f;
  }

  gTitle.menuTexture = LunaCreateTextureFromPack(kSystemPack, "menu_font", 1, nullptr);
  gTitle.replayTexture = LunaCreateTextureFromPack(kSystemPack, "replay_font", 1, nullptr);
  gTitle.logoTexture = LunaCreateTextureFromPack(kSystemPack, "title_logo", 1, nullptr);
  gTitle.rankingTexture = LunaCreateTextureFromPack(kSystemPack, "ranking_font", 1, nullptr);
  gTitle.infoTexture = LunaCreateTexture(256, 256, 1);
  gTitle.namePlateTexture = LunaCreateTextureFromPack(kSystemPack, "name_plate", 1, nullptr);
  gTitle.backdropSurface = LunaCreateSurfaceFromPack(kSystemPack, "menu_bgpS", LUNA_SURFACE_BACKBUFFER, nullptr);
  gTitle.backdropTexture = LunaCreateTextureFromPack(kSystemPack, "menu_bgp", 1, nullptr);
  gTitle.smallFont = LunaCreateFont("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", 14, 0, 1);

  // Waits until the textures and the font have been created.
  if (gTitle.state == TITLE_STATE_REPLAYS) RenderReplayInfo();

  // The name entry edits the row the run's end inserted: the table in memory
  // is that one, also when its save failed and the file still holds the old.
  if (gTitle.state != TITLE_STATE_NAME_ENTRY) LoadRanking();
  SaveSystemData();
  RequestBgm(BGM_MENU);
  gSceneInit = 0;
}

// Only one handler runs a frame, so a state it sets gets its first input in the next frame, while
// StepFades follows the new state at once.
void UpdateTitleMenu() {
  switch (gTitle.state) {
    case TITLE_STATE_OPENING: UpdateOpening(); break;
    case TITLE_STATE_MAIN: UpdateMainMenu(); break;
    case TITLE_STATE_VERSUS: UpdateVersusMenu(); break;
    case TITLE_STATE_REPLAYS: UpdateReplayList(); break;
    case TITLE_STATE_NO_REPLAYS:
      if (Pressed(KEY_SHOT) || Pressed(KEY_SUB)) {
        gTitle.state = TITLE_STATE_MAIN;
        gTitle.cursor = 2;
        PlaySoundEffect(SE_CANCEL);
      }
      break;
    case TITLE_STATE_RANKING: UpdateRankingView(); break;
    case TITLE_STATE_NAME_ENTRY: UpdateNameEntry(); break;
    case TITLE_STATE_EXTRA: UpdateExtraMenu(); break;
    case TITLE_STATE_ARCADE: UpdateArcadeMenu(); break;
    case TITLE_STATE_LEAVING:
      // The scene ends only when the cover is complete, which hides the switch.
      if (!gTransition.busy) gTitle.done = 1;
      break;
    default: break;
  }
  StepFades();
}

// Runs once the title is done and no longer drawn. The action recorded by Leave selects the scene.
void ExitTitleScene() {
  ReleaseSlot(gTitle.menuTexture);
  ReleaseSlot(gTitle.replayTexture);
  ReleaseSlot(gTitle.logoTexture);
  ReleaseSlot(gTitle.rankingTexture);
  ReleaseSlot(gTitle.infoTexture);
  ReleaseSlot(gTitle.namePlateTexture);
  ReleaseSlot(gTitle.backdropSurface);
  ReleaseSlot(gTitle.backdropTexture);
  ReleaseSlot(gTitle.smallFont);

  switch (gTitle.action) {
    case TITLE_ACTION_SELECT: gScene = SCENE_SELECT; break;
    case TITLE_ACTION_PLAYBACK: {
      // gReplay was read when the replay was chosen.
      gReplayIndex = gTitle.replayPage * 5 + gTitle.cursor;
      // Makes InitTitleScene reopen the list at gReplayIndex after the playback.
      gReturnToReplays = 1;
      StartPlayback(gReplay.header);
      break;
    }
    case TITLE_ACTION_EXTRA:
      gTitleEntry = 6;
      // A story is either an animation, which needs to be told to come back to the title, or a
      // gallery scene.
      if (FighterOf(gGalleryCharacter).presentation.storyIsAnimation) {
        gScene = SCENE_ANIMATION;
        gAnimation.nextScene = SCENE_TITLE;
      } else {
        gScene = SCENE_GALLERY;
      }
      break;
    case TITLE_ACTION_QUIT: QuitGame(); break;
    default: break;
  }
  // Has the next scene initialise itself; InitTitleScene clears it again for this one.
  gSceneInit = 1;
}

// Drawing comes before input, so a key shows its effect in the next frame. The exit is last
// because it releases the textures this frame has drawn with.
void TitleSceneFrame() {
  ResetSoundEffectFlags();
  UpdateBgm();
  DrawTitleScene();
  PollPads();
  UpdateTitleMenu();
  if (gTitle.done) ExitTitleScene();
}
