// Software canvas and text drawing for the stand-in pictures.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "tools/packs/standin_internal.h"

namespace standin {

namespace {

// Draws shapes and fitted text into a canvas of 32-bit ARGB pixels whose colour is not
// premultiplied by alpha. Shapes work out a coverage for each pixel near them and pass it to Over
// or Lighten, which do the blending and ignore points outside the canvas. Text is first rendered
// to a coverage mask, with the TrueType font or a built-in bitmap font, then cropped to its ink,
// fitted to a box and painted with outline and gradient. Canvases share nothing, so threads can
// paint different ones at once, but the font cache is shared and guarded by a mutex. OpenFonts and
// CloseFonts take no lock and must run while no thread draws text.
float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Adding 0.5 rounds to the nearest step instead of down, so a channel read by FromArgb and written
// back by ToArgb keeps its value.
uint32_t ToByte(float v) { return uint32_t(Clamp01(v) * 255.0f + 0.5f); }

Colour FromArgb(uint32_t p) {
  return Colour{float(p >> 16 & 0xFF) / 255.0f, float(p >> 8 & 0xFF) / 255.0f, float(p & 0xFF) / 255.0f,
                float(p >> 24) / 255.0f};
}

uint32_t ToArgb(const Colour& c) { return ToByte(c.a) << 24 | ToByte(c.r) << 16 | ToByte(c.g) << 8 | ToByte(c.b); }

// Clip of a float bounding box to the canvas.
struct Span {
  // Both ends are inclusive. A shape wholly off the canvas gives x0 > x1 or y0 > y1, and the
  // drawing loops then do not run.
  int x0, y0, x1, y1;
};
// Rounds outward, so pixels that the shape only touches are visited too.
Span Bounds(const Canvas& c, float left, float top, float right, float bottom) {
  Span s{int(std::floor(left)), int(std::floor(top)), int(std::ceil(right)), int(std::ceil(bottom))};
  s.x0 = std::max(s.x0, 0);
  s.y0 = std::max(s.y0, 0);
  s.x1 = std::min(s.x1, c.Width() - 1);
  s.y1 = std::min(s.y1, c.Height() - 1);
  return s;
}

// ---- text ----

struct Mask {
  // Coverage from 0 to 255, row by row, w * h bytes without padding. A width of 0 means there is
  // nothing to draw, and callers test for that.
  int w = 0, h = 0;
  std::vector<uint8_t> a;
};

const char kFontPath[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
// True only between a successful OpenFonts and CloseFonts; while it is false, text falls back to
// the bitmap glyphs.
bool gTtfReady = false;
// Open fonts by size. A null entry records a size that failed to open, so it is not tried again
// for each text.
std::map<int, TTF_Font*> gFonts;
// The pictures are painted on many threads; the fonts and their caches are
// one thread's at a time.
std::mutex gFontMutex;

// Call with gFontMutex held, since a new size is added to the shared map. The map owns the font
// and CloseFonts closes it; callers must not.
TTF_Font* FontOfSize(int size) {
  if (!gTtfReady) return nullptr;
  auto it = gFonts.find(size);
  if (it != gFonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(kFontPath, size);
  gFonts[size] = f;
  return f;
}

// 5 x 7 capitals, digits and a few signs, for machines without the font.
struct BitmapGlyph {
  char ch;
  // Rows from top to bottom, five bits each, with bit 4 as the left column: 0x10 is a dot at the
  // left edge and 0x1F a full row.
  uint8_t rows[7];
};
const BitmapGlyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
    {'&', {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}},
    {'\'', {0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'*', {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}},
    {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
};

// Small letters share the capitals' shapes. An unknown sign becomes '?', and the recursion ends
// there because the table holds '?'; removing that entry would make it endless.
const BitmapGlyph* FindGlyph(char ch) {
  if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
  for (const BitmapGlyph& g : kGlyphs)
    if (g.ch == ch) return &g;
  return FindGlyph('?');
}

Mask BitmapText(const std::string& text, int size) {
  // Whole-number scaling keeps the dots square. Size 24 gives scale 3: letters of 15 x 21 pixels,
  // set 18 apart.
  const int scale = std::max(1, size / 8);
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char ch = text[i];
    if (ch < 0x80) {
      shown += char(ch);
    } else if ((ch & 0xC0) == 0xC0) {
      shown += '?';  // one sign for each character beyond ASCII
    }
  }
  Mask m;
  if (shown.empty()) return m;
  // Each letter takes six columns, five of ink and one gap, and the gap after the last is taken
  // off: two letters at scale 3 are 2 * 18 - 3 = 33 wide.
  m.w = int(shown.size()) * 6 * scale - scale;
  m.h = 7 * scale;
  m.a.assign(size_t(m.w) * m.h, 0);
  for (size_t i = 0; i < shown.size(); ++i) {
    const BitmapGlyph* g = FindGlyph(shown[i]);
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (g->rows[row] >> (4 - col) & 1)
          for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
              m.a[size_t(row * scale + dy) * m.w + (int(i) * 6 + col) * scale + dx] = 255;
  }
  return m;
}

// Cuts the mask down to its inked pixels, so fitting and centring go by what is visible and not by
// the font's line height or side spacing.
Mask Crop(const Mask& m) {
  int x0 = m.w, y0 = m.h, x1 = -1, y1 = -1;
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x)
      if (m.a[size_t(y) * m.w + x]) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  Mask out;
  // x1 is still -1 when no pixel had ink, as with a text of blanks; the result is then the empty
  // mask.
  if (x1 < 0) return out;
  out.w = x1 - x0 + 1;
  out.h = y1 - y0 + 1;
  out.a.resize(size_t(out.w) * out.h);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) out.a[size_t(y) * out.w + x] = m.a[size_t(y + y0) * m.w + x + x0];
  return out;
}

// Under gFontMutex: the fonts, the renderer and SDL's surfaces.
Mask RenderTextLocked(const std::string& text, int size) {
  TTF_Font* font = FontOfSize(size);
  if (!font) return BitmapText(text, size);
  // The renderer clips the low line below the font's cell, so low lines
  // are drawn here as bars under blanks.
  std::string shown = text;
  // A one-byte blank replaces a one-byte low line, so positions found in text below hold for shown
  // as well.
  std::replace(shown.begin(), shown.end(), '_', ' ');
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, shown.c_str(), SDL_Color{255, 255, 255, 255});
  // Empty text also comes here, as SDL_ttf refuses to render zero width; BitmapText then returns
  // an empty mask.
  if (!s) return BitmapText(text, size);
  // Fixes the pixel layout, so that the top byte read below is the alpha. The text is rendered in
  // opaque white, which makes that alpha the glyph coverage.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  Mask m;
  if (!argb) return m;
  const int bar = std::max(1, size / 14);
  const int barTop = TTF_FontAscent(font) + 1;
  m.w = argb->w;
  // The bar may lie below the rendered surface, so the mask grows to hold it; the added rows start
  // out empty.
  m.h = std::max(argb->h, barTop + bar);
  m.a.assign(size_t(m.w) * m.h, 0);
  for (int y = 0; y < argb->h; ++y) {
    // Rows are found by pitch, because SDL may pad them beyond w * 4 bytes.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            y * argb->pitch);
    for (int x = 0; x < m.w; ++x) m.a[size_t(y) * m.w + x] = uint8_t(row[x] >> 24);
  }
  SDL_FreeSurface(argb);
  // For each low line, the widths of the text before it and up to its end give the bar's left and
  // right edges. Measuring whole prefixes keeps the bar in step with the rendered advances.
  for (size_t i = text.find('_'); i != std::string::npos; i = text.find('_', i + 1)) {
    int x0 = 0, x1 = 0;
    TTF_SizeUTF8(font, shown.substr(0, i).c_str(), &x0, nullptr);
    TTF_SizeUTF8(font, shown.substr(0, i + 1).c_str(), &x1, nullptr);
    for (int y = barTop; y < barTop + bar; ++y)
      for (int x = x0; x < std::min(x1, m.w); ++x) m.a[size_t(y) * m.w + x] = 255;
  }
  return m;
}

Mask RenderText(const std::string& text, int size) {
  std::unique_lock<std::mutex> lock(gFontMutex);
  Mask m = RenderTextLocked(text, size);
  // The mask is this thread's own copy, so cropping it needs no lock and other threads can render
  // meanwhile.
  lock.unlock();
  return Crop(m);
}

// The largest rendering of text that fits availW x availH; its font size
// goes to *chosen.
Mask FitText(const std::string& text, float availW, float availH, int* chosen = nullptr) {
  // Returns before *chosen is written, so a caller that reads it must set it first, as Uniform
  // does.
  if (availW < 2 || availH < 2) return Mask{};
  // The first guess takes the ink to be about 0.74 of the font size high: 30 pixels of room start
  // at size 40.
  int size = std::max(6, int(availH / 0.74f));
  int dummy;
  if (!chosen) chosen = &dummy;
  Mask m;
  for (int tries = 0; tries < 8; ++tries) {
    m = RenderText(text, size);
    *chosen = size;
    // Text without ink has no width to divide by in the scale.
    if (m.w == 0) return m;
    const float scale = std::min(availW / float(m.w), availH / float(m.h));
    if (scale >= 1.0f) {
      // Only a first guess that is clearly too small, by over 15 percent, is tried larger, and
      // only once. If the larger one overshoots, the first mask, which fits, is used.
      if (tries == 0 && scale > 1.15f) {
        const int larger = int(size * scale);
        Mask bigger = RenderText(text, larger);
        if (bigger.w <= availW && bigger.h <= availH) {
          *chosen = larger;
          return bigger;
        }
      }
      return m;
    }
    // Size 6 is the floor. Text still too big there, or after eight tries, is returned as it is,
    // and DrawMask cuts it off at the box.
    if (size <= 6) break;
    const int next = std::max(6, int(size * scale));
    // Forces a smaller size on every pass, so the loop cannot repeat one.
    size = next < size ? next : size - 1;
  }
  return m;
}

// Paints the outline first and the letters over it, so the outline shows only around them. Pixels
// outside clip are skipped, and its right and bottom edges still belong to it.
void DrawMask(Canvas& c, const Box& clip, const Mask& m, int x0, int y0, const TextStyle& style) {
  const int r = style.outlineRadius;
  if (r > 0 && style.outline.a > 0) {
    for (int y = -r; y < m.h + r; ++y)
      for (int x = -r; x < m.w + r; ++x) {
        const int px = x0 + x, py = y0 + y;
        if (px < clip.left || px > clip.right || py < clip.top || py > clip.bottom) continue;
        // The outline's strength at a pixel is the strongest mask value within radius r, which
        // widens the letters and keeps their soft edges.
        int best = 0;
        for (int dy = -r; dy <= r && best < 255; ++dy)
          for (int dx = -r; dx <= r; ++dx) {
            // r * r + r stands for a radius of about r + 0.5, which gives rounder small outlines.
            // With r = 1 the limit is 2 and the diagonals count; with r = 2 it is 6, so (2, 1)
            // counts and (2, 2) does not.
            if (dx * dx + dy * dy > r * r + r) continue;
            const int sx = x + dx, sy = y + dy;
            if (sx < 0 || sy < 0 || sx >= m.w || sy >= m.h) continue;
            best = std::max(best, int(m.a[size_t(sy) * m.w + sx]));
          }
        if (best) c.Over(px, py, style.outline, best / 255.0f);
      }
  }
  for (int y = 0; y < m.h; ++y) {
    // The gradient runs over the mask's own height, not the box's; a mask one row high takes the
    // top colour.
    const Colour fill = Mix(style.top, style.bottom, m.h > 1 ? float(y) / float(m.h - 1) : 0.0f);
    for (int x = 0; x < m.w; ++x) {
      const int px = x0 + x, py = y0 + y;
      if (px < clip.left || px > clip.right || py < clip.top || py > clip.bottom) continue;
      const uint8_t a = m.a[size_t(y) * m.w + x];
      if (a) c.Over(px, py, fill, a / 255.0f);
    }
  }
}

// Takes the margin and the outline off the box before fitting: a width of 100 with margin 0.05 and
// outline 2 leaves 100 * 0.9 - 4 = 86. A fixed style.size is used only if it fits, and *chosen is
// not written in that case.
Mask FitInBox(const Box& b, const std::string& text, const TextStyle& style, int* chosen = nullptr) {
  const float availW = b.Width() * (1.0f - 2.0f * style.margin) - 2.0f * style.outlineRadius;
  const float availH = b.Height() * style.fill - 2.0f * style.outlineRadius;
  if (style.size > 0) {
    Mask m = RenderText(text, style.size);
    if (m.w <= availW && m.h <= availH) return m;
  }
  return FitText(text, availW, availH, chosen);
}

}  // namespace

