// The computer opponent: the pad word of a computer-played player. Easy
// plays the generic routine; above it each fighter's own routine (its
// descriptor's cpuInput) runs, built from the rules below. The number and
// order of the random draws is part of the battle, so every draw sits
// exactly where its rule asks for it.
#pragma once

#include "battle/player.h"
#include "core/types.h"

// Writes player p's pad word for this frame into *pad.
void MakeCpuPad(u16* pad, i32 p);

// The held random pads of the two generic routines; never reset.
extern u16 gCpuPadState[2];

void AimCpuPadAtOpponent(u16* pad, i32 p);
void MakeRandomCpuPad(u16* pad, i32 p);
void MakeRandomCpuPadRareAlt(u16* pad, i32 p);

namespace cpu {

inline const PlayerRecord& Own(i32 p) { return gPlayers[p == 0 ? 0 : 1]; }
inline const PlayerRecord& Other(i32 p) { return gPlayers[p == 0 ? 1 : 0]; }

// The squared distance between the players, widened as the rules compare it.
f64 SquaredDistance(i32 p);
inline bool Within(i32 p, f64 squared) { return SquaredDistance(p) < squared; }
inline bool Beyond(i32 p, f64 squared) { return SquaredDistance(p) > squared; }

inline bool OpponentHit(i32 p) { return Other(p).state == PSTATE_HIT; }
inline bool OpponentBusy(i32 p) { return Other(p).state != PSTATE_NEUTRAL; }

// Own state s at stateTimer t with the opponent in hit-stun.
inline bool At(i32 p, i32 s, i32 t) { return Own(p).state == s && Own(p).stateTimer == t && OpponentHit(p); }

// Aims the pad at the opponent while (clock + k) % q < w.
void AimWindow(u16* pad, i32 p, i32 k, i32 q, i32 w);
void DropAlt(u16* pad);

// The draw every fighter's routine ends with, and the hard tail.
void CommonEnd(u16* pad, i32 p, i32 comboDamageAbove, i32 comboHitsAbove);

}  // namespace cpu
