// Pictures of gf/system.dat: the HUD sheet, fonts, menus, select screens,
// logos and the other front-end pictures, each cell where the game cuts it.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/packs/standin_internal.h"

namespace standin {

namespace {

// Replay rows: the mode's cell is drawn 100 wide centred on x 200, an
// arcade row's difficulty 60 wide centred on 235, over the mode's right 45.
constexpr int kReplayModeInk = 52;
// Ranking rows: a fighter name's 80 wide cell is drawn 120 wide, the rank
// number over its 6th to 35th pixel, that is the cell's first 24.
constexpr int kRankingNameInk = 26;

TextStyle Menu() { return TextStyle{}; }

TextStyle Caption() {
  TextStyle s;
  s.top = Rgb(0xFFFFE0);
  s.bottom = Rgb(0xFFE090);
  s.outlineRadius = 1;
  s.fill = 0.8f;
  return s;
}

TextStyle Gold() {
  TextStyle s;
  s.top = Rgb(0xFFF8C0);
  s.bottom = Rgb(0xFF9A20);
  s.outline = Rgb(0x301000, 0.95f);
  s.outlineRadius = 2;
  s.fill = 0.85f;
  return s;
}

TextStyle Digit() {
  TextStyle s;
  s.fill = 0.86f;
  s.margin = 0.04f;
  s.outlineRadius = 1;
  return s;
}

// A panel: gradient, border and its text.
void Plate(Canvas& c, const Box& b, const Colour& top, const Colour& bottom, const std::string& text,
           const TextStyle& style) {
  VerticalGradient(c, Inset(b, 1), top, bottom);
  Frame(c, b, 1, Rgb(0xFFFFFF, 0.8f));
  Text(c, Inset(b, 2), text, style);
}

std::string FighterLabel(int id) {
  const Fighter* f = FighterById(id);
  return f ? f->name : "---";
}

}  // namespace

void PaintBlack(Canvas& c, const Job&) {
  // Cells from (0, 0) are black, those from x 32 white.
  FillBox(c, Box{0, 0, 31, 63}, kBlack);
  FillBox(c, Box{32, 0, 127, 63}, kWhite);
  // Particle cells of the start call: a soft dot and a four-point sparkle.
  Glow(c, Box{0, 64, 63, 127}, 32, 96, 30, 30, kWhite);
  Disc(c, 32, 96, 6, kWhite);
  Glow(c, Box{64, 64, 127, 127}, 96, 96, 22, 22, WithAlpha(kWhite, 0.6f));
  Star(c, 96, 96, 30, 5, 4, 0.0f, kWhite);
}

void PaintHud(Canvas& c, const Job& job) {
  const bool replay = job.entry == "system_r";
  // Character cells of ids 0..8: player 2's is drawn mirrored, so a small
  // figure and stripes in the fighter's colours instead of the name (the name
  // plate beside it carries that).
  for (int id = 0; id <= 8; ++id) {
    const Box b{240 + 80 * (id % 3), 20 * (id / 3), 319 + 80 * (id % 3), 20 * (id / 3) + 20};
    const Fighter* f = FighterById(id);
    const Colour top = f ? FighterColour(*f, 0, 0.95f) : Rgb(0x606070);
    const Colour bottom = f ? FighterColour(*f, 0, 0.45f) : Rgb(0x303038);
    Plate(c, b, WithAlpha(top, 0.9f), WithAlpha(bottom, 0.9f), "", Digit());
    for (int k = 0; k < 5; ++k) {
      const float x = float(b.left + 30 + 10 * k);
      Capsule(c, x, float(b.bottom - 4), x + 6, float(b.top + 4), 1.5f, Rgb(0xFFFFFF, 0.25f + 0.12f * float(k)));
    }
    if (f) Figure(c, Box{b.left + 3, b.top + 1, b.left + 25, b.bottom - 1}, *f, 0, 0);
  }
  // Life bar: frame, thirds and trail.
  VerticalGradient(c, Box{1, 21, 98, 38}, Rgb(0x202030, 0.8f), Rgb(0x101018, 0.8f));
  Frame(c, Box{0, 20, 99, 39}, 2, Rgb(0xE0E0F0));
  const uint32_t thirds[3] = {0xFF5030, 0xFFC030, 0x60E040};
  for (int k = 0; k < 3; ++k) {
    const Colour base = Rgb(thirds[k]);
    VerticalGradient(c, Box{100, 20 * k, 199, 20 * k + 19}, Mix(base, kWhite, 0.55f), Mix(base, kBlack, 0.35f));
    BlendBox(c, Box{100, 20 * k + 3, 199, 20 * k + 5}, WithAlpha(kWhite, 0.45f));
  }
  VerticalGradient(c, Box{100, 60, 199, 79}, Rgb(0xFFE8E8), Rgb(0xFF5050));
  // Gauge fan strips of levels 1, 2, 3 and the dial background: each strip
  // is a diameter of the dial, brighter toward the rim.
  const Colour levels[4] = {Rgb(0x40A0FF), Rgb(0x60FF80), Rgb(0xFF5080), Rgb(0x303040, 0.75f)};
  for (int col = 0; col < 4; ++col)
    for (int y = 130; y <= 232; ++y)
      for (int x = 0; x < 60; ++x) {
        const float rim = std::fabs(float(x) + 0.5f - 30.0f) / 30.0f;
        Colour k = Mix(levels[col], kWhite, col < 3 ? 0.25f * float(y - 130) / 102.0f : 0.0f);
        k = Mix(Mix(k, kBlack, 0.35f), k, rim);
        c.Put(60 * col + x, y, k);
      }
  // Stock numbers 1..3.
  const TextStyle stock = Uniform(Gold(), Box{200, 0, 224, 30}, "8");
  for (int s = 1; s <= 3; ++s) Text(c, Box{200, 30 * s - 30, 224, 30 * s}, std::to_string(s), stock);
  // Small digits, heat label and percent sign.
  const TextStyle small = Uniform(Digit(), Box{0, 80, 19, 104}, "8");
  for (int d = 0; d <= 9; ++d) Text(c, Box{20 * d, 80, 20 * d + 19, 104}, std::to_string(d), small);
  Text(c, Box{80, 105, 139, 129}, "HEAT", Caption());
  Text(c, Box{140, 105, 164, 129}, "%", Digit());
  // Large digits, d = 5r + c.
  const TextStyle large = Uniform(Gold(), Box{240, 300, 269, 334}, "8");
  for (int d = 0; d <= 9; ++d) {
    const int r = d / 5, col = d % 5;
    Text(c, Box{240 + 30 * col, 300 + 35 * r, 269 + 30 * col, 334 + 35 * r}, std::to_string(d), large);
  }
  // Ready glow, damage and hits labels.
  Glow(c, Box{0, 370, 89, 399}, 45, 385, 44, 14, Rgb(0xFFE060, 0.8f));
  Text(c, Box{0, 370, 89, 399}, "READY", Gold());
  // The damage label's cell lies under the damage digits' lower edge and
  // reaches left under the hits label; the hits label's cell, drawn at four
  // fifths, starts under the last hit digit. Each word keeps to the part of
  // its cell the others leave free.
  Text(c, Box{102, 378, 179, 399}, "DAMAGE", Caption());
  TextStyle hits = Caption();
  hits.margin = 0.0f;
  Text(c, Box{191, 372, 228, 399}, "HITS", hits);
  // Timer digits, no-limit cell and time label.
  const TextStyle timer = Uniform(Digit(), Box{240, 370, 264, 404}, "8");
  for (int d = 0; d <= 9; ++d) {
    const int r = d / 5, col = d % 5;
    Text(c, Box{240 + 25 * col, 370 + 35 * r, 264 + 25 * col, 404 + 35 * r}, std::to_string(d), timer);
  }
  Text(c, Box{365, 370, 414, 404}, "\u221E", Digit());
  Text(c, Box{120, 425, 199, 444}, replay ? "REPLAY" : "TIME", Caption());
  // Pause menu items.
  const char* pause[3] = {"TO SELECT", "RETRY", "TO TITLE"};
  for (int i = 0; i < 3; ++i)
    Plate(c, Box{0, 240 + 40 * i, 199, 279 + 40 * i}, Rgb(0x404870, 0.9f), Rgb(0x181828, 0.9f), pause[i], Menu());
  Plate(c, Box{150, 455, 389, 484}, Rgb(0xC03030, 0.9f), Rgb(0x501010, 0.9f), "LINK LOST", Menu());
  // Player ring, then the burst (their cells share rows 200 to 259).
  Ring(c, 320, 180, 70, 9, Rgb(0x80C0FF, 0.45f));
  Ring(c, 320, 180, 70, 3, kWhite);
  for (int i = 0; i < 12; ++i) {
    const float a = float(i) * 0.5235988f;
    Disc(c, 320 + std::cos(a) * 70, 180 + std::sin(a) * 70, 4, kWhite);
  }
  Glow(c, Box{0, 425, 119, 454}, 60, 440, 58, 14, Rgb(0x60FFFF, 0.7f));
  Text(c, Box{0, 425, 119, 454}, "GRAZE", Menu());
  Glow(c, Box{240, 200, 339, 299}, 290, 250, 49, 49, Rgb(0xFFD080));
  Star(c, 290, 250, 46, 14, 8, 0.2f, Rgb(0xFFF4D0));
}

void PaintEffects(Canvas& c, const Job&) {
  // Kind 10: two frames of a hit flash.
  for (int f = 0; f < 2; ++f) {
    const Box b{100 * f, 0, 100 * f + 99, 99};
    Glow(c, b, b.CentreX(), b.CentreY(), 48, 48, Rgb(0xFFF0A0));
    Star(c, b.CentreX(), b.CentreY(), f ? 40 : 47, f ? 10 : 8, 8, f * 0.2f, kWhite);
  }
  // Kinds 11 and 22: a puff of smoke growing and thinning over 7 frames.
  for (int n = 0; n < 7; ++n) {
    const Box b{64 * n, 100, 64 * n + 63, 163};
    const float r = 10.0f + 3.2f * float(n), a = 0.9f - 0.1f * float(n);
    for (int k = 0; k < 5; ++k) {
      const float ang = float(k) * 1.2566f + float(n) * 0.3f;
      Disc(c, b.CentreX() + std::cos(ang) * r * 0.45f, b.CentreY() + std::sin(ang) * r * 0.45f, r * 0.6f,
           Rgb(0xD8D8E0, a));
    }
  }
  // Kind 21: a fireball growing into a ring of flame.
  for (int n = 0; n < 7; ++n) {
    const Box b{64 * n, 164, 64 * n + 63, 227};
    const float r = 12.0f + 3.0f * float(n);
    Glow(c, b, b.CentreX(), b.CentreY(), r, r, Rgb(0xFF8020, 1.0f - 0.08f * float(n)));
    Ring(c, b.CentreX(), b.CentreY(), r * 0.7f, 2.0f + float(n) * 0.3f, Rgb(0xFFE080, 1.0f - 0.1f * float(n)));
  }
  // Kinds 1300 and 1301: a large blast and a shock wave.
  Glow(c, Box{0, 292, 199, 491}, 100, 392, 99, 99, Rgb(0xA0D0FF));
  Disc(c, 100, 392, 30, kWhite);
  Glow(c, Box{200, 292, 399, 491}, 300, 392, 99, 99, Rgb(0x6080FF, 0.3f));
  Ring(c, 300, 392, 80, 10, Rgb(0xC0E0FF, 0.7f));
  Ring(c, 300, 392, 80, 3, kWhite);
}

void PaintParticles(Canvas& c, const Job&) {
  // Row r: one particle kind; column: its frame (age / 2 mod 8).
  for (int r = 0; r < 7; ++r)
    for (int col = 0; col < 8; ++col) {
      const Box b{24 * col, 24 * r, 24 * col + 23, 24 * r + 23};
      const float size = 4.0f + 7.0f * std::sin(3.14159f * (float(col) + 0.5f) / 8.0f);
      const Colour hue = Hsv(float(r) * 51.0f, 0.6f, 1.0f);
      Glow(c, b, b.CentreX(), b.CentreY(), size + 2, size + 2, hue);
      if (r % 2)
        Star(c, b.CentreX(), b.CentreY(), size, size * 0.3f, 4, float(col) * 0.2f, kWhite);
      else
        Disc(c, b.CentreX(), b.CentreY(), size * 0.35f, kWhite);
    }
}

void PaintNamePlates(Canvas& c, const Job&) {
  // Plate of id v at column v mod 2, row v div 2; 11 is the closed plate.
  for (int v = 0; v < 12; ++v) {
    const Box b{128 * (v % 2), 40 * (v / 2), 128 * (v % 2) + 127, 40 * (v / 2) + 39};
    const Fighter* f = FighterById(v);
    if (f)
      Plate(c, b, FighterColour(*f, 0, 0.9f), FighterColour(*f, 0, 0.35f), f->name, Menu());
    else
      Plate(c, b, Rgb(0x505058), Rgb(0x202024), v == 11 ? "LOCKED" : "---", Menu());
  }
}

void PaintMessage(Canvas& c, const Job&) {
  // Four words, one letter per 45 x 60 cell.
  const char* words[4] = {"STAND BY", "GO! FIGHT", "TIME UP", "FINISH!"};
  TextStyle s = Gold();
  s.outlineRadius = 3;
  s.fill = 0.9f;
  s.margin = 0.02f;
  s = Uniform(s, Box{0, 0, 44, 59}, "W");
  for (int row = 0; row < 4; ++row) {
    const std::string w = words[row];
    for (size_t j = 0; j < w.size(); ++j)
      if (w[j] != ' ') Text(c, Box{45 * int(j), 60 * row, 45 * int(j) + 44, 60 * row + 59}, w.substr(j, 1), s);
  }
}

void PaintMenuFont(Canvas& c, const Job&) {
  const char* main[5] = {"ARCADE", "VERSUS", "REPLAY", "RANKING", "EXIT"};
  for (int i = 0; i < 5; ++i) Text(c, Box{0, 30 * i, 179, 30 * i + 29}, main[i], Menu());
  Text(c, Box{180, 120, 359, 149}, "EXTRA", Menu());
  const char* versus[4] = {"2 PLAYERS", "VS COMPUTER", "NETWORK", "PRACTICE"};
  for (int i = 0; i < 4; ++i) Text(c, Box{180, 30 * i, 359, 30 * i + 29}, versus[i], Menu());
  const char* levels[3] = {"EASY", "NORMAL", "HARD"};
  for (int p = 0; p < 3; ++p) Text(c, Box{360, 30 * p, 479, 30 * p + 29}, levels[p], Menu());
  // Captions k: arcade, versus, ranking, replays, exit.
  const char* captions[5] = {"Fight through seven stages", "Play against someone", "See the best scores",
                             "Watch saved battles", "Quit the game"};
  for (int k = 0; k < 5; ++k) Text(c, Box{0, 150 + 20 * k, 199, 169 + 20 * k}, captions[k], Caption());
  Text(c, Box{200, 230, 399, 249}, "Story pictures", Caption());
  const char* vsCaptions[4] = {"Two players, one machine", "Play against the computer", "Play over the network",
                               "Practise freely"};
  for (int k = 0; k < 4; ++k) Text(c, Box{200, 150 + 20 * k, 399, 169 + 20 * k}, vsCaptions[k], Caption());
  // Menu panel.
  HorizontalGradient(c, Box{0, 250, 299, 279}, Rgb(0x102040, 0.85f), Rgb(0x102040, 0.0f));
  BlendBox(c, Box{0, 250, 299, 251}, Rgb(0xA0C0FF, 0.9f));
  TextLeft(c, Box{0, 252, 120, 279}, "MENU", Caption());
  Text(c, Box{0, 280, 329, 299}, "REPLAY LIST", Menu());
  Text(c, Box{0, 300, 329, 319}, "NO REPLAY FILES", Menu());
  const TextStyle rank = Uniform(Gold(), Box{0, 320, 29, 349}, "8");
  for (int j = 0; j < 10; ++j) Text(c, Box{30 * j, 320, 30 * j + 29, 349}, std::to_string(j + 1), rank);
  const TextStyle score = Uniform(Digit(), Box{0, 350, 24, 379}, "8");
  for (int v = 0; v < 10; ++v) Text(c, Box{25 * v, 350, 25 * v + 24, 379}, std::to_string(v), score);
  Text(c, Box{250, 350, 309, 379}, "PTS", Caption());
  Text(c, Box{0, 380, 249, 399}, "LEFT / RIGHT: DIFFICULTY", Caption());
  Text(c, Box{250, 380, 499, 409}, "RANKING", Gold());
  Text(c, Box{0, 400, 249, 419}, "Choose the difficulty", Caption());
  Text(c, Box{250, 410, 449, 439}, "EXTRA", Gold());
  Text(c, Box{0, 420, 249, 439}, "UP / DOWN: LETTER   SHOT: NEXT", Caption());
  Text(c, Box{0, 440, 199, 479}, "NEW RECORD", Gold());
  Text(c, Box{0, 480, 229, 499}, "Choose whose story to read", Caption());
}

void PaintReplayFont(Canvas& c, const Job&) {
  TextStyle small = Digit();
  small.fill = 0.8f;
  for (int id = 0; id <= 8; ++id)
    Text(c, Box{(id % 8) * 60, (id / 8) * 20, (id % 8) * 60 + 59, (id / 8) * 20 + 19}, FighterLabel(id), small);
  const TextStyle digit = Uniform(small, Box{0, 40, 9, 59}, "8");
  for (int d = 0; d <= 9; ++d) Text(c, Box{10 * d, 40, 10 * d + 9, 59}, std::to_string(d), digit);
  Text(c, Box{100, 40, 109, 59}, ".", small);
  Text(c, Box{110, 40, 119, 59}, "/", small);
  Text(c, Box{120, 40, 129, 59}, ":", small);
  Text(c, Box{130, 40, 159, 59}, "VS", small);
  Text(c, Box{284, 40, 343, 59}, "DMG", small);
  Text(c, Box{386, 40, 413, 59}, "HIT", small);  // the hit count is drawn over the left part
  // An arcade row draws its difficulty over the right part of the mode's
  // cell: every mode keeps to the left part, so that the rows align.
  const char* modes[5] = {"PRACTICE", "VERSUS", "VS CPU", "NETWORK", "ARCADE"};
  TextStyle mode = small;
  mode.fill = 0.95f;
  mode.margin = 0.0f;
  for (int m = 0; m < 5; ++m) Text(c, Box{4, 60 + 20 * m, kReplayModeInk, 79 + 20 * m}, modes[m], mode);
  const char* levels[3] = {"EASY", "NORMAL", "HARD"};
  for (int d = 0; d < 3; ++d) Text(c, Box{100, 60 + 20 * d, 159, 79 + 20 * d}, levels[d], small);
  // The ranking draws these names half as wide again, with the rank number
  // over their left end: the names keep to the rest.
  for (int id = 0; id <= 8; ++id)
    Text(c, Box{(id % 3) * 80 + kRankingNameInk, 160 + (id / 3) * 20, (id % 3) * 80 + 79, 160 + (id / 3) * 20 + 19},
         FighterLabel(id), small);
}

void PaintTitleLogo(Canvas& c, const Job&) {
  const Box b{0, 0, 511, 239};
  Glow(c, b, 256, 110, 250, 90, Rgb(0xFF8040, 0.7f));
  TextStyle s = Gold();
  s.outlineRadius = 4;
  Text(c, Box{0, 20, 511, 170}, "VELKYRA", s);
  Text(c, Box{40, 175, 471, 225}, "VERSUS ACTION SHOOTING", Menu());
}

void PaintRankingFont(Canvas& c, const Job&) {
  // Symbols 0..41: A to Z, 0 to 9, then six signs.
  static const char* const kSigns[6] = {".", "-", "!", "?", "&", "*"};
  const TextStyle style = Uniform(Digit(), Box{0, 0, 29, 34}, "W");
  for (int v = 0; v < 42; ++v) {
    std::string sym = v < 26   ? std::string(1, char('A' + v))
                      : v < 36 ? std::string(1, char('0' + v - 26))
                               : kSigns[v - 36];
    Text(c, Box{(v % 6) * 30, (v / 6) * 35, (v % 6) * 30 + 29, (v / 6) * 35 + 34}, sym, style);
  }
}

void PaintMenuBackdrop(Canvas& c, const Job& job) {
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const float t = (float(x) / 640.0f + float(y) / 480.0f) * 0.5f;
      Colour k = Mix(Rgb(0x1A2A6C), Rgb(0x6A2A7A), t);
      if (x % 40 == 0 || y % 40 == 0) k = Mix(k, kWhite, 0.12f);
      c.Put(x, y, k);
    }
  Text(c, Box{440, 440, 635, 475}, job.entry, Plain(Rgb(0xFFFFFF, 0.5f), 1));
}

