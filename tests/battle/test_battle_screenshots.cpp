// Battles drawn from the stand-in data through the OpenGL backend (SDL's
// offscreen driver): a frame of each stage, the HUD, the announcements, the
// pause menu and the link-lost notice, kept as PNG artifacts to be looked
// at, with pixels checked at chosen points, and a crowded frame.
// Test labels: long
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/announcement.h"
#include "battle/bullets.h"
#include "battle/effects.h"
#include "battle/heavy_bullets.h"
#include "battle/battle_draw.h"
#include "battle/pause_menu.h"
#include "battle/sparks.h"
#include "core/net.h"
#include "tests/gl_shots.h"

namespace {

using shots::ChannelDiff;
using shots::Colours;
using shots::Differing;
using shots::DrawnState;
using shots::kH;
using shots::kW;
using shots::Px;
using shots::WriteArtifact;

class DrawShots : public shots::GlShots {
 protected:
  void SetUp() override {
    GlShots::SetUp();
    gLinkUp = 0;
  }
  // A Mirela mirror match on the stage, run past the countdown.
  static void Battle(i32 stage, i32 frames = 230) {
    Start(MODE_VERSUS, 1, 1, stage, 0, 1);
    RunTo(frames);
  }
};

TEST_F(DrawShots, EachStageLooksLikeABattle) {
  std::vector<std::vector<uint32_t>> frames;
  for (i32 stage = 0; stage < 9; ++stage) {
    Battle(stage);
    ASSERT_EQ(gScene, SCENE_BATTLE);
    std::vector<uint32_t> f = LunaReadFrame();
    WriteArtifact(f, "battle_stage" + std::to_string(stage) + ".png");
    // A background, not the bare clear colour: many colours above the arena's middle.
    EXPECT_GT(Colours(f, 0, 60, 640, 200), 12u) << "stage " << stage;
    frames.push_back(std::move(f));
    Abandon();
  }
  // Each stage is told apart from the others.
  for (i32 a = 0; a < 9; ++a)
    for (i32 b = a + 1; b < 9; ++b)
      EXPECT_GT(Differing(frames[a], frames[b], 0, 60, 640, 400), 20000) << a << " vs " << b;
}

TEST_F(DrawShots, HudLifeBarLengthAtAKnownLife) {
  Battle(2);
  const DrawnState s;
  // Life on the middle third's lower bound: that third has length 0.
  gPlayers[0].life = gPlayers[0].shownLife = 2000;
  const std::vector<uint32_t> empty = Redraw();
  s.Restore();
  // Half life: the middle third 100 pixels long.
  gPlayers[0].life = gPlayers[0].shownLife = 3000;
  const std::vector<uint32_t> half = Redraw();
  WriteArtifact(half, "hud_life3000.png");
  // Row 29 holds only the middle third (the lowest starts at y 30, the dial
  // covers x below 62); its right edge there lies one pixel right of 130.
  EXPECT_EQ(Differing(empty, half, 66, 29, 128, 30, 8), 128 - 66);
  EXPECT_EQ(Differing(empty, half, 134, 29, 240, 30, 8), 0);
  s.Restore();

  gPlayers[0].gauge = 2.5f;
  gPlayers[0].heat = 1.5f;
  gPlayers[0].comboDamage = 1234;
  gPlayers[0].comboHits = 12;
  gPlayers[0].comboTimer = 50;
  gPlayers[1].life = gPlayers[1].shownLife = 4500;
  gPlayers[1].gauge = 0.7f;
  gPlayers[1].heat = 2.8f;
  gTimeLeft = 7;
  WriteArtifact(Redraw(), "hud_values.png");
  gTimeLeft = 99;
}

TEST_F(DrawShots, BulletCellAtItsScreenPosition) {
  Battle(4);
  gBullets.clear();
  const DrawnState s;
  const std::vector<uint32_t> without = Redraw();
  s.Restore();
  const f32 pos[2] = {40.0f, -60.0f};
  Bullet b{};
  b.kind = 101;  // Mirela's shot: cell (0, 0, 63, 23), 40 x 20 world units
  b.owner = 0;
  b.pos[0] = pos[0];
  b.pos[1] = pos[1];
  gBullets.push_back(b);
  const std::vector<uint32_t> with = Redraw();
  WriteArtifact(with, "bullet_101.png");
  const i32 sx = WorldToScreenX(pos[0]), sy = WorldToScreenY(pos[1]);
  const i32 a = TruncToInt(BattleZoom() * 40.0f), h = TruncToInt(BattleZoom() * 20.0f);
  ASSERT_GT(h, 4);
  // The additive cell brightens its rectangle about (sx, sy) and nothing outside it.
  EXPECT_GT(ChannelDiff(Px(with, sx, sy), Px(without, sx, sy)), 40);
  EXPECT_GT(Differing(without, with, sx - a, sy - h, sx + a, sy + h, 8), a * h / 2);
  EXPECT_EQ(Differing(without, with, sx + a + 2, sy - h - 20, sx + a + 40, sy + h + 20, 8), 0);
  EXPECT_EQ(Differing(without, with, sx - a - 40, sy - h - 20, sx - a - 2, sy + h + 20, 8), 0);
  EXPECT_EQ(Differing(without, with, sx - a, sy + h + 2, sx + a, sy + h + 30, 8), 0);
  EXPECT_EQ(Differing(without, with, sx - a, sy - h - 30, sx + a, sy - h - 2, 8), 0);
  gBullets.clear();
}

// Mirela's laser through GL: a horizontal beam across the arena at its y.
TEST_F(DrawShots, LaserBeamIsDrawn) {
  Battle(4);
  gBullets.clear();
  const DrawnState s;
  const std::vector<uint32_t> without = Redraw();
  s.Restore();
  Bullet b{};
  b.kind = 110;
  b.owner = 0;
  b.pos[0] = 0.0f;
  b.pos[1] = -60.0f;
  b.age = 30;
  b.speedDelta = 1.5f;
  gBullets.push_back(b);
  const std::vector<uint32_t> with = Redraw();
  WriteArtifact(with, "laser_110.png");
  const i32 sy = WorldToScreenY(-60.0f);
  // Lit along the whole row across the screen.
  for (i32 x : {40, 320, 600}) EXPECT_GT(ChannelDiff(Px(with, x, sy), Px(without, x, sy)), 40) << x;
  gBullets.clear();
}

TEST_F(DrawShots, AnnouncementsPauseMenuAndLinkLost) {
  Start(MODE_VERSUS, 1, 1, 1, 0, 1);
  RunTo(90);
  const std::vector<uint32_t> start = LunaReadFrame();
  WriteArtifact(start, "announce_start.png");
  RunTo(230);
  const DrawnState s;
  const std::vector<uint32_t> plain = Redraw();
  s.Restore();
  EXPECT_GT(Differing(start, plain, 100, 170, 540, 310), 3000);

  gNet.linkUp = 0;
  gGameMode = MODE_NETWORK;
  const std::vector<uint32_t> lost = Redraw();
  gGameMode = MODE_VERSUS;
  s.Restore();
  WriteArtifact(lost, "link_lost.png");
  EXPECT_GT(Differing(plain, lost, 200, 225, 440, 255), 1000);
  EXPECT_EQ(Differing(plain, lost, 0, 300, 640, 480), 0);

  OpenPauseMenu();
  for (int i = 0; i < 40; ++i) Step();
  const std::vector<uint32_t> paused = LunaReadFrame();
  WriteArtifact(paused, "pause_menu.png");
  EXPECT_GT(Differing(plain, paused, 200, 180, 440, 330), 3000);
  Abandon();

  for (i32 kind : {ANNOUNCE_KO, ANNOUNCE_TIME_OVER}) {
    Battle(kind == ANNOUNCE_KO ? 3 : 8);
    StartAnnouncement(kind);
    for (int i = 0; i < 60; ++i) Step();
    WriteArtifact(LunaReadFrame(), kind == ANNOUNCE_KO ? "announce_ko.png" : "announce_time_over.png");
    Abandon();
  }
}

// The drawing changes the battle only where it is meant to (flashes age,
// the announcement advances, the transition runs), and alike in both
// backends: a battle drawn here through OpenGL and its replay played by
// velkyra-replay through the null backend pass the same states.
TEST_F(DrawShots, BattleDrawnThroughOpenGLMatchesItsNullBackendReplay) {
  gConfig.noTimeLimit = 0;
  Start(MODE_VERSUS, 1, 1, 7, 0, 1);
  std::vector<u64> live;
  u32 r = 4242;
  for (i32 pass = 0; pass < 900; ++pass) {
    if (pass % 9 == 0)
      for (i32 p = 0; p < 2; ++p) {
        r = r * 1103515245u + 12345u;
        harness::gDeviceWord[p] = static_cast<PadWord>((r >> 16) & 0x7F);  // directions, shot, sub, dash, hyper
      }
    ASSERT_TRUE(Step());
    live.push_back(BattleStateHash());
  }
  harness::gDeviceWord[0] = harness::gDeviceWord[1] = 0;
  const std::string path = home_->string() + "/gl_battle.rpl";
  ASSERT_TRUE(WriteReplayFile(path.c_str(), false, 0, 0, 0));
  Abandon();
  const std::string command = "VELKYRA_HOME='" + home_->string() + "' '" VELKYRA_BIN_DIR "/velkyra-replay' --trace '" +
                              path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<u64> played;
  char line[256];
  while (fgets(line, sizeof line, pipe) && played.size() < live.size()) {
    int frame = 0;
    unsigned w0 = 0, w1 = 0;
    unsigned long long hash = 0;
    if (sscanf(line, "%d %x %x %llx", &frame, &w0, &w1, &hash) == 4) played.push_back(hash);
  }
  pclose(pipe);
  ASSERT_EQ(played.size(), live.size());
  for (size_t i = 0; i < live.size(); ++i) ASSERT_EQ(played[i], live[i]) << "first difference at pass " << i;
}

// A crowded frame: the busiest stage, both dials full, lists filled.
void Crowd() {
  for (i32 p = 0; p < 2; ++p) {
    gPlayers[p].gauge = 3.0f;
    gPlayers[p].comboDamage = 2500;
    gPlayers[p].comboHits = 20;
    gPlayers[p].comboTimer = 50;
  }
  for (i32 i = 0; i < 300; ++i) {
    Bullet b{};
    b.kind = 101;  // Mirela's shot
    b.owner = i % 2;
    b.pos[0] = static_cast<f32>(i % 30) * 20.0f - 300.0f;
    b.pos[1] = static_cast<f32>(i / 30) * 30.0f - 150.0f;
    b.shapeAngle = static_cast<f32>(i) * 0.1f;
    gBullets.push_back(b);
  }
  for (i32 i = 0; i < 40; ++i) {
    HeavyBullet h{};
    h.kind = 101;
    h.owner = i % 2;
    h.pos[0] = static_cast<f32>(i) * 15.0f - 300.0f;
    h.pos[1] = 120.0f;
    gHeavyBullets.push_back(h);
  }
  for (i32 i = 0; i < 100; ++i) {
    Effect e{};
    e.kind = 21;
    e.owner = i % 2;
    e.alpha = 1.0f;
    e.size = 1.0f;
    e.age = i % 30;
    e.pos[0] = static_cast<f32>(i) * 6.0f - 300.0f;
    e.pos[1] = -120.0f;
    gEffects.push_back(e);
  }
  const f32 at[2] = {0.0f, 0.0f};
  SpawnSparks(27, 200, 0.0f, at);
}

int Brightness(uint32_t p) { return int(p & 255) + int((p >> 8) & 255) + int((p >> 16) & 255); }

// With every list crowded at once each object still lands where it belongs
// and the HUD shows the crowd's combos; what the frame costs is bench_draw's.
TEST_F(DrawShots, CrowdedFrame) {
  Battle(7);
  const DrawnState s;
  const std::vector<uint32_t> plain = Redraw();
  s.Restore();
  Crowd();
  const std::vector<uint32_t> crowded = Redraw();
  WriteArtifact(crowded, "crowded.png");
  // Every bullet's additive cell brightens its centre (below the HUD rows).
  int shown = 0;
  std::string dark;
  for (const Bullet& b : gBullets) {
    const i32 sx = WorldToScreenX(b.pos[0]), sy = WorldToScreenY(b.pos[1]);
    if (sx < 0 || sx >= kW || sy < 140 || sy >= kH) continue;
    ++shown;
    if (Brightness(Px(crowded, sx, sy)) - Brightness(Px(plain, sx, sy)) <= 30)
      dark += " (" + std::to_string(sx) + ", " + std::to_string(sy) + ")";
  }
  EXPECT_GE(shown, 40);
  EXPECT_EQ(dark, "") << "bullets not drawn at";
  // Both combo blocks, absent from the plain frame; the effects' row at the bottom edge.
  EXPECT_GT(Differing(plain, crowded, 20, 74, 180, 130), 2000);
  EXPECT_GT(Differing(plain, crowded, 460, 74, 620, 130), 2000);
  EXPECT_GT(Differing(plain, crowded, 0, 465, 640, 480), 5000);
  gBullets.clear();
  gHeavyBullets.clear();
  gEffects.clear();
  gSparks.clear();
}

}  // namespace
