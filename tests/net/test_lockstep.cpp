// Network lockstep between two processes over loopback UDP, through a relay
// that bends the traffic: peer A binds 127.0.0.1, peer B 127.0.0.2, the relay
// 127.0.0.3, all on one port; each peer names the relay as its peer host.
// Test labels: long wallclock
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/child_process.h"
#include "tests/free_port.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

const int kNetResend = -40, kNetBroken = -50;

struct FrameLine {
  int frame;
  unsigned word[2];
  std::string hash;
  int linkUp;
  int sample;
};

struct RelayLine {
  long ms;
  std::string dir;
  int frame;
  unsigned word, copy;
  std::string fate;
};

using child_process::Spawn;
using child_process::WaitFor;

std::vector<FrameLine> ReadFrames(const fs::path& path) {
  std::vector<FrameLine> lines;
  std::ifstream in(path);
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream s(text);
    FrameLine l{};
    if (s >> l.frame >> l.word[0] >> l.word[1] >> l.hash >> l.linkUp >> l.sample) lines.push_back(l);
  }
  return lines;
}

std::vector<RelayLine> ReadRelay(const fs::path& path) {
  std::vector<RelayLine> lines;
  std::ifstream in(path);
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream s(text);
    RelayLine l{};
    if (s >> l.ms >> l.dir >> l.frame >> l.word >> l.copy >> l.fate) lines.push_back(l);
  }
  return lines;
}

int CountRelay(const std::vector<RelayLine>& log, const std::string& dir, int frame, int word = -1) {
  int n = 0;
  for (const RelayLine& l : log)
    if (l.dir == dir && l.frame == frame && (word < 0 || static_cast<int>(l.word) == word)) ++n;
  return n;
}

struct Condition {
  const char* name;
  int slotA;  // the slot peer A plays
  int longDelay;
  int frames;
  std::vector<std::string> rules;
  bool paced = false;      // at the frame rate, as played (else as fast as the link goes)
  bool asksAgain = false;  // a packet comes later than the resend wait
};

void PrintTo(const Condition& c, std::ostream* os) { *os << c.name; }

struct NetRun {
  int statusA = -1, statusB = -1;
  std::vector<FrameLine> a, b;
  std::vector<FrameLine> replayA, replayB;  // the saved replays played back
  std::vector<RelayLine> relay;
  double seconds = 0;
  long battleMs[2] = {-1, -1};  // each peer's battle, first frame to last
  int delay = 2;
  fs::path dir;
};

// The files stay for a look when the test failed.
void Tidy(const NetRun& run) {
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}