void PaintMenuLight(Canvas& c, const Job&) {
  // Drawn additively over the backdrop: soft lights and rays.
  const Box all = All(c);
  Glow(c, all, 140, 160, 180, 180, Rgb(0x4060FF, 0.8f));
  Glow(c, all, 380, 360, 200, 160, Rgb(0xFF40A0, 0.7f));
  for (int i = 0; i < 16; ++i) {
    const float a = float(i) * 0.3927f;
    Capsule(c, 256, 256, 256 + std::cos(a) * 360, 256 + std::sin(a) * 360, 6, Rgb(0xFFFFFF, 0.12f));
  }
}

void PaintSelectSky(Canvas& c, const Job& job) {
  // Tiles vertically, as the sky sphere scrolls it.
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const float u = float(x) / float(c.Width()) * 6.2831853f, v = float(y) / float(c.Height()) * 6.2831853f;
      const float cloud = std::sin(u * 2 + std::sin(v * 3)) * 0.5f + std::sin(v * 2 + u) * 0.35f +
                          std::sin(u * 5 - v * 4) * 0.15f;
      const float k = std::clamp((cloud - 0.2f) * 1.6f, 0.0f, 1.0f);
      c.Put(x, y, Mix(Rgb(0x4A90E0), Rgb(0xF4F8FF), k * 0.85f));
    }
  Text(c, Box{0, 110, 255, 145}, job.entry, Plain(Rgb(0xFFFFFF, 0.7f), 1));
}

