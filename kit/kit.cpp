// Start-up, the frame loop, input, files and the small pure helpers of the kit.
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "core/packs/pack_file.h"
#include "kit/kit_internal.h"

namespace kit {

// The state a stop reaches is never freed: exit handlers that stop the kit
// may run after any static's destructor.
Settings& GetSettings() {
  // The pointer is static but the object is heap-allocated, so no destructor runs on it at exit
  // and code in an exit handler can still read the settings.
  static auto* settings = new Settings;
  return *settings;
}

namespace {

struct ScriptStep {
  int64_t frame;
  std::vector<uint32_t> keys;
};

struct LoopState {
  bool started = false;
  bool sdlVideo = false;
  bool sdlJoystick = false;
  bool quit = false;
  bool active = true;
  int64_t frames = 0;
  int64_t frameLimit = -1;
  std::string programFolderSjis;  // as the game sees it
  uint64_t nextFrameTicks = 0;
  bool keys[256] = {};
  // Sorted by frame once loaded; scriptPos is the index of the first step not yet applied, so
  // steps before it are never looked at again.
  std::vector<ScriptStep> script;
  // True once a script file could be read, even one without steps. It shuts out the real keyboard
  // and joysticks, keeps LunaIsActive at 1 and fixes the start seed.
  bool scripted = false;
  size_t scriptPos = 0;
  SDL_Joystick* joysticks[2] = {nullptr, nullptr};
  LunaJoystickState joyState[2] = {};
  // Kept open for the life of the process, because closing it would give up the instance lock.
  int lockFd = -1;
};

LoopState& Loop() {
  static auto* state = new LoopState;
  return *state;
}

// Empty unless the devices are started; Video() hands out a silent backend while it is.
std::unique_ptr<VideoBackend>& VideoSlot() {
  static auto* backend = new std::unique_ptr<VideoBackend>;
  return *backend;
}

const char* EnvOr(const char* name, const char* fallback) {
  const char* v = getenv(name);
  return v ? v : fallback;
}

std::string ExecutableFolder() {
  char buf[4096];
  // readlink writes no terminating zero, so one byte of the buffer is held back for the one added
  // below.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = 0;
  std::string path(buf);
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Falls back to the folder as given when realpath cannot resolve it, so a missing folder is
// reported later by the chdir in LunaRun.
std::string AbsoluteFolder(const std::string& folder) {
  char buf[4096];
  if (realpath(folder.c_str(), buf)) return buf;
  return folder;
}

// The names VELKYRA_INPUT scripts use for the game's keys.
const std::map<std::string, uint32_t>& ScriptKeyNames() {
  static const std::map<std::string, uint32_t> names = {
      {"up", LUNA_VK_UP},
      {"down", LUNA_VK_DOWN},
      {"left", LUNA_VK_LEFT},
      {"right", LUNA_VK_RIGHT},
      {"z", 'Z'},
      {"x", 'X'},
      {"v", 'V'},
      {"c", 'C'},
      {"a", 'A'},
      {"s", 'S'},
      {"t", 'T'},
      {"escape", LUNA_VK_ESCAPE},
      {"space", LUNA_VK_SPACE},
      {"return", LUNA_VK_RETURN},
  };
  return names;
}

// Reads one step per line: a frame number, then the keys held from that frame on. "10 z right"
// holds Z and Right from frame 10, and a following "20" with no keys lets go of both at frame 20.
// An unknown key is reported and dropped while the rest of its line still counts.
bool LoadScript(const char* path, std::vector<ScriptStep>* out) {
  std::ifstream in(path);
  if (!in) {
    fprintf(stderr, "velkyra: cannot read input script %s\n", path);
    return false;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    ScriptStep step;
    // Blank lines, pure comments and lines that do not start with a number all end here without a
    // message.
    if (!(words >> step.frame)) continue;
    std::string key;
    while (words >> key) {
      std::transform(key.begin(), key.end(), key.begin(), ::tolower);
      auto it = ScriptKeyNames().find(key);
      if (it == ScriptKeyNames().end()) {
        fprintf(stderr, "velkyra: input script line %d: unknown key '%s'\n", lineNo, key.c_str());
        continue;
      }
      step.keys.push_back(it->second);
    }
    out->push_back(step);
  }
  // ApplyScript looks only at the front of the list, so the steps must be in frame order. The
  // stable sort keeps steps naming the same frame in the order of the file.
  std::stable_sort(out->begin(), out->end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
  return true;
}

void DeliverKeyDown(uint32_t vk) {
  if (GetSettings().keyHook) GetSettings().keyHook(vk, 0);
}

// From the frame a step names on, exactly its keys are held; keys that become
// held are delivered as key-downs, as a keyboard would.
void ApplyScript() {
  LoopState& s = Loop();
  // Several steps can be due in one pump. Each is applied in turn, so every new press is
  // delivered, and the last step decides what stays held.
  while (s.scriptPos < s.script.size() && s.script[s.scriptPos].frame <= s.frames) {
    const ScriptStep& step = s.script[s.scriptPos++];
    bool held[256] = {};
    for (uint32_t vk : step.keys) held[vk & 255] = true;
    for (int vk = 0; vk < 256; ++vk) {
      bool was = s.keys[vk];
      // The table is updated before the hook runs, so a hook that asks LunaGetKeyState already
      // sees this key as down.
      s.keys[vk] = held[vk];
      if (held[vk] && !was) DeliverKeyDown(vk);
    }
  }
}

// Virtual keys for letters and digits are their upper-case ASCII codes: SDLK_c gives 'A' + 2,
// which is 'C'. 0 means the key has no mapping, and the event loop drops it.
uint32_t SdlKeyToVirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  switch (key) {
    case SDLK_ESCAPE: return LUNA_VK_ESCAPE;
    case SDLK_SPACE: return LUNA_VK_SPACE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return LUNA_VK_RETURN;
    case SDLK_LEFT: return LUNA_VK_LEFT;
    case SDLK_UP: return LUNA_VK_UP;
    case SDLK_RIGHT: return LUNA_VK_RIGHT;
    case SDLK_DOWN: return LUNA_VK_DOWN;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 17;
    default: return 0;
  }
}

// Fills the two pad slots from the attached devices, at start and again on each plug or unplug
// event. A joystick that is still attached keeps its slot, so unplugging pad 0 does not turn pad 1
// into pad 0.
void OpenJoysticks() {
  LoopState& s = Loop();
  if (!s.sdlJoystick) return;
  for (int i = 0; i < 2; ++i) {
    // Unplugged devices are let go first, so that their slots are free for the scan below.
    if (s.joysticks[i] && !SDL_JoystickGetAttached(s.joysticks[i])) {
      SDL_JoystickClose(s.joysticks[i]);
      s.joysticks[i] = nullptr;
    }
  }
  int count = SDL_NumJoysticks();
  for (int i = 0, slot = 0; i < count && slot < 2; ++i) {
    while (slot < 2 && s.joysticks[slot]) ++slot;
    if (slot >= 2) break;
    // The device index i shifts as devices come and go, while the instance id stays with one
    // connection. Comparing ids keeps a device from taking both slots.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    bool open = false;
    for (auto* j : s.joysticks)
      if (j && SDL_JoystickInstanceID(j) == id) open = true;
    if (!open) s.joysticks[slot] = SDL_JoystickOpen(i);
  }
}

// Returns false only when the lock file opened but could not be locked. The name is relative, so
// the working folder must already be the program folder. The file stays behind on exit, but the
// lock goes with the process, so a crash does not block the next start.
bool TakeInstanceLock(const std::string& appName) {
  std::string name = "." + appName + ".lock";
  for (char& c : name)
    if (c == '/') c = '_';
  LoopState& s = Loop();
  s.lockFd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (s.lockFd < 0) return true;  // a folder we cannot write still runs the game
  return flock(s.lockFd, LOCK_EX | LOCK_NB) == 0;
}

void ReadEnvironment() {
  Settings& st = GetSettings();
  LoopState& s = Loop();
  st.nullVideo = strcmp(EnvOr("VELKYRA_VIDEO", ""), "null") == 0;
  st.nullAudio = strcmp(EnvOr("VELKYRA_AUDIO", ""), "null") == 0;
  // Unset reads as "0" and gives false; an empty value passes the first test and is caught by the
  // second; anything else, such as "1", gives true.
  st.fast = strcmp(EnvOr("VELKYRA_FAST", "0"), "0") != 0 && *EnvOr("VELKYRA_FAST", "") != 0;
  const char* home = getenv("VELKYRA_HOME");
  st.home = AbsoluteFolder(home && *home ? home : ExecutableFolder());
  s.frameLimit = -1;
  if (const char* frames = getenv("VELKYRA_FRAMES")) {
    char* end = nullptr;
    long long n = strtoll(frames, &end, 10);
    // end equals frames when no digits were read, so "abc" leaves the limit off (-1), as does a
    // negative number. "0" is a real limit: the first message pump already ends the loop.
    if (end != frames && n >= 0) s.frameLimit = n;
  }
  s.script.clear();
  s.scriptPos = 0;
  s.scripted = false;
  if (const char* input = getenv("VELKYRA_INPUT")) {
    // If the script cannot be read the run goes on unscripted, with live input.
    if (*input) s.scripted = LoadScript(input, &s.script);
  }
}

// Needs ReadEnvironment to have run first. A device that fails to open does not fail the start:
// missing video falls back to the null backend, and the result is always true.
bool StartDevices() {
  Settings& st = GetSettings();
  LoopState& s = Loop();
  s.programFolderSjis = LunaUtf8ToSjis(st.home.c_str());
  // Characters that CP932 lacks come back changed from the round trip. The game then gets ".",
  // which names the same folder once the chdir below has succeeded.
  if (LunaSjisToUtf8(s.programFolderSjis.c_str()) != st.home) s.programFolderSjis = ".";
  if (chdir(st.home.c_str()) != 0) fprintf(stderr, "velkyra: cannot enter %s\n", st.home.c_str());

  if (!st.nullVideo) {
    auto gl = MakeGLBackend();
    if (gl && gl->Open(st)) {
      VideoSlot() = std::move(gl);
      s.sdlVideo = true;
      // Pictures made before, unseen, are drawn from their texels now.
      MaterialiseAllTexels();
    } else {
      fprintf(stderr, "velkyra: no OpenGL window (%s); running without video\n", SDL_GetError());
    }
  }
  // Reached with an empty slot both when null video was asked for and when the window failed to
  // open. Setting nullVideo makes the settings agree with the backend in use.
  if (!VideoSlot()) {
    st.nullVideo = true;
    VideoSlot() = MakeNullBackend();
    VideoSlot()->Open(st);
  }
  NoteVideoBackend();
  // Scripted runs must not see a joystick that happens to be plugged in.
  if (!s.scripted && !st.noJoysticks && SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {
    s.sdlJoystick = true;
    OpenJoysticks();
  }
  StartSound(st);
  s.active = true;
  s.quit = false;
  // The counters and keys start afresh, so a stop followed by a new start in one process begins at
  // frame 0 with nothing held.
  s.frames = 0;
  s.nextFrameTicks = 0;
  memset(s.keys, 0, sizeof s.keys);
  s.started = true;
  return true;
}

void StopDevices() {
  LoopState& s = Loop();
  // Makes a second stop, or a stop without a start, do nothing.
  if (!s.started) return;
  StopSound();
  // Joysticks and the video backend are released before SDL_Quit, which shuts down the subsystems
  // they belong to.
  for (auto*& j : s.joysticks) {
    if (j) SDL_JoystickClose(j);
    j = nullptr;
  }
  if (VideoSlot()) VideoSlot()->Close();
  VideoSlot().reset();
  NoteVideoBackend();
  SDL_Quit();
  s.sdlVideo = false;
  s.sdlJoystick = false;
  s.started = false;
}

// Letting go of the devices can take its time (an audio server draining its
// buffers, a window manager answering the window's withdrawal) while the
// player waits for the game to close. Everything the game writes is written
// by then: past the budget the process ends without waiting for them.
constexpr std::chrono::milliseconds kTeardownBudget{150};

void StopDevicesWithinBudget() {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  // The guard thread sleeps until the stop is done or the budget runs out. Testing done as the
  // wait's predicate covers a stop that finishes before the guard starts waiting, when the notify
  // would reach nobody.
  std::thread guard([&] {
    std::unique_lock<std::mutex> lock(m);
    if (cv.wait_for(lock, kTeardownBudget, [&] { return done; })) return;
    // _exit skips the usual flushing of stdio buffers, as well as exit handlers and static
    // destructors, so open streams are flushed by hand.
    fflush(nullptr);
    _exit(0);
  });
  StopDevices();
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  cv.notify_one();
  // The guard refers to this function's locals, so it must have ended before they go out of scope.
  guard.join();
}

// Paces frames against a running deadline rather than the previous frame's end, so small delays do
// not add up. At 60 fps with a counter of 1,000,000,000 ticks a second, each deadline is
// 16,666,666 ticks after the last.
void WaitForFrameTime() {
  LoopState& s = Loop();
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const int fps = std::max(1, GetSettings().frameRate);
  const uint64_t period = freq / fps;
  uint64_t now = SDL_GetPerformanceCounter();
  // A short delay is made up by shorter waits in the next frames. More than four periods late,
  // after a long load for instance, the schedule restarts from now instead of rushing through the
  // missed frames.
  if (s.nextFrameTicks == 0 || now > s.nextFrameTicks + period * 4) s.nextFrameTicks = now;
  s.nextFrameTicks += period;
  for (;;) {
    now = SDL_GetPerformanceCounter();
    if (now >= s.nextFrameTicks) break;
    uint64_t left = s.nextFrameTicks - now;
    // SDL_Delay may oversleep, so it is used only while at least 3 whole milliseconds remain; the
    // rest is spent yielding to hit the deadline closely.
    if (left * 1000 / freq > 2)
      SDL_Delay(1);
    else
      std::this_thread::yield();
  }
}

}  // namespace

VideoBackend& Video() {
  if (!VideoSlot()) {
    // Objects made or freed outside a running kit talk to a silent backend.
    static VideoBackend* idle = MakeNullBackend().release();  // never freed, as the slot
    return *idle;
  }
  return *VideoSlot();
}

void PumpPlatformEvents() {
  LoopState& s = Loop();
  // With no window the event queue is not read, so joystick state has to be refreshed directly.
  if (!s.sdlVideo) {
    if (s.sdlJoystick) SDL_JoystickUpdate();
    return;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: s.quit = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) s.active = false;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) s.active = true;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) s.quit = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // In a scripted run ApplyScript alone owns the key table.
        if (s.scripted) break;
        uint32_t vk = SdlKeyToVirtualKey(e.key.keysym.sym);
        if (!vk) break;
        s.keys[vk] = e.type == SDL_KEYDOWN;
        // SDL repeats the key-down event while a key is held, and each repeat reaches the hook
        // too. Scripted keys are delivered once per press.
        if (e.type == SDL_KEYDOWN) DeliverKeyDown(vk);
        break;
      }
      case SDL_JOYDEVICEADDED:
      case SDL_JOYDEVICEREMOVED: OpenJoysticks(); break;
      default: break;
    }
  }
}

