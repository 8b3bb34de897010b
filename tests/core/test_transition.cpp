// Screen transitions, checked on the draw calls the kit records.
#include <gtest/gtest.h>

#include <vector>

#include "core/game.h"
#include "core/transition.h"
#include "kit/kit_internal.h"

namespace {

// The delays of the tile patterns, written out from the kinds' table.
i32 PatternDelay(i32 kind, i32 c, i32 r) {
  // Only the kinds that alternate by row use this. Delays in this table are 0 or less: 2 * c - 30
  // runs from -30 in column 0 to 0 in column 15, so those tiles start from the right.
  const bool even = r % 2 == 0;
  switch (kind) {
    case 10:
    case 100: return -2 * c;
    case 11: return r <= 5 ? -2 * c : 2 * c - 30;
    case 12:
    case 122: return even ? -2 * c : 2 * c - 30;
    case 13: return c % 2 == 0 ? -2 * r : 2 * r - 22;
    case 14:
    case 124: return even ? -c : c - 15;
    case 1000: return even ? -200 - 2 * c : 2 * c - 230;
  }
  return 0;
}

u32 AlphaOf(const LunaDrawRecord& d) { return d.colour >> 24; }

// Tile (c, r) of a 192-tile frame: rows outer, columns inner.
const LunaDrawRecord& Tile(const std::vector<LunaDrawRecord>& frame, i32 c, i32 r) {
  // Holds only for a frame with all 192 records. A tile that is not drawn leaves no record and
  // later ones move up.
  return frame[static_cast<size_t>(r * 16 + c)];
}

// Gives each test a fresh gTransition, an empty draw log and its own black texture. A test starts
// a transition, calls Frame() and reads the returned records and gTransition.
class TransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LunaEnableDrawLog(true);
    LunaClearDrawLog();
    saved_ = gBlackTexture;
    black_ = new LunaTexture();  // empty: recorded, never rasterised
    black_->name = "black";
    gBlackTexture = black_;
    gTransition = TransitionState{};
  }
  void TearDown() override {
    // The global gets its old value back before the texture is released, so it does not point at a
    // texture this fixture has given up.
    gBlackTexture = saved_;
    black_->Release();
    LunaClearDrawLog();
  }

  // One DrawTransition call; its draw records.
  static std::vector<LunaDrawRecord> Frame() {
    // Without this the records of earlier frames would be returned too. A call also moves a
    // running transition on by one frame.
    LunaClearDrawLog();
    DrawTransition();
    return LunaGetDrawLog();
  }

  // Every frame until busy falls (at most limit).
  static std::vector<std::vector<LunaDrawRecord>> RunToEnd(int limit = 2000) {
    std::vector<std::vector<LunaDrawRecord>> frames;
    while (gTransition.busy && static_cast<int>(frames.size()) < limit) frames.push_back(Frame());
    // The last entry is the frame in which busy fell, unless limit ended the loop first. An idle
    // transition gives an empty result.
    return frames;
  }

  LunaTexture* saved_ = nullptr;
  LunaTexture* black_ = nullptr;
};

}  // namespace

TEST_F(TransitionTest, RevealFirstFrameCoversTheScreenFully) {
  for (i32 kind : {10, 11, 12, 13, 14}) {
    StartTransition(kind);
    EXPECT_EQ(gTransition.busy, 1);
    // All five reveals end up with kind 10; their patterns live on in the tiles' start delays.
    EXPECT_EQ(gTransition.kind, 10);
    const auto frame = Frame();
    ASSERT_EQ(frame.size(), 192u) << kind;
    for (i32 r = 0; r < 12; ++r) {
      for (i32 c = 0; c < 16; ++c) {
        const LunaDrawRecord& d = Tile(frame, c, r);
        EXPECT_EQ(d.op, LunaDrawRecord::DRAW_ROTATED);
        EXPECT_EQ(d.picture, "black");
        // Tiles are 40 wide and placed by their centres: tile (15, 11) has its centre at (620,
        // 460) and ends at (640, 480), the screen's corner.
        const i32 x = 20 + 40 * c, y = 20 + 40 * r;
        EXPECT_EQ(d.dst.left, x - 20);
        EXPECT_EQ(d.dst.top, y - 20);
        EXPECT_EQ(d.dst.right, x + 20);
        EXPECT_EQ(d.dst.bottom, y + 20);
        EXPECT_EQ(d.src.left, 0);
        EXPECT_EQ(d.src.right, 10);
        EXPECT_EQ(d.src.bottom, 10);
        EXPECT_EQ(d.colour, 0xFFFFFFFFu);
        EXPECT_EQ(d.angle, 32768) << "half a turn";
        EXPECT_EQ(d.blend, LUNA_BLEND_ALPHA);
        EXPECT_EQ(d.z, 0.0f);
      }
    }
  }
}

