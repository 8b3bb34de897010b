#include "battle/fighter.h"

namespace {
const FighterDescriptor kNoFighter = {};
const FighterDescriptor* gRoster[8] = {};
}  // namespace

const FighterDescriptor& FighterOf(i32 id) {
  if (id < 1 || id > 8 || !gRoster[id - 1]) return kNoFighter;
  return *gRoster[id - 1];
}

void InstallRoster(const FighterDescriptor* const rows[8]) {
  ClearObjectRows();
  for (i32 i = 0; i < 8; ++i) {
    gRoster[i] = rows[i];
    if (rows[i] && rows[i]->objects) InstallObjectRows(*rows[i]->objects);
  }
}
