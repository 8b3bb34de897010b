// Pictures, surfaces, fonts and the frame operations: turn the game's
// rectangles, angles and colours into backend quads, and keep the draw log.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

#include "core/packs/lag.h"
#include "kit/kit_internal.h"

namespace kit {

RenderState& GetRenderState() {
  static RenderState state = [] {
    RenderState s;
    MatIdentity(s.view);
    MatIdentity(s.projection);
    return s;
  }();
  return state;
}

namespace {

// Off unless a test turns it on: with it off and the null backend a draw
// call leaves nothing behind, so it returns before doing any work.
struct DrawLog {
  bool on = false;
  std::vector<LunaDrawRecord> current, last;
};
// Never freed: a stop at exit asks for it.
DrawLog& Log() {
  static auto* log = new DrawLog;
  return *log;
}

const float kTurn = 6.283185307179586f / 65536.0f;

bool OnPixelGrid(const Quad2D& q) {
  for (int i = 0; i < 4; ++i)
    if (q.x[i] != std::floor(q.x[i]) || q.y[i] != std::floor(q.y[i])) return false;
  return true;
}

// Texture coordinates of the source cell, from corners already placed. Linear
// filtering at a cell's very edge takes half of the texel beyond it, from the
// neighbouring cell: along an axis where the cell is not copied texel for
// texel (scaled, rotated, off the pixel grid) its edges move half a texel
// inward, so that they sample the cell's own outer texels. A copy texel for
// texel samples texel centres and is left exact.
void SourceUV(const LunaTexture* t, const LunaRect* src, Quad2D* q) {
  float w = float(std::max(1, t->width)), h = float(std::max(1, t->height));
  LunaRect s = src ? *src : LunaRect{0, 0, t->width, t->height};
  float l = float(s.left), r = float(s.right), tp = float(s.top), b = float(s.bottom);
  const RenderState& rs = GetRenderState();
  if (rs.magFilter != 1 || rs.minFilter != 1) {
    const bool upright = q->y[0] == q->y[1] && q->y[2] == q->y[3] && q->x[0] == q->x[3] && q->x[1] == q->x[2] &&
                         OnPixelGrid(*q);
    auto inset = [](float& lo, float& hi) {
      const float step = lo < hi ? 0.5f : lo > hi ? -0.5f : 0.0f;
      lo += step;
      hi -= step;
    };
    if (!upright || std::fabs(q->x[1] - q->x[0]) != std::fabs(r - l)) inset(l, r);
    if (!upright || std::fabs(q->y[3] - q->y[0]) != std::fabs(b - tp)) inset(tp, b);
  }
  float u0 = l / w, u1 = r / w, v0 = tp / h, v1 = b / h;
  q->u[0] = u0;
  q->v[0] = v0;
  q->u[1] = u1;
  q->v[1] = v0;
  q->u[2] = u1;
  q->v[2] = v1;
  q->u[3] = u0;
  q->v[3] = v1;
}

LunaRect WholeRect(const LunaTexture* t) { return LunaRect{0, 0, t->width, t->height}; }

// All the null backend keeps of a picture drawn: the backend has seen it.
void HandOver(LunaTexture* t) {
  if (!t->Empty()) t->dirty = false;
}

void RecordDraw(LunaDrawRecord::Op op, const std::string& picture, const LunaRect* dst, float z, const LunaRect* src,
                int32_t angle, uint32_t colour, int32_t blend) {
  LunaDrawRecord r;
  r.op = op;
  r.picture = picture;
  if (dst) r.dst = *dst;
  if (src) r.src = *src;
  r.z = z;
  r.angle = angle;
  r.colour = colour;
  r.blend = blend;
  LogDraw(r);
}

void AlphaBlendInto(std::vector<uint32_t>& dst, int32_t dw, int32_t dh, const TextImage& img, int32_t x, int32_t y) {
  for (int32_t j = 0; j < img.height; ++j) {
    int32_t ty = y + j;
    if (ty < 0 || ty >= dh) continue;
    for (int32_t i = 0; i < img.width; ++i) {
      int32_t tx = x + i;
      if (tx < 0 || tx >= dw) continue;
      uint32_t s = img.pixels[size_t(j) * img.width + i];
      uint32_t sa = s >> 24;
      if (!sa) continue;
      uint32_t& d = dst[size_t(ty) * dw + tx];
      uint32_t da = d >> 24;
      uint32_t oa = sa + da * (255 - sa) / 255;
      auto mix = [&](int shift) {
        uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
        return oa ? (sc * sa + dc * da * (255 - sa) / 255) / oa : 0;
      };
      d = (oa << 24) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
    }
  }
}

// Pack pictures are bounded: no side longer than the GL backend can hold
// (16384 on Mesa), no more than kMaxPictureBytes held by one load (its pixels
// as decoded and as ARGB words), no more than kMaxAllPictureBytes of ARGB
// words in all of them together. A picture past a bound is empty, as an
// unreadable one is.
constexpr uint32_t kMaxPictureSide = 16384;
constexpr uint64_t kMaxPictureBytes = uint64_t(128) << 20;
constexpr uint64_t kMaxAllPictureBytes = uint64_t(256) << 20;

uint64_t LagBytesPerPixel(uint32_t format) { return uint64_t(2) << (format & 3); }

// Whether a picture found at place, of w x h pixels, may be read at all.
bool PictureFits(const LagImagePlace& place, uint32_t w, uint32_t h) {
  uint32_t format;
  std::memcpy(&format, place.head + 24, 4);
  const uint64_t words = uint64_t(w) * h * 4;
  const uint64_t decoded = (format & 3) == LAG_BGRA8 ? 0 : uint64_t(w) * h * LagBytesPerPixel(format);
  return w <= kMaxPictureSide && h <= kMaxPictureSide && words + decoded <= kMaxPictureBytes;
}

// The ARGB words every pack picture holds, by picture; kept with the pending ones.
uint64_t gPictureBytes = 0;
std::unordered_map<const void*, uint64_t>& PictureCharges() {
  static auto* charges = new std::unordered_map<const void*, uint64_t>;
  return *charges;
}

// Takes room for a picture's ARGB words from the budget of all pictures;
// false when there is none left.
bool ChargePicture(const void* picture, uint32_t w, uint32_t h);
void ReleasePicture(const void* picture);

// Pictures whose texels nothing has needed yet, made while drawing was
// unseen: a pack entry, or one colour in every texel.
struct PendingTexels {
  bool fromPack = false;
  LagImagePlace place;
  uint32_t colour = 0;
};
std::mutex gPendingLock;
// Never freed: a picture may outlive the statics.
std::unordered_map<const LunaTexture*, PendingTexels>& Pending() {
  static auto* pending = new std::unordered_map<const LunaTexture*, PendingTexels>;
  return *pending;
}

void SetPending(const LunaTexture* t, PendingTexels p) {
  std::lock_guard<std::mutex> hold(gPendingLock);
  Pending().insert_or_assign(t, std::move(p));
}

bool ChargePicture(const void* picture, uint32_t w, uint32_t h) {
  const uint64_t bytes = uint64_t(w) * h * 4;
  std::lock_guard<std::mutex> hold(gPendingLock);
  if (gPictureBytes + bytes > kMaxAllPictureBytes) return false;
  try {
    PictureCharges()[picture] += bytes;
  } catch (const std::bad_alloc&) {
    return false;
  }
  gPictureBytes += bytes;
  return true;
}

void ReleasePicture(const void* picture) {
  std::lock_guard<std::mutex> hold(gPendingLock);
  auto it = PictureCharges().find(picture);
  if (it == PictureCharges().end()) return;
  gPictureBytes -= it->second;
  PictureCharges().erase(it);
}

// Texels the picture's size announced but that cannot be had (memory gone, a
// pack changed since) leave it empty, as a load that failed at once would.
void ReadPending(LunaTexture* t, const PendingTexels& p) {
  const size_t count = size_t(t->width) * size_t(t->height);
  if (!p.fromPack) {
    try {
      t->texels.assign(count, p.colour);
    } catch (const std::bad_alloc&) {
      t->width = t->height = 0;
    }
    return;
  }
  LunaImageLoader loader;
  if (!ChargePicture(t, uint32_t(t->width), uint32_t(t->height))) {
    LunaLog("picture %s: beyond the budget of all pictures\n", t->name.c_str());
    t->width = t->height = 0;
    return;
  }
  const char* error = loader.LoadLagImageAt(p.place);
  uint32_t w = 0, h = 0;
  loader.GetSize(&w, &h);
  if (error || int64_t(w) != t->width || int64_t(h) != t->height) {
    if (error) LunaLog("エラー : %s", error);
    ReleasePicture(t);
    t->width = t->height = 0;
    return;
  }
  t->texels = loader.TakePixels();
  if (!t->alpha)
    for (uint32_t& px : t->texels) px |= 0xFF000000u;
}

}  // namespace

void MaterialiseTexels(LunaTexture* t) {
  if (!t || !t->texels.empty() || t->Empty()) return;
  PendingTexels p;
  {
    std::lock_guard<std::mutex> hold(gPendingLock);
    auto it = Pending().find(t);
    if (it == Pending().end()) return;
    p = std::move(it->second);
    Pending().erase(it);
  }
  ReadPending(t, p);
}

void MaterialiseAllTexels() {
  std::vector<LunaTexture*> all;
  {
    std::lock_guard<std::mutex> hold(gPendingLock);
    for (const auto& [t, p] : Pending()) all.push_back(const_cast<LunaTexture*>(t));
  }
  for (LunaTexture* t : all) MaterialiseTexels(t);
}

namespace {
// Whether draw calls are unseen, kept as the draw log and the backend change:
// every draw call asks.
bool gUnseen = true;
void NoteUnseen() { gUnseen = !Log().on && Video().IsNull(); }
}  // namespace

void NoteVideoBackend() { NoteUnseen(); }

bool DrawLogOn() { return Log().on; }

bool DrawsUnseen() { return gUnseen; }

void LogDraw(const LunaDrawRecord& record) {
  // A frame that is never presented must not grow the log without end.
  if (Log().current.size() < 1000000) Log().current.push_back(record);
}

}  // namespace kit

