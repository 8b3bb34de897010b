// velkyra-config against the game's own reader and writer: every field set
// and read back by LoadConfig, the file's bytes at their offsets and as the
// game itself writes them, the bytes no setting names kept, and every value
// the game would not take refused with a message and the file unchanged.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/datafiles.h"
#include "tests/child_process.h"

namespace fs = std::filesystem;

namespace {

// Runs velkyra-config as a child process through the shell and judges it by its exit status, its
// two output streams and the bytes of the config.dat it leaves. Each test gets a home folder of
// its own from the fixture, and the expected file is built in memory as a ConfigData that starts
// from the defaults and is then changed. LoadedBy closes the circle by reading the same file with
// the game's LoadConfig, which fills the global gConfig. The tests expect status 0 for done, 1 for
// refused and 2 for a command that is not understood.
const std::string kBin = VELKYRA_BIN_DIR;

// The status stays -1 unless the child ended by exiting, so a crash can match none of the statuses
// the tests expect.
struct Result {
  int status = -1;
  std::string out, err;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const void* data, size_t size) {
  std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), std::streamsize(size));
}

// A quote inside the text closes the quoting, adds an escaped quote and opens it again, so it's
// becomes 'it'\''s'. An empty string becomes '' and still reaches the tool as an argument, which
// the empty peer case needs.
std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The tool with args, its output and errors apart.
Result RunConfig(const fs::path& home, const std::vector<std::string>& args) {
  // The two captures lie beside home, not in it: dir/home gives dir/home.out and dir/home.err. So
  // home holds only what the test or the tool put there, and the shell can still open them when
  // home itself does not exist.
  const fs::path out = home.parent_path() / (home.filename().string() + ".out");
  const fs::path err = home.parent_path() / (home.filename().string() + ".err");
  std::string cmd = Quoted(kBin + "/velkyra-config") + " --home " + Quoted(home.string());
  for (const std::string& a : args) cmd += " " + Quoted(a);
  cmd += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
  Result r;
  const int status = system(cmd.c_str());
  // system returns a wait status, not the exit code, so it has to be unpacked before it is
  // compared.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadText(out);
  r.err = ReadText(err);
  fs::remove(out);
  fs::remove(err);
  return r;
}

// Nothing clears the record first, so the byte comparisons rest on SetDefaultConfig filling every
// byte of it.
ConfigData Defaults() {
  ConfigData c;
  SetDefaultConfig(&c);
  return c;
}

// The length is given, so zeros inside the record are kept and a string comparison covers size and
// content at once.
std::string Bytes(const ConfigData& c) { return std::string(reinterpret_cast<const char*>(&c), sizeof c); }

// What the game reads from home's config.dat, by its own reader.
ConfigData LoadedBy(const fs::path& home) {
  // LoadConfig takes no path, so the whole process moves into home for the call and must move back
  // afterwards. The record is returned by value, so a later load cannot change a result already
  // taken.
  const fs::path back = fs::current_path();
  fs::current_path(home);
  LoadConfig();
  fs::current_path(back);
  return gConfig;
}

// Copies four bytes, since the string's data need not be aligned for a u32. The caller makes sure
// that at + 4 is within the string.
u32 U32At(const std::string& b, size_t at) {
  u32 v;
  memcpy(&v, b.data() + at, 4);
  return v;
}

class ConfigTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders. A folder left by an earlier failure under the same name is cleared before use.
    dir_ = fs::temp_directory_path() / ("velkyra-config-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    home_ = dir_ / "home";
    fs::create_directories(home_);
  }
  void TearDown() override {
    // After a failure the folder stays, so that the files can be looked at.
    if (!HasFailure()) fs::remove_all(dir_);
  }
  fs::path Config() const { return home_ / "config.dat"; }
  fs::path dir_, home_;
};

// One setting as typed, as show prints it and as it changes a default record. The value and the
// shown text differ where the tool rewrites the input: 15,14,13 is shown as 15 14 13.
struct FieldCase {
  const char* name;
  const char* value;
  const char* shown;  // the show line's value
  void (*expect)(ConfigData*);
};

