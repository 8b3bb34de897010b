/*
 * Runs the sound effect and music code against a null audio device and checks the commands that
 * reach the sound log. The suite writes two small sound packs into a temporary folder and starts
 * the kit once; the tests share that kit and the globals gSoundEffects, gBgm and gConfig. A test
 * calls the game functions, steps frames with NextFrame, then compares what Commands returns with
 * the expected lines. Since Commands also empties the log, each comparison covers just the time
 * since the last call, and a stray or forgotten call shifts the later ones.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/audio.h"
#include "core/datafiles.h"
#include "kit/kit_internal.h"

namespace fs = std::filesystem;

namespace {

// A sound pack of short 16-bit mono sounds under the given names.
void WriteSoundPack(const fs::path& path, const std::vector<std::string>& names) {
  std::ofstream out(path, std::ios::binary);
  out.write("LSD\0", 4);
  for (const std::string& name : names) {
    // The head is 54 bytes: a 32-byte name, the length at 32, and 18 bytes of format fields from
    // 36. It starts zeroed, so copying at most 31 characters leaves the name terminated.
    char head[54] = {};
    strncpy(head, name.c_str(), 31);
    const u32 length = 200;
    memcpy(head + 32, &length, 4);
    const u16 tag = 1, channels = 1, align = 2, bits = 16, extra = 0;
    const u32 rate = 22050, bytesPerSec = rate * 2;
    memcpy(head + 36, &tag, 2);
    memcpy(head + 38, &channels, 2);
    memcpy(head + 40, &rate, 4);
    memcpy(head + 44, &bytesPerSec, 4);
    memcpy(head + 48, &align, 2);
    memcpy(head + 50, &bits, 2);
    memcpy(head + 52, &extra, 2);
    out.write(head, sizeof head);
    std::vector<char> samples(length, 0x10);
    out.write(samples.data(), length);
  }
}

// The served commands as "OP entry value" lines.
std::vector<std::string> Commands() {
  // Waits for the sound thread first, so that commands still on their way are in the log before it
  // is read and cleared.
  LunaWaitSound();
  // Indexed by the record's op number, so the order here has to match the numbering of the
  // operations.
  static const char* const kOps[] = {"LOAD", "PLAY", "STOP", "VOLUME", "RELEASE"};
  std::vector<std::string> lines;
  for (const LunaSoundRecord& r : LunaGetSoundLog())
    lines.push_back(std::string(kOps[r.op]) + " " + r.entry + " " + std::to_string(r.value));
  LunaClearSoundLog();
  return lines;
}

std::vector<std::string> Repeat(std::vector<std::string> lines, const std::string& line, int n) {
  for (int i = 0; i < n; ++i) lines.push_back(line);
  return lines;
}

class Audio : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/velkyra-audio-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = new fs::path(pattern);
    std::vector<std::string> effects;
    for (const SoundEffectInfo& info : kSoundEffects) effects.push_back(info.entry);
    WriteSoundPack(*home_ / "se.dat", effects);
    WriteSoundPack(*home_ / "bgm.dat", std::vector<std::string>(kBgmEntries, kBgmEntries + BGM_TRACK_COUNT));
    // The variables are in place before the kit starts, and the last argument 1 replaces values
    // the caller's shell may have set.
    setenv("VELKYRA_HOME", home_->c_str(), 1);
    setenv("VELKYRA_AUDIO", "null", 1);
    setenv("VELKYRA_VIDEO", "null", 1);
    ASSERT_TRUE(LunaStartForTests());
  }
  static void TearDownTestSuite() {
    LunaShutdownForTests();
    fs::remove_all(*home_);
    delete home_;
  }
  void SetUp() override {
    SetDefaultConfig(&gConfig);
    // Called for its side effect: the log is empty when the test body begins.
    Commands();
  }
  void TearDown() override {
    // The sound-off test leaves this flag set; it goes back to 0 first so that the releases below
    // run with sound on.
    gConfig.soundOff = 0;
    ReleaseSoundEffects();
    ReleaseBgm();
    // ReleaseBgm keeps the current track number. Without this reset, a later test that requests
    // the same track would find it already current and load nothing.
    gBgm = BgmState{};
    Commands();
  }
  // Frame after frame as the scenes run it: reset, music step, let the
  // sound thread catch up.
  static void NextFrame() {
    // Clears the per-frame marks; until then a second start of the same effect is ignored.
    ResetSoundEffectFlags();
    UpdateBgm();
    LunaWaitSound();
  }
  static fs::path* home_;
};
fs::path* Audio::home_ = nullptr;

TEST_F(Audio, LoadSoundEffectsMakesEveryVoiceInOrder) {
  LoadSoundEffects();
  ASSERT_EQ(gSoundEffects.size(), 36u);
  std::vector<std::string> expected;
  int voices = 0;
  for (int n = 0; n < SE_COUNT; ++n) {
    const SoundEffectSlot& slot = gSoundEffects[n];
    EXPECT_EQ(slot.played, 0);
    // Slots past an effect's own voice count must stay null.
    for (int v = 0; v < SOUND_EFFECT_MAX_VOICES; ++v) EXPECT_EQ(slot.voices[v] != nullptr, v < kSoundEffects[n].voices);
    voices += kSoundEffects[n].voices;
    // All voices of one effect are loaded before the next effect's, so an effect with three voices
    // gives three equal LOAD lines in a row.
    expected = Repeat(expected, std::string("LOAD ") + kSoundEffects[n].entry + " 1", kSoundEffects[n].voices);
  }
  EXPECT_EQ(voices, 61);
  EXPECT_EQ(Commands(), expected);
  EXPECT_STREQ(kSoundEffects[SE_SHOOT00].entry, "shoot00");
  EXPECT_STREQ(kSoundEffects[SE_CURSOR].entry, "cursor");
  EXPECT_STREQ(kSoundEffects[SE_DEAD].entry, "dead");
}

TEST_F(Audio, AnEffectStartsOncePerFrameOnTheNextFreeVoice) {
  LoadSoundEffects();
  LunaWaitSound();
  Commands();
  // Voices of one effect log the same entry name, so the log can't tell them apart; the tests ask
  // these pointers which one is playing.
  LunaSound* const* voices = gSoundEffects[SE_SHOOT00].voices;

  PlaySoundEffect(SE_SHOOT00);
  PlaySoundEffect(SE_SHOOT00);  // same frame: ignored
  PlaySoundEffect(SE_CURSOR);   // another effect still plays
  LunaWaitSound();
  EXPECT_EQ(Commands(), (std::vector<std::string>{"PLAY shoot00 0", "PLAY cursor 0"}));
  EXPECT_TRUE(LunaIsSoundPlaying(voices[0]));
  EXPECT_FALSE(LunaIsSoundPlaying(voices[1]));

  NextFrame();
  PlaySoundEffect(SE_SHOOT00);
  NextFrame();
  PlaySoundEffect(SE_SHOOT00);
  LunaWaitSound();
  EXPECT_EQ(Commands(), (std::vector<std::string>{"PLAY shoot00 0", "PLAY shoot00 0"}));
  for (int v = 0; v < 3; ++v) EXPECT_TRUE(LunaIsSoundPlaying(voices[v])) << v;

  // All three busy: the first voice is stopped and started again.
  NextFrame();
  PlaySoundEffect(SE_SHOOT00);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"STOP shoot00 0", "PLAY shoot00 0"}));
  for (int v = 0; v < 3; ++v) EXPECT_TRUE(LunaIsSoundPlaying(voices[v])) << v;

  // A voice that was stopped is the first free one again.
  LunaStopSound(voices[1]);
  LunaWaitSound();
  // Drops the STOP line of the direct call above, leaving only the PLAY to compare below.
  Commands();
  NextFrame();
  PlaySoundEffect(SE_SHOOT00);
  LunaWaitSound();
  EXPECT_EQ(Commands(), (std::vector<std::string>{"PLAY shoot00 0"}));
  // Voice 0 is still busy at this point, so the search has to pass over it and settle on voice 1.
  EXPECT_TRUE(LunaIsSoundPlaying(voices[1]));
}

TEST_F(Audio, EffectNumbersOutsideTheTableDoNothing) {
  PlaySoundEffect(SE_SHOOT00);  // before loading: the table is empty
  LoadSoundEffects();
  Commands();
  // Valid numbers are 0 to 35; 36 is the first one past the end.
  for (i32 n : {-1, 36, 1000}) PlaySoundEffect(n);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(Audio, MenuTrackSwitchesAtOnceOtherTracksFadeOverFiftyFrames) {
  // Before any music the menu track is "current" and has nothing to restart.
  RequestBgm(BGM_MENU);
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(gBgm.stream, nullptr);

  RequestBgm(BGM_SELECT);
  // Leaving the menu track needs no frame step: the new track is loaded and started inside the
  // request itself.
  EXPECT_EQ(Commands(), (std::vector<std::string>{"LOAD 11 1", "PLAY 11 1", "VOLUME 11 100"}));
  EXPECT_EQ(gBgm.current, BGM_SELECT);
  NextFrame();
  EXPECT_TRUE(Commands().empty());

  RequestBgm(BGM_MENU);
  EXPECT_TRUE(Commands().empty());
  // During a fade the request is only remembered; current changes when the old track is released.
  EXPECT_EQ(gBgm.current, BGM_SELECT);
  std::vector<std::string> fade;
  // The volume drops by 2 a frame from 100, so 49 frames give 98, 96 and so on down to 2.
  for (int v = 98; v > 0; v -= 2) fade.push_back("VOLUME 11 " + std::to_string(v));
  for (int frame = 0; frame < 49; ++frame) NextFrame();
  EXPECT_EQ(Commands(), fade);
  EXPECT_EQ(gBgm.current, BGM_SELECT);
  NextFrame();  // the 50th frame: volume 0, the new track starts at full volume
  // The last step logs no VOLUME line for 0; the old stream is stopped and released before the new
  // one is loaded.
  EXPECT_EQ(Commands(), (std::vector<std::string>{"STOP 11 0", "RELEASE 11 0", "LOAD 0 1", "PLAY 0 1"}));
  EXPECT_EQ(gBgm.current, BGM_MENU);
  EXPECT_EQ(gBgm.volume, 100.0f);
  EXPECT_TRUE(LunaIsSoundPlaying(gBgm.stream));
  NextFrame();
  EXPECT_TRUE(Commands().empty());
}

TEST_F(Audio, RequestsDuringAFade) {
  RequestBgm(BGM_SELECT);
  Commands();
  // The playing track again: from its start at full volume, the fade ends.
  RequestBgm(BGM_SELECT);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"VOLUME 11 100", "STOP 11 0", "PLAY 11 1"}));

  RequestBgm(BGM_MENU);
  for (int frame = 0; frame < 10; ++frame) NextFrame();
  // Ten frames at 2 each: 100 - 20 = 80.
  EXPECT_EQ(gBgm.volume, 80.0f);
  RequestBgm(BGM_SELECT);
  // The ten VOLUME lines of the broken-off fade come first in the log, so only the last line is
  // compared.
  EXPECT_EQ(Commands().back(), "PLAY 11 1");
  EXPECT_EQ(gBgm.volume, 100.0f);
  NextFrame();
  EXPECT_TRUE(Commands().empty());

  // A new target during a fade keeps the fade going.
  RequestBgm(BGM_MENU);
  for (int frame = 0; frame < 10; ++frame) NextFrame();
  RequestBgm(BGM_WIND);
  // With the 10 frames before the new request this makes 49, which leaves the volume at 2. The
  // next frame completes the fade and goes straight to the wind track; the menu track is never
  // loaded.
  for (int frame = 0; frame < 39; ++frame) NextFrame();
  EXPECT_EQ(gBgm.current, BGM_SELECT);
  Commands();
  NextFrame();
  EXPECT_EQ(Commands(), (std::vector<std::string>{"STOP 11 0", "RELEASE 11 0", "LOAD wind 1", "PLAY wind 1"}));
  EXPECT_EQ(gBgm.current, BGM_WIND);
}

TEST_F(Audio, TrackThirteenPlaysOnceAndStagesMapToTheirTracks) {
  RequestBgm(BGM_ONCE);
  // PLAY carries 0 here and 1 for the select track, which is how the log shows a track that does
  // not repeat.
  EXPECT_EQ(Commands(), (std::vector<std::string>{"LOAD 13 1", "PLAY 13 0", "VOLUME 13 100"}));
  ReleaseBgm();
  // Back to the initial state, in which a request starts its track at once instead of beginning a
  // fade.
  gBgm = BgmState{};
  Commands();

  // Tracks follow the stage number plus one up to stage 6; stage 7 takes track 9 and stage 8 track
  // 8. Stages 12 and -1 leave the track at 0 and log nothing.
  struct Case {
    i32 stage, track;
    const char* entry;
  } cases[] = {{0, 1, "9"}, {1, 2, "1"}, {5, 6, "5"},      {6, 7, "6"},
               {7, 9, "7"}, {8, 8, "8"}, {12, 0, nullptr}, {-1, 0, nullptr}};
  for (const Case& c : cases) {
    PlayStageBgm(c.stage);
    EXPECT_EQ(gBgm.requested, c.track) << c.stage;
    EXPECT_EQ(gBgm.current, c.track) << c.stage;
    std::vector<std::string> lines = Commands();
    if (c.entry) {
      ASSERT_FALSE(lines.empty()) << c.stage;
      EXPECT_EQ(lines[0], std::string("LOAD ") + c.entry + " 1") << c.stage;
    } else {
      EXPECT_TRUE(lines.empty()) << c.stage;
    }
    ReleaseBgm();
    gBgm = BgmState{};
    Commands();
  }
  // The same entry that stage 1 plays as track 2: two tracks may share one sound.
  EXPECT_STREQ(kBgmEntries[10], "1");
  EXPECT_STREQ(kBgmEntries[15], "ending");
}

// Escape pressed twice (or held) runs the quit sequence again.
TEST_F(Audio, ReleasingTwiceIsHarmless) {
  LoadSoundEffects();
  RequestBgm(BGM_SELECT);
  Commands();
  ReleaseSoundEffects();
  ReleaseBgm();
  std::vector<std::string> lines = Commands();
  // One line for each of the 61 effect voices and one for the music stream.
  EXPECT_EQ(lines.size(), 62u);
  EXPECT_EQ(lines.back(), "RELEASE 11 0");
  EXPECT_TRUE(gSoundEffects.empty());
  EXPECT_EQ(gBgm.stream, nullptr);

  ReleaseSoundEffects();
  ReleaseBgm();
  PlaySoundEffect(SE_DECIDE);
  RequestBgm(BGM_SELECT);  // the released track: nothing left to touch
  NextFrame();
  EXPECT_TRUE(Commands().empty());
}

TEST_F(Audio, SoundOffMakesEveryOperationANoOp) {
  gConfig.soundOff = 1;
  LoadSoundEffects();
  PlaySoundEffect(SE_SHOOT00);
  RequestBgm(BGM_SELECT);
  PlayStageBgm(3);
  // Longer than the 50 frames of a fade, so a track change held back by a fade would show up too.
  for (int frame = 0; frame < 60; ++frame) NextFrame();
  ReleaseSoundEffects();
  ReleaseBgm();
  EXPECT_TRUE(Commands().empty());
  EXPECT_TRUE(gSoundEffects.empty());
  EXPECT_EQ(gBgm.current, 0);
  EXPECT_EQ(gBgm.requested, 0);
  EXPECT_EQ(gBgm.stream, nullptr);
}

}  // namespace
