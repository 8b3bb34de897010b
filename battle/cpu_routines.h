// The computer opponent's routines behind MakeCpuPad.
#pragma once

#include "core/types.h"

// The held random pads of the two generic routines; never reset.
extern u16 gCpuPadState[2];

void AimCpuPadAtOpponent(u16* pad, i32 p);
void MakeRandomCpuPad(u16* pad, i32 p);
void MakeRandomCpuPadRareAlt(u16* pad, i32 p);

void MirelaCpuInput(u16* pad, i32 p);
void TovaCpuInput(u16* pad, i32 p);
void EkuCpuInput(u16* pad, i32 p);
void RosaliCpuInput(u16* pad, i32 p);
void PimCpuInput(u16* pad, i32 p);
void VessaCpuInput(u16* pad, i32 p);
void NylaCpuInput(u16* pad, i32 p);
void QuinCpuInput(u16* pad, i32 p);