using namespace kit;

const std::vector<LunaDrawRecord>& LunaGetDrawLog() { return Log().current; }
const std::vector<LunaDrawRecord>& LunaGetLastFrameDrawLog() { return Log().last; }
void LunaClearDrawLog() {
  Log().current.clear();
  Log().last.clear();
}
void LunaEnableDrawLog(bool on) {
  Log().on = on;
  NoteUnseen();
  // Seen drawing may look at any picture's texels.
  if (on) MaterialiseAllTexels();
}
int32_t LunaDrawingSeen() { return DrawsUnseen() ? 0 : 1; }

// ---------------------------------------------------------------- objects

void LunaObject::Release() {
  if (--refs_ <= 0) delete this;
}

LunaTexture::~LunaTexture() {
  {
    std::lock_guard<std::mutex> hold(gPendingLock);
    Pending().erase(this);
  }
  ReleasePicture(this);
  Video().ForgetTexture(this);
}
LunaSurface::~LunaSurface() {
  ReleasePicture(this);
  Video().ForgetSurface(this);
}

namespace {

// The head of a pack picture, its size, and whether it is within the bounds
// of one picture; an error is logged as a failed load's.
bool FindPicture(LunaImageLoader& loader, const std::string& path, const char* entry, LagImagePlace* place, uint32_t* w,
                 uint32_t* h) {
  if (const char* error = loader.FindLagImage(path.c_str(), entry ? entry : "", place)) {
    LunaLog("エラー : %s", error);
    return false;
  }
  loader.GetSize(w, h);
  if (!PictureFits(*place, *w, *h)) {
    LunaLog("picture %s: %u x %u is beyond the bounds of a picture\n", entry ? entry : "", *w, *h);
    return false;
  }
  return true;
}

// Reads a picture found before into the loader, its room taken from the
// budget of all pictures for picture; false leaves nothing charged.
bool LoadPicture(LunaImageLoader& loader, const void* picture, const std::string& path, const char* entry,
                 LunaProgress progress, uint32_t w, uint32_t h) {
  if (!ChargePicture(picture, w, h)) {
    LunaLog("picture %s: beyond the budget of all pictures\n", entry ? entry : "");
    return false;
  }
  const char* error = loader.LoadLagImage(path.c_str(), entry ? entry : "", progress);
  uint32_t lw = 0, lh = 0;
  loader.GetSize(&lw, &lh);
  // A pack changed since its head was read gives what it holds now only within the same room.
  if (error || lw != w || lh != h) {
    if (error) LunaLog("エラー : %s", error);
    ReleasePicture(picture);
    return false;
  }
  return true;
}

}  // namespace

