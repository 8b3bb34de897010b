// Stage pictures of gf/model.dat, story pages and backgrounds of
// gf/extra.dat, and the pictures of gf/animation.dat.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/packs/standin_internal.h"

namespace standin {

namespace {

constexpr float kTau = 6.2831853f;

// Sum of waves whose periods divide the picture, so that it tiles.
float Tiling(int x, int y, int w, int h, int seed) {
  const float u = float(x) / float(w), v = float(y) / float(h);
  float sum = 0, weight = 0;
  for (int k = 1; k <= 4; ++k) {
    // Both factors are whole numbers, so each wave completes full cycles across the picture and
    // its edges meet. Seed 4 with k = 1 gives a = 2 and b = 1.
    const float a = float(k) * (1.0f + float(seed % 3)), b = float(k + seed % 2);
    const float amp = 1.0f / float(k);
    sum += amp * std::sin(kTau * (a * u + b * v) + float(seed + k) * 1.7f) *
           std::cos(kTau * (b * u - float(k) * v) + float(seed) * 0.9f);
    weight += amp;
  }
  // Dividing by the summed amplitudes bounds the sum to -1 to 1, so the result lies in 0 to 1 and
  // callers can set fixed thresholds on it.
  return 0.5f + 0.5f * sum / weight;
}

TextStyle Label() { return Plain(Rgb(0xFFFFFF, 0.85f), 1); }

// Copies of a disc so that the picture still tiles.
void TiledDisc(Canvas& c, float x, float y, float r, const Colour& colour) {
  // Draws the disc nine times, shifted by whole picture sizes. On a 128 pixel picture a disc at x
  // 2 with radius 9 also appears at x 130, whose left part fills the right edge.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) Disc(c, x + float(dx * c.Width()), y + float(dy * c.Height()), r, colour);
}

// The first half of the height runs from top to horizon, the second from horizon to bottom: t =
// 0.25 is an even mix of the first two colours. Both edges of the box are painted, and the lower
// limit of 1 avoids dividing by zero in a very flat box.
void SkyBox(Canvas& c, const Box& b, const Colour& top, const Colour& horizon, const Colour& bottom) {
  for (int y = b.top; y <= b.bottom; ++y) {
    const float t = float(y - b.top) / float(std::max(1, b.Height() - 1));
    const Colour row = t < 0.5f ? Mix(top, horizon, t * 2.0f) : Mix(horizon, bottom, (t - 0.5f) * 2.0f);
    for (int x = b.left; x <= b.right; ++x) c.Put(x, y, row);
  }
}

}  // namespace

const char* StageName(int stage) {
  static const char* const kNames[9] = {"SKY", "FOREST", "POOL", "LAND", "CLOUDS", "MODEL", "WALL", "MOON", "SEAL"};
  // The range check comes before the lookup, so an unknown stage yields "?" instead of reading
  // outside the table.
  return stage >= 0 && stage <= 8 ? kNames[stage] : "?";
}

// Paints the scene for a number from StageName's table. Positions and most sizes are fractions of
// the box, so the same scene serves boxes of different sizes. Stage 8 has no label of its own: it
// shares the default with any number outside the table.
void StageScene(Canvas& c, const Box& b, int stage) {
  const float w = float(b.Width()), h = float(b.Height());
  const float cx = b.CentreX();
  // The horizon lies 62 percent down the box. Forest, pool and model fill the part below it, and
  // the hills of the land stage rise from it.
  const float ground = float(b.top) + h * 0.62f;
  const Box lower{b.left, int(ground), b.right, b.bottom};
  switch (stage) {
    case 0:
      SkyBox(c, b, Rgb(0x2060C0), Rgb(0xA0D0FF), Rgb(0xE8F4FF));
      for (int i = 0; i < 3; ++i)
        Ellipse(c, b.left + w * (0.25f + 0.25f * i), b.top + h * (0.3f + 0.2f * (i % 2)), w * 0.14f, h * 0.06f,
                Rgb(0xFFFFFF, 0.85f));
      break;
    case 1:
      SkyBox(c, b, Rgb(0x4080E0), Rgb(0xC0E0FF), Rgb(0xC0E0FF));
      VerticalGradient(c, lower, Rgb(0x2E8B3A), Rgb(0x10401A));
      // Centred on the horizon and drawn after the ground, so each crown stands half against the
      // sky and hides the straight edge.
      for (int i = 0; i < 6; ++i) Disc(c, b.left + w * (0.08f + 0.17f * i), ground, h * 0.09f, Rgb(0x1E6A28));
      break;
    case 2:
      SkyBox(c, b, Rgb(0x1890D0), Rgb(0xB0F0FF), Rgb(0xB0F0FF));
      VerticalGradient(c, lower, Rgb(0x3AA8E8), Rgb(0x0A3C80));
      // Streaks a tenth of the width long start every fifth of it, alternately 8 and 16 percent of
      // the height below the horizon.
      for (int i = 0; i < 4; ++i)
        BlendBox(c,
                 Box{b.left + int(w * 0.1f + i * w * 0.2f), int(ground + h * 0.08f * (i % 2 + 1)),
                     b.left + int(w * 0.2f + i * w * 0.2f), int(ground + h * 0.08f * (i % 2 + 1)) + 1},
                 Rgb(0xFFFFFF, 0.7f));
      break;
    case 3:
      SkyBox(c, b, Rgb(0xC8A070), Rgb(0xE8D0A8), Rgb(0xE8D0A8));
      for (int x = b.left; x <= b.right; ++x) {
        // The sine term runs from 0 to 2, so the ridge moves between the horizon and 24 percent of
        // the height above it, in one and a half waves.
        const float hill = ground - h * 0.12f * (1.0f + std::sin(float(x - b.left) / w * kTau * 1.5f));
        for (int y = int(hill); y <= b.bottom; ++y) c.Put(x, y, Mix(Rgb(0x8A6030), Rgb(0x4A3018), float(y - hill) / h));
      }
      break;
    case 4:
      SkyBox(c, b, Rgb(0x331166), Rgb(0x6A3A9A), Rgb(0x331166));
      for (int i = 0; i < 5; ++i)
        Ellipse(c, b.left + w * (0.15f + 0.18f * i), b.top + h * (0.35f + 0.12f * (i % 3)), w * 0.16f, h * 0.07f,
                Rgb(0xC8A0F0, 0.8f));
      break;
    case 5:
      SkyBox(c, b, Rgb(0x4070C0), Rgb(0xF0C890), Rgb(0x807060));
      // The floor is drawn after these columns and covers their feet.
      for (int i = 0; i < 4; ++i) {
        const int x = b.left + int(w * (0.15f + 0.22f * i));
        BlendBox(c, Box{x, int(b.top + h * 0.3f), x + int(w * 0.07f), int(ground)}, Rgb(0xB0B0B8));
      }
      BlendBox(c, lower, Rgb(0x908070));
      break;
    case 6:
      FillBox(c, b, Rgb(0x303034));
      // Insets of 9, 18, 27 and 36 percent of the shorter side stay below half, so even the
      // innermost frame keeps an open middle.
      for (int i = 1; i < 5; ++i) Frame(c, Inset(b, int(std::min(w, h) * 0.09f * i)), 2, Rgb(0x8A8A90));
      break;
    case 7:
      SkyBox(c, b, Rgb(0x000010), Rgb(0x0A1A50), Rgb(0x0032FF));
      // The halo is twice the disc's radius and comes first, so the moon's edge stays sharp on top
      // of it.
      Glow(c, b, cx + w * 0.2f, b.top + h * 0.3f, w * 0.22f, w * 0.22f, Rgb(0xFFF0C0, 0.6f));
      Disc(c, cx + w * 0.2f, b.top + h * 0.3f, w * 0.11f, Rgb(0xFFF6D8));
      // Multiplying by 7 modulo 5 yields 0, 2, 4, 1, 3 and repeats, which scatters the stars over
      // five heights without random numbers.
      for (int i = 0; i < 12; ++i)
        Disc(c, b.left + w * (0.05f + 0.08f * i), b.top + h * (0.1f + 0.05f * float((i * 7) % 5)), 1.2f, kWhite);
      Star(c, b.left + w * 0.25f, b.top + h * 0.22f, w * 0.06f, w * 0.02f, 5, 0.0f, Rgb(0xFFFFA0));
      break;
    default:
      SkyBox(c, b, Rgb(0x200830), Rgb(0x501870), Rgb(0x200830));
      Ring(c, cx, b.CentreY(), std::min(w, h) * 0.38f, 2.0f, Rgb(0xFFD060));
      Ring(c, cx, b.CentreY(), std::min(w, h) * 0.28f, 1.5f, Rgb(0xFFD060));
      // Shares its outer radius with the inner ring, so the points touch that ring.
      Star(c, cx, b.CentreY(), std::min(w, h) * 0.28f, std::min(w, h) * 0.11f, 6, 0.0f, Rgb(0xFFD060, 0.6f));
      break;
  }
}

void PaintSky(Canvas& c, const Job& job) {
  // The second character of the entry name is the stage digit, so a name starting "05" gives 5.
  // The name needs at least two characters.
  const int stage = job.entry[1] - '0';
  struct SkyColours {
    uint32_t top, horizon, bottom;
  };
  // Stages without a line of their own fall through to the night colours; the stars below appear
  // for stage 7 alone.
  const SkyColours k = stage == 0   ? SkyColours{0x2060C0, 0xA0D0FF, 0x6090D0}
                       : stage == 1 ? SkyColours{0x4080E0, 0xE0F0FF, 0x90B8E0}
                       : stage == 2 ? SkyColours{0x1890D0, 0xB0F0FF, 0x60C0E8}
                       : stage == 5 ? SkyColours{0x3050A0, 0xFFC080, 0x806050}
                                    : SkyColours{0x000010, 0x102050, 0x0032A0};
  SkyBox(c, All(c), Rgb(k.top), Rgb(k.horizon), Rgb(k.bottom));
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const float cloud = Tiling(x, y, c.Width(), c.Height(), stage);
      if (stage == 7) {
        // A hash of the position decides where stars go, so the sky is the same on every run.
        uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
        h = (h ^ (h >> 13)) * 1274126177u;
        // The top byte picks about 3 pixels in 256. Brightness comes from other bits of the hash,
        // in eight steps from 0.5 to 1.
        if ((h >> 24) < 3) c.Over(x, y, kWhite, 0.5f + float(h >> 20 & 7) / 14.0f);  // stars
      } else if (cloud > 0.62f) {
        // Opacity starts from zero at the threshold, so clouds have soft edges: 0.82 gives 0.48,
        // and the cap is 0.8.
        c.Over(x, y, kWhite, std::min(1.0f, (cloud - 0.62f) * 3.0f) * 0.8f);
      }
    }
}