// Sides count from 1 on the command line and from 0 in the record, so side 2 is localPlayer 1. The
// button lists hold a different number in each place, so two swapped buttons would show, and the
// ports are the two ends of the range.
const FieldCase kFields[] = {
    {"full-screen", "0", "0", [](ConfigData* c) { c->fullScreen = 0; }},
    {"colour32", "0", "0", [](ConfigData* c) { c->colour32 = 0; }},
    {"sound-off", "1", "1", [](ConfigData* c) { c->soundOff = 1; }},
    {"no-time-limit", "1", "1", [](ConfigData* c) { c->noTimeLimit = 1; }},
    {"peer", "192.168.1.20", "192.168.1.20",
     [](ConfigData* c) {
       // strcpy writes only the name and its zero, while the comparison covers the whole field, so
       // the rest is cleared first.
       memset(c->peerHost, 0, sizeof c->peerHost);
       strcpy(c->peerHost, "192.168.1.20");
     }},
    {"peer", "other-machine.lan", "other-machine.lan",
     [](ConfigData* c) {
       memset(c->peerHost, 0, sizeof c->peerHost);
       strcpy(c->peerHost, "other-machine.lan");
     }},
    {"port", "1", "1", [](ConfigData* c) { c->port = 1; }},
    {"port", "65535", "65535", [](ConfigData* c) { c->port = 65535; }},
    {"side", "2", "2", [](ConfigData* c) { c->localPlayer = 1; }},
    {"side", "1", "1", [](ConfigData* c) { c->localPlayer = 0; }},
    {"long-delay", "1", "1", [](ConfigData* c) { c->longDelay = 1; }},
    {"p1-buttons", "6 5 4 3 2 1 0", "6 5 4 3 2 1 0",
     [](ConfigData* c) {
       const u32 b[7] = {6, 5, 4, 3, 2, 1, 0};
       memcpy(c->pads[0].buttons, b, sizeof b);
     }},
    {"p2-buttons", "15,14,13,12,11,10,9", "15 14 13 12 11 10 9",
     [](ConfigData* c) {
       const u32 b[7] = {15, 14, 13, 12, 11, 10, 9};
       memcpy(c->pads[1].buttons, b, sizeof b);
     }},
};

// From no file: the game's defaults with the one field set, byte for byte,
// read back by the game's reader and shown as set.
TEST_F(ConfigTool, EveryFieldIsSetAndReadBack) {
  for (const FieldCase& f : kFields) {
    SCOPED_TRACE(std::string(f.name) + " " + f.value);
    // Without this the field set by the row before would still be in the file, and the comparison
    // with plain defaults plus one field would fail.
    fs::remove(Config());
    const Result set = RunConfig(home_, {"set", f.name, f.value});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.err, "");
    ConfigData want = Defaults();
    f.expect(&want);
    EXPECT_EQ(ReadText(Config()), Bytes(want));
    const ConfigData loaded = LoadedBy(home_);
    EXPECT_EQ(Bytes(loaded), Bytes(want));
    const Result show = RunConfig(home_, {"show"});
    ASSERT_EQ(show.status, 0);
    EXPECT_EQ(show.err, "");
    // The newline put in front lets the first line match like the others, and the two newlines
    // make the match a whole line: port 1 is not found in port 12.
    EXPECT_NE(("\n" + show.out).find(std::string("\n") + f.name + " " + f.shown + "\n"), std::string::npos) << show.out;
  }
}

TEST_F(ConfigTool, ShowPrintsOneLinePerFieldInOrder) {
  // Makes a file first, so that show has a record to read. The other nine lines are defaults.
  ASSERT_EQ(RunConfig(home_, {"set", "full-screen", "1"}).status, 0);
  const Result show = RunConfig(home_, {"show"});
  EXPECT_EQ(show.status, 0);
  EXPECT_EQ(show.out,
            "full-screen 1\n"
            "colour32 1\n"
            "sound-off 0\n"
            "no-time-limit 0\n"
            "peer localhost\n"
            "port 59999\n"
            "side 1\n"
            "long-delay 0\n"
            "p1-buttons 0 1 2 3 4 5 7\n"
            "p2-buttons 0 1 2 3 4 5 7\n");
}