LunaTexture* LunaCreateTextureFromPack(const char* pack, const char* entry, int32_t alpha, LunaProgress progress) {
  auto* t = new LunaTexture;
  t->name = entry ? entry : "";
  t->alpha = alpha != 0;
  LunaImageLoader loader;
  const std::string path = LunaResolvePath(pack);
  // Unseen, most pictures are never looked at: the head gives the size, the
  // pixels are read when first needed. A progress report counts the decoding's steps.
  const bool deferred = DrawsUnseen() && !progress;
  PendingTexels p;
  p.fromPack = true;
  uint32_t w = 0, h = 0;
  if (!FindPicture(loader, path, entry, &p.place, &w, &h)) return t;
  if (!deferred && !LoadPicture(loader, t, path, entry, progress, w, h)) return t;
  t->width = int32_t(w);
  t->height = int32_t(h);
  t->dirty = true;
  if (deferred) {
    if (!t->Empty()) SetPending(t, std::move(p));
    return t;
  }
  t->texels = loader.TakePixels();
  if (!t->alpha)
    for (uint32_t& px : t->texels) px |= 0xFF000000u;
  return t;
}

LunaSurface* LunaCreateSurfaceFromPack(const char* pack, const char* entry, int32_t format, LunaProgress progress) {
  auto* s = new LunaSurface;
  s->name = entry ? entry : "";
  LunaImageLoader loader;
  const std::string path = LunaResolvePath(pack);
  LagImagePlace place;
  uint32_t w = 0, h = 0;
  if (!FindPicture(loader, path, entry, &place, &w, &h) || !LoadPicture(loader, s, path, entry, progress, w, h))
    return s;
  s->width = int32_t(w);
  s->height = int32_t(h);
  // The loader's rows have the surface's pitch already.
  s->texels = loader.TakePixels();
  // The back buffer has no alpha: such a surface copies opaque.
  if (format == LUNA_SURFACE_BACKBUFFER)
    for (uint32_t& px : s->texels) px |= 0xFF000000u;
  return s;
}