TEST_F(TransitionTest, TileDelaysFollowEachPattern) {
  // A tile with start delay d shows its start alpha in draws 1 .. max(1, -d)
  // and first shows a changed alpha in draw max(1, -d) + 1.
  for (i32 kind : {10, 11, 12, 13, 14, 100, 122, 124, 1000}) {
    StartTransition(kind);
    const bool cover = kind >= 100;
    i32 firstChange[16][12];
    for (auto& col : firstChange)
      for (auto& v : col) v = 0;
    const i32 startAlpha = cover ? 0 : 255;
    // The slowest tiles have delay -230 and change in draw 231, so 240 draws reach them all.
    for (i32 n = 1; n <= 240 && gTransition.busy; ++n) {
      const auto frame = Frame();
      // Tile() would pick wrong records from here on. The changes are known by then: the longest
      // reveal delay is 30 frames, less than a tile takes to shrink.
      if (frame.size() != 192u) break;  // reveal tiles start to vanish
      for (i32 r = 0; r < 12; ++r) {
        for (i32 c = 0; c < 16; ++c) {
          if (firstChange[c][r] == 0 && static_cast<i32>(AlphaOf(Tile(frame, c, r))) != startAlpha) {
            firstChange[c][r] = n;
          }
        }
      }
    }
    for (i32 r = 0; r < 12; ++r) {
      for (i32 c = 0; c < 16; ++c) {
        const i32 d = PatternDelay(kind, c, r);
        // Delays 0 and -1 both give draw 2, -2 gives draw 3 and -30 gives draw 31: the first draw
        // shows the start alpha whatever the delay.
        EXPECT_EQ(firstChange[c][r], std::max(1, -d) + 1) << "kind " << kind << " tile " << c << "," << r;
      }
    }
  }
}

TEST_F(TransitionTest, RevealTileShrinksAndTurnsAway) {
  StartTransition(TRANSITION_REVEAL_WEAVE);  // tile (0, 0) starts at once
  Frame();
  const auto second = Frame();
  const LunaDrawRecord& d = Tile(second, 0, 0);
  // 0.98 * 255 = 249.9 and 0.98 * 20 = 19.6 are cut, not rounded. Half the width is cut before
  // doubling, hence a width of 38 and not 39.
  const f32 alpha = 1.0f + -0.02f;
  EXPECT_EQ(AlphaOf(d), static_cast<u32>(alpha * 255.0f));                   // 249
  EXPECT_EQ(d.dst.right - d.dst.left, 2 * static_cast<i32>(alpha * 20.0f));  // 2 * 19
  EXPECT_EQ(d.angle, LunaRadianToAngle(alpha * 3.14159274f));
  EXPECT_EQ(AlphaOf(Tile(second, 1, 0)), 255u) << "column 1 waits two frames";
}

TEST_F(TransitionTest, RevealEndsInTheFirstFrameWithNothingLeft) {
  StartTransition(TRANSITION_REVEAL_WEAVE_FAST);
  const auto frames = RunToEnd();
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(gTransition.busy, 0);
  EXPECT_TRUE(frames.back().empty()) << "the last frame already shows the scene uncovered";
  EXPECT_FALSE(frames[frames.size() - 2].empty());
  // The last tiles start 15 frames late and shrink for about 41 frames.
  EXPECT_GE(frames.size(), 15u + 40u);
  EXPECT_LE(frames.size(), 15u + 43u);
  // Tiles leave one by one: counts never grow.
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_LE(frames[i].size(), frames[i - 1].size());
  EXPECT_TRUE(Frame().empty()) << "a finished transition draws nothing";
}

