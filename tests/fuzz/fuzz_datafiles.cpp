// The three data files of the program folder, of any length and content:
// loaded, a ranking entry made and saved, and the values that later code
// trusts checked (a terminated peer host, slot 0 or 1, ranking rows whose
// fighter and name symbols index pictures).
#include <cstring>

#include "core/datafiles.h"
#include "core/game.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartKit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two length bytes, then config.dat, system.dat and ranking.dat in turn;
  // a length byte of 255 means the whole record.
  if (size < 2) return 0;
  size_t lengths[3] = {data[0] == 255 ? sizeof(ConfigData) : data[0] * 2u,
                       data[1] == 255 ? sizeof(SystemData) : data[1] / 2u, 0};
  data += 2;
  size -= 2;
  const char* names[3] = {"config.dat", "system.dat", "ranking.dat"};
  for (int k = 0; k < 3; ++k) {
    const size_t n = k == 2 ? size : std::min(lengths[k], size);
    fuzz::WriteFile(names[k], data, n);
    data += n;
    size -= n;
  }
  LoadConfig();
  LoadSystemData();
  LoadRanking();
  if (strnlen(gConfig.peerHost, sizeof gConfig.peerHost) == sizeof gConfig.peerHost) abort();
  if (gConfig.localPlayer > 1) abort();
  const i32 difficulty = gConfig.unused5[0] % 4;
  InsertRankingEntry(difficulty, 1 + gConfig.unused5[1] % 8, i32(gConfig.port) * 7);
  SaveRanking();
  LoadRanking();
  for (const auto& table : gRanking)
    for (const RankingEntry& row : table) {
      if (row.character < 1 || row.character > kFighterCount) abort();
      for (i32 letter : row.name)
        if (letter < 0 || letter >= RANKING_NAME_SYMBOLS) abort();
    }
  return 0;
}
