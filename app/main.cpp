/*
 * Hands GameInit and GameMain to LunaRun and returns its result as the exit code.
 */
#include "app/game.h"
#include "core/shell.h"
#include "kit/luna.h"

int main() { return LunaRun(GameInit, GameMain); }
