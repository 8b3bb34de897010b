// Synthesised music loops and sound effects of the stand-in data set.
#include <cmath>
#include <cstring>

#include "tools/packs/standin_internal.h"

namespace standin {

namespace {

// Both the synthesis and the header filled by Mono16 use this rate, so pitch and length stay true
// only while they share it.
constexpr int kRate = 22050;
constexpr float kTwoPi = 6.28318530718f;

// Osc reaches kTriangle through its default label, so a wave added here sounds as a triangle until
// it gets a case there.
enum Wave { kSine, kSquare, kSaw, kTriangle };

// Deterministic noise, the same on every run.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
  float Next() {
    state = state * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, and subtracting 2^23 centres them, so the result lies in
    // [-1, 1) and fits a float exactly.
    return float(int32_t(state >> 8) - (1 << 23)) / float(1 << 23);
  }
};

float Osc(Wave w, float phase) {  // phase in turns
  // Taking the floor keeps p in one turn for negative phases too: -0.25 becomes 0.75.
  const float p = phase - std::floor(phase);
  switch (w) {
    case kSine: return std::sin(p * kTwoPi);
    // Square and saw peak at 0.6 and 0.7 while sine and triangle reach 1, so the same amp gives a
    // different level for each wave.
    case kSquare: return p < 0.5f ? 0.6f : -0.6f;
    case kSaw: return (2.0f * p - 1.0f) * 0.7f;
    default: return (p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p);
  }
}

// Note 69 is 440 Hz and twelve notes double the pitch, so 81 gives 880 and 57 gives 220.
float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// A buffer that can wrap what rings past its end back to its start, so a
// music loop has no seam.
struct Track {
  std::vector<float> s;
  bool wrap;
  Track(size_t n, bool w) : s(n, 0.0f), wrap(w) {}
  // Mixes into what is already there, so voices can be laid down in any order. The second modulo
  // handles negative positions: with n = 100, -5 lands on 95 and 105 on 5. Without wrap, samples
  // outside the buffer are dropped. Wrapping needs a buffer that is not empty.
  void Add(long i, float v) {
    const long n = long(s.size());
    if (wrap) i = ((i % n) + n) % n;
    if (i >= 0 && i < n) s[size_t(i)] += v;
  }
};

// One note or sweep: frequency glides exponentially from f0 to f1, the
// envelope rises over attack seconds and decays to silence at the end.
void Tone(Track& t, float start, float dur, float f0, float f1, Wave w, float amp, float attack = 0.005f,
          float vibrato = 0.0f) {
  const long first = long(start * kRate);
  const long count = long(dur * kRate);
  // Phase is summed sample by sample instead of computed from the time, so a gliding pitch changes
  // speed without a jump in the wave.
  float phase = 0.0f;
  for (long i = 0; i < count; ++i) {
    const float u = float(i) / float(count);
    // Equal steps of u give equal pitch ratios, so 900 to 450 Hz passes 636 Hz half-way. Both ends
    // must be above zero; equal ends hold the pitch steady.
    float f = f0 * std::pow(f1 / f0, u);
    // Vibrato is a share of the pitch, six swings a second: 0.04 bends the note 4 percent either
    // way.
    if (vibrato > 0) f *= 1.0f + vibrato * std::sin(float(i) / kRate * kTwoPi * 6.0f);
    phase += f / kRate;
    const float time = float(i) / kRate;
    // The decay already runs during the attack, so a slow attack peaks below amp. Half-way through
    // a note the two decay factors leave about 11 percent. An attack of zero skips the division.
    const float env = (time < attack ? time / attack : 1.0f) * (1.0f - u) * std::exp(-3.0f * u);
    t.Add(first + i, Osc(w, phase) * amp * env);
  }
}

// Noise through a one-pole low-pass whose cut-off glides from c0 to c1 (Hz).
void Hiss(Track& t, float start, float dur, float c0, float c1, float amp, uint32_t seed, float attack = 0.003f) {
  // Each call starts its own generator, so a sound depends on its seed alone and not on what was
  // rendered before it.
  Noise n(seed);
  const long first = long(start * kRate);
  const long count = long(dur * kRate);
  float y = 0.0f;
  for (long i = 0; i < count; ++i) {
    const float u = float(i) / float(count);
    const float cutoff = c0 * std::pow(c1 / c0, u);
    // For a positive cut-off k stays between 0 and 1, which keeps the filter stable. At 3000 Hz it
    // is about 0.57; a lower cut-off makes y follow the noise more slowly and so more quietly.
    const float k = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
    y += (n.Next() - y) * k;
    const float time = float(i) / kRate;
    const float env = (time < attack ? time / attack : 1.0f) * (1.0f - u) * (1.0f - u);
    t.Add(first + i, y * amp * env);
  }
}

// Scales the loudest sample to peak, whether that means up or down, so amplitudes given to Tone
// and Hiss only matter relative to others in the same sound.
std::vector<uint8_t> ToPcm16(const std::vector<float>& s, float peak) {
  // The tiny starting value keeps the division below defined for silent input, which stays silent.
  float most = 1e-6f;
  for (float v : s) most = std::fmax(most, std::fabs(v));
  const float gain = peak / most;
  std::vector<uint8_t> out(s.size() * 2);
  for (size_t i = 0; i < s.size(); ++i) {
    float v = s[i] * gain * 32767.0f;
    v = v > 32767.0f ? 32767.0f : v < -32768.0f ? -32768.0f : v;
    const int16_t q = int16_t(std::lrint(v));
    // Low byte first, whatever the byte order of the machine: -2 is stored as FE FF.
    out[2 * i] = uint8_t(q & 0xFF);
    out[2 * i + 1] = uint8_t((q >> 8) & 0xFF);
  }
  return out;
}

// The fields depend on each other: one channel of 16 bits makes 2 bytes a frame, and 22050 frames
// make 44100 bytes a second. ToPcm16 writes samples of just this shape.
LsdWaveFormat Mono16() {
  LsdWaveFormat f{};
  f.formatTag = 1;  // PCM
  f.channels = 1;
  f.samplesPerSec = kRate;
  f.avgBytesPerSec = kRate * 2;
  f.blockAlign = 2;
  f.bitsPerSample = 16;
  f.extraSize = 0;
  return f;
}

// ---- music ----

struct Song {
  // Also steers RenderSong, which compares it with "13", "wind" and "ending"; renaming one of
  // those rows changes how it sounds.
  const char* name;
  int tempo;  // beats a minute; the loop is eight beats
  int root;   // MIDI note of the key
  bool minor;
  Wave lead;
  int drums;  // 0 none, 1 soft, 2 driving
  uint32_t seed;
};

// One row per bgm.dat entry: a key, a pace and a lead voice of its own.
const Song kSongs[] = {
    {"0", 112, 67, false, kTriangle, 1, 1},                                            // menu
    {"1", 140, 62, false, kSquare, 2, 2},                                              // forest
    {"2", 128, 65, false, kTriangle, 2, 3},                                            // pool
    {"3", 120, 57, true, kSaw, 2, 4},                                                  // land
    {"4", 104, 60, true, kSine, 1, 5},                                                 // clouds
    {"5", 132, 64, true, kSquare, 2, 6},                                               // model
    {"6", 150, 59, true, kSaw, 2, 7},                                                  // wall
    {"7", 96, 63, true, kSine, 1, 8},                                                  // moon
    {"8", 144, 61, true, kSquare, 2, 9},                                               // seal
    {"9", 136, 69, false, kSquare, 2, 10},                                             // sky
    {"11", 124, 72, false, kTriangle, 1, 11},                                          // select
    {"12", 100, 66, false, kSine, 1, 12},     {"13", 120, 60, false, kSquare, 0, 13},  // plays once
    {"wind", 80, 62, true, kSine, 0, 14},     {"ending", 88, 65, false, kTriangle, 0, 15},
};

std::vector<float> RenderSong(const Song& song) {
  // Seconds per beat: tempo 120 gives 0.5, so the eight beats last 4 seconds, or 5.5 with the tail
  // of the one-shot track.
  const float beat = 60.0f / float(song.tempo);
  const bool once = std::strcmp(song.name, "13") == 0;
  const float length = beat * 8.0f + (once ? 1.5f : 0.0f);
  Track t(size_t(length * kRate), !once);
  static const int kMajor[] = {0, 2, 4, 5, 7, 9, 11, 12};
  static const int kMinor[] = {0, 2, 3, 5, 7, 8, 10, 12};
  const int* scale = song.minor ? kMinor : kMajor;
  // Two bars: the key's chord, then one picked by the seed.
  static const int kSecond[] = {5, 3, 4, 6};
  // Scale degrees count from 0, so seed 1 picks degree 3, the fourth note of the key.
  const int second = kSecond[song.seed % 4];
  // The lead takes its values from this generator in order, so one more draw anywhere changes
  // every later note of the figure.
  Noise pick(song.seed * 7 + 3);

  // Gusts start two beats apart and last 2.6, so neighbours overlap and the last one wraps 0.6
  // beats into the start of the loop.
  if (std::strcmp(song.name, "wind") == 0) {
    // Gusts of filtered noise over a quiet open fifth.
    for (int g = 0; g < 4; ++g) Hiss(t, g * beat * 2.0f, beat * 2.6f, 300.0f, 900.0f, 0.9f, 100 + g, beat);
    for (int k : {0, 7, 12})
      Tone(t, 0.0f, beat * 8.0f, MidiHz(song.root + k - 12), MidiHz(song.root + k - 12), kSine, 0.12f, beat * 2.0f);
    return t.s;
  }

  // Degrees past the seventh continue an octave up: 9 gives scale[2] + 12. The degree must not be
  // negative.
  auto noteOf = [&](int d) { return song.root + scale[d % 7] + 12 * (d / 7); };
  for (int bar = 0; bar < 2; ++bar) {
    const int degree = bar == 0 ? 0 : second;
    // Pad chord held over the bar, built from the scale's own thirds.
    for (int k : {0, 2, 4}) {
      const float hz = MidiHz(float(noteOf(degree + k) - 12));
      // Holding for 4.2 beats blends each chord into the next bar, and in a loop the second into
      // the first.
      Tone(t, bar * beat * 4.0f, beat * 4.2f, hz, hz, kSine, 0.10f, 0.05f);
    }
    // Bass on every beat: root, root, fifth, root.
    for (int b = 0; b < 4; ++b) {
      const float hz = MidiHz(float(noteOf(degree + (b == 2 ? 4 : 0)) - 24));
      Tone(t, (bar * 4 + b) * beat, beat * 0.9f, hz, hz, kTriangle, 0.35f);
    }
  }
  // Lead: eight-note steps walking the scale, a figure of its own per song.
  int step = int(pick.Next() * 3.0f + 3.0f);
  const bool slow = std::strcmp(song.name, "ending") == 0;
  const int notes = slow ? 8 : 16;
  const float noteLength = beat * 8.0f / float(notes);
  for (int i = 0; i < notes; ++i) {
    // Drawn even when the note becomes a rest, so a rest leaves step unchanged but still uses up
    // one value.
    const float r = pick.Next();
    if (!slow && r > 0.75f && i % 4 == 3) continue;  // a rest now and then
    // About 40 percent of draws go up one step, 30 percent down one and 30 percent up two.
    step += r > 0.2f ? 1 : r > -0.4f ? -1 : 2;
    // These two limits fold the walk back into 0 to 9, which keeps the scale index below valid: 0
    // going down becomes 2, and 9 going up becomes 7.
    if (step < 0) step = 2;
    if (step > 9) step = 7;
    const int note = song.root + scale[step % 7] + 12 * (step / 7);
    Tone(t, i * noteLength, noteLength * (slow ? 1.8f : 0.95f), MidiHz(float(note)), MidiHz(float(note)), song.lead,
         0.28f, 0.008f, slow ? 0.006f : 0.0f);
  }
  // A falling tone marks each beat and a short hiss the half-beat after it. Driving drums add a
  // longer hiss on every second beat.
  if (song.drums) {
    for (int b = 0; b < 8; ++b) {
      Tone(t, b * beat, 0.14f, 110.0f, 45.0f, kSine, song.drums == 2 ? 0.6f : 0.35f);
      Hiss(t, (b + 0.5f) * beat, 0.05f, 6000.0f, 8000.0f, song.drums == 2 ? 0.25f : 0.12f, 200 + b);
      if (song.drums == 2 && b % 2 == 1) Hiss(t, b * beat, 0.12f, 2500.0f, 1200.0f, 0.35f, 300 + b);
    }
  }
  // This track does not wrap, so the 1.45 second chord has to fit in the 1.5 seconds added after
  // the eighth beat.
  if (once) {
    // Closing chord of the one-shot track.
    for (int k : {0, 4, 7, 12})
      Tone(t, beat * 8.0f, 1.45f, MidiHz(float(song.root + k)), MidiHz(float(song.root + k)), kTriangle, 0.2f);
  }
  return t.s;
}

// ---- sound effects ----

std::vector<float> RenderEffect(int n) {
  // Anything beyond one second would be dropped; the latest end is 0.86 seconds, the last note of
  // case 34.
  Track t(size_t(kRate * 1.0f), false);
  // Case numbers must follow the order of kNames in SoundEffectEntry. Number 35 takes the default
  // label.
  switch (n) {
    case 0: Tone(t, 0, 0.09f, 900, 450, kSquare, 0.5f); break;                    // shoot00
    case 1: Hiss(t, 0, 0.28f, 800, 3000, 1.0f, 1, 0.05f); break;                  // air
    case 2: Tone(t, 0, 0.16f, 600, 1800, kSquare, 0.5f); break;                   // high
    case 3: Tone(t, 0, 0.22f, 800, 2400, kTriangle, 0.6f, 0.005f, 0.04f); break;  // high_a
    case 4:
      Tone(t, 0, 0.07f, 3200, 3000, kSine, 0.6f);
      Hiss(t, 0, 0.05f, 7000, 9000, 0.3f, 4);
      break;  // graze
    case 5:
      Hiss(t, 0, 0.65f, 2000, 150, 1.0f, 5);
      Tone(t, 0, 0.4f, 90, 40, kSine, 0.8f);
      break;  // bomb
    case 6:
      Hiss(t, 0, 0.5f, 300, 4000, 0.8f, 6, 0.1f);
      Tone(t, 0, 0.5f, 200, 800, kSaw, 0.3f, 0.1f);
      break;  // burst
    case 7:
      Hiss(t, 0, 0.55f, 5000, 800, 1.0f, 7);
      Tone(t, 0, 0.3f, 1750, 1700, kSquare, 0.15f);
      break;                                                                 // crash
    case 8: Tone(t, 0, 0.4f, 1200, 1100, kSine, 0.6f, 0.01f, 0.08f); break;  // ray
    case 9:
      Tone(t, 0, 0.2f, 400, 120, kSquare, 0.6f);
      Hiss(t, 0, 0.08f, 3000, 1000, 0.4f, 9);
      break;  // damage
    case 10:
      Hiss(t, 0, 0.3f, 9000, 3000, 0.7f, 10);
      Tone(t, 0, 0.3f, 2000, 4000, kSine, 0.3f);
      break;                                                         // flash
    case 11: Hiss(t, 0, 0.13f, 1200, 5000, 1.0f, 11, 0.03f); break;  // swing
    case 12: Hiss(t, 0, 0.22f, 500, 2500, 1.0f, 12, 0.05f); break;   // swing_h
    case 13:
      Hiss(t, 0, 0.12f, 900, 4000, 1.0f, 13, 0.03f);
      Hiss(t, 0.14f, 0.14f, 900, 4000, 1.0f, 14, 0.03f);
      break;  // swing_d
    case 14:
      Hiss(t, 0, 0.02f, 9000, 9000, 1.0f, 15);
      Tone(t, 0.01f, 0.09f, 3000, 800, kSaw, 0.4f);
      break;  // whip
    case 15:
      Hiss(t, 0, 0.1f, 6000, 1500, 1.0f, 16);
      Tone(t, 0, 0.12f, 160, 60, kSine, 0.8f);
      break;  // gun
    case 16:
      Tone(t, 0, 0.22f, 1500, 1500, kSine, 0.5f);
      Tone(t, 0.05f, 0.2f, 2000, 2000, kSine, 0.4f);
      break;                                                                     // reflect
    case 17: Tone(t, 0, 0.32f, 2000, 400, kSaw, 0.5f); break;                    // laser
    case 18: Tone(t, 0, 0.85f, 200, 1200, kTriangle, 0.5f, 0.3f, 0.03f); break;  // charge
    case 19:                                                                     // eco
      // Four equal beeps at amplitudes 0.6, 0.3, 0.2 and 0.15.
      for (int k = 0; k < 4; ++k) Tone(t, 0.12f * k, 0.1f, 880, 880, kSine, 0.6f / float(k + 1));
      break;
    case 20:  // burn
      // Bursts last slightly longer than their spacing, so they run together, and the hiss below
      // carries on until after the last one ends at about 0.40 seconds.
      for (int k = 0; k < 12; ++k) Hiss(t, 0.033f * k, 0.04f, 4000, 2000, 0.4f + 0.05f * float(k % 3), 20 + k);
      Hiss(t, 0, 0.42f, 600, 300, 0.5f, 40);
      break;
    case 21:
      Hiss(t, 0, 0.32f, 400, 2500, 0.9f, 21, 0.05f);
      Tone(t, 0, 0.3f, 120, 90, kSaw, 0.3f);
      break;  // fire
    case 22:  // chain
      for (int k = 0; k < 3; ++k) Tone(t, 0.07f * k, 0.08f, 2500 + 300 * k, 2400 + 300 * k, kSquare, 0.4f);
      break;
    case 23:
      Hiss(t, 0, 0.08f, 3000, 500, 1.0f, 23);
      Tone(t, 0, 0.1f, 180, 90, kSine, 0.8f);
      break;  // hit
    case 24:
      Hiss(t, 0, 0.06f, 8000, 2000, 1.0f, 24);
      Tone(t, 0, 0.07f, 400, 200, kSquare, 0.4f);
      break;  // hit_s
    case 25:
      Hiss(t, 0, 0.07f, 9000, 3000, 1.0f, 25);
      Tone(t, 0, 0.08f, 700, 350, kSquare, 0.4f);
      break;  // hit_s2
    case 26:
      Hiss(t, 0, 0.25f, 2500, 300, 1.0f, 26);
      Tone(t, 0, 0.25f, 120, 50, kSine, 1.0f);
      break;  // hit_f
    case 27:
      Tone(t, 0, 0.45f, 85, 55, kSine, 1.0f);
      Hiss(t, 0, 0.05f, 1500, 500, 0.4f, 27);
      break;  // don
    case 28:  // shield
      for (int k : {0, 4, 7})
        Tone(t, 0, 0.42f, MidiHz(float(84 + k)), MidiHz(float(84 + k)), kSine, 0.3f, 0.02f, 0.02f);
      break;
    case 29: Tone(t, 0, 0.045f, 1000, 1000, kSquare, 0.4f); break;  // cursor
    case 30:
      Tone(t, 0, 0.07f, 660, 660, kSquare, 0.45f);
      Tone(t, 0.07f, 0.1f, 990, 990, kSquare, 0.45f);
      break;  // decide
    case 31:
      Tone(t, 0, 0.07f, 660, 660, kTriangle, 0.5f);
      Tone(t, 0.07f, 0.1f, 440, 440, kTriangle, 0.5f);
      break;                                                     // cancel
    case 32: Tone(t, 0, 0.26f, 150, 140, kSquare, 0.6f); break;  // error
    case 33:                                                     // vs
      for (int k : {0, 3, 7}) Tone(t, 0, 0.6f, MidiHz(float(57 + k)), MidiHz(float(57 + k)), kSaw, 0.3f);
      Hiss(t, 0, 0.4f, 200, 6000, 0.5f, 33, 0.1f);
      break;
    case 34:  // win
      for (int k = 0; k < 4; ++k) {
        static const int kArp[] = {0, 4, 7, 12};
        Tone(t, 0.12f * k, k == 3 ? 0.5f : 0.14f, MidiHz(float(72 + kArp[k])), MidiHz(float(72 + kArp[k])), kSquare,
             0.4f);
      }
      break;
    default: Tone(t, 0, 0.85f, 800, 80, kSaw, 0.6f, 0.005f, 0.03f); break;  // dead
  }
  // Trim the silent tail.
  size_t end = t.s.size();
  while (end > 64 && std::fabs(t.s[end - 1]) < 1e-5f) --end;
  // At least 64 samples survive, even if all of them are silent.
  t.s.resize(end);
  return t.s;
}

}  // namespace