bool QuitRequested() { return Loop().quit; }

}  // namespace kit

using namespace kit;

// ---------------------------------------------------------------- settings

void LunaSetAppName(const char* name) { GetSettings().appName = name ? name : ""; }
// Like the other setters this only stores the value. The backend receives the settings when the
// devices start, so the place to call it is before LunaRun or in its init callback.
void LunaSetScreenSize(int32_t width, int32_t height) {
  GetSettings().width = width;
  GetSettings().height = height;
}
// Read anew for each frame's wait, so a change takes effect while running; values below 1 are
// paced as 1.
void LunaSetFrameRate(int32_t fps) { GetSettings().frameRate = fps; }
void LunaSetWindowed(int32_t windowed) { GetSettings().windowed = windowed != 0; }
void LunaSetFullScreen32Bit() { GetSettings().fullScreen32 = true; }
void LunaSetTexture32Bit() { GetSettings().texture32 = true; }
void LunaSetCursorVisible(int32_t visible) { GetSettings().cursorVisible = visible != 0; }
// There is a single hook, for key-downs: a later call replaces the earlier one, null removes it,
// and other messages are ignored.
void LunaAddMessageHook(uint32_t message, LunaMessageHook hook) {
  if (message == LUNA_WM_KEYDOWN) GetSettings().keyHook = hook;
}
void LunaSetModules(uint32_t modules) { GetSettings().modules = modules; }
void LunaSetBootMessages(int32_t) {}

