// The sound thread: one thread owns the audio device and serves the commands
// the main thread posts, strictly in order. Sounds behave as DirectSound
// buffers: samples converted once at load, volume in hundredths of a
// decibel, pan centre, optional loop. Voices loaded from the same samples
// share one converted copy.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "core/packs/lsd.h"
#include "kit/kit_internal.h"

namespace kit {
namespace {

constexpr int kQueueSize = 64;
constexpr int kDeviceRate = 44100;

// A sound as the device plays it: stereo, device rate. What it holds counts
// against the budget of all converted sounds until its last voice lets go.
struct Converted {
  std::vector<int16_t> frames;
  uint64_t charged = 0;
  ~Converted();
};

struct Voice {
  // Written by the sound thread, read by the main thread (is-playing).
  std::atomic<bool> loaded{false};
  std::atomic<bool> playing{false};
  // Touched by the sound thread, and by the mixer under the device lock.
  std::shared_ptr<const Converted> sound;
  size_t position = 0;  // in frames
  bool loop = false;
  float gain = 1.0f;
};

struct Command {
  LunaSoundRecord::Op op = LunaSoundRecord::LOAD;
  Voice* voice = nullptr;
  int32_t value = 0;
  std::string path, entry;
};

struct SoundState {
  std::mutex mutex;
  std::condition_variable notEmpty, notFull, served;
  Command queue[kQueueSize];
  int head = 0, count = 0;
  uint64_t postedCount = 0, servedCount = 0;
  bool running = false, stopping = false;
  std::thread thread;

  // Owned by the sound thread while it runs.
  SDL_AudioDeviceID device = 0;
  bool audioInited = false;
  std::vector<Voice*> active;  // playing voices; changed under the device lock

  // Every voice that exists, so that a shutdown can silence them all.
  std::mutex voicesMutex;
  std::unordered_set<Voice*> voices;

  std::mutex logMutex;
  std::vector<LunaSoundRecord> log;

