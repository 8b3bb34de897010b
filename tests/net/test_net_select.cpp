// The network select in one process against a scripted peer socket: the
// connect, both words of an exchange applied together, the sender's lock
// test, words applied as exchanged, exchange numbers against late, doubled
// and early pads, resend answers, the silent peer, the exit, the drawing and
// Escape during a failing exchange.
// Test labels: long
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <set>
#include <thread>

#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/net.h"
#include "app/game.h"
#include "battle/arcade_rules.h"
#include "frontend/net_select.h"
#include "tests/frontend_harness.h"

using frontend_test::SceneTest;

namespace {

using Clock = std::chrono::steady_clock;

// The keyboard as the pad devices see it: the listed keys held.
std::set<u32> gHeldKeys;
void NoUpdate() {}
int32_t Active() { return 1; }
int32_t NoJoystick(int32_t, LunaJoystickState*) { return 0; }
int16_t KeyState(uint32_t vk) { return gHeldKeys.count(vk) ? int16_t(0x8000) : 0; }

const u16 kPort = u16(47000 + getpid() % 2000);

// The other machine: a socket on 127.0.0.2 at the game's port.
class FakePeer {
 public:
  FakePeer() {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_port = htons(kPort);
    inet_pton(AF_INET, "127.0.0.2", &self.sin_addr);
    int on = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&self), sizeof self) == 0;
    game_.sin_family = AF_INET;
    game_.sin_port = htons(kPort);
    inet_pton(AF_INET, "127.0.0.1", &game_.sin_addr);
  }
  ~FakePeer() { close(fd_); }
  bool bound() const { return bound_; }
  void Send(i16 code, u16 word, u16 copy) {
    NetPacket p{code, word, copy};
    sendto(fd_, &p, sizeof p, 0, reinterpret_cast<const sockaddr*>(&game_), sizeof game_);
  }
  // Everything that arrived within ms.
  std::vector<NetPacket> Drain(int ms = 20) {
    std::vector<NetPacket> got;
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, ms) <= 0) break;
      NetPacket n{};
      if (recv(fd_, &n, sizeof n, 0) == sizeof n) got.push_back(n);
    }
    return got;
  }
  static std::vector<NetPacket> Only(const std::vector<NetPacket>& all, i16 code) {
    std::vector<NetPacket> out;
    for (const NetPacket& p : all)
      if (p.frame == code) out.push_back(p);
    return out;
  }

 private:
  int fd_ = -1;
  bool bound_ = false;
  sockaddr_in game_{};
};

class NetSelect : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    saved_ = gPadDevices;
    gPadDevices = PadDevices{NoUpdate, Active, NoJoystick, KeyState};
    gHeldKeys.clear();
    setenv("VELKYRA_NET_BIND", "127.0.0.1", 1);
    gConfig = ConfigData{};
    strcpy(gConfig.peerHost, "127.0.0.2");
    gConfig.port = kPort;
    memset(&gSystemData, 1, sizeof gSystemData);
    gWinCount[0] = gWinCount[1] = 0;
    gSceneInit = 1;
    gGameMode = MODE_NETWORK;
    gScene = SCENE_SELECT;
  }
  void TearDown() override {
    if (gSelect.skySphere || !gSelect.standTextures.empty()) {
      gSelect.state = SELECT_STATE_CANCELLED;
      ExitNetSelectScene();
    }
    CloseNetSession();
    gPadDevices = saved_;
    gScene = 0;
  }

  // Opens the screen and connects to the peer; the first linked frame is
  // next (frameCount 2).
  void Connect(u32 slot = 0, u8 longDelay = 0) {
    gConfig.localPlayer = slot;
    gConfig.longDelay = longDelay;
    RunSceneFrame();  // initialiser: link opened, state 5
    gTransition = TransitionState{};
    gSelect.state = SELECT_STATE_CONNECTING;
    peer_.Send(NET_CONNECT, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    RunSceneFrame();
    ASSERT_EQ(gLinkUp, 1);
    ASSERT_EQ(gSelect.state, SELECT_STATE_FIGHTERS);
    ASSERT_EQ(gSelect.frameCount, 2);
    peer_.Drain(5);
    Sounds();
  }
  // The exchange's receive wants this exchange number next.
  static u16 Exchange() { return MenuExchangeNumber(); }

  FakePeer peer_;
  PadDevices saved_{};
};

