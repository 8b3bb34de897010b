// The candidate grid. Every bound here is wider than the exact test can
// reach; the widths and tolerances are worked out beside them.
#include "battle/broad_phase.h"

#include <algorithm>
#include <cmath>

#include "core/mathutil.h"
#include "kit/luna.h"

namespace {

// Boxes reaching past kFar have no bound worth having. About one cell per
// object, at most kMostSide a side.
constexpr f64 kFar = 4096.0;
constexpr i32 kMostSide = 64;
// A box over more cells than this is looked at by every query instead.
constexpr i32 kMostCells = 256;

// The boxes hold the very corners the tests use; the rounding left (the
// square test in single precision, the polygon tests in double, these boxes
// stored in single precision) is below 1e-6 of the coordinates involved:
// the relative pad is ten times that.
constexpr f64 kRelativePad = 1e-5;
// Absolute widening of each box. Two boxes that miss each other then leave
// at least twice this between the shapes, which bounds how nearly parallel
// two edges must be to be accepted by rounding alone:
// - rectangle edges (orientation in double of single-precision corners, all
//   within kFar): an accepted crossing has a point of each edge within
//   about 1e-11 of the other's line, so with 1 unit between them the lines
//   differ by less than 2e-11 radians; kHitShapeTolerance is 1e-9.
// - graze segments (orientation in single precision): within about 3e-3 of
//   the other's line over at most 11600 units, so with 8 units between them
//   less than 8e-4 radians; kSegmentTolerance is 4e-3.
constexpr f64 kHitShapeGap = 0.5;
constexpr f64 kSegmentGap = 4.0;

// A line's direction as p in [0, 2): 1 - x / (|x| + y) with (x, y) turned
// into the upper half plane. Over each quarter turn dp/dangle is 1 / (|cos| +
// sin)^2, between 1/2 and 1, so directions within t radians of each other
// (on the circle of period pi) are within t of each other in p (period 2).
f64 LineDirection(f64 x, f64 y) {
  if (y < 0.0 || (y == 0.0 && x < 0.0)) {
    x = -x;
    y = -y;
  }
  const f64 sum = std::fabs(x) + y;
  return sum > 0.0 ? 1.0 - x / sum : 0.0;
}

constexpr f64 kDirectionPeriod = 2.0;

bool Finite(f32 v) { return std::isfinite(v); }

// The box [lo, hi] widened by the pads; REACH_ALL when it leaves kFar.
Reach Box(f64 x0, f64 y0, f64 x1, f64 y1, f64 gap) {
  Reach r{};
  r.kind = REACH_ALL;
  const f64 pad = kRelativePad * (std::fabs(x0) + std::fabs(y0) + std::fabs(x1) + std::fabs(y1)) + gap;
  const f64 lo[2] = {x0 - pad, y0 - pad};
  const f64 hi[2] = {x1 + pad, y1 + pad};
  for (i32 k = 0; k < 2; ++k) {
    if (!(lo[k] >= -kFar && hi[k] <= kFar)) return r;
    r.lo[k] = static_cast<f32>(lo[k]);
    r.hi[k] = static_cast<f32>(hi[k]);
  }
  r.kind = REACH_BOX;
  return r;
}

// Truncation is the floor here: what is left is not negative.
i32 CellOf(const CandidateGrid* g, f32 v, i32 axis) {
  const f64 c = (static_cast<f64>(v) - g->origin[axis]) * g->perUnit;
  if (!(c >= 0.0)) return 0;
  if (c >= g->side) return g->side - 1;
  return static_cast<i32>(c);
}

struct CellRange {
  i32 x0, y0, x1, y1;
  i32 Count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

CellRange CellsOf(const CandidateGrid* g, const Reach& r) {
  return {CellOf(g, r.lo[0], 0), CellOf(g, r.lo[1], 1), CellOf(g, r.hi[0], 0), CellOf(g, r.hi[1], 1)};
}

CellRange StoredCells(const Reach& r) { return {r.cells[0], r.cells[1], r.cells[2], r.cells[3]}; }

bool InCells(const Reach& r) { return r.kind == REACH_BOX && StoredCells(r).Count() <= kMostCells; }

f64 CircularGap(f64 a, f64 b) {
  const f64 d = std::fabs(a - b);
  return std::min(d, kDirectionPeriod - d);
}

u32 BucketOf(const CandidateGrid* g, f64 d) {
  const f64 b = d / kDirectionPeriod * g->buckets;
  if (!(b >= 0.0)) return 0;
  if (b >= g->buckets) return g->buckets - 1;
  return static_cast<u32>(b);
}

}  // namespace

void MakeHitRectangle(LunaPolygon* poly, const f32 pos[2], const f32 shape[3], f32 angle) {
  const f32 w = shape[0], h = shape[1];
  const CosSin t = CosSinOf(angle);
  const f64 c = t.cos, s = t.sin;
  const f32 corners[4][2] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
  for (i32 i = 0; i < 4; ++i) {
    const f32 x = corners[i][0], y = corners[i][1];
    poly->points[i].x = (Times(c, x) - Times(s, y)) + pos[0];
    poly->points[i].y = (Times(s, x) + Times(c, y)) + pos[1];
  }
  poly->points[4] = poly->points[0];
  poly->count = 5;
}

Reach HitShapeReach(const f32 pos[2], const f32 shape[3], f32 angle) {
  const f32 w = shape[0], h = shape[1], radius = shape[2];
  const bool circle = radius > 0.0f, rect = w > 0.0f;
  Reach all{};
  all.kind = REACH_ALL;
  // Every branch of the test needs a positive radius or width on both sides.
  if (!circle && !rect) {
    all.kind = REACH_NONE;
    return all;
  }
  if (!Finite(pos[0]) || !Finite(pos[1])) return all;
  f64 x0 = pos[0], y0 = pos[1], x1 = pos[0], y1 = pos[1];
  if (circle) {
    if (!Finite(radius)) return all;
    x0 -= radius;
    y0 -= radius;
    x1 += radius;
    y1 += radius;
  }
  LunaPolygon poly;
  if (rect) {
    if (!Finite(w) || !Finite(h) || !Finite(angle)) return all;
    // The very corners the test will use.
    MakeHitRectangle(&poly, pos, shape, angle);
    for (i32 i = 0; i < 4; ++i) {
      const LunaVector2& p = poly.points[i];
      if (!Finite(p.x) || !Finite(p.y)) return all;
      x0 = std::min(x0, static_cast<f64>(p.x));
      y0 = std::min(y0, static_cast<f64>(p.y));
      x1 = std::max(x1, static_cast<f64>(p.x));
      y1 = std::max(y1, static_cast<f64>(p.y));
    }
  }
  Reach r = Box(x0, y0, x1, y1, kHitShapeGap);
  if (r.kind == REACH_BOX && rect) {
    for (i32 i = 0; i < 4; ++i) {
      const LunaVector2& p = poly.points[i];
      const LunaVector2& q = poly.points[i + 1];
      r.direction[i] = LineDirection(static_cast<f64>(q.x) - p.x, static_cast<f64>(q.y) - p.y);
    }
    r.directions = 4;
  }
  return r;
}

Reach SegmentReach(const f32 a[2], const f32 b[2]) {
  Reach r{};
  r.kind = REACH_ALL;
  if (!Finite(a[0]) || !Finite(a[1]) || !Finite(b[0]) || !Finite(b[1])) return r;
  const f32 dx = a[0] - b[0];
  const f32 dy = a[1] - b[1];
  // A segment of no length gives the test a zero (or, against a partner at
  // infinity, NaN) product: no crossing.
  if (dx == 0.0f && dy == 0.0f) {
    r.kind = REACH_NONE;
    return r;
  }
  r = Box(std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[0], b[0]), std::max(a[1], b[1]), kSegmentGap);
  if (r.kind == REACH_BOX) {
    r.direction[0] = LineDirection(dx, dy);
    r.directions = 1;
  }
  return r;
}