// ---------------------------------------------------------------- run

int LunaRun(void (*init)(), void (*main)()) {
  ReadEnvironment();
  if (chdir(GetSettings().home.c_str()) != 0) {
    fprintf(stderr, "velkyra: program folder %s not found\n", GetSettings().home.c_str());
    return 1;
  }
  if (init) init();
  if (!TakeInstanceLock(GetSettings().appName)) {
    fprintf(stderr, "velkyra: already running from this folder\n");
    return 0;
  }
  StartDevices();
  if (main) main();
  StopDevicesWithinBudget();
  return 0;
}

// Takes no instance lock and calls no game code. A second call while started changes nothing and
// does not read the environment again.
bool LunaStartForTests() {
  if (Loop().started) return true;
  ReadEnvironment();
  return StartDevices();
}

void LunaShutdownForTests() { StopDevices(); }

int32_t LunaMessagePump() {
  LoopState& s = Loop();
  // The first pump does not wait, since no frame has gone before it; VELKYRA_FAST drops the wait
  // altogether.
  if (s.frames > 0 && !GetSettings().fast) WaitForFrameTime();
  PumpPlatformEvents();
  // Runs before the frame counter moves on, so steps for frame 0 are applied in the very first
  // pump.
  if (s.scripted) ApplyScript();
  // With a limit of 3, the pumps that see 0, 1 and 2 frames return 1 and the fourth returns 0.
  if (s.frameLimit >= 0 && s.frames >= s.frameLimit) s.quit = true;
  if (s.quit) return 0;
  ++s.frames;
  return 1;
}

