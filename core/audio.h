// Music (bgm.dat, one track at a time with a fade between tracks) and the 36
// sound effects (se.dat, loaded once with one to three voices each). With
// ConfigData.soundOff set every operation here does nothing.
#pragma once

#include <vector>

#include "core/types.h"
#include "kit/luna.h"

// Sound-effect numbers, in se.dat load order; the index of the slot.
enum SoundEffect : i32 {
  SE_SHOOT00 = 0,
  SE_AIR = 1,
  SE_HIGH = 2,
  SE_HIGH_A = 3,
  SE_GRAZE = 4,
  SE_BOMB = 5,
  SE_BURST = 6,
  SE_CRASH = 7,
  SE_RAY = 8,
  SE_DAMAGE = 9,
  SE_FLASH = 10,
  SE_SWING = 11,
  SE_SWING_H = 12,
  SE_SWING_D = 13,
  SE_WHIP = 14,
  SE_GUN = 15,
  SE_REFLECT = 16,
  SE_LASER = 17,
  SE_CHARGE = 18,
  SE_ECO = 19,
  SE_BURN = 20,
  SE_FIRE = 21,
  SE_CHAIN = 22,
  SE_HIT = 23,
  SE_HIT_S = 24,
  SE_HIT_S2 = 25,
  SE_HIT_F = 26,
  SE_DON = 27,
  SE_SHIELD = 28,
  SE_CURSOR = 29,
  SE_DECIDE = 30,
  SE_CANCEL = 31,
  SE_ERROR = 32,
  SE_VS = 33,
  SE_WIN = 34,
  SE_DEAD = 35,
  SE_COUNT = 36,
};

// Music tracks: rows of kBgmEntries.
enum BgmTrack : i32 {
  BGM_MENU = 0,  // also the state before any music
  BGM_STAGE_FIRST = 1,
  BGM_SELECT = 11,
  BGM_ONCE = 13,  // the one track that does not loop
  BGM_WIND = 14,
  BGM_ENDING = 15,
  BGM_TRACK_COUNT = 16,
};

enum { SOUND_EFFECT_MAX_VOICES = 5 };

struct SoundEffectInfo {
  const char* entry;  // entry name in se.dat
  i32 voices;
};
extern const SoundEffectInfo kSoundEffects[SE_COUNT];
// Entry names in bgm.dat by track.
extern const char* const kBgmEntries[BGM_TRACK_COUNT];

struct BgmState {
  i32 current;        // track playing; 0 also before any music
  i32 requested;      // track asked for last
  f32 volume;         // 0 to 100 during a fade
  LunaSound* stream;  // or null
};
extern BgmState gBgm;

struct SoundEffectSlot {
  u8 played;                                   // started in the current frame
  LunaSound* voices[SOUND_EFFECT_MAX_VOICES];  // from the first, ended by null
};
extern std::vector<SoundEffectSlot> gSoundEffects;

void LoadSoundEffects();
void ReleaseSoundEffects();
// Starts effect n at most once a frame: the first idle voice, or the first
// voice restarted when all are playing.
void PlaySoundEffect(i32 n);
void ResetSoundEffectFlags();
void RequestBgm(i32 track);
// The per-frame music step: fades the current track out toward the request.
void UpdateBgm();
// The music of a stage id (0 to 8); any other value gives the menu track.
void PlayStageBgm(i32 stage);
void ReleaseBgm();