  // Converted sounds by where they came from and what they hold, and the
  // bytes they hold together; touched only where commands are served.
  using SoundKey = std::tuple<std::string, std::string, std::string, size_t>;  // pack, entry, format, samples' hash
  std::map<SoundKey, std::weak_ptr<const Converted>> converted;
  uint64_t convertedBytes = 0;
};

// Never freed: a stop from an exit handler may come after the statics'
// destructors, and a thread still running must not be destroyed under it.
SoundState& S() {
  static auto* s = new SoundState;
  return *s;
}

Converted::~Converted() { S().convertedBytes -= charged; }

// DirectSound volume: (100 - percent)^2 hundredths of a decibel down.
float GainForPercent(int32_t percent) {
  const int32_t p = std::clamp(percent, 0, 100);
  const double hundredthsDb = -double((100 - p) * (100 - p));
  return float(std::pow(10.0, hundredthsDb / 2000.0));
}

void Mix(void*, Uint8* stream, int bytes) {
  SoundState& s = S();
  float* out = reinterpret_cast<float*>(stream);
  const size_t frames = size_t(bytes) / (2 * sizeof(float));
  std::fill(out, out + frames * 2, 0.0f);
  for (size_t i = 0; i < s.active.size();) {
    Voice* v = s.active[i];
    const std::vector<int16_t>& samples = v->sound->frames;
    const size_t total = samples.size() / 2;
    const float scale = v->gain / 32768.0f;
    bool ended = total == 0;
    for (size_t done = 0; done < frames && !ended;) {
      const size_t n = std::min(frames - done, total - v->position);
      const int16_t* src = samples.data() + v->position * 2;
      float* dst = out + done * 2;
      for (size_t k = 0; k < n * 2; ++k) dst[k] += float(src[k]) * scale;
      done += n;
      v->position += n;
      if (v->position == total) {
        v->position = 0;
        ended = !v->loop;
      }
    }
    if (ended) {
      // A one-shot buffer that reached its end stops, back at its start.
      v->position = 0;
      v->playing.store(false);
      s.active.erase(s.active.begin() + long(i));
      continue;
    }
    ++i;
  }
  for (size_t k = 0; k < frames * 2; ++k) out[k] = std::clamp(out[k], -1.0f, 1.0f);
}

class DeviceLock {
 public:
  DeviceLock() {
    if (S().device) SDL_LockAudioDevice(S().device);
  }
  ~DeviceLock() {
    if (S().device) SDL_UnlockAudioDevice(S().device);
  }
};

// A format DirectSound takes for a PCM buffer: 8 or 16 bits, one or two
// channels, a block of channels * bits / 8 bytes.
bool PlayableFormat(const LsdWaveFormat& f) {
  if (f.formatTag != 1) return false;
  if (f.channels != 1 && f.channels != 2) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
  return f.samplesPerSec >= 100 && f.samplesPerSec <= 200000;
}

// A sound is kept converted to the device's rate in stereo 16 bits: up to
// 1,764 bytes per stored byte (100 Hz, 8-bit mono). One that would take
// more than this (about six minutes) is refused, whether or not a device
// mixes it.
constexpr uint64_t kMaxConvertedBytes = uint64_t(64) << 20;
// All converted sounds together hold at most this; a sound that would take
// them past it stays silent.
constexpr uint64_t kMaxAllConvertedBytes = uint64_t(256) << 20;

uint64_t ConvertedBytes(const LsdSound& in) {
  const LsdWaveFormat& f = in.format;
  const uint64_t inFrames = in.samples.size() / f.blockAlign;
  return (inFrames * kDeviceRate + f.samplesPerSec / 2) / f.samplesPerSec * 2 * sizeof(int16_t);
}

bool ConvertToDevice(const LsdSound& in, std::vector<int16_t>* out) {
  const LsdWaveFormat& f = in.format;
  SDL_AudioStream* stream = SDL_NewAudioStream(f.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB, Uint8(f.channels),
                                               int(f.samplesPerSec), AUDIO_S16SYS, 2, kDeviceRate);
  if (!stream) return false;
  const size_t inFrames = in.samples.size() / f.blockAlign;
  const size_t wanted = size_t((uint64_t(inFrames) * kDeviceRate + f.samplesPerSec / 2) / f.samplesPerSec);
  // SDL 2.26 keeps the last packet of a resampled stream back even when
  // flushed: silence behind the samples pushes it out, and is cut off again.
  const std::vector<uint8_t> silence((4096 + f.samplesPerSec / 10) * f.blockAlign, f.bitsPerSample == 8 ? 0x80 : 0);
  const size_t piece = size_t(f.blockAlign) * 65536;
  bool ok = true;
  out->clear();
  auto drain = [&] {
    while (ok) {
      const int available = SDL_AudioStreamAvailable(stream);
      if (available <= 0) return;
      const size_t old = out->size();
      out->resize(old + size_t(available) / sizeof(int16_t));
      const int got = SDL_AudioStreamGet(stream, out->data() + old, available);
      if (got < 0) ok = false;
      out->resize(old + size_t(std::max(got, 0)) / sizeof(int16_t));
      if (got <= 0) return;
    }
  };
  try {
    // Room for all of it at once: growing by doubling would hold up to twice the sound.
    const uint64_t silenceOut = uint64_t(silence.size() / f.blockAlign) * kDeviceRate / f.samplesPerSec;
    out->reserve(size_t((wanted + silenceOut + 4096) * 2));
    // Pieces keep every length inside SDL's int sizes.
    for (size_t at = 0; ok && at < inFrames * f.blockAlign; at += piece) {
      const size_t n = std::min(piece, inFrames * f.blockAlign - at);
      ok = SDL_AudioStreamPut(stream, in.samples.data() + at, int(n)) == 0;
      drain();
    }
    ok = ok && SDL_AudioStreamPut(stream, silence.data(), int(silence.size())) == 0;
    ok = ok && SDL_AudioStreamFlush(stream) == 0;
    drain();
    if (out->size() > wanted * 2) out->resize(wanted * 2);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  SDL_FreeAudioStream(stream);
  out->resize(out->size() / 2 * 2);
  if (!ok) std::vector<int16_t>().swap(*out);
  return ok;
}

// The sound converted for the device, shared with every voice loaded from
// the same samples before; null when it cannot be converted or all converted
// sounds together would hold too much.
std::shared_ptr<const Converted> Convert(const std::string& pack, const std::string& entry, const LsdSound& sound) {
  SoundState& s = S();
  const std::string_view bytes(reinterpret_cast<const char*>(sound.samples.data()), sound.samples.size());
  SoundState::SoundKey key{pack, entry, std::string(reinterpret_cast<const char*>(&sound.format), sizeof sound.format),
                           std::hash<std::string_view>()(bytes)};
  auto it = s.converted.find(key);
  if (it != s.converted.end()) {
    if (std::shared_ptr<const Converted> shared = it->second.lock()) return shared;
    s.converted.erase(it);
  }
  // Sounds long released leave their keys behind until looked for again, or until there are many.
  if (s.converted.size() >= 256)
    for (auto k = s.converted.begin(); k != s.converted.end();) k = k->second.expired() ? s.converted.erase(k) : ++k;
  const uint64_t bytesNeeded = ConvertedBytes(sound);
  if (s.convertedBytes + bytesNeeded > kMaxAllConvertedBytes) return nullptr;
  std::shared_ptr<Converted> made;
  try {
    made = std::make_shared<Converted>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!ConvertToDevice(sound, &made->frames)) return nullptr;
  made->charged = bytesNeeded;
  s.convertedBytes += bytesNeeded;
  try {
    s.converted[key] = made;
  } catch (const std::bad_alloc&) {
    // Not shared, but still good for this voice.
  }
  return made;
}

void StopVoice(Voice* v) {
  DeviceLock lock;
  auto& a = S().active;
  a.erase(std::remove(a.begin(), a.end(), v), a.end());
  v->playing.store(false);
  v->position = 0;
}

void Serve(Command& c) {
  SoundState& s = S();
  Voice* v = c.voice;
  bool loaded = v && v->loaded.load();
  int32_t value = c.value;
  switch (c.op) {
    case LunaSoundRecord::LOAD: {
      LsdSound sound;
      bool ok = LoadLsdSound(c.path.c_str(), c.entry.c_str(), &sound) == 1 && PlayableFormat(sound.format) &&
                ConvertedBytes(sound) <= kMaxConvertedBytes;
      std::shared_ptr<const Converted> converted;
      // Without a device nothing is mixed, so the samples are not kept.
      if (ok && s.device) {
        converted = Convert(c.path, c.entry, sound);
        ok = converted != nullptr;
      }
      {
        DeviceLock lock;
        v->sound = std::move(converted);
        v->position = 0;
        v->loop = false;
        v->gain = 1.0f;
      }
      v->loaded.store(ok);
      loaded = ok;
      value = ok ? 1 : 0;
      if (!ok) LunaLog("sound %s in %s: not loaded\n", c.entry.c_str(), c.path.c_str());
      break;
    }
    case LunaSoundRecord::PLAY:
      if (!loaded) break;
      {
        DeviceLock lock;
        v->loop = c.value != 0;
        if (!v->playing.load()) {
          v->playing.store(true);
          s.active.push_back(v);
        }
      }
      // With no device nothing is mixed: a voice plays until it is stopped.
      break;
    case LunaSoundRecord::STOP:
      // Stopping rewinds, so the next play starts the sound from its start.
      if (loaded) StopVoice(v);
      break;
    case LunaSoundRecord::VOLUME:
      if (loaded) {
        DeviceLock lock;
        v->gain = GainForPercent(c.value);
      }
      break;
    case LunaSoundRecord::RELEASE:
      if (v) {
        StopVoice(v);
        std::lock_guard<std::mutex> g(s.voicesMutex);
        s.voices.erase(v);
      }
      delete v;
      break;
  }
  if (!s.device) {
    LunaSoundRecord r;
    r.op = c.op;
    r.entry = c.entry;
    r.value = value;
    r.loaded = loaded;
    std::lock_guard<std::mutex> g(s.logMutex);
    s.log.push_back(std::move(r));
  }
}

void TellSilent() { fprintf(stderr, "velkyra: no sound device; the game runs silent\n"); }

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints every failed look for a sound card on stderr; SDL loads the same
// library later, so its error handler set here holds for SDL too. Without the
// library there is nothing to quiet.
void QuietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!lib) return;
  auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"));
  if (set) set(SilentAlsaError);
  // Kept loaded: unloading would drop the handler.
}

void OpenDevice(const Settings& settings) {
  SoundState& s = S();
  if (settings.nullAudio) return;
  if (!s.audioInited) {
    TellSilent();
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kDeviceRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Mix;
  SDL_AudioSpec have{};
  s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!s.device) {
    TellSilent();
    return;
  }
  SDL_PauseAudioDevice(s.device, 0);
}

void ThreadMain(Settings settings) {
  SoundState& s = S();
  OpenDevice(settings);
  std::unique_lock<std::mutex> lock(s.mutex);
  for (;;) {
    s.notEmpty.wait(lock, [&] { return s.count > 0 || s.stopping; });
    if (s.count == 0) break;
    Command c = std::move(s.queue[s.head]);
    s.head = (s.head + 1) % kQueueSize;
    --s.count;
    s.notFull.notify_one();
    lock.unlock();
    Serve(c);
    lock.lock();
    ++s.servedCount;
    s.served.notify_all();
  }
  lock.unlock();
  if (s.device) {
    SDL_CloseAudioDevice(s.device);
    s.device = 0;
  }
  s.active.clear();
}

void Post(Command c) {
  SoundState& s = S();
  std::unique_lock<std::mutex> lock(s.mutex);
  if (!s.running) {
    // No sound thread (before start or after stop): serve at once, silently.
    Serve(c);
    ++s.postedCount;
    ++s.servedCount;
    return;
  }
  // The queue never drops a command: a full queue makes the poster wait.
  s.notFull.wait(lock, [&] { return s.count < kQueueSize; });
  s.queue[(s.head + s.count) % kQueueSize] = std::move(c);
  ++s.count;
  ++s.postedCount;
  s.notEmpty.notify_one();
}

void PostFor(LunaSound* sound, LunaSoundRecord::Op op, int32_t value) {
  if (!sound || !sound->impl) return;
  Command c;
  c.op = op;
  c.voice = static_cast<Voice*>(sound->impl);
  c.value = value;
  c.entry = sound->entry;
  Post(std::move(c));
}

}  // namespace

