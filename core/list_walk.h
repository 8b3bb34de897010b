// The walk of an object list that drops records as it goes.
#pragma once

#include <cstddef>
#include <vector>

// Steps every record of list in order by its index; a record whose step
// returns false is dropped. Survivors close the gaps as the walk goes (the one
// moved into a gap is stepped next, the order kept) and the size is read every
// step, so records a step appends are reached in the same walk. A step must
// read no record between the survivors and itself: that run is stale.
template <typename T, typename Keep>
void WalkKeeping(std::vector<T>& list, Keep keep) {
  size_t kept = 0;
  // A survivor is moved into its gap one step late: copied straight after its
  // own step, the record would be read back while its new fields are still on
  // their way to memory, and that wait was most of the walk's time.
  size_t held = 0;
  bool holding = false;
  for (size_t i = 0; i < list.size(); ++i) {
    const bool stays = keep(i);
    if (holding) {
      list[kept - 1] = list[held];
      holding = false;
    }
    if (!stays) continue;
    if (kept != i) {
      held = i;
      holding = true;
    }
    ++kept;
  }
  if (holding) list[kept - 1] = list[held];
  list.resize(kept);
}
