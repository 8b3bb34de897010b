// Nyla's computer opponent routine (normal and hard).
#include "battle/cpu_opponent.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "fighters/nyla.h"

using namespace cpu;

// Starts from a random pad and lets later rules overwrite earlier ones, with CommonEnd last.
void NylaCpuInput(u16* pad, i32 p) {
  MakeRandomCpuPad(pad, p);
  AimWindow(pad, p, 777, 400, 300);
  if ((*pad & PAD_ALT) && Beyond(p, 90000.0)) DropAlt(pad);
  if (OpponentHit(p) && Within(p, 40000.0)) *pad = 0x110;
  if (OpponentBusy(p)) {
    if (RandomInt(0, 200) < 10 && Within(p, 22500.0)) *pad = 0x110;
  }
  // Cleared at 12, then set at 13, so the key counts as newly pressed: the follow-ups ask for
  // KeyPressed and a stateTimer above 10.
  if (At(p, NYLA_CHAIN, 12)) *pad = 0;
  if (At(p, NYLA_CHAIN, 13)) *pad = 0x010;
  if (At(p, NYLA_CHAIN_VOLLEY, 20)) *pad = 0;
  if (At(p, NYLA_CHAIN_VOLLEY, 21)) {
    const f32 g = Own(p).gauge;
    if (g >= 3.0f)
      *pad = 0x190;
    else if (g >= 1.0f)
      *pad = 0x0A0;
    else if (Within(p, 6400.0))
      *pad = 0x120;
    else
      *pad = 0x020;
  }
  CommonEnd(pad, p, 500, 5);
}
