// The stand-in data set: complete, readable by the game's own readers, drawn
// where the game cuts its cells, and the same bytes on every run.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include "tests/artifact_png.h"
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/packs/lag.h"
#include "core/packs/lsd.h"
#include "tests/standin_home.h"
#include "tools/packs/standin.h"

namespace {

namespace fs = std::filesystem;

// Checks the generated data set by reading it back through the game's pack, picture and sound
// readers and comparing the result with tables of names, sizes and cells. The suite settles once
// which folder it checks, the shared set or one it writes with RunStandin, and keeps that choice
// in static members that the tests then only read. Picture tests load an entry, look at boxes of
// it, and either count the pixels that are opaque enough or compare the pixels of two boxes. Other
// tests walk the raw bytes of the packs, import the stage model and generate a second set to
// compare.
std::string MakeTempDir(const char* tag) {
  std::string pattern = (fs::temp_directory_path() / (std::string("velkyra-standin-") + tag + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer. An empty
  // result means failure, and the callers assert on it before they use the path.
  if (!mkdtemp(pattern.data())) return "";
  return pattern;
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ---- PNG artifacts (uncompressed filter 0 rows through zlib) ----

// Writes ARGB rows (B, G, R, A bytes) as a PNG over a checkerboard, so that
// transparent parts show.
bool WritePng(const std::string& path, uint32_t w, uint32_t h, const uint8_t* bgra) {
  // The size is worked out in size_t, so that the product of two 32-bit numbers does not wrap.
  std::vector<uint8_t> rgb;
  rgb.reserve(size_t(w) * h * 3);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      const uint8_t* p = bgra + (size_t(y) * w + x) * 4;
      // The background is squares of 8 pixels in two greys, 60 and 90.
      const int back = ((x / 8 + y / 8) % 2) ? 90 : 60;
      const int a = p[3];
      // The order 2, 1, 0 turns the stored B, G, R into the R, G, B that the PNG writer is given.
      // Each channel is mixed with the background by alpha: 200 at alpha 128 over 60 gives (25600
      // + 7620) / 255 = 130.
      for (int ch : {2, 1, 0}) rgb.push_back(uint8_t((p[ch] * a + back * (255 - a)) / 255));
    }
  return artifact::WriteRgbPng(path, w, h, rgb);
}

// ---- the set, made once for the whole suite ----

class Standin : public ::testing::Test {
 public:
  // A decoded picture, four bytes a pixel, rows from top to bottom without padding. A width of 0
  // means that it did not load.
  struct Picture {
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> bgra;
    // Gives the pixel as 0xAARRGGBB, so opaque black is 0xFF000000. The position is not checked:
    // callers must stay inside the picture.
    uint32_t At(uint32_t x, uint32_t y) const {
      const uint8_t* p = &bgra[(size_t(y) * w + x) * 4];
      return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
  };

 protected:
  // Under CTest the set the command line wrote for the whole run is the one
  // checked, and a run of RunStandin must give its bytes; by hand, the
  // suite writes a set of its own.
  static void SetUpTestSuite() {
    // An empty path means that no fixture folder was given, and the suite then owns the folder it
    // makes.
    const fs::path shared = standin_home::SharedSet();
    own_ = shared.empty();
    if (!own_) {
      dir_ = shared.string();
      // No generator runs here, so the status is set by hand. Left at -1, it would make SetUp fail
      // each test.
      status_ = 0;
      return;
    }
    dir_ = MakeTempDir("a");
    // An assertion that fails here leaves status_ at -1, and SetUp then stops the tests one by
    // one.
    ASSERT_FALSE(dir_.empty());
    status_ = RunStandin(dir_);
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    // Only a folder made by this suite is removed. The shared set is still needed by other test
    // programs.
    if (own_ && !dir_.empty()) fs::remove_all(dir_, ignored);
  }
  void SetUp() override { ASSERT_EQ(status_, 0) << "RunStandin failed"; }

  static std::string Pack(const std::string& name) { return dir_ + "/" + name; }
  // A null result from LoadLagImage means success. On failure the picture comes back with no
  // pixels, so tests assert its size before they look at a cell. The pixels are copied out because
  // the loader ends with this function.
  static Picture Load(const std::string& pack, const char* entry) {
    LunaImageLoader loader;
    Picture pic;
    if (loader.LoadLagImage(Pack(pack).c_str(), entry, nullptr) != nullptr) return pic;
    loader.GetSize(&pic.w, &pic.h);
    pic.bgra.assign(loader.GetPixels(), loader.GetPixels() + size_t(pic.w) * pic.h * 4);
    return pic;
  }

  // Static, since gtest makes a new fixture object for each test while the set is made once.
  static std::string dir_;
  static bool own_;
  static int status_;
};
std::string Standin::dir_;
bool Standin::own_ = false;
int Standin::status_ = -1;

// One entry that must be in a pack, with the least width and height it may have. A larger picture
// is accepted.
struct Expected {
  std::string pack, name;
  uint32_t minW, minH;
};

// Every entry the game loads, with the smallest size that holds every cell
// the drawing code cuts from it (1 x 1 where no size is fixed).
std::vector<Expected> ExpectedPictures() {
  // The least size is the right and bottom edge of the furthest cell plus one. The menu digits of
  // system_r, for example, are in a picture of at least 480 by 485.
  std::vector<Expected> e = {
      {"gf/system.dat", "black", 128, 128},
      {"gf/system.dat", "system", 480, 485},
      {"gf/system.dat", "system_r", 480, 485},
      {"gf/system.dat", "effect", 448, 492},
      {"gf/system.dat", "perticle", 192, 168},
      {"gf/system.dat", "name_plate", 256, 240},
      {"gf/system.dat", "message", 405, 240},
      {"gf/system.dat", "menu_font", 500, 500},
      {"gf/system.dat", "replay_font", 480, 220},
      {"gf/system.dat", "title_logo", 512, 240},
      {"gf/system.dat", "ranking_font", 180, 245},
      {"gf/system.dat", "menu_bgps", 640, 480},
      {"gf/system.dat", "menu_bgp", 512, 512},
      {"gf/system.dat", "select_sky", 1, 1},
      {"gf/system.dat", "select_face", 512, 490},
      {"gf/system.dat", "select_stage", 512, 384},
      {"gf/system.dat", "select_stagename", 506, 360},
      {"gf/system.dat", "select_wheel", 512, 512},
      {"gf/system.dat", "select_wheel2", 512, 512},
      {"gf/system.dat", "select_stand", 512, 450},
      {"gf/system.dat", "select_stand2", 512, 450},
      {"gf/system.dat", "select_stand3", 512, 450},
      {"gf/system.dat", "vs_font", 200, 100},
      {"gf/system.dat", "vs_bgp", 640, 480},
      {"gf/system.dat", "conclusion_font", 510, 400},
      {"gf/system.dat", "mertol", 640, 480},
      {"gf/system.dat", "praxine", 640, 480},
      {"gf/system.dat", "ed_staff", 512, 512},
      {"gf/animation.dat", "anm_font", 400, 400},
  };
  // The order matters: the first seven names also index the page counts below, and the eighth has
  // a standing picture but no story pages.
  const char* names[8] = {"mirela", "tova", "eku", "rosali", "pim", "vessa", "nyla", "quin"};
  for (const char* n : names) e.push_back({"gf/system.dat", std::string("stand_") + n, 512, 512});
  for (int i = 0; i <= 11; ++i) {
    char b[16];
    std::snprintf(b, sizeof b, "anm%02d", i);
    e.push_back({"gf/animation.dat", b, 512, 512});
  }
  // These are last page numbers, not counts, so 27 stands for 28 pages. The pages come to 159, and
  // with seven bp_ pictures the pack holds 166 entries.
  const int lastPage[7] = {27, 25, 25, 18, 21, 15, 21};
  for (int f = 0; f < 7; ++f) {
    e.push_back({"gf/extra.dat", std::string("bp_") + names[f], 640, 480});
    for (int p = 0; p <= lastPage[f]; ++p) {
      char b[32];
      // Numbers below ten get a leading zero by the choice of format: st_mirela_03, then
      // st_mirela_13.
      std::snprintf(b, sizeof b, p < 10 ? "st_%s_0%d" : "st_%s_%d", names[f], p);
      e.push_back({"gf/extra.dat", b, 512, 512});
    }
  }
  for (const char* m : {"00sky", "01sky", "01clowd", "01forest", "02sky", "02pool", "03land", "03skin", "04clowd",
                        "05sky", "06wall", "07sky", "07clowd", "07moon", "07star", "08seal", "08block", "08seal2"})
    e.push_back({"gf/model.dat", m, 1, 1});
  // What differs between the fighters' packs: the number of mdl pictures, the prefix and number of
  // action pictures, and the least sizes of the item and ring sheets. The prefix may be null only
  // where the number of actions is 0, because it is then never formatted.
  struct FighterPack {
    int body;
    const char* prefix;
    int actions;
    uint32_t itemW, itemH, ringW, ringH;
  };
  const FighterPack fighters[8] = {
      {59, "act_sw", 21, 512, 512, 440, 424}, {59, "act_np", 4, 240, 386, 440, 488},
      {40, "act_wp", 8, 500, 360, 440, 424},  {53, nullptr, 0, 512, 490, 440, 424},
      {49, nullptr, 0, 420, 300, 440, 424},   {45, nullptr, 0, 450, 510, 440, 424},
      {74, nullptr, 0, 500, 500, 440, 488},   {57, "act_gn", 20, 512, 490, 440, 424},
  };
  for (int id = 1; id <= 8; ++id) {
    const FighterPack& f = fighters[id - 1];
    for (int colour = 1; colour <= 2; ++colour) {
      // The first digit is the fighter and the second the colour, so mdl_12.dat is fighter 1 in
      // colour 2. Both colours must hold the same entries.
      const std::string pack = "gf/mdl_" + std::to_string(id) + std::to_string(colour) + ".dat";
      for (int i = 0; i < f.body; ++i) {
        char b[16];
        std::snprintf(b, sizeof b, i < 10 ? "mdl0%d" : "mdl%d", i);
        // The right and bottom edges are inclusive, so a cell that ends at 63 needs a picture 64
        // wide.
        const bool satellite = id == 5 && i >= 11 && i <= 16;  // cut as (0, 0, 63, 63)
        e.push_back({pack, b, satellite ? 64u : 1u, satellite ? 64u : 1u});
      }
      for (int i = 0; i < f.actions; ++i) {
        char b[16];
        std::snprintf(b, sizeof b, i < 10 ? "%s0%d" : "%s%d", f.prefix, i);
        e.push_back({pack, b, 1, 1});
      }
      e.push_back({pack, "item", f.itemW, f.itemH});
      e.push_back({pack, "ring", f.ringW, f.ringH});
    }
  }
  return e;
}

TEST_F(Standin, EveryEntryTheGameLoadsIsThereAndHoldsItsCells) {
  const std::vector<Expected> expected = ExpectedPictures();
  // The transcription itself: the entry counts the packs are listed with.
  std::map<std::string, int> perPack;
  // Counting the table guards the test itself: a row lost from it would otherwise only mean one
  // check less.
  for (const Expected& x : expected) ++perPack[x.pack];
  EXPECT_EQ(perPack["gf/system.dat"], 36);
  EXPECT_EQ(perPack["gf/animation.dat"], 13);
  EXPECT_EQ(perPack["gf/extra.dat"], 166);
  EXPECT_EQ(perPack["gf/model.dat"], 18);
  // Each number is the mdl pictures plus the action pictures plus item and ring: 59 + 21 + 2 = 82
  // for fighter 1.
  const int fighterEntries[8] = {82, 65, 50, 55, 51, 47, 76, 79};
  for (int id = 1; id <= 8; ++id)
    for (int colour = 1; colour <= 2; ++colour)
      EXPECT_EQ(perPack["gf/mdl_" + std::to_string(id) + std::to_string(colour) + ".dat"], fighterEntries[id - 1]);

  for (const Expected& x : expected) {
    // Width and height start at 0, so a read that fills in nothing also fails the size checks.
    // These are EXPECTs, so one run lists all the entries that fall short.
    uint32_t w = 0, h = 0, format = 99;
    const uint32_t size = ReadLagEntry(Pack(x.pack).c_str(), x.name.c_str(), &w, &h, nullptr, &format, nullptr);
    EXPECT_GT(size, 0u) << x.pack << " " << x.name;
    EXPECT_GE(w, x.minW) << x.pack << " " << x.name;
    EXPECT_GE(h, x.minH) << x.pack << " " << x.name;
  }
}

// ---- cell contents ----

struct CellBox {
  // Right and bottom are inclusive: {0, 0, 30, 30} is 31 pixels each way.
  int x0, y0, x1, y1;
};

// Counts the pixels whose alpha is strictly above the limit. The default of 128 asks for solid
// ink. Callers pass 64 for soft shapes and 16 where a box has to be as good as empty. The box must
// lie inside the picture.
int Ink(const Standin::Picture& p, const CellBox& b, uint32_t alpha = 128) {
  int n = 0;
  for (int y = b.y0; y <= b.y1; ++y)
    for (int x = b.x0; x <= b.x1; ++x)
      if ((p.At(uint32_t(x), uint32_t(y)) >> 24) > alpha) ++n;
  return n;
}

// Lists a cell row by row, so two cells are equal only when they match pixel for pixel. Colour and
// alpha both count, and cells of different area can never be equal.
std::vector<uint32_t> CellPixels(const Standin::Picture& p, const CellBox& b) {
  std::vector<uint32_t> out;
  for (int y = b.y0; y <= b.y1; ++y)
    for (int x = b.x0; x <= b.x1; ++x) out.push_back(p.At(uint32_t(x), uint32_t(y)));
  return out;
}

TEST_F(Standin, BlackIsFoundByAnyCaseWithBlackAndWhiteCells) {
  // The name is asked for with a capital, while the packs hold lower-case names only, so this load
  // also goes through the reader's lower-casing.
  const Picture black = Load("gf/system.dat", "Black");
  ASSERT_EQ(black.w, 128u);
  ASSERT_EQ(black.h, 128u);
  EXPECT_EQ(black.At(5, 5), 0xFF000000u);
  EXPECT_EQ(black.At(30, 30), 0xFF000000u);  // the band cell (0, 0, 30, 30)
  EXPECT_EQ(black.At(40, 5), 0xFFFFFFFFu);
  // The white cell starts at x 32, so this point and the one at (62, 30) check its corners and not
  // just its inside.
  EXPECT_EQ(black.At(32, 0), 0xFFFFFFFFu);
  EXPECT_EQ(black.At(62, 30), 0xFFFFFFFFu);  // the pick flash cell (32, 0, 62, 30)
  // The particle cells glow in their middles and fade out at their corners.
  EXPECT_GT(black.At(32, 96) >> 24, 200u);
  // The two particle cells are 64 pixels square and start at y 64, which puts their middles at
  // (32, 96) and (96, 96).
  EXPECT_GT(black.At(96, 96) >> 24, 200u);
  EXPECT_LT(black.At(1, 65) >> 24, 16u);
  EXPECT_LT(black.At(126, 126) >> 24, 16u);
}

TEST_F(Standin, SixteenCharacterStageNamesPictureIsFound) {
  // This name has exactly 16 characters and fills the name field of an entry, leaving no room for
  // a closing zero. A reader that counts on that zero would miss it.
  const Picture p = Load("gf/system.dat", "select_stagename");
  ASSERT_EQ(p.w, 512u);
  // Nine names of 40 rows each, the last in rows 320 to 359. The digits stand to their right, from
  // x 256.
  for (int s = 0; s <= 8; ++s) EXPECT_GT(Ink(p, {0, 40 * s, 255, 40 * s + 39}), 100) << "stage " << s;
  for (int d = 0; d <= 9; ++d) EXPECT_GT(Ink(p, {256 + 25 * d, 0, 280 + 25 * d, 34}), 20) << "digit " << d;
}

// Groups of cells the game cuts: each cell holds a glyph or shape, and no
// two cells of a group look the same.
TEST_F(Standin, GlyphCellsAreDrawnWhereTheGameCutsThem) {
  // Cells of one picture that are compared with each other. Two groups may share a picture without
  // being compared.
  struct Group {
    const char* pack;
    const char* entry;
    const char* what;
    std::vector<CellBox> cells;
  };
  std::vector<Group> groups;
  // The pointer returned leads into the last element of groups, and the next add may move that
  // storage. So g is taken anew for each group and an older one must not be kept.
  auto add = [&](const char* pack, const char* entry, const char* what) {
    groups.push_back({pack, entry, what, {}});
    return &groups.back().cells;
  };
  const char* sys = "gf/system.dat";
  auto* g = add(sys, "system", "small digits");
  for (int d = 0; d <= 9; ++d) g->push_back({20 * d, 80, 20 * d + 19, 104});
  g = add(sys, "system", "large digits");
  // Five digits to a row, each 30 by 35: digit 7 is in column 2 of the second row, at (300, 335).
  for (int d = 0; d <= 9; ++d)
    g->push_back({240 + 30 * (d % 5), 300 + 35 * (d / 5), 269 + 30 * (d % 5), 334 + 35 * (d / 5)});
  g = add(sys, "system_r", "timer digits");
  for (int d = 0; d <= 9; ++d)
    g->push_back({240 + 25 * (d % 5), 370 + 35 * (d / 5), 264 + 25 * (d % 5), 404 + 35 * (d / 5)});
  g = add(sys, "system", "stock numbers");
  for (int s = 1; s <= 3; ++s) g->push_back({200, 30 * s - 30, 224, 30 * s});
  g = add(sys, "system", "character cells");
  // Characters count from 1 in a grid of three columns, so the first place stays unused. Character
  // 5 is at column 2, row 1, which is (400, 20).
  for (int c = 1; c <= 8; ++c) g->push_back({240 + 80 * (c % 3), 20 * (c / 3), 319 + 80 * (c % 3), 20 * (c / 3) + 19});
  g = add(sys, "system", "labels");
  for (CellBox b : {CellBox{80, 105, 139, 129}, CellBox{0, 370, 89, 399}, CellBox{90, 370, 179, 399},
                    CellBox{120, 425, 199, 444}, CellBox{0, 425, 119, 454}})
    g->push_back(b);
  g = add(sys, "system", "pause items");
  for (int i = 0; i < 3; ++i) g->push_back({0, 240 + 40 * i, 199, 279 + 40 * i});
  g = add(sys, "message", "announcement letters");
  const char* words[4] = {"STAND BY", "GO! FIGHT", "TIME UP", "FINISH!"};
  // A letter is cut by its place in the phrase, spaces included: the B of STAND BY is at index 6,
  // x 270. The T of TIME UP is left out, because the one in STAND BY is already in the group.
  std::set<char> letters;  // each letter once: the same letter twice looks the same
  for (int row = 0; row < 4; ++row)
    for (int j = 0; words[row][j]; ++j)
      if (words[row][j] != ' ' && letters.insert(words[row][j]).second)
        g->push_back({45 * j, 60 * row, 45 * j + 44, 60 * row + 59});
  g = add(sys, "menu_font", "menu items");
  for (int i = 0; i < 5; ++i) g->push_back({0, 30 * i, 179, 30 * i + 29});
  for (int i = 0; i < 4; ++i) g->push_back({180, 30 * i, 359, 30 * i + 29});
  g->push_back({180, 120, 359, 149});
  g = add(sys, "menu_font", "rank numbers");
  for (int j = 0; j < 10; ++j) g->push_back({30 * j, 320, 30 * j + 29, 349});
  g = add(sys, "menu_font", "score digits");
  for (int v = 0; v < 10; ++v) g->push_back({25 * v, 350, 25 * v + 24, 379});
  g = add(sys, "replay_font", "fighter names");
  for (int c = 1; c <= 8; ++c) g->push_back({(c % 8) * 60, (c / 8) * 20, (c % 8) * 60 + 59, (c / 8) * 20 + 19});
  g = add(sys, "replay_font", "ranking fighter names");
  for (int c = 1; c <= 8; ++c) g->push_back({(c % 3) * 80, 160 + (c / 3) * 20, (c % 3) * 80 + 79, 179 + (c / 3) * 20});
  g = add(sys, "replay_font", "digits");
  for (int d = 0; d <= 9; ++d) g->push_back({10 * d, 40, 10 * d + 9, 59});
  g = add(sys, "replay_font", "modes");
  for (int m = 0; m < 5; ++m) g->push_back({0, 60 + 20 * m, 99, 79 + 20 * m});
  g = add(sys, "ranking_font", "name symbols");
  // Six symbols to a row. The last, 41, is at (150, 210) and ends at row 244, which is why the
  // picture must be at least 245 high.
  for (int v = 0; v < 42; ++v) g->push_back({(v % 6) * 30, (v / 6) * 35, (v % 6) * 30 + 29, (v / 6) * 35 + 34});
  g = add(sys, "name_plate", "plates");
  // Only the plates listed are checked. Plate 11 lies at (128, 200), the last cell of the 256 by
  // 240 picture.
  for (int v : {1, 2, 3, 4, 5, 6, 7, 8, 11})
    g->push_back({128 * (v % 2), 40 * (v / 2), 128 * (v % 2) + 127, 40 * (v / 2) + 39});
  g = add(sys, "conclusion_font", "digits");
  for (int d = 0; d <= 9; ++d) g->push_back({25 * d, 200, 25 * d + 24, 229});
  g = add(sys, "conclusion_font", "countdown digits");
  for (int d = 0; d <= 9; ++d)
    g->push_back({150 + 25 * (d % 5), 330 + 35 * (d / 5), 174 + 25 * (d % 5), 364 + 35 * (d / 5)});
  g = add(sys, "conclusion_font", "grades");
  for (int v = 0; v < 7; ++v) g->push_back({50 * v, 230, 50 * v + 49, 279});
  g = add(sys, "select_face", "faces");
  for (int k = 1; k <= 8; ++k) g->push_back({128 * (k % 4), 128 * (k / 4), 128 * (k % 4) + 127, 128 * (k / 4) + 127});
  g = add(sys, "select_stage", "stage thumbnails");
  for (int s = 0; s <= 8; ++s) g->push_back({128 * (s % 4), 128 * (s / 4), 128 * (s % 4) + 127, 128 * (s / 4) + 127});
  g = add(sys, "vs_font", "letters");
  g->push_back({0, 0, 99, 99});
  g->push_back({100, 0, 199, 99});
  g = add("gf/animation.dat", "anm_font", "captions");
  for (int j = 0; j < 4; ++j) g->push_back({0, 120 + 30 * j, 239, 149 + 30 * j});
  g = add(sys, "ed_staff", "strips");
  for (int i = 0; i < 7; ++i) g->push_back({0, 50 * i, 255, 50 * i + 49});

  for (const Group& group : groups) {
    const Picture p = Load(group.pack, group.entry);
    // An entry that did not load has no pixels, and reading a cell of it would run outside the
    // vector, so the test stops here.
    ASSERT_GT(p.w, 0u) << group.entry;
    for (size_t i = 0; i < group.cells.size(); ++i) {
      const CellBox& b = group.cells[i];
      EXPECT_GT(Ink(p, b), 15) << group.entry << " " << group.what << " cell " << i;
      // Each cell is compared with those before it, so each pair is compared once.
      for (size_t j = 0; j < i; ++j)
        EXPECT_NE(CellPixels(p, b), CellPixels(p, group.cells[j]))
            << group.entry << " " << group.what << ": cells " << j << " and " << i << " look the same";
    }
  }
}

// The combo labels keep to the parts of their cells that the HUD leaves
// free: the damage digits cover the top of the damage cell and the hits label
// its left end; the hits label's cell starts under the last hit digit.
TEST_F(Standin, ComboLabelsKeepClearOfWhatTheHudDrawsOverThem) {
  // A cell that must hold ink, and a part of it that must hold none. Together the two checks force
  // the ink into what is left of the cell.
  struct Label {
    const char* what;
    CellBox cell, covered;
  };
  // The damage cell is listed twice, since two strips of it are covered: its top eight rows and
  // its left eleven columns. What remains starts at (101, 378).
  const Label labels[] = {
      {"damage", {90, 370, 179, 399}, {90, 370, 179, 377}},
      {"damage", {90, 370, 179, 399}, {90, 370, 100, 399}},
      {"hits", {180, 370, 229, 399}, {180, 370, 189, 399}},
  };
  for (const char* entry : {"system", "system_r"}) {
    const Picture p = Load("gf/system.dat", entry);
    for (const Label& l : labels) {
      EXPECT_GT(Ink(p, l.cell), 40) << entry << " " << l.what;
      // The limit is 16 here and not 128, so that faint edges of a letter count as ink as well.
      EXPECT_EQ(Ink(p, l.covered, 16), 0)
          << entry << " " << l.what << " inked in (" << l.covered.x0 << ", " << l.covered.y0 << ")";
    }
  }
}

// Labels that the game draws partly under another cell keep their ink to
// the part left visible: an arcade replay row's difficulty covers the right
// part of its mode cell (from x 55 of 100); a ranking row's number covers
// the first 24 of 80 pixels of the fighter name, drawn half as wide again;
// the animation's letterbox bars cover the closing columns' ends (the right
// column's rows from 370, the left one's first 5 and rows from 385).
TEST_F(Standin, LabelsKeepToThePartsOfTheirCellsLeftVisible) {
  // The text is a std::string because the ranking names below are built with their numbers, which
  // a pointer to a temporary could not hold.
  struct Label {
    const char* pack;
    const char* entry;
    std::string what;
    CellBox cell, covered;
  };
  std::vector<Label> labels = {
      {"gf/system.dat", "replay_font", "arcade mode", {0, 140, 99, 159}, {55, 140, 99, 159}},
      {"gf/animation.dat", "anm_font", "right closing column", {300, 0, 349, 399}, {300, 370, 349, 399}},
      {"gf/animation.dat", "anm_font", "left closing column", {350, 0, 399, 399}, {350, 0, 399, 4}},
      {"gf/animation.dat", "anm_font", "left closing column", {350, 0, 399, 399}, {350, 385, 399, 399}},
  };
  for (int c = 1; c <= 8; ++c) {
    // Three names to a row, 80 by 20 each, below y 160. Name 4 is at (80, 180).
    const int x = (c % 3) * 80, y = 160 + (c / 3) * 20;
    labels.push_back({"gf/system.dat",
                      "replay_font",
                      "ranking name " + std::to_string(c),
                      {x, y, x + 79, y + 19},
                      {x, y, x + 24, y + 19}});
  }
  for (const Label& l : labels) {
    const Picture p = Load(l.pack, l.entry);
    ASSERT_GT(p.w, 0u) << l.entry;
    EXPECT_GT(Ink(p, l.cell), 40) << l.entry << " " << l.what;
    EXPECT_EQ(Ink(p, l.covered, 16), 0) << l.entry << " " << l.what << " inked in (" << l.covered.x0 << ", "
                                        << l.covered.y0 << ", " << l.covered.x1 << ", " << l.covered.y1 << ")";
  }
}

// The stage textures are patterns: a name on them would show on the stage,
// mirrored where the model turns it. Lettering is sharp strokes in a band
// across the middle; the patterns are smooth, or as sharp in every band.
TEST_F(Standin, StageTexturesCarryNoText) {
  // The three entries that start with 05 are the textures named by the stage model.
  for (const char* entry :
       {"00sky", "01sky", "01clowd", "01forest", "02sky", "02pool", "03skin", "04clowd", "05sky", "06wall", "07sky",
        "07clowd", "07moon", "08seal", "08block", "08seal2", "05floor", "05wall", "05pillar"}) {
    const Picture p = Load("gf/model.dat", entry);
    ASSERT_GT(p.w, 0u) << entry;
    // Sharp steps of brightness, by eighths of the height.
    auto light = [&](uint32_t x, uint32_t y) {
      // The brightness is the sum of the three channels weighted by alpha, from 0 to 765.
      // Transparent pixels count as dark whatever their colour, so the outline of a shape counts
      // as a step too.
      const uint32_t v = p.At(x, y);
      return int((v >> 24) * (((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255)) / 255);
    };
    // Band y * 8 / h: in a picture 512 high, row 200 falls into band 3. Pixels are compared two
    // apart, so an edge softened over one pixel still counts as a step.
    std::vector<int> steps(8, 0);
    for (uint32_t y = 0; y < p.h; ++y)
      for (uint32_t x = 0; x + 2 < p.w; ++x)
        if (std::abs(light(x, y) - light(x + 2, y)) > 240) ++steps[y * 8 / p.h];
    // Bands 3 and 4 are the middle. Taking the larger catches lettering that lies mostly in one of
    // them.
    const int middle = std::max(steps[3], steps[4]);
    const int elsewhere = *std::max_element(steps.begin(), steps.begin() + 3);
    const int below = *std::max_element(steps.begin() + 5, steps.end());
    // The middle may have twice the steps of the busiest other band, plus an eighth of the width
    // for pictures that have hardly any. With 100 steps elsewhere and a width of 512 the limit is
    // 264.
    EXPECT_LE(middle, std::max(elsewhere, below) * 2 + int(p.w) / 8)
        << entry << " " << middle << " against " << std::max(elsewhere, below);
  }
}

// Each story page tells how to turn it: the first, a middle and the last
// page each say what their keys do there.
TEST_F(Standin, StoryPagesSayHowToTurnThem) {
  // The strip near the foot of a page where the hint is drawn. All three pages are cut with the
  // same box, so their pixels can be compared directly.
  const CellBox hint{36, 414, 475, 438};
  std::vector<std::vector<uint32_t>> seen;
  for (const char* entry : {"st_mirela_00", "st_mirela_13", "st_mirela_27"}) {
    const Picture p = Load("gf/extra.dat", entry);
    ASSERT_GT(p.w, 0u) << entry;
    EXPECT_GT(Ink(p, hint), 200) << entry;
    seen.push_back(CellPixels(p, hint));
  }
  // Only neighbours are compared, first with middle and middle with last: a hint that stays the
  // same from one to the next fails.
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[1], seen[2]);
}

TEST_F(Standin, ItemAndRingSheetsShowShapesInTheCellsTheDrawersCut) {
  struct Case {
    int id;
    const char* entry;
    CellBox cell;
  };
  // Cells named for each fighter (right and bottom inclusive).
  const Case cases[] = {
      {1, "item", {256, 256, 511, 511}}, {1, "item", {0, 210, 499, 241}},   {1, "item", {256, 0, 511, 79}},
      {1, "item", {0, 0, 63, 23}},       {1, "ring", {260, 250, 379, 409}}, {2, "item", {0, 96, 159, 255}},
      {2, "item", {170, 0, 239, 69}},    {2, "item", {0, 286, 99, 385}},    {2, "ring", {384, 424, 447, 487}},
      {3, "item", {400, 90, 499, 189}},  {3, "item", {400, 190, 479, 229}}, {3, "item", {0, 260, 29, 359}},
      {3, "item", {64, 0, 127, 23}},     {4, "item", {180, 0, 239, 59}},    {4, "item", {130, 240, 429, 319}},
      {4, "item", {256, 370, 511, 449}}, {4, "item", {0, 450, 249, 489}},   {5, "item", {340, 0, 419, 79}},
      {5, "item", {260, 80, 419, 239}},  {5, "item", {0, 270, 199, 299}},   {5, "item", {0, 110, 119, 269}},
      {6, "item", {0, 430, 255, 509}},   {6, "item", {200, 160, 449, 199}}, {6, "item", {380, 0, 439, 49}},
      {6, "item", {0, 200, 119, 319}},   {7, "item", {290, 340, 449, 499}}, {7, "item", {200, 0, 499, 99}},
      {7, "item", {130, 0, 179, 49}},    {7, "ring", {0, 424, 63, 487}},    {8, "item", {256, 0, 511, 79}},
      {8, "item", {90, 460, 119, 489}},  {8, "item", {256, 160, 455, 189}}, {8, "item", {100, 360, 199, 459}},
  };
  for (const Case& c : cases)
    for (int colour = 1; colour <= 2; ++colour) {
      // Each cell is looked for in both colours of the fighter, since the two packs are separate
      // files.
      const std::string pack = "gf/mdl_" + std::to_string(c.id) + std::to_string(colour) + ".dat";
      const Picture p = Load(pack, c.entry);
      ASSERT_EQ(p.w, 512u) << pack;
      // Every shape is brightest about its middle.
      const int mx = (c.cell.x0 + c.cell.x1) / 2, my = (c.cell.y0 + c.cell.y1) / 2;
      EXPECT_GT(Ink(p, {mx - 2, my - 2, mx + 2, my + 2}, 64), 0)
          << pack << " " << c.entry << " (" << c.cell.x0 << ", " << c.cell.y0 << ")";
    }
  // The rings and trails every fighter's effects use.
  for (int id = 1; id <= 8; ++id) {
    // Here the first colour alone is read.
    const Picture ring = Load("gf/mdl_" + std::to_string(id) + "1.dat", "ring");
    // The ring itself must be solid, so it is counted with the default limit, while the two softer
    // shapes below count from 64.
    EXPECT_GT(Ink(ring, {240, 0, 439, 199}), 500) << id;
    EXPECT_GT(Ink(ring, {180, 0, 239, 179}, 64), 50) << id;
    EXPECT_GT(Ink(ring, {240, 200, 439, 249}, 64), 50) << id;
  }
}

TEST_F(Standin, FightersAreColouredFiguresFacingRight) {
  // The mean leaves out pixels with alpha below 200, so soft edges do not pull it. If none were
  // left, 0 / 0 would give NaN, which fails every greater-than check below and so fails the test.
  auto meanColour = [](const Picture& p) {
    double r = 0, g = 0, b = 0, n = 0;
    for (uint32_t y = 0; y < p.h; ++y)
      for (uint32_t x = 0; x < p.w; ++x) {
        const uint32_t c = p.At(x, y);
        if ((c >> 24) < 200) continue;
        r += c >> 16 & 0xFF, g += c >> 8 & 0xFF, b += c & 0xFF, n += 1;
      }
    return std::vector<double>{r / n, g / n, b / n};
  };
  // The sum of the differences in red, green and blue, from 0 for the same colour to 765.
  auto distance = [](const std::vector<double>& a, const std::vector<double>& b) {
    return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
  };
  std::vector<std::vector<double>> looks;
  for (int id = 1; id <= 8; ++id) {
    const std::string pack = "gf/mdl_" + std::to_string(id);
    const Picture first = Load(pack + "1.dat", "mdl03"), second = Load(pack + "2.dat", "mdl03");
    // The columns cut below are meant for a figure 64 wide: 0 to 19 and 44 to 63 are strips of
    // equal width at its two sides.
    ASSERT_EQ(first.w, 64u);
    // More of the figure reaches out to +x than to -x.
    EXPECT_GT(Ink(first, {44, 0, 63, 63}), Ink(first, {0, 0, 19, 63}) + 20) << id;
    // A fighter's two colours must lie further apart than the 12 asked for between different
    // fighters.
    EXPECT_GT(distance(meanColour(first), meanColour(second)), 20.0) << "colours of fighter " << id;
    // Compares with the fighters before this one, in their first colours only.
    for (size_t j = 0; j < looks.size(); ++j)
      EXPECT_GT(distance(meanColour(first), looks[j]), 12.0) << "fighters " << j + 1 << " and " << id;
    looks.push_back(meanColour(first));
    // Frames carry their numbers as marks: neighbours differ.
    EXPECT_NE(Load(pack + "1.dat", "mdl10").bgra, Load(pack + "1.dat", "mdl11").bgra) << id;
  }
}

TEST_F(Standin, PacksUseEveryPixelFormatAndFindableNames) {
  std::set<uint32_t> formats;
  for (const auto& file : fs::directory_iterator(dir_ + "/gf")) {
    const std::string name = file.path().filename().string();
    // The model is text and not a pack, so the walk below does not apply to it.
    if (name == "model2.dat") continue;
    const std::vector<uint8_t> bytes = ReadAll(file.path().string());
    ASSERT_GE(bytes.size(), 8u);
    // Four bytes are compared, so the zero after the three letters is part of the check.
    ASSERT_EQ(std::memcmp(bytes.data(), "LAG", 4), 0) << name;
    std::set<std::string> seen;
    // The entries follow the first 8 bytes without gaps. Each is a 16-byte name, four u32 values
    // and then the data. The third value is the pixel format and the fourth the length of the
    // data.
    size_t at = 8;
    while (at + 32 <= bytes.size()) {
      const std::string entry(reinterpret_cast<const char*>(&bytes[at]),
                              strnlen(reinterpret_cast<const char*>(&bytes[at]), 16));
      uint32_t head[4];
      std::memcpy(head, &bytes[at + 16], 16);
      formats.insert(head[2]);
      EXPECT_LE(head[2], 7u) << name << " " << entry;
      // Requests are lower-cased, so a capital could never be found.
      EXPECT_EQ(entry.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << name << " " << entry;
      EXPECT_TRUE(entry.size() <= 15 || entry == "select_stagename") << name << " " << entry;
      // insert reports whether the name was new, so a second entry of the same name in a pack
      // fails here.
      EXPECT_TRUE(seen.insert(entry).second) << name << " holds " << entry << " twice";
      // Steps over the 32 bytes of the header and the data: an entry with 100 bytes of data is
      // followed by the next one 132 bytes on.
      at += 32 + head[3];
    }
    // The walk must end exactly at the end of the file. A wrong length or stray bytes would leave
    // it short of that or beyond it.
    EXPECT_EQ(at, bytes.size()) << name;
  }
  // The formats are gathered over all packs, so one pack need not use each of them.
  EXPECT_EQ(formats, (std::set<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(Standin, HeightMapIsSmoothHillsInTheRedChannel) {
  const Picture p = Load("gf/model.dat", "03land");
  ASSERT_GE(p.w, 16u);
  // The limits start at the wrong ends, so that the first pixel sets them both.
  int lo = 255, hi = 0, steepest = 0;
  for (uint32_t y = 0; y < p.h; ++y)
    for (uint32_t x = 0; x < p.w; ++x) {
      const int r = int(p.At(x, y) >> 16 & 0xFF);
      lo = std::min(lo, r), hi = std::max(hi, r);
      // Each pixel is compared with its right and its lower neighbour, which covers each pair
      // once.
      if (x + 1 < p.w) steepest = std::max(steepest, std::abs(r - int(p.At(x + 1, y) >> 16 & 0xFF)));
      if (y + 1 < p.h) steepest = std::max(steepest, std::abs(r - int(p.At(x, y + 1) >> 16 & 0xFF)));
    }
  // The two limits work together: a flat map fails the first and a cliff the second. A range above
  // 120 in steps of at most 16 takes at least 8 pixels to climb.
  EXPECT_GT(hi - lo, 120);
  EXPECT_LE(steepest, 16);
}

TEST_F(Standin, EverySoundEntryLoads) {
  const char* music[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "11", "12", "13", "wind", "ending"};
  const char* effects[] = {"shoot00", "air",    "high",   "high_a",  "graze",   "bomb",  "burst", "crash",   "ray",
                           "damage",  "flash",  "swing",  "swing_h", "swing_d", "whip",  "gun",   "reflect", "laser",
                           "charge",  "eco",    "burn",   "fire",    "chain",   "hit",   "hit_s", "hit_s2",  "hit_f",
                           "don",     "shield", "cursor", "decide",  "cancel",  "error", "vs",    "win",     "dead"};
  // Checks one sound and gives back its bytes, so that the caller can compare sounds with each
  // other. The last argument is a limit on the size in bytes, not in samples.
  auto check = [&](const std::string& pack, const char* entry, size_t most) {
    LsdSound s;
    EXPECT_EQ(LoadLsdSound(pack.c_str(), entry, &s), 1) << entry;
    EXPECT_EQ(s.format.formatTag, 1) << entry;
    EXPECT_EQ(s.format.bitsPerSample, 16) << entry;
    EXPECT_EQ(s.format.samplesPerSec, 22050u) << entry;
    // A block is one 16-bit sample for each channel: 2 bytes for mono, which makes 44100 bytes a
    // second, and 4 for stereo.
    EXPECT_EQ(s.format.blockAlign, 2 * s.format.channels) << entry;
    EXPECT_EQ(s.format.avgBytesPerSec, 22050u * s.format.blockAlign) << entry;
    // The data must end on a whole block, or the last one would lack a channel or half a sample.
    EXPECT_EQ(s.samples.size() % s.format.blockAlign, 0u) << entry;
    EXPECT_LT(s.samples.size(), most) << entry;
    int peak = 0;
    // Samples are two bytes, low byte first. The cast to int16_t brings back the sign, and the
    // widening to int lets abs take -32768 as well.
    for (size_t i = 0; i + 1 < s.samples.size(); i += 2)
      peak = std::max(peak, std::abs(int(int16_t(s.samples[i] | s.samples[i + 1] << 8))));
    EXPECT_GT(peak, 8000) << entry << " is silent";
    return s.samples;
  };
  for (const char* m : music) check(Pack("bgm.dat"), m, 300000);
  LsdSound none;
  EXPECT_EQ(LoadLsdSound(Pack("bgm.dat").c_str(), "10", &none), 0);  // track 10 plays entry "1"
  std::vector<std::vector<uint8_t>> sounds;
  for (const char* e : effects) {
    sounds.push_back(check(Pack("se.dat"), e, 60000));
    // Sounds are added in the order of the names, so index j names the earlier sound. Each new one
    // is compared with all before it.
    for (size_t j = 0; j + 1 < sounds.size(); ++j) EXPECT_NE(sounds[j], sounds.back()) << effects[j] << " and " << e;
  }
}

TEST_F(Standin, StageModelIsTextXWhoseTexturesAreInTheStagePack) {
  const std::vector<uint8_t> bytes = ReadAll(Pack("gf/model2.dat"));
  const std::string text(bytes.begin(), bytes.end());
  // rfind with position 0 can match only at the very start, so this asks whether the text begins
  // with the header.
  ASSERT_EQ(text.rfind("xof 0303txt 0032", 0), 0u);
  // Texture files map to model.dat entries by base name, lower case, no extension.
  std::set<std::string> textures;
  // Takes the quoted text after each mention of the word. A path such as tex\05Floor.bmp loses its
  // folders, then its extension, then its capitals, and gives 05floor. A name without a folder
  // stays whole, since npos + 1 is 0.
  for (size_t at = text.find("TextureFilename"); at != std::string::npos; at = text.find("TextureFilename", at + 1)) {
    const size_t open = text.find('"', at), close = text.find('"', open + 1);
    std::string file = text.substr(open + 1, close - open - 1);
    file = file.substr(file.find_last_of("\\/") + 1);
    file = file.substr(0, file.find('.'));
    for (char& ch : file) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    textures.insert(file);
  }
  // An exact match: a texture more or one less both fail. The loop after it then looks for each in
  // the pack.
  EXPECT_EQ(textures, (std::set<std::string>{"05floor", "05wall", "05pillar"}));
  for (const std::string& t : textures)
    EXPECT_GT(ReadLagEntry(Pack("gf/model.dat").c_str(), t.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr), 0u)
        << t;
  // The braces mark a reference to a material by its name, so the model must use these two that
  // way.
  EXPECT_NE(text.find("{GroundMat}"), std::string::npos);
  EXPECT_NE(text.find("{WallMat}"), std::string::npos);

  // The scene belongs to the importer, so the importer has to live as long as the scene is read.
  Assimp::Importer importer;
  // Data in memory has no file name, so the last argument tells the library which format to
  // expect.
  const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(),
                                                     aiProcess_Triangulate | aiProcess_ConvertToLeftHanded, "x");
  ASSERT_NE(scene, nullptr) << importer.GetErrorString();
  EXPECT_GE(scene->mNumMeshes, 3u);
  for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
    const aiMesh* m = scene->mMeshes[i];
    EXPECT_GT(m->mNumFaces, 0u);
    EXPECT_TRUE(m->HasNormals());
    EXPECT_TRUE(m->HasTextureCoords(0));
  }
}

TEST_F(Standin, SameBytesOnEveryRunAndSmallOnDisk) {
  // A second folder, never the one under test, so that the set the other tests read is not written
  // over.
  const std::string again = MakeTempDir("b");
  ASSERT_FALSE(again.empty());
  ASSERT_EQ(RunStandin(again), 0);
  std::vector<std::string> names;
  uintmax_t total = 0;
  for (const auto& f : fs::recursive_directory_iterator(dir_))
    if (f.is_regular_file()) {
      names.push_back(fs::relative(f.path(), dir_).string());
      total += f.file_size();
    }
  // The order in which a folder is listed is not fixed, so both lists are sorted before they are
  // compared.
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {"bgm.dat",          "se.dat",       "gf/system.dat", "gf/extra.dat",
                                       "gf/animation.dat", "gf/model.dat", "gf/model2.dat"};
  // Two sound packs, five other files in gf and sixteen fighter packs: 23 names in all.
  for (int id = 1; id <= 8; ++id)
    for (int colour = 1; colour <= 2; ++colour)
      expected.push_back("gf/mdl_" + std::to_string(id) + std::to_string(colour) + ".dat");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);  // and no temporary file left behind
  // The shift makes 100 MiB, 104857600 bytes, for the whole set.
  EXPECT_LT(total, uintmax_t(100) << 20);
  // The comparison is made inside EXPECT_TRUE, so a difference prints the file's name and not the
  // bytes of both files.
  for (const std::string& n : names) EXPECT_TRUE(ReadAll(dir_ + "/" + n) == ReadAll(again + "/" + n)) << n;
  std::error_code ignored;
  fs::remove_all(again, ignored);
}

TEST_F(Standin, FolderThatCannotBeMadeFails) {
  const std::string base = MakeTempDir("c");
  ASSERT_FALSE(base.empty());
  const std::string file = base + "/plain";
  // The stream is a temporary that closes at the end of the statement, so the file is on disk
  // before RunStandin is called.
  std::ofstream(file) << "x";
  EXPECT_NE(RunStandin(file), 0);  // a file where the folder should be
  // An empty path has to be refused as well, not taken for the current folder.
  EXPECT_NE(RunStandin(""), 0);
  std::error_code ignored;
  fs::remove_all(base, ignored);
}

TEST_F(Standin, WritesPicturesForLooking) {
  // These pictures go to the artifacts folder and are kept after the run. The test itself asks
  // only that each loads and can be written.
  const std::string out = VELKYRA_ARTIFACTS;
  fs::create_directories(out);
  const std::pair<const char*, const char*> pictures[] = {
      {"gf/mdl_11.dat", "mdl05"},       {"gf/mdl_12.dat", "mdl05"},        {"gf/mdl_11.dat", "act_sw05"},
      {"gf/mdl_81.dat", "act_gn03"},    {"gf/mdl_71.dat", "item"},         {"gf/mdl_21.dat", "ring"},
      {"gf/system.dat", "system"},      {"gf/system.dat", "menu_font"},    {"gf/system.dat", "message"},
      {"gf/system.dat", "select_face"}, {"gf/system.dat", "replay_font"},  {"gf/system.dat", "conclusion_font"},
      {"gf/system.dat", "stand_pim"},   {"gf/system.dat", "select_stage"}, {"gf/system.dat", "effect"},
      {"gf/model.dat", "00sky"},        {"gf/model.dat", "01forest"},      {"gf/extra.dat", "st_mirela_03"},
      {"gf/animation.dat", "anm05"},    {"gf/system.dat", "title_logo"},
  };
  for (const auto& [pack, entry] : pictures) {
    const Picture p = Load(pack, entry);
    ASSERT_GT(p.w, 0u) << entry;
    // The pack's stem goes into the name because several packs share entry names: mdl05 of
    // mdl_11.dat becomes standin_mdl_11_mdl05.png, apart from that of mdl_12.dat.
    std::string file = fs::path(pack).stem().string() + "_" + entry + ".png";
    EXPECT_TRUE(WritePng(out + "/standin_" + file, p.w, p.h, p.bgra.data())) << file;
  }
}

}  // namespace