TEST_F(NetSelect, ConnectProbeLinksAndLogs) {
  ASSERT_TRUE(peer_.bound());
  gConfig.localPlayer = 0;
  RunSceneFrame();
  EXPECT_EQ(gSelect.state, SELECT_STATE_OPENING);
  EXPECT_EQ(gSelect.cursor[0], 0);
  EXPECT_EQ(gSelect.cursor[1], 1);
  EXPECT_EQ(gSelect.stageCursor, 4);
  gTransition = TransitionState{};
  RunSceneFrame();
  ASSERT_EQ(gSelect.state, SELECT_STATE_CONNECTING);
  // No peer yet: a probe every frame, nothing blocks.
  const Clock::time_point t0 = Clock::now();
  for (int i = 0; i < 5; ++i) RunSceneFrame();
  EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(500));
  EXPECT_EQ(FakePeer::Only(peer_.Drain(), NET_CONNECT).size(), 5u);
  EXPECT_EQ(gLinkUp, 0);
  // A stray menu pad is dropped; the probe connects.
  peer_.Send(NET_MENU_PAD, PAD_SHOT, 1);
  RunSceneFrame();
  EXPECT_EQ(gSelect.state, SELECT_STATE_CONNECTING);
  peer_.Send(NET_CONNECT, 0, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  Sounds();
  RunSceneFrame();
  EXPECT_EQ(gLinkUp, 1);
  EXPECT_EQ(gSelect.state, SELECT_STATE_FIGHTERS);
  EXPECT_EQ(Sounds(), std::vector<std::string>{Se(SE_DECIDE)});
  std::ifstream in(*home_ / "NetLog.txt");
  std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(log, "[Success]:WSAStartup\n[Success]:Connect\n");
}

TEST_F(NetSelect, CancelInTheConnectFrameStillCancelsAndClosesTheLink) {
  RunSceneFrame();
  gTransition = TransitionState{};
  gSelect.state = SELECT_STATE_CONNECTING;
  peer_.Send(NET_CONNECT, 0, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  gHeldKeys = {'X'};
  RunSceneFrame();
  EXPECT_EQ(gSelect.state, SELECT_STATE_CANCELLED);
  gHeldKeys.clear();
  for (int i = 0; i < 200 && !gSceneInit; ++i) RunSceneFrame();
  EXPECT_EQ(gScene, SCENE_TITLE);
  EXPECT_EQ(gSceneInit, 1);
  EXPECT_LT(gNet.socket, 0);
}

// Both words of an exchange take effect in the same frame on both machines,
// whichever slot this machine plays: the local word is held back until the
// peer's has come.
TEST_F(NetSelect, BothWordsOfAnExchangeApplyTogether) {
  for (u32 slot : {0u, 1u}) {
    SCOPED_TRACE(slot);
    if (slot == 1) {
      TearDown();
      SetUp();
    }
    Connect(slot);
    const i32 peer = 1 - i32(slot);
    // Player 1 steps forward with LEFT, player 2 with RIGHT.
    gHeldKeys = {slot == 0 ? u32(LUNA_VK_LEFT) : u32(LUNA_VK_RIGHT)};
    peer_.Send(NET_MENU_PAD, peer == 0 ? PAD_LEFT : PAD_RIGHT, 1);
    RunSceneFrame();  // send frame
    EXPECT_EQ(gSelect.cursor[0], 0);
    EXPECT_EQ(gSelect.cursor[1], 1);
    EXPECT_EQ(gPadWords[slot], 0);
    const auto sent = FakePeer::Only(peer_.Drain(), NET_MENU_PAD);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].word, slot == 0 ? PAD_LEFT : PAD_RIGHT);
    EXPECT_EQ(sent[0].copy, 1);  // the exchange number
    RunSceneFrame();             // receive frame: both moves at once
    EXPECT_EQ(gSelect.cursor[0], 1);
    EXPECT_EQ(gSelect.cursor[1], 2);
    EXPECT_EQ(gPadStates[0][KEY_LEFT], KEYSTATE_PRESSED);
    EXPECT_EQ(gPadStates[1][KEY_RIGHT], KEYSTATE_PRESSED);
    // Held words do not press again.
    RunSceneFrame();
    RunSceneFrame();
    EXPECT_EQ(gSelect.cursor[0], 1);
    EXPECT_EQ(gSelect.cursor[1], 2);
  }
}