TEST_F(TransitionTest, CoverStartsInvisibleAndEndsFullyBlack) {
  for (i32 kind : {100, 122, 124}) {
    StartTransition(kind);
    EXPECT_EQ(gTransition.kind, 100);
    const auto first = Frame();
    ASSERT_EQ(first.size(), 192u);
    for (const auto& d : first) {
      EXPECT_EQ(AlphaOf(d), 0u);
      EXPECT_EQ(d.dst.left, d.dst.right) << "an empty rectangle";
      EXPECT_EQ(d.angle, 0);
    }
    const auto frames = RunToEnd();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(gTransition.busy, 0) << kind;
    const auto& last = frames.back();
    ASSERT_EQ(last.size(), 192u);
    for (const auto& d : last) {
      // The tiles' stored alpha goes past 1, as checked below, yet they are drawn as if it were 1.
      // Without that limit an alpha of 1.01 would give 257, too much for the colour's top byte.
      EXPECT_EQ(d.colour, 0xFFFFFFFFu);
      EXPECT_EQ(d.dst.right - d.dst.left, 40);
      EXPECT_EQ(d.angle, 32768) << "the turn stops at half a turn";
    }
    // The frame before still had a tile short of full.
    bool someShort = false;
    // This shows that busy falls with the first fully black frame and not some frames later.
    for (const auto& d : frames[frames.size() - 2]) someShort |= AlphaOf(d) < 255 || d.dst.right - d.dst.left < 40;
    EXPECT_TRUE(someShort) << kind;
    // Finished covers keep their tiles above 1 and draw nothing more.
    for (const auto& col : gTransition.tiles)
      for (const auto& t : col) EXPECT_GE(t.alpha * 255.0f, 256.0f);
    // The state still holds black tiles, but with busy at 0 nothing is drawn, so a screen that
    // must stay black needs another cover.
    EXPECT_TRUE(Frame().empty());
  }
}

TEST_F(TransitionTest, LateCoverShowsNothingForItsFirst200Frames) {
  StartTransition(TRANSITION_COVER_LATE);
  EXPECT_NEAR(gTransition.step, 0.02f, 0.0f);
  // The earliest tiles have delay -200 and keep their start alpha through draw 200. Draw 201 shows
  // one step, 0.02 * 255 = 5.1 cut to 5, in column 0 of even rows and column 15 of odd ones.
  for (int n = 1; n <= 200; ++n) {
    const auto frame = Frame();
    ASSERT_EQ(frame.size(), 192u);
    for (const auto& d : frame) ASSERT_EQ(AlphaOf(d), 0u) << "frame " << n;
  }
  const auto f201 = Frame();
  EXPECT_EQ(AlphaOf(Tile(f201, 0, 0)), static_cast<u32>(0.02f * 255.0f));
  EXPECT_EQ(AlphaOf(Tile(f201, 15, 1)), static_cast<u32>(0.02f * 255.0f)) << "odd rows from the right";
  EXPECT_EQ(AlphaOf(Tile(f201, 1, 0)), 0u);
  RunToEnd();
  EXPECT_EQ(gTransition.busy, 0);
}

