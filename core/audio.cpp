/*
 * Plays music as one stream at a time and sound effects from preloaded voices, through the Luna
 * sound calls. RequestBgm records the wanted track in gBgm, and UpdateBgm, called repeatedly,
 * fades the old stream and swaps it once requested and current differ. PlaySoundEffect needs
 * LoadSoundEffects first, and ResetSoundEffectFlags between frames, or each effect would start
 * only once.
 */
#include "core/audio.h"

#include "core/datafiles.h"

// Row order must match the SoundEffect numbers, because a row's position becomes its slot index.
// The voice count may not exceed SOUND_EFFECT_MAX_VOICES: the load loop does not check it.
const SoundEffectInfo kSoundEffects[SE_COUNT] = {
    {"shoot00", 3}, {"air", 2},     {"high", 2},  {"high_a", 2}, {"graze", 2},   {"bomb", 2},
    {"burst", 1},   {"crash", 2},   {"ray", 2},   {"damage", 2}, {"flash", 2},   {"swing", 2},
    {"swing_h", 1}, {"swing_d", 1}, {"whip", 1},  {"gun", 2},    {"reflect", 2}, {"laser", 2},
    {"charge", 1},  {"eco", 2},     {"burn", 2},  {"fire", 2},   {"chain", 2},   {"hit", 2},
    {"hit_s", 2},   {"hit_s2", 1},  {"hit_f", 2}, {"don", 1},    {"shield", 2},  {"cursor", 3},
    {"decide", 1},  {"cancel", 1},  {"error", 1}, {"vs", 1},     {"win", 1},     {"dead", 1},
};

// Entry names do not follow the track numbers: track 1 opens "9", and tracks 2 and 10 both open
// "1".
const char* const kBgmEntries[BGM_TRACK_COUNT] = {
    "0", "9", "1", "2", "3", "4", "5", "6", "8", "7", "1", "11", "12", "13", "wind", "ending",
};

BgmState gBgm;
std::vector<SoundEffectSlot> gSoundEffects;

namespace {

const char kBgmPack[] = "bgm.dat";
const char kSePack[] = "se.dat";

bool SoundOff() { return gConfig.soundOff != 0; }

i32 LoopFlag(i32 track) { return track == BGM_ONCE ? 0 : 1; }

void DropStream() {
  if (!gBgm.stream) return;
  if (LunaIsSoundPlaying(gBgm.stream)) LunaStopSound(gBgm.stream);
  LunaReleaseSound(gBgm.stream);
  LunaWaitSound();
  gBgm.stream = nullptr;
}

// A new stream plays at full volume: loaded sounds start unattenuated.
void StartStream(i32 track) {
  gBgm.stream = LunaCreateSoundFromPack(kBgmPack, kBgmEntries[track]);
  LunaPlaySound(gBgm.stream, LoopFlag(track));
  LunaWaitSound();
  gBgm.volume = 100;
}

}  // namespace

void LoadSoundEffects() {
  if (SoundOff()) return;
  // Posted without waiting: the sound thread serves commands in order, so a
  // voice is loaded before its first play arrives.
  for (const SoundEffectInfo& info : kSoundEffects) {
    // Zeroed, so the voices past info.voices stay null and end the scan in PlaySoundEffect:
    // "shoot00" fills 0 to 2 and leaves 3 and 4 null.
    SoundEffectSlot slot{};
    for (i32 v = 0; v < info.voices; ++v) slot.voices[v] = LunaCreateSoundFromPack(kSePack, info.entry);
    gSoundEffects.push_back(slot);
  }
}

void ReleaseSoundEffects() {
  if (SoundOff()) return;
  for (SoundEffectSlot& slot : gSoundEffects)
    for (LunaSound*& voice : slot.voices) {
      if (voice) LunaReleaseSound(voice);
      voice = nullptr;
    }
  gSoundEffects.clear();
}

void PlaySoundEffect(i32 n) {
  if (SoundOff()) return;
  // Also covers calls before loading or after release, when the list is empty.
  if (n < 0 || n >= static_cast<i32>(gSoundEffects.size())) return;
  SoundEffectSlot& slot = gSoundEffects[n];
  if (slot.played) return;
  slot.played = 1;
  for (LunaSound* voice : slot.voices) {
    if (!voice) break;
    if (!LunaIsSoundPlaying(voice)) {
      LunaPlaySound(voice, 0);
      return;
    }
  }
  // Every voice busy: steal the first.
  LunaSound* first = slot.voices[0];
  if (!first) return;
  LunaStopSound(first);
  LunaWaitSound();
  LunaPlaySound(first, 0);
}

void ResetSoundEffectFlags() {
  if (SoundOff()) return;
  for (SoundEffectSlot& slot : gSoundEffects) slot.played = 0;
}

void RequestBgm(i32 track) {
  if (SoundOff()) return;
  if (track < 0 || track >= BGM_TRACK_COUNT) return;
  // During a fade this only replaces the target; the volume keeps falling from where it is.
  gBgm.requested = track;
  if (track == gBgm.current) {
    // The same track again (also one fading out): from its start at full volume.
    gBgm.volume = 100;
    LunaSetSoundVolume(gBgm.stream, 100);
    if (LunaIsSoundPlaying(gBgm.stream)) LunaStopSound(gBgm.stream);
    LunaWaitSound();
    LunaPlaySound(gBgm.stream, LoopFlag(track));
    return;
  }
  // From the menu track the switch is immediate; otherwise UpdateBgm fades.
  if (gBgm.current != BGM_MENU) return;
  // Now equal to requested, so the next UpdateBgm starts no fade.
  gBgm.current = track;
  DropStream();
  StartStream(track);
  LunaSetSoundVolume(gBgm.stream, 100);
}

void UpdateBgm() {
  if (SoundOff()) return;
  if (gBgm.requested == gBgm.current) return;
  // From 100, 49 calls set volumes 98 down to 2; the 50th reaches 0 and swaps the streams.
  gBgm.volume -= 2;
  if (gBgm.volume > 0) {
    LunaWaitSound();
    LunaSetSoundVolume(gBgm.stream, static_cast<i32>(gBgm.volume));
    LunaWaitSound();
    return;
  }
  DropStream();
  gBgm.current = gBgm.requested;
  StartStream(gBgm.current);
}

void PlayStageBgm(i32 stage) {
  // The last two are crossed to match kBgmEntries: stage 7 takes track 9, entry "7", and stage 8
  // takes track 8, entry "8".
  static const i32 kStageTracks[9] = {1, 2, 3, 4, 5, 6, 7, 9, 8};
  RequestBgm(stage >= 0 && stage <= 8 ? kStageTracks[stage] : BGM_MENU);
}

void ReleaseBgm() {
  if (SoundOff()) return;
  if (!gBgm.stream) return;
  LunaReleaseSound(gBgm.stream);
  gBgm.stream = nullptr;
}