void LunaPumpEvents() { PumpPlatformEvents(); }
int32_t LunaQuitRequested() { return QuitRequested() ? 1 : 0; }
void LunaRequestQuit() { Loop().quit = true; }
// A scripted run counts as active even when its window loses the focus, so that focus changes
// cannot alter the run.
int32_t LunaIsActive() { return (Loop().scripted || Loop().active) ? 1 : 0; }
int64_t LunaFrameCount() { return Loop().frames; }

// ---------------------------------------------------------------- input

void LunaUpdateInput() {
  LoopState& s = Loop();
  for (int i = 0; i < 2; ++i) {
    LunaJoystickState& js = s.joyState[i];
    memset(&js, 0, sizeof js);
    SDL_Joystick* j = s.joysticks[i];
    if (!j) continue;
    if (!s.sdlVideo) SDL_JoystickUpdate();
    // SDL axes run from -32768 to 32767, so the doubled value lies between -65536 and 65534.
    js.x = SDL_JoystickGetAxis(j, 0) * 2;
    js.y = SDL_JoystickGetAxis(j, 1) * 2;
    int buttons = std::min(16, SDL_JoystickNumButtons(j));
    for (int b = 0; b < buttons; ++b) js.buttons[b] = SDL_JoystickGetButton(j, b) ? 0x80 : 0;
  }
}