TEST_F(NetSelect, ConnectStartsBothMachinesFromTheSameKeyStates) {
  RunSceneFrame();
  gTransition = TransitionState{};
  gSelect.state = SELECT_STATE_CONNECTING;
  // Z held on this machine while connecting: its slots' key states came from
  // the local devices. After the connect both slots start from nothing, so
  // the first exchange presses Z on both machines alike.
  gHeldKeys = {'Z'};
  RunSceneFrame();
  peer_.Send(NET_CONNECT, 0, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  RunSceneFrame();
  ASSERT_EQ(gLinkUp, 1);
  for (i32 p = 0; p < 2; ++p)
    for (i32 k = 0; k < PAD_KEY_COUNT; ++k) EXPECT_EQ(gPadStates[p][k], KEYSTATE_UP);
  EXPECT_EQ(gPadWords[0], 0);
  EXPECT_EQ(gPadWords[1], 0);
  peer_.Send(NET_MENU_PAD, 0, 1);
  RunSceneFrame();
  RunSceneFrame();
  EXPECT_EQ(gSelect.cursor[0], 100);  // picked by the first exchange
}

TEST_F(NetSelect, SenderTestsItsOwnPickOnTheStateItApplies) {
  Connect(0);
  gSystemData.characterOpen[2] = 0;  // roster index 1
  gSystemData.stageOpen[6] = 0;      // stage roster index 6
  struct Case {
    const char* name;
    i32 state, slot, cursor, stageCursor;
    PadWord before, word;
    bool locked;
  };
  const Case cases[] = {
      {"open fighter", 10, 0, 0, 4, 0, PAD_SHOT, false},
      {"step onto locked", 10, 0, 0, 4, 0, PAD_SHOT | PAD_LEFT, true},
      {"shot held, step onto locked", 10, 0, 0, 4, PAD_SHOT, PAD_SHOT | PAD_LEFT, true},
      {"direction held: no step", 10, 0, 0, 4, PAD_LEFT, PAD_SHOT | PAD_LEFT, false},
      {"on locked", 10, 0, 1, 4, 0, PAD_SHOT, true},
      {"step off locked", 10, 0, 1, 4, 0, PAD_SHOT | PAD_RIGHT, false},
      {"on locked, no shot", 10, 0, 1, 4, 0, PAD_LEFT, false},
      {"player 2 steps onto locked", 10, 1, 0, 4, 0, PAD_SHOT | PAD_RIGHT, true},
      {"player 2 steps back, wraps", 10, 1, 0, 4, 0, PAD_SHOT | PAD_LEFT, false},
      {"stage open", 30, 0, 100, 5, 0, PAD_SHOT, false},
      {"stage step onto locked", 30, 0, 100, 5, 0, PAD_SHOT | PAD_RIGHT, true},
      {"stage step off locked", 30, 0, 100, 6, 0, PAD_SHOT | PAD_LEFT, false},
      {"connecting", 9, 0, 1, 6, 0, PAD_SHOT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gSelect.state = c.state;
    gSelect.cursor[c.slot] = c.cursor;
    gSelect.stageCursor = c.stageCursor;
    gPadWords[c.slot] = c.before;
    EXPECT_EQ(MenuPadPicksLocked(c.word, c.slot), c.locked);
  }
  // SendMenuPad blanks the whole word and sounds the refusal.
  gSelect.state = SELECT_STATE_FIGHTERS;
  gSelect.cursor[0] = 0;
  gPadWords[0] = 0;
  gSelect.frameCount = 4;
  gHeldKeys = {'Z', u32(LUNA_VK_LEFT)};
  Sounds();
  SendMenuPad();
  EXPECT_EQ(Sounds(), std::vector<std::string>{Se(SE_ERROR)});
  const auto sent = FakePeer::Only(peer_.Drain(), NET_MENU_PAD);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].word, 0);
  EXPECT_EQ(gMenuPads.pending, 0);
}

