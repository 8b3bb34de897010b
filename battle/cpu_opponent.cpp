// The computer opponent: pad words made up from the battle state and the
// shared random generator. The number and order of the draws is part of the
// battle, so every draw below sits exactly where its rule asks for it.
#include "battle/cpu_opponent.h"

#include "battle/cpu_routines.h"
#include "battle/player.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/pad.h"

u16 gCpuPadState[2] = {0, 0};

namespace {

const PlayerRecord& Own(i32 p) { return gPlayers[p == 0 ? 0 : 1]; }
const PlayerRecord& Other(i32 p) { return gPlayers[p == 0 ? 1 : 0]; }

f64 SquaredDistance(i32 p) {
  const f32 dx = Other(p).x - Own(p).x;
  const f32 dy = Other(p).y - Own(p).y;
  return static_cast<f64>(dx * dx + dy * dy);
}
bool Within(i32 p, f64 squared) { return SquaredDistance(p) < squared; }
bool Beyond(i32 p, f64 squared) { return SquaredDistance(p) > squared; }

bool OpponentHit(i32 p) { return Other(p).state == PSTATE_HIT; }
bool OpponentBusy(i32 p) { return Other(p).state != PSTATE_NEUTRAL; }

// Own state s at stateTimer t with the opponent in hit-stun.
bool At(i32 p, i32 s, i32 t) { return Own(p).state == s && Own(p).stateTimer == t && OpponentHit(p); }

void AimWindow(u16* pad, i32 p, i32 k, i32 q, i32 w) {
  if ((Own(p).clock + k) % q < w) AimCpuPadAtOpponent(pad, p);
}

void DropAlt(u16* pad) { *pad = static_cast<u16>(*pad & ~PAD_ALT); }

void GenericRoutine(u16* pad, i32 p, i32 element, i32 p1, i32 w1, i32 a, i32 p2, i32 w2) {
  u16& s = gCpuPadState[element];
  const i32 c = Own(p).clock;
  if (c % 10 == 0) {
    s = static_cast<u16>(RandomInt(0, 255));
    if (RandomInt(0, 200) < 180) s = static_cast<u16>(s & 0x007F);
  }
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

// The draw every per-fighter routine ends with, and the hard tail.
void CommonEnd(u16* pad, i32 p, i32 comboDamageAbove, i32 comboHitsAbove) {
  const i32 r = RandomInt(0, 100);
  if (gDifficulty != DIFFICULTY_HARD) return;
  const PlayerRecord& me = Own(p);
  if ((r + me.clock) % 50 < 10 && me.gauge >= 3.0f && OpponentHit(p)) *pad = 0x190;
  if (me.gauge >= 1.0f && me.state == PSTATE_HIT &&
      (Other(p).comboDamage > comboDamageAbove || me.comboHits > comboHitsAbove)) {
    *pad = (me.stateTimer % 2 == 0) ? 0 : PAD_SPECIAL;
  }
}

}  // namespace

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

void MirelaCpuInput(u16* pad, i32 p) {
  MakeRandomCpuPad(pad, p);
  AimWindow(pad, p, 777, 300, 200);
  if (OpponentHit(p) && Within(p, 40000.0)) *pad = 0x110;
  if (OpponentBusy(p)) {
    if (RandomInt(0, 200) < 10 && Within(p, 40000.0)) *pad = 0x110;
  }
  if (At(p, 10, 12)) *pad = 0;
  if (At(p, 10, 13)) *pad = 0x110;
  if (At(p, 11, 12)) *pad = 0;
  if (At(p, 11, 13)) *pad = RandomInt(0, 200) <= 100 ? 0x010 : 0x110;
  CommonEnd(pad, p, 500, 5);
}

void TovaCpuInput(u16* pad, i32 p) {
  MakeRandomCpuPadRareAlt(pad, p);
  AimWindow(pad, p, 222, 400, 250);
  if ((*pad & PAD_ALT) && Beyond(p, 90000.0)) DropAlt(pad);
  const PlayerRecord& me = Own(p);
  if (me.state == 28 && me.stateTimer > 10 && me.stateTimer < 60) *pad = 0x080;
  if (gDifficulty == DIFFICULTY_HARD && me.state == 28 && me.stateTimer > 10 && me.stateTimer < 80) *pad = 0x080;
  if (OpponentHit(p) && Within(p, 22500.0)) *pad = 0x110;
  if (At(p, 29, 14)) *pad = 0;
  if (At(p, 29, 15)) *pad = 0x110;
  CommonEnd(pad, p, 800, 8);
}

void EkuCpuInput(u16* pad, i32 p) {
  MakeRandomCpuPadRareAlt(pad, p);
  AimWindow(pad, p, 777, 300, 150);
  if (*pad & PAD_ALT) {
    if (RandomInt(0, 200) < 100) DropAlt(pad);
  }
  const f32 g = Own(p).gauge;
  if (OpponentHit(p) && g >= 1.0f && g <= 2.5f) {
    if (RandomInt(0, 200) < 5) *pad = 0x080;
  }
  CommonEnd(pad, p, 800, 8);
}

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
  if (At(p, 63, 14) || At(p, 64, 14)) *pad = 0;
  if (At(p, 63, 15) || At(p, 64, 15)) *pad = 0x110;
  if (At(p, 65, 14)) *pad = 0;
  if (At(p, 65, 15)) *pad = (me.gauge >= 1.0f && me.fighterMode > 0) ? 0x180 : 0x110;
  CommonEnd(pad, p, 800, 4);
}