void PaintClouds(Canvas& c, const Job& job) {
  const bool purple = job.entry == "04clowd", night = job.entry == "07clowd";
  const Colour thin = night ? Rgb(0x203060) : purple ? Rgb(0x8040C0) : Rgb(0xE8F0FF);
  const Colour thick = night ? Rgb(0x6070A0) : purple ? Rgb(0xD8B0FF) : Rgb(0xFFFFFF);
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      // A different seed for each kind gives each its own cloud pattern.
      const float d = Tiling(x, y, c.Width(), c.Height(), purple ? 4 : night ? 7 : 1);
      // Densities up to 0.3 count as empty and from 0.8 as full.
      float a = std::clamp((d - 0.3f) * 2.0f, 0.0f, 1.0f);
      // Sampling at the middle of each row makes the band symmetrical from top to bottom.
      if (night) a *= std::sin(3.14159f * (float(y) + 0.5f) / float(c.Height()));  // a band, clear at its edges
      // The purple layer keeps an opacity of at least 0.35 everywhere, while the others thin out
      // to fully clear and stop at 0.9.
      c.Put(x, y, WithAlpha(Mix(thin, thick, a), purple ? 0.35f + 0.65f * a : a * 0.9f));
    }
}

void PaintForest(Canvas& c, const Job&) {
  VerticalGradient(c, All(c), Rgb(0x2E7A32), Rgb(0x245E28));
  for (int i = 0; i < 14; ++i) {
    // The multipliers scatter the trees without random numbers. Positions are taken modulo 128, so
    // the layout suits a picture of that size.
    const float x = float((i * 37) % 128), y = float((i * 53 + 11) % 128), r = 9.0f + float(i % 4) * 3.0f;
    // Shadow, crown and highlight are drawn tree by tree, so a later tree covers the highlight of
    // an earlier one where they overlap.
    TiledDisc(c, x + 2, y + 3, r, Rgb(0x0E3012, 0.8f));
    TiledDisc(c, x, y, r, Rgb(0x3FA048));
    TiledDisc(c, x - r * 0.3f, y - r * 0.3f, r * 0.45f, Rgb(0x7ACC70, 0.8f));
  }
}

