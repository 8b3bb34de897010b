// Stand-ins for the fighters until their own rules are built: nothing moves
// or attacks, but a fighter whose life is gone goes down and counts, so a
// battle can still end by knock-out.
#include "battle/player.h"
#include "fighters/fighters.h"

namespace {
void StandInControl(i32 p) {
  PlayerRecord& r = gPlayers[p];
  if (r.state != PSTATE_DOWN && r.life < 1) {
    r.life = 0;
    r.state = PSTATE_DOWN;
    r.stateTimer = 0;
    return;
  }
  if (r.state == PSTATE_DOWN) r.stateTimer += 1;
}
}  // namespace

void MirelaStartDash(i32, f32) {}
void MirelaSelectAction(i32) {}
void MirelaControl(i32 p) { StandInControl(p); }

void TovaStartDash(i32, f32) {}
void TovaSelectAction(i32) {}
void TovaControl(i32 p) { StandInControl(p); }
void TovaDraw(i32) {}

void EkuStartDash(i32, f32) {}
void EkuSelectAction(i32) {}
void EkuControl(i32 p) { StandInControl(p); }
void EkuDraw(i32) {}

void RosaliStartDash(i32, f32) {}
void RosaliSelectAction(i32) {}
void RosaliControl(i32 p) { StandInControl(p); }
void RosaliDraw(i32) {}

void PimStartDash(i32, f32) {}
void PimSelectAction(i32) {}
void PimControl(i32 p) { StandInControl(p); }
void PimDraw(i32) {}

void VessaStartDash(i32, f32) {}
void VessaSelectAction(i32) {}
void VessaControl(i32 p) { StandInControl(p); }
void VessaDraw(i32) {}

void NylaStartDash(i32, f32) {}
void NylaSelectAction(i32) {}
void NylaControl(i32 p) { StandInControl(p); }
void NylaDraw(i32) {}

void QuinStartDash(i32, f32) {}
void QuinSelectAction(i32) {}
void QuinControl(i32 p) { StandInControl(p); }
void QuinDraw(i32) {}

void UpdateSatellites(i32) {}
void DrawSatellites(i32) {}