void PaintSelectFaces(Canvas& c, const Job&) {
  for (int k = 0; k <= 8; ++k) {
    const Box b{128 * (k % 4), 128 * (k / 4), 128 * (k % 4) + 127, 128 * (k / 4) + 127};
    const Fighter* f = FighterById(k);
    const Colour back = f ? FighterColour(*f, 0, 0.7f) : Rgb(0x505060);
    Disc(c, b.CentreX(), b.CentreY(), 60, WithAlpha(Mix(back, kBlack, 0.4f), 0.95f));
    Ring(c, b.CentreX(), b.CentreY(), 60, 2.5f, kWhite);
    // No names: the wheels turn the faces every way, player 2's upside down.
    if (f) {
      Figure(c, Box{b.left + 14, b.top + 10, b.right - 14, b.bottom - 10}, *f, 0, 0);
    } else {
      Text(c, Inset(b, 30), "?", Gold());
    }
  }
  auto label = [&](const Box& b, const char* text, uint32_t tint) {
    Plate(c, b, Rgb(tint, 0.9f), Mix(Rgb(tint), kBlack, 0.6f), text, Menu());
  };
  label(Box{0, 430, 149, 459}, "PLAYER 1", 0x3060D0);
  label(Box{0, 460, 149, 489}, "PLAYER 2", 0xD03040);
  label(Box{0, 400, 149, 429}, "CONNECTING", 0x30A060);
  label(Box{150, 400, 389, 429}, "LINK DOWN", 0xC03030);
}

