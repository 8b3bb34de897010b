#include "fighters/roster.h"

#include "battle/fighter.h"
#include "fighters/eku.h"
#include "fighters/mirela.h"
#include "fighters/nyla.h"
#include "fighters/pim.h"
#include "fighters/quin.h"
#include "fighters/rosali.h"
#include "fighters/tova.h"
#include "fighters/vessa.h"

namespace {
// Row i is fighter i + 1: a new fighter is its own files and one line here.
const FighterDescriptor* const kRoster[kFighterCount] = {
    &kMirelaFighter, &kTovaFighter,  &kEkuFighter,  &kRosaliFighter,
    &kPimFighter,    &kVessaFighter, &kNylaFighter, &kQuinFighter,
};
}  // namespace

void InstallFighters() { InstallRoster(kRoster); }
