// The three small files of the program folder: settings (config.dat), unlock
// flags (system.dat) and the arcade ranking (ranking.dat). Each file is the
// plain little-endian image of its record.
#pragma once

#include <cstddef>

#include "core/types.h"

// Joystick buttons of one pad.
struct PadConfig {
  u32 unused[2];   // 300 and 300, read by nothing
  u32 buttons[7];  // 0-based joystick buttons of PAD_SHOT, PAD_SUB, PAD_DASH,
                   // PAD_HYPER, PAD_ALT, PAD_SPECIAL, PAD_PAUSE
};
static_assert(sizeof(PadConfig) == 36);
static_assert(offsetof(PadConfig, buttons) == 8);

// The whole of config.dat.
struct ConfigData {
  u8 fullScreen;  // 1 full screen, 0 window
  u8 colour32;    // 1 = 32-bit colour
  u8 soundOff;    // 1 = no music and no sound effects
  u8 unused3;
  u8 noTimeLimit;  // 1 = battles without time limit (not network battles)
  u8 unused5[3];
  PadConfig pads[2];   // player 1 and player 2
  char peerHost[256];  // network peer, host name or dotted address
  u16 port;            // UDP port of both machines
  u8 unused338;
  u8 unused339;
  u32 localPlayer;  // 0 or 1: this machine's slot in network play
  u8 longDelay;     // 1 = input delay 3 frames instead of 2
  u8 unused345[3];
};
static_assert(sizeof(ConfigData) == 348);
static_assert(offsetof(ConfigData, noTimeLimit) == 4);
static_assert(offsetof(ConfigData, pads) == 8);
static_assert(offsetof(ConfigData, peerHost) == 80);
static_assert(offsetof(ConfigData, port) == 336);
static_assert(offsetof(ConfigData, localPlayer) == 340);
static_assert(offsetof(ConfigData, longDelay) == 344);

// The whole of system.dat; nonzero means open.
struct SystemData {
  u8 galleryFlags[3][20];  // by character id
  u8 stageOpen[20];        // by stage id
  u8 characterOpen[20];    // by character id
  u8 extraOpen;
};
static_assert(sizeof(SystemData) == 101);
static_assert(offsetof(SystemData, stageOpen) == 60);
static_assert(offsetof(SystemData, characterOpen) == 80);
static_assert(offsetof(SystemData, extraOpen) == 100);

// One ranking row.
struct RankingEntry {
  i32 character;  // player 1's Character in the run
  i32 score;
  i32 name[5];  // name-entry symbol numbers 0 to 41
};
static_assert(sizeof(RankingEntry) == 28);

enum {
  RANKING_TABLES = 3,  // one per Difficulty
  RANKING_ROWS = 10,
  RANKING_NAME_SYMBOLS = 42,
  RANKING_NOT_ENTERED = 11,  // InsertRankingEntry: the score enters no row
};

extern ConfigData gConfig;
extern SystemData gSystemData;
extern RankingEntry gRanking[RANKING_TABLES][RANKING_ROWS];

// Fills gConfig from config.dat; when the file is missing or shorter than its
// record, the defaults, written back as a new config.dat.
void LoadConfig();
// Reads config.dat as LoadConfig does, writing nothing: true when it held a
// whole record, copied unchanged; false when it is missing or short, and
// config holds the defaults LoadConfig would use and write in its place.
bool ReadConfigFile(ConfigData* config);
// The values of a record that the game uses: the peer's name ends inside its
// field, the slot is 0 or 1.
void SanitiseConfig(ConfigData* config);
// Writes config to config.dat, whole or not at all: false when it could not
// be written. The game itself never calls it; the settings tool does.
bool SaveConfig(const ConfigData& config);
// Fills gSystemData from system.dat; missing or short: defaults, written back.
void LoadSystemData();
// Writes gSystemData to system.dat, whole or not at all: false when it could
// not be written.
bool SaveSystemData();
// Fills gRanking from ranking.dat, or the default tables in memory only.
void LoadRanking();
// Writes gRanking to ranking.dat, whole or not at all: false when it could
// not be written.
bool SaveRanking();
// Enters a finished arcade run into the table of difficulty (callers pass
// gDifficulty, player 1's charId and ArcadeRun.score): the row 0 to 9 it took,
// or RANKING_NOT_ENTERED when the score enters no row.
i32 InsertRankingEntry(i32 difficulty, i32 character, i32 score);

// The default records, as the loaders use them.
void SetDefaultConfig(ConfigData* config);
void SetDefaultSystemData(SystemData* data);
void SetDefaultRanking(RankingEntry table[RANKING_ROWS]);
