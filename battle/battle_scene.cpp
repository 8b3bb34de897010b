/*
 * Starts, runs and tears down one battle. InitBattleScene resets the shared state, loads pictures,
 * fighters and stage, picks the time limit and seeds the random generator. BattleSceneFrame then
 * makes one pass per call: input, drawing, lockstep or replay sync, movement, collisions, and the
 * end checks. A decided battle only sets gBattleOver and starts a transition; the scene is left on
 * a later check that finds the transition no longer busy. StartPlayback fills the same globals
 * from a replay header, so a replay runs through the same start and frame code.
 */
#include "battle/battle_scene.h"

#include "battle/announcement.h"
#include "battle/battle_draw.h"
#include "battle/battle_end.h"
#include "battle/battle_input.h"
#include "battle/bullets.h"
#include "battle/collisions.h"
#include "battle/effects.h"
#include "battle/battle_textures.h"
#include "battle/fighter.h"
#include "battle/hit_codes.h"
#include "battle/heavy_bullets.h"
#include "battle/hit_areas.h"
#include "battle/pause_menu.h"
#include "battle/player.h"
#include "battle/sparks.h"
#include "core/audio.h"
#include "core/datafiles.h"
#include "core/game.h"
#include "core/mathutil.h"
#include "core/net.h"
#include "core/pad.h"
#include "core/replay.h"
#include "core/transition.h"

i32 gBattleFrame = 0;
i32 gCountdown = 0;
i32 gTimeLeft = kTimeLimit;
u8 gBattleOver = 0;
i32 gMatchExit = EXIT_RESULT;
f32 gZoom = 3.0f;
i32 gStage = 0;
i32 gPlayback = 0;
i32 gWinner = 0;
i32 gPaused = 0;
LunaTexture* gBattleTextures[BATTLE_TEXTURE_COUNT] = {};
LunaTexture* gBattleTarget = nullptr;
BattleCamera gBattleCamera = {};
bool gBattleStarted = false;

namespace {
template <class T>
void FreeList(std::vector<T>& list) {
  // Swapping with an empty temporary gives the storage back as well; clear() would keep the
  // capacity.
  std::vector<T>().swap(list);
}

// A fresh record keeps only the fighter and colour chosen for the battle.
void ResetPlayer(i32 p) {
  gPadStates[p] = PadState{};
  gPadWords[p] = 0;
  PlayerRecord& r = gPlayers[p];
  const i32 charId = r.charId;
  const i32 colour = r.colour;
  r = PlayerRecord{};
  r.charId = charId;
  r.colour = colour;
  r.life = r.shownLife = r.maxLife = kStartLife;
  r.autoAim = 1;
  r.canAct = 1;
  r.active = 1;
  r.lastHitCode = HIT_CODE_NONE;
  r.comboDamage = -1;
  r.comboHits = -1;
  r.hitShape[2] = 8.0f;
  r.x = p == 0 ? -100.0f : 100.0f;
}

void DeclareEnd(i32 transition, i32 announcement) {
  gBattleOver = 1;
  gMatchExit = EXIT_RESULT;
  StartTransition(transition);
  StartAnnouncement(announcement);
}

bool PausePressed(const PadState& keys) { return keys[KEY_PAUSE] == KEYSTATE_PRESSED; }
}  // namespace

// gTimeLeft is left alone here: it depends on the mode, and InitBattleScene chooses it afterwards.
void ResetBattleState() {
  for (i32 p = 0; p < 2; ++p) ResetPlayer(p);
  FreeList(gBullets);
  FreeList(gHeavyBullets);
  FreeList(gEffects);
  FreeList(gSparks);
  ClearHitAreas();
  gScreenFlashes.clear();
  gCountdown = kCountdownFrames;
  gZoom = 3.0f;
  gBattleOver = 0;
  gMatchExit = EXIT_RESULT;
  gBattleFrame = 0;
  gPaused = 0;
  gBattleCamera = BattleCamera{};
}