LunaTexture* LunaCreateTexture(int32_t width, int32_t height, int32_t alpha) {
  auto* t = new LunaTexture;
  t->name = "texture";
  t->width = std::max(0, width);
  t->height = std::max(0, height);
  t->alpha = alpha != 0;
  const uint32_t colour = alpha ? 0u : 0xFF000000u;
  if (DrawsUnseen() && !t->Empty()) {
    PendingTexels p;
    p.colour = colour;
    SetPending(t, std::move(p));
    return t;
  }
  t->texels.assign(size_t(t->width) * t->height, colour);
  return t;
}

LunaTexture* LunaCreateScreenTexture(int32_t width, int32_t height, LunaProgress) {
  LunaTexture* t = LunaCreateTexture(width, height, 1);
  t->name = "screen";
  return t;
}

LunaSurface* LunaCreateDepthSurface(int32_t width, int32_t height, LunaProgress) {
  auto* s = new LunaSurface;
  s->name = "depth";
  s->width = width;
  s->height = height;
  s->depth = true;
  return s;
}

// ---------------------------------------------------------------- texture drawing

void LunaTexture::Draw(const LunaRect* dst, float z, const LunaRect* src, uint32_t colour, int32_t blend) {
  if (DrawsUnseen()) return HandOver(this);
  MaterialiseTexels(this);
  LunaRect d = dst ? *dst : WholeRect(this);
  if (DrawLogOn()) RecordDraw(LunaDrawRecord::DRAW, name, &d, z, src, 0, colour, blend);
  if (Empty()) return;
  Quad2D q;
  q.x[0] = float(d.left);
  q.y[0] = float(d.top);
  q.x[1] = float(d.right);
  q.y[1] = float(d.top);
  q.x[2] = float(d.right);
  q.y[2] = float(d.bottom);
  q.x[3] = float(d.left);
  q.y[3] = float(d.bottom);
  SourceUV(this, src, &q);
  q.z = z;
  q.colour = colour;
  q.blend = blend;
  Video().DrawQuads(this, &q, 1);
}

