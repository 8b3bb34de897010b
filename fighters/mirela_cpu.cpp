// Mirela's computer opponent routine (normal and hard).
#include "battle/cpu_opponent.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "fighters/mirela.h"

using namespace cpu;

// Starts from a random pad and lets later rules overwrite it, so the last matching rule wins
// before CommonEnd gets the pad.
void MirelaCpuInput(u16* pad, i32 p) {
  MakeRandomCpuPad(pad, p);
  AimWindow(pad, p, 777, 300, 200);
  if (OpponentHit(p) && Within(p, 40000.0)) *pad = 0x110;
  if (OpponentBusy(p)) {
    if (RandomInt(0, 200) < 10 && Within(p, 40000.0)) *pad = 0x110;
  }
  // FollowUps needs a fresh press, so the pad is emptied one frame before the button goes down
  // again.
  if (At(p, MIRELA_STRIKE, 12)) *pad = 0;
  if (At(p, MIRELA_STRIKE, 13)) *pad = 0x110;
  if (At(p, MIRELA_STRIKE_2, 12)) *pad = 0;
  if (At(p, MIRELA_STRIKE_2, 13)) *pad = RandomInt(0, 200) <= 100 ? 0x010 : 0x110;
  CommonEnd(pad, p, 500, 5);
}
