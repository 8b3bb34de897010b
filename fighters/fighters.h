// The eight fighters' operations: dash start, action selection, per-frame
// control and drawing, plus the satellites that some of them own.
#pragma once

#include "core/types.h"

void MirelaStartDash(i32 p, f32 facing);
void MirelaSelectAction(i32 p);
void MirelaControl(i32 p);
void MirelaDraw(i32 p);

void TovaStartDash(i32 p, f32 facing);
void TovaSelectAction(i32 p);
void TovaControl(i32 p);
void TovaDraw(i32 p);

void EkuStartDash(i32 p, f32 facing);
void EkuSelectAction(i32 p);
void EkuControl(i32 p);
void EkuDraw(i32 p);

void RosaliStartDash(i32 p, f32 facing);
void RosaliSelectAction(i32 p);
void RosaliControl(i32 p);
void RosaliDraw(i32 p);

void PimStartDash(i32 p, f32 facing);
void PimSelectAction(i32 p);
void PimControl(i32 p);
void PimDraw(i32 p);

void VessaStartDash(i32 p, f32 facing);
void VessaSelectAction(i32 p);
void VessaControl(i32 p);
void VessaDraw(i32 p);

void NylaStartDash(i32 p, f32 facing);
void NylaSelectAction(i32 p);
void NylaControl(i32 p);
void NylaDraw(i32 p);

void QuinStartDash(i32 p, f32 facing);
void QuinSelectAction(i32 p);
void QuinControl(i32 p);
void QuinDraw(i32 p);

// Runs / draws every satellite of player p, in list order.
void UpdateSatellites(i32 p);
void DrawSatellites(i32 p);