void InitBattleScene() {
  // Two players with the same fighter and colour, say both colour 3, become colours 0 and 1. This
  // comes before the reset, which carries the colours over, and before the recording, which stores
  // them.
  if (gPlayers[0].charId == gPlayers[1].charId && gPlayers[0].colour == gPlayers[1].colour) {
    gPlayers[0].colour = 0;
    gPlayers[1].colour = 1;
  }
  ResetBattleState();
  // Satellites start after the reset, which would otherwise wipe them with the player records.
  for (i32 p = 0; p < 2; ++p) {
    LoadFighterFrames(p);
    if (const auto start = FighterOfPlayer(p).startSatellites) start(p);
  }

  const char* const kPack = "gf\\system.dat";
  gBattleTextures[BATTLE_TEXTURE_EFFECT] = LunaCreateTextureFromPack(kPack, "effect", 1);
  gBattleTextures[BATTLE_TEXTURE_PARTICLE] = LunaCreateTextureFromPack(kPack, "perticle", 1);
  gBattleTextures[BATTLE_TEXTURE_SYSTEM] = LunaCreateTextureFromPack(kPack, gPlayback ? "system_r" : "system", 1);
  gBattleTextures[BATTLE_TEXTURE_NAME_PLATE] = LunaCreateTextureFromPack(kPack, "name_plate", 1);
  gBattleTextures[BATTLE_TEXTURE_MESSAGE] = LunaCreateTextureFromPack(kPack, "message", 1);
  gBattleTarget = LunaCreateScreenTexture(1024, 1024);

  LoadStage(gStage);


  if (gGameMode == MODE_PRACTICE) {
    gTimeLeft = kNoTimeLimit;
  } else if (gGameMode == MODE_NETWORK) {
    gTimeLeft = kTimeLimit;
  } else if (gPlayback) {
    // A replay plays under the limit it was recorded with, not the viewer's.
    gTimeLeft = gReplay.header.noTimeLimit ? kNoTimeLimit : kTimeLimit;
  } else {
    gTimeLeft = gConfig.noTimeLimit ? kNoTimeLimit : kTimeLimit;
  }

  StartAnnouncement(ANNOUNCE_START);

  gSceneInit = 0;

  // Modes other than these two start from seed 0, so both machines of a network battle begin with
  // the same random sequence. The seed goes into the recording.
  i32 seed = 0;
  if (gGameMode == MODE_VS_CPU || gGameMode == MODE_ARCADE) seed = RandomInt(0, 9999);
  SeedRandom(static_cast<u32>(seed));
  if (!gPlayback) {
    const i32 character[2] = {gPlayers[0].charId, gPlayers[1].charId};
    const i32 colour[2] = {gPlayers[0].colour, gPlayers[1].colour};
    BeginReplayRecording(character, colour, gStage, gGameMode, gDifficulty, seed);
  } else {
    // Replaces the seed set just above, so the replay draws the recorded battle's random numbers.
    SeedRandom(static_cast<u32>(gReplay.header.randomSeed));
  }

  gBattleStarted = true;

  PlayStageBgm(gStage);
  StartTransition(TRANSITION_REVEAL_WEAVE);

  // The result is not needed: a failed handshake leaves gLinkUp at 0, and the battle goes on
  // without the link.
  if (gGameMode == MODE_NETWORK && gLinkUp) RunReadyHandshake();
}

void StartPlayback(const ReplayHeader& header) {
  gPlayback = 1;
  gGameMode = header.mode == MODE_NETWORK ? MODE_VERSUS : header.mode;
  gDifficulty = header.difficulty;
  for (i32 p = 0; p < 2; ++p) {
    gPlayers[p].charId = header.character[p];
    gPlayers[p].colour = header.colour[p];
  }
  gStage = header.stage;
  gScene = SCENE_BATTLE;
  gSceneInit = 1;
}