// The state is cleared before the checks, so a caller who ignores the result reads a centred pad
// with no buttons down.
int32_t LunaGetJoystickState(int32_t pad, LunaJoystickState* state) {
  if (!state) return 0;
  memset(state, 0, sizeof *state);
  if (pad < 0 || pad > 1 || !Loop().joysticks[pad]) return 0;
  *state = Loop().joyState[pad];
  return 1;
}

int16_t LunaGetKeyState(uint32_t virtualKey) {
  if (virtualKey > 255) return 0;
  // A held key sets only the top bit, which makes the signed result negative (-32768).
  return Loop().keys[virtualKey] ? int16_t(0x8000) : 0;
}

// ---------------------------------------------------------------- files

const char* LunaGetProgramFolder() {
  LoopState& s = Loop();
  if (s.programFolderSjis.empty()) return ".";
  return s.programFolderSjis.c_str();
}

std::string LunaResolvePath(const char* path) {
  if (!path) return std::string();
  // Convert before looking at separators: a Shift-JIS trail byte can be '\'.
  std::string out = LunaSjisToUtf8(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

namespace {

// fopen of regular files only, without waiting: anything else is as a file
// that cannot be opened.
FILE* OpenRegularStream(const std::string& path, const char* mode) {
  if (!mode || !*mode) return nullptr;
  // The plus may stand before or after the b, as in "r+b" and "rb+", so the whole mode is
  // searched.
  const bool both = strchr(mode, '+') != nullptr;
  int flags = 0;
  switch (mode[0]) {
    case 'r': flags = both ? O_RDWR : O_RDONLY; break;
    // fdopen does not truncate, so the emptying that "w" promises has to happen in these open
    // flags.
    case 'w': flags = (both ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (both ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return nullptr;
  }
  struct stat st;
  const int fd = OpenRegularFile(path.c_str(), &st, flags);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, mode);
  // On success the stream owns the descriptor and fclose closes it; only a failed fdopen leaves it
  // to be closed here.
  if (!f) close(fd);
  return f;
}

}  // namespace

FILE* LunaOpenFile(const char* path, const char* mode) { return OpenRegularStream(LunaResolvePath(path), mode); }

int32_t LunaCreateFolder(const char* path) {
  std::string p = LunaResolvePath(path);
  // The result of mkdir is ignored because the stat below decides: a folder that already existed
  // counts as success, a plain file of that name does not. Missing parent folders are not created.
  mkdir(p.c_str(), 0755);
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

// Returns bare names in the file system's own encoding, without the folder in front and not
// converted to Shift-JIS. A null or empty folder means the current one, and a folder that cannot
// be opened gives an empty list.
std::vector<std::string> LunaListFolder(const char* folder, const char* pattern) {
  std::vector<std::string> names;
  std::string dir = LunaResolvePath(folder);
  std::string pat = LunaResolvePath(pattern);
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2]))) continue;
    // With no flags set, fnmatch lets a * match a leading dot too, so hidden files are listed.
    if (fnmatch(pat.c_str(), e->d_name, 0) == 0) names.push_back(e->d_name);
  }
  closedir(d);
  // readdir gives no particular order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// One temporary name per target: a save cut short leaves at most one
