#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "core/packs/lsd.h"
#include "kit/kit_internal.h"

namespace {

struct PackEntry {
  std::string name;
  LsdWaveFormat format;
  std::vector<uint8_t> samples;
};

LsdWaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
  LsdWaveFormat f{};
  f.formatTag = 1;
  f.channels = channels;
  f.samplesPerSec = rate;
  f.blockAlign = uint16_t(channels * bits / 8);
  f.avgBytesPerSec = rate * f.blockAlign;
  f.bitsPerSample = bits;
  return f;
}

// 16-bit mono square wave: period samples, half high, half low.
PackEntry Square(const std::string& name, uint32_t rate, int samples, int period, int16_t amplitude) {
  PackEntry e{name, Pcm(1, rate, 16), {}};
  for (int i = 0; i < samples; ++i) {
    int16_t v = (i % period) < period / 2 ? amplitude : int16_t(-amplitude);
    e.samples.push_back(uint8_t(v & 0xFF));
    e.samples.push_back(uint8_t((uint16_t(v) >> 8) & 0xFF));
  }
  return e;
}

void WritePack(const std::string& path, const std::vector<PackEntry>& entries) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write("LSD\0", 4);
  for (const PackEntry& e : entries) {
    LsdEntryHead head{};
    std::memcpy(head.name, e.name.data(), std::min(e.name.size(), sizeof head.name));
    head.length = uint32_t(e.samples.size());
    head.format = e.format;
    out.write(reinterpret_cast<const char*>(&head), sizeof head);
    out.write(reinterpret_cast<const char*>(e.samples.data()), std::streamsize(e.samples.size()));
  }
}

// Files of this process: test runs side by side must not share them.
std::string Artifact(const std::string& name) {
  std::filesystem::create_directories(VELKYRA_ARTIFACTS);
  return std::string(VELKYRA_ARTIFACTS) + "/sound_" + std::to_string(getpid()) + "_" + name;
}

kit::Settings NullAudio() {
  kit::Settings s;
  s.nullAudio = true;
  return s;
}

