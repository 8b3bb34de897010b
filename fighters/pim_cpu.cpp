// Pim's computer opponent routine (normal and hard).
#include "battle/cpu_opponent.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "fighters/pim.h"

using namespace cpu;

// Later rules replace the whole pad word, so the last one that applies wins: a press set for a
// strike's timer overrides the random or distance-based choice above it.
void PimCpuInput(u16* pad, i32 p) {
  MakeRandomCpuPad(pad, p);
  AimWindow(pad, p, 333, 200, 190);
  if ((*pad & PAD_ALT) && Beyond(p, 90000.0)) DropAlt(pad);
  if (OpponentHit(p) && Within(p, 90000.0)) *pad = 0x110;
  if (OpponentBusy(p)) {
    if (RandomInt(0, 200) < 10 && Within(p, 40000.0)) {
      if (Own(p).gauge >= 1.0f)
        *pad = RandomInt(0, 200) < 5 ? 0x0A0 : 0x110;
      else
        *pad = 0x110;
    }
  }
  const PlayerRecord& me = Own(p);
  if (gDifficulty == DIFFICULTY_HARD && me.gauge >= 1.0f && me.clock % 88 == 0) *pad = 0x180;
  // The pad is emptied at timer 14 and filled at 15, so the follow-up buttons go from up to down.
  if (At(p, PIM_STRIKE_1, 14) || At(p, PIM_STRIKE_2, 14)) *pad = 0;
  if (At(p, PIM_STRIKE_1, 15) || At(p, PIM_STRIKE_2, 15)) *pad = 0x110;
  if (At(p, PIM_STRIKE_3, 14)) *pad = 0;
  if (At(p, PIM_STRIKE_3, 15)) *pad = (me.gauge >= 1.0f && me.fighterMode > 0) ? 0x180 : 0x110;
  CommonEnd(pad, p, 800, 4);
}
