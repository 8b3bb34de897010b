// What every fighter's actions use: the records of a player and its opponent,
// the two families of key words, spawning at the player, aiming, the motion
// and timer steps, the dash cancel and the follow-up test. A fighter keeps no
// state of its own outside the records: what a frame needs (its facing) is
// passed down.
#pragma once

#include "battle/hit_areas.h"
#include "battle/player.h"
#include "core/pad.h"
#include "core/types.h"

// ----------------------------------------------------------------- records

inline PlayerRecord& Me(i32 p) { return gPlayers[p == 0 ? 0 : 1]; }
inline PlayerRecord& Foe(i32 p) { return gPlayers[p == 0 ? 1 : 0]; }
inline const PadState& Keys(i32 p) { return gPadStates[p == 0 ? 0 : 1]; }

// ---------------------------------------------------------------- key words

// Eku, Pim, Vessa and Nyla say "not up" for anything but KEYSTATE_UP;
// Mirela, Tova, Rosali and Quin say "up" for anything below KEYSTATE_HELD (a
// release counts as up). Each fighter uses its own family's helper.
inline bool KeyPressed(const PadState& k, i32 key) { return k[key] == KEYSTATE_PRESSED; }
inline bool KeyHeld(const PadState& k, i32 key) { return k[key] > KEYSTATE_RELEASED; }
inline bool KeyExactlyHeld(const PadState& k, i32 key) { return k[key] == KEYSTATE_HELD; }
inline bool KeyNotUp(const PadState& k, i32 key) { return k[key] != KEYSTATE_UP; }
inline bool KeyUp(const PadState& k, i32 key) { return k[key] < KEYSTATE_HELD; }

// ------------------------------------------------------------------ facing

// facing of player p this frame: pi when its x is at or right of the
// opponent's, else 0.
f32 FacingOf(i32 p);

using DashStarter = void (*)(i32 p, f32 facing);

// The dash start pattern at the dash speed of fighter charId.
void StartDashOf(i32 p, f32 facing, i32 charId);
// The dash start that several fighters' recoveries and cancels share: the
// pattern at the first fighter's dash speed, whoever dashes.
void StartSharedDash(i32 p, f32 facing);

// ------------------------------------------------------------------ spawns

// Primary spark colour of player p's fighter and colour (0 when out of range).
i32 PrimarySpark(i32 p);
void Position(i32 p, f32 out[2]);
// The player's position plus (a, b) turned by theta.
void PointAlong(i32 p, f32 a, f32 b, f32 theta, f32 out[2]);
// Spawns at player p's position; the bullet flies along the aim. The hit
// area is returned for the fields written right after a spawn (null when the
// spawn was refused).
i32 SpawnOwnBullet(i32 kind, i32 p);
void SpawnOwnEffect(i32 kind, f32 angle, i32 p);
HitArea* SpawnOwnHitArea(i32 kind, f32 angle, i32 p);

// -------------------------------------------------------------------- aims

void AimAtOpponent(i32 p);
// Re-aims at the opponent when autoAim is on.
void AutoAimReaim(i32 p);
// Re-aims at the opponent when autoAim is on, else along the pad (facing
// without a direction).
void AutoAimReaimOrPad(i32 p, f32 facing);

// ------------------------------------------------------------ action steps

// Each held direction key moves the player by speed on its axis.
void WalkByKeys(i32 p, f32 speed);
// x += cos(moveAngle) * moveSpeed, y likewise; the speed stays.
void MotionStep(i32 p);
// A move speed after falling by d: a 64-bit field, a single-precision step.
f64 DecayedSpeed(f64 speed, f32 d);
// The motion step, then the speed falls by decay (0 stays 0).
void MoveWithDecay(i32 p, f32 decay);
// stateTimer + 1; past end back to neutral with stateTimer 0.
void TimerStep(i32 p, i32 end);
// DASH pressed past stateTimer `after` starts the fighter's dash.
void DashCancel(i32 p, f32 facing, i32 after, DashStarter start);
// The opponent is in hit-stun from the hit with this code.
bool FoeHitBy(i32 p, i32 code);
f32 SquaredDistanceToFoe(i32 p);
// The four streaks of a special's start.
void StreakBurst(i32 p);
// n streaks (4 or 8) at pos, a turn of 1/n apart.
void StreakBurstAt(i32 p, i32 n, const f32 pos[2]);
// The half special test of every action selection (SPECIAL with 0.5 gauge).
void SelectHalfSpecial(i32 p);
