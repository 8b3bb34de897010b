// The battle scene until the battle engine stands: clears and presents.
#include "core/scenes.h"
#include "core/trace.h"
#include "kit/luna.h"

void BattleSceneFrame() {
  if (LunaBeginScene()) {
    LunaClearScreen(0xFF000000);
    LunaEndScene();
  }
  LunaPresent();
}

void InitFighterParams() {}

bool BattleTraceState(i32*, u64*) { return false; }
