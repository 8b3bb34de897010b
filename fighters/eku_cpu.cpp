// Eku's computer opponent routine (normal and hard).
#include "battle/cpu_opponent.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "fighters/eku.h"

using namespace cpu;

void EkuCpuInput(u16* pad, i32 p) {
  MakeRandomCpuPadRareAlt(pad, p);
  AimWindow(pad, p, 777, 300, 150);
  if (*pad & PAD_ALT) {
    if (RandomInt(0, 200) < 100) DropAlt(pad);
  }
  const f32 g = Own(p).gauge;
  // Both ends of the gauge band, 1.0 and 2.5, count. The write replaces the whole pad word, so the
  // buttons chosen above are dropped before CommonEnd runs.
  if (OpponentHit(p) && g >= 1.0f && g <= 2.5f) {
    if (RandomInt(0, 200) < 5) *pad = 0x080;
  }
  CommonEnd(pad, p, 800, 8);
}
