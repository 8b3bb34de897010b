// Battle input: the sources by mode, the countdown and decided masks,
// replay recording and playback, the lockstep schedule and the early-packet
// list.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "battle/battle_input.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/datafiles.h"
#include "core/game.h"
#include "core/net.h"
#include "core/pad.h"
#include "core/replay.h"
#include "kit/luna.h"

namespace {

// Each pad gives a word the test sets: ReadPad asks for the pad's joystick
// before the keys, so the keys answer for that pad.
PadWord gJoyWord[2];
i32 gAskedPad = 0;
int32_t FakeActive() { return 1; }
void FakeUpdate() {}
int32_t FakeJoystick(int32_t pad, LunaJoystickState* state) {
  memset(state, 0, sizeof *state);
  gAskedPad = pad & 1;
  return 0;
}
int16_t FakeKey(uint32_t vk) {
  const PadWord w = gJoyWord[gAskedPad];
  u16 bit = 0;
  switch (vk) {
    case LUNA_VK_UP: bit = PAD_UP; break;
    case LUNA_VK_DOWN: bit = PAD_DOWN; break;
    case LUNA_VK_LEFT: bit = PAD_LEFT; break;
    case LUNA_VK_RIGHT: bit = PAD_RIGHT; break;
    case 'Z': bit = PAD_SHOT; break;
    case 'X': bit = PAD_SUB; break;
    case 'V': bit = PAD_DASH; break;
    case 'C': bit = PAD_HYPER; break;
    case 'A': bit = PAD_ALT; break;
    case 'S': bit = PAD_SPECIAL; break;
    case 'T': bit = PAD_PAUSE; break;
    default: break;
  }
  return (w & bit) ? static_cast<int16_t>(0x8001) : 0;
}

class BattleInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gPadDevices;
    gPadDevices = {FakeUpdate, FakeActive, FakeJoystick, FakeKey};
    SetDefaultConfig(&gConfig);
    gJoyWord[0] = gJoyWord[1] = 0;
    memset(gPadWords, 0, sizeof gPadWords);
    memset(gPadStates, 0, sizeof gPadStates);
    for (PlayerRecord& p : gPlayers) {
      p.devicePad = 0;
      p.netSample = 0;
      memset(&p.deviceKeys, 0, sizeof p.deviceKeys);
    }
    gReplay.words[0].clear();
    gReplay.words[1].clear();
    gEarlyPackets.clear();
    gGameMode = MODE_VERSUS;
    gBattleFrame = 0;
    gCountdown = 0;
    gBattleOver = 0;
    gPaused = 0;
    gPlayback = 0;
    gLinkUp = 0;
  }
  void TearDown() override { gPadDevices = saved_; }

  // One battle frame's input steps as the battle frame runs them.
  static void RunInputFrame() {
    ReadBattleInput(0);
    ReadBattleInput(1);
    ReadPad(0, &gPlayers[0].devicePad);
    ReadPad(1, &gPlayers[1].devicePad);
    SyncPlayerInput(0);
    SyncPlayerInput(1);
    if (!gPaused) ++gBattleFrame;
  }

  PadDevices saved_;
};

TEST_F(BattleInputTest, CountdownMaskPassesMovesThenEverything) {
  struct Case {
    i32 countdown;
    PadWord applied;
  } cases[] = {{200, 0}, {150, 0}, {101, 0}, {100, 0x4F}, {50, 0x4F}, {1, 0x4F}, {0, 0x3FF}, {-3, 0x3FF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.countdown);
    EXPECT_EQ(CountdownMask(0x3FF, c.countdown), c.applied);
    // Through the battle's steps: the game word, the device word and the key
    // states all see it.
    gCountdown = c.countdown;
    gJoyWord[0] = 0x3FF;
    gJoyWord[1] = 0x3FF;
    RunInputFrame();
    EXPECT_EQ(gPadWords[0], c.applied);
    EXPECT_EQ(gPadWords[1], c.applied);
    EXPECT_EQ(gPlayers[0].devicePad, c.applied);
    EXPECT_EQ(gPadStates[0][KEY_SHOT] > KEYSTATE_RELEASED, (c.applied & PAD_SHOT) != 0);
    EXPECT_EQ(gPlayers[1].deviceKeys[KEY_DASH] > KEYSTATE_RELEASED, (c.applied & PAD_DASH) != 0);
  }
}