NetRun RunNetBattle(const Condition& c) {
  const std::string bin = VELKYRA_BIN_DIR;
  fs::path dir = fs::temp_directory_path() / ("velkyra-lockstep-" + std::to_string(getpid()) + "-" + c.name);
  fs::remove_all(dir);
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  const int port = free_port::FreeUdpPort();
  const std::string p = std::to_string(port);

  std::vector<std::string> relayArgs = {bin + "/net_relay",
                                        "--listen",
                                        "127.0.0.3",
                                        "--a",
                                        "127.0.0.1",
                                        "--b",
                                        "127.0.0.2",
                                        "--port",
                                        p,
                                        "--seconds",
                                        "45",
                                        "--log",
                                        (dir / "relay.txt").string()};
  for (const std::string& r : c.rules) {
    relayArgs.push_back("--rule");
    relayArgs.push_back(r);
  }
  pid_t relay = Spawn(relayArgs, {}, dir / "relay-out.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));

  auto peer = [&](const char* side, const char* bind, int slot, int seed) {
    std::vector<std::string> args = {bin + "/net_peer",
                                     "--port",
                                     p,
                                     "--peer",
                                     "127.0.0.3",
                                     "--slot",
                                     std::to_string(slot),
                                     "--long-delay",
                                     std::to_string(c.longDelay),
                                     "--frames",
                                     std::to_string(c.frames),
                                     "--seed",
                                     std::to_string(seed),
                                     "--out",
                                     (dir / side / "frames.txt").string(),
                                     "--replay",
                                     "peer.rpl"};
    std::vector<std::string> env = {std::string("VELKYRA_NET_BIND=") + bind,
                                    "VELKYRA_HOME=" + (dir / side).string(),
                                    "VELKYRA_VIDEO=null",
                                    "VELKYRA_AUDIO=null",
                                    c.paced ? "VELKYRA_FAST=0" : "VELKYRA_FAST=1",
                                    "SDL_AUDIODRIVER=dummy"};
    return Spawn(args, env, dir / side / "out.txt");
  };
  NetRun run;
  run.dir = dir;
  run.delay = c.longDelay ? 3 : 2;
  Clock::time_point start = Clock::now();
  pid_t a = peer("a", "127.0.0.1", c.slotA, 11);
  // B comes later, so A's ready packets are already queued when B starts.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  pid_t b = peer("b", "127.0.0.2", 1 - c.slotA, 22);
  Clock::time_point deadline = start + std::chrono::seconds(45);
  run.statusA = WaitFor(a, deadline);
  run.statusB = WaitFor(b, deadline);
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  kill(relay, SIGTERM);
  WaitFor(relay, Clock::now() + std::chrono::seconds(5));

  run.a = ReadFrames(dir / "a" / "frames.txt");
  run.b = ReadFrames(dir / "b" / "frames.txt");
  run.relay = ReadRelay(dir / "relay.txt");
  for (int side = 0; side < 2; ++side) {
    std::ifstream out(dir / (side == 0 ? "a" : "b") / "out.txt");
    std::string word;
    while (out >> word)
      if (word == "battle_ms") out >> run.battleMs[side];
  }
  for (const char* side : {"a", "b"}) {
    std::vector<std::string> args = {bin + "/net_peer",
                                     "--playback",
                                     "peer.rpl",
                                     "--frames",
                                     std::to_string(c.frames),
                                     "--out",
                                     (dir / side / "playback.txt").string()};
    std::vector<std::string> env = {"VELKYRA_HOME=" + (dir / side).string(), "VELKYRA_VIDEO=null", "VELKYRA_AUDIO=null",
                                    "VELKYRA_FAST=1", "SDL_AUDIODRIVER=dummy"};
    pid_t pb = Spawn(args, env, dir / side / "playback-out.txt");
    WaitFor(pb, Clock::now() + std::chrono::seconds(20));
    (side[0] == 'a' ? run.replayA : run.replayB) = ReadFrames(dir / side / "playback.txt");
  }
  return run;
}

// Both machines and both replays went through the same battle frame by frame.
void ExpectSameBattle(const NetRun& run, int frames) {
  ASSERT_EQ(run.statusA, 0);
  ASSERT_EQ(run.statusB, 0);
  ASSERT_EQ(run.a.size(), static_cast<size_t>(frames));
  ASSERT_EQ(run.b.size(), static_cast<size_t>(frames));
  ASSERT_EQ(run.replayA.size(), static_cast<size_t>(frames));
  ASSERT_EQ(run.replayB.size(), static_cast<size_t>(frames));
  int mismatches = 0;
  for (int f = 0; f < frames && mismatches < 5; ++f) {
    const FrameLine &a = run.a[f], &b = run.b[f];
    bool same = a.hash == b.hash && a.word[0] == b.word[0] && a.word[1] == b.word[1] && run.replayA[f].hash == a.hash &&
                run.replayB[f].hash == b.hash && run.replayA[f].word[0] == a.word[0] &&
                run.replayA[f].word[1] == a.word[1];
    if (!same) {
      ++mismatches;
      ADD_FAILURE() << "frame " << f << ": A " << a.word[0] << " " << a.word[1] << " " << a.hash << ", B " << b.word[0]
                    << " " << b.word[1] << " " << b.hash << ", replay A " << run.replayA[f].hash << ", replay B "
                    << run.replayB[f].hash;
    }
  }
  EXPECT_EQ(run.a.back().linkUp, 1);
  EXPECT_EQ(run.b.back().linkUp, 1);
}

// The word a machine samples at s applies from s + D - 1 for D frames, on
// both machines (checked once the countdown no longer masks it).
void ExpectApplyFrames(const NetRun& run, int slotA) {
  const int d = run.delay;
  int checked = 0;
  for (int side = 0; side < 2; ++side) {
    const std::vector<FrameLine>& own = side == 0 ? run.a : run.b;
    const int slot = side == 0 ? slotA : 1 - slotA;
    for (const FrameLine& l : own) {
      if (l.sample < 0 || l.frame < 200) continue;
      ASSERT_EQ(l.frame % d, 0) << "sampled off the schedule";
      for (int f = l.frame + d - 1; f <= l.frame + 2 * d - 2 && f < static_cast<int>(own.size()); ++f) {
        EXPECT_EQ(run.a[f].word[slot], static_cast<unsigned>(l.sample)) << "frame " << f;
        EXPECT_EQ(run.b[f].word[slot], static_cast<unsigned>(l.sample)) << "frame " << f;
        ++checked;
      }
      // The frame before still holds the older word on both machines.
      EXPECT_EQ(run.a[l.frame + d - 2].word[slot], run.a[l.frame - 1].word[slot]);
    }
  }
  EXPECT_GT(checked, 100);
}

int ControlPackets(const NetRun& run, int code) {
  return CountRelay(run.relay, "a2b", code) + CountRelay(run.relay, "b2a", code);
}

class Lockstep : public ::testing::TestWithParam<Condition> {};

// Undisturbed links, delay 2 and 3, both slot choices: the same battle on
// both machines and in both replays, hardly a resend asked for and none at
// the start (so the ready handshake costs no stall) unless a packet is held
// past the resend wait, words applied on schedule.
TEST_P(Lockstep, SameBattleOnBothMachines) {
  const Condition& c = GetParam();
  NetRun run = RunNetBattle(c);
  ExpectSameBattle(run, c.frames);
  ExpectApplyFrames(run, c.slotA);
  if (c.asksAgain) {
    // Each request is answered; the answer overtakes the held packet,
    // which comes later as a stale one (or after the battle's end).
    const int requests = CountRelay(run.relay, "b2a", kNetResend, 230);
    EXPECT_GE(requests, 1);
    EXPECT_GE(CountRelay(run.relay, "a2b", 230), 1 + requests);
  } else {
    // None at the start (the handshake costs no stall); a machine that
    // stalls past the resend wait under load may ask now and then.
    int early = 0;
    for (const RelayLine& l : run.relay)
      if (l.frame == kNetResend && l.word < 8) ++early;
    EXPECT_EQ(early, 0);
    EXPECT_LE(ControlPackets(run, kNetResend), 3);
  }
  EXPECT_EQ(ControlPackets(run, kNetBroken), 0);
  EXPECT_LT(run.seconds, 8.0);
  Tidy(run);
}

INSTANTIATE_TEST_SUITE_P(Clean, Lockstep,
                         ::testing::Values(Condition{"d2_a0", 0, 0, 320, {}}, Condition{"d2_a1", 1, 0, 320, {}},
                                           Condition{"d3_a0", 0, 1, 320, {}}, Condition{"d3_a1", 1, 1, 320, {}},
                                           // Duplicates, a reordered pair (the later packet waits
                                           // in the early list), a packet 300 ms late.
                                           Condition{"dup", 0, 0, 320, {"both:dup:all"}},
                                           Condition{"reorder", 1, 1, 320, {"a2b:reorder:240", "b2a:reorder:231"}},
                                           Condition{"delay", 0, 0, 320, {"a2b:delay:230:300"}, false, true},
                                           // Forged input for the frame awaited, from another address.
                                           Condition{"stray", 0, 0, 320, {"b2a:stray:220", "a2b:stray:230"}}),
                         [](const ::testing::TestParamInfo<Condition>& i) { return std::string(i.param.name); });

// A lost input packet costs the waiting machine a short wait, far below a
// second, then its request is answered from the peer's record; each request
// made meanwhile is answered.
TEST(LockstepFaults, DroppedPacketIsAnsweredByResend) {
  for (int longDelay : {0, 1}) {
    SCOPED_TRACE(longDelay);
    const int lost = longDelay ? 249 : 250;
    Condition c{longDelay ? "drop_d3" : "drop_d2", 0, longDelay, 320, {"a2b:drop:" + std::to_string(lost)}};
    NetRun run = RunNetBattle(c);
    ExpectSameBattle(run, c.frames);
    const int requests = CountRelay(run.relay, "b2a", kNetResend, lost);
    EXPECT_GE(requests, 1);
    EXPECT_EQ(CountRelay(run.relay, "a2b", lost), 1 + requests);  // the original and the answers
    EXPECT_EQ(ControlPackets(run, kNetBroken), 0);
    // The first request follows the loss by the resend wait; the answer
    // follows the request.
    long dropped = -1, requested = -1, answered = -1;
    for (const RelayLine& l : run.relay) {
      if (l.dir == "a2b" && l.frame == lost && l.fate == "dropped") dropped = l.ms;
      if (requested < 0 && l.dir == "b2a" && l.frame == kNetResend && static_cast<int>(l.word) == lost)
        requested = l.ms;
      if (answered < 0 && l.dir == "a2b" && l.frame == lost && l.fate == "passed") answered = l.ms;
    }
    EXPECT_GE(answered, requested);
    EXPECT_GE(requested - dropped, 20);
    EXPECT_LT(answered - dropped, 500);
    Tidy(run);
  }
}

// Random loss of every kind of datagram, both ways, at the frame rate: at
// 5 % the battle takes at most half as long again as without loss, at 20 %
// the link holds; both machines and both replays in step on every frame.
TEST(LockstepFaults, LossyLinksHoldAndCostLittle) {
  Condition clean{"paced_clean", 0, 0, 360, {}, true};
  NetRun base = RunNetBattle(clean);
  ExpectSameBattle(base, clean.frames);
  Tidy(base);
  for (int percent : {5, 20}) {
    SCOPED_TRACE(percent);
    Condition c{percent == 5 ? "loss5" : "loss20", 1, 0, 360, {"both:lose:all:" + std::to_string(percent)}, true};
    NetRun run = RunNetBattle(c);
    ExpectSameBattle(run, c.frames);
    EXPECT_GT(std::count_if(run.relay.begin(), run.relay.end(), [](const RelayLine& l) { return l.fate == "lost"; }),
              percent);
    for (int side = 0; side < 2; ++side) {
      ASSERT_GT(run.battleMs[side], 0);
      if (percent == 5) {
        EXPECT_LE(run.battleMs[side], base.battleMs[side] * 3 / 2) << "side " << side;
      }
    }
    printf("note: %d %% loss: battle %ld ms and %ld ms, %ld and %ld without loss\n", percent, run.battleMs[0],
           run.battleMs[1], base.battleMs[0], base.battleMs[1]);
    Tidy(run);
  }
}

// A copy that differs from its word is refused with NET_BROKEN and sent
// again; the battle stays the same on both machines.
TEST(LockstepFaults, CorruptedCopyIsAnsweredByBroken) {
  Condition c{"corrupt", 1, 0, 320, {"a2b:corrupt:260", "b2a:corrupt:270"}};
  NetRun run = RunNetBattle(c);
  ExpectSameBattle(run, c.frames);
  EXPECT_EQ(CountRelay(run.relay, "b2a", kNetBroken, 260), 1);
  EXPECT_EQ(CountRelay(run.relay, "a2b", kNetBroken, 270), 1);
  EXPECT_EQ(ControlPackets(run, kNetResend), 0);
  Tidy(run);
}

// A third party on the peer's address (the relay's, from another port)
// sends input for the frames awaited, with plausible words, 10 and 190
// datagrams a second to both machines, at the frame rate: each machine
// takes words from its peer's port only, so both battles and both replays
// stay the same on every frame and the link holds.
TEST(LockstepFaults, ForgedInputFromAnotherPortIsNotTaken) {
  for (int rate : {10, 190}) {
    SCOPED_TRACE(rate);
    Condition c{rate == 10 ? "forge10" : "forge190", 0, 0, 600, {"both:forge:220:" + std::to_string(rate)}, true};
    NetRun run = RunNetBattle(c);
    ExpectSameBattle(run, c.frames);
    for (const char* dir : {"forge>a", "forge>b"}) {
      const auto forged = std::count_if(run.relay.begin(), run.relay.end(),
                                        [&](const RelayLine& l) { return l.dir == dir && l.frame >= 220; });
      EXPECT_GT(forged, rate * 4) << dir;
    }
    Tidy(run);
  }
}

// The router between the peers maps A anew mid-battle, then B: each
// machine takes its peer's new port once the old one has been silent for
// the longest resend wait, and the battle goes on to its end, the same on
// both machines, the link up.
TEST(LockstepFaults, RemappedPeerPortIsTakenAfterSilence) {
  Condition c{"remap", 0, 0, 360, {"a2b:remap:250", "b2a:remap:300"}};
  NetRun run = RunNetBattle(c);
  ExpectSameBattle(run, c.frames);
  EXPECT_EQ(std::count_if(run.relay.begin(), run.relay.end(), [](const RelayLine& l) { return l.fate == "remapped"; }),
            2);
  // The words sent from the new port were asked for again meanwhile.
  EXPECT_GE(ControlPackets(run, kNetResend), 2);
  Tidy(run);
}

// A peer that goes silent: requests for the same word at the resend pace
// for eleven seconds, then the link is down and both battles play on with
// the last words they applied. Stale packets that keep coming meanwhile
// (every 100 ms) neither answer a request nor put the drop off.
TEST(LockstepFaults, BlockedPeerDropsTheLinkAfterElevenSeconds) {
  Condition c{"block", 0, 0, 360, {"a2b:block:300:100"}};
  NetRun run = RunNetBattle(c);
  ASSERT_EQ(run.statusA, 0);
  ASSERT_EQ(run.statusB, 0);
  ASSERT_EQ(run.a.size(), 360u);
  ASSERT_EQ(run.b.size(), 360u);
  // B waited for A's word of frame 300 from its exchange at 301, asking at
  // least every second, far more often on this link.
  EXPECT_GT(CountRelay(run.relay, "b2a", kNetResend, 300), 40);
  EXPECT_EQ(run.b[300].linkUp, 1);
  EXPECT_EQ(run.b[301].linkUp, 0);
  // A waited for B's 302, which B never sent.
  EXPECT_GT(CountRelay(run.relay, "a2b", kNetResend, 302), 40);
  EXPECT_EQ(run.a[302].linkUp, 1);
  EXPECT_EQ(run.a[303].linkUp, 0);
  long first = -1, last = -1;
  for (const RelayLine& l : run.relay)
    if (l.dir == "b2a" && l.frame == kNetResend && l.word == 300) (first < 0 ? first : last) = l.ms;
  EXPECT_GE(last - first, 10000);
  EXPECT_LT(last - first, 11100);
  EXPECT_GT(CountRelay(run.relay, "stale>b", 0), 50);
  // Up to the drop the two battles agree; afterwards the words stay frozen.
  for (int f = 0; f <= 300; ++f) ASSERT_EQ(run.a[f].hash, run.b[f].hash) << "frame " << f;
  for (int f = 301; f < 360; ++f) {
    EXPECT_EQ(run.b[f].word[0], run.b[300].word[0]) << "frame " << f;
    EXPECT_EQ(run.b[f].word[1], run.b[300].word[1]) << "frame " << f;
  }
  for (int f = 303; f < 360; ++f) {
    EXPECT_EQ(run.a[f].word[0], run.a[303].word[0]) << "frame " << f;
    EXPECT_EQ(run.a[f].word[1], run.a[303].word[1]) << "frame " << f;
  }
  // Each replay still plays back its own battle.
  ASSERT_EQ(run.replayA.size(), 360u);
  ASSERT_EQ(run.replayB.size(), 360u);
  for (int f = 0; f < 360; ++f) {
    ASSERT_EQ(run.replayA[f].hash, run.a[f].hash) << "frame " << f;
    ASSERT_EQ(run.replayB[f].hash, run.b[f].hash) << "frame " << f;
  }
  Tidy(run);
}

// A peer that never answers the ready handshake: the wait gives up (about
// ten seconds) with the link dropped, and the battle runs on without it.
TEST(LockstepFaults, ReadyWaitGivesUpWithTheLinkDown) {
  const std::string bin = VELKYRA_BIN_DIR;
  fs::path dir = fs::temp_directory_path() / ("velkyra-lockstep-" + std::to_string(getpid()) + "-alone");
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string port = std::to_string(free_port::FreeUdpPort());
  Clock::time_point start = Clock::now();
  pid_t a = Spawn({bin + "/net_peer", "--port", port, "--peer", "127.0.0.3", "--slot", "0", "--frames", "60", "--seed",
                   "1", "--out", (dir / "frames.txt").string()},
                  {"VELKYRA_NET_BIND=127.0.0.1", "VELKYRA_HOME=" + dir.string(), "VELKYRA_VIDEO=null",
                   "VELKYRA_AUDIO=null", "VELKYRA_FAST=1", "SDL_AUDIODRIVER=dummy"},
                  dir / "out.txt");
  ASSERT_EQ(WaitFor(a, start + std::chrono::seconds(30)), 0);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_GT(seconds, 9.5);
  EXPECT_LT(seconds, 20.0);
  std::vector<FrameLine> lines = ReadFrames(dir / "frames.txt");
  ASSERT_EQ(lines.size(), 60u);
  for (const FrameLine& l : lines) EXPECT_EQ(l.linkUp, 0);
  std::ifstream log(dir / "NetLog.txt");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("[Situation]:Wait for\n[Situation]:Begin Cleanup\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Game Start"), std::string::npos);
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
