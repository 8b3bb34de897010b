#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/datafiles.h"
#include "core/net.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The game binds 127.0.0.1 (VELKYRA_NET_BIND) and talks to a peer on
// 127.0.0.2, both on the same port, as two machines would.
const char kLocal[] = "127.0.0.1";
const char kPeer[] = "127.0.0.2";

// Even ports: a test also uses the port above its own.
// 20000..29999: apart from the ranges the other network tests take.
u16 TestPort() { return static_cast<u16>(20000 + getpid() % 5000 * 2); }

std::string ReadText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

long long MillisSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

sockaddr_in Address(const char* ip, u16 port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, ip, &a.sin_addr);
  return a;
}

// A plain socket standing for the peer machine or a stranger.
struct RawSocket {
  int fd = -1;
  RawSocket(const char* ip, u16 port) {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = Address(ip, port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd);
      fd = -1;
    }
  }
  ~RawSocket() {
    if (fd >= 0) close(fd);
  }
  void SendToGame(const std::vector<u8>& bytes) const {
    sockaddr_in to = Address(kLocal, TestPort());
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  // One datagram, or empty after a second.
  std::vector<u8> Receive() const {
    timeval tv{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    u8 buffer[64];
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    return n < 0 ? std::vector<u8>() : std::vector<u8>(buffer, buffer + n);
  }
};

std::set<std::string> OpenDescriptors() {
  std::set<std::string> fds;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) fds.insert(e.path().filename().string());
  return fds;
}

class Net : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    char pattern[] = "/tmp/velkyra-net-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
    SetDefaultConfig(&gConfig);
    strcpy(gConfig.peerHost, kPeer);
    gConfig.port = TestPort();
    setenv("VELKYRA_NET_BIND", kLocal, 1);
  }
  void TearDown() override {
    CloseNetSession();
    unsetenv("VELKYRA_NET_BIND");
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  fs::path old_, dir_;
};

TEST_F(Net, PacketsTravelAsSixLittleEndianBytes) {
  RawSocket peer(kPeer, TestPort());
  ASSERT_GE(peer.fd, 0);
  OpenNetSession();
  EXPECT_EQ(gLinkUp, 0);

  NetPacket input{300, 0xBEEF, 0xBEEF};
  EXPECT_TRUE(SendNetPacket(&input, 6));
  EXPECT_EQ(peer.Receive(), (std::vector<u8>{0x2C, 0x01, 0xEF, 0xBE, 0xEF, 0xBE}));
  NetPacket connect{NET_CONNECT, 0, 0};
  EXPECT_TRUE(SendNetPacket(&connect, 6));
  EXPECT_EQ(peer.Receive(), (std::vector<u8>{0xF7, 0xFF, 0, 0, 0, 0}));

  peer.SendToGame({0xD8, 0xFF, 0x07, 0x00, 0x55, 0x66});
  NetPacket got;
  ASSERT_TRUE(ReceiveNetPacket(&got, 6, 1));
  EXPECT_EQ(got.frame, NET_RESEND);
  EXPECT_EQ(got.word, 7);
  EXPECT_EQ(got.copy, 0x6655);

  peer.SendToGame({0xF3, 0xFF, 0, 0, 0, 0});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(PollNetPacket(&got, 6, 1));
  EXPECT_EQ(got.frame, NET_READY);

  // A short datagram fills what it has; the rest stays zero.
  peer.SendToGame({0x05, 0x00, 0x10, 0x00});
  memset(&got, 0xAA, sizeof got);
  ASSERT_TRUE(ReceiveNetPacket(&got, 6, 1));
  EXPECT_EQ(got.frame, 5);
  EXPECT_EQ(got.word, 0x10);
  EXPECT_EQ(got.copy, 0);
}

// Only the peer's address counts, from one source port (see the test
// below); over-long datagrams are no packets.
TEST_F(Net, DatagramsFromStrangersOrTooLongAreDropped) {
  RawSocket peer(kPeer, TestPort());
  RawSocket otherHost("127.0.0.3", TestPort());
  ASSERT_GE(peer.fd, 0);
  ASSERT_GE(otherHost.fd, 0);
  OpenNetSession();

  otherHost.SendToGame({1, 0, 1, 0, 1, 0});
  peer.SendToGame({3, 0, 3, 0, 3, 0, 3, 0});
  peer.SendToGame({2, 0, 2, 0, 2, 0});
  peer.SendToGame({4, 0, 4, 0, 4, 0});
  NetPacket got;
  ASSERT_TRUE(ReceiveNetPacket(&got, 6, 1));
  EXPECT_EQ(got.frame, 2);
  EXPECT_EQ(got.word, 2);
  ASSERT_TRUE(ReceiveNetPacket(&got, 6, 1));
  EXPECT_EQ(got.frame, 4);
  EXPECT_EQ(got.word, 4);

  // Poll reads a stranger's datagram, drops it and reports nothing.
  otherHost.SendToGame({0xF3, 0xFF, 0, 0, 0, 0});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  memset(&got, 0xAA, sizeof got);
  EXPECT_FALSE(PollNetPacket(&got, 6, 1));
  EXPECT_EQ(got.frame, 0);
  EXPECT_EQ(got.word, 0);
  EXPECT_EQ(got.copy, 0);
  EXPECT_FALSE(PollNetPacket(&got, 6, 1));  // and it is gone
}

