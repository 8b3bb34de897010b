/*
 * Files fighters' object rows into four tables indexed by kind, so finding a row costs a bounds
 * check and one array read. The tables hold pointers into the installed spans and copy no rows, so
 * the row arrays must outlive their use here. Installing adds to what is already filed; clearing
 * first is what drops the rows of an earlier roster.
 */
#include "battle/object_rows.h"

namespace {
// By kind: read once per object per step, so a plain index.
const BulletKindRow* sBulletRows[kObjectKindLimit] = {};
const HeavyBulletKindRow* sHeavyBulletRows[kObjectKindLimit] = {};
const HitAreaKindRow* sHitAreaRows[kObjectKindLimit] = {};
const EffectKindRow* sEffectRows[kObjectKindLimit] = {};

template <typename Row>
void File(const Row* (&table)[kObjectKindLimit], std::span<const Row> rows) {
  // A kind outside 0 to 999 is skipped silently, and looking it up later gives null.
  for (const Row& row : rows)
    if (row.kind >= 0 && row.kind < kObjectKindLimit) table[row.kind] = &row;
}

template <typename Row>
const Row* Find(const Row* const* table, i32 kind) {
  return kind >= 0 && kind < kObjectKindLimit ? table[kind] : nullptr;
}
}  // namespace

void ClearObjectRows() {
  for (i32 k = 0; k < kObjectKindLimit; ++k) {
    sBulletRows[k] = nullptr;
    sHeavyBulletRows[k] = nullptr;
    sHitAreaRows[k] = nullptr;
    sEffectRows[k] = nullptr;
  }
}

void InstallObjectRows(const FighterObjects& objects) {
  File(sBulletRows, objects.bullets);
  File(sHeavyBulletRows, objects.heavyBullets);
  File(sHitAreaRows, objects.hitAreas);
  File(sEffectRows, objects.effects);
}

const BulletKindRow* BulletRowOf(i32 kind) { return Find(sBulletRows, kind); }
const HeavyBulletKindRow* HeavyBulletRowOf(i32 kind) { return Find(sHeavyBulletRows, kind); }
const HitAreaKindRow* HitAreaRowOf(i32 kind) { return Find(sHitAreaRows, kind); }
const EffectKindRow* EffectRowOf(i32 kind) { return Find(sEffectRows, kind); }