Colour Rgb(uint32_t rgb, float a) {
  return Colour{float(rgb >> 16 & 0xFF) / 255.0f, float(rgb >> 8 & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, a};
}

// Hue in degrees wraps around, so -30 is the same as 330. For hue 90 with s and v at 1, c is 1 and
// x is 1 - |1.5 - 1| = 0.5; sector 1 then gives red 0.5, green 1, blue 0.
Colour Hsv(float h, float s, float v, float a) {
  h = std::fmod(h, 360.0f);
  if (h < 0) h += 360.0f;
  const float c = v * s;
  const float x = c * (1.0f - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1.0f));
  // Added to all three channels, it raises the largest to exactly v.
  const float m = v - c;
  float r = 0, g = 0, b = 0;
  switch (int(h / 60.0f)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  return Colour{r + m, g + m, b + m, a};
}

// t is not clamped, so a value outside 0 to 1 goes beyond the two colours; ToByte clamps only when
// a pixel is stored.
Colour Mix(const Colour& x, const Colour& y, float t) {
  return Colour{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Colour WithAlpha(Colour c, float a) {
  c.a = a;
  return c;
}

// Accepts the corners in any order. The right and bottom edges belong to the box, so (0, 0, 63,
// 63) is 64 pixels each way.
Box Cell(int x0, int y0, int x1, int y1) {
  return Box{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

Box Inset(const Box& b, int by) { return Box{b.left + by, b.top + by, b.right - by, b.bottom - by}; }

Canvas::Canvas(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * height, 0) {}

// Replaces the pixel, alpha included, without blending.
void Canvas::Put(int x, int y, const Colour& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[size_t(y) * width_ + x] = ToArgb(c);
}

void Canvas::PutBox(const Box& b, const Colour& c) {
  const int x0 = std::max(b.left, 0), x1 = std::min(b.right, width_ - 1);
  const int y0 = std::max(b.top, 0), y1 = std::min(b.bottom, height_ - 1);
  // Must come before the fill: a box beside the canvas would otherwise give a start index outside
  // its row. A box above or below needs no test, as the row loop is then empty.
  if (x0 > x1) return;
  const uint32_t argb = ToArgb(c);
  for (int y = y0; y <= y1; ++y) std::fill_n(&pixels_[size_t(y) * width_ + x0], x1 - x0 + 1, argb);
}

// Source-over blending for colours stored without premultiplied alpha. Half coverage on an opaque
// pixel gives sa 0.5, k 0.5 and oa 1, an even mix. On a transparent pixel k is 0, so the source
// colour is kept unchanged and only the alpha is low.
void Canvas::Over(int x, int y, const Colour& s, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float sa = Clamp01(s.a * coverage);
  if (sa <= 0) return;
  uint32_t& p = pixels_[size_t(y) * width_ + x];
  const Colour d = FromArgb(p);
  const float oa = sa + d.a * (1.0f - sa);
  if (oa <= 0) return;
  const float k = d.a * (1.0f - sa);
  p = ToArgb(Colour{(s.r * sa + d.r * k) / oa, (s.g * sa + d.g * k) / oa, (s.b * sa + d.b * k) / oa, oa});
}

void Canvas::Lighten(int x, int y, const Colour& s, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float sa = Clamp01(s.a * coverage);
  if (sa <= 0) return;
  uint32_t& p = pixels_[size_t(y) * width_ + x];
  const Colour d = FromArgb(p);
  // The larger alpha wins instead of adding up, so overlapping glows do not build up to white. It
  // is at least sa, which is above 0, so the divisions below hold.
  const float oa = std::max(sa, d.a);
  // Premultiplied maximum, so light on transparent keeps its colour.
  p = ToArgb(Colour{std::max(d.r * d.a, s.r * sa) / oa, std::max(d.g * d.a, s.g * sa) / oa,
                    std::max(d.b * d.a, s.b * sa) / oa, oa});
}

void Fill(Canvas& c, const Colour& colour) { FillBox(c, Box{0, 0, c.Width() - 1, c.Height() - 1}, colour); }

void FillBox(Canvas& c, const Box& b, const Colour& colour) { c.PutBox(b, colour); }

// Overwrites the box, alpha included, so a gradient to transparent also clears what was there. The
// first row is exactly top and the last exactly bottom.
void VerticalGradient(Canvas& c, const Box& b, const Colour& top, const Colour& bottom) {
  for (int y = b.top; y <= b.bottom; ++y) {
    const Colour row = Mix(top, bottom, b.Height() > 1 ? float(y - b.top) / float(b.Height() - 1) : 0.0f);
    c.PutBox(Box{b.left, y, b.right, y}, row);
  }
}

void HorizontalGradient(Canvas& c, const Box& b, const Colour& left, const Colour& right) {
  for (int x = b.left; x <= b.right; ++x) {
    const Colour col = Mix(left, right, b.Width() > 1 ? float(x - b.left) / float(b.Width() - 1) : 0.0f);
    c.PutBox(Box{x, b.top, x, b.bottom}, col);
  }
}

void BlendBox(Canvas& c, const Box& b, const Colour& colour) {
  for (int y = b.top; y <= b.bottom; ++y)
    for (int x = b.left; x <= b.right; ++x) c.Over(x, y, colour, 1.0f);
}

// The sides run only between the top and bottom bars, so no corner is blended twice and a
// translucent frame stays even. With t = 2 on rows 0 to 9, the bars take 0-1 and 8-9 and the sides
// 2 to 7.
void Frame(Canvas& c, const Box& b, int t, const Colour& colour) {
  BlendBox(c, Box{b.left, b.top, b.right, b.top + t - 1}, colour);
  BlendBox(c, Box{b.left, b.bottom - t + 1, b.right, b.bottom}, colour);
  BlendBox(c, Box{b.left, b.top + t, b.left + t - 1, b.bottom - t}, colour);
  BlendBox(c, Box{b.right - t + 1, b.top + t, b.right, b.bottom - t}, colour);
}

void Disc(Canvas& c, float cx, float cy, float r, const Colour& colour) {
  const Span s = Bounds(c, cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1);
  for (int y = s.y0; y <= s.y1; ++y)
    for (int x = s.x0; x <= s.x1; ++x) {
      // Signed distance from the pixel's centre to the edge, negative inside. Coverage is 1 at
      // -0.5, half on the edge and 0 at +0.5, so the rim is one pixel soft. The bounds above are
      // one pixel wider to make room for it.
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r;
      c.Over(x, y, colour, Clamp01(0.5f - d));
    }
}

void Ellipse(Canvas& c, float cx, float cy, float rx, float ry, const Colour& colour) {
  if (rx <= 0 || ry <= 0) return;
  const Span s = Bounds(c, cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1);
  const float m = std::min(rx, ry);
  for (int y = s.y0; y <= s.y1; ++y)
    for (int x = s.x0; x <= s.x1; ++x) {
      const float q = std::hypot((x + 0.5f - cx) / rx, (y + 0.5f - cy) / ry);
      // q is 1 on the edge. Scaling by the smaller radius turns it into an approximate pixel
      // distance, which is exact for a circle and softens the flatter sides less than a full
      // pixel.
      c.Over(x, y, colour, Clamp01(0.5f - (q - 1.0f) * m));
    }
}

void Capsule(Canvas& c, float x0, float y0, float x1, float y1, float r, const Colour& colour) {
  const Span s = Bounds(c, std::min(x0, x1) - r - 1, std::min(y0, y1) - r - 1, std::max(x0, x1) + r + 1,
                        std::max(y0, y1) + r + 1);
  const float dx = x1 - x0, dy = y1 - y0;
  const float len2 = dx * dx + dy * dy;
  for (int y = s.y0; y <= s.y1; ++y)
    for (int x = s.x0; x <= s.x1; ++x) {
      const float px = x + 0.5f - x0, py = y + 0.5f - y0;
      // Position of the nearest point on the segment, held to its ends, which makes the caps
      // round. When both ends are the same point, t is 0 and the shape is a disc.
      const float t = len2 > 0 ? Clamp01((px * dx + py * dy) / len2) : 0.0f;
      const float d = std::hypot(px - t * dx, py - t * dy) - r;
      c.Over(x, y, colour, Clamp01(0.5f - d));
    }
}

void Ring(Canvas& c, float cx, float cy, float r, float hw, const Colour& colour) {
  const Span s = Bounds(c, cx - r - hw - 1, cy - r - hw - 1, cx + r + hw + 1, cy + r + hw + 1);
  for (int y = s.y0; y <= s.y1; ++y)
    for (int x = s.x0; x <= s.x1; ++x) {
      // hw is half the line's width: r = 20 with hw = 2 covers the band from 18 to 22.
      const float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r) - hw;
      c.Over(x, y, colour, Clamp01(0.5f - d));
    }
}

// Corners alternate between outer and inner, and with turn 0 the first one points straight up. The
// visited area comes from outer alone, so inner must not be larger or its corners are cut off.
void Star(Canvas& c, float cx, float cy, float outer, float inner, int points, float turn, const Colour& colour) {
  std::vector<float> vx, vy;
  for (int i = 0; i < points * 2; ++i) {
    const float a = turn + float(i) * 3.14159265f / float(points) - 1.5707963f;
    const float r = (i % 2) ? inner : outer;
    vx.push_back(cx + std::cos(a) * r);
    vy.push_back(cy + std::sin(a) * r);
  }
  const Span s = Bounds(c, cx - outer - 1, cy - outer - 1, cx + outer + 1, cy + outer + 1);
  const size_t n = vx.size();
  for (int y = s.y0; y <= s.y1; ++y)
    for (int x = s.x0; x <= s.x1; ++x) {
      int inside = 0;
      // Counts 4 x 4 sample points in each pixel; 8 of 16 inside give half coverage.
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const float px = x + (sx + 0.5f) / 4.0f, py = y + (sy + 0.5f) / 4.0f;
          bool in = false;
          // Even-odd test: each edge crossed to the right of the sample flips the state. An edge
          // counts only when its ends lie on different sides of py, so the division never meets a
          // level edge.
          for (size_t i = 0, j = n - 1; i < n; j = i++)
            if ((vy[i] > py) != (vy[j] > py) && px < (vx[j] - vx[i]) * (py - vy[i]) / (vy[j] - vy[i]) + vx[i]) in = !in;
          inside += in;
        }
      if (inside) c.Over(x, y, colour, inside / 16.0f);
    }
}

void Glow(Canvas& c, const Box& clip, float cx, float cy, float rx, float ry, const Colour& colour) {
  if (rx <= 0 || ry <= 0) return;
  const Span s = Bounds(c, std::max(float(clip.left), cx - rx), std::max(float(clip.top), cy - ry),
                        std::min(float(clip.right), cx + rx), std::min(float(clip.bottom), cy + ry));
  for (int y = s.y0; y <= s.y1; ++y)
    for (int x = s.x0; x <= s.x1; ++x) {
      const float q = std::hypot((x + 0.5f - cx) / rx, (y + 0.5f - cy) / ry);
      if (q >= 1.0f) continue;
      // Squaring makes the light fall off quickly: halfway out, a quarter of the strength is left.
      const float k = (1.0f - q) * (1.0f - q);
      c.Lighten(x, y, colour, k);
    }
}

// Gives several texts one size by fitting a sample, best the widest of them. The size is cleared
// first, because FitInBox reports a size only when it searches for one. If the box is too small,
// it stays 0 and each text is fitted by itself.
TextStyle Uniform(TextStyle style, const Box& b, const std::string& sample) {
  style.size = 0;
  int chosen = 0;
  FitInBox(b, sample, style, &chosen);
  style.size = chosen;
  return style;
}

TextStyle Plain(const Colour& colour, int outline) {
  TextStyle s;
  s.top = s.bottom = colour;
  s.outlineRadius = outline;
  return s;
}

void Text(Canvas& c, const Box& b, const std::string& text, const TextStyle& style) {
  const Mask m = FitInBox(b, text, style);
  if (m.w == 0) return;
  // Floor gives whole-pixel positions, so the mask is copied without blurring.
  const int x0 = int(std::floor(b.CentreX() - m.w * 0.5f));
  const int y0 = int(std::floor(b.CentreY() - m.h * 0.5f));
  DrawMask(c, b, m, x0, y0, style);
}

void TextLeft(Canvas& c, const Box& b, const std::string& text, const TextStyle& style) {
  const Mask m = FitInBox(b, text, style);
  if (m.w == 0) return;
  // Adds the outline radius, so that the outline and not the letter starts at the margin.
  const int x0 = b.left + int(b.Width() * style.margin) + style.outlineRadius;
  const int y0 = int(std::floor(b.CentreY() - m.h * 0.5f));
  DrawMask(c, b, m, x0, y0, style);
}

// Splits the text into UTF-8 characters by their lead bytes and centres each in a cell of equal
// height. Three characters in a height of 100 get 33 rows each, with one row left over at the
// bottom. A blank keeps its cell but draws nothing.
void TextVertical(Canvas& c, const Box& b, const std::string& text, const TextStyle& style) {
  std::vector<std::string> chars;
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    const unsigned char ch = text[i];
    if (ch >= 0xF0)
      len = 4;
    else if (ch >= 0xE0)
      len = 3;
    else if (ch >= 0xC0)
      len = 2;
    chars.push_back(text.substr(i, len));
    i += len;
  }
  if (chars.empty()) return;
  const int step = b.Height() / int(chars.size());
  for (size_t i = 0; i < chars.size(); ++i) {
    const Box cell{b.left, b.top + int(i) * step, b.right, b.top + int(i + 1) * step - 1};
    if (chars[i] != " ") Text(c, cell, chars[i], style);
  }
}

bool OpenFonts() {
  if (gTtfReady) return true;
  if (TTF_Init() != 0) return false;  // counted: CloseFonts undoes only this one
  TTF_Font* probe = TTF_OpenFont(kFontPath, 16);
  if (!probe) {
    TTF_Quit();
    return false;
  }
  // The probe is kept as the font of size 16, so it is not opened twice and CloseFonts closes it
  // with the others.
  gFonts[16] = probe;
  gTtfReady = true;
  return true;
}

// Fonts must be closed before TTF_Quit, which shuts down the library they belong to. A second
// call, or one after a failed OpenFonts, does nothing.
void CloseFonts() {
  for (auto& f : gFonts)
    if (f.second) TTF_CloseFont(f.second);
  gFonts.clear();
  if (gTtfReady) TTF_Quit();
  gTtfReady = false;
}

}  // namespace standin