// The peer's words come from the source port of its first valid datagram
// (one too long or from elsewhere does not count): another port on the
// peer's address is not heard beside it, whatever way the datagrams are
// waited for. Once the port has been silent for the longest resend wait,
// the peer behind address translation was given a new one, and that counts
// from then on.
TEST_F(Net, WordsComeFromOnePortAtATime) {
  RawSocket first(kPeer, TestPort());
  RawSocket second(kPeer, static_cast<u16>(TestPort() + 1));
  ASSERT_GE(first.fd, 0);
  ASSERT_GE(second.fd, 0);
  OpenNetSession();
  gLinkUp = 1;
  NetPacket got;
  second.SendToGame({9, 0, 9, 0, 9, 0, 9, 0});
  first.SendToGame({1, 0, 1, 0, 1, 0});
  second.SendToGame({2, 0, 2, 0, 2, 0});
  first.SendToGame({3, 0, 3, 0, 3, 0});
  ASSERT_TRUE(ReceiveNetPacket(&got, 6, 1));
  EXPECT_EQ(got.frame, 1);
  ASSERT_TRUE(ReceiveNetPacket(&got, 6, 1));
  EXPECT_EQ(got.frame, 3) << "the second port is not heard";
  second.SendToGame({4, 0, 4, 0, 4, 0});
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(PollNetPacket(&got, 6, 1));

  // Silent for less than the wait: still the first port's link.
  std::this_thread::sleep_for(std::chrono::milliseconds(kPeerPortSilenceMs / 4));
  second.SendToGame({6, 0, 6, 0, 6, 0});
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(PollNetPacket(&got, 6, 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(kPeerPortSilenceMs));
  second.SendToGame({7, 0, 7, 0, 7, 0});
  first.SendToGame({8, 0, 8, 0, 8, 0});
  ASSERT_TRUE(ReceiveNetPacket(&got, 6, 1));
  EXPECT_EQ(got.frame, 7) << "the new port after the silence";
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(PollNetPacket(&got, 6, 1)) << "and the old one no longer";

  // A new session listens for its peer's first datagram afresh.
  OpenNetSession();
  first.SendToGame({10, 0, 10, 0, 10, 0});
  ASSERT_TRUE(ReceiveNetPacket(&got, 6, 1));
  EXPECT_EQ(got.frame, 10);
  CloseNetSession();
}

// The default settings on one machine (peer localhost, the same port): the
// game's own datagrams come back from the peer's address and must not count
// as the peer's, whether the socket is bound to any address or to the
// peer's. A real peer there on another port still counts.
TEST_F(Net, OwnDatagramsAreNeverThePeers) {
  const struct {
    const char* bind;
    const char* peer;
  } cases[] = {{nullptr, "localhost"}, {nullptr, "127.0.0.1"}, {kLocal, kLocal}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bind ? c.bind : "any") + " to " + c.peer);
    if (c.bind)
      setenv("VELKYRA_NET_BIND", c.bind, 1);
    else
      unsetenv("VELKYRA_NET_BIND");
    strcpy(gConfig.peerHost, c.peer);
    OpenNetSession();
    ASSERT_GE(gNet.socket, 0);
    NetPacket own{NET_CONNECT, 0, 0};
    SendNetPacket(&own, 6);
    NetPacket got;
    EXPECT_FALSE(ReceiveNetPacket(&got, 6, 1));
    SendNetPacket(&own, 6);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(PollNetPacket(&got, 6, 1));
    RawSocket other(kLocal, static_cast<u16>(TestPort() + 1));
    ASSERT_GE(other.fd, 0);
    other.SendToGame({0xF7, 0xFF, 0, 0, 0, 0});
    ASSERT_TRUE(ReceiveNetPacket(&got, 6, 1));
    EXPECT_EQ(got.frame, NET_CONNECT);
    CloseNetSession();
  }
}

