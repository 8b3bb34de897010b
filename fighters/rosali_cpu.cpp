// Rosali's computer opponent routine (normal and hard).
#include "battle/cpu_opponent.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/pad.h"
#include "fighters/rosali.h"

using namespace cpu;

void RosaliCpuInput(u16* pad, i32 p) {
  MakeRandomCpuPad(pad, p);
  AimWindow(pad, p, 777, 300, 150);
  // Her seventh satellite, read only while the list holds it.
  const SatelliteList& sats = Own(p).satellites;
  if (sats.size() >= 7 && sats[6].state == 302) *pad = static_cast<u16>((*pad | PAD_SHOT) & ~PAD_SUB);
  const f32 g = Own(p).gauge;
  if (OpponentHit(p) && g >= 1.0f && g <= 2.5f) {
    if (RandomInt(0, 200) < 5) *pad = 0x0C0;
  }
  if (OpponentBusy(p)) {
    if (RandomInt(0, 200) < 5 && Within(p, 40000.0)) *pad = 0x120;
  }
  CommonEnd(pad, p, 800, 8);
}