// Linked, both machines apply the exchanged words as they are: the peer's
// machine refused its own locked picks, so a pick of a fighter or stage that
// is locked here (and open there) goes through. With the link down only the
// local player's picks and the stage are tested, as nothing is exchanged.
TEST_F(NetSelect, ExchangedWordsApplyAsTheyAre) {
  Connect(0);
  memset(gSystemData.characterOpen, 0, sizeof gSystemData.characterOpen);
  memset(gSystemData.stageOpen, 0, sizeof gSystemData.stageOpen);
  peer_.Send(NET_MENU_PAD, PAD_SHOT, 1);
  RunSceneFrame();
  RunSceneFrame();
  EXPECT_EQ(gSelect.cursor[1], 101);
  gSelect.cursor[0] = 100;
  gSelect.state = SELECT_STATE_STAGE;
  peer_.Send(NET_MENU_PAD, 0, 2);
  RunSceneFrame();
  RunSceneFrame();  // the peer's SHOT released
  peer_.Send(NET_MENU_PAD, PAD_SHOT, 3);
  RunSceneFrame();
  RunSceneFrame();
  EXPECT_EQ(gSelect.state, SELECT_STATE_ACCEPTED);

  // An accept counts only when the other player did not move the stage in
  // the same exchange (the sender tested the stage its own moves lead to).
  struct StageCase {
    PadWord local, peer;
    i32 state, stageCursor;
  };
  for (const StageCase& k :
       {StageCase{PAD_SHOT, PAD_RIGHT, 30, 5}, StageCase{PAD_RIGHT, PAD_SHOT, 30, 5},
        StageCase{PAD_SHOT | PAD_RIGHT, 0, 90, 5}, StageCase{PAD_SHOT, PAD_SHOT | PAD_LEFT, 90, 3}}) {
    gSelect.state = SELECT_STATE_STAGE;
    gSelect.stageCursor = 4;
    gPadWords[0] = gPadWords[1] = 0;
    memset(gPadStates, 0, sizeof gPadStates);
    gSelect.frameCount = 20;
    gMenuPads.pending = k.local;
    peer_.Send(NET_MENU_PAD, k.peer, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    gSelect.frameCount = 21;
    ReceiveMenuPad();
    UpdatePadState(&gPadWords[0], &gPadStates[0]);
    UpdatePadState(&gPadWords[1], &gPadStates[1]);
    UpdateNetSelectScene();
    EXPECT_EQ(gSelect.state, k.state) << k.local << " " << k.peer;
    EXPECT_EQ(gSelect.stageCursor, k.stageCursor);
  }

  // Link down: the local pick of a locked fighter and a locked stage are refused.
  gLinkUp = 0;
  gSelect.state = SELECT_STATE_FIGHTERS;
  gSelect.cursor[0] = 0;
  gSelect.cursor[1] = 1;
  Keys({KEY_SHOT}, 0);
  Keys({KEY_SHOT}, 1);
  Sounds();
  UpdateNetSelectScene();
  EXPECT_EQ(gSelect.cursor[0], 0);
  EXPECT_EQ(gSelect.cursor[1], 101);  // the other slot is this machine's second pad
  EXPECT_EQ(Sounds(), (std::vector<std::string>{Se(SE_ERROR), Se(SE_DECIDE)}));
  gSelect.state = SELECT_STATE_STAGE;
  Keys({KEY_SHOT}, 0);
  Keys({}, 1);
  UpdateNetSelectScene();
  EXPECT_EQ(gSelect.state, SELECT_STATE_STAGE);
}

// Exchange numbers in the spare word: a late pad of an earlier exchange and
// a doubled one are dropped, a pad one exchange ahead is kept for the next.
TEST_F(NetSelect, LateDoubledAndEarlyPadsKeepTheExchangesInStep) {
  Connect(0);
  gSelect.frameCount = 11;  // exchange 5's receive
  ASSERT_EQ(Exchange(), 5);
  gMenuPads.pending = PAD_UP;
  peer_.Send(NET_MENU_PAD, PAD_SHOT, 4);
  peer_.Send(NET_MENU_PAD, PAD_SHOT, 4);
  peer_.Send(NET_CONNECT, 0, 0);
  peer_.Send(NET_MENU_PAD, PAD_LEFT, 5);
  peer_.Send(NET_MENU_PAD, PAD_RIGHT, 6);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ReceiveMenuPad();
  EXPECT_EQ(gPadWords[1], PAD_LEFT);
  EXPECT_EQ(gPadWords[0], PAD_UP);
  // The next exchange's pad came with it: the next receive does not wait.
  gSelect.frameCount = 13;
  const Clock::time_point t0 = Clock::now();
  ReceiveMenuPad();
  EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(500));
  EXPECT_EQ(gPadWords[1], PAD_RIGHT);
  EXPECT_EQ(gLinkUp, 1);
}