// leftover, which the next save of that file replaces.
const char kTempSuffix[] = ".tmp";

// NAME.tmp, or NAME.tmpPID as older builds named it.
bool IsWriteLeftover(const std::string& name) {
  size_t at = name.rfind(kTempSuffix);
  if (at == std::string::npos || at == 0) return false;
  for (size_t i = at + sizeof kTempSuffix - 1; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

}  // namespace

// Writes everything to a temporary file beside the target and then renames it over the target.
// Readers find either the old content or the new, and on failure the old file is left as it was.
bool LunaWriteFileAtomic(const char* path, const void* data, size_t size) {
  std::string target = LunaResolvePath(path);
  std::string temp = target + kTempSuffix;
  FILE* f = OpenRegularStream(temp, "wb");
  if (!f) return false;
  bool ok = size == 0 || fwrite(data, 1, size, f) == size;
  // The call stands left of the && so that it runs even after an earlier failure; for fclose below
  // this is what keeps the stream from leaking.
  ok = fflush(f) == 0 && ok;
  // The data is forced to disk before the rename, so that the new name does not come to stand for
  // content that was never stored.
  ok = fsync(fileno(f)) == 0 && ok;
  ok = fclose(f) == 0 && ok;
  if (ok && rename(temp.c_str(), target.c_str()) == 0) return true;
  unlink(temp.c_str());
  return false;
}

int32_t LunaRemoveWriteLeftovers(const char* folder) {
  std::string dir = LunaResolvePath(folder);
  if (dir.empty()) dir = ".";
  int32_t removed = 0;
  // The original folder is passed, not dir, because LunaListFolder converts the path itself. The
  // pattern is wider than wanted and IsWriteLeftover narrows it.
  for (const std::string& name : LunaListFolder(folder, "*.tmp*")) {
    if (!IsWriteLeftover(name)) continue;
    std::string path = dir + "/" + name;
    struct stat st;
    // lstat does not follow links, so a symbolic link with a matching name is left alone.
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

void LunaSleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Counted from the steady clock's own start, so it suits measuring intervals and not telling the
// date; changes to the system time do not affect it.
uint64_t LunaMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void LunaLog(const char*, ...) {}

// A fixed seed lets a scripted run start from the same seed each time.
uint32_t LunaStartSeed() { return Loop().scripted ? 0u : uint32_t(time(nullptr)); }

// ---------------------------------------------------------------- text

namespace {

// Null text gives an empty string, and text is returned unconverted if iconv has no such
// converter. Otherwise the result is built in pieces of up to 1024 bytes, with the replacement
// standing in for whatever iconv rejects.
std::string Convert(const char* from, const char* to, const char* text, const char* replacement) {
  std::string out;
  if (!text) return out;
  // Both encodings keep ASCII as it is: most names (every pack path) need no converter.
  const char* end = text;
  while (*end && static_cast<unsigned char>(*end) < 0x80) ++end;
  if (!*end) return std::string(text, end);
  iconv_t cd = iconv_open(to, from);
  if (cd == (iconv_t)-1) return text;
  size_t inLeft = strlen(text);
  char* in = const_cast<char*>(text);
  char buf[1024];
  while (inLeft > 0) {
    char* o = buf;
    size_t outLeft = sizeof buf;
    size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    // iconv may have converted a good stretch before it stopped, so its output is kept before the
    // error is looked at.
    out.append(buf, o - buf);
    if (r == (size_t)-1) {
      // The buffer is merely full: in and inLeft have already moved on, and the next round
      // continues from there.
      if (errno == E2BIG) continue;
      // An invalid or cut-off sequence: one replacement, skip one byte.
      out += replacement;
      ++in;
      --inLeft;
      // Puts the converter back in its initial state before it goes on behind the skipped byte.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string LunaSjisToUtf8(const char* text) { return Convert("CP932", "UTF-8", text, "\xEF\xBF\xBD"); }
std::string LunaUtf8ToSjis(const char* text) { return Convert("UTF-8", "CP932", text, "?"); }

// ---------------------------------------------------------------- angles

int32_t LunaRadianToAngle(float radians) {
  // Going through a volatile float forces rounding to single precision, so extra precision in a
  // register cannot change the truncated result.
  volatile float product = radians * 10430.3779296875f;
  float v = product;
  // Out of range (or NaN) converts to the x86 "integer indefinite", whose low bits are 0.
  if (!(std::fabs(v) < 2147483648.0f)) return 0;
  // The mask wraps negative angles into 0..65535: -16384 becomes 49152.
  return int32_t(v) & 0xFFFF;
}

// 90 degrees give 16384. The product is taken in 64 bits because 32768 * 65536 already exceeds 32.
// The result is not wrapped to one turn: 720 gives 131072 and -90 gives -16384.
int32_t LunaDegreeToAngle(int32_t degrees) { return int32_t((int64_t(degrees) * 65536) / 360); }

// ---------------------------------------------------------------- hit tests

namespace {

// Orientation of c against the line a->b, exact in doubles for float input.
double Cross(const LunaVector2& a, const LunaVector2& b, const LunaVector2& c) {
  return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

// Only a bounding-box test, so it is meaningful just for a p already known to lie on the line
// through a and b; SegmentsTouch asks it only when Cross is 0.
bool OnSegment(const LunaVector2& a, const LunaVector2& b, const LunaVector2& p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

bool SegmentsTouch(const LunaVector2& a, const LunaVector2& b, const LunaVector2& c, const LunaVector2& d) {
  double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  // A true crossing: each segment's ends lie strictly on opposite sides of the other. The cases
  // below add an end lying on the other segment, so mere contact counts as a hit.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  if (d1 == 0 && OnSegment(c, d, a)) return true;
  if (d2 == 0 && OnSegment(c, d, b)) return true;
  if (d3 == 0 && OnSegment(a, b, c)) return true;
  if (d4 == 0 && OnSegment(a, b, d)) return true;
  return false;
}

// Edges of a polygon: consecutive points, closed whether or not the caller
// repeated the first point.
int EdgeCount(const LunaPolygon* p) {
  int n = std::clamp(p->count, 0, 16);
  // A square given as five points with the first repeated has 4 edges. Without this the closing
  // edge would have no length.
  if (n >= 2 && p->points[0].x == p->points[n - 1].x && p->points[0].y == p->points[n - 1].y) --n;
  return n;
}

// Counts the edges crossed by a ray going right from p; an odd number means inside. For the square
// (0,0) to (4,4) and p (1,1), the right edge at x = 4 toggles and the left one at x = 0 does not.
bool PointInPolygon(const LunaPolygon* poly, const LunaVector2& p) {
  int n = EdgeCount(poly);
  if (n < 3) return false;
  bool inside = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const LunaVector2& a = poly->points[i];
    const LunaVector2& b = poly->points[j];
    // Treating one end as inclusive and the other as exclusive counts a shared corner once where
    // the outline passes through the ray's height. It also skips horizontal edges, so the division
    // below never sees zero.
    if ((a.y > p.y) != (b.y > p.y)) {
      double x = a.x + (double(p.y) - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

double SegmentDistanceSquared(const LunaVector2& a, const LunaVector2& b, double px, double py) {
  double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  double len = dx * dx + dy * dy;
  double t = len > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len : 0;
  // Clamping moves the nearest point to an end when the foot of the perpendicular lies outside.
  // For (0,0) to (10,0) and the point (13,4), t goes from 1.3 to 1 and the result is 9 + 16 = 25.
  t = std::clamp(t, 0.0, 1.0);
  double cx = a.x + t * dx - px, cy = a.y + t * dy - py;
  return cx * cx + cy * cy;
}

}  // namespace

int32_t LunaHitPolygonPolygon(const LunaPolygon* a, const LunaPolygon* b) {
  if (!a || !b) return 0;
  int na = EdgeCount(a), nb = EdgeCount(b);
  if (na == 0 || nb == 0) return 0;
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < nb; ++j)
      if (SegmentsTouch(a->points[i], a->points[(i + 1) % na], b->points[j], b->points[(j + 1) % nb])) return 1;
  // With no edges touching, the polygons are either apart or one lies wholly within the other, so
  // one corner of each is enough to tell.
  if (PointInPolygon(a, b->points[0]) || PointInPolygon(b, a->points[0])) return 1;
  return 0;
}

int32_t LunaHitCirclePolygon(const LunaCircle* circle, const LunaPolygon* polygon) {
  if (!circle || !polygon) return 0;
  int n = EdgeCount(polygon);
  if (n == 0) return 0;
  LunaVector2 centre{circle->x, circle->y};
  if (PointInPolygon(polygon, centre)) return 1;
  // Comparing squares avoids the root, and <= counts a circle that just touches an edge: radius 5
  // hits at a squared distance of 25.
  double r2 = double(circle->radius) * circle->radius;
  for (int i = 0; i < n; ++i)
    if (SegmentDistanceSquared(polygon->points[i], polygon->points[(i + 1) % n], circle->x, circle->y) <= r2) return 1;
  return 0;
}