// The bytes at the offsets of the file's layout, little-endian.
TEST_F(ConfigTool, FieldsLandAtTheirOffsets) {
  // 4660 is 0x1234, so the two bytes of the port differ and their order can be checked at 336 and
  // 337. The buttons run from 1 to 14 across both pads, so each lands with a value of its own.
  const Result set = RunConfig(home_, {"set", "full-screen", "0", "sound-off", "1", "no-time-limit", "1", "peer",
                                       "10.0.0.7", "port", "4660", "side", "2", "long-delay", "1", "p1-buttons",
                                       "1 2 3 4 5 6 7", "p2-buttons", "8 9 10 11 12 13 14"});
  ASSERT_EQ(set.status, 0) << set.err;
  const std::string b = ReadText(Config());
  ASSERT_EQ(b.size(), 348u);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[1], 1);
  EXPECT_EQ(b[2], 1);
  EXPECT_EQ(b[4], 1);
  // A pad takes 36 bytes: two u32 values and seven buttons. The second starts at 44, its first
  // button is 8 at offset 52, and its last ends at 80, where the peer name begins.
  for (int pad = 0; pad < 2; ++pad) {
    EXPECT_EQ(U32At(b, 8 + 36 * pad), 300u);
    EXPECT_EQ(U32At(b, 12 + 36 * pad), 300u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(U32At(b, 16 + 36 * pad + 4 * i), u32(1 + 7 * pad + i));
  }
  // The length 9 takes in the closing zero. The rest of the field, 247 bytes from 89, ends at 336,
  // where the port begins.
  EXPECT_EQ(b.substr(80, 9), std::string("10.0.0.7\0", 9));
  EXPECT_EQ(b.substr(89, 247), std::string(247, '\0'));
  EXPECT_EQ(static_cast<unsigned char>(b[336]), 0x34);
  EXPECT_EQ(static_cast<unsigned char>(b[337]), 0x12);
  EXPECT_EQ(U32At(b, 340), 1u);
  EXPECT_EQ(b[344], 1);
  for (size_t at : {3u, 5u, 6u, 7u, 338u, 339u, 345u, 346u, 347u}) EXPECT_EQ(b[at], 0) << at;
}

// The file the tool makes from nothing is the very file the game writes on
// its first start.
TEST_F(ConfigTool, ANewFileIsTheOneTheGameWrites) {
  // The game gets a folder apart from home_, so neither program can see the file of the other.
  const fs::path gameHome = dir_ / "game";
  fs::create_directories(gameHome);
  const pid_t pid = child_process::Spawn({kBin + "/velkyra"},
                                         {"VELKYRA_HOME=" + gameHome.string(), "VELKYRA_VIDEO=null",
                                          "VELKYRA_AUDIO=null", "VELKYRA_FAST=1", "VELKYRA_FRAMES=2",
                                          "SDL_AUDIODRIVER=dummy"},
                                         (dir_ / "game.txt").string());
  child_process::WaitFor(pid, std::chrono::steady_clock::now() + std::chrono::seconds(60));
  const std::string written = ReadText(gameHome / "config.dat");
  ASSERT_EQ(written.size(), 348u);
  // 59999 is already the default port, so this makes the tool write a file without changing any
  // value.
  ASSERT_EQ(RunConfig(home_, {"set", "port", "59999"}).status, 0);
  EXPECT_EQ(ReadText(Config()), written);
}

// Bytes no setting names stay as they were; a longer file becomes its record.
TEST_F(ConfigTool, KeepsTheBytesItIsNotTold) {
  ConfigData odd;
  // A running pattern (1, 8, 15 and on, modulo 256) instead of zeros, so that a byte cleared or
  // moved by the tool shows.
  for (size_t i = 0; i < sizeof odd; ++i) reinterpret_cast<u8*>(&odd)[i] = u8(i * 7 + 1);
  // Ends the peer name after at most 200 characters. The bytes behind this zero still carry the
  // pattern and must come through too.
  odd.peerHost[200] = 0;
  std::string bytes = Bytes(odd) + "tail";
  WriteBytes(Config(), bytes.data(), bytes.size());
  ASSERT_EQ(RunConfig(home_, {"set", "port", "2000"}).status, 0);
  ConfigData want = odd;
  want.port = 2000;
  EXPECT_EQ(ReadText(Config()), Bytes(want));
}

struct RefusalCase {
  std::vector<std::string> args;
  const char* message;
};

// Each refused in full: a good pair beside a bad one writes nothing either.
TEST_F(ConfigTool, RefusesWhatTheGameWouldNotTakeAndLeavesTheFile) {
  // Many rows lie one step outside what is accepted: 256 characters, port 65536, button 16. 12ab
  // must not be read as 12. Each row needs at least a name and a value, since the trace below
  // reads both.
  const RefusalCase cases[] = {
      {{"peer", std::string(256, 'a')}, "peer must be"},
      {{"peer", ""}, "peer must be"},
      {{"peer", "two words"}, "peer must be"},
      {{"port", "0"}, "port must be a number from 1 to 65535"},
      {{"port", "65536"}, "port must be a number from 1 to 65535"},
      {{"port", "-1"}, "port must be"},
      {{"port", "12ab"}, "port must be"},
      {{"side", "0"}, "side must be 1 or 2"},
      {{"side", "3"}, "side must be 1 or 2"},
      {{"full-screen", "2"}, "full-screen must be 0 or 1"},
      {{"long-delay", "yes"}, "long-delay must be 0 or 1"},
      {{"p1-buttons", "0 1 2 3 4 5"}, "p1-buttons must be seven button numbers"},
      {{"p2-buttons", "0 1 2 3 4 5 16"}, "p2-buttons must be seven button numbers"},
      {{"port", "5000", "side", "9"}, "side must be 1 or 2"},
      {{"volume", "3"}, "unknown name \"volume\""},
  };
  // The port and the unused byte differ from the defaults, so a file reset to defaults would not
  // pass as unchanged.
  ConfigData before = Defaults();
  before.port = 4321;
  before.unused3 = 0x5A;
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    WriteBytes(Config(), &before, sizeof before);
    std::vector<std::string> args = {"set"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = RunConfig(home_, args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("config.dat is unchanged"), std::string::npos) << r.err;
    EXPECT_EQ(ReadText(Config()), Bytes(before));
    // Nor is a missing file made.
    fs::remove(Config());
    EXPECT_EQ(RunConfig(home_, args).status, 1);
    EXPECT_FALSE(fs::exists(Config()));
  }
  // A name that fills the field but its zero fits.
  const std::string longest(255, 'b');
  ASSERT_EQ(RunConfig(home_, {"set", "peer", longest}).status, 0);
  // Building the string stops at the first zero, so this also shows that the name is closed within
  // its field.
  EXPECT_EQ(std::string(LoadedBy(home_).peerHost), longest);
}