void ReleaseBattleAssets() {
  for (LunaTexture*& t : gBattleTextures) {
    if (t) t->Release();
    t = nullptr;
  }
  if (gBattleTarget) gBattleTarget->Release();
  gBattleTarget = nullptr;
  ReleaseFighterFrames();
  ReleaseStage();
}

void BattleSceneFrame() {
  ResetSoundEffectFlags();
  UpdateBgm();

  // Runs ahead of the pause branch, so paused frames count too. From 200, the first pass leaves
  // 199, the 100th leaves 100, where CountdownMask begins to pass directions and dash, and the
  // 200th leaves 0.
  if (gCountdown > 0) gCountdown -= 1;

  // While paused, input, sync and drawing go on, but nothing moves and gBattleFrame stands still.
  if (gPaused) {
    ReadBattleInput(0);
    ReadBattleInput(1);
    ReadPad(0, &gPlayers[0].devicePad);
    ReadPad(1, &gPlayers[1].devicePad);
    DrawBattleScene();
    SyncPlayerInput(0);
    SyncPlayerInput(1);
    UpdatePauseMenu();
    if (gBattleOver && !gTransition.busy) ExitBattleScene();
    return;
  }

  // Moves towards 1 by 0.02 a frame, about 100 frames from the starting 3.0; the clamps stop it
  // from swinging around 1.
  if (gZoom > 1.0f) {
    gZoom = gZoom - 0.02f;
    if (gZoom < 1.0f) gZoom = 1.0f;
  } else if (gZoom < 1.0f) {
    gZoom = gZoom + 0.02f;
    if (gZoom > 1.0f) gZoom = 1.0f;
  }

  ReadBattleInput(0);
  ReadBattleInput(1);
  ReadPad(0, &gPlayers[0].devicePad);
  ReadPad(1, &gPlayers[1].devicePad);
  // Drawing precedes the updates, so the picture shows the state the previous frame left.
  DrawBattleScene();
  ClearHitAreas();
  // Both words are settled before either player updates, so both act on input of the same frame.
  SyncPlayerInput(0);
  SyncPlayerInput(1);
  UpdatePlayer(0);
  UpdatePlayer(1);
  for (i32 p = 0; p < 2; ++p)
    if (const auto update = FighterOfPlayer(p).updateSatellites) update(p);
  UpdateBullets();
  UpdateHeavyBullets();
  UpdateEffects();
  UpdateSparks();
  RunCollisions();

  for (i32 p = 0; p < 2; ++p) {
    if (gPlayers[p].state == PSTATE_DOWN && gPlayers[p].stateTimer == 50)
      DeclareEnd(TRANSITION_COVER_LATE, ANNOUNCE_KO);
  }

  gBattleFrame += 1;

  // The frame number is already raised, so the first tick comes at 80 and a limit of 99 runs out
  // at frame 7920. kNoTimeLimit never ticks.
  if (gBattleFrame % kFramesPerSecondTick == 0 && gTimeLeft < kNoTimeLimit && !gBattleOver) {
    gTimeLeft -= 1;
    if (gTimeLeft == 0) DeclareEnd(TRANSITION_COVER_LATE, ANNOUNCE_TIME_OVER);
  }

  if (gBattleOver) {
    if (gAnnouncement.timer == 200) RequestBgm(BGM_MENU);
    if (!gTransition.busy) ExitBattleScene();
  }

  // In playback gPadStates follows the recorded words, so a recorded pause press must not open the
  // menu; the deviceKeys test below still lets the viewer pause.
  if ((PausePressed(gPadStates[0]) || PausePressed(gPadStates[1])) && !gPlayback && !gLinkUp) OpenPauseMenu();
  if ((PausePressed(gPlayers[0].deviceKeys) || PausePressed(gPlayers[1].deviceKeys)) &&
      (gGameMode != MODE_NETWORK || !gLinkUp))
    OpenPauseMenu();
}
