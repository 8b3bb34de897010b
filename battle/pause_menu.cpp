/*
 * Runs the pause menu as a small state machine: opening saves both pads and sets the pause flag,
 * the update fades in and then takes a choice or a cancel, and the drawing reads the same menu
 * record. A cancel fades out, puts the saved pads back and only then clears the flag. A decision
 * starts the transition and leaves the flag set.
 */
#include "battle/pause_menu.h"

#include "battle/battle_scene.h"
#include "battle/battle_textures.h"
#include "battle/player.h"
#include "core/audio.h"
#include "core/draw_cells.h"
#include "core/game.h"
#include "core/net.h"
#include "core/pad.h"
#include "core/transition.h"

PauseMenu gPauseMenu = {};

namespace {
bool Pressed(i32 key) {
  return gPadStates[0][key] == KEYSTATE_PRESSED || gPadStates[1][key] == KEYSTATE_PRESSED ||
         gPlayers[0].deviceKeys[key] == KEYSTATE_PRESSED;
}

// Indexed by the cursor, 0 to 2 from the top row down.
constexpr i32 kItemExits[3] = {EXIT_SELECT, EXIT_RETRY, EXIT_TITLE};
}  // namespace

void OpenPauseMenu() {
  if (gBattleOver) return;
  // Kept so that the battle resumes with the key states it had here, not with presses made in the
  // menu.
  gPlayers[0].savedKeys = gPadStates[0];
  gPlayers[1].savedKeys = gPadStates[1];
  gPaused = 1;
  gPauseMenu.state = PAUSE_FADING_IN;
  gPauseMenu.cursor = 0;
  gPauseMenu.alpha = 0.0f;
  gPauseMenu.alphaStep = 0.05f;
}

void UpdatePauseMenu() {
  PauseMenu& m = gPauseMenu;
  switch (m.state) {
    case PAUSE_FADING_IN:
      m.alpha = m.alpha + m.alphaStep;
      if (m.alpha >= 1.0f) {
        m.alpha = 1.0f;
        m.state = PAUSE_CHOOSING;
      }
      break;
    case PAUSE_CHOOSING:
      if (Pressed(KEY_DOWN)) {
        m.cursor = m.cursor >= 2 ? 0 : m.cursor + 1;
        PlaySoundEffect(SE_CURSOR);
      }
      if (Pressed(KEY_UP)) {
        m.cursor = m.cursor <= 0 ? 2 : m.cursor - 1;
        PlaySoundEffect(SE_CURSOR);
      }
      if (Pressed(KEY_SHOT)) {
        const i32 item = m.cursor >= 0 && m.cursor <= 2 ? m.cursor : 0;
        // A network retry with the link down starts a battle on the local
        // devices: the battle start waits for the peer only while linked.
        gBattleOver = 1;
        StartTransition(TRANSITION_COVER_WEAVE_FAST);
        m.state = PAUSE_DECIDED;
        gMatchExit = kItemExits[item];
        PlaySoundEffect(SE_DECIDE);
      }
      if (Pressed(KEY_SUB) || Pressed(KEY_PAUSE)) {
        m.state = PAUSE_FADING_OUT;
        m.alpha = 1.0f;
        m.alphaStep = 0.05f;
        PlaySoundEffect(SE_CANCEL);
      }
      break;
    case PAUSE_FADING_OUT:
      m.alpha = m.alpha - m.alphaStep;
      if (m.alpha <= 0.0f) {
        gPadStates[0] = gPlayers[0].savedKeys;
        gPadStates[1] = gPlayers[1].savedKeys;
        gPaused = 0;
      }
      break;
    // A decided menu lands here: it reads no more input and keeps its alpha.
    default: break;
  }
}

void DrawPauseMenu() {
  if (!gPaused) return;
  const f32 alpha = gPauseMenu.alpha;
  const i32 a = static_cast<i32>(alpha * 255.0f);
  const u32 dim = Alpha(a / 3);
  // The rows slide in from 50 pixels aside: at alpha 0 the outer two are centred on 270 and the
  // middle one on 370, and at alpha 1 all three meet at 320.
  const i32 s = static_cast<i32>(-50.0f * (1.0f - alpha));
  LunaTexture* items = gBattleTextures[BATTLE_TEXTURE_SYSTEM];
  for (i32 i = 0; i < 3; ++i) {
    const i32 y = 180 + 60 * i;
    DrawCell(gBlackTexture, 0, y - 25, 640, y + 25, 0, 0, 30, 30, dim);
    const i32 x = i == 1 ? 320 - s : 320 + s;
    const u32 colour = i == gPauseMenu.cursor ? Alpha(a) : dim;
    DrawCell(items, x - 100, y - 20, x + 100, y + 20, 0, 240 + 40 * i, 200, 280 + 40 * i, colour);
  }
}