void GridReset(CandidateGrid* g, f64 tolerance) {
  g->tolerance = tolerance;
  g->count = 0;
  g->reach.clear();
  g->reachItem.clear();
}

void GridAdd(CandidateGrid* g, const Reach& r) {
  const u32 item = g->count++;
  if (r.kind == REACH_NONE) return;
  g->reach.push_back(r);
  g->reachItem.push_back(item);
}

void GridBuild(CandidateGrid* g) {
  const size_t n = g->reach.size();
  const u32* reachItem = g->reachItem.data();
  f64 lo[2] = {kFar, kFar}, hi[2] = {-kFar, -kFar};
  for (const Reach& r : g->reach) {
    if (r.kind != REACH_BOX) continue;
    for (i32 k = 0; k < 2; ++k) {
      lo[k] = std::min(lo[k], static_cast<f64>(r.lo[k]));
      hi[k] = std::max(hi[k], static_cast<f64>(r.hi[k]));
    }
  }
  const f64 extent = std::max(hi[0] - lo[0], hi[1] - lo[1]);
  g->side = 1;
  while (g->side < kMostSide && static_cast<size_t>(g->side) * static_cast<size_t>(g->side) < n) g->side *= 2;
  g->origin[0] = lo[0];
  g->origin[1] = lo[1];
  g->perUnit = extent > 0.0 ? g->side / extent : 0.0;
  const f64 most = std::floor(kDirectionPeriod / g->tolerance);
  g->buckets = static_cast<u32>(std::max<f64>(1.0, std::min<f64>(most, static_cast<f64>(std::max<size_t>(n, 1)))));

  // Counted, then placed: every list keeps its storage from frame to frame.
  const size_t cells = static_cast<size_t>(g->side) * static_cast<size_t>(g->side);
  g->cellStart.assign(cells + 1, 0);
  g->bucketStart.assign(g->buckets + 1, 0);
  g->everywhere.clear();
  g->entryBucket.clear();
  for (size_t i = 0; i < n; ++i) {
    Reach& r = g->reach[i];
    if (r.kind == REACH_BOX) {
      const CellRange c = CellsOf(g, r);
      r.cells[0] = static_cast<u8>(c.x0);
      r.cells[1] = static_cast<u8>(c.y0);
      r.cells[2] = static_cast<u8>(c.x1);
      r.cells[3] = static_cast<u8>(c.y1);
    }
    if (!InCells(r)) {
      g->everywhere.push_back(reachItem[i]);
      continue;
    }
    const CellRange c = StoredCells(r);
    for (i32 y = c.y0; y <= c.y1; ++y)
      for (i32 x = c.x0; x <= c.x1; ++x) g->cellStart[static_cast<size_t>(y * g->side + x) + 1] += 1;
    for (i32 k = 0; k < r.directions; ++k) {
      const u32 b = BucketOf(g, r.direction[k]);
      g->entryBucket.push_back(b);
      g->bucketStart[b + 1] += 1;
    }
  }
  for (size_t c = 1; c < g->cellStart.size(); ++c) g->cellStart[c] += g->cellStart[c - 1];
  for (size_t b = 1; b < g->bucketStart.size(); ++b) g->bucketStart[b] += g->bucketStart[b - 1];
  g->cellItems.resize(g->cellStart.back());
  g->bucketItems.resize(g->bucketStart.back());
  g->cursor.resize(cells + g->buckets);
  u32* cellCursor = g->cursor.data();
  u32* bucketCursor = g->cursor.data() + cells;
  std::copy(g->cellStart.begin(), g->cellStart.end() - 1, cellCursor);
  std::copy(g->bucketStart.begin(), g->bucketStart.end() - 1, bucketCursor);
  const u32* entryBucket = g->entryBucket.data();
  for (size_t i = 0; i < n; ++i) {
    const Reach& r = g->reach[i];
    if (!InCells(r)) continue;
    const CellRange c = StoredCells(r);
    const CandidateGrid::CellItem e = {reachItem[i], {r.lo[0], r.lo[1]}, {r.hi[0], r.hi[1]}};
    for (i32 y = c.y0; y <= c.y1; ++y)
      for (i32 x = c.x0; x <= c.x1; ++x) g->cellItems[cellCursor[y * g->side + x]++] = e;
    for (i32 k = 0; k < r.directions; ++k)
      g->bucketItems[bucketCursor[*entryBucket++]++] = {r.direction[k], reachItem[i]};
  }
  // Stamps of earlier grids are all below the next query: no need to clear.
  if (g->stamp.size() < g->count) g->stamp.resize(g->count, 0);
  g->taken.resize(n + 1);
}

