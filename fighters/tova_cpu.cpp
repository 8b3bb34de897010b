// Tova's computer opponent routine (normal and hard).
#include "battle/cpu_opponent.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "fighters/tova.h"

using namespace cpu;

void TovaCpuInput(u16* pad, i32 p) {
  MakeRandomCpuPadRareAlt(pad, p);
  AimWindow(pad, p, 222, 400, 250);
  if ((*pad & PAD_ALT) && Beyond(p, 90000.0)) DropAlt(pad);
  const PlayerRecord& me = Own(p);
  if (me.state == TOVA_SPECIAL_VORTEX && me.stateTimer > 10 && me.stateTimer < 60) *pad = 0x080;
  if (gDifficulty == DIFFICULTY_HARD && me.state == TOVA_SPECIAL_VORTEX && me.stateTimer > 10 && me.stateTimer < 80)
    *pad = 0x080;
  if (OpponentHit(p) && Within(p, 22500.0)) *pad = 0x110;
  if (At(p, TOVA_SIDE_THROW, 14)) *pad = 0;
  if (At(p, TOVA_SIDE_THROW, 15)) *pad = 0x110;
  CommonEnd(pad, p, 800, 8);
}