void PaintPool(Canvas& c, const Job&) {
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const float r = Tiling(x, y, c.Width(), c.Height(), 2);
      Colour k = Mix(Rgb(0x0A5AB0), Rgb(0x40C0F0), r);
      // Highlights blend in from nothing at 0.78, and reach at most 66 percent white.
      if (r > 0.78f) k = Mix(k, kWhite, (r - 0.78f) * 3.0f);
      c.Put(x, y, k);
    }
}

void PaintHeightMap(Canvas& c, const Job&) {
  // Smooth hills; the height is read from the red channel.
  const float w = float(c.Width()), h = float(c.Height());
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const float u = (float(x) + 0.5f) / w, v = (float(y) + 0.5f) / h;
      float height = 0.45f + 0.25f * std::sin(kTau * u * 2.0f) * std::cos(kTau * v * 1.5f) +
                     0.18f * std::sin(kTau * (u + v)) + 0.1f * std::cos(kTau * u * 5.0f) * std::sin(kTau * v * 4.0f);
      // The waves add up to 0.53 either side of 0.45, so the sum can dip to -0.08 and has to be
      // clamped.
      height = std::clamp(height, 0.0f, 1.0f);
      c.Put(x, y, Colour{height, height, height, 1.0f});
    }
}

void PaintLand(Canvas& c, const Job&) {
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const float d = Tiling(x, y, c.Width(), c.Height(), 3);
      Colour k = Mix(Rgb(0x6A4828), Rgb(0xA07848), d);
      if (d > 0.7f) k = Mix(k, Rgb(0x6A8A38), (d - 0.7f) * 3.0f);
      c.Put(x, y, k);
    }
  // Stones go on after the soil, at positions modulo 256, and TiledDisc carries those at an edge
  // over to the opposite side.
  for (int i = 0; i < 20; ++i)
    TiledDisc(c, float((i * 71) % 256), float((i * 113 + 40) % 256), 3.0f + float(i % 3), Rgb(0x504030));
}