TEST_F(Net, PollWithNothingWaitingReturnsAtOnce) {
  OpenNetSession();
  gLinkUp = 1;
  NetPacket got;
  memset(&got, 0xAA, sizeof got);
  Clock::time_point start = Clock::now();
  EXPECT_FALSE(PollNetPacket(&got, 6, 1));
  EXPECT_LT(MillisSince(start), 200);
  EXPECT_EQ(gLinkUp, 1);
  EXPECT_EQ(got.frame, 0);
  EXPECT_EQ(got.word, 0);
}

// An empty datagram must not hide the datagrams queued behind it.
TEST_F(Net, AnEmptyDatagramDoesNotBlockThePendingCheck) {
  RawSocket peer(kPeer, TestPort());
  OpenNetSession();
  peer.SendToGame({});
  peer.SendToGame({0xF7, 0xFF, 0, 0, 0, 0});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  NetPacket got{};
  bool connected = false;
  for (int i = 0; i < 3 && !connected; ++i) connected = PollNetPacket(&got, 6, 1) && got.frame == NET_CONNECT;
  EXPECT_TRUE(connected);
}

TEST_F(Net, ReceiveTimeOutHoldsItsLengthDespiteStrangers) {
  RawSocket stranger("127.0.0.3", TestPort());
  OpenNetSession();
  std::atomic<bool> stop{false};
  // A datagram every 150 ms that must neither end nor lengthen the wait.
  std::thread noise([&] {
    while (!stop) {
      stranger.SendToGame({9, 0, 9, 0, 9, 0});
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
  });
  NetPacket got;
  memset(&got, 0xAA, sizeof got);
  Clock::time_point start = Clock::now();
  bool received = ReceiveNetPacket(&got, 6, 1);
  long long elapsed = MillisSince(start);
  stop = true;
  noise.join();
  EXPECT_FALSE(received);
  EXPECT_GE(elapsed, 1000);
  EXPECT_LT(elapsed, 1600);
  EXPECT_EQ(got.frame, 0);
  EXPECT_EQ(got.word, 0);
  EXPECT_EQ(got.copy, 0);
}

TEST_F(Net, PollTimeOutLowersAndTearsDownTheLink) {
  OpenNetSession();
  gNet.pollTimeout = timeval{1, 0};  // the real 10 s would only slow the test
  gLinkUp = 1;
  NetPacket got;
  Clock::time_point start = Clock::now();
  EXPECT_FALSE(PollNetPacket(&got, 6, 0));
  long long elapsed = MillisSince(start);
  EXPECT_GE(elapsed, 1000);
  EXPECT_LT(elapsed, 2500);
  EXPECT_EQ(gLinkUp, 0);
  EXPECT_EQ(gNetLog, nullptr);
  EXPECT_EQ(ReadText("NetLog.txt"),
            "[Success]:WSAStartup\n[Situation]:Begin Cleanup\n[Success]:closesocket,WSACleanup\n");
}

TEST_F(Net, LogHoldsTheLinesInOrderAndASecondCloseWritesNothing) {
  CloseNetSession();  // nothing open: harmless
  EXPECT_FALSE(fs::exists("NetLog.txt"));
  OpenNetSession();
  EXPECT_EQ(ReadText("NetLog.txt"), "[Success]:WSAStartup\n");
  WriteNetLog("[Success]:Connect\n");
  WriteNetLog("[Situation]:Wait for\n");
  std::set<std::string> before = OpenDescriptors();
  CloseNetSession();
  const std::string closed =
      "[Success]:WSAStartup\n[Success]:Connect\n[Situation]:Wait for\n"
      "[Situation]:Begin Cleanup\n[Success]:closesocket,WSACleanup\n";
  EXPECT_EQ(ReadText("NetLog.txt"), closed);
  std::set<std::string> after = OpenDescriptors();
  EXPECT_EQ(before.size() - after.size(), 2u);  // the socket and the log
  CloseNetSession();
  WriteNetLog("[Success]:Scrap needless packet\n");
  EXPECT_EQ(ReadText("NetLog.txt"), closed);
  EXPECT_EQ(OpenDescriptors(), after);  // the second close closed nobody's descriptor
}

TEST_F(Net, OpeningAgainStartsAFreshLogAndRebindsThePort) {
  OpenNetSession();
  WriteNetLog("[Success]:Connect\n");
  OpenNetSession();  // without a close in between
  EXPECT_EQ(ReadText("NetLog.txt"), "[Success]:WSAStartup\n");
  CloseNetSession();
  OpenNetSession();
  EXPECT_EQ(ReadText("NetLog.txt"), "[Success]:WSAStartup\n");
  RawSocket peer(kPeer, TestPort());
  peer.SendToGame({1, 0, 2, 0, 2, 0});
  NetPacket got;
  ASSERT_TRUE(ReceiveNetPacket(&got, 6, 1));
  EXPECT_EQ(got.word, 2);
}

TEST_F(Net, SettingsCopiedWhenTheLinkOpens) {
  struct Case {
    u8 longDelay;
    u32 localPlayer;
    i32 delay, player;
  } cases[] = {{0, 0, 2, 0}, {1, 1, 3, 1}, {7, 2, 3, 0}};
  for (const Case& c : cases) {
    gConfig.longDelay = c.longDelay;
    gConfig.localPlayer = c.localPlayer;
    gLinkUp = 1;
    OpenNetSession();
    EXPECT_EQ(gInputDelay, c.delay);
    EXPECT_EQ(gLocalPlayer, c.player);
    EXPECT_EQ(gLinkUp, 0);
    CloseNetSession();
  }
}

TEST_F(Net, PeerHostByNameOrDottedText) {
  strcpy(gConfig.peerHost, "localhost");
  OpenNetSession();
  char text[32];
  inet_ntop(AF_INET, &gNet.peerAddress.sin_addr, text, sizeof text);
  EXPECT_STREQ(text, "127.0.0.1");
  EXPECT_EQ(ntohs(gNet.peerAddress.sin_port), TestPort());
  CloseNetSession();
  strcpy(gConfig.peerHost, "127.0.0.2");
  OpenNetSession();
  inet_ntop(AF_INET, &gNet.peerAddress.sin_addr, text, sizeof text);
  EXPECT_STREQ(text, "127.0.0.2");
}

// A port taken by someone else or a peer that cannot be found: logged, and
// the link stays down with every operation harmless.
TEST_F(Net, FailedBindOrLookUpLeavesTheLinkDown) {
  {
    RawSocket squatter(kLocal, TestPort());
    ASSERT_GE(squatter.fd, 0);
    OpenNetSession();
    EXPECT_EQ(ReadText("NetLog.txt"), "[Success]:WSAStartup\n[Situation]:Bind failed\n");
    NetPacket packet{NET_CONNECT, 0, 0};
    EXPECT_TRUE(SendNetPacket(&packet, 6));
    EXPECT_FALSE(PollNetPacket(&packet, 6, 1));
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(ReceiveNetPacket(&packet, 6, 1));
    EXPECT_GE(MillisSince(start), 1000);
    EXPECT_EQ(gLinkUp, 0);
    CloseNetSession();
    EXPECT_EQ(ReadText("NetLog.txt"),
              "[Success]:WSAStartup\n[Situation]:Bind failed\n"
              "[Situation]:Begin Cleanup\n[Success]:closesocket,WSACleanup\n");
  }
  gConfig.peerHost[0] = 0;
  OpenNetSession();
  EXPECT_EQ(ReadText("NetLog.txt"), "[Success]:WSAStartup\n[Situation]:Unknown peer host\n");
  NetPacket packet{NET_CONNECT, 0, 0};
  EXPECT_TRUE(SendNetPacket(&packet, 6));
  EXPECT_FALSE(PollNetPacket(&packet, 6, 1));
  EXPECT_EQ(gLinkUp, 0);
}

// Two game sessions, the second in a child process bound to the peer address
// with its own program folder: a probe goes out and the answer comes back.
TEST_F(Net, TwoSessionsExchangeOverLoopback) {
  fs::path childDir = dir_ / "peer";
  fs::create_directory(childDir);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    fs::current_path(childDir);
    setenv("VELKYRA_NET_BIND", kPeer, 1);
    strcpy(gConfig.peerHost, kLocal);
    OpenNetSession();
    NetPacket got;
    bool ok = ReceiveNetPacket(&got, 6, 5) && got.frame == 12 && got.word == 0x21 && got.copy == 0x21;
    NetPacket answer{12, static_cast<u16>(got.word + 1), static_cast<u16>(got.word + 1)};
    for (int i = 0; i < 20; ++i) {
      SendNetPacket(&answer, 6);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    CloseNetSession();
    _exit(ok ? 0 : 1);
  }
  OpenNetSession();
  NetPacket probe{12, 0x21, 0x21};
  NetPacket got{};
  bool answered = false;
  Clock::time_point start = Clock::now();
  while (!answered && MillisSince(start) < 5000) {
    SendNetPacket(&probe, 6);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    answered = PollNetPacket(&got, 6, 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(answered);
  EXPECT_EQ(got.frame, 12);
  EXPECT_EQ(got.word, 0x22);
  EXPECT_EQ(got.copy, 0x22);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadText((childDir / "NetLog.txt").c_str()),
            "[Success]:WSAStartup\n[Situation]:Begin Cleanup\n[Success]:closesocket,WSACleanup\n");
}

}  // namespace