bool WaitUntil(const std::function<bool()>& done, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// One burst of sound in the mixed output (left channel).
struct Burst {
  size_t start = 0, length = 0;
  double level = 0;       // median magnitude
  double halfPeriod = 0;  // mean frames between sign changes
  bool leftEqualsRight = true;
};

std::vector<Burst> FindBursts(const std::vector<float>& stereo) {
  const size_t frames = stereo.size() / 2;
  std::vector<Burst> bursts;
  size_t i = 0;
  while (i < frames) {
    while (i < frames && std::fabs(stereo[2 * i]) < 1e-4f) ++i;
    if (i >= frames) break;
    // A burst ends at 400 silent frames; a square wave crosses zero far faster.
    size_t end = i, quiet = 0;
    for (size_t j = i; j < frames && quiet < 400; ++j) {
      if (std::fabs(stereo[2 * j]) < 1e-4f) {
        ++quiet;
      } else {
        quiet = 0;
        end = j + 1;
      }
    }
    Burst b;
    b.start = i;
    b.length = end - i;
    std::vector<float> mags;
    size_t crossings = 0, first = 0, last = 0;
    for (size_t j = i; j < end; ++j) {
      mags.push_back(std::fabs(stereo[2 * j]));
      if (stereo[2 * j] != stereo[2 * j + 1]) b.leftEqualsRight = false;
      if (j > i && (stereo[2 * j] >= 0) != (stereo[2 * j - 2] >= 0)) {
        if (!crossings) first = j;
        last = j;
        ++crossings;
      }
    }
    std::nth_element(mags.begin(), mags.begin() + long(mags.size() / 2), mags.end());
    b.level = mags[mags.size() / 2];
    b.halfPeriod = crossings > 1 ? double(last - first) / double(crossings - 1) : 0;
    bursts.push_back(b);
    i = end;
  }
  return bursts;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override { LunaClearSoundLog(); }
  void TearDown() override {
    kit::StopSound();
    LunaClearSoundLog();
  }
};

// The real mixer, into SDL's disk driver: level, period, volume and the end
// of a one-shot sound.
TEST_F(SoundTest, MixerPlaysTheSquareWaveAtTheBufferVolume) {
  const std::string pack = Artifact("square.dat");
  const std::string raw = Artifact("mix.raw");
  // 0.3 s of a 220.5 Hz square wave at 22050 Hz: 100 samples a period.
  WritePack(pack, {Square("square", 22050, 6615, 100, 12000)});
  std::remove(raw.c_str());
  const char* driver = getenv("SDL_AUDIODRIVER");
  const bool hadDriver = driver != nullptr;
  const std::string oldDriver = hadDriver ? driver : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  kit::Settings settings;
  settings.nullAudio = false;
  kit::StartSound(settings);

  LunaSound* s = LunaCreateSoundFromPack(pack.c_str(), "square");
  auto playToEnd = [&](int32_t volume) {
    if (volume >= 0) LunaSetSoundVolume(s, volume);
    LunaPlaySound(s, 0);
    LunaWaitSound();
    EXPECT_TRUE(LunaIsSoundPlaying(s));
    // A one-shot sound stops being "playing" at its end.
    EXPECT_TRUE(WaitUntil([&] { return !LunaIsSoundPlaying(s); }, 5.0));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  };
  playToEnd(-1);   // full volume, as loaded
  playToEnd(50);   // 2500 hundredths of a decibel down
  playToEnd(150);  // clamped to full
  // A looping sound plays past its end until stopped.
  LunaSetSoundVolume(s, 100);
  LunaPlaySound(s, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_TRUE(LunaIsSoundPlaying(s));
  LunaStopSound(s);
  LunaWaitSound();
  EXPECT_FALSE(LunaIsSoundPlaying(s));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Stopped part-way, the sound plays again from its start: a whole burst.
  playToEnd(100);
  LunaReleaseSound(s);
  kit::StopSound();
  unsetenv("SDL_DISKAUDIOFILE");
  if (hadDriver)
    setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");

  std::ifstream in(raw, std::ios::binary);
  ASSERT_TRUE(in.good()) << "the disk audio driver wrote no file";
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> stereo(bytes.size() / sizeof(float));
  std::memcpy(stereo.data(), bytes.data(), stereo.size() * sizeof(float));

  // The packs go; the last mix stays for listening to.
  std::remove(pack.c_str());
  std::rename(raw.c_str(), (std::string(VELKYRA_ARTIFACTS) + "/sound_mix.raw").c_str());

  std::vector<Burst> bursts = FindBursts(stereo);
  ASSERT_EQ(bursts.size(), 5u);
  const double full = 12000.0 / 32768.0;
  const double quieter = full * std::pow(10.0, -2500.0 / 2000.0);
  const double expected[5] = {full, quieter, full, full, full};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const Burst& b = bursts[size_t(k)];
    EXPECT_NEAR(b.level, expected[k], expected[k] * 0.03);
    // 100 samples at 22050 Hz are 200 frames at 44100 Hz.
    EXPECT_NEAR(b.halfPeriod, 100.0, 1.0);
    EXPECT_TRUE(b.leftEqualsRight);  // mono sits in the centre
  }
  // One-shots last their 0.3 s (13230 frames); the loop runs on over its end.
  for (int k : {0, 1, 2, 4}) EXPECT_NEAR(double(bursts[size_t(k)].length), 13230.0, 150.0);
  EXPECT_GT(bursts[3].length, 2u * 13230u);
}

// Hundreds of commands posted faster than the thread serves them (the loads
// read 1 MB each) are all served, in the order posted.
TEST_F(SoundTest, QueueServesEveryCommandInOrder) {
  const std::string pack = Artifact("queue.dat");
  WritePack(pack, {Square("big", 44100, 512 * 1024, 100, 1000), Square("small", 22050, 100, 10, 1000)});
  kit::StartSound(NullAudio());

  std::vector<LunaSoundRecord> expected;
  auto expect = [&](LunaSoundRecord::Op op, const std::string& entry, int32_t value, bool loaded) {
    LunaSoundRecord r;
    r.op = op;
    r.entry = entry;
    r.value = value;
    r.loaded = loaded;
    expected.push_back(r);
  };
  std::vector<LunaSound*> sounds;
  for (int i = 0; i < 100; ++i) {
    const bool missing = i % 7 == 3;
    const std::string entry = missing ? "absent" : (i % 2 ? "small" : "big");
    sounds.push_back(LunaCreateSoundFromPack(pack.c_str(), entry.c_str()));
    expect(LunaSoundRecord::LOAD, entry, missing ? 0 : 1, !missing);
  }
  for (int i = 0; i < 900; ++i) {
    LunaSound* s = sounds[size_t(i * 37 % 100)];
    const bool loaded = s->entry != "absent";
    switch (i % 3) {
      case 0:
        LunaSetSoundVolume(s, i);
        expect(LunaSoundRecord::VOLUME, s->entry, i, loaded);
        break;
      case 1:
        LunaPlaySound(s, i % 2);
        expect(LunaSoundRecord::PLAY, s->entry, i % 2, loaded);
        break;
      default:
        LunaStopSound(s);
        expect(LunaSoundRecord::STOP, s->entry, 0, loaded);
        break;
    }
  }
  for (LunaSound* s : sounds) {
    expect(LunaSoundRecord::RELEASE, s->entry, 0, s->entry != "absent");
    LunaReleaseSound(s);
  }
  LunaWaitSound();

  std::vector<LunaSoundRecord> log = LunaGetSoundLog();
  ASSERT_EQ(log.size(), expected.size());
  for (size_t i = 0; i < log.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(log[i].op, expected[i].op);
    ASSERT_EQ(log[i].entry, expected[i].entry);
    ASSERT_EQ(log[i].value, expected[i].value);
    ASSERT_EQ(log[i].loaded, expected[i].loaded);
  }
  LunaClearSoundLog();
  EXPECT_TRUE(LunaGetSoundLog().empty());
  std::remove(pack.c_str());
}

// Sounds that never loaded report not playing and ignore every command; a
// loaded one plays until stopped (nothing is mixed without a device).
TEST_F(SoundTest, UnloadedSoundsDoNothing) {
  const std::string pack = Artifact("bad.dat");
  PackEntry stereo8{"stereo8", Pcm(2, 11025, 8), std::vector<uint8_t>(2000, 200)};
  PackEntry adpcm = Square("adpcm", 22050, 100, 10, 1000);
  adpcm.format.formatTag = 2;
  PackEntry deep{"deep", Pcm(1, 22050, 24), std::vector<uint8_t>(300, 1)};
  PackEntry skewed = Square("skewed", 22050, 100, 10, 1000);
  skewed.format.blockAlign = 4;
  PackEntry empty{"empty", Pcm(1, 22050, 16), {}};
  WritePack(pack, {stereo8, adpcm, deep, skewed, empty, Square("Tone", 22050, 100, 10, 1000)});
  kit::StartSound(NullAudio());

  const struct {
    std::string pack, entry;
  } failures[] = {
      {Artifact("no_such_pack.dat"), "stereo8"},
      {pack, "absent"},
      {pack, "tone"},  // names compare with exact case
      {pack, "adpcm"},
      {pack, "deep"},
      {pack, "skewed"},
      {pack, "empty"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.entry);
    LunaSound* s = LunaCreateSoundFromPack(f.pack.c_str(), f.entry.c_str());
    ASSERT_NE(s, nullptr);
    LunaSetSoundVolume(s, 100);
    LunaPlaySound(s, 1);
    LunaWaitSound();
    EXPECT_FALSE(LunaIsSoundPlaying(s));
    LunaStopSound(s);
    LunaReleaseSound(s);
  }
  LunaWaitSound();
  std::vector<LunaSoundRecord> log = LunaGetSoundLog();
  ASSERT_EQ(log.size(), std::size(failures) * 5);
  for (const LunaSoundRecord& r : log) {
    EXPECT_FALSE(r.loaded);
    if (r.op == LunaSoundRecord::LOAD) {
      EXPECT_EQ(r.value, 0);
    }
  }

  // The null sound: every operation does nothing.
  LunaClearSoundLog();
  LunaPlaySound(nullptr, 1);
  LunaSetSoundVolume(nullptr, 50);
  LunaStopSound(nullptr);
  LunaReleaseSound(nullptr);
  EXPECT_EQ(LunaIsSoundPlaying(nullptr), 0);
  LunaWaitSound();
  EXPECT_TRUE(LunaGetSoundLog().empty());

  // 8-bit stereo loads; it plays, stops and replays.
  LunaSound* s = LunaCreateSoundFromPack(pack.c_str(), "stereo8");
  LunaWaitSound();
  EXPECT_FALSE(LunaIsSoundPlaying(s));
  LunaPlaySound(s, 0);
  LunaWaitSound();
  EXPECT_TRUE(LunaIsSoundPlaying(s));
  LunaStopSound(s);
  LunaWaitSound();
  EXPECT_FALSE(LunaIsSoundPlaying(s));
  LunaPlaySound(s, 0);
  LunaWaitSound();
  EXPECT_TRUE(LunaIsSoundPlaying(s));
  ASSERT_EQ(LunaGetSoundLog().size(), 4u);
  EXPECT_EQ(LunaGetSoundLog()[0].value, 1);
  EXPECT_TRUE(LunaGetSoundLog()[0].loaded);

  // Stopping the thread serves what is queued and silences what plays; the
  // sound can still be released afterwards.
  LunaStopSound(s);
  LunaPlaySound(s, 1);
  kit::StopSound();
  EXPECT_EQ(LunaGetSoundLog().size(), 6u);
  EXPECT_FALSE(LunaIsSoundPlaying(s));
  LunaReleaseSound(s);
  EXPECT_EQ(LunaGetSoundLog().back().op, LunaSoundRecord::RELEASE);
  std::remove(pack.c_str());
}

}  // namespace