void StartSound(const Settings& settings) {
  SoundState& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.running) return;
  if (!settings.nullAudio) {
    QuietAlsa();
    s.audioInited = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  s.stopping = false;
  s.running = true;
  s.thread = std::thread(ThreadMain, settings);
}

void StopSound() {
  SoundState& s = S();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.running) return;
    s.stopping = true;
    s.notEmpty.notify_one();
  }
  s.thread.join();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.running = false;
    s.stopping = false;
    s.served.notify_all();
  }
  if (s.audioInited) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.audioInited = false;
  // Sounds outlive the device as unloaded objects; their release frees them.
  std::lock_guard<std::mutex> g(s.voicesMutex);
  for (Voice* v : s.voices) {
    v->playing.store(false);
    v->loaded.store(false);
    v->position = 0;
    v->sound.reset();
  }
}

}  // namespace kit

using namespace kit;

LunaSound::~LunaSound() {
  if (!impl) return;
  Command c;
  c.op = LunaSoundRecord::RELEASE;
  c.voice = static_cast<Voice*>(impl);
  c.entry = entry;
  impl = nullptr;
  Post(std::move(c));
}

LunaSound* LunaCreateSoundFromPack(const char* pack, const char* entry) {
  auto* sound = new LunaSound;
  sound->pack = pack ? pack : "";
  sound->entry = entry ? entry : "";
  auto* v = new Voice;
  {
    std::lock_guard<std::mutex> g(S().voicesMutex);
    S().voices.insert(v);
  }
  sound->impl = v;
  Command c;
  c.op = LunaSoundRecord::LOAD;
  c.voice = v;
  c.path = pack ? LunaResolvePath(pack) : std::string();
  c.entry = sound->entry;
  Post(std::move(c));
  return sound;
}

