// The satellites' drawing on the null backend's draw log at a view width of
// 640 (one pixel a world unit; a half size of k x S is k / 2 pixels): cells,
// rectangles, flips, turns and blends by state and timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/battle_harness.h"
#include "battle/battle_draw.h"
#include "core/mathutil.h"
#include "fighters/satellites.h"

namespace {

using Rec = LunaDrawRecord;

// Draws satellites through DrawSatellites on a 640 by 480 view and compares what reaches the draw
// log with tables worked out by hand. The fixture sets up named textures, the camera and the foe's
// place. Drawn then puts one satellite in a player's list and returns its rotated draws in order,
// to be held one by one against the expected layers. The second test fills player 1's list itself,
// to check order, owner and zoom. The log is shared by all draws, so it is cleared before each one
// that is measured.
struct Layer {
  const char* picture;
  LunaRect dst, src;
  i32 angle;
  i32 blend;
};

LunaRect R(i32 l, i32 t, i32 r, i32 b) { return LunaRect{l, t, r, b}; }
// Edges are compared as they stand, so a rectangle with left and right swapped is not the same as
// its unswapped twin. That is how the mirrored sprites are checked.
bool Same(const LunaRect& a, const LunaRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string Str(const LunaRect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

class SatelliteDrawTest : public harness::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    LunaEnableDrawLog(true);
    ResetBattleState();
    // These come after ResetBattleState, so the tests see these values whatever the reset leaves
    // behind. Player 0's satellites are expected to use the first texture and player 1's the
    // second.
    gItemTexture[0] = Named("item1");
    gItemTexture[1] = Named("item2");
    // Picture n is named after its index, so "pic11" in the table means index 11. This holds only
    // if the list is empty here, as pictures left over would shift them all.
    for (i32 i = 0; i < 20; ++i) gBodyFrames[0].pictures.push_back(Named(("pic" + std::to_string(i)).c_str()));
    gBattleCamera = {640.0f, 480.0f, 0.0f, 0.0f};
    gPlayers[1].x = 200.0f;
  }
  void TearDown() override {
    ReleaseFighterFrames();
    BattleTest::TearDown();
  }
  // The name is what a draw record is matched by. The 64 by 64 size gives the whole-picture source
  // of (0, 0, 63, 63).
  static LunaTexture* Named(const char* name) {
    LunaTexture* t = LunaCreateTexture(64, 64, 1);
    t->name = name;
    return t;
  }
  // Replaces player p's whole list, so nothing carries over from the case before. With the default
  // p, player 1 at x 200 is the foe.
  static std::vector<Rec> Drawn(const Satellite& s, i32 p = 0) {
    gPlayers[p].satellites.clear();
    gPlayers[p].satellites.push_back(s);
    LunaClearDrawLog();
    DrawSatellites(p);
    std::vector<Rec> out;
    for (const Rec& r : LunaGetDrawLog())
      if (r.op == Rec::DRAW_ROTATED) out.push_back(r);
    return out;
  }
};

// World y points up and screen y down, so the aim is negated before conversion. Angles are
// compared exactly, so the table has to round through the same helpers.
i32 Turn(f32 a) { return LunaRadianToAngle(NegateAngle(a)); }

TEST_F(SatelliteDrawTest, LayersByStateAndTimer) {
  struct Case {
    i32 state, timer;
    f32 x, y, aim, moveAngle;
    std::vector<Layer> layers;
  };
  // The world origin falls on (320, 240) and the half size is 10. A satellite at (100, 40) is
  // centred on (420, 200) instead, since a higher y is further up the screen.
  const LunaRect atOrigin = R(310, 230, 330, 250);
  // Cells are 60 apart but 59 wide: cell 2 is (120, 0, 179, 59).
  auto cell = [](i32 f) { return R(60 * f, 0, 60 * f + 59, 59); };
  const LunaRect streak = R(130, 240, 429, 319);
  // Layers are listed in draw order, and an empty list means that nothing may be drawn. Left
  // greater than right is a sideways flip, top greater than bottom an upside-down one. The hover
  // at x 300, timer 12, is centred on 620 with a half width of 12, so its edges run from 632 to
  // 608.
  const Case cases[] = {
      {SAT_ORBIT, 3, 0, 0, 0.5f, 0, {{"item1", atOrigin, cell(0), Turn(0.5f), 1}}},
      {SAT_FLANK_2, -4, 0, 0, 0, 0, {{"item1", atOrigin, cell(0), 0, 1}}},
      {SAT_CHARGE_RETURN, 9, 100, 40, 0, 0, {{"item1", R(410, 190, 430, 210), cell(0), 0, 1}}},
      {SAT_SHOT, -4, 0, 0, 0, 0, {{"item1", atOrigin, cell(0), 0, 1}}},
      {SAT_SHOT, 3, 0, 0, 0, 0, {{"item1", atOrigin, cell(3), 0, 1}}},
      {SAT_SHOT, 4, 0, 0, 0, 0, {{"item1", atOrigin, cell(3), 0, 1}}},  // 4 limited to 3
      {SAT_CURVE_SHOT, 7, 0, 0, 0, 0, {{"item1", atOrigin, cell(2), 0, 1}}},
      {SAT_CURVE_SHOT, 12, 0, 0, 0, 0, {{"item1", atOrigin, cell(0), 0, 1}}},
      {SAT_AIMED_SHOT, 4, 0, 0, 0, 0, {{"item1", atOrigin, cell(2), 0, 1}}},
      {SAT_AIMED_SHOT, 15, 0, 0, 0, 0, {{"item1", atOrigin, cell(3), 0, 1}}},
      {SAT_AIMED_SHOT, 25, 0, 0, 0, 0, {{"item1", atOrigin, cell(2), 0, 1}}},
      {SAT_RAY, 9, 0, 0, 0, 0, {{"item1", atOrigin, cell(3), 0, 1}}},
      {SAT_SPIN_SHOT, 39, 0, 0, 0, 0, {{"item1", atOrigin, cell(3), 0, 1}}},
      {SAT_RING, 45, 0, 0, 0, 0, {{"item1", atOrigin, cell(2), 0, 1}}},
      {SAT_VOLLEY_RAY, 49, 0, 0, 0, 0, {{"item1", atOrigin, cell(0), 0, 1}}},
      {SAT_FLANK_SHOT, 2, 0, 0, 0, 0, {{"item1", atOrigin, cell(2), 0, 1}}},
      {SAT_FLANK_SHOT_2, 7, 0, 0, 0, 0, {{"item1", atOrigin, cell(3), 0, 1}}},
      {SAT_CHARGE, 0, 0, 0, 1.0f, 0, {{"item1", atOrigin, cell(0), Turn(1.0f), 1}}},
      {SAT_CHARGE,
       5,
       0,
       0,
       1.0f,
       0,
       {{"item1", atOrigin, cell(0), Turn(1.0f), 1},
        {"item1", R(245, 215, 395, 265), streak, Turn(1.0f + kPi), 2},
        {"item1", R(245, 230, 395, 250), streak, Turn(1.0f + kPi), 2}}},
      {SAT_CHARGE, 15, 0, 0, 0, 0, {{"item1", atOrigin, cell(0), 0, 1}}},
      {SAT_CROSS, 7, 0, 0, 0, 0, {{"item1", atOrigin, R(90, 170, 149, 229), 0, 1}}},
      {SAT_CROSS, 30, 0, 0, 0, 0, {{"item1", atOrigin, R(150, 170, 209, 229), 0, 1}}},
      {SAT_CROSS, 45, 0, 0, 0, 0, {{"item1", atOrigin, R(90, 170, 149, 229), 0, 1}}},
      {SAT_CROSS, -3, 0, 0, 0, 0, {{"item1", atOrigin, R(30, 170, 89, 229), 0, 1}}},
      // Pim's: her body pictures, additive; a thin tall sprite that grows.
      {SAT_HOVER, 3, 100, 40, 0, 0, {{"pic11", R(417, 154, 423, 246), R(0, 0, 63, 63), 0, 2}}},
      {SAT_HOVER_SHORT, 16, 100, 40, 0, 0, {{"pic12", R(400, 180, 440, 220), R(0, 0, 63, 63), 0, 2}}},
      {SAT_HOVER, 12, 300, 40, 0, 0, {{"pic13", R(632, 172, 608, 228), R(0, 0, 63, 63), 0, 2}}},  // right of the foe
      {SAT_LUNGE, 5, 0, 0, 2.0f, 2.0f, {{"pic16", R(300, 260, 340, 220), R(0, 0, 63, 63), Turn(2.0f), 2}}},
      {SAT_LUNGE_LIGHT, 6, 0, 0, 0.5f, 0.5f, {{"pic15", R(300, 220, 340, 260), R(0, 0, 63, 63), Turn(0.5f), 2}}},
      {SAT_VANISH, 5, 0, 0, 0, 0, {{"pic12", R(305, 210, 335, 270), R(0, 0, 63, 63), 0, 2}}},
      {SAT_CIRCLE, 5, 0, 0, 0, 0, {{"item1", R(318, 223, 322, 257), R(130, 0, 179, 49), 0, 2}}},
      {SAT_CIRCLE, 30, 0, 0, 0, 0, {{"item1", atOrigin, R(130, 0, 179, 49), 0, 2}}},
      {0, 5, 0, 0, 0, 0, {}},
      {599, 5, 0, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("state " + std::to_string(c.state) + " timer " + std::to_string(c.timer));
    Satellite s{};
    s.state = c.state;
    s.timer = c.timer;
    s.pos[0] = c.x;
    s.pos[1] = c.y;
    s.aim = c.aim;
    s.moveAngle = c.moveAngle;
    const std::vector<Rec> got = Drawn(s);
    // Stops the test before a longer result could index past the expected layers.
    ASSERT_EQ(got.size(), c.layers.size());
    for (size_t i = 0; i < got.size(); ++i) {
      const Layer& want = c.layers[i];
      EXPECT_EQ(got[i].picture, want.picture) << i;
      EXPECT_TRUE(Same(got[i].dst, want.dst)) << i << " " << Str(got[i].dst);
      EXPECT_TRUE(Same(got[i].src, want.src)) << i << " " << Str(got[i].src);
      EXPECT_EQ(got[i].angle, want.angle) << i;
      EXPECT_EQ(got[i].blend, want.blend) << i;
      EXPECT_EQ(got[i].colour, 0xFFFFFFFFu) << i;
      EXPECT_EQ(got[i].z, 0.0f) << i;
    }
  }
}

TEST_F(SatelliteDrawTest, ListOrderTheOwnersPicturesAndTheViewWidth) {
  Satellite a{}, b{};
  a.state = SAT_ORBIT;
  b.state = SAT_CIRCLE;
  b.timer = 50;
  b.pos[0] = 40.0f;
  gPlayers[1].satellites.push_back(a);
  gPlayers[1].satellites.push_back(b);
  LunaClearDrawLog();
  DrawSatellites(0);  // player 0 owns none
  DrawSatellites(1);
  std::vector<Rec> got;
  for (const Rec& r : LunaGetDrawLog())
    if (r.op == Rec::DRAW_ROTATED) got.push_back(r);
  // The two records are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].picture, "item2");
  EXPECT_EQ(got[0].blend, 1);
  EXPECT_EQ(got[1].blend, 2);
  // The half width is 10 at this timer, so the left edge is 360 - 10.
  EXPECT_EQ(got[1].dst.left, 350);  // x 40 is 360 on the screen
  // A view twice as narrow doubles every half size.
  gBattleCamera = {320.0f, 240.0f, 0.0f, 0.0f};
  LunaClearDrawLog();
  DrawSatellites(1);
  ASSERT_FALSE(LunaGetDrawLog().empty());
  // Record 0 is the orbiting satellite, first in the list and at the origin: its half size of 10
  // becomes 20. The log is read unfiltered here, so that draw must also be the first of any kind.
  EXPECT_TRUE(Same(LunaGetDrawLog()[0].dst, R(300, 220, 340, 260)));
}

}  // namespace