void VessaCpuInput(u16* pad, i32 p) {
  MakeRandomCpuPadRareAlt(pad, p);
  AimWindow(pad, p, 777, 300, 150);
  if (*pad & PAD_SUB) {
    if (RandomInt(0, 200) < 100) *pad = static_cast<u16>(*pad | PAD_ALT);
  }
  const PlayerRecord& me = Own(p);
  if (me.state == 77 && me.stateTimer > 10 && me.stateTimer < 40) *pad = 0x020;
  bool skipDrop = false;
  if (OpponentBusy(p) && me.gauge >= 1.0f && me.gauge <= 2.2f) {
    if (RandomInt(0, 200) < 5 && Within(p, 40000.0)) {
      *pad = 0x180;
      skipDrop = true;
    }
  }
  if (!skipDrop && me.gauge >= 1.0f && (*pad & PAD_HYPER) && (*pad & PAD_ALT)) DropAlt(pad);
  CommonEnd(pad, p, 1000, 10);
}

void NylaCpuInput(u16* pad, i32 p) {
  MakeRandomCpuPad(pad, p);
  AimWindow(pad, p, 777, 400, 300);
  if ((*pad & PAD_ALT) && Beyond(p, 90000.0)) DropAlt(pad);
  if (OpponentHit(p) && Within(p, 40000.0)) *pad = 0x110;
  if (OpponentBusy(p)) {
    if (RandomInt(0, 200) < 10 && Within(p, 22500.0)) *pad = 0x110;
  }
  if (At(p, 97, 12)) *pad = 0;
  if (At(p, 97, 13)) *pad = 0x010;
  if (At(p, 98, 20)) *pad = 0;
  if (At(p, 98, 21)) {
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

void QuinCpuInput(u16* pad, i32 p) {
  MakeRandomCpuPad(pad, p);
  if ((*pad & PAD_ALT) && Beyond(p, 90000.0)) DropAlt(pad);
  AimWindow(pad, p, 777, 300, 200);
  if (OpponentHit(p) && Within(p, 90000.0)) *pad = 0x120;
  if (OpponentBusy(p)) {
    if (RandomInt(0, 200) < 10 && Within(p, 40000.0)) *pad = Own(p).gauge >= 1.0f ? 0x180 : 0x110;
  }
  if (At(p, 111, 12)) *pad = 0;
  if (At(p, 111, 13)) *pad = RandomInt(0, 200) <= 150 ? 0x020 : 0x110;
  if (At(p, 112, 12)) *pad = 0;
  if (At(p, 112, 13)) *pad = Own(p).gauge >= 1.0f ? 0x180 : 0x110;
  if (At(p, 116, 12)) *pad = 0;
  if (At(p, 116, 13)) *pad = 0x010;
  CommonEnd(pad, p, 500, 5);
}

void MakeCpuPad(u16* pad, i32 p) {
  if (!pad) return;
  if (p < 0 || p > 1) p = 1;
  if (gDifficulty == DIFFICULTY_EASY) {
    MakeRandomCpuPad(pad, p);
    return;
  }
  switch (Own(p).charId) {
    case 1: MirelaCpuInput(pad, p); break;
    case 2: TovaCpuInput(pad, p); break;
    case 3: EkuCpuInput(pad, p); break;
    case 4: RosaliCpuInput(pad, p); break;
    case 5: PimCpuInput(pad, p); break;
    case 6: VessaCpuInput(pad, p); break;
    case 7: NylaCpuInput(pad, p); break;
    case 8: QuinCpuInput(pad, p); break;
    default: MakeRandomCpuPad(pad, p); break;
  }
}