void LunaTexture::DrawRotated(const LunaRect* dst, float z, const LunaRect* src, int32_t angle, uint32_t colour,
                              int32_t blend) {
  if (DrawsUnseen()) return HandOver(this);
  MaterialiseTexels(this);
  LunaRect d = dst ? *dst : WholeRect(this);
  if (DrawLogOn()) RecordDraw(LunaDrawRecord::DRAW_ROTATED, name, &d, z, src, angle, colour, blend);
  if (Empty()) return;
  float cx = (d.left + d.right) * 0.5f, cy = (d.top + d.bottom) * 0.5f;
  float hx = (d.right - d.left) * 0.5f, hy = (d.bottom - d.top) * 0.5f;
  float a = float(angle & 0xFFFF) * kTurn;
  float c = std::cos(a), s = std::sin(a);
  const float ox[4] = {-hx, hx, hx, -hx}, oy[4] = {-hy, -hy, hy, hy};
  Quad2D q;
  for (int i = 0; i < 4; ++i) {
    q.x[i] = cx + ox[i] * c - oy[i] * s;
    q.y[i] = cy + ox[i] * s + oy[i] * c;
  }
  SourceUV(this, src, &q);
  q.z = z;
  q.colour = colour;
  q.blend = blend;
  Video().DrawQuads(this, &q, 1);
}

void LunaTexture::DrawQuad(const LunaVector2 corners[4], float z, const LunaRect* src, uint32_t colour, int32_t blend) {
  if (DrawsUnseen()) return HandOver(this);
  MaterialiseTexels(this);
  if (DrawLogOn()) {
    LunaDrawRecord r;
    r.op = LunaDrawRecord::DRAW_QUAD;
    r.picture = name;
    for (int i = 0; i < 4; ++i) r.corners[i] = corners[i];
    if (src) r.src = *src;
    r.z = z;
    r.colour = colour;
    r.blend = blend;
    LogDraw(r);
  }
  if (Empty()) return;
  Quad2D q;
  for (int i = 0; i < 4; ++i) {
    q.x[i] = corners[i].x;
    q.y[i] = corners[i].y;
  }
  SourceUV(this, src, &q);
  q.z = z;
  q.colour = colour;
  q.blend = blend;
  Video().DrawQuads(this, &q, 1);
}

void LunaTexture::CopyFromRenderTarget(int32_t x, int32_t y, const LunaRect* src) {
  if (DrawsUnseen()) return;
  MaterialiseTexels(this);
  LunaRect s = src ? *src : LunaRect{0, 0, 640, 480};
  LunaRect d{x, y, x + (s.right - s.left), y + (s.bottom - s.top)};
  if (DrawLogOn()) RecordDraw(LunaDrawRecord::COPY_FROM_TARGET, name, &d, 0, &s, 0, 0, 0);
  if (Empty()) return;
  Video().CopyFrameToTexture(this, x, y, s);
}

