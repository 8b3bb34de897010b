#include "battle/cpu_opponent.h"

// Idle until the computer opponent's own rules exist.
void MakeCpuPad(u16* pad, i32) {
  if (pad) *pad = 0;
}