TEST_F(BattleInputTest, RecordHoldsMaskedDeviceWordBeforeDecidedMask) {
  gCountdown = 50;
  gJoyWord[0] = 0x3F3;
  gJoyWord[1] = 0x011;
  RunInputFrame();
  gCountdown = 0;
  gBattleOver = 1;
  RunInputFrame();
  ASSERT_EQ(gReplay.words[0].size(), 2u);
  ASSERT_EQ(gReplay.words[1].size(), 2u);
  EXPECT_EQ(gReplay.words[0][0], 0x3F3 & 0x4F);
  EXPECT_EQ(gReplay.words[1][0], 0x011 & 0x4F);
  // Decided: recorded as read, applied as 0.
  EXPECT_EQ(gReplay.words[0][1], 0x3F3);
  EXPECT_EQ(gPadWords[0], 0);
  EXPECT_EQ(gPlayers[0].devicePad, 0);
}

TEST_F(BattleInputTest, PracticeAndComputerSlots) {
  gJoyWord[0] = 0x012;
  gJoyWord[1] = 0x3FF;
  for (i32 mode : {MODE_PRACTICE, MODE_VS_CPU, MODE_ARCADE}) {
    SCOPED_TRACE(mode);
    gGameMode = mode;
    gPadWords[1] = 0x155;
    RunInputFrame();
    // Player 2's pad is never read: practice applies 0, the computer's word
    // is recorded as it made it.
    EXPECT_EQ(gPadWords[0], 0x012);
    if (mode == MODE_PRACTICE) {
      EXPECT_EQ(gPadWords[1], 0);
    }
    EXPECT_NE(gPadWords[1], 0x3FF);
    EXPECT_EQ(gReplay.words[1].back(), gPadWords[1]);
    // The device word of player 2 is still read for the pause menu.
    EXPECT_EQ(gPlayers[1].devicePad, 0x3FF);
  }
}

TEST_F(BattleInputTest, PausedFramesNeitherRecordNorPlayBack) {
  gJoyWord[0] = 0x401;
  RunInputFrame();
  gPaused = 1;
  RunInputFrame();
  RunInputFrame();
  EXPECT_EQ(gReplay.words[0].size(), 1u);
  EXPECT_EQ(gPlayers[0].deviceKeys[KEY_PAUSE], KEYSTATE_HELD);

  gPlayback = 1;
  gReplay.words[0] = {0x008};
  gReplay.words[1] = {0x004};
  gBattleFrame = 0;
  RunInputFrame();
  // Paused: the device word was read into gPadWords, the record not consulted.
  EXPECT_EQ(gPadWords[0], 0x401);
}

TEST_F(BattleInputTest, PlaybackAppliesRecordThroughMasksAndZeroPastEnd) {
  gPlayback = 1;
  gReplay.words[0] = {0x3FF, 0x3FF, 0x010};
  gReplay.words[1] = {0x001, 0x002, 0x004};
  gJoyWord[0] = gJoyWord[1] = 0x020;  // the viewer's devices do not count
  gCountdown = 50;
  RunInputFrame();
  EXPECT_EQ(gPadWords[0], 0x04F);
  EXPECT_EQ(gPadWords[1], 0x001);
  gCountdown = 0;
  RunInputFrame();
  EXPECT_EQ(gPadWords[0], 0x3FF);
  RunInputFrame();
  EXPECT_EQ(gPadWords[0], 0x010);
  EXPECT_EQ(gPadWords[1], 0x004);
  RunInputFrame();
  EXPECT_EQ(gPadWords[0], 0);
  EXPECT_EQ(gPadWords[1], 0);
  EXPECT_EQ(gReplay.words[0].size(), 3u);
  EXPECT_EQ(gPlayers[0].devicePad, 0x020);
}