void LunaPlaySound(LunaSound* sound, int32_t loop) { PostFor(sound, LunaSoundRecord::PLAY, loop != 0 ? 1 : 0); }
void LunaStopSound(LunaSound* sound) { PostFor(sound, LunaSoundRecord::STOP, 0); }
void LunaSetSoundVolume(LunaSound* sound, int32_t percent) { PostFor(sound, LunaSoundRecord::VOLUME, percent); }

int32_t LunaIsSoundPlaying(LunaSound* sound) {
  if (!sound || !sound->impl) return 0;
  const Voice* v = static_cast<const Voice*>(sound->impl);
  return v->loaded.load() && v->playing.load() ? 1 : 0;
}

void LunaReleaseSound(LunaSound* sound) {
  if (sound) sound->Release();
}

void LunaWaitSound() {
  SoundState& s = S();
  std::unique_lock<std::mutex> lock(s.mutex);
  const uint64_t target = s.postedCount;
  s.served.wait(lock, [&] { return s.servedCount >= target || !s.running; });
}

std::vector<LunaSoundRecord> LunaGetSoundLog() {
  std::lock_guard<std::mutex> g(S().logMutex);
  return S().log;
}

void LunaClearSoundLog() {
  std::lock_guard<std::mutex> g(S().logMutex);
  S().log.clear();
}