void PaintSelectStages(Canvas& c, const Job&) {
  for (int s = 0; s <= 8; ++s) {
    const Box b{128 * (s % 4), 128 * (s / 4), 128 * (s % 4) + 127, 128 * (s / 4) + 127};
    StageScene(c, Inset(b, 2), s);
    Frame(c, b, 2, kWhite);
    // At the top: the chosen stage's name is drawn over the lower part.
    Text(c, Box{b.left + 4, b.top + 4, b.right - 4, b.top + 30}, StageName(s), Menu());
  }
}

void PaintStageNames(Canvas& c, const Job&) {
  for (int s = 0; s <= 8; ++s) {
    const Box b{256 * (s / 12), 40 * (s % 12), 256 * (s / 12) + 255, 40 * (s % 12) + 39};
    Text(c, b, "STAGE " + std::to_string(s) + "  " + StageName(s), Menu());
  }
  // Win-count digits.
  const TextStyle digit = Uniform(Gold(), Box{256, 0, 280, 34}, "8");
  for (int d = 0; d <= 9; ++d) Text(c, Box{256 + 25 * d, 0, 280 + 25 * d, 34}, std::to_string(d), digit);
}

void PaintWheel(Canvas& c, const Job& job) {
  const bool stage = job.entry == "select_wheel2";
  const Colour tint = stage ? Rgb(0xFFC060) : Rgb(0x80C0FF);
  Ring(c, 256, 256, 240, 6, WithAlpha(tint, 0.8f));
  Ring(c, 256, 256, 200, 2, WithAlpha(kWhite, 0.7f));
  const int ticks = stage ? 9 : 36;
  for (int i = 0; i < ticks; ++i) {
    const float a = float(i) * 6.2831853f / float(ticks);
    const float x0 = 256 + std::cos(a) * 205, y0 = 256 + std::sin(a) * 205;
    const float x1 = 256 + std::cos(a) * 232, y1 = 256 + std::sin(a) * 232;
    if (stage)
      Disc(c, (x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 9, WithAlpha(tint, 0.9f));
    else
      Capsule(c, x0, y0, x1, y1, i % 3 == 0 ? 3.0f : 1.5f, WithAlpha(kWhite, 0.8f));
  }
  if (stage) Ring(c, 256, 256, 150, 4, WithAlpha(tint, 0.5f));
}

void PaintSelectStands(Canvas& c, const Job& job) {
  // Three 512 x 150 rows; row k shows character id 3 g + k.
  const int group = job.entry == "select_stand" ? 0 : job.entry == "select_stand2" ? 1 : 2;
  for (int k = 0; k < 3; ++k) {
    const int id = 3 * group + k;
    const Box b{0, 150 * k, 511, 150 * k + 149};
    const Fighter* f = FighterById(id);
    const Colour tint = f ? FighterColour(*f, 0, 0.8f) : Rgb(0x404048);
    for (int x = 0; x < 512; ++x) {
      const float edge = std::min(1.0f, std::min(float(x), float(511 - x)) / 120.0f);
      for (int y = b.top; y <= b.bottom; ++y)
        c.Put(x, y, WithAlpha(Mix(tint, kBlack, 0.5f * float(y - b.top) / 150.0f), 0.85f * edge));
    }
    // No name: player 2's band and player 1's intro band are mirrored; the
    // name plates carry the name.
    if (f) {
      Figure(c, Box{300, b.top, 449, b.bottom}, *f, 0, 2);
      for (int k = 0; k < 4; ++k)
        Ring(c, 160, float(b.top + 75), 30.0f + 14.0f * float(k), 2.5f, WithAlpha(FighterColour(*f, 1, 1.0f), 0.5f));
    } else {
      Text(c, b, "---", Menu());
    }
  }
}

void PaintStand(Canvas& c, const Job& job) {
  const Fighter& f = *job.fighter;
  Glow(c, All(c), 256, 250, 230, 250, WithAlpha(FighterColour(f, 0, 1.0f), 0.5f));
  // No name: the intro draws player 1's mirrored.
  Figure(c, Box{56, 40, 455, 439}, f, 0, 0);
}

void PaintVsFont(Canvas& c, const Job&) {
  TextStyle s = Gold();
  s.top = Rgb(0xFFF0F0);
  s.bottom = Rgb(0xFF3030);
  s.outlineRadius = 4;
  s.fill = 0.95f;
  Glow(c, Box{0, 0, 199, 99}, 100, 50, 100, 50, Rgb(0xFF6020, 0.5f));
  Text(c, Box{0, 0, 99, 99}, "V", s);
  Text(c, Box{100, 0, 199, 99}, "S", s);
}

void PaintVsBackdrop(Canvas& c, const Job& job) {
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      Colour k = Mix(Rgb(0x501018), Rgb(0x080810), float(y) / 479.0f);
      if (((x + y) / 24) % 2 == 0) k = Mix(k, Rgb(0xFF4020), 0.08f);
      c.Put(x, y, k);
    }
  Text(c, Box{460, 448, 635, 475}, job.entry, Plain(Rgb(0xFFFFFF, 0.5f), 1));
}

