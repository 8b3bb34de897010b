// Two real game programs playing each other over loopback UDP: each with its
// own program folder and config.dat, bound to 127.0.0.1 and 127.0.0.2 (and,
// through the relay of the lockstep tests, both naming 127.0.0.3), driven by
// scripted keys. They connect with a start skew of seconds, choose on one
// network select, fight one battle in lockstep and reach the result screen;
// under a table of relay conditions (menu pads lost, late, doubled,
// reordered, resend requests lost, the long delay); and the two other ends
// of the select: a cancel, and a killed peer. One pair is set up as players
// would set it up, with velkyra-config.
//
// The first program waits in the connect state for an unknown number of
// frames, so its keys after the connect cannot be placed by frame: it taps
// Z and C at a fixed period from then on, which picks the fighter under its
// cursor, may accept the stage, and saves its replay on the result screen.
// The second program connects on its first connecting frame and steers its
// own fighter and the stage by frame.
// Test labels: long wallclock
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/datafiles.h"
#include "core/replay.h"
#include "tests/child_process.h"
#include "tests/free_port.h"
#include "tests/standin_home.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

const std::string kBin = VELKYRA_BIN_DIR;

struct TraceLine {
  long frame = 0;
  int scene = 0, state = 0;
  long battleFrame = -1;
  std::string hash;
};

std::vector<TraceLine> ReadTrace(const fs::path& path) {
  std::vector<TraceLine> lines;
  std::ifstream in(path);
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream words(text);
    TraceLine t;
    if (!(words >> t.frame >> t.scene >> t.state)) continue;
    if (!(words >> t.battleFrame >> t.hash)) t.battleFrame = -1;
    lines.push_back(t);
  }
  return lines;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using child_process::Spawn;
using child_process::WaitFor;

// A set this program made itself, removed at the end.
fs::path gOwnStandinData;

struct RemoveStandinData : ::testing::Environment {
  void TearDown() override {
    if (!gOwnStandinData.empty()) fs::remove_all(gOwnStandinData);
  }
};
const ::testing::Environment* const kRemoveData = ::testing::AddGlobalTestEnvironment(new RemoveStandinData);

