// Fighter packs: numbered body and action frames, and the item and ring
// sheets whose cells the object drawers cut.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/packs/standin_internal.h"

namespace standin {

namespace {

struct Pose {
  float s, ox, oy;  // one unit of the 64-unit figure in pixels, and its origin
  float X(float u) const { return ox + u * s; }
  float Y(float v) const { return oy + v * s; }
};

Pose PoseIn(const Box& b) {
  const float s = float(std::min(b.Width(), b.Height())) / 64.0f;
  return Pose{s, b.CentreX() - 32.0f * s, b.CentreY() - 32.0f * s};
}

// The hand of the figure's front arm and the direction it points in.
struct Hand {
  float x, y, angle;
};

Hand DrawFigure(Canvas& c, const Pose& p, const Fighter& f, int colour, int frame) {
  const Colour main = FighterColour(f, colour, 0.85f);
  const Colour dark = FighterColour(f, colour, 0.45f);
  const Colour light = Mix(FighterColour(f, colour, 1.0f), Rgb(0xFFFFFF), 0.35f);
  const Colour skin = Rgb(0xF4D8C0);
  const Colour edge = Rgb(0x101014, 0.85f);
  const float phase = float(frame) * 0.7f;
  const float bob = std::sin(phase) * 1.5f;
  const float swing = std::sin(phase) * 5.0f;
  const float arm = -0.35f + 0.3f * std::sin(float(frame) * 1.3f);
  const float sx = 32.0f, sy = 26.0f + bob;
  const float hx = sx + 15.0f * std::cos(arm), hy = sy + 15.0f * std::sin(arm);
  const float tx = hx + 13.0f * std::cos(arm), ty = hy + 13.0f * std::sin(arm);

  // Outline first, then the colours over it.
  for (int pass = 0; pass < 2; ++pass) {
    const float grow = pass == 0 ? 1.3f : 0.0f;
    auto cap = [&](float x0, float y0, float x1, float y1, float r, const Colour& col) {
      Capsule(c, p.X(x0), p.Y(y0), p.X(x1), p.Y(y1), (r + grow) * p.s, pass == 0 ? edge : col);
    };
    auto ell = [&](float x, float y, float rx, float ry, const Colour& col) {
      Ellipse(c, p.X(x), p.Y(y), (rx + grow) * p.s, (ry + grow) * p.s, pass == 0 ? edge : col);
    };
    cap(27, 26 + bob, 21, 38 + bob, 3.0f, dark);    // back arm
    cap(29, 42 + bob, 25 - swing, 58, 3.4f, dark);  // legs
    cap(29, 42 + bob, 33 + swing, 58, 3.4f, dark);
    ell(29, 33 + bob, 8.5f, 12.0f, main);  // body
    ell(31, 15 + bob, 8.0f, 8.0f, skin);   // head
    ell(28, 11 + bob, 7.5f, 5.0f, dark);   // hair, behind the face
    cap(sx, sy, hx, hy, 3.2f, main);       // front arm
    cap(hx, hy, tx, ty, 2.2f, light);      // weapon, pointing to +x
  }
  Disc(c, p.X(35.5f), p.Y(14.0f + bob), 1.6f * p.s, Rgb(0x202030));  // eye on the +x side
  Glow(c, Box{0, 0, c.Width() - 1, c.Height() - 1}, p.X(tx), p.Y(ty), 5.0f * p.s, 5.0f * p.s, light);
  return Hand{p.X(tx), p.Y(ty), arm};
}

// A frame's number as marks that read the same mirrored (a fighter facing
// left is drawn mirrored): a row of bars for the tens over a row of dots for
// the ones, each row centred on the picture's middle.
void FrameMarks(Canvas& c, float y, float unit, int number) {
  const float cx = float(c.Width()) * 0.5f, step = 3.0f * unit;
  auto row = [&](int count, float rowY, bool bars) {
    for (int pass = 0; pass < 2; ++pass) {
      const Colour k = pass == 0 ? Rgb(0x000000, 0.9f) : kWhite;
      const float grow = pass == 0 ? 0.8f * unit : 0.0f;
      for (int i = 0; i < count; ++i) {
        const float x = cx + (float(i) - float(count - 1) * 0.5f) * step;
        if (bars)
          Capsule(c, x, rowY - 1.5f * unit, x, rowY + 1.5f * unit, 0.7f * unit + grow, k);
        else
          Disc(c, x, rowY, 0.9f * unit + grow, k);
      }
    }
  };
  row(number / 10, y, true);
  row(number % 10, y + 5.0f * unit, false);
}

// ---- item and ring cells ----

enum Style : char { kAuto = 'a', kOrb = 'o', kRingShape = 'r', kSpark = 's' };

struct SheetCell {
  uint16_t who;  // bit (1 << id) for each fighter whose sheet holds it
  int x0, y0, x1, y1;
  int count, dx, dy;  // a row of count cells, dx and dy apart
  Style style;
};

constexpr uint16_t M = 1 << 1, T = 1 << 2, E = 1 << 3, R = 1 << 4, P = 1 << 5, V = 1 << 6, N = 1 << 7, Q = 1 << 8;
constexpr uint16_t kAll = M | T | E | R | P | V | N | Q;

// Cells of the "item" sheets that the bullet, hit area, heavy bullet,
// effect and satellite drawers cut, by the fighters whose objects use them.
const SheetCell kItemCells[] = {
    // Mirela (and the kinds Quin and Eku share with her)
    {M | E | Q, 0, 0, 63, 23, 1, 0, 0, kAuto},
    {M | E | Q, 64, 0, 127, 23, 1, 0, 0, kAuto},
    {M, 128, 0, 175, 23, 1, 0, 0, kOrb},
    {M, 0, 250, 199, 449, 1, 0, 0, kOrb},
    {M | Q, 256, 0, 511, 79, 1, 0, 0, kAuto},
    {M, 256, 80, 511, 159, 1, 0, 0, kAuto},
    {M | Q, 0, 32, 249, 71, 3, 0, 40, kAuto},
    {M, 0, 152, 49, 201, 1, 0, 0, kOrb},
    {M | Q, 0, 210, 499, 241, 1, 0, 0, kAuto},
    {M | Q, 256, 160, 455, 189, 1, 0, 0, kAuto},
    {M, 256, 256, 511, 511, 1, 0, 0, kRingShape},
    {M, 200, 250, 229, 349, 1, 0, 0, kAuto},
    // Tova
    {T, 0, 0, 47, 47, 2, 48, 0, kOrb},
    {T, 0, 48, 47, 95, 2, 48, 0, kOrb},
    {T, 0, 96, 159, 255, 1, 0, 0, kOrb},
    {T, 100, 0, 169, 29, 1, 0, 0, kAuto},
    {T, 170, 0, 239, 69, 1, 0, 0, kSpark},
    {T, 0, 286, 99, 385, 1, 0, 0, kRingShape},
    // Eku
    {E, 200, 100, 299, 199, 2, 100, 0, kOrb},
    {E, 400, 190, 479, 229, 1, 0, 0, kAuto},
    {E, 0, 200, 299, 229, 1, 0, 0, kAuto},
    {E, 0, 230, 299, 259, 1, 0, 0, kAuto},
    {E, 0, 100, 49, 149, 4, 50, 0, kOrb},
    {E, 0, 150, 49, 199, 4, 50, 0, kSpark},
    {E, 400, 0, 449, 29, 3, 0, 30, kOrb},
    {E, 0, 30, 79, 79, 1, 0, 0, kOrb},
    {E, 200, 0, 299, 99, 2, 100, 0, kRingShape},
    {E, 400, 90, 499, 189, 1, 0, 0, kRingShape},
    {E, 0, 260, 29, 359, 1, 0, 0, kAuto},
    // Rosali
    {R, 288, 0, 335, 47, 1, 0, 0, kOrb},
    {R, 240, 0, 287, 47, 1, 0, 0, kSpark},
    {R, 256, 370, 511, 449, 1, 0, 0, kAuto},
    {R, 0, 370, 249, 409, 3, 0, 40, kAuto},
    {R, 0, 60, 249, 99, 2, 0, 40, kAuto},
    {R, 130, 240, 429, 319, 1, 0, 0, kAuto},
    {R, 336, 0, 383, 47, 1, 0, 0, kOrb},
    {R, 400, 0, 459, 59, 1, 0, 0, kSpark},
    {R, 0, 140, 29, 239, 1, 0, 0, kAuto},
    {R, 0, 0, 59, 59, 4, 60, 0, kOrb},
    {R, 0, 240, 127, 367, 1, 0, 0, kRingShape},
    {R, 30, 170, 89, 229, 3, 60, 0, kSpark},
    // Pim
    {P, 0, 110, 119, 269, 1, 0, 0, kOrb},
    {P, 48, 0, 117, 29, 1, 0, 0, kAuto},
    {P, 0, 50, 239, 79, 1, 0, 0, kAuto},
    {P, 120, 110, 149, 209, 1, 0, 0, kAuto},
    {P, 0, 270, 199, 299, 1, 0, 0, kAuto},
    {P, 260, 0, 339, 79, 2, 80, 0, kSpark},
    {P, 260, 80, 419, 239, 1, 0, 0, kRingShape},
    // Vessa
    {V, 180, 0, 379, 49, 1, 0, 0, kAuto},
    {V, 380, 0, 439, 49, 1, 0, 0, kOrb},
    {V, 0, 430, 255, 509, 1, 0, 0, kAuto},
    {V, 200, 80, 449, 119, 3, 0, 40, kAuto},
    {V, 0, 0, 59, 79, 3, 60, 0, kOrb},
    {V, 0, 350, 59, 429, 3, 60, 0, kOrb},
    {V, 0, 200, 119, 319, 1, 0, 0, kRingShape},
    {V, 0, 80, 39, 169, 3, 40, 0, kAuto},
    {V, 180, 50, 279, 79, 1, 0, 0, kAuto},
    {V, 0, 170, 199, 199, 1, 0, 0, kAuto},
    {V, 150, 200, 429, 339, 1, 0, 0, kSpark},
    // Nyla
    {N, 0, 24, 63, 47, 1, 0, 0, kAuto},
    {N, 0, 310, 219, 369, 1, 0, 0, kAuto},
    {N, 50, 100, 99, 149, 1, 0, 0, kOrb},
    {N, 0, 430, 219, 489, 1, 0, 0, kAuto},
    {N, 200, 100, 499, 199, 1, 0, 0, kAuto},
    {N, 0, 50, 59, 74, 1, 0, 0, kAuto},
    {N, 200, 0, 499, 99, 1, 0, 0, kAuto},
    {N, 0, 75, 59, 99, 1, 0, 0, kAuto},
    {N, 220, 200, 469, 239, 2, 0, 40, kAuto},
    {N, 0, 250, 219, 309, 1, 0, 0, kAuto},
    {N, 100, 100, 179, 149, 1, 0, 0, kOrb},
    {N, 60, 50, 109, 99, 1, 0, 0, kOrb},
    {N, 0, 100, 49, 149, 1, 0, 0, kSpark},
    {N, 0, 370, 219, 429, 1, 0, 0, kAuto},
    {N, 64, 0, 127, 23, 2, 0, 24, kAuto},
    {N, 290, 280, 489, 309, 2, 0, 30, kAuto},
    {N, 220, 310, 289, 489, 1, 0, 0, kAuto},
    {N, 0, 150, 99, 249, 2, 100, 0, kRingShape},
    {N, 290, 340, 449, 499, 1, 0, 0, kRingShape},
    {N, 130, 0, 179, 49, 1, 0, 0, kSpark},
    // Quin
    {Q, 0, 360, 99, 459, 2, 100, 0, kRingShape},
    {Q, 250, 80, 299, 129, 1, 0, 0, kSpark},
    {Q, 0, 260, 29, 359, 1, 0, 0, kAuto},
    {Q, 0, 460, 29, 489, 4, 30, 0, kSpark},
};

// Cells of the "ring" sheets: trails, rings, streaks and impact rows.
const SheetCell kRingCells[] = {
    {M, 260, 250, 379, 409, 1, 0, 0, kOrb},     {kAll, 0, 0, 59, 179, 4, 60, 0, kAuto},
    {kAll, 0, 180, 59, 359, 4, 60, 0, kAuto},   {kAll, 240, 0, 439, 199, 1, 0, 0, kRingShape},
    {kAll, 240, 200, 439, 249, 1, 0, 0, kAuto}, {kAll, 0, 360, 63, 423, 7, 64, 0, kRingShape},
    {kAll, 0, 424, 63, 487, 7, 64, 0, kSpark},
};

void PaintCell(Canvas& c, const Box& b, Style style, int k, int n, const Colour& hue, float strength) {
  const float w = float(b.Width()), h = float(b.Height());
  const float cx = b.CentreX(), cy = b.CentreY();
  const float grow = n > 1 ? 0.55f + 0.45f * float(k + 1) / float(n) : 1.0f;
  const Colour core = WithAlpha(Rgb(0xFFFFFF), strength);
  const Colour glow = WithAlpha(hue, strength);
  const Box inner = Inset(b, 1);
  if (style == kAuto) style = (w >= 2.2f * h || h >= 2.2f * w) ? kAuto : kOrb;
  switch (style) {
    case kAuto: {  // beam or streak along its long side
      const bool across = w >= h;
      const float len = (across ? w : h) * 0.5f - 1.0f, thick = (across ? h : w) * 0.5f - 1.0f;
      Glow(c, inner, cx, cy, across ? len : thick, across ? thick : len, glow);
      const float coreR = thick * (0.22f + 0.08f * float(k % 3));
      const float reach = len - thick;
      if (across)
        Capsule(c, cx - reach, cy, cx + reach, cy, coreR, core);
      else
        Capsule(c, cx, cy - reach, cx, cy + reach, coreR, core);
      break;
    }
    case kOrb: {
      const float r = std::min(w, h) * 0.5f - 1.0f;
      Glow(c, inner, cx, cy, (w * 0.5f - 1.0f) * grow, (h * 0.5f - 1.0f) * grow, glow);
      Disc(c, cx, cy, r * 0.32f * grow, core);
      break;
    }
    case kRingShape: {
      const float r = (std::min(w, h) * 0.5f - 4.0f) * grow;
      Glow(c, inner, cx, cy, r, r, WithAlpha(hue, strength * 0.35f));
      Ring(c, cx, cy, r * 0.8f, std::max(1.5f, r * 0.07f), core);
      Ring(c, cx, cy, r * 0.8f, std::max(3.0f, r * 0.15f), WithAlpha(hue, strength * 0.6f));
      break;
    }
    case kSpark: {
      const float r = (std::min(w, h) * 0.5f - 1.0f) * (n > 1 ? 1.45f - 0.45f * grow : 1.0f);
      Glow(c, inner, cx, cy, r, r, WithAlpha(hue, strength * 0.6f));
      Star(c, cx, cy, r * 0.95f, r * 0.3f, 4 + k % 2, 0.3f * float(k),
           WithAlpha(Mix(hue, Rgb(0xFFFFFF), 0.6f), strength));
      break;
    }
  }
}

void PaintSheet(Canvas& c, const Job& job, const SheetCell* cells, size_t count) {
  const Fighter& f = *job.fighter;
  const Colour hue = FighterColour(f, job.colour, 1.0f);
  for (size_t i = 0; i < count; ++i) {
    const SheetCell& s = cells[i];
    if (!(s.who >> f.id & 1)) continue;
    for (int k = 0; k < s.count; ++k) {
      const Box b = Cell(s.x0 + k * s.dx, s.y0 + k * s.dy, s.x1 + k * s.dx, s.y1 + k * s.dy);
      // The trails' second row shows a fading trail.
      const float strength = (cells == kRingCells && s.y0 == 180) ? 0.55f : 1.0f;
      PaintCell(c, b, s.style, k, s.count, hue, strength);
    }
  }
}

}  // namespace

void Figure(Canvas& c, const Box& b, const Fighter& f, int colour, int frame) {
  DrawFigure(c, PoseIn(b), f, colour, frame);
}

void PaintBodyFrame(Canvas& c, const Job& job) {
  const Box all{0, 0, c.Width() - 1, c.Height() - 1};
  const Pose p = PoseIn(all);
  DrawFigure(c, p, *job.fighter, job.colour, job.number);
  FrameMarks(c, p.Y(40), p.s, job.number);
}

void PaintActionFrame(Canvas& c, const Job& job) {
  const Fighter& f = *job.fighter;
  const Box all{0, 0, c.Width() - 1, c.Height() - 1};
  // The figure stands left of centre; the action reaches out to +x.
  const Pose p = PoseIn(Box{0, 16, 95, 111});
  const Colour light = Mix(FighterColour(f, job.colour, 1.0f), Rgb(0xFFFFFF), 0.3f);
  const Hand hand = DrawFigure(c, p, f, job.colour, job.number);
  const float t = float(job.number);
  const std::string prefix = f.actionPrefix;
  if (prefix == "act_sw") {  // a sword sweep: an arc that turns with the frame
    const float a0 = -1.4f + 0.12f * t;
    for (int i = 0; i <= 24; ++i) {
      const float a = a0 + 1.3f * float(i) / 24.0f;
      const float r = 44.0f;
      Capsule(c, p.X(32) + std::cos(a) * r, p.Y(28) + std::sin(a) * r, p.X(32) + std::cos(a + 0.06f) * r,
              p.Y(28) + std::sin(a + 0.06f) * r, 1.0f + 3.0f * float(i) / 24.0f,
              WithAlpha(light, 0.35f + 0.6f * float(i) / 24.0f));
    }
  } else if (prefix == "act_np") {  // a ball of light gathering at the hand
    const float r = 8.0f + 5.0f * t;
    Glow(c, all, hand.x + r * 0.5f, hand.y, r, r, light);
    Disc(c, hand.x + r * 0.5f, hand.y, r * 0.3f, Rgb(0xFFFFFF));
  } else if (prefix == "act_wp") {  // a whip wave running to the right edge
    float px = hand.x, py = hand.y;
    for (int i = 1; i <= 30; ++i) {
      const float x = hand.x + (127.0f - hand.x) * float(i) / 30.0f;
      const float y = hand.y + std::sin(float(i) * 0.45f + t * 0.8f) * 10.0f * float(i) / 30.0f;
      Capsule(c, px, py, x, y, 2.2f, light);
      px = x, py = y;
    }
  } else {  // a gun: muzzle flash, large on every third frame
    const float r = (job.number % 3 == 0 ? 16.0f : 8.0f);
    Star(c, hand.x + r * 0.6f, hand.y, r, r * 0.35f, 6, t * 0.4f, WithAlpha(Rgb(0xFFF0A0), 0.95f));
  }
  FrameMarks(c, 112.0f, 2.0f, job.number);
}

void PaintItem(Canvas& c, const Job& job) { PaintSheet(c, job, kItemCells, sizeof kItemCells / sizeof kItemCells[0]); }

void PaintRing(Canvas& c, const Job& job) { PaintSheet(c, job, kRingCells, sizeof kRingCells / sizeof kRingCells[0]); }

}  // namespace standin
