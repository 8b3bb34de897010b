// The battle's centre-screen calls: their phases and lengths, the random
// draws of the start call, and where the letters land.
#include "battle/announcement.h"
#include "battle/battle_textures.h"
#include "battle/pause_menu.h"
#include "tests/battle_harness.h"
#include "core/mathutil.h"

using harness::BattleTest;

namespace {
class AnnouncementTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    message_ = LunaCreateTexture(512, 256, 1);
    message_->name = "message";
    black_ = LunaCreateTexture(128, 128, 1);
    black_->name = "black";
    savedMessage_ = gBattleTextures[BATTLE_TEXTURE_MESSAGE];
    savedBlack_ = gBlackTexture;
    gBattleTextures[BATTLE_TEXTURE_MESSAGE] = message_;
    message_->AddRef();  // the slot holds its own reference, as a loaded picture would
    gBlackTexture = black_;
    LunaEnableDrawLog(true);
    LunaClearDrawLog();
  }
  void TearDown() override {
    LunaEnableDrawLog(false);
    BattleTest::TearDown();  // releases the slot's reference
    gBattleTextures[BATTLE_TEXTURE_MESSAGE] = savedMessage_;
    gBlackTexture = savedBlack_;
    message_->Release();
    black_->Release();
  }
  // Left edges of the letters drawn by one DrawAnnouncement.
  static std::vector<i32> DrawnLetters() {
    LunaClearDrawLog();
    DrawAnnouncement();
    std::vector<i32> left;
    for (const LunaDrawRecord& r : LunaGetDrawLog())
      if (r.picture == "message") left.push_back(r.dst.left);
    return left;
  }
  static i32 BandAlpha() {
    for (const LunaDrawRecord& r : LunaGetDrawLog())
      if (r.picture == "black" && r.dst.left == 0 && r.dst.top == 190) return static_cast<i32>(r.colour >> 24);
    return -1;
  }
  LunaTexture* message_ = nullptr;
  LunaTexture* black_ = nullptr;
  LunaTexture* savedMessage_ = nullptr;
  LunaTexture* savedBlack_ = nullptr;
};
}  // namespace

TEST_F(AnnouncementTest, StartCallRunsItsThreePhasesFor201Draws) {
  SeedRandom(9);
  StartAnnouncement(ANNOUNCE_START);
  EXPECT_EQ(gAnnouncement.particles.size(), 24u);
  EXPECT_EQ(gAnnouncement.letters.size(), 8u);
  // 24 particles, three draws each.
  SeedRandom(9);
  for (i32 i = 0; i < 72; ++i) RandomDraw();
  const u32 after = GetRandomState();
  SeedRandom(9);
  StartAnnouncement(ANNOUNCE_START);
  EXPECT_EQ(GetRandomState(), after);

  std::vector<i32> kinds;
  i32 draws = 0;
  while (gAnnouncement.active && draws < 1000) {
    kinds.push_back(gAnnouncement.kind);
    LunaClearDrawLog();
    DrawAnnouncement();
    ++draws;
    if (draws == 181) {
      EXPECT_EQ(BandAlpha(), 100);
    }
    if (draws == 182) {
      EXPECT_EQ(BandAlpha(), 45) << "the band jumps as the word leaves";
    }
  }
  EXPECT_EQ(draws, 201);
  EXPECT_EQ(kinds[125], ANNOUNCE_START);
  EXPECT_EQ(kinds[126], ANNOUNCE_START_SECOND);
  EXPECT_EQ(kinds[180], ANNOUNCE_START_SECOND);
  EXPECT_EQ(kinds[181], ANNOUNCE_START_END);
  // The particles stay until the next call.
  EXPECT_EQ(gAnnouncement.particles.size(), 24u);
  EXPECT_TRUE(DrawnLetters().empty());
  EXPECT_TRUE(LunaGetDrawLog().empty()) << "an ended call draws nothing";
}

TEST_F(AnnouncementTest, DecidingCallsLast201DrawsAndReplaceTheStartCall) {
  for (i32 kind : {ANNOUNCE_KO, ANNOUNCE_TIME_OVER}) {
    StartAnnouncement(ANNOUNCE_START);
    DrawAnnouncement();
    StartAnnouncement(kind);
    EXPECT_TRUE(gAnnouncement.particles.empty());
    EXPECT_EQ(gAnnouncement.letters.size(), 7u);
    EXPECT_EQ(gAnnouncement.timer, 0);
    i32 draws = 0;
    while (gAnnouncement.active && draws < 1000) {
      DrawAnnouncement();
      ++draws;
      if (draws == 200) {
        EXPECT_EQ(gAnnouncement.timer, 200);
      }
    }
    EXPECT_EQ(draws, 201);
  }
}

TEST_F(AnnouncementTest, WordsAreCentred) {
  // Seven letters of the knock-out: the first shows at once.
  StartAnnouncement(ANNOUNCE_KO);
  EXPECT_EQ(DrawnLetters(), std::vector<i32>({163}));
  for (i32 i = 0; i < 40; ++i) DrawAnnouncement();
  EXPECT_EQ(DrawnLetters(), std::vector<i32>({163, 208, 253, 298, 343, 388, 433}));

  // Eight of the first start word, nine of the second.
  StartAnnouncement(ANNOUNCE_START);
  for (i32 i = 0; i < 120; ++i) DrawAnnouncement();
  EXPECT_EQ(DrawnLetters().front(), 141);
  for (i32 i = 0; i < 40; ++i) DrawAnnouncement();
  ASSERT_EQ(gAnnouncement.kind, ANNOUNCE_START_SECOND);
  const auto nine = DrawnLetters();
  ASSERT_EQ(nine.size(), 9u);
  EXPECT_EQ(nine.front(), 118);
  EXPECT_EQ(nine.back(), 118 + 8 * 45);
}

TEST_F(AnnouncementTest, KeepsAnimatingWhilePaused) {
  Start(MODE_VERSUS, CHAR_EKU, CHAR_PIM, STAGE_FOREST);
  RunTo(210);
  // The start call (201 draws) has ended by now; a paused battle draws on.
  StartAnnouncement(ANNOUNCE_KO);
  OpenPauseMenu();
  ASSERT_EQ(gPaused, 1);
  for (i32 i = 0; i < 50; ++i) Step();
  EXPECT_EQ(gAnnouncement.timer, 50);
}