int MusicCount() { return int(sizeof kSongs / sizeof kSongs[0]); }

// n indexes the table unchecked and must lie in 0 to MusicCount() - 1.
LsdWriteEntry MusicEntry(int n) {
  LsdWriteEntry e;
  e.name = kSongs[n].name;
  e.format = Mono16();
  e.samples = ToPcm16(RenderSong(kSongs[n]), 0.7f);
  return e;
}

// Must match the length of kNames and the cases of RenderEffect.
int SoundEffectCount() { return 36; }

LsdWriteEntry SoundEffectEntry(int n) {
  // In effect-number order.
  static const char* const kNames[36] = {"shoot00", "air",     "high",  "high_a", "graze",   "bomb",
                                         "burst",   "crash",   "ray",   "damage", "flash",   "swing",
                                         "swing_h", "swing_d", "whip",  "gun",    "reflect", "laser",
                                         "charge",  "eco",     "burn",  "fire",   "chain",   "hit",
                                         "hit_s",   "hit_s2",  "hit_f", "don",    "shield",  "cursor",
                                         "decide",  "cancel",  "error", "vs",     "win",     "dead"};
  LsdWriteEntry e;
  e.name = kNames[n];
  e.format = Mono16();
  e.samples = ToPcm16(RenderEffect(n), 0.8f);
  return e;
}

}  // namespace standin
