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
  for (size_t i = 0; i < list.size(); ++i) {
    if (!keep(i)) continue;
    if (kept != i) list[kept] = list[i];
    ++kept;
  }
  list.resize(kept);
}
