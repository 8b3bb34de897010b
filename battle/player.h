// The two players of a battle: their records, the shared states, the
// per-fighter parameter table and the per-frame update and draw dispatch.
#pragma once

#include <cstddef>
#include <vector>

#include "core/pad.h"
#include "core/types.h"

enum PlayerState : i32 {
  PSTATE_NEUTRAL = 0,
  PSTATE_HIT = 1,
  PSTATE_DOWN = 2,
  PSTATE_DASH = 3,
  PSTATE_SHIELD = 4,
  PSTATE_BLOWN = 5,
  PSTATE_HALF_SPECIAL = 6,
};

// One satellite of a player (Rosali's seven, Pim's and Nyla's).
struct Satellite {
  i32 reserved0;  // 100 Rosali's, 9999 Pim's and Nyla's; read by nothing
  i32 state;      // SatelliteState
  i32 reserved1[2];
  i32 timer;
  f32 pos[2];
  f32 moveAngle;
  f32 aim;
  f32 speed;
  f32 deceleration;
  f32 reserved2[3];
};
static_assert(sizeof(Satellite) == 56);
static_assert(offsetof(Satellite, timer) == 16);
static_assert(offsetof(Satellite, pos) == 20);
static_assert(offsetof(Satellite, deceleration) == 40);

// A player's satellites, held in the record's 24-byte field as a list the
// record owns: copying a record copies its satellites, so a copy (or a fresh
// record) can never write a live player's list. The field's storage is plain
// bytes so that the record keeps its 4-byte-aligned layout.
class SatelliteList {
 public:
  SatelliteList() = default;
  SatelliteList(const SatelliteList& other);
  SatelliteList& operator=(const SatelliteList& other);
  ~SatelliteList();

  size_t size() const { return items().size(); }
  bool empty() const { return items().empty(); }
  Satellite& operator[](size_t i) { return own()[i]; }
  const Satellite& operator[](size_t i) const { return items()[i]; }
  Satellite& back() { return own().back(); }
  void push_back(const Satellite& s) { own().push_back(s); }
  // Empties the list and gives its storage back.
  void clear();
  // Removes satellite i; the later ones move up one place.
  void erase(size_t i) { own().erase(own().begin() + static_cast<std::ptrdiff_t>(i)); }
  std::vector<Satellite>::iterator begin() { return own().begin(); }
  std::vector<Satellite>::iterator end() { return own().end(); }
  std::vector<Satellite>::const_iterator begin() const { return items().begin(); }
  std::vector<Satellite>::const_iterator end() const { return items().end(); }

 private:
  std::vector<Satellite>* list() const;
  void set(std::vector<Satellite>* v);
  const std::vector<Satellite>& items() const;
  std::vector<Satellite>& own();

  u8 storage_[sizeof(void*)] = {};
  [[maybe_unused]] u8 reserved_[24 - sizeof(void*)] = {};  // keeps the record's size
};
static_assert(sizeof(SatelliteList) == 24);

struct PlayerRecord {
  i32 charId;  // Character 1..8
  i32 colour;  // 0 or 1
  i32 clock;
  u8 active;
  u8 pad0[3];
  i32 fighterMode;
  f32 x, y;
  i32 life;
  i32 shownLife;
  i32 maxLife;
  i32 state;  // PlayerState or the fighter's own action id
  i32 stateTimer;
  i32 invincibleTimer;
  i32 phase;
  f32 hitShape[3];  // half width, half height, radius
  f32 aim;
  f32 heat;
  f32 gauge;
  u8 canAct;
  u8 pad1[7];
  f64 moveAngle;
  f64 moveSpeed;
  u8 autoAim;
  u8 pad2[3];
  i32 lastHitCode;
  i32 comboDamage;
  i32 bestComboDamage;
  i32 comboHits;
  i32 bestComboHits;
  i32 comboTimer;
  SatelliteList satellites;
  PadWord netSample;
  PadWord devicePad;
  PadState deviceKeys;
  PadState savedKeys;
};
static_assert(sizeof(PlayerRecord) == 248);
static_assert(offsetof(PlayerRecord, active) == 12);
static_assert(offsetof(PlayerRecord, fighterMode) == 16);
static_assert(offsetof(PlayerRecord, x) == 20);
static_assert(offsetof(PlayerRecord, hitShape) == 56);
static_assert(offsetof(PlayerRecord, canAct) == 80);
static_assert(offsetof(PlayerRecord, moveAngle) == 88);
static_assert(offsetof(PlayerRecord, autoAim) == 104);
static_assert(offsetof(PlayerRecord, comboTimer) == 128);
static_assert(offsetof(PlayerRecord, satellites) == 132);
static_assert(offsetof(PlayerRecord, netSample) == 156);
static_assert(offsetof(PlayerRecord, deviceKeys) == 160);
static_assert(offsetof(PlayerRecord, savedKeys) == 204);

extern PlayerRecord gPlayers[2];

struct FighterParams {
  f32 walkSpeed;
  f32 dashSpeed;
  f32 dashSustainSpeed;
  i32 sparkColours[10][2];  // by colour: primary, secondary
};
static_assert(sizeof(FighterParams) == 92);

// The shared timers, the fighter's control and the arena clamp of player p.
void UpdatePlayer(i32 p);
// The fighter's drawing of player p.
void DrawFighter(i32 p);

// Arena radius and its square.
constexpr f32 kArenaRadius = 375.0f;
constexpr f32 kArenaRadiusSquared = 140625.0f;