void LunaTexture::Fill(uint32_t colour) {
  if (texels.empty() && !Empty()) {
    // Every texel is overwritten: a picture not yet read becomes the colour.
    std::lock_guard<std::mutex> hold(gPendingLock);
    auto it = Pending().find(this);
    if (it != Pending().end()) {
      it->second = PendingTexels{};
      it->second.colour = colour;
      dirty = true;
      return;
    }
  }
  std::fill(texels.begin(), texels.end(), colour);
  dirty = true;
}

void LunaTexture::Upload() { dirty = true; }

void LunaSurface::SetAsDepthBuffer() {}

void LunaSurface::CopyToRenderTarget(int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w, int32_t h) {
  if (DrawsUnseen()) return;
  LunaRect d{dx, dy, dx + w, dy + h}, s{sx, sy, sx + w, sy + h};
  if (DrawLogOn()) RecordDraw(LunaDrawRecord::COPY_SURFACE, name, &d, 0, &s, 0, 0xFFFFFFFF, LUNA_BLEND_OPAQUE);
  if (width == 0 || height == 0 || depth) return;
  // Clip the copy to the surface.
  int32_t x0 = std::max(0, sx), y0 = std::max(0, sy);
  int32_t x1 = std::min(width, sx + w), y1 = std::min(height, sy + h);
  if (x1 <= x0 || y1 <= y0) return;
  Video().CopySurfaceToFrame(this, dx + (x0 - sx), dy + (y0 - sy), x0, y0, x1 - x0, y1 - y0);
}

// ---------------------------------------------------------------- fonts

LunaFont* LunaCreateFont(const char* face, int32_t height, int32_t italic, int32_t bold) {
  auto* f = new LunaFont;
  f->face = face ? face : "";
  f->height = height;
  f->italic = italic != 0;
  f->bold = bold != 0;
  return f;
}

LunaFont::~LunaFont() { CloseFont(this); }

int32_t LunaFont::Begin() {
  if (!handle && !OpenFont(this)) return 0;
  begun = true;
  target = LUNA_FONT_TARGET_BACKBUFFER;
  targetTexture = nullptr;
  return 1;
}

void LunaFont::SetTarget(int32_t t, LunaTexture* texture) {
  target = t;
  targetTexture = texture;
}

static void DrawFontText(LunaFont* font, int32_t x, int32_t y, uint32_t colour, const char* text, bool smooth) {
  if (!text) return;
  // Text into a picture changes its texels, seen or not; on the frame it is only pixels.
  if (DrawsUnseen() && font->target != LUNA_FONT_TARGET_TEXTURE) return;
  std::string utf8 = LunaSjisToUtf8(text);
  if (DrawLogOn()) {
    LunaDrawRecord r;
    r.op = LunaDrawRecord::TEXT;
    r.picture = utf8;
    r.dst = LunaRect{x, y, x, y};
    r.colour = colour;
    r.blend = font->target;
    LogDraw(r);
  }
  if (!font->begun || !font->handle) return;
  TextImage img = RasteriseText(font, utf8, colour, smooth);
  if (img.width == 0 || img.height == 0) return;
  if (font->target == LUNA_FONT_TARGET_TEXTURE) {
    LunaTexture* t = font->targetTexture;
    MaterialiseTexels(t);
    if (!t || t->Empty()) return;
    AlphaBlendInto(t->texels, t->width, t->height, img, x, y);
    t->dirty = true;
    return;
  }
  LunaTexture temp;
  temp.name = "text";
  temp.width = img.width;
  temp.height = img.height;
  temp.texels = std::move(img.pixels);
  Quad2D q;
  q.x[0] = float(x);
  q.y[0] = float(y);
  q.x[1] = float(x + temp.width);
  q.y[1] = float(y);
  q.x[2] = float(x + temp.width);
  q.y[2] = float(y + temp.height);
  q.x[3] = float(x);
  q.y[3] = float(y + temp.height);
  SourceUV(&temp, nullptr, &q);
  q.z = 0;
  q.colour = 0xFFFFFFFF;
  q.blend = LUNA_BLEND_ALPHA;
  Video().DrawQuads(&temp, &q, 1);
}