void PaintConclusionFont(Canvas& c, const Job&) {
  Text(c, Box{0, 50, 239, 99}, "RESULT", Gold());
  const char* labels[4] = {"LIFE", "TIME BONUS", "BEST COMBO", "TOTAL"};
  for (int i = 0; i < 4; ++i) Text(c, Box{240, 30 * i, 419, 30 * i + 29}, labels[i], Menu());
  const char* units[3] = {"DMG", "HITS", "PTS"};
  for (int i = 0; i < 3; ++i) Text(c, Box{420, 30 * i, 509, 30 * i + 29}, units[i], Caption());
  const TextStyle digit = Uniform(Digit(), Box{0, 200, 24, 229}, "8");
  for (int d = 0; d <= 9; ++d) Text(c, Box{25 * d, 200, 25 * d + 24, 229}, std::to_string(d), digit);
  Text(c, Box{400, 230, 499, 269}, "GRADE", Caption());
  const char* grades[7] = {"S", "A", "B", "C", "D", "E", "F"};
  const TextStyle grade = Uniform(Gold(), Box{0, 230, 49, 279}, "W");
  for (int g = 0; g < 7; ++g) Text(c, Box{50 * g, 230, 50 * g + 49, 279}, grades[g], grade);
  Text(c, Box{0, 280, 279, 329}, "CONTINUE?", Gold());
  Text(c, Box{0, 330, 149, 369}, "PRESS SHOT", Menu());
  const TextStyle count = Uniform(Gold(), Box{150, 330, 174, 364}, "8");
  for (int d = 0; d <= 9; ++d) {
    const int x = 150 + 25 * (d % 5), y = 330 + 35 * (d / 5);
    Text(c, Box{x, y, x + 24, y + 34}, std::to_string(d), count);
  }
}

