/*
 * Keeps one row pointer per fighter, filled by InstallRoster and read through FighterOf, which
 * answers with an empty row for an id out of range or not yet installed.
 */
#include "battle/fighter.h"

namespace {
const FighterDescriptor kNoFighter = {};
const FighterDescriptor* gRoster[kFighterCount] = {};
}  // namespace

const FighterDescriptor& FighterOf(i32 id) {
  if (id < 1 || id > kFighterCount || !gRoster[id - 1]) return kNoFighter;
  return *gRoster[id - 1];
}

void InstallRoster(const FighterDescriptor* const rows[kFighterCount]) {
  ClearObjectRows();
  for (i32 i = 0; i < kFighterCount; ++i) {
    gRoster[i] = rows[i];
    if (rows[i] && rows[i]->objects) InstallObjectRows(*rows[i]->objects);
  }
}
