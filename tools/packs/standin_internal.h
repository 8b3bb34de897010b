// Pieces shared by the stand-in data set's source files: a small software
// canvas, text drawing, and the sound and model builders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/packs/pack_writer.h"

namespace standin {

// Straight (not premultiplied) colour, channels 0..1.
struct Colour {
  float r = 0, g = 0, b = 0, a = 1;
};
Colour Rgb(uint32_t rgb, float a = 1.0f);
Colour Hsv(float hueDegrees, float saturation, float value, float a = 1.0f);
Colour Mix(const Colour& x, const Colour& y, float t);
Colour WithAlpha(Colour c, float a);

// Rectangle with inclusive right and bottom, as the drawing code cuts cells.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  float CentreX() const { return (left + right + 1) * 0.5f; }
  float CentreY() const { return (top + bottom + 1) * 0.5f; }
};
// A cell written as (left, top, right, bottom), also when mirrored.
Box Cell(int x0, int y0, int x1, int y1);
Box Inset(const Box& b, int by);

class Canvas {
 public:
  Canvas(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::vector<uint32_t> TakePixels() { return std::move(pixels_); }

  void Put(int x, int y, const Colour& c);
  // Put over every pixel of b on the canvas, the colour converted once.
  void PutBox(const Box& b, const Colour& c);
  // Source-over with the coverage scaling the source alpha.
  void Over(int x, int y, const Colour& c, float coverage);
  // Light that only adds: per channel the larger value, alpha the larger.
  void Lighten(int x, int y, const Colour& c, float coverage);

 private:
  int width_, height_;
  std::vector<uint32_t> pixels_;
};

inline Box All(const Canvas& c) { return Box{0, 0, c.Width() - 1, c.Height() - 1}; }
const Colour kWhite{1, 1, 1, 1};
const Colour kBlack{0, 0, 0, 1};

// Area fills (replace the pixels).
void Fill(Canvas& c, const Colour& colour);
void FillBox(Canvas& c, const Box& b, const Colour& colour);
void VerticalGradient(Canvas& c, const Box& b, const Colour& top, const Colour& bottom);
void HorizontalGradient(Canvas& c, const Box& b, const Colour& left, const Colour& right);

// Anti-aliased shapes, composited source-over.
void BlendBox(Canvas& c, const Box& b, const Colour& colour);
void Frame(Canvas& c, const Box& b, int thickness, const Colour& colour);
void Disc(Canvas& c, float cx, float cy, float r, const Colour& colour);
void Ellipse(Canvas& c, float cx, float cy, float rx, float ry, const Colour& colour);
void Capsule(Canvas& c, float x0, float y0, float x1, float y1, float r, const Colour& colour);
void Ring(Canvas& c, float cx, float cy, float r, float halfWidth, const Colour& colour);
void Star(Canvas& c, float cx, float cy, float outer, float inner, int points, float turn, const Colour& colour);
// Soft light, brightest at the centre, clipped to clip (lightens).
void Glow(Canvas& c, const Box& clip, float cx, float cy, float rx, float ry, const Colour& colour);

// Text drawn centred in a box: glyphs fitted to the box, a vertical colour
// gradient and a dark outline.
struct TextStyle {
  Colour top{1, 1, 1, 1};
  Colour bottom{0.82f, 0.9f, 1.0f, 1};
  Colour outline{0.05f, 0.05f, 0.1f, 0.9f};
  int outlineRadius = 2;
  float fill = 0.72f;    // largest glyph height as a share of the box height
  float margin = 0.08f;  // share of the box width kept free on each side
  int size = 0;          // font size; 0 fits each text to its box on its own
};
// The style with the size that fits sample into b, for a row of glyphs
// that should all be drawn alike.
TextStyle Uniform(TextStyle style, const Box& b, const std::string& sample);
TextStyle Plain(const Colour& colour, int outline = 2);
void Text(Canvas& c, const Box& b, const std::string& text, const TextStyle& style);
void TextLeft(Canvas& c, const Box& b, const std::string& text, const TextStyle& style);
// One character under the other, top to bottom.
void TextVertical(Canvas& c, const Box& b, const std::string& text, const TextStyle& style);

bool OpenFonts();  // false: the built-in bitmap font is used
void CloseFonts();

// Sound and model parts of the set.
// Entries by number, in pack order; each can be made on its own thread.
int MusicCount();
LsdWriteEntry MusicEntry(int n);
int SoundEffectCount();
LsdWriteEntry SoundEffectEntry(int n);
std::string StageModelText();

// ---- the roster and the pictures ----

struct Fighter {
  int id;            // Character id 1..8
  const char* name;  // as shown
  const char* key;   // lower case, as in entry names
  float hue;         // degrees; every picture of the fighter uses it
  int bodyFrames;
  const char* actionPrefix;  // null: no action frames
  int actionFrames;
  int lastPage;  // story pages 0..lastPage; -1: none
};
// Fighters by id; 0 or an id above 8 gives null.
const Fighter* FighterById(int id);
// Colour variant 0 is the fighter's own hue, 1 a paler, shifted tint.
Colour FighterColour(const Fighter& f, int colour, float value);

const char* StageName(int stage);  // 0..8
// A small picture of the stage's look inside b (thumbnails, story art).
void StageScene(Canvas& c, const Box& b, int stage);

struct Job {
  std::string entry;
  int number = 0;                    // frame, page or picture number
  const Fighter* fighter = nullptr;  // fighter packs, stands, galleries
  int colour = 0;                    // fighter pack colour variant
};

using Painter = void (*)(Canvas&, const Job&);

// A standing figure facing +x inside b; pose varies with frame.
void Figure(Canvas& c, const Box& b, const Fighter& f, int colour, int frame);

// Painters (standin_menus.cpp, standin_stages.cpp, standin_fighters.cpp).
void PaintBlack(Canvas&, const Job&);
void PaintHud(Canvas&, const Job&);
void PaintEffects(Canvas&, const Job&);
void PaintParticles(Canvas&, const Job&);
void PaintNamePlates(Canvas&, const Job&);
void PaintMessage(Canvas&, const Job&);
void PaintMenuFont(Canvas&, const Job&);
void PaintReplayFont(Canvas&, const Job&);
void PaintTitleLogo(Canvas&, const Job&);
void PaintRankingFont(Canvas&, const Job&);
void PaintMenuBackdrop(Canvas&, const Job&);
void PaintMenuLight(Canvas&, const Job&);
void PaintSelectSky(Canvas&, const Job&);
void PaintSelectFaces(Canvas&, const Job&);
void PaintSelectStages(Canvas&, const Job&);
void PaintStageNames(Canvas&, const Job&);
void PaintWheel(Canvas&, const Job&);
void PaintSelectStands(Canvas&, const Job&);
void PaintStand(Canvas&, const Job&);
void PaintVsFont(Canvas&, const Job&);
void PaintVsBackdrop(Canvas&, const Job&);
void PaintConclusionFont(Canvas&, const Job&);
void PaintLogo(Canvas&, const Job&);
void PaintStaff(Canvas&, const Job&);
void PaintAnimationFont(Canvas&, const Job&);
void PaintAnimationPicture(Canvas&, const Job&);
void PaintGalleryBackground(Canvas&, const Job&);
void PaintGalleryPage(Canvas&, const Job&);
void PaintSky(Canvas&, const Job&);
void PaintClouds(Canvas&, const Job&);
void PaintForest(Canvas&, const Job&);
void PaintPool(Canvas&, const Job&);
void PaintHeightMap(Canvas&, const Job&);
void PaintLand(Canvas&, const Job&);
void PaintWall(Canvas&, const Job&);
void PaintMoon(Canvas&, const Job&);
void PaintStar(Canvas&, const Job&);
void PaintSeal(Canvas&, const Job&);
void PaintBlock(Canvas&, const Job&);
void PaintFloor(Canvas&, const Job&);
void PaintPillar(Canvas&, const Job&);
void PaintBodyFrame(Canvas&, const Job&);
void PaintActionFrame(Canvas&, const Job&);
void PaintItem(Canvas&, const Job&);
void PaintRing(Canvas&, const Job&);

}  // namespace standin