void GridFind(CandidateGrid* g, const Reach& q, std::vector<u32>* out) {
  out->clear();
  if (q.kind == REACH_NONE) return;
  if (q.kind == REACH_ALL) {
    for (u32 i = 0; i < g->count; ++i) out->push_back(i);
    return;
  }
  if (++g->query == 0) {
    std::fill(g->stamp.begin(), g->stamp.end(), 0);
    g->query = 1;
  }
  const u32 query = g->query;
  u32* stamp = g->stamp.data();
  // Each placed object is taken once (its stamp), so at most n are; the
  // write goes ahead unconditionally, one past the last taken.
  u32* const first = g->taken.data();
  u32* w = first;
  const CellRange c = CellsOf(g, q);
  const CandidateGrid::CellItem* items = g->cellItems.data();
  for (i32 y = c.y0; y <= c.y1; ++y)
    for (i32 x = c.x0; x <= c.x1; ++x) {
      const size_t cell = static_cast<size_t>(y * g->side + x);
      const u32 end = g->cellStart[cell + 1];
      for (u32 k = g->cellStart[cell]; k < end; ++k) {
        const CandidateGrid::CellItem& e = items[k];
        const bool meets = (e.lo[0] <= q.hi[0]) & (q.lo[0] <= e.hi[0]) & (e.lo[1] <= q.hi[1]) & (q.lo[1] <= e.hi[1]);
        const u32 seen = stamp[e.item];
        const bool take = meets & (seen != query);
        stamp[e.item] = meets ? query : seen;
        *w = e.item;
        w += take;
      }
    }
  for (const u32 item : g->everywhere)
    if (stamp[item] != query) {
      stamp[item] = query;
      *w++ = item;
    }
  // Buckets are at least the tolerance wide: the one of the direction and
  // its two neighbours (round the period) hold every direction within it.
  const f64 t = g->tolerance;
  const u32 buckets = g->buckets;
  for (i32 k = 0; k < q.directions; ++k) {
    const f64 d = q.direction[k];
    const u32 span = buckets < 3 ? buckets : 3;
    u32 bucket = 0;
    if (buckets >= 3) {
      bucket = BucketOf(g, d);
      bucket = bucket == 0 ? buckets - 1 : bucket - 1;
    }
    for (u32 m = 0; m < span; ++m, bucket = bucket + 1 == buckets ? 0 : bucket + 1) {
      for (u32 e = g->bucketStart[bucket]; e < g->bucketStart[bucket + 1]; ++e) {
        const std::pair<f64, u32>& item = g->bucketItems[e];
        if (stamp[item.second] != query && CircularGap(item.first, d) <= t) {
          stamp[item.second] = query;
          *w++ = item.second;
        }
      }
    }
  }
  std::sort(first, w);
  out->assign(first, w);
}