// A resend request is answered with this machine's word of the exchange it
// names (this one or the one before), never with another exchange's.
TEST_F(NetSelect, ResendRequestsAreAnsweredWithThatExchangesWord) {
  Connect(0);
  gSelect.frameCount = 10;
  gHeldKeys = {u32(LUNA_VK_UP)};
  SendMenuPad();  // exchange 5
  gSelect.frameCount = 12;
  gHeldKeys = {u32(LUNA_VK_DOWN)};
  SendMenuPad();  // exchange 6
  peer_.Drain();
  gSelect.frameCount = 13;
  peer_.Send(NET_RESEND, 0, 5);
  peer_.Send(NET_RESEND, 0, 6);
  peer_.Send(NET_RESEND, 0, 7);
  peer_.Send(NET_MENU_PAD, 0, 6);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ReceiveMenuPad();
  const auto answers = FakePeer::Only(peer_.Drain(), NET_MENU_PAD);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].word, PAD_UP);
  EXPECT_EQ(answers[0].copy, 5);
  EXPECT_EQ(answers[1].word, PAD_DOWN);
  EXPECT_EQ(answers[1].copy, 6);
  EXPECT_EQ(gPadWords[0], PAD_DOWN);
}

// A peer that only sends connect probes: resend requests for this exchange
// at the resend pace for nine seconds (three 3-second tries), then the link
// is down with the peer's word 0 and this machine's own word applied. The
// probes count as nothing.
TEST_F(NetSelect, SilentPeerLowersTheLinkAfterNineSeconds) {
  Connect(0);
  gSelect.frameCount = 3;
  gMenuPads.pending = PAD_SHOT;
  gPadWords[1] = PAD_DOWN;
  std::atomic<bool> stop{false};
  std::thread prober([&] {
    FakePeer* p = &peer_;
    for (int i = 0; i < 16 && !stop; ++i) {
      p->Send(NET_CONNECT, 0, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
  });
  const Clock::time_point t0 = Clock::now();
  ReceiveMenuPad();
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  stop = true;
  prober.join();
  EXPECT_NEAR(seconds, 9.0, 0.5);
  EXPECT_EQ(gLinkUp, 0);
  EXPECT_EQ(gPadWords[1], 0);
  EXPECT_EQ(gPadWords[0], PAD_SHOT);
  const auto resends = FakePeer::Only(peer_.Drain(), NET_RESEND);
  EXPECT_GT(resends.size(), 9000 / 1000 * 5u);
  EXPECT_LE(resends.size(), 9000 / kMinResendWaitMs);
  for (const NetPacket& r : resends) EXPECT_EQ(r.copy, 1);
  EXPECT_GE(gNet.socket, 0);  // the socket stays open
}

// The peer still connecting after this machine linked (its one probe was
// lost on the way): each of its probes is answered with one, until a menu
// pad shows the peer has linked.
TEST_F(NetSelect, ProbesOfAPeerStillConnectingAreAnswered) {
  Connect(0);
  gSelect.frameCount = 3;
  peer_.Send(NET_CONNECT, 0, 0);
  peer_.Send(NET_CONNECT, 0, 0);
  peer_.Send(NET_MENU_PAD, PAD_UP, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ReceiveMenuPad();
  EXPECT_EQ(gPadWords[1], PAD_UP);
  EXPECT_EQ(FakePeer::Only(peer_.Drain(), NET_CONNECT).size(), 2u);
  gSelect.frameCount = 5;
  peer_.Send(NET_CONNECT, 0, 0);
  peer_.Send(NET_MENU_PAD, PAD_DOWN, 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ReceiveMenuPad();
  EXPECT_EQ(gPadWords[1], PAD_DOWN);
  EXPECT_TRUE(FakePeer::Only(peer_.Drain(), NET_CONNECT).empty());
}

TEST_F(NetSelect, AcceptedChoiceGoesToBattleWithTheLinkUp) {
  Connect(0);
  struct Case {
    i32 cursor0, cursor1, stageCursor;
    i32 char0, char1, colour1, stage;
  };
  for (const Case& c : {Case{102, 102, 4, 3, 3, 1, 4}, Case{100, 107, 12, 1, 8, 0, 3}}) {
    gSelect.state = SELECT_STATE_ACCEPTED;
    gSelect.cursor[0] = c.cursor0;
    gSelect.cursor[1] = c.cursor1;
    gSelect.stageCursor = c.stageCursor;
    gScene = SCENE_SELECT;
    ExitNetSelectScene();
    EXPECT_EQ(gScene, SCENE_VERSUS);
    EXPECT_EQ(gSceneInit, 1);
    EXPECT_EQ(gPlayers[0].charId, c.char0);
    EXPECT_EQ(gPlayers[1].charId, c.char1);
    EXPECT_EQ(gPlayers[0].colour, 0);
    EXPECT_EQ(gPlayers[1].colour, c.colour1);
    EXPECT_EQ(gStage, c.stage);
    EXPECT_EQ(gPlayback, 0);
    EXPECT_EQ(gLinkUp, 1);
    EXPECT_GE(gNet.socket, 0);
  }
}

TEST_F(NetSelect, SideOtherThanZeroOrOneCountsAsZero) {
  for (i32 side : {0, 1, 2, -1, 7}) {
    gLocalPlayer = side;
    EXPECT_EQ(LocalMenuSlot(), side == 1 ? 1 : 0);
  }
}

TEST_F(NetSelect, DrawingShowsLocksAndNotices) {
  RunSceneFrame();
  gTransition = TransitionState{};
  gSelect.state = SELECT_STATE_CONNECTING;
  auto notices = [](const std::vector<LunaDrawRecord>& log) {
    i32 connecting = 0, down = 0;
    for (const LunaDrawRecord& r : log) {
      if (r.picture != "select_face") continue;
      if (r.src.left == 0 && r.src.top == 400 && SameRect(r.dst, 475, 435, 625, 465)) ++connecting;
      if (r.src.left == 150 && r.src.top == 400 && SameRect(r.dst, 200, 225, 440, 255)) ++down;
    }
    return std::pair<i32, i32>{connecting, down};
  };
  EXPECT_EQ(notices(DrawLog(DrawNetSelectScene)), (std::pair<i32, i32>{1, 0}));

  // Fighters: player 1 on a locked fighter, player 2 on an open one, picked.
  gSelect.state = SELECT_STATE_FIGHTERS;
  gLinkUp = 1;
  gSystemData.characterOpen[1] = 0;
  gSelect.cursor[0] = 0;
  gSelect.cursor[1] = 103;
  LayoutCharacterWheel();
  for (i32 i = 0; i < 20; ++i) AdvanceSelectAnimation();
  gSelect.wheelTurn[0] = gSelect.wheelTurn[1] = 0.0f;
  auto log = DrawLog(DrawNetSelectScene);
  EXPECT_EQ(notices(log), (std::pair<i32, i32>{0, 0}));
  auto p1 = Named(log, "select_stand");  // ids 0..2: Mirela is id 1
  ASSERT_EQ(p1.size(), 2u);
  EXPECT_EQ(p1[1].colour & 0xFFFFFF, 0u);  // black silhouette
  auto p2 = Named(log, "select_stand2");   // Rosali, id 4
  ASSERT_EQ(p2.size(), 2u);
  EXPECT_EQ(p2[1].colour, 0xFFFFFFFFu);
  auto plates = Named(log, "name_plate");
  ASSERT_EQ(plates.size(), 2u);  // only player 2's shadow and plate
  EXPECT_EQ(plates[1].dst.left, 30);
  auto faces = Named(log, "select_face");
  ASSERT_GE(faces.size(), 24u);
  EXPECT_EQ(faces[0].colour & 0xFFFFFF, 0u);             // player 1's slot 0: locked, black
  EXPECT_EQ(faces[1].colour & 0xFFFFFF, 0xA0A0A0u);      // slot 1: Tova, open
  EXPECT_EQ(faces[12].colour & 0xFFFFFF, 0xFFFFFFu);     // player 2's slot 0, lit in state 10
  EXPECT_EQ(Named(log, "select_stagename").size(), 0u);  // no win counts yet

  // Win counts: two digits each once either count is above 0.
  gWinCount[0] = 7;
  gWinCount[1] = 150;
  log = DrawLog(DrawNetSelectScene);
  auto digits = Named(log, "select_stagename");
  ASSERT_EQ(digits.size(), 4u);
  EXPECT_EQ(digits[0].src.left, 256);
  EXPECT_EQ(digits[1].src.left, 256 + 25 * 7);
  EXPECT_EQ(digits[2].src.left, 256 + 25 * 9);
  EXPECT_EQ(digits[3].src.left, 256 + 25 * 9);
  EXPECT_TRUE(SameRect(digits[2].dst, 562, 373, 587, 408));

  // Stage: a locked stage is black, its name left out; link down shows the notice.
  gSelect.state = SELECT_STATE_STAGE;
  gSelect.stageCursor = 6;
  gSelect.stageTurn = 0.0f;
  gSystemData.stageOpen[6] = 0;
  gLinkUp = 0;
  log = DrawLog(DrawNetSelectScene);
  auto thumbs = Named(log, "select_stage");
  ASSERT_EQ(thumbs.size(), 5u);
  EXPECT_EQ(thumbs[2].colour, 0xFF000000u);
  EXPECT_EQ(thumbs[1].colour, 0x9BFFFFFFu);
  EXPECT_EQ(Named(log, "select_stagename").size(), 4u);  // the digits only
  EXPECT_EQ(notices(log), (std::pair<i32, i32>{0, 1}));

  // Accepted with the link up: the connecting notice over the fade-out.
  gSelect.state = SELECT_STATE_ACCEPTED;
  gLinkUp = 1;
  StartTransition(TRANSITION_FADE_OUT);
  log = DrawLog(DrawNetSelectScene);
  EXPECT_EQ(notices(log), (std::pair<i32, i32>{1, 0}));
  EXPECT_EQ(log.back().op == LunaDrawRecord::DRAW ? log.back().picture : std::string(), "select_face");
  gTransition = TransitionState{};
}

// Last: the quit stays requested for the rest of this program.
TEST_F(NetSelect, EscapeEndsAFailingExchangeAtOnce) {
  Connect(0);
  gSelect.frameCount = 3;
  LunaRequestQuit();
  const Clock::time_point t0 = Clock::now();
  ReceiveMenuPad();
  EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(500));
  EXPECT_EQ(gPadWords[1], 0);
}

}  // namespace