void PaintLogo(Canvas& c, const Job& job) {
  const bool first = job.entry == "mertol";
  Fill(c, first ? kBlack : kWhite);  // flat: the logos are stored in 4 bits a channel
  TextStyle s = first ? Gold() : Plain(Rgb(0x203060), 0);
  Text(c, Box{60, 160, 579, 300}, first ? "MERTOL" : "PRAXINE", s);
  Text(c, Box{160, 310, 479, 340}, first ? "presents" : "stand-in start-up logo",
       Plain(first ? kWhite : Rgb(0x304070), 0));
}

void PaintStaff(Canvas& c, const Job&) {
  const char* strips[7] = {"PROGRAM",      "PICTURES", "MUSIC", "SOUND", "TESTING", "THANK YOU FOR PLAYING",
                           "VELKYRA STAFF"};
  for (int i = 0; i < 7; ++i) Text(c, Box{0, 50 * i, 255, 50 * i + 49}, strips[i], i >= 5 ? Gold() : Menu());
  const char* lines[] = {"CAST",  "",     "MIRELA", "TOVA", "EKU",           "ROSALI",      "PIM",
                         "VESSA", "NYLA", "QUIN",   "",     "STAND-IN DATA", "MADE BY CODE"};
  int y = 10;
  for (const char* line : lines) {
    if (*line) Text(c, Box{256, y, 511, y + 33}, line, line == lines[0] ? Gold() : Menu());
    y += 38;
  }
}

}  // namespace standin
