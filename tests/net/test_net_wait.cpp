// The one wait for a peer's datagram that the battle exchange and the network
// select share: what ends it, and in which order the causes count.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/datafiles.h"
#include "core/net.h"
#include "kit/kit_internal.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char kLocal[] = "127.0.0.1";
const char kPeer[] = "127.0.0.2";
const char kStranger[] = "127.0.0.3";

// 52000..53999: apart from the ranges the other network tests take.
u16 TestPort() { return static_cast<u16>(52000 + getpid() % 2000); }

long long MillisSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A plain socket standing for the peer or a stranger; sends to the game.
struct Sender {
  int fd = -1;
  explicit Sender(const char* ip) {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(TestPort());
    inet_pton(AF_INET, ip, &a.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd);
      fd = -1;
    }
  }
  ~Sender() {
    if (fd >= 0) close(fd);
  }
  void Send(const NetPacket& packet) const {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(TestPort());
    inet_pton(AF_INET, kLocal, &to.sin_addr);
    sendto(fd, &packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
};

class NetWait : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    char pattern[] = "/tmp/velkyra-netwait-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
    SetDefaultConfig(&gConfig);
    strcpy(gConfig.peerHost, kPeer);
    gConfig.port = TestPort();
    setenv("VELKYRA_NET_BIND", kLocal, 1);
    // A running kit with no window, at home in the test's folder: the quit
    // flag starts clear.
    setenv("VELKYRA_HOME", dir_.c_str(), 1);
    setenv("VELKYRA_VIDEO", "null", 1);
    setenv("VELKYRA_AUDIO", "null", 1);
    ASSERT_TRUE(LunaStartForTests());
  }
  void TearDown() override {
    CloseNetSession();
    LunaShutdownForTests();
    unsetenv("VELKYRA_NET_BIND");
    unsetenv("VELKYRA_HOME");
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static Clock::time_point In(int ms) { return Clock::now() + std::chrono::milliseconds(ms); }
  fs::path old_, dir_;
};

TEST_F(NetWait, ThePeersDatagramEndsTheWaitAndStrangersDoNot) {
  Sender peer(kPeer);
  Sender stranger(kStranger);
  ASSERT_GE(peer.fd, 0);
  ASSERT_GE(stranger.fd, 0);
  OpenNetSession();

  stranger.Send(NetPacket{7, 7, 7});
  peer.Send(NetPacket{12, 0x0123, 0x0123});
  NetPacket got{};
  EXPECT_EQ(WaitNetPacket(&got, In(2000)), NET_WAIT_PACKET);
  EXPECT_EQ(got.frame, 12);
  EXPECT_EQ(got.word, 0x0123);
  EXPECT_EQ(got.copy, 0x0123);

  // A stranger alone neither ends the wait nor lengthens it.
  stranger.Send(NetPacket{8, 8, 8});
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(WaitNetPacket(&got, In(300)), NET_WAIT_TIMEOUT);
  const long long elapsed = MillisSince(start);
  EXPECT_GE(elapsed, 300);
  EXPECT_LT(elapsed, 1000);
}

TEST_F(NetWait, ADatagramArrivingDuringTheWaitEndsIt) {
  Sender peer(kPeer);
  ASSERT_GE(peer.fd, 0);
  OpenNetSession();
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    peer.Send(NetPacket{NET_READY, 0, 0});
  });
  NetPacket got{};
  const NetWaitResult result = WaitNetPacket(&got, In(3000));
  later.join();
  EXPECT_EQ(result, NET_WAIT_PACKET);
  EXPECT_EQ(got.frame, NET_READY);
}

TEST_F(NetWait, DeadlinesEndTheWaitWithOrWithoutASocket) {
  struct Case {
    bool open;     // a session with a socket, or none
    int deadline;  // ms from now; <= 0 has passed already
  };
  const Case cases[] = {{true, 250}, {false, 250}, {true, 0}, {false, -50}};
  for (const Case& c : cases) {
    if (c.open) OpenNetSession();
    ASSERT_EQ(gNet.socket >= 0, c.open);
    NetPacket got{};
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(WaitNetPacket(&got, In(c.deadline)), NET_WAIT_TIMEOUT) << c.open << " " << c.deadline;
    const long long elapsed = MillisSince(start);
    EXPECT_GE(elapsed, c.deadline > 0 ? c.deadline : 0) << c.open << " " << c.deadline;
    EXPECT_LT(elapsed, (c.deadline > 0 ? c.deadline : 0) + 700) << c.open << " " << c.deadline;
    CloseNetSession();
  }
}

TEST_F(NetWait, AQuitEndsTheWaitBeforeAnythingElseCounts) {
  Sender peer(kPeer);
  ASSERT_GE(peer.fd, 0);
  OpenNetSession();
  peer.Send(NetPacket{3, 3, 3});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  LunaRequestQuit();
  NetPacket got{};
  // Neither the waiting datagram nor the passed deadline wins over the quit.
  EXPECT_EQ(WaitNetPacket(&got, In(2000)), NET_WAIT_QUIT);
  EXPECT_EQ(WaitNetPacket(&got, In(-10)), NET_WAIT_QUIT);
}

}  // namespace