void PaintWall(Canvas& c, const Job&) {
  // Bricks 32 x 16, every other row offset; 128 pixels tile.
  const int bw = c.Width() / 4, bh = c.Height() / 8;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const int row = y / bh;
      // Odd rows shift by half a brick and wrap at the width. A brick cut by the right edge
      // therefore goes on at the left with the same column number, and so the same shade.
      const int bx = (x + (row % 2) * bw / 2) % c.Width();
      // Mortar takes the first two pixels of each brick only, so joints are two pixels wide and
      // not four.
      const bool mortar = y % bh < 2 || bx % bw < 2;
      const float shade = 0.85f + 0.15f * float((row * 7 + bx / bw * 3) % 5) / 4.0f;
      c.Put(x, y, mortar ? Rgb(0x404044) : Mix(kBlack, Rgb(0x9A9AA2), shade));
    }
}

void PaintMoon(Canvas& c, const Job&) {
  const float m = float(c.Width()) * 0.5f;
  // Half the width serves as the centre on both axes, so the picture is expected to be square. The
  // halo goes first, then the disc, then craters that lie wholly inside it.
  Glow(c, All(c), m, m, m, m, Rgb(0xFFE8A0, 0.7f));
  Disc(c, m, m, m * 0.55f, Rgb(0xFFF4D0));
  Disc(c, m - m * 0.2f, m - m * 0.15f, m * 0.12f, Rgb(0xE0D0A0));
  Disc(c, m + m * 0.22f, m + m * 0.1f, m * 0.09f, Rgb(0xE0D0A0));
  Disc(c, m - m * 0.05f, m + m * 0.28f, m * 0.07f, Rgb(0xE0D0A0));
}

void PaintStar(Canvas& c, const Job&) {
  const float m = float(c.Width()) * 0.5f;
  Glow(c, All(c), m, m, m, m, kWhite);
  Disc(c, m, m, 1.5f, kWhite);
}

