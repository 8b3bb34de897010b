// One machine of a network battle for the lockstep tests, headless and
// unpaced. It sets the battle up as the network select screen would leave it
// (link opened and up), plays it with seeded pad words and writes a line per
// battle frame:
//
//   frame word0 word1 hash linkUp sample
//
// (applied words after the frame, BattleTraceState's hash, the local sample
// taken in that frame or -1), then saves the battle's replay.
//
//   net_peer --port P --peer HOST --slot 0|1 [--long-delay 0|1] --frames N
//            --seed S --out FILE [--replay NAME] [--chars C1,C2] [--stage S]
//   net_peer --playback NAME --frames N --out FILE
//
// It prints "battle_ms N", the battle's wall time, on its standard output.
//
// The bind address comes from VELKYRA_NET_BIND; the program folder from
// VELKYRA_HOME (replays are saved and read there).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/game.h"
#include "battle/battle_input.h"
#include "battle/battle_scene.h"
#include "battle/player.h"
#include "core/audio.h"
#include "core/datafiles.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/net.h"
#include "core/pad.h"
#include "core/replay.h"
#include "core/shell.h"
#include "core/trace.h"
#include "kit/luna.h"

namespace {

struct Options {
  int port = 0;
  std::string peer = "127.0.0.1";
  int slot = 0;
  int longDelay = 0;
  int frames = 300;
  unsigned seed = 1;
  std::string out;
  std::string replay = "peer.rpl";
  std::string playback;
  int chars[2] = {CHAR_EKU, CHAR_PIM};
  int stage = STAGE_FOREST;
};
Options gOptions;

// The local player's pad: a seeded word that changes every few frames, never
// the pause key. Only the network sample reads it; the players' own device
// reads get 0, so the device fields are alike on both machines.
PadWord gScriptWord = 0;
int gReadsThisFrame = 0;
bool gSampleFrame = false;

PadWord ScriptWord(unsigned seed, int frame) {
  unsigned x = seed * 2654435761u + static_cast<unsigned>(frame / 5) * 40503u + 12345u;
  x ^= x >> 13;
  x *= 0x5bd1e995u;
  x ^= x >> 15;
  return static_cast<PadWord>(x & 0x3FF);
}

void ScriptUpdate() { ++gReadsThisFrame; }
int32_t ScriptActive() { return 1; }
int32_t ScriptJoystick(int32_t, LunaJoystickState* state) {
  memset(state, 0, sizeof *state);
  return 0;
}
int16_t ScriptKey(uint32_t vk) {
  // In a sampling frame the first read is ReadBattleInput's sample.
  if (!gSampleFrame || gReadsThisFrame != 1) return 0;
  PadWord w = gScriptWord;
  bool held = false;
  switch (vk) {
    case LUNA_VK_UP: held = w & PAD_UP; break;
    case LUNA_VK_DOWN: held = w & PAD_DOWN; break;
    case LUNA_VK_LEFT: held = w & PAD_LEFT; break;
    case LUNA_VK_RIGHT: held = w & PAD_RIGHT; break;
    case 'Z': held = w & PAD_SHOT; break;
    case 'X': held = w & PAD_SUB; break;
    case 'V': held = w & PAD_DASH; break;
    case 'C': held = w & PAD_HYPER; break;
    case 'A': held = w & PAD_ALT; break;
    case 'S': held = w & PAD_SPECIAL; break;
    default: break;
  }
  return held ? static_cast<int16_t>(0x8001) : 0;
}

// The battle state's hash without the sample slot, which only the local
// machine fills.
u64 SharedStateHash() {
  PadWord saved[2] = {gPlayers[0].netSample, gPlayers[1].netSample};
  gPlayers[0].netSample = gPlayers[1].netSample = 0;
  i32 frame = 0;
  u64 hash = 0;
  BattleTraceState(&frame, &hash);
  gPlayers[0].netSample = saved[0];
  gPlayers[1].netSample = saved[1];
  return hash;
}

void PeerInit() { GameInit(); }

void PeerMain() {
  const Options& o = gOptions;
  SeedRandom(0);
  SetupGameShell();
  LoadSystemData();
  LoadSoundEffects();
  WireGame();
  gPadDevices = {ScriptUpdate, ScriptActive, ScriptJoystick, ScriptKey};

  FILE* out = fopen(o.out.c_str(), "w");
  if (!out) return;

  if (!o.playback.empty()) {
    if (ReadReplayFile(o.playback.c_str()) != 0) {
      fprintf(out, "unreadable\n");
      fclose(out);
      return;
    }
    StartPlayback(gReplay.header);
  } else {
    gConfig.port = static_cast<u16>(o.port);
    memset(gConfig.peerHost, 0, sizeof gConfig.peerHost);
    strncpy(gConfig.peerHost, o.peer.c_str(), sizeof gConfig.peerHost - 1);
    gConfig.localPlayer = static_cast<u8>(o.slot);
    gConfig.longDelay = static_cast<u8>(o.longDelay);
    OpenNetSession();
    // What the network select screen's connect handshake leaves.
    gLinkUp = 1;
    gPlayback = 0;
    gGameMode = MODE_NETWORK;
    gDifficulty = DIFFICULTY_NORMAL;
    gPlayers[0].charId = o.chars[0];
    gPlayers[1].charId = o.chars[1];
    gPlayers[0].colour = 0;
    gPlayers[1].colour = 1;
    gStage = o.stage;
    gScene = SCENE_BATTLE;
    gSceneInit = 1;
  }

  const auto battleStart = std::chrono::steady_clock::now();
  for (int k = 0; k < o.frames && gScene == SCENE_BATTLE; ++k) {
    if (!LunaMessagePump()) break;
    // The frame's number as the battle will see it (the first frame starts
    // the battle at 0; a network battle never pauses).
    gSampleFrame = o.playback.empty() && k % gInputDelay == 0;
    gScriptWord = ScriptWord(o.seed, k);
    gReadsThisFrame = 0;
    RunSceneFrame();
    int sample = gSampleFrame ? gPlayers[gLocalPlayer].netSample : -1;
    fprintf(out, "%d %u %u %016llx %d %d\n", k, gPadWords[0], gPadWords[1],
            static_cast<unsigned long long>(SharedStateHash()), gLinkUp, sample);
  }
  fclose(out);
  // The battle's wall time, for the tests that compare links.
  printf("battle_ms %lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                        std::chrono::steady_clock::now() - battleStart)
                                                        .count()));
  fflush(stdout);
  if (o.playback.empty()) {
    WriteReplayFile(o.replay.c_str(), false, 0, 0, 0);
    // As the battle's end does.
    ServeLastBattleRequests();
    CloseNetSession();
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options& o = gOptions;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i];
    const char* v = argv[i + 1];
    if (k == "--port")
      o.port = atoi(v);
    else if (k == "--peer")
      o.peer = v;
    else if (k == "--slot")
      o.slot = atoi(v) == 1 ? 1 : 0;
    else if (k == "--long-delay")
      o.longDelay = atoi(v) != 0;
    else if (k == "--frames")
      o.frames = atoi(v);
    else if (k == "--seed")
      o.seed = static_cast<unsigned>(strtoul(v, nullptr, 10));
    else if (k == "--out")
      o.out = v;
    else if (k == "--replay")
      o.replay = v;
    else if (k == "--playback")
      o.playback = v;
    else if (k == "--stage")
      o.stage = atoi(v);
    else if (k == "--chars")
      sscanf(v, "%d,%d", &o.chars[0], &o.chars[1]);
  }
  if (o.out.empty()) {
    fprintf(stderr, "net_peer: --out needed\n");
    return 2;
  }
  // Headless and unpaced unless the caller says otherwise.
  setenv("VELKYRA_VIDEO", "null", 0);
  setenv("VELKYRA_AUDIO", "null", 0);
  setenv("VELKYRA_FAST", "1", 0);
  return LunaRun(PeerInit, PeerMain);
}
