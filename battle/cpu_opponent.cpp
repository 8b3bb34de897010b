/*
 * Builds the pad word of a computer-controlled player from both players' records and random draws.
 * MakeCpuPad hands over to the fighter's own routine or a generic one. The generic one keeps its
 * word in gCpuPadState, so a choice lasts across calls.
 */
#include "battle/cpu_opponent.h"

#include "battle/fighter.h"
#include "battle/player.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/pad.h"

u16 gCpuPadState[2] = {0, 0};

namespace cpu {

f64 SquaredDistance(i32 p) {
  const f32 dx = Other(p).x - Own(p).x;
  const f32 dy = Other(p).y - Own(p).y;
  return static_cast<f64>(dx * dx + dy * dy);
}

// With k = 5, q = 10, w = 3, clock 7 gives 12 % 10 = 2 and aims; clock 8 gives 3 and doesn't.
void AimWindow(u16* pad, i32 p, i32 k, i32 q, i32 w) {
  if ((Own(p).clock + k) % q < w) AimCpuPadAtOpponent(pad, p);
}

void DropAlt(u16* pad) { *pad = static_cast<u16>(*pad & ~PAD_ALT); }

void CommonEnd(u16* pad, i32 p, i32 comboDamageAbove, i32 comboHitsAbove) {
  // Drawn before the difficulty test, so a call uses up one random number on any difficulty.
  const i32 r = RandomInt(0, 100);
  if (gDifficulty != DIFFICULTY_HARD) return;
  const PlayerRecord& me = Own(p);
  if ((r + me.clock) % 50 < 10 && me.gauge >= 3.0f && OpponentHit(p)) *pad = 0x190;
  // Comes last to override the word above; alternating ticks press and release instead of holding.
  if (me.gauge >= 1.0f && me.state == PSTATE_HIT &&
      (Other(p).comboDamage > comboDamageAbove || me.comboHits > comboHitsAbove)) {
    *pad = (me.stateTimer % 2 == 0) ? 0 : PAD_SPECIAL;
  }
}

}  // namespace cpu

namespace {

using cpu::Other;
using cpu::Own;

void GenericRoutine(u16* pad, i32 p, i32 element, i32 p1, i32 w1, i32 a, i32 p2, i32 w2) {
  u16& s = gCpuPadState[element];
  const i32 c = Own(p).clock;
  if (c % 10 == 0) {
    s = static_cast<u16>(RandomInt(0, 255));
    if (RandomInt(0, 200) < 180) s = static_cast<u16>(s & 0x007F);
  }
  // For p1 = 135, w1 = 95 the window is remainders 0 to 94; a bit set here outlasts the call in s.
  if (c % p1 < w1) {
    if (RandomInt(0, 200) < a) s = static_cast<u16>(s | PAD_ALT);
  }
  if (c % p2 < w2) {
    if (RandomInt(0, 200) < 180) s = static_cast<u16>(s & 0x004F);
  }
  if (Own(p).state == PSTATE_HIT) {
    if (RandomInt(0, 200) < 150) s = 0;
  }
  *pad = s;
}

}  // namespace

// Only adds bits: directions already set stay, and equal coordinates add none.
void AimCpuPadAtOpponent(u16* pad, i32 p) {
  const PlayerRecord& me = Own(p);
  const PlayerRecord& o = Other(p);
  u16 w = *pad;
  if (me.x > o.x) w = static_cast<u16>(w | PAD_LEFT);
  if (me.x < o.x) w = static_cast<u16>(w | PAD_RIGHT);
  if (me.y > o.y) w = static_cast<u16>(w | PAD_DOWN);
  if (me.y < o.y) w = static_cast<u16>(w | PAD_UP);
  *pad = w;
}

void MakeRandomCpuPad(u16* pad, i32 p) { GenericRoutine(pad, p, 0, 135, 95, 140, 225, 55); }
void MakeRandomCpuPadRareAlt(u16* pad, i32 p) { GenericRoutine(pad, p, 1, 100, 30, 100, 250, 60); }

void MakeCpuPad(u16* pad, i32 p) {
  if (!pad) return;
  if (p < 0 || p > 1) p = 1;
  if (gDifficulty == DIFFICULTY_EASY) {
    MakeRandomCpuPad(pad, p);
    return;
  }
  if (const auto routine = FighterOfPlayer(p).cpuInput)
    routine(pad, p);
  else
    MakeRandomCpuPad(pad, p);
}
