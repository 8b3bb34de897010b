// Candidate search for the collision pass: the objects of a list that a shape
// could touch, found through a uniform grid instead of the whole list. The
// search may give too many, never too few: the pass runs its exact test on
// every candidate in list order.
#pragma once

#include <vector>

#include "core/types.h"

struct LunaPolygon;

// The rectangle of a hit shape (half width, half height) turned by angle, as
// the hit tests build it.
void MakeHitRectangle(LunaPolygon* poly, const f32 pos[2], const f32 shape[3], f32 angle);

enum ReachKind : u8 {
  REACH_NONE,  // its test accepts no partner at all
  REACH_BOX,   // a partner must meet the box, or run nearly parallel to one of the directions
  REACH_ALL,   // no bound (not finite, or too far out): every object is a partner
};

// Directions are of lines, as a measure p in [0, 2) that grows with the
// angle over a half turn and never faster than it (|dp| <= |d angle|).
struct Reach {
  u8 kind;
  u8 directions;  // entries of direction in use, 0 to 4
  u8 cells[4];    // the grid's: first column and row, last column and row
  f32 lo[2];
  f32 hi[2];
  f64 direction[4];
};

// What TestHitShapes could accept with this shape on either side. Its
// rectangle edges carry their directions: the rectangle test's orientation
// signs are rounded, and for edges on nearly one line that rounding, not the
// distance, decides.
Reach HitShapeReach(const f32 pos[2], const f32 shape[3], f32 angle);
// What SegmentsCross could accept with the segment a-b on either side; its
// direction is a - b as the test rounds it, for the same reason in single
// precision.
Reach SegmentReach(const f32 a[2], const f32 b[2]);

// The objects of one list at the start of a pass. How nearly parallel counts
// is the grid's tolerance (radians), set by the test it serves.
struct CandidateGrid {
  f64 tolerance = 0.0;
  // Square cells over the boxes' extent, side by side per axis; cells of a
  // box beyond it are clamped to the border ones (a meeting box and query
  // clamp alike, so they still share a cell).
  i32 side = 1;
  f64 origin[2] = {0.0, 0.0};
  f64 perUnit = 0.0;
  u32 buckets = 1;  // of directions, each at least the tolerance wide
  u32 count = 0;    // objects added
  // The objects with a reach (REACH_NONE ones can meet nothing), by index.
  std::vector<Reach> reach;
  std::vector<u32> reachItem;
  std::vector<u32> cellStart;  // per cell, into cellItems
  struct CellItem {
    u32 item;
    f32 lo[2];
    f32 hi[2];
  };
  std::vector<CellItem> cellItems;
  std::vector<u32> everywhere;  // REACH_ALL ones and boxes too big for the cells
  std::vector<u32> bucketStart;
  std::vector<std::pair<f64, u32>> bucketItems;
  std::vector<u32> entryBucket;  // per direction entry, in order
  std::vector<u32> cursor;
  std::vector<u32> stamp;  // per object, the last query that took it
  u32 query = 0;
  std::vector<u32> taken;
};

constexpr f64 kHitShapeTolerance = 1e-9;
constexpr f64 kSegmentTolerance = 4e-3;

void GridReset(CandidateGrid* g, f64 tolerance);
// Adds the next object (its index is the number added before it).
void GridAdd(CandidateGrid* g, const Reach& r);
void GridBuild(CandidateGrid* g);
// The objects a partner reaching q may touch, ascending, replacing out.
void GridFind(CandidateGrid* g, const Reach& q, std::vector<u32>* out);