void LunaFont::DrawText(int32_t x, int32_t y, uint32_t colour, const char* text) {
  DrawFontText(this, x, y, colour, text, false);
}
void LunaFont::DrawTextSmooth(int32_t x, int32_t y, uint32_t colour, const char* text) {
  DrawFontText(this, x, y, colour, text, true);
}
void LunaFont::End() {
  begun = false;
  target = LUNA_FONT_TARGET_BACKBUFFER;
  targetTexture = nullptr;
}

// ---------------------------------------------------------------- frame

int32_t LunaBeginScene() { return Video().BeginFrame() ? 1 : 0; }
void LunaEndScene() {}

void LunaPresent() {
  Video().Present();
  DrawLog& l = Log();
  l.last.swap(l.current);
  l.current.clear();
}

void LunaClearScreen(uint32_t colour) {
  if (DrawsUnseen()) return;
  if (DrawLogOn()) RecordDraw(LunaDrawRecord::CLEAR, std::string(), nullptr, 0, nullptr, 0, colour, 0);
  Video().Clear(colour);
}

void LunaClearDepth(float depth) {
  if (DrawsUnseen()) return;
  if (DrawLogOn()) RecordDraw(LunaDrawRecord::CLEAR_DEPTH, std::string(), nullptr, depth, nullptr, 0, 0, 0);
  Video().ClearDepth(depth);
}

void LunaSetRenderState(uint32_t state, uint32_t value) {
  RenderState& s = GetRenderState();
  switch (state) {
    case D3DRS_ZENABLE: s.zEnable = value != 0; break;
    case D3DRS_FILLMODE: s.fillMode = value; break;
    case D3DRS_ZWRITEENABLE: s.zWrite = value != 0; break;
    case D3DRS_CULLMODE: s.cullMode = value; break;
    case D3DRS_ALPHABLENDENABLE: s.alphaBlendEnable = value != 0; break;
    case D3DRS_FOGENABLE: s.fogEnable = value != 0; break;
    default: break;
  }
}

void LunaSetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
  if (stage != 0) return;
  RenderState& s = GetRenderState();
  switch (type) {
    case D3DTSS_COLOROP: s.colorOp = value; break;
    case D3DTSS_COLORARG1: s.colorArg1 = value; break;
    case D3DTSS_COLORARG2: s.colorArg2 = value; break;
    case D3DTSS_ALPHAOP: s.alphaOp = value; break;
    case D3DTSS_ALPHAARG1: s.alphaArg1 = value; break;
    case D3DTSS_ALPHAARG2: s.alphaArg2 = value; break;
    case D3DTSS_MAGFILTER: s.magFilter = value; break;
    case D3DTSS_MINFILTER: s.minFilter = value; break;
    default: break;
  }
}

void LunaSetFillMode(uint32_t mode) { GetRenderState().fillMode = mode; }
void LunaSetBlendMode(int32_t blend) { GetRenderState().blend = blend; }

void LunaBegin2D(int32_t blend) {
  GetRenderState().in2D = true;
  GetRenderState().blend2D = blend;
}

void LunaEnd2D() { GetRenderState().in2D = false; }

