// The walk that drops records as it goes, against the erasing walk it
// stands for: the same steps in the same order, the same list at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/list_walk.h"
#include "core/types.h"

namespace {

struct Rec {
  i32 id;
  i32 value;
  i32 pad[6];  // a record of several words, moved as a whole
};

// What a step does with record id: add to its value, maybe append one new
// record, maybe go.
struct Rule {
  i32 dropEvery;    // drop when id % dropEvery == 0 (0: never)
  i32 appendEvery;  // append a record when id % appendEvery == 1 (0: never)
  i32 appendLimit;  // ids at or above it append nothing
};

Rec Make(i32 id) { return Rec{id, id * 10, {id, id, id, id, id, id}}; }

// One step, the same for both walks; records the ids in the order stepped.
bool Step(std::vector<Rec>& list, size_t i, const Rule& r, i32* nextId, std::vector<i32>* order) {
  Rec& e = list[i];
  order->push_back(e.id);
  e.value += 1;
  e.pad[0] = e.value;
  const i32 id = e.id;
  if (r.appendEvery != 0 && id % r.appendEvery == 1 && id < r.appendLimit) list.push_back(Make((*nextId)++));
  return !(r.dropEvery != 0 && id % r.dropEvery == 0);
}

TEST(ListWalk, KeepingWalkIsTheErasingWalk) {
  const Rule rules[] = {
      {0, 0, 0},     // nothing dropped
      {1, 0, 0},     // everything dropped
      {2, 0, 0},     // every other one
      {3, 2, 1000},  // drops and appends, appended ones reached and dropped too
      {5, 3, 1000},  //
      {7, 1, 300},   // every step appends up to a limit: the list grows as it is walked
      {4, 1, 50},    //
  };
  const size_t sizes[] = {0, 1, 2, 3, 17, 200};
  for (const Rule& r : rules)
    for (const size_t n : sizes) {
      std::vector<Rec> a, b;
      for (size_t k = 0; k < n; ++k) a.push_back(Make(static_cast<i32>(k) + 1));
      b = a;
      std::vector<i32> orderA, orderB;
      i32 nextA = static_cast<i32>(n) + 1, nextB = nextA;
      WalkKeeping(a, [&](size_t i) { return Step(a, i, r, &nextA, &orderA); });
      for (size_t i = 0; i < b.size();) {
        if (Step(b, i, r, &nextB, &orderB))
          ++i;
        else
          b.erase(b.begin() + static_cast<std::ptrdiff_t>(i));
      }
      const std::string what = "drop " + std::to_string(r.dropEvery) + " append " + std::to_string(r.appendEvery) +
                               " n " + std::to_string(n);
      EXPECT_EQ(orderA, orderB) << what;
      ASSERT_EQ(a.size(), b.size()) << what;
      for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].id, b[k].id) << what << " at " << k;
        EXPECT_EQ(a[k].value, b[k].value) << what << " at " << k;
        for (i32 w = 0; w < 6; ++w) EXPECT_EQ(a[k].pad[w], b[k].pad[w]) << what << " at " << k;
      }
    }
}

}  // namespace