void PaintSeal(Canvas& c, const Job& job) {
  const bool glow = job.entry == "08seal2";
  const float w = float(c.Width()), h = float(c.Height());
  const float cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.46f;
  // The glowing variant leaves the background as it was, so just its lines and halo are drawn.
  if (!glow) VerticalGradient(c, All(c), Rgb(0x301048), Rgb(0x100418));
  const Colour line = glow ? Rgb(0xFF60FF) : Rgb(0xFFD060);
  Ring(c, cx, cy, r, 2.0f, line);
  Ring(c, cx, cy, r * 0.8f, 1.5f, line);
  Star(c, cx, cy, r * 0.8f, r * 0.33f, 6, 0.0f, WithAlpha(line, glow ? 0.5f : 0.35f));
  for (int i = 0; i < 24; ++i) {
    const float a = float(i) * kTau / 24.0f;
    // Beads sit midway between the two rings, one every 15 degrees. The minimum radius keeps them
    // visible in small pictures.
    Disc(c, cx + std::cos(a) * r * 0.9f, cy + std::sin(a) * r * 0.9f, std::max(1.5f, r * 0.025f), line);
  }
  if (glow) Glow(c, All(c), cx, cy, r, r, Rgb(0xFF40FF, 0.4f));
}

void PaintBlock(Canvas& c, const Job&) {
  VerticalGradient(c, All(c), Rgb(0xB0A0D0), Rgb(0x605080));
  Frame(c, All(c), 4, Rgb(0x302848));
  // The inset equals the outer frame's thickness, so the light frame starts right where the dark
  // one ends.
  Frame(c, Inset(All(c), 4), 2, Rgb(0xE0D8F8));
  // A rivet in each corner.
  for (const float x : {12.0f, float(c.Width()) - 12.0f})
    for (const float y : {12.0f, float(c.Height()) - 12.0f}) Disc(c, x, y, 3.0f, Rgb(0xE0D8F8));
}

void PaintFloor(Canvas& c, const Job&) {
  // Four tiles across is an even number, so the checks still alternate where copies meet side by
  // side.
  const int t = c.Width() / 4;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const bool dark = ((x / t) + (y / t)) % 2 == 1;
      const bool seam = x % t == 0 || y % t == 0;
      c.Put(x, y, seam ? Rgb(0x4A4238) : dark ? Rgb(0x8A7A62) : Rgb(0xB8A684));
    }
}

void PaintPillar(Canvas& c, const Job&) {
  // Fluted column: stripes across, lighter in the middle of each flute.
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      // The absolute value turns two sine waves into four flutes, dark at both side edges, so the
      // shading closes when wrapped round a column.
      const float f = std::fabs(std::sin(float(x) / float(c.Width()) * kTau * 2.0f));
      c.Put(x, y, Mix(Rgb(0x6A6660), Rgb(0xE8E0D0), f));
    }
  BlendBox(c, Box{0, 0, c.Width() - 1, 7}, Rgb(0x5A5650));
  BlendBox(c, Box{0, c.Height() - 8, c.Width() - 1, c.Height() - 1}, Rgb(0x5A5650));
}

void PaintGalleryBackground(Canvas& c, const Job& job) {
  const Fighter& f = *job.fighter;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const float band = 0.5f + 0.5f * std::sin((float(x) + float(y) * 0.6f) / 90.0f);
      // The stripes are weighted by y, so the top is one flat colour and the contrast grows
      // downwards.
      c.Put(x, y, Mix(FighterColour(f, 0, 0.25f), FighterColour(f, 0, 0.55f), band * float(y) / 480.0f + 0.2f));
    }
  Figure(c, Box{300, 40, 700, 440}, f, 0, 0);
  TextStyle s = Plain(Rgb(0xFFFFFF, 0.7f), 2);
  Text(c, Box{20, 20, 300, 80}, f.name, s);
  Text(c, Box{20, 430, 240, 470}, job.entry, Label());
}

