// The title scene: the main menu, the versus sub-menu, the arcade difficulty,
// the replay list, the ranking view, the extra menu, and where the game goes
// next.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/replay.h"

enum TitleMenuState : i32 {
  TITLE_STATE_OPENING = 5,
  TITLE_STATE_MAIN = 10,
  TITLE_STATE_VERSUS = 20,
  TITLE_STATE_REPLAYS = 30,
  TITLE_STATE_NO_REPLAYS = 35,
  TITLE_STATE_RANKING = 40,
  TITLE_STATE_NAME_ENTRY = 50,
  TITLE_STATE_EXTRA = 60,
  TITLE_STATE_ARCADE = 70,
  TITLE_STATE_LEAVING = 90,
};

enum TitleAction : i32 {
  TITLE_ACTION_NONE = 0,
  TITLE_ACTION_SELECT = 1,
  TITLE_ACTION_PLAYBACK = 4,
  TITLE_ACTION_EXTRA = 10,
  TITLE_ACTION_QUIT = 99,
};

enum { TITLE_REPLAYS_PER_PAGE = 5, TITLE_REPLAY_LIMIT = 100, TITLE_RANKING_ROWS = 10 };

typedef std::array<char, 256> TitleReplayName;

struct TitleState {
  i32 cursor;
  i32 state;
  i32 replayPage;
  i32 action;       // TitleAction
  i32 rankingPage;  // Difficulty of the ranking table shown
  u8 done;
  u8 pad0[3];
  f32 mainAlpha;
  f32 versusAlpha;
  f32 menuPanelAlpha;
  f32 replayPanelAlpha;
  f32 replayListAlpha;
  f32 introFade;  // opening letterbox: 2 closed, falls to 0
  f32 rowAlpha[TITLE_RANKING_ROWS];
  f32 rankingAlpha;
  f32 nameEntryAlpha;
  f32 extraAlpha;
  f32 arcadeAlpha;
  std::vector<ReplayHeader> replayHeaders;
  std::vector<TitleReplayName> replayNames;
  std::vector<TitleReplayName> replayPaths;
  LunaTexture* menuTexture;
  LunaTexture* replayTexture;
  LunaTexture* logoTexture;
  LunaTexture* rankingTexture;
  LunaTexture* infoTexture;
  LunaTexture* namePlateTexture;
  LunaSurface* backdropSurface;
  LunaTexture* backdropTexture;
  LunaFont* smallFont;
};
static_assert(offsetof(TitleState, done) == 20);
static_assert(offsetof(TitleState, mainAlpha) == 24);
static_assert(offsetof(TitleState, rowAlpha) == 48);
static_assert(offsetof(TitleState, arcadeAlpha) == 100);
static_assert(offsetof(TitleState, replayHeaders) == 104);

extern TitleState gTitle;
// Character id 1..kFighterCount chosen in the extra menu.
extern i32 gGalleryCharacter;

void TitleSceneFrame();
void InitTitleScene();
void UpdateTitleMenu();
void DrawTitleScene();
void ExitTitleScene();

// The replay list: every "replay\*.rpl" with a readable header of the
// current format, at most TITLE_REPLAY_LIMIT.
void BuildReplayList();
// The info text of the replay under the cursor into gTitle.infoTexture.
void RenderReplayInfo();
// Half-width columns of the info texture in its 16-pixel font.
enum { TITLE_INFO_COLUMNS = 32 };
// The info text of list row index (file name and comment), wrapped to the
// info texture; empty for an index outside the list.
std::string ReplayInfoText(i32 index);
// text with a line break before any character that would pass `width`
// bytes, a two-byte character kept whole.
std::string WrapInfoText(const std::string& text, size_t width);
// The layers of the replay list page (rows, info panel, no-replay notice)
// and of the ranking view with the name entry, as DrawTitleScene draws them.
void DrawReplayPage();
void DrawRankingPage();
// The version text drawn under the menu panel.
extern const char kTitleVersionText[];
