// Saves the game's files over and over, through the game's own save paths,
// until it is killed: config.dat, system.dat, ranking.dat and
// replay/velky000.rpl, alternating between two versions of each (version 1
// and 2, see SaveLoopImages). The kill tests end it at random moments
// after its first line, "saving".
//
//   save_loop FOLDER [FIRST_VERSION]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/datafiles.h"
#include "core/replay.h"
#include "kit/luna.h"
#include "tests/save_loop_images.h"

int main(int argc, char** argv) {
  if (argc < 2 || chdir(argv[1]) != 0) {
    fprintf(stderr, "save_loop: no folder\n");
    return 2;
  }
  int version = argc > 2 ? atoi(argv[2]) : 2;
  // The caller's kill clock starts here, past this program's start-up.
  fputs("saving\n", stdout);
  fflush(stdout);
  for (;;) {
    SaveLoopImages::Fill(version);
    LunaWriteFileAtomic("config.dat", &gConfig, sizeof gConfig);
    SaveSystemData();
    SaveRanking();
    WriteReplayFile("replay\\velky000.rpl", false, 0, 0, 0);
    version = 3 - version;
  }
}