// The stand-in data, the fixture's or made once, linked into every program folder.
const fs::path& StandinData() {
  static fs::path data;
  if (!data.empty()) return data;
  data = standin_home::SharedSet();
  if (!data.empty()) return data;
  data = fs::temp_directory_path() / ("velkyra-netdata-" + std::to_string(getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  gOwnStandinData = data;
  const std::string cmd = "'" + kBin + "/velkyra-packs' standin '" + data.string() + "' >/dev/null";
  EXPECT_EQ(system(cmd.c_str()), 0);
  return data;
}

void MakeHome(const fs::path& home, u16 port, const char* peer, u32 slot, u8 longDelay) {
  fs::remove_all(home);
  fs::create_directories(home);
  EXPECT_TRUE(standin_home::LinkSet(StandinData(), home));
  ConfigData c{};
  c.fullScreen = 0;
  c.colour32 = 1;
  for (PadConfig& pad : c.pads) {
    pad.unused[0] = pad.unused[1] = 300;
    for (u32 i = 0; i < 7; ++i) pad.buttons[i] = i;
  }
  strncpy(c.peerHost, peer, sizeof c.peerHost - 1);
  c.port = port;
  c.localPlayer = slot;
  c.longDelay = longDelay;
  std::ofstream(home / "config.dat", std::ios::binary).write(reinterpret_cast<const char*>(&c), sizeof c);
}

// The same folder set up as a player would: velkyra-config writes its
// config.dat from nothing, the game's defaults with the peer, port and side.
void MakeHomeByTool(const fs::path& home, u16 port, const char* peer, u32 slot, u8 longDelay) {
  fs::remove_all(home);
  fs::create_directories(home);
  EXPECT_TRUE(standin_home::LinkSet(StandinData(), home));
  const pid_t tool = Spawn({kBin + "/velkyra-config", "--home", home.string(), "set", "full-screen", "0", "peer", peer,
                            "port", std::to_string(port), "side", std::to_string(slot + 1), "long-delay",
                            std::to_string(longDelay)},
                           {}, (home / "config-out.txt").string());
  EXPECT_EQ(WaitFor(tool, Clock::now() + std::chrono::seconds(30)), 0) << ReadText(home / "config-out.txt");
  ConfigData want;
  SetDefaultConfig(&want);
  want.fullScreen = 0;
  memset(want.peerHost, 0, sizeof want.peerHost);
  strncpy(want.peerHost, peer, sizeof want.peerHost - 1);
  want.port = port;
  want.localPlayer = slot;
  want.longDelay = longDelay;
  EXPECT_EQ(ReadText(home / "config.dat"), std::string(reinterpret_cast<const char*>(&want), sizeof want));
}

std::vector<std::string> GameEnv(const fs::path& home, const char* bind) {
  return {"VELKYRA_HOME=" + home.string(),
          "VELKYRA_INPUT=" + (home / "keys.txt").string(),
          "VELKYRA_TRACE=" + (home / "trace.txt").string(),
          std::string("VELKYRA_NET_BIND=") + bind,
          "VELKYRA_VIDEO=null",
          "VELKYRA_AUDIO=null",
          "VELKYRA_FAST=1",
          "SDL_AUDIODRIVER=dummy"};
}


// The keys from start-up to the network select, found by playing one
// program alone (everything before the connect is deterministic), and the
// frame of its first connecting state.
struct TitleRoad {
  std::string script;
  long connectingFrame = -1;
};

const TitleRoad& RoadToNetSelect() {
  static TitleRoad road;
  if (road.connectingFrame >= 0) return road;
  const fs::path home = fs::temp_directory_path() / ("velkyra-netroad-" + std::to_string(getpid()));
  MakeHome(home, free_port::FreeUdpPort({"127.0.0.1"}), "127.0.0.9", 0, 0);
  long last = 0;
  std::string script;
  auto keyWhen = [&](int scene, int state, int delay, const std::string& keys) {
    std::ofstream(home / "keys.txt") << script;
    std::vector<std::string> env = GameEnv(home, "127.0.0.1");
    env.push_back("VELKYRA_FRAMES=" + std::to_string(last + 1500));
    pid_t pid = Spawn({kBin + "/velkyra"}, env, home / "out.txt");
    WaitFor(pid, Clock::now() + std::chrono::seconds(30));
    long at = -1;
    for (const TraceLine& t : ReadTrace(home / "trace.txt"))
      if (t.frame > last && t.scene == scene && t.state == state) {
        at = t.frame;
        break;
      }
    if (at < 0) return at;
    if (keys.empty()) return at;
    script += std::to_string(at + delay) + " " + keys + "\n" + std::to_string(at + delay + 1) + "\n";
    last = at + delay + 1;
    return at;
  };
  const struct {
    int scene, state, delay;
    const char* keys;
  } steps[] = {
      {12, 10, 5, "z"},   {12, 30, 5, "z"},   {3, 5, 5, "z"},   // logos, title opening
      {3, 10, 5, "down"}, {3, 10, 2, "z"},                      // main menu: versus
      {3, 20, 5, "down"}, {3, 20, 2, "down"}, {3, 20, 2, "z"},  // versus sub-menu: network
  };
  for (const auto& s : steps)
    if (keyWhen(s.scene, s.state, s.delay, s.keys) < 0) return road;
  road.connectingFrame = keyWhen(4, 9, 0, "");
  road.script = script;
  fs::remove_all(home);
  return road;
}

struct PairCondition {
  const char* name;
  bool relay;
  std::vector<std::string> rules;
  u8 longDelay;
  // Lines the relay must have logged: "direction frame fate".
  std::vector<std::string> relayed;
  // What player 2 does instead of choosing: cancel the select (then quit),
  // or be killed once connected.
  enum { CHOOSE, CANCEL, KILLED } second = CHOOSE;
  // Random loss: the link must hold (no clean drop before the battle).
  bool mustHold = false;
  // Frames from the connecting state to player 2's first key: a margin for
  // a connect that comes late (seen: one frame after the connecting state,
  // through the relay too). Every frame of the linked select costs an
  // exchange, so the margin is most of the select's time.
  long keyOffset = 4000;
  // Both program folders set up by velkyra-config instead of written here.
  bool byTool = false;
};

void PrintTo(const PairCondition& c, std::ostream* os) { *os << c.name; }

struct Side {
  fs::path home;
  int status = -1;
  std::vector<TraceLine> trace;
  std::string netLog;
  ReplayHeader header{};
  bool haveReplay = false;
  std::map<long, std::string> replayHashes;  // velkyra-replay --trace
  std::map<long, std::string> battleHashes;  // the game's own trace
};

// First (taps) plays slot 0, second (by frame) slot 1.
struct PairRun {
  Side first, second;
  fs::path dir;
  std::vector<std::string> relayLog;  // "direction frame fate" per datagram
};

constexpr int kTapPeriod = 400;

PairRun PlayPair(const PairCondition& c) {
  PairRun run;
  const TitleRoad& road = RoadToNetSelect();
  if (road.connectingFrame < 0) {
    ADD_FAILURE() << "the title road to the network select was not found";
    return run;
  }
  run.dir = fs::temp_directory_path() / ("velkyra-netpair-" + std::to_string(getpid()) + "-" + c.name);
  fs::remove_all(run.dir);
  const u16 port = free_port::FreeUdpPort();
  run.first.home = run.dir / "first";
  run.second.home = run.dir / "second";
  auto makeHome = c.byTool ? MakeHomeByTool : MakeHome;
  makeHome(run.first.home, port, c.relay ? "127.0.0.3" : "127.0.0.2", 0, c.longDelay);
  makeHome(run.second.home, port, c.relay ? "127.0.0.3" : "127.0.0.1", 1, c.longDelay);

  const long c9 = road.connectingFrame;
  std::string firstKeys = road.script;
  for (long f = c9 + 3; f < c9 + 8000000; f += kTapPeriod)
    firstKeys += std::to_string(f) + " z c\n" + std::to_string(f + 6) + "\n";
  // Player 2: two steps along the wheel and a pick once player 1 has surely
  // picked, one stage to the right and the accept; on the result screen,
  // long after the longest battle, save the replay and quit.
  //
  // Its connect may come later than its first connecting frame when the
  // relay lags behind the first program's flood of probes, while the linked
  // select is paced by the exchanges: its keys start many frames on.
  const long base = c9 + c.keyOffset;
  const long p = base + kTapPeriod + 400;
  std::ostringstream second;
  second << road.script << base << " right\n"
         << base + 6 << "\n"
         << base + 20 << " right\n"
         << base + 26 << "\n"
         << p << " z\n"
         << p + 6 << "\n"
         << p + 8 << " right\n"
         << p + 14 << "\n"
         << p + 16 << " z\n"
         << p + 22 << "\n"
         << p + 14000 << " c\n"
         << p + 14006 << "\n"
         << p + 14020 << " escape\n";
  if (c.second != PairCondition::CHOOSE) {
    second.str("");
    second << road.script;
    if (c.second == PairCondition::CANCEL) second << base << " x\n" << base + 6 << "\n" << base + 600 << " escape\n";
  }
  std::ofstream(run.first.home / "keys.txt") << firstKeys;
  std::ofstream(run.second.home / "keys.txt") << second.str();

  pid_t relay = -1;
  if (c.relay) {
    std::vector<std::string> args = {kBin + "/net_relay",
                                     "--listen",
                                     "127.0.0.3",
                                     "--a",
                                     "127.0.0.1",
                                     "--b",
                                     "127.0.0.2",
                                     "--port",
                                     std::to_string(port),
                                     "--seconds",
                                     "90",
                                     "--log",
                                     (run.dir / "relay.txt").string()};
    for (const std::string& r : c.rules) {
      args.push_back("--rule");
      args.push_back(r);
    }
    relay = Spawn(args, {}, run.dir / "relay-out.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }

  const Clock::time_point start = Clock::now();
  pid_t first = Spawn({kBin + "/velkyra"}, GameEnv(run.first.home, "127.0.0.1"), run.first.home / "out.txt");
  // The first program's later visit of the network select starts a new
  // NetLog.txt: once it has connected, this visit's log is moved aside (the
  // program keeps writing into the file it has open).
  const fs::path firstLog = run.first.home / "NetLog.txt";
  const fs::path firstBattleLog = run.first.home / "NetLog-battle.txt";
  bool moved = false;
  auto watch = [&] {
    if (moved) return;
    const std::string text = ReadText(firstLog);
    if (text.find("[Success]:Connect") != std::string::npos) {
      fs::rename(firstLog, firstBattleLog);
      moved = true;
    }
  };
  // The skew: the second program starts two seconds after the first has
  // opened its link (its network select has begun), however long its own
  // start-up took.
  Clock::time_point opened = start + std::chrono::seconds(60);
  while (Clock::now() < opened + std::chrono::seconds(2) && Clock::now() - start < std::chrono::seconds(60)) {
    if (opened - start >= std::chrono::seconds(60) && fs::exists(firstLog)) opened = Clock::now();
    watch();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  pid_t second_ = Spawn({kBin + "/velkyra"}, GameEnv(run.second.home, "127.0.0.2"), run.second.home / "out.txt");

  const Clock::time_point deadline = start + std::chrono::seconds(90);
  int status = 0;
  bool killed = false;
  while (Clock::now() < deadline) {
    watch();
    if (c.second == PairCondition::KILLED && !killed &&
        ReadText(run.second.home / "NetLog.txt").find("[Success]:Connect") != std::string::npos) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      kill(second_, SIGKILL);
      killed = true;
    }
    if (waitpid(second_, &status, WNOHANG) == second_) {
      run.second.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (run.second.status < 0 && waitpid(second_, &status, WNOHANG) == 0)
    run.second.status = WaitFor(second_, Clock::now());
  // The first program saves its replay on its own taps; once it has moved on
  // (its trace runs past the battle) it is stopped.
  // After a cancel its session is closed by the cancel; alone after a kill,
  // it waits out its link and plays on by itself to the end of a battle,
  // which closes its session.
  const Clock::time_point stop = Clock::now() + std::chrono::seconds(c.second != PairCondition::CHOOSE ? 40 : 20);
  auto finished = [&] {
    if (c.second != PairCondition::CHOOSE)
      return moved && ReadText(firstBattleLog).find("closesocket") != std::string::npos;
    return moved && fs::exists(run.first.home / "replay" / "velky000.rpl");
  };
  while (Clock::now() < stop && !finished()) {
    watch();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  kill(first, SIGKILL);
  waitpid(first, &status, 0);
  if (relay > 0) {
    kill(relay, SIGTERM);
    WaitFor(relay, Clock::now() + std::chrono::seconds(5));
  }

  {
    std::ifstream in(run.dir / "relay.txt");
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string ms, dir, frame, word, copy, fate;
      if (words >> ms >> dir >> frame >> word >> copy >> fate) run.relayLog.push_back(dir + " " + frame + " " + fate);
    }
  }
  run.first.netLog = ReadText(firstBattleLog);
  run.second.netLog = ReadText(run.second.home / "NetLog.txt");
  for (Side* s : {&run.first, &run.second}) {
    s->trace = ReadTrace(s->home / "trace.txt");
    for (const TraceLine& t : s->trace)
      if (t.scene == 1 && t.battleFrame >= 0) s->battleHashes[t.battleFrame] = t.hash;
    const fs::path saved = s->home / "replay" / "velky000.rpl";
    const std::string bytes = ReadText(saved);
    if (bytes.size() < sizeof(ReplayHeader)) continue;
    memcpy(&s->header, bytes.data(), sizeof s->header);
    s->haveReplay = true;
    const fs::path out = s->home / "replay-trace.txt";
    const std::string cmd = "'" + kBin + "/velkyra-replay' '" + saved.string() + "' --trace >'" + out.string() +
                            "' 2>&1";
    if (system(cmd.c_str()) != 0) continue;
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      long frame;
      std::string w0, w1, hash;
      if (words >> frame >> w0 >> w1 >> hash) s->replayHashes[frame] = hash;
    }
  }
  return run;
}

// The scenes in the order visited, each with its states in order.
std::vector<std::pair<int, std::vector<int>>> Visits(const std::vector<TraceLine>& trace) {
  std::vector<std::pair<int, std::vector<int>>> visits;
  for (const TraceLine& t : trace) {
    if (visits.empty() || visits.back().first != t.scene) visits.push_back({t.scene, {}});
    std::vector<int>& states = visits.back().second;
    if (t.state != 0 && (states.empty() || states.back() != t.state)) states.push_back(t.state);
  }
  return visits;
}

const char kBattleLog[] =
    "[Success]:WSAStartup\n"
    "[Success]:Connect\n"
    "[Situation]:Wait for\n"
    "[Situation]:Scrap needless packet\n"
    "[Situation]:Game Start\n"
    "[Success]:Scrap needless packet\n"
    "[Situation]:Begin Cleanup\n"
    "[Success]:closesocket,WSACleanup\n";

class NetPlay : public ::testing::TestWithParam<PairCondition> {};

TEST_P(NetPlay, BothProgramsChooseAndFightTheSameBattle) {
  const PairRun run = PlayPair(GetParam());
  if (HasFailure()) return;
  EXPECT_EQ(run.second.status, 0) << "the second program did not quit by its Escape";

  // Through the relay, datagrams can also be lost to load beyond the rules;
  // when the exchange then runs out of tries, both links must be down before
  // the battle (no ready handshake on either side): a clean drop, never one
  // machine fighting a lockstep battle the other does not.
  const bool firstLinked = run.first.netLog.find("[Situation]:Game Start") != std::string::npos;
  const bool secondLinked = run.second.netLog.find("[Situation]:Game Start") != std::string::npos;
  if (GetParam().relay && !GetParam().mustHold && !firstLinked && !secondLinked) {
    const char kDropped[] =
        "[Success]:WSAStartup\n"
        "[Success]:Connect\n"
        "[Success]:Scrap needless packet\n"
        "[Situation]:Begin Cleanup\n"
        "[Success]:closesocket,WSACleanup\n";
    EXPECT_EQ(run.first.netLog, kDropped);
    EXPECT_EQ(run.second.netLog, kDropped);
    printf("note: %s: the link dropped cleanly on both sides before the battle\n", GetParam().name);
    if (!HasFailure()) fs::remove_all(run.dir);
    return;
  }
  ASSERT_TRUE(firstLinked && secondLinked) << run.first.netLog << "---\n" << run.second.netLog;

  // Both went title, network select (opening, connecting, fighters, stage,
  // accepted), versus intro, battle, result.
  for (const Side* s : {&run.first, &run.second}) {
    const auto visits = Visits(s->trace);
    ASSERT_GE(visits.size(), 6u) << s->home;
    size_t at = 0;
    while (at < visits.size() && visits[at].first != 4) ++at;
    ASSERT_LT(at + 3, visits.size()) << s->home;
    EXPECT_EQ(visits[at].second, (std::vector<int>{5, 9, 10, 30, 90})) << s->home;
    EXPECT_EQ(visits[at + 1].first, 15);
    EXPECT_EQ(visits[at + 2].first, 1);
    EXPECT_EQ(visits[at + 3].first, 11);
  }

  // Identical battle state hashes on every battle frame.
  ASSERT_GT(run.first.battleHashes.size(), 300u);
  EXPECT_EQ(run.first.battleHashes.size(), run.second.battleHashes.size());
  int mismatches = 0;
  for (const auto& [frame, hash] : run.first.battleHashes) {
    auto it = run.second.battleHashes.find(frame);
    if (it == run.second.battleHashes.end() || it->second != hash) {
      if (++mismatches <= 5) ADD_FAILURE() << "battle frame " << frame << " differs";
    }
  }
  EXPECT_EQ(mismatches, 0);

  // The choice: player 1 kept its first fighter, player 2 stepped two slots
  // on; the stage is the starting one or one to the right (player 1's tap
  // may accept before player 2 moves). Both headers agree.
  ASSERT_TRUE(run.first.haveReplay);
  ASSERT_TRUE(run.second.haveReplay);
  const ReplayHeader &a = run.first.header, &b = run.second.header;
  EXPECT_EQ(a.character[0], 1);
  EXPECT_EQ(a.character[1], 4);
  EXPECT_EQ(a.colour[0], 0);
  EXPECT_EQ(a.colour[1], 0);
  EXPECT_TRUE(a.stage == 4 || a.stage == 5) << a.stage;
  EXPECT_EQ(a.mode, 3);
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(a.character[p], b.character[p]);
    EXPECT_EQ(a.colour[p], b.colour[p]);
  }
  EXPECT_EQ(a.stage, b.stage);
  EXPECT_EQ(a.randomSeed, b.randomSeed);
  EXPECT_EQ(a.winnerSide, b.winnerSide);

  for (const std::string& wanted : GetParam().relayed)
    EXPECT_NE(std::find(run.relayLog.begin(), run.relayLog.end(), wanted), run.relayLog.end()) << wanted;

  EXPECT_EQ(run.first.netLog, kBattleLog);
  EXPECT_EQ(run.second.netLog, kBattleLog);

  // Both replays play back to the battle both programs traced.
  for (const Side* s : {&run.first, &run.second}) {
    long compared = 0;
    for (const auto& [frame, hash] : s->replayHashes) {
      auto it = run.first.battleHashes.find(frame);
      if (it == run.first.battleHashes.end()) continue;
      EXPECT_EQ(hash, it->second) << s->home << " replay frame " << frame;
      ++compared;
    }
    EXPECT_GT(compared, long(run.first.battleHashes.size()) - 5) << s->home;
  }
  if (!HasFailure()) fs::remove_all(run.dir);
}

// The menu pad rules are the exchange's own frame numbers -30 (menu pad)
// and -40 (resend request): the first such datagram of a direction is bent.
INSTANTIATE_TEST_SUITE_P(
    Conditions, NetPlay,
    ::testing::Values(
        PairCondition{"direct", false, {}, 0, {}}, PairCondition{"relay", true, {}, 0, {"a2b -30 passed"}},
        PairCondition{"config_tool", false, {}, 0, {}, PairCondition::CHOOSE, false, 4000, true},
        PairCondition{"long_delay", true, {}, 1, {"a2b -40 passed", "b2a -40 passed"}},
        PairCondition{"pad_dropped", true, {"a2b:drop:-30"}, 0, {"a2b -30 dropped", "b2a -40 passed"}},
        // The late pad comes after its resend answer; it must not shift the
        // exchanges that follow.
        PairCondition{"pad_late", true, {"a2b:delay:-30:300"}, 0, {"a2b -30 held", "b2a -40 passed", "a2b -30 late"}},
        PairCondition{"pad_doubled", true, {"b2a:dup:-30"}, 0, {"b2a -30 doubled"}},
        PairCondition{"pad_reordered", true, {"a2b:reorder:-30"}, 0, {"a2b -30 held", "a2b -30 late"}},
        PairCondition{"resend_dropped",
                      true,
                      {"a2b:drop:-30", "b2a:drop:-40"},
                      0,
                      {"a2b -30 dropped", "b2a -40 dropped", "b2a -40 passed"}},
        // Random loss both ways: of every kind of datagram from the connect
        // to the result, and of the control datagrams only (connect probes,
        // menu pads, ready and resend requests), which leaves the battle's
        // input alone (the lockstep tests lose that). The select finishes,
        // the battle is one. A shorter select: each loss costs a resend wait.
        PairCondition{"loss5", true, {"both:lose:all:5"}, 0, {"a2b -30 lost"}, PairCondition::CHOOSE, true, 1500},
        PairCondition{"loss20_control",
                      true,
                      {"both:lose:control:20"},
                      0,
                      {"a2b -30 lost", "b2a -30 lost", "a2b -40 passed"},
                      PairCondition::CHOOSE,
                      true,
                      1500}),
    [](const ::testing::TestParamInfo<PairCondition>& info) { return std::string(info.param.name); });

const char kClosedWithoutBattle[] =
    "[Success]:WSAStartup\n"
    "[Success]:Connect\n"
    "[Situation]:Begin Cleanup\n"
    "[Success]:closesocket,WSACleanup\n";

size_t FirstSelect(const std::vector<std::pair<int, std::vector<int>>>& v) {
  size_t i = 0;
  while (i < v.size() && v[i].first != 4) ++i;
  return i;
}

// Player 2 cancels on the select: its word carries the cancel to player 1's
// machine in the same exchange, so both leave for the title and close their
// links.
TEST(NetPlayEnds, CancelClosesBothLinks) {
  PairCondition c{"cancel", false, {}, 0, {}};
  c.second = PairCondition::CANCEL;
  const PairRun run = PlayPair(c);
  if (HasFailure()) return;
  EXPECT_EQ(run.second.status, 0);
  EXPECT_EQ(run.second.netLog, kClosedWithoutBattle);
  EXPECT_EQ(run.first.netLog, kClosedWithoutBattle);
  for (const Side* s : {&run.first, &run.second}) {
    const auto visits = Visits(s->trace);
    const size_t at = FirstSelect(visits);
    ASSERT_LT(at + 1, visits.size()) << s->home;
    EXPECT_EQ(visits[at].second, (std::vector<int>{5, 9, 10, 91})) << s->home;
    EXPECT_EQ(visits[at + 1].first, 3) << s->home;
  }
  if (!HasFailure()) fs::remove_all(run.dir);
}

// Player 2's program is killed on the select: player 1's machine waits out
// its three tries, goes on alone on its own pads, and its battle runs
// without the ready handshake (the link is down).
TEST(NetPlayEnds, KilledPeerDropsTheLinkAndTheSurvivorGoesOnAlone) {
  PairCondition c{"killed", false, {}, 0, {}};
  c.second = PairCondition::KILLED;
  const PairRun run = PlayPair(c);
  if (HasFailure()) return;
  // No ready handshake; the battle's end logs and closes as always.
  EXPECT_EQ(run.first.netLog,
            "[Success]:WSAStartup\n"
            "[Success]:Connect\n"
            "[Success]:Scrap needless packet\n"
            "[Situation]:Begin Cleanup\n"
            "[Success]:closesocket,WSACleanup\n");
  const auto first = Visits(run.first.trace);
  const size_t f = FirstSelect(first);
  ASSERT_LT(f + 2, first.size());
  EXPECT_EQ(first[f].second, (std::vector<int>{5, 9, 10, 30, 90}));
  EXPECT_EQ(first[f + 1].first, 15);
  EXPECT_EQ(first[f + 2].first, 1);
  if (!HasFailure()) fs::remove_all(run.dir);
}

}  // namespace