void LunaFillRect(const LunaRect* rect, uint32_t colour) {
  if (!rect || DrawsUnseen()) return;
  int32_t blend = GetRenderState().blend2D;
  if (DrawLogOn()) RecordDraw(LunaDrawRecord::FILL_RECT, std::string(), rect, 0, nullptr, 0, colour, blend);
  Quad2D q;
  q.x[0] = float(rect->left);
  q.y[0] = float(rect->top);
  q.x[1] = float(rect->right);
  q.y[1] = float(rect->top);
  q.x[2] = float(rect->right);
  q.y[2] = float(rect->bottom);
  q.x[3] = float(rect->left);
  q.y[3] = float(rect->bottom);
  for (int i = 0; i < 4; ++i) q.u[i] = q.v[i] = 0;
  q.z = 0;
  q.colour = colour;
  q.blend = blend;
  Video().DrawQuads(nullptr, &q, 1);
}

void LunaDrawCircle(int32_t cx, int32_t cy, int32_t radius, int32_t, int32_t segments, uint32_t colour) {
  if (DrawsUnseen()) return;
  int32_t blend = GetRenderState().blend2D;
  LunaRect d{cx - radius, cy - radius, cx + radius, cy + radius};
  int n = std::clamp(segments, 3, 64);
  if (DrawLogOn()) RecordDraw(LunaDrawRecord::CIRCLE, std::string(), &d, 0, nullptr, n, colour, blend);
  std::vector<float> xy;
  xy.reserve((n + 1) * 2);
  for (int i = 0; i <= n; ++i) {
    float a = 6.2831855f * float(i % n) / float(n);
    xy.push_back(cx + std::cos(a) * radius);
    xy.push_back(cy + std::sin(a) * radius);
  }
  Video().DrawLineStrip(xy.data(), n + 1, colour, blend);
}

void LunaSetFog(float start, float end, uint32_t colour) {
  RenderState& s = GetRenderState();
  s.fogStart = start;
  s.fogEnd = end;
  s.fogColour = colour;
}

void LunaSetAmbient(float level) { GetRenderState().ambient = level; }

void LunaSetLightColour(int32_t light, float r, float g, float b) {
  if (light < 0 || light >= 8) return;
  Light& l = GetRenderState().lights[light];
  l.colour[0] = r;
  l.colour[1] = g;
  l.colour[2] = b;
}

void LunaSetLightDirection(int32_t light, const LunaVector3* d) {
  if (light < 0 || light >= 8 || !d) return;
  float len = std::sqrt(d->x * d->x + d->y * d->y + d->z * d->z);
  if (len <= 0) return;
  Light& l = GetRenderState().lights[light];
  l.direction[0] = d->x / len;
  l.direction[1] = d->y / len;
  l.direction[2] = d->z / len;
}

void LunaEnableLight(int32_t light, int32_t on) {
  if (light < 0 || light >= 8) return;
  GetRenderState().lights[light].enabled = on != 0;
}

std::vector<uint32_t> LunaReadFrame() { return Video().ReadFrame(); }

int32_t LunaSaveScreenshot(const char* path) {
  std::vector<uint32_t> frame = Video().ReadFrame();
  const int32_t w = 640, h = 480;
  if (frame.size() != size_t(w) * h) frame.assign(size_t(w) * h, 0xFF000000u);
  const uint32_t rowBytes = w * 3;  // 1920, already a multiple of 4
  const uint32_t dataSize = rowBytes * h;
  std::vector<uint8_t> file(54 + dataSize);
  auto put16 = [&](size_t at, uint16_t v) { memcpy(&file[at], &v, 2); };
  auto put32 = [&](size_t at, uint32_t v) { memcpy(&file[at], &v, 4); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, uint32_t(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);  // bottom-up rows
  put16(26, 1);
  put16(28, 24);
  put32(34, dataSize);
  put32(38, 2835);
  put32(42, 2835);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = &file[54 + size_t(h - 1 - y) * rowBytes];
    for (int32_t x = 0; x < w; ++x) {
      uint32_t px = frame[size_t(y) * w + x];
      row[x * 3 + 0] = px & 255;
      row[x * 3 + 1] = (px >> 8) & 255;
      row[x * 3 + 2] = (px >> 16) & 255;
    }
  }
  return LunaWriteFileAtomic(path, file.data(), file.size()) ? 1 : 0;
}
