/*
 * Advances a player by one frame and manages the storage behind the satellite lists. The update
 * runs the shared timers first, then the fighter's control, and last the limits on position and
 * heat, so that whatever the control did ends inside them. A satellite list is a pointer kept as
 * bytes, null until it is first written to and again after a clear.
 */
#include "battle/player.h"

#include <cmath>
#include <cstring>

#include "battle/fighter.h"
#include "core/game.h"
#include "core/mathutil.h"

PlayerRecord gPlayers[2];

std::vector<Satellite>* SatelliteList::list() const {
  std::vector<Satellite>* v = nullptr;
  // Copied as bytes because the field sits at offset 132 of the record, which is not aligned for
  // an 8-byte pointer.
  memcpy(&v, storage_, sizeof v);
  return v;
}

void SatelliteList::set(std::vector<Satellite>* v) { memcpy(storage_, &v, sizeof v); }

const std::vector<Satellite>& SatelliteList::items() const {
  static const std::vector<Satellite> kNone;
  const std::vector<Satellite>* v = list();
  return v ? *v : kNone;
}

// Allocates on first use, so even a non-const begin() on an empty list creates a vector.
std::vector<Satellite>& SatelliteList::own() {
  if (!list()) set(new std::vector<Satellite>());
  return *list();
}

SatelliteList::SatelliteList(const SatelliteList& other) {
  if (!other.empty()) set(new std::vector<Satellite>(other.items()));
}

SatelliteList& SatelliteList::operator=(const SatelliteList& other) {
  if (this == &other) return *this;
  if (other.empty())
    clear();
  else
    own() = other.items();
  return *this;
}

SatelliteList::~SatelliteList() { delete list(); }

void SatelliteList::clear() {
  delete list();
  set(nullptr);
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

  // Falls by 4 a frame, and the next line catches the overshoot: with life 1000, a shown 1002
  // becomes 998, then 1000.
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

  if (const auto control = FighterOf(r.charId).control) control(p);

  // The control may have changed anything of the record; read it afresh.
  PlayerRecord& q = gPlayers[p];
  // A player at (400, 0) is put back at (375, 0), keeping the direction from the centre; one
  // exactly on the radius is left alone.
  if (q.x * q.x + q.y * q.y > kArenaRadiusSquared) {
    const f64 a = Atan2(q.y, q.x);
    q.x = CosTimes(a, 375.0f);
    q.y = SinTimes(a, 375.0f);
  }
  if (q.heat > 3.0f) q.heat = 3.0f;
}

void DrawFighter(i32 p) {
  if (p < 0 || p > 1) return;
  if (const auto draw = FighterOfPlayer(p).draw) draw(p);
}