// Something in config.dat's place that is no readable file is left alone.
TEST_F(ConfigTool, WhatCannotBeReadIsNotReplaced) {
  // A folder in the file's place exists but cannot be read as a record. The folder inside it shows
  // afterwards whether it was replaced.
  fs::create_directories(Config() / "inside");
  const Result set = RunConfig(home_, {"set", "port", "2000"});
  EXPECT_EQ(set.status, 1);
  EXPECT_NE(set.err.find("config.dat cannot be read; it is unchanged"), std::string::npos) << set.err;
  EXPECT_TRUE(fs::is_directory(Config() / "inside"));
  const Result show = RunConfig(home_, {"show"});
  EXPECT_EQ(show.status, 0);
  EXPECT_NE(show.err.find("cannot be read: the game uses these defaults"), std::string::npos) << show.err;
  EXPECT_NE(show.out.find("port 59999\n"), std::string::npos);
}

TEST_F(ConfigTool, AnIncompleteCommandIsTheUsage) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"set"}, {"set", "port"}, {"show", "port"}, {"list"}}) {
    const Result r = RunConfig(home_, args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage:"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(Config()));
  // A missing home is a failure of a well-formed command, so it gives 1 and not the 2 of the
  // usage.
  const Result r = RunConfig(dir_ / "no-such-folder", {"show"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot enter the program folder"), std::string::npos) << r.err;
}

// Show tells what the game would use, and writes nothing.
TEST_F(ConfigTool, ShowSaysWhatTheGameWouldUse) {
  const Result missing = RunConfig(home_, {"show"});
  EXPECT_EQ(missing.status, 0);
  EXPECT_NE(missing.err.find("is missing: the game uses these defaults"), std::string::npos) << missing.err;
  EXPECT_NE(missing.out.find("port 59999\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(Config()));

  // A short file is as good as none to the game: the defaults again.
  ConfigData c = Defaults();
  c.port = 1234;
  WriteBytes(Config(), &c, 10);
  const Result shortFile = RunConfig(home_, {"show"});
  EXPECT_NE(shortFile.err.find("is shorter than 348 bytes"), std::string::npos) << shortFile.err;
  EXPECT_NE(shortFile.out.find("port 59999\n"), std::string::npos);
  EXPECT_EQ(ReadText(Config()).size(), 10u);
  // Setting a field of a short file starts from those defaults.
  ASSERT_EQ(RunConfig(home_, {"set", "side", "2"}).status, 0);
  // The file grows from 10 bytes to a whole record.
  ConfigData want = Defaults();
  want.localPlayer = 1;
  EXPECT_EQ(ReadText(Config()), Bytes(want));

  // A slot the game does not know plays side 1; a flag is on when not 0.
  c = Defaults();
  c.localPlayer = 7;
  c.soundOff = 9;
  WriteBytes(Config(), &c, sizeof c);
  const Result odd = RunConfig(home_, {"show"});
  EXPECT_NE(odd.out.find("\nside 1\n"), std::string::npos) << odd.out;
  EXPECT_NE(odd.out.find("\nsound-off 1\n"), std::string::npos) << odd.out;
  EXPECT_NE(odd.err.find("slot 7 is not 0 or 1"), std::string::npos) << odd.err;
  // The game's reader agrees with what show printed: slot 7 is taken as 0, which is side 1.
  EXPECT_EQ(LoadedBy(home_).localPlayer, 0u);
}

}  // namespace
