// velkyra-config: shows and sets the fields of config.dat, which the game
// reads at start-up and never edits; the player edits it here.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/datafiles.h"

namespace {

// On stdout when asked for, else on the errors with status 2.
int Usage(bool asked = false) {
  std::fputs(
      "usage: velkyra-config [--home DIR] show\n"
      "       velkyra-config [--home DIR] set NAME VALUE [NAME VALUE...]\n"
      "names: full-screen, colour32, sound-off, no-time-limit, long-delay (0 or 1),\n"
      "       peer (host name or dotted address), port (1 to 65535),\n"
      "       side (1 or 2: the player this machine plays in network play),\n"
      "       p1-buttons, p2-buttons (seven joystick buttons 0 to 15 for\n"
      "       shot, sub, dash, hyper, alt, special, pause, as \"0 1 2 3 4 5 7\")\n"
      "DIR is the program folder: by default VELKYRA_HOME, else the folder of\n"
      "this program, as for the game.\n",
      asked ? stdout : stderr);
  return asked ? 0 : 2;
}

// Only plain digits pass, so a sign, blank or hex prefix that strtoul would take is refused, as is
// an empty text. The length limit counts leading zeros too: "0000000080" passes as 80, one more
// zero fails. On failure *out is left as it was.
bool ParseNumber(const std::string& text, unsigned long max, unsigned long* out) {
  if (text.empty() || text.size() > 10) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const unsigned long n = std::strtoul(text.c_str(), nullptr, 10);
  if (n > max) return false;
  *out = n;
  return true;
}

bool ParseFlag(const std::string& text, u8* out) {
  if (text != "0" && text != "1") return false;
  *out = text == "1" ? 1 : 0;
  return true;
}

bool ParseButtons(const std::string& text, u32 out[7]) {
  // Separators end a word and runs of them count once, so "0, 1" gives two words. The space added
  // to the text ends the last word, which would otherwise never be pushed.
  std::vector<std::string> words;
  std::string word;
  for (char c : text + " ") {
    if (c == ' ' || c == ',' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (words.size() != 7) return false;
  // The numbers gather here first, so out changes only when all seven are good.
  u32 buttons[7];
  for (size_t i = 0; i < 7; ++i) {
    unsigned long n;
    // The game reads 16 buttons of a joystick; any other number never presses.
    if (!ParseNumber(words[i], 15, &n)) return false;
    buttons[i] = u32(n);
  }
  memcpy(out, buttons, sizeof buttons);
  return true;
}

// A name the game hands to the host look-up as it stands, its zero within
// the field; shown on one line.
bool PeerFits(const std::string& text) {
  // A name as long as the field is refused too, because the last byte must stay zero.
  if (text.empty() || text.size() >= sizeof ConfigData::peerHost) return false;
  for (unsigned char c : text)
    if (c <= ' ' || c >= 0x7f) return false;
  return true;
}

// Sets one field; the message on a value the game would not take.
std::string SetField(ConfigData* c, const std::string& name, const std::string& value) {
  // An empty return means the field was set; any other text is the message for the user, and the
  // field keeps its old value.
  unsigned long n = 0;
  u8 flag = 0;
  auto setFlag = [&](u8* field) -> std::string {
    if (!ParseFlag(value, &flag)) return name + " must be 0 or 1, not \"" + value + "\"";
    *field = flag;
    return "";
  };
  if (name == "full-screen") return setFlag(&c->fullScreen);
  if (name == "colour32") return setFlag(&c->colour32);
  if (name == "sound-off") return setFlag(&c->soundOff);
  if (name == "no-time-limit") return setFlag(&c->noTimeLimit);
  if (name == "long-delay") return setFlag(&c->longDelay);
  if (name == "peer") {
    if (!PeerFits(value))
      return "peer must be a host name or dotted address of 1 to " + std::to_string(sizeof c->peerHost - 1) +
             " characters without spaces, not \"" + value + "\"";
    // Clearing the whole field first removes the tail of a longer old name and supplies the
    // closing zero, which memcpy does not copy. Without it "ab" written over "host" would read
    // "abst". PeerFits has already bounded the size.
    memset(c->peerHost, 0, sizeof c->peerHost);
    memcpy(c->peerHost, value.data(), value.size());
    return "";
  }
  if (name == "port") {
    // ParseNumber lets 0 through, so it is refused here; the upper limit keeps the cast to u16
    // from losing bits.
    if (!ParseNumber(value, 65535, &n) || n == 0) return "port must be a number from 1 to 65535, not \"" + value + "\"";
    c->port = u16(n);
    return "";
  }
  if (name == "side") {
    if (value != "1" && value != "2") return "side must be 1 or 2, not \"" + value + "\"";
    // The file counts players from 0 and the user from 1: side 2 is stored as 1, and Show adds the
    // 1 back.
    c->localPlayer = value == "1" ? 0 : 1;
    return "";
  }
  if (name == "p1-buttons" || name == "p2-buttons") {
    if (!ParseButtons(value, c->pads[name == "p1-buttons" ? 0 : 1].buttons))
      return name + " must be seven button numbers from 0 to 15 (shot, sub, dash, hyper, alt, special, pause), not \"" +
             value + "\"";
    return "";
  }
  return "unknown name \"" + name + "\" (see velkyra-config --help)";
}

void PrintButtons(const char* name, const PadConfig& pad) {
  std::printf("%s", name);
  for (u32 b : pad.buttons) std::printf(" %u", b);
  std::printf("\n");
}

// A config.dat that is there but not a file the game can read.
bool Unreadable() {
  struct stat st;
  // A missing file makes stat fail and so does not count as unreadable; a directory of that name
  // does.
  return stat("config.dat", &st) == 0 && (!S_ISREG(st.st_mode) || access("config.dat", R_OK) != 0);
}

int Show(const std::string& home) {
  ConfigData raw;
  const bool whole = ReadConfigFile(&raw);
  if (!whole) {
    const std::string path = home + "/config.dat";
    // The order matters: Unreadable is false for a missing file, so that case is taken first, and
    // a short file is what remains. The file is tested by bare name because main has changed
    // folder; path serves only the messages.
    if (access("config.dat", F_OK) != 0)
      std::fprintf(stderr, "velkyra-config: %s is missing: the game uses these defaults and writes them there\n",
                   path.c_str());
    else if (Unreadable())
      std::fprintf(stderr, "velkyra-config: %s cannot be read: the game uses these defaults\n", path.c_str());
    else
      std::fprintf(stderr,
                   "velkyra-config: %s is shorter than %zu bytes: the game uses these defaults and writes them over "
                   "it\n",
                   path.c_str(), sizeof raw);
  }
  // SanitiseConfig works on a copy, so that raw still holds the file's own values for the warnings
  // below.
  ConfigData c = raw;
  SanitiseConfig(&c);
  if (c.localPlayer != raw.localPlayer)
    std::fprintf(stderr, "velkyra-config: the file's slot %u is not 0 or 1: the game plays side 1\n", raw.localPlayer);
  // The search is bounded by the field's size, since raw may have no zero at all.
  if (memchr(raw.peerHost, 0, sizeof raw.peerHost) == nullptr)
    std::fprintf(stderr, "velkyra-config: the file's peer fills its field: the game uses its first %zu bytes\n",
                 sizeof raw.peerHost - 1);
  // Any byte other than 0 prints as 1, so the value shown is one that set accepts.
  std::printf("full-screen %d\n", c.fullScreen != 0);
  std::printf("colour32 %d\n", c.colour32 != 0);
  std::printf("sound-off %d\n", c.soundOff != 0);
  std::printf("no-time-limit %d\n", c.noTimeLimit != 0);
  std::printf("peer %s\n", c.peerHost);
  std::printf("port %u\n", unsigned(c.port));
  std::printf("side %u\n", c.localPlayer + 1);
  std::printf("long-delay %d\n", c.longDelay != 0);
  PrintButtons("p1-buttons", c.pads[0]);
  PrintButtons("p2-buttons", c.pads[1]);
  return 0;
}

// All pairs go into one copy in memory, which is saved once at the end, so a single bad value
// keeps the good ones out of the file as well.
int Set(const std::vector<std::string>& pairs) {
  if (pairs.empty() || pairs.size() % 2 != 0) return Usage();
  // What cannot be read is not replaced by the defaults.
  if (Unreadable()) {
    std::fputs("velkyra-config: config.dat cannot be read; it is unchanged\n", stderr);
    return 1;
  }
  // The bytes the settings do not name stay as they are; a missing or short
  // file starts from the defaults the game would write.
  ConfigData c;
  ReadConfigFile(&c);
  bool refused = false;
  // The loop goes on after a refusal to report every bad pair in one run: "port 0 side 3" gives
  // two messages. A name given twice keeps its last value.
  for (size_t i = 0; i < pairs.size(); i += 2) {
    const std::string message = SetField(&c, pairs[i], pairs[i + 1]);
    if (!message.empty()) {
      std::fprintf(stderr, "velkyra-config: %s\n", message.c_str());
      refused = true;
    }
  }
  if (refused) {
    std::fputs("velkyra-config: config.dat is unchanged\n", stderr);
    return 1;
  }
  if (!SaveConfig(c)) {
    std::fputs("velkyra-config: cannot write config.dat; it is unchanged\n", stderr);
    return 1;
  }
  return 0;
}

// The link names the running program whatever the current folder or the way it was called. The
// error code stops a failed read from throwing; the current folder then serves.
std::string ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string home;
  // An empty variable counts as unset.
  if (const char* env = std::getenv("VELKYRA_HOME"); env && *env) home = env;
  // The option is recognised only as the first argument and overrides the environment. Without a
  // DIR it stays in args and ends in the usage text.
  if (args.size() >= 2 && args[0] == "--home") {
    home = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  // Both usage cases come before the folder change, so help works even when the folder cannot be
  // entered.
  if (args.empty()) return Usage();
  if (args[0] == "--help" || args[0] == "-h") return Usage(true);
  if (home.empty()) home = ProgramFolder();
  // The game opens its files by bare name in the program folder.
  if (chdir(home.c_str()) != 0) {
    std::fprintf(stderr, "velkyra-config: cannot enter the program folder %s: %s\n", home.c_str(),
                 std::strerror(errno));
    return 1;
  }
  if (args[0] == "show" && args.size() == 1) return Show(home);
  if (args[0] == "set") return Set(std::vector<std::string>(args.begin() + 1, args.end()));
  return Usage();
}
