// The computer opponent: the pad word of a computer-played player.
#pragma once

#include "core/types.h"

// Writes player p's pad word for this frame into *pad.
void MakeCpuPad(u16* pad, i32 p);
