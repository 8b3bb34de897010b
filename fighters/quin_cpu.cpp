// Quin's computer opponent routine (normal and hard).
#include "battle/cpu_opponent.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "fighters/quin.h"

using namespace cpu;

// Rules run in order and a later one overwrites the pad, so the strike follow-ups beat the
// reactions above them.
void QuinCpuInput(u16* pad, i32 p) {
  MakeRandomCpuPad(pad, p);
  if ((*pad & PAD_ALT) && Beyond(p, 90000.0)) DropAlt(pad);
  AimWindow(pad, p, 777, 300, 200);
  if (OpponentHit(p) && Within(p, 90000.0)) *pad = 0x120;
  if (OpponentBusy(p)) {
    if (RandomInt(0, 200) < 10 && Within(p, 40000.0)) *pad = Own(p).gauge >= 1.0f ? 0x180 : 0x110;
  }
  if (At(p, QUIN_STRIKE, 12)) *pad = 0;
  // About three times in four (0 to 150 out of 200) the first value is chosen, after the empty pad
  // of the step before.
  if (At(p, QUIN_STRIKE, 13)) *pad = RandomInt(0, 200) <= 150 ? 0x020 : 0x110;
  if (At(p, QUIN_STRIKE_2, 12)) *pad = 0;
  if (At(p, QUIN_STRIKE_2, 13)) *pad = Own(p).gauge >= 1.0f ? 0x180 : 0x110;
  if (At(p, QUIN_THRUST, 12)) *pad = 0;
  if (At(p, QUIN_THRUST, 13)) *pad = 0x010;
  CommonEnd(pad, p, 500, 5);
}