void PaintGalleryPage(Canvas& c, const Job& job) {
  const Fighter& f = *job.fighter;
  // Drawn additively over a dark veil: black ground, bright content.
  Fill(c, kBlack);
  const Box art{36, 36, 475, 315};
  // The remainder keeps the stage within the nine scenes however many pages there are: page 10
  // shows stage 1.
  StageScene(c, art, job.number % 9);
  // The negative inset grows the box by the frame's own thickness, so the border surrounds the art
  // instead of covering it.
  Frame(c, Inset(art, -3), 3, FighterColour(f, 0, 0.9f));
  Figure(c, Box{200, 150, 360, 310}, f, 0, job.number);
  TextStyle s;
  s.top = Rgb(0xFFFFFF);
  s.bottom = FighterColour(f, 1, 1.0f);
  Text(c, Box{36, 322, 475, 372}, f.name, s);
  char page[40];
  std::snprintf(page, sizeof page, "STORY PAGE %02d / %02d", job.number, f.lastPage);
  Text(c, Box{36, 376, 475, 408}, page, TextStyle{});
  // The page is drawn from y 4: its last rows fall below the screen.
  TextStyle hint = TextStyle{};
  hint.top = Rgb(0xFFE8A0);
  hint.bottom = Rgb(0xFFC060);
  // Page 0 is tested first, so a story whose only page is 0 still shows the hint for going on.
  const char* turn = job.number == 0           ? "RIGHT / SHOT: NEXT PAGE   SUB: LEAVE"
                     : job.number < f.lastPage ? "RIGHT / SHOT: NEXT PAGE   LEFT: PREVIOUS   SUB: LEAVE"
                                               : "LEFT: PREVIOUS PAGE   SHOT / SUB: LEAVE";
  Text(c, Box{36, 414, 475, 438}, turn, hint);
  Text(c, Box{36, 446, 475, 470}, job.entry, Label());
}

void PaintAnimationFont(Canvas& c, const Job&) {
  // Captions over the pictures; the closing columns stand on white.
  const char* captions[6] = {"LONG AGO, A STAR FELL", "AND THE SKY WENT QUIET",
                             "THE WIND ROSE",         "THE SEAL BROKE",
                             "SHE WOKE UP",           "AND SET OUT"};
  Text(c, Box{0, 0, 299, 59}, captions[0], TextStyle{});
  Text(c, Box{0, 60, 299, 119}, captions[1], TextStyle{});
  // Captions three to six take rows of 30 pixels, from 120-149 to 210-239, directly under the two
  // taller ones.
  for (int j = 0; j < 4; ++j) Text(c, Box{0, 120 + 30 * j, 239, 149 + 30 * j}, captions[2 + j], TextStyle{});
  TextStyle dark = Plain(Rgb(0x182040), 1);
  dark.outline = Rgb(0xFFFFFF, 0.8f);
  // The columns are drawn from y 60 and 45, the bars cover y 430 on: each
  // column keeps to the rows that land between the bars.
  TextVertical(c, Box{300, 0, 349, 365}, "THANK YOU", dark);
  TextVertical(c, Box{350, 8, 399, 380}, "FOR PLAYING", dark);
}

void PaintAnimationPicture(Canvas& c, const Job& job) {
  const int n = job.number;
  const Box all = All(c);
  if (n == 0) {  // the opening picture, shown additively on black
    Fill(c, kBlack);
    Glow(c, all, 256, 256, 240, 200, Rgb(0x4060FF, 0.6f));
    TextStyle s;
    s.outlineRadius = 3;
    Text(c, Box{40, 180, 471, 300}, "VELKYRA", s);
  } else {
    // Each picture's palette is 23 degrees of hue on from the one before; sky, hills and disc are
    // all offsets from this hue.
    const float hue = 200.0f + float(n) * 23.0f;
    SkyBox(c, all, Hsv(hue, 0.7f, 0.35f), Hsv(hue + 30.0f, 0.5f, 0.95f), Hsv(hue + 60.0f, 0.6f, 0.5f));
    for (int x = 0; x < 512; ++x) {
      // The ridge stays between y 320 and 400, so the loop below starts inside the picture. n sets
      // both the number of waves, one to three, and their shift.
      const float hill = 360.0f - 40.0f * std::sin(float(x) / 512.0f * kTau * (1.0f + float(n % 3)) + float(n));
      for (int y = int(hill); y < 512; ++y)
        c.Put(x, y, Hsv(hue + 120.0f, 0.5f, 0.25f + 0.1f * float(y - hill) / 150.0f));
    }
    // The disc reaches down to y 190 and so stays clear of the hills for every n.
    Disc(c, 120.0f + float(n) * 25.0f, 150.0f, 40.0f, Hsv(hue + 180.0f, 0.3f, 1.0f));
  }
  Text(c, Box{140, 400, 371, 460}, job.entry, TextStyle{});
}

}  // namespace standin
