#include "core/datafiles.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "core/game.h"
#include "kit/luna.h"

// The files are the records' raw images, little-endian.
static_assert(std::endian::native == std::endian::little);

ConfigData gConfig;
SystemData gSystemData;
RankingEntry gRanking[RANKING_TABLES][RANKING_ROWS];

namespace {

const char kConfigFile[] = "config.dat";
const char kSystemFile[] = "system.dat";
const char kRankingFile[] = "ranking.dat";

// Reads up to size bytes of a file into out; the number of bytes read, or -1
// when the file does not open.
long ReadFilePrefix(const char* path, void* out, size_t size) {
  FILE* f = LunaOpenFile(path, "rb");
  if (!f) return -1;
  size_t got = fread(out, 1, size, f);
  fclose(f);
  return static_cast<long>(got);
}

bool RankingRowValid(const RankingEntry& row) {
  if (row.character < 1 || row.character > kFighterCount) return false;
  for (i32 letter : row.name)
    if (letter < 0 || letter >= RANKING_NAME_SYMBOLS) return false;
  return true;
}

RankingEntry DefaultRankingRow(i32 i) {
  RankingEntry row;
  row.character = 1;
  row.score = 10000 - 1000 * i;
  for (i32& letter : row.name) letter = i + 1;
  return row;
}

}  // namespace

// Values later code indexes with or hands to the system as a C string.
void SanitiseConfig(ConfigData* config) {
  config->peerHost[sizeof config->peerHost - 1] = 0;
  if (config->localPlayer > 1) config->localPlayer = 0;
}

void SetDefaultConfig(ConfigData* config) {
  memset(config, 0, sizeof *config);
  config->fullScreen = 1;
  config->colour32 = 1;
  static const u32 kButtons[7] = {0, 1, 2, 3, 4, 5, 7};
  for (PadConfig& pad : config->pads) {
    pad.unused[0] = 300;
    pad.unused[1] = 300;
    memcpy(pad.buttons, kButtons, sizeof kButtons);
  }
  strcpy(config->peerHost, "localhost");
  config->port = 59999;
}

void SetDefaultSystemData(SystemData* data) {
  memset(data, 0, sizeof *data);
  for (i32 stage = 1; stage <= 5; ++stage) data->stageOpen[stage] = 1;
  for (i32 character = 1; character <= 6; ++character) data->characterOpen[character] = 1;
}

void SetDefaultRanking(RankingEntry table[RANKING_ROWS]) {
  for (i32 i = 0; i < RANKING_ROWS; ++i) table[i] = DefaultRankingRow(i);
}

bool ReadConfigFile(ConfigData* config) {
  ConfigData read;
  memset(&read, 0, sizeof read);
  // A short file is as good as none: half a record would leave zero settings.
  if (ReadFilePrefix(kConfigFile, &read, sizeof read) == static_cast<long>(sizeof read)) {
    *config = read;
    return true;
  }
  SetDefaultConfig(config);
  return false;
}

void LoadConfig() {
  if (!ReadConfigFile(&gConfig)) LunaWriteFileAtomic(kConfigFile, &gConfig, sizeof gConfig);
  SanitiseConfig(&gConfig);
}

bool SaveConfig(const ConfigData& config) { return LunaWriteFileAtomic(kConfigFile, &config, sizeof config); }

void LoadSystemData() {
  SystemData read;
  memset(&read, 0, sizeof read);
  if (ReadFilePrefix(kSystemFile, &read, sizeof read) == static_cast<long>(sizeof read)) {
    gSystemData = read;
    return;
  }
  SetDefaultSystemData(&gSystemData);
  LunaWriteFileAtomic(kSystemFile, &gSystemData, sizeof gSystemData);
}

bool SaveSystemData() { return LunaWriteFileAtomic(kSystemFile, &gSystemData, sizeof gSystemData); }

void LoadRanking() {
  RankingEntry read[RANKING_TABLES * RANKING_ROWS];
  long got = ReadFilePrefix(kRankingFile, read, sizeof read);
  if (got < 0) {
    for (auto& table : gRanking) SetDefaultRanking(table);
    return;
  }
  // Whole rows only; the rows a short file lacks keep the last read's.
  long rows = got / static_cast<long>(sizeof(RankingEntry));
  for (long r = 0; r < rows; ++r) gRanking[r / RANKING_ROWS][r % RANKING_ROWS] = read[r];
  // The ranking view indexes pictures by these values.
  for (auto& table : gRanking)
    for (i32 i = 0; i < RANKING_ROWS; ++i)
      if (!RankingRowValid(table[i])) table[i] = DefaultRankingRow(i);
}

bool SaveRanking() { return LunaWriteFileAtomic(kRankingFile, gRanking, sizeof gRanking); }

i32 InsertRankingEntry(i32 difficulty, i32 character, i32 score) {
  if (difficulty < 0 || difficulty >= RANKING_TABLES) return RANKING_NOT_ENTERED;
  RankingEntry* table = gRanking[difficulty];
  i32 row = 0;
  while (row < RANKING_ROWS && table[row].score >= score) ++row;
  if (row == RANKING_ROWS) return RANKING_NOT_ENTERED;
  for (i32 i = RANKING_ROWS - 1; i > row; --i) table[i] = table[i - 1];
  table[row].character = character;
  table[row].score = score;
  for (i32& letter : table[row].name) letter = 0;
  return row;
}