// Delay 2: sampled at 10, applied at 11 and 12; delay 3: sampled at 9,
// applied at 11, 12 and 13.
TEST(LockstepSchedule, SampleAppliesFromFrameDelayMinusOneLater) {
  struct Case {
    i32 delay, sampled;
    std::vector<i32> applied;
  } cases[] = {{2, 10, {11, 12}}, {3, 9, {11, 12, 13}}, {2, 0, {1, 2}}, {3, 0, {2, 3, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    EXPECT_TRUE(IsSampleFrame(c.sampled, c.delay));
    i32 exchange = c.applied.front();
    EXPECT_TRUE(IsExchangeFrame(exchange, c.delay));
    EXPECT_EQ(WantedSampleFrame(exchange, c.delay), c.sampled);
    for (i32 f = exchange + 1; f <= c.applied.back(); ++f) EXPECT_FALSE(IsExchangeFrame(f, c.delay));
    EXPECT_TRUE(IsExchangeFrame(c.applied.back() + 1, c.delay));
  }
}

class EarlyPacketTest : public ::testing::Test {
 protected:
  void SetUp() override { gEarlyPackets.clear(); }
  void TearDown() override { gEarlyPackets.clear(); }
  static NetPacket Input(i32 frame, u16 word, u16 copy) { return NetPacket{static_cast<i16>(frame), word, copy}; }
};

TEST_F(EarlyPacketTest, WindowBoundsAhead) {
  const i32 wanted = 40;
  struct Case {
    i32 frame;
    bool kept;
  } cases[] = {{41, true},
               {40 + kEarlyPacketWindow, true},
               {41 + kEarlyPacketWindow, false},
               {40, false},
               {39, false},
               {-13, false},
               {32767, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(StoreEarlyPacket(Input(c.frame, 5, 5), wanted), c.kept);
  }
  EXPECT_EQ(gEarlyPackets.size(), 2u);
}

TEST_F(EarlyPacketTest, OnePerFrameAndSoundCopyReplacesDamagedOne) {
  EXPECT_TRUE(StoreEarlyPacket(Input(44, 7, 9), 40));
  EXPECT_FALSE(StoreEarlyPacket(Input(44, 3, 9), 40));  // still damaged
  EXPECT_TRUE(StoreEarlyPacket(Input(44, 7, 7), 40));
  EXPECT_FALSE(StoreEarlyPacket(Input(44, 7, 7), 40));  // a duplicate
  ASSERT_EQ(gEarlyPackets.size(), 1u);
  EXPECT_EQ(gEarlyPackets[0].copy, 7);
  // A flood of packets cannot grow the list past the window.
  for (int round = 0; round < 3; ++round)
    for (i32 f = 0; f < 1000; ++f) StoreEarlyPacket(Input(f, static_cast<u16>(round), static_cast<u16>(round)), 40);
  EXPECT_EQ(gEarlyPackets.size(), static_cast<size_t>(kEarlyPacketWindow));
}

TEST_F(EarlyPacketTest, TakeComparesCopiesAndDropsStalePackets) {
  gEarlyPackets = {Input(38, 1, 1), Input(42, 9, 8), Input(44, 4, 4), Input(46, 6, 6)};
  PadWord word = 0;
  bool broken = false;
  EXPECT_FALSE(TakeEarlyPacket(40, &word, &broken));
  EXPECT_FALSE(broken);
  // The stale packet is gone, the later ones stay.
  EXPECT_EQ(gEarlyPackets.size(), 3u);
  EXPECT_FALSE(TakeEarlyPacket(42, &word, &broken));
  EXPECT_TRUE(broken);  // the caller refuses it with NET_BROKEN
  EXPECT_EQ(gEarlyPackets.size(), 2u);
  EXPECT_TRUE(TakeEarlyPacket(44, &word, &broken));
  EXPECT_FALSE(broken);
  EXPECT_EQ(word, 4);
  ASSERT_EQ(gEarlyPackets.size(), 1u);
  EXPECT_EQ(gEarlyPackets[0].frame, 46);
}

// In-process lockstep against a peer that is this very socket: every packet
// sent comes back as the peer's, so the remote slot must apply the local
// sample at the same frames as the local slot.
// The game on 127.0.0.1 and a mirror on 127.0.0.2 that sends every datagram
// straight back: the game's own packets come back as the peer's (a game
// never takes its own datagrams for the peer's).
class SelfLinkTest : public BattleInputTest {
 protected:
  void SetUp() override {
    BattleInputTest::SetUp();
    setenv("VELKYRA_NET_BIND", "127.0.0.1", 1);
    const u16 port = static_cast<u16>(31000 + getpid() % 2000);
    gConfig.port = port;
    strcpy(gConfig.peerHost, "127.0.0.2");
    gConfig.localPlayer = 0;
    mirror_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.2", &self.sin_addr);
    ASSERT_EQ(bind(mirror_, reinterpret_cast<sockaddr*>(&self), sizeof self), 0);
    stop_ = false;
    echo_ = std::thread([this, port] {
      sockaddr_in game{};
      game.sin_family = AF_INET;
      game.sin_port = htons(port);
      inet_pton(AF_INET, "127.0.0.1", &game.sin_addr);
      while (!stop_) {
        pollfd p{mirror_, POLLIN, 0};
        if (poll(&p, 1, 5) <= 0) continue;
        char buffer[64];
        const ssize_t n = recv(mirror_, buffer, sizeof buffer, 0);
        if (n >= 0) sendto(mirror_, buffer, size_t(n), 0, reinterpret_cast<sockaddr*>(&game), sizeof game);
      }
    });
  }
  void StopMirror() {
    stop_ = true;
    if (echo_.joinable()) echo_.join();
  }
  void TearDown() override {
    StopMirror();
    close(mirror_);
    CloseNetSession();
    unsetenv("VELKYRA_NET_BIND");
    BattleInputTest::TearDown();
  }
  // Long enough for the mirror to send back what was sent.
  static void AwaitEchoes() { usleep(30000); }
  int mirror_ = -1;
  std::atomic<bool> stop_{false};
  std::thread echo_;
};

TEST_F(SelfLinkTest, BothSlotsApplyTheSampleOnTheSameFrames) {
  for (u8 longDelay : {0, 1}) {
    SCOPED_TRACE(longDelay);
    gConfig.longDelay = longDelay;
    OpenNetSession();
    ASSERT_GE(gNet.socket, 0);
    gLinkUp = 1;
    gGameMode = MODE_NETWORK;
    gBattleFrame = 0;
    gReplay.words[0].clear();
    gReplay.words[1].clear();
    const i32 d = gInputDelay;
    ASSERT_EQ(d, longDelay ? 3 : 2);
    std::vector<PadWord> sampled(40);
    for (i32 f = 0; f < 40; ++f) {
      sampled[f] = static_cast<PadWord>((f * 37 + 11) & 0x3FF);
      gJoyWord[0] = sampled[f];
      RunInputFrame();
      if (f < d - 1) continue;
      // The word applied at f was sampled at the last sampling frame s with
      // s + d - 1 <= f.
      i32 s = ((f - (d - 1)) / d) * d;
      EXPECT_EQ(gPadWords[0], sampled[s]) << "frame " << f;
      EXPECT_EQ(gPadWords[1], sampled[s]) << "frame " << f;
    }
    EXPECT_EQ(gLinkUp, 1);
    EXPECT_TRUE(gEarlyPackets.empty());
    CloseNetSession();
  }
}

// A resend request is answered from the record at f + D, or with the sample
// just taken when the record does not hold that index yet; requests for
// frames beyond F or below 0 get nothing.
TEST_F(SelfLinkTest, ResendRequestsAreAnsweredFromTheRecord) {
  OpenNetSession();
  ASSERT_GE(gNet.socket, 0);
  gLinkUp = 1;
  gGameMode = MODE_NETWORK;
  // Frame 21 (delay 2) is an exchange frame wanting 20; the record of the
  // local slot holds frames 0..20.
  gReplay.words[0].assign(21, 0);
  gReplay.words[0][12] = 0x111;  // index 10 + D
  gReplay.words[1].assign(21, 0);
  gPlayers[0].netSample = 0x222;
  gBattleFrame = 21;
  gCountdown = 0;
  // Requests queued for the exchange to find: an old frame, the latest
  // sample, one from the future, one below 0, then the wanted word itself.
  const NetPacket requests[] = {{NET_RESEND, 10, 0},
                                {NET_BROKEN, 20, 0},
                                {NET_RESEND, 22, 0},
                                {NET_RESEND, static_cast<u16>(-4), 0},
                                {20, 0x333, 0x333}};
  for (const NetPacket& r : requests) SendNetPacket(&r, 6);
  usleep(20000);
  SyncPlayerInput(1);
  EXPECT_EQ(gPadWords[1], 0x333);
  AwaitEchoes();
  // The answers are now queued on the socket: exactly two.
  std::vector<NetPacket> answers;
  NetPacket n{};
  while (ReceiveNetPacket(&n, 6, 0)) answers.push_back(n);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].frame, 10);
  EXPECT_EQ(answers[0].word, 0x111);
  EXPECT_EQ(answers[0].copy, 0x111);
  EXPECT_EQ(answers[1].frame, 20);
  EXPECT_EQ(answers[1].word, 0x222);
}

// An early packet with unequal copies is refused like any other and asked
// for again; the good copy that follows is applied.
TEST_F(SelfLinkTest, DamagedEarlyPacketIsRefused) {
  OpenNetSession();
  ASSERT_GE(gNet.socket, 0);
  gLinkUp = 1;
  gGameMode = MODE_NETWORK;
  gReplay.words[0].assign(31, 0);
  gReplay.words[1].assign(31, 0);
  gBattleFrame = 31;
  gEarlyPackets = {NetPacket{30, 0x005, 0x105}};
  NetPacket good{30, 0x005, 0x005};
  SendNetPacket(&good, 6);
  usleep(20000);
  SyncPlayerInput(1);
  EXPECT_EQ(gPadWords[1], 0x005);
  AwaitEchoes();
  NetPacket n{};
  ASSERT_TRUE(ReceiveNetPacket(&n, 6, 0));
  EXPECT_EQ(n.frame, NET_BROKEN);
  EXPECT_EQ(n.word, 30);
}

// Escape during a wait for the peer (the key hook closes the link and asks
// to quit) ends the wait at once instead of after eleven (or ten) seconds. Run in a
// child process: the quit request cannot be taken back.
TEST_F(SelfLinkTest, QuitEndsTheWaitAtOnce) {
  StopMirror();  // the child process waits for nothing but the quit
  OpenNetSession();
  ASSERT_GE(gNet.socket, 0);
  EXPECT_EXIT(
      {
        gLinkUp = 1;
        gGameMode = MODE_NETWORK;
        gBattleFrame = 41;
        gReplay.words[0].assign(41, 0);
        gReplay.words[1].assign(41, 0);
        CloseNetSession();
        LunaRequestQuit();
        u64 start = LunaMilliseconds();
        SyncPlayerInput(1);
        u64 spent = LunaMilliseconds() - start;
        if (gLinkUp != 0 || spent >= 500) _exit(1);
        // So does the ready wait at battle start.
        gLinkUp = 1;
        start = LunaMilliseconds();
        bool up = RunReadyHandshake();
        spent = LunaMilliseconds() - start;
        _exit(!up && gLinkUp == 0 && spent < 500 ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
