#include "battle/player.h"

#include <cmath>

#include "core/game.h"
#include "fighters/fighters.h"

PlayerRecord gPlayers[2];
std::vector<Satellite> gSatellites[2];
FighterParams gFighterParams[8];

namespace {
// Copies of player 2's record keep naming the second list.
const bool kOwnersSet = [] {
  gPlayers[0].satellites.owner = 0;
  gPlayers[1].satellites.owner = 1;
  return true;
}();

struct ParamRow {
  f32 walk, dash, sustain;
  i32 spark[2][2];
};
constexpr ParamRow kParams[8] = {
    {4.0f, 13.0f, 10.0f, {{4, 6}, {2, 3}}},  // Mirela
    {5.0f, 12.0f, 9.0f, {{2, 4}, {1, 3}}},   // Tova
    {4.0f, 10.0f, 9.0f, {{3, 3}, {4, 4}}},   // Eku
    {2.5f, 10.0f, 8.0f, {{6, 6}, {1, 1}}},   // Rosali
    {3.0f, 14.0f, 7.0f, {{1, 1}, {6, 6}}},   // Pim
    {2.0f, 10.0f, 6.0f, {{4, 4}, {3, 3}}},   // Vessa
    {2.5f, 13.0f, 10.0f, {{4, 6}, {1, 3}}},  // Nyla
    {4.0f, 13.0f, 10.0f, {{2, 3}, {1, 2}}},  // Quin
};

typedef void (*FighterOp)(i32);
constexpr FighterOp kControls[9] = {nullptr,       MirelaControl, TovaControl,  EkuControl, RosaliControl,
                                    PimControl,    VessaControl,  NylaControl,  QuinControl};
constexpr FighterOp kDraws[9] = {nullptr, MirelaDraw,  TovaDraw,  EkuDraw, RosaliDraw,
                                 PimDraw, VessaDraw,   NylaDraw,  QuinDraw};
}  // namespace

std::vector<Satellite>& SatelliteList::list() const {
  if (this == &gPlayers[0].satellites) return gSatellites[0];
  if (this == &gPlayers[1].satellites) return gSatellites[1];
  return gSatellites[owner & 1];
}

void InitFighterParams() {
  (void)kOwnersSet;
  for (i32 i = 0; i < 8; ++i) {
    FighterParams& f = gFighterParams[i];
    f = FighterParams{};
    f.walkSpeed = kParams[i].walk;
    f.dashSpeed = kParams[i].dash;
    f.dashSustainSpeed = kParams[i].sustain;
    for (i32 c = 0; c < 2; ++c) {
      f.sparkColours[c][0] = kParams[i].spark[c][0];
      f.sparkColours[c][1] = kParams[i].spark[c][1];
    }
  }
}

void UpdatePlayer(i32 p) {
  if (p < 0 || p > 1) return;
  PlayerRecord& r = gPlayers[p];
  if (!r.active) return;
  const bool hitStun = r.state == PSTATE_HIT;  // the state before the control runs

  r.clock += 1;
  if (r.clock > 10000) r.clock -= 10000;

  if (!hitStun) {
    r.heat = r.heat - 0.01f;
    if (r.heat < 0.0f) r.heat = 0.0f;
  }

  if (r.shownLife > r.life) r.shownLife -= 4;
  if (r.shownLife < r.life) r.shownLife = r.life;

  if (gGameMode == MODE_PRACTICE && !hitStun) {
    if (r.life < r.maxLife) {
      r.life += 10;
      if (r.life > r.maxLife) r.life = r.maxLife;
    }
    if (r.shownLife < r.life) r.shownLife = r.life;
  }

  if (r.comboTimer > -100) r.comboTimer -= 2;

  if (r.invincibleTimer > 0) r.invincibleTimer -= 1;
  if (r.invincibleTimer < 0) r.invincibleTimer += 1;

  if (gGameMode == MODE_PRACTICE && r.gauge < 3.0f) r.gauge = r.gauge + 0.05f;

  if (gDifficulty == DIFFICULTY_HARD && p == 1) {
    const bool low = r.life <= 2000;
    r.gauge = r.gauge + 0.001f;
    if (low) r.gauge = r.gauge + 0.001f;
  }

  r.phase += 3000;
  if (r.phase > 62830) r.phase -= 62830;

  if (r.charId >= 1 && r.charId <= 8) kControls[r.charId](p);

  // The control may have changed anything of the record; read it afresh.
  PlayerRecord& q = gPlayers[p];
  if (q.x * q.x + q.y * q.y > kArenaRadiusSquared) {
    const double a = std::atan2(static_cast<double>(q.y), static_cast<double>(q.x));
    q.x = static_cast<f32>(375.0 * std::cos(a));
    q.y = static_cast<f32>(375.0 * std::sin(a));
  }
  if (q.heat > 3.0f) q.heat = 3.0f;
}

void DrawFighter(i32 p) {
  if (p < 0 || p > 1) return;
  const i32 id = gPlayers[p].charId;
  if (id >= 1 && id <= 8) kDraws[id](p);
}