TEST_F(TransitionTest, FadeInAndOut) {
  StartTransition(TRANSITION_FADE_IN);
  auto frames = RunToEnd();
  ASSERT_FALSE(frames.empty());
  // Follows the fade by the same repeated f32 subtraction. 1 - i * 0.025f could round differently
  // and miss by one after the cut to a byte.
  f32 alpha = 1.0f;
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_EQ(frames[i].size(), 1u);
    const LunaDrawRecord& d = frames[i][0];
    EXPECT_EQ(d.op, LunaDrawRecord::DRAW);
    EXPECT_EQ(d.dst.right, 640);
    EXPECT_EQ(d.dst.bottom, 480);
    EXPECT_EQ(d.src.left, 32);
    EXPECT_EQ(d.src.right, 42);
    EXPECT_EQ(d.blend, LUNA_BLEND_ADD);
    EXPECT_EQ(d.colour, (static_cast<u32>(alpha * 255.0f) << 24) | 0xFFFFFFu) << i;
    alpha = alpha - 0.025f;
  }
  // The fade ends after a step below 0, not at 0. 1 / 0.025 is 40 steps, and rounding decides
  // whether a 41st is needed.
  EXPECT_LT(alpha, 0.0f);
  EXPECT_EQ(frames.front()[0].colour, 0xFFFFFFFFu);
  EXPECT_GE(frames.size(), 40u);
  EXPECT_LE(frames.size(), 41u);

  StartTransition(TRANSITION_FADE_OUT);
  frames = RunToEnd();
  EXPECT_EQ(frames.front()[0].colour, 0x00FFFFFFu);
  for (const auto& f : frames) EXPECT_LE(AlphaOf(f[0]), 255u);
  EXPECT_GT(gTransition.alpha, 1.0f);
  EXPECT_GE(frames.size(), 40u);
  EXPECT_LE(frames.size(), 42u);
  EXPECT_TRUE(Frame().empty()) << "a finished fade no longer covers the screen";
}

TEST_F(TransitionTest, OverwrittenStepsTakeEffect) {
  StartTransition(TRANSITION_FADE_IN);
  // Must follow StartTransition, which sets step itself. The value is positive for a fade-in as
  // well; 1 / 0.0025 gives about 400 frames.
  gTransition.step = 0.0025f;  // still subtracted
  auto frames = RunToEnd();
  EXPECT_GE(frames.size(), 400u);
  EXPECT_LE(frames.size(), 402u);

  StartTransition(TRANSITION_COVER_WEAVE_FAST);
  gTransition.step = 0.01f;
  Frame();
  const auto second = Frame();
  EXPECT_EQ(AlphaOf(Tile(second, 0, 0)), static_cast<u32>(0.01f * 255.0f));
}

TEST_F(TransitionTest, UnknownKindOnlyRaisesBusy) {
  StartTransition(TRANSITION_FADE_OUT);
  Frame();
  // Taken after one frame, so alpha has left its start value and a restart of the fade would show.
  const TransitionState before = gTransition;
  StartTransition(55);
  EXPECT_EQ(gTransition.busy, 1);
  EXPECT_EQ(gTransition.kind, before.kind);
  EXPECT_EQ(gTransition.alpha, before.alpha);
  EXPECT_EQ(gTransition.step, before.step);
}

TEST_F(TransitionTest, StartingAnotherReplacesTheRunningOne) {
  StartTransition(TRANSITION_COVER_SWEEP);
  for (int i = 0; i < 30; ++i) Frame();
  StartTransition(TRANSITION_REVEAL_SWEEP);
  const auto frame = Frame();
  ASSERT_EQ(frame.size(), 192u);
  for (const auto& d : frame) EXPECT_EQ(d.colour, 0xFFFFFFFFu);
}

TEST_F(TransitionTest, DelaysCountOnlyWhenTheTileIsDrawn) {
  StartTransition(TRANSITION_REVEAL_SWEEP);
  // One tile already gone (below 0) with a delay still to run, one outside
  // the range above 1: neither is drawn, so neither delay moves.
  gTransition.tiles[3][4] = {-0.1f, -5};
  gTransition.tiles[4][4] = {1.5f, -7};
  const auto frame = Frame();
  EXPECT_EQ(frame.size(), 190u);
  EXPECT_EQ(gTransition.tiles[3][4].delay, -5);
  EXPECT_EQ(gTransition.tiles[4][4].delay, -7);
  // A drawn tile's delay goes on counting past 0, here from 0 to 1.
  EXPECT_EQ(gTransition.tiles[0][0].delay, 1);
}

TEST_F(TransitionTest, ClearedBusyStopsAtOnce) {
  StartTransition(TRANSITION_COVER_WEAVE_FAST);
  Frame();
  // The tiles are still unfinished here. A cleared busy alone stops the drawing, so a transition
  // can be cancelled without touching its tiles.
  gTransition.busy = 0;
  EXPECT_TRUE(Frame().empty());
}
