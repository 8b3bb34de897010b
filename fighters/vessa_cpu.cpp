// Vessa's computer opponent routine (normal and hard).
#include "battle/cpu_opponent.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "fighters/vessa.h"

using namespace cpu;

void VessaCpuInput(u16* pad, i32 p) {
  MakeRandomCpuPadRareAlt(pad, p);
  AimWindow(pad, p, 777, 300, 150);
  if (*pad & PAD_SUB) {
    if (RandomInt(0, 200) < 100) *pad = static_cast<u16>(*pad | PAD_ALT);
  }
  const PlayerRecord& me = Own(p);
  // While mines are being laid the pad is overwritten whole, not added to, so the earlier random
  // choices are lost.
  if (me.state == VESSA_MINES && me.stateTimer > 10 && me.stateTimer < 40) *pad = 0x020;
  bool skipDrop = false;
  if (OpponentBusy(p) && me.gauge >= 1.0f && me.gauge <= 2.2f) {
    if (RandomInt(0, 200) < 5 && Within(p, 40000.0)) {
      *pad = 0x180;
      // Keeps the pad just chosen from being altered by DropAlt below.
      skipDrop = true;
    }
  }
  if (!skipDrop && me.gauge >= 1.0f && (*pad & PAD_HYPER) && (*pad & PAD_ALT)) DropAlt(pad);
  CommonEnd(pad, p, 1000, 10);
}
