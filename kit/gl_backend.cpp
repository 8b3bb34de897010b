// The SDL2 + OpenGL video backend. Every frame is drawn into a 640x480
// framebuffer object that is stored top row first (GL row 0 is the frame's top
// row): copies from it to textures and read-backs then need no flipping, and
// only the blit to the window turns the picture upright. The object keeps the
// last presented frame until the game clears it, which the copies of the
// previous frame rely on.
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "kit/kit_internal.h"
#include "kit/x11_window.h"

namespace kit {
namespace {

constexpr int kFrameW = 640, kFrameH = 480;

// Entry points newer than OpenGL 1.3, looked up at run time.
struct GLProcs {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
  PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
  PFNGLWINDOWPOS2IPROC WindowPos2i = nullptr;

  bool Load() {
    auto get = [](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_GL_GetProcAddress(name));
      return fn != nullptr;
    };
    bool ok = true;
    ok &= get(GenFramebuffers, "glGenFramebuffers");
    ok &= get(DeleteFramebuffers, "glDeleteFramebuffers");
    ok &= get(BindFramebuffer, "glBindFramebuffer");
    ok &= get(FramebufferTexture2D, "glFramebufferTexture2D");
    ok &= get(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    ok &= get(CheckFramebufferStatus, "glCheckFramebufferStatus");
    ok &= get(GenRenderbuffers, "glGenRenderbuffers");
    ok &= get(DeleteRenderbuffers, "glDeleteRenderbuffers");
    ok &= get(BindRenderbuffer, "glBindRenderbuffer");
    ok &= get(RenderbufferStorage, "glRenderbufferStorage");
    ok &= get(BlitFramebuffer, "glBlitFramebuffer");
    ok &= get(WindowPos2i, "glWindowPos2i");
    return ok;
  }
};

// Row-vector matrices turned into GL's conventions: z from Direct3D's 0..w
// to -w..w, and y negated because the frame is stored top row first.
const float kClipFix[16] = {
    1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1,
};

struct Vertex2D {
  float x, y, u, v;
  uint8_t rgba[4];
};

void ToRgba(uint32_t argb, uint8_t out[4]) {
  out[0] = uint8_t(argb >> 16);
  out[1] = uint8_t(argb >> 8);
  out[2] = uint8_t(argb);
  out[3] = uint8_t(argb >> 24);
}

// A box in frame pixels; the empty box meets nothing.
struct Box {
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  static Box Everything() { return Box{-INFINITY, -INFINITY, INFINITY, INFINITY}; }
  void Add(const Box& b) {
    x0 = std::min(x0, b.x0);
    y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1);
    y1 = std::max(y1, b.y1);
  }
  bool Meets(const Box& b) const { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; }
};

// Quads waiting to be drawn in one call: one picture (0 none), one blend mode.
struct QuadRun {
  GLuint texture = 0;
  int32_t blend = LUNA_BLEND_OPAQUE;
  std::vector<Vertex2D> vertices;
  std::vector<Box> boxes;  // each quad's
  Box box;                 // all of them
};

struct TextureInfo {
  LunaTexture* owner = nullptr;
  GLint mag = -1, min = -1, wrap = -1;
};

class GLBackend : public VideoBackend {
 public:
  ~GLBackend() override { Close(); }
  bool IsNull() const override { return false; }

  bool Open(const Settings& settings) override {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    videoInit_ = true;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The window only receives blits; depth lives in the frame object.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    // Hidden until it has its final size: full screen depends on the server.
    window_ = SDL_CreateWindow(settings.appName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kFrameW,
                               kFrameH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return Fail();
    if (!settings.windowed) EnterFullScreen();
    SDL_ShowWindow(window_);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return Fail();
    if (SDL_GL_MakeCurrent(window_, context_) != 0) return Fail();
    SDL_GL_SetSwapInterval(0);
    if (!gl_.Load()) {
      SDL_SetError("OpenGL framebuffer objects are missing");
      return Fail();
    }
    bgraColours_ = SDL_GL_ExtensionSupported("GL_ARB_vertex_array_bgra") ||
                   SDL_GL_ExtensionSupported("GL_EXT_vertex_array_bgra");
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    if (!CreateFrame()) return Fail();
    if (!settings.cursorVisible) SDL_ShowCursor(SDL_DISABLE);
    ResetState();
    // The frame starts black; it is cleared nowhere else but by the game.
    Clear(0xFF000000);
    ClearDepth(1.0f);
    return true;
  }

  void Close() override {
    runs2D_.clear();
    waiting_ = 0;
    if (context_) {
      SDL_GL_MakeCurrent(window_, context_);
      for (auto& [name, info] : textures_) {
        GLuint n = name;
        glDeleteTextures(1, &n);
        // Live pictures upload again if another backend starts later.
        info.owner->backendId = 0;
        info.owner->dirty = true;
      }
      if (frameBuffer_) gl_.DeleteFramebuffers(1, &frameBuffer_);
      if (colourBuffer_) gl_.DeleteRenderbuffers(1, &colourBuffer_);
      if (depthBuffer_) gl_.DeleteRenderbuffers(1, &depthBuffer_);
      SDL_GL_MakeCurrent(window_, nullptr);
      SDL_GL_DeleteContext(context_);
    }
    textures_.clear();
    frameBuffer_ = colourBuffer_ = depthBuffer_ = 0;
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoInit_) {
      SDL_ShowCursor(SDL_ENABLE);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    videoInit_ = false;
  }

  bool BeginFrame() override {
    if (!context_) return false;
    FlushQuads();
    BindFrame();
    return true;
  }

  void Clear(uint32_t colour) override {
    if (!context_) return;
    FlushQuads();
    BindFrame();
    // The frame has no alpha of its own: it stays opaque.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(((colour >> 16) & 255) / 255.0f, ((colour >> 8) & 255) / 255.0f, (colour & 255) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  }

  void ClearDepth(float depth) override {
    if (!context_) return;
    FlushQuads();
    BindFrame();
    SetDepth(depthTest_, true);
    glClearDepth(std::clamp(double(depth), 0.0, 1.0));
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  // A quad joins the latest waiting run of its picture and blend mode when it
  // may be drawn before every run after that one: when neither of the two
  // lights a pixel the other does, or both add (added light is saturated per
  // pixel, whatever the order). Otherwise it starts a run of its own at the end.
  void DrawQuads(LunaTexture* texture, const Quad2D* quads, int32_t count) override {
    if (!context_ || !quads || count <= 0) return;
    GLuint name = 0;
    if (texture) {
      name = PrepareTexture(texture, false);
      if (!name) return;  // an empty or unusable picture draws nothing
    }
    for (int32_t k = 0; k < count; ++k) {
      const Quad2D& q = quads[k];
      const int32_t blend = BlendOf(q.blend);
      const Box box = BoxOf(q);
      QuadRun* run = RunFor(name, blend, box);
      // Drawn as two triangles, corners 0,1,2 and 0,2,3.
      Vertex2D c;
      ToRgba(q.colour, c.rgba);
      for (int i = 0; i < 4; ++i) {
        c.x = q.x[i];
        c.y = q.y[i];
        c.u = q.u[i];
        c.v = q.v[i];
        run->vertices.push_back(c);
      }
      run->boxes.push_back(box);
      run->box.Add(box);
    }
  }

  void DrawLineStrip(const float* xy, int32_t points, uint32_t colour, int32_t blend) override {
    if (!context_ || !xy || points < 2) return;
    FlushQuads();
    Begin2D();
    BindTexture(0);
    SetBlend(blend);
    verts2D_.clear();
    Vertex2D v{};
    ToRgba(colour, v.rgba);
    for (int32_t i = 0; i < points; ++i) {
      // Through pixel centres, so a line on row y lights row y.
      v.x = xy[i * 2] + 0.5f;
      v.y = xy[i * 2 + 1] + 0.5f;
      verts2D_.push_back(v);
    }
    Draw2DVertices(GL_LINE_STRIP);
    verts2D_.clear();
  }

  void RenderMesh(LunaModel* model, LunaMesh* mesh, const float world[16]) override {
    if (!context_ || !mesh || !world || mesh->vertices.empty() || mesh->indices.size() < 3) return;
    const RenderState& rs = GetRenderState();
    // Lines and points reach past their vertices: only solid meshes and
    // triangles are left out.
    const bool solid = SolidFill(rs.fillMode);
    if (solid && ViewCodes(mesh->vertices, world, rs, &viewCodes_) != 0) return;
    FlushQuads();
    BindFrame();
    if (mode_ != MODE_3D || memcmp(loadedProjection_, rs.projection, sizeof loadedProjection_) != 0) {
      mode_ = MODE_3D;
      glMatrixMode(GL_PROJECTION);
      glLoadMatrixf(kClipFix);
      glMultMatrixf(rs.projection);
      memcpy(loadedProjection_, rs.projection, sizeof loadedProjection_);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(rs.view);
    glMultMatrixf(world);
    SetTextureOffset(mesh->offsetU, mesh->offsetV);

    SetDepth(rs.zEnable, rs.zWrite);
    SetBlend(rs.alphaBlendEnable ? rs.blend : LUNA_BLEND_OPAQUE);
    SetCull(rs.cullMode);
    SetPolygonMode(rs.fillMode);
    bool fog = rs.fogEnable && mesh->fog == LUNA_FOG_LINEAR;
    SetFog(fog);
    if (fog) SetFogRange(rs.fogStart, rs.fogEnd, rs.fogColour);

    const std::vector<LunaVertex>& vs = mesh->vertices;
    const size_t vertexCount = vs.size();
    glVertexPointer(3, GL_FLOAT, sizeof(LunaVertex), &vs[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(LunaVertex), &vs[0].u);
    if (bgraColours_) {
      glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(LunaVertex), &vs[0].colour);
    } else {
      meshColours_.resize(vertexCount * 4);
      for (size_t i = 0; i < vertexCount; ++i) ToRgba(vs[i].colour, &meshColours_[i * 4]);
      glColorPointer(4, GL_UNSIGNED_BYTE, 0, meshColours_.data());
    }

    // Runs of consecutive triangles sharing a picture, in the mesh's order;
    // triangles naming vertices that do not exist, or wholly beyond one side
    // of the view, are left out. The indices are gathered first and drawn
    // afterwards.
    const size_t triangles = mesh->indices.size() / 3;
    const uint32_t* idx = mesh->indices.data();
    runIndices_.clear();
    runs_.clear();
    lastMeshTexture_ = nullptr;
    lastMeshName_ = 0;
    for (size_t t = 0; t < triangles; ++t) {
      const uint32_t a = idx[t * 3], b = idx[t * 3 + 1], c = idx[t * 3 + 2];
      if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
      GLuint tex = TriangleTexture(mesh, t);
      if (solid && (viewCodes_[a] & viewCodes_[b] & viewCodes_[c]) != 0) continue;
      if (runs_.empty() || tex != runs_.back().texture)
        runs_.push_back({runIndices_.size(), 0, tex, uint32_t(vertexCount), 0});
      runIndices_.push_back(a);
      runIndices_.push_back(b);
      runIndices_.push_back(c);
      Run& r = runs_.back();
      r.count += 3;
      r.low = std::min({r.low, a, b, c});
      r.high = std::max({r.high, a, b, c});
    }
    // With the run's vertex range given, the renderer need not look for it.
    for (const Run& r : runs_) {
      BindTexture(r.texture);
      glDrawRangeElements(GL_TRIANGLES, r.low, r.high, GLsizei(r.count), GL_UNSIGNED_INT, runIndices_.data() + r.start);
    }
  }

  void CopyFrameToTexture(LunaTexture* texture, int32_t dx, int32_t dy, const LunaRect& src) override {
    if (!context_ || !texture) return;
    FlushQuads();
    GLuint name = PrepareTexture(texture, false);
    if (!name) return;
    // Clip the source to the frame and the destination to the picture.
    int64_t sx0 = src.left, sy0 = src.top, sx1 = src.right, sy1 = src.bottom;
    int64_t tx = dx, ty = dy;
    auto clipLow = [](int64_t& s, int64_t& d, int64_t sLow, int64_t dLow) {
      int64_t cut = std::max(sLow - s, dLow - d);
      if (cut > 0) {
        s += cut;
        d += cut;
      }
    };
    clipLow(sx0, tx, 0, 0);
    clipLow(sy0, ty, 0, 0);
    sx1 = std::min({sx1, int64_t(kFrameW), sx0 + (int64_t(texture->width) - tx)});
    sy1 = std::min({sy1, int64_t(kFrameH), sy0 + (int64_t(texture->height) - ty)});
    if (sx1 <= sx0 || sy1 <= sy0) return;
    BindFrame();
    BindTexture(name);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, GLint(tx), GLint(ty), GLint(sx0), GLint(sy0), GLsizei(sx1 - sx0),
                        GLsizei(sy1 - sy0));
    // The GPU copy is now the picture; the CPU texels must not overwrite it.
    texture->dirty = false;
  }

  void CopySurfaceToFrame(LunaSurface* surface, int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w,
                          int32_t h) override {
    if (!context_ || !surface || surface->depth || surface->width <= 0 || surface->height <= 0) return;
    if (surface->texels.size() < size_t(surface->width) * size_t(surface->height)) return;
    // Clip to the surface, then to the frame.
    int64_t x0 = sx, y0 = sy, x1 = int64_t(sx) + w, y1 = int64_t(sy) + h;
    int64_t fx = dx, fy = dy;
    int64_t cut = std::max<int64_t>({0 - x0, 0 - fx, 0});
    x0 += cut;
    fx += cut;
    cut = std::max<int64_t>({0 - y0, 0 - fy, 0});
    y0 += cut;
    fy += cut;
    x1 = std::min({x1, int64_t(surface->width), x0 + (kFrameW - fx)});
    y1 = std::min({y1, int64_t(surface->height), y0 + (kFrameH - fy)});
    if (x1 <= x0 || y1 <= y0) return;

    FlushQuads();
    BindFrame();
    SetDepth(false, false);
    SetBlend(LUNA_BLEND_OPAQUE);
    SetFog(false);
    BindTexture(0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->width);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, GLint(x0));
    glPixelStorei(GL_UNPACK_SKIP_ROWS, GLint(y0));
    // Rows go up in GL, which is down the frame here.
    gl_.WindowPos2i(GLint(fx), GLint(fy));
    glDrawPixels(GLsizei(x1 - x0), GLsizei(y1 - y0), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, surface->texels.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  }

  void Present() override {
    if (!context_) return;
    FlushQuads();
    // Asked every frame: a window manager may resize the window at any time,
    // and SDL's own figure can be what it asked for rather than what it got.
    int w = 0, h = 0;
    if (!X11WindowSize(window_, &w, &h)) SDL_GL_GetDrawableSize(window_, &w, &h);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (w > 0 && h > 0) {
      int s = std::min(w / kFrameW, h / kFrameH);
      int bw, bh;
      GLenum filter = GL_NEAREST;
      if (s >= 1) {
        bw = kFrameW * s;
        bh = kFrameH * s;
      } else {
        // A window smaller than the frame gets the whole frame, shrunk.
        double f = std::min(double(w) / kFrameW, double(h) / kFrameH);
        bw = std::max(1, int(kFrameW * f));
        bh = std::max(1, int(kFrameH * f));
        filter = GL_LINEAR;
      }
      int ox = (w - bw) / 2, oy = (h - bh) / 2;
      // The frame's top row (GL row 0 of the frame object) goes to the top.
      gl_.BlitFramebuffer(0, 0, kFrameW, kFrameH, ox, oy + bh, ox + bw, oy, GL_COLOR_BUFFER_BIT, filter);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    SDL_GL_SwapWindow(window_);
    frameBound_ = false;
    BindFrame();
  }

  std::vector<uint32_t> ReadFrame() override {
    std::vector<uint32_t> pixels(size_t(kFrameW) * kFrameH, 0xFF000000u);
    if (!context_) return pixels;
    FlushQuads();
    BindFrame();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Stored top row first, so GL's bottom-up rows are the frame's rows.
    glReadPixels(0, 0, kFrameW, kFrameH, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    for (uint32_t& p : pixels) p |= 0xFF000000u;
    return pixels;
  }

  void ForgetTexture(LunaTexture* texture) override {
    if (!texture || !texture->backendId) return;
    auto it = textures_.find(texture->backendId);
    if (it != textures_.end() && it->second.owner == texture) {
      if (context_) {
        GLuint n = it->first;
        for (size_t i = 0; i < waiting_; ++i)
          if (runs2D_[i].texture == n) FlushQuads();
        if (boundTexture_ == n) boundTexture_ = 0;
        glDeleteTextures(1, &n);
      }
      textures_.erase(it);
    }
    texture->backendId = 0;
    texture->dirty = true;
  }

  void ForgetSurface(LunaSurface*) override {}  // surfaces are drawn from their texels
  void ForgetMesh(LunaMesh*) override {}        // meshes are drawn from client memory

 private:
  enum Mode { MODE_NONE, MODE_2D, MODE_3D };

  bool Fail() {
    Close();
    return false;
  }

  // A window manager makes the window full screen; without one (a bare X
  // server, a kiosk session) the request goes unheard, so the window is
  // placed over the whole screen without a border instead.
  void EnterFullScreen() {
    if (X11WindowManager(window_) != 0) {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
      return;
    }
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0) return;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowSize(window_, screen.w, screen.h);
    SDL_SetWindowPosition(window_, screen.x, screen.y);
  }

  bool CreateFrame() {
    gl_.GenFramebuffers(1, &frameBuffer_);
    gl_.GenRenderbuffers(1, &colourBuffer_);
    gl_.GenRenderbuffers(1, &depthBuffer_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, colourBuffer_);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kFrameW, kFrameH);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kFrameW, kFrameH);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    GLenum status = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      SDL_SetError("frame buffer object incomplete (0x%x)", status);
      return false;
    }
    return true;
  }

  // Puts GL in a known state and the caches in step with it.
  void ResetState() {
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DITHER);
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glHint(GL_FOG_HINT, GL_NICEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    depthTest_ = false;
    depthWrite_ = false;
    glDisable(GL_BLEND);
    blend_ = LUNA_BLEND_OPAQUE;
    glDisable(GL_CULL_FACE);
    cull_ = 1;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    fill_ = 3;
    glDisable(GL_FOG);
    fog_ = false;
    fogKnown_ = false;
    glDisable(GL_TEXTURE_2D);
    boundTexture_ = 0;
    textureOn_ = false;
    glBindTexture(GL_TEXTURE_2D, 0);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    offsetU_ = offsetV_ = 0;
    mode_ = MODE_NONE;
    frameBound_ = false;
  }

  void BindFrame() {
    if (frameBound_) return;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glViewport(0, 0, kFrameW, kFrameH);
    frameBound_ = true;
  }

  void Begin2D() {
    BindFrame();
    if (mode_ != MODE_2D) {
      mode_ = MODE_2D;
      glMatrixMode(GL_PROJECTION);
      // Frame pixels with y down land on GL rows counted from the frame's top.
      glLoadIdentity();
      glOrtho(0, kFrameW, 0, kFrameH, -1, 1);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
    }
    SetTextureOffset(0, 0);
    SetDepth(false, false);
    SetFog(false);
    SetCull(1);
    SetPolygonMode(3);
  }

  void Draw2DVertices(GLenum primitive) { Draw2DVertices(primitive, verts2D_); }
  void Draw2DVertices(GLenum primitive, const std::vector<Vertex2D>& verts) {
    if (verts.empty()) return;
    const Vertex2D* v = verts.data();
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex2D), &v->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex2D), &v->u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex2D), v->rgba);
    glDrawArrays(primitive, 0, GLsizei(verts.size()));
  }

  // Four corners a quad, each corner sent once.
  void DrawQuadRun(const std::vector<Vertex2D>& verts) {
    const size_t quads = verts.size() / 4;
    if (!quads) return;
    while (quadIndices_.size() < quads * 6) {
      const uint16_t k = uint16_t(quadIndices_.size() / 6 * 4);
      for (uint16_t i : {0, 1, 2, 0, 2, 3}) quadIndices_.push_back(uint16_t(k + i));
    }
    const Vertex2D* v = verts.data();
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex2D), &v->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex2D), &v->u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex2D), v->rgba);
    glDrawRangeElements(GL_TRIANGLES, 0, GLuint(quads * 4 - 1), GLsizei(quads * 6), GL_UNSIGNED_SHORT,
                        quadIndices_.data());
  }

  void FlushQuads() {
    if (!waiting_) return;
    Begin2D();
    for (size_t i = 0; i < waiting_; ++i) {
      QuadRun& r = runs2D_[i];
      BindTexture(r.texture);
      SetBlend(r.blend);
      DrawQuadRun(r.vertices);
      r.vertices.clear();
      r.boxes.clear();
    }
    waiting_ = 0;
  }

  // Pixels a quad can light, widened past any rounding; everything when a
  // corner is not finite.
  static Box BoxOf(const Quad2D& q) {
    Box b;
    for (int i = 0; i < 4; ++i) {
      if (!std::isfinite(q.x[i]) || !std::isfinite(q.y[i])) return Box::Everything();
      b.x0 = std::min(b.x0, q.x[i]);
      b.x1 = std::max(b.x1, q.x[i]);
      b.y0 = std::min(b.y0, q.y[i]);
      b.y1 = std::max(b.y1, q.y[i]);
    }
    b.x0 = std::floor(b.x0) - 1;
    b.y0 = std::floor(b.y0) - 1;
    b.x1 = std::ceil(b.x1) + 1;
    b.y1 = std::ceil(b.y1) + 1;
    return b;
  }

  // True when a quad in box drawn with blend may go before the run.
  static bool DrawsBefore(const QuadRun& r, int32_t blend, const Box& box) {
    if (blend == LUNA_BLEND_ADD && r.blend == LUNA_BLEND_ADD) return true;
    if (!r.box.Meets(box)) return true;
    if (r.boxes.size() > kBoxChecks) return false;
    for (const Box& b : r.boxes)
      if (b.Meets(box)) return false;
    return true;
  }

  QuadRun* RunFor(GLuint texture, int32_t blend, const Box& box) {
    size_t i = waiting_;
    while (i > 0) {
      QuadRun& r = runs2D_[i - 1];
      if (r.texture == texture && r.blend == blend) break;
      if (!DrawsBefore(r, blend, box)) {
        i = 0;
        break;
      }
      --i;
    }
    if (i > 0 && runs2D_[i - 1].vertices.size() + 4 <= kRunVertices) return &runs2D_[i - 1];
    if (waiting_ == kMaxRuns || (i > 0 && i < waiting_)) FlushQuads();
    if (runs2D_.size() <= waiting_) runs2D_.resize(waiting_ + 1);
    QuadRun& r = runs2D_[waiting_++];
    r.texture = texture;
    r.blend = blend;
    r.box = Box();
    return &r;
  }

  // The GL name of a picture, uploaded when its texels changed; 0 when it
  // cannot be drawn. repeat: meshes wrap their pictures, 2D cells clamp.
  GLuint PrepareTexture(LunaTexture* t, bool repeat) {
    if (t->Empty() || t->width < 0 || t->height < 0) return 0;
    if (t->width > maxTextureSize_ || t->height > maxTextureSize_) return 0;
    if (t->texels.size() < size_t(t->width) * size_t(t->height)) return 0;
    GLuint name = t->backendId;
    auto it = name ? textures_.find(name) : textures_.end();
    if (it == textures_.end() || it->second.owner != t) {
      // New here, or a handle left by another backend.
      glGenTextures(1, &name);
      if (!name) return 0;
      it = textures_.emplace(name, TextureInfo{}).first;
      it->second.owner = t;
      t->backendId = name;
      t->dirty = true;
    }
    TextureInfo& info = it->second;
    const RenderState& rs = GetRenderState();
    GLint mag = rs.magFilter == 1 ? GL_NEAREST : GL_LINEAR;
    GLint min = rs.minFilter == 1 ? GL_NEAREST : GL_LINEAR;
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Waiting quads were placed with the picture as it is now.
    if (t->dirty || info.mag != mag || info.min != min || info.wrap != wrap) FlushQuads();
    BindTexture(name);
    if (t->dirty) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
      // A picture without alpha reads as opaque whatever its texels say.
      glTexImage2D(GL_TEXTURE_2D, 0, t->alpha ? GL_RGBA8 : GL_RGB8, t->width, t->height, 0, GL_BGRA,
                   GL_UNSIGNED_INT_8_8_8_8_REV, t->texels.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
      t->dirty = false;
    }
    if (info.mag != mag) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, info.mag = mag);
    if (info.min != min) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, info.min = min);
    if (info.wrap != wrap) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      info.wrap = wrap;
    }
    return name;
  }

  GLuint TriangleTexture(LunaMesh* mesh, size_t triangle) {
    if (triangle >= mesh->triangleMaterial.size()) return 0;
    uint32_t m = mesh->triangleMaterial[triangle];
    if (m >= mesh->materials.size()) return 0;
    LunaTexture* t = mesh->materials[m].texture;
    if (!t || t->Empty()) return 0;
    // Within one mesh a picture is prepared once, not per triangle.
    if (t == lastMeshTexture_) return lastMeshName_;
    lastMeshTexture_ = t;
    lastMeshName_ = PrepareTexture(t, true);
    return lastMeshName_;
  }

  void BindTexture(GLuint name) {
    if (name) {
      if (!textureOn_) {
        glEnable(GL_TEXTURE_2D);
        textureOn_ = true;
      }
      if (boundTexture_ != name) {
        glBindTexture(GL_TEXTURE_2D, name);
        boundTexture_ = name;
      }
    } else if (textureOn_) {
      glDisable(GL_TEXTURE_2D);
      textureOn_ = false;
    }
  }

  void SetDepth(bool test, bool write) {
    if (test != depthTest_) {
      test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
      depthTest_ = test;
    }
    if (write != depthWrite_) {
      glDepthMask(write ? GL_TRUE : GL_FALSE);
      depthWrite_ = write;
    }
  }

  static int32_t BlendOf(int32_t blend) {
    return blend == LUNA_BLEND_ALPHA || blend == LUNA_BLEND_ADD ? blend : LUNA_BLEND_OPAQUE;
  }

  void SetBlend(int32_t blend) {
    blend = BlendOf(blend);
    if (blend == blend_) return;
    if (blend == LUNA_BLEND_OPAQUE) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, blend == LUNA_BLEND_ALPHA ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
    }
    blend_ = blend;
  }

  // Direct3D's front faces wind clockwise on the screen; the frame's y-down
  // storage makes those counter-clockwise for GL.
  void SetCull(uint32_t mode) {
    if (mode != 2 && mode != 3) mode = 1;
    if (mode == cull_) return;
    if (mode == 1) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(mode == 2 ? GL_FRONT : GL_BACK);
    }
    cull_ = mode;
  }

  static bool SolidFill(uint32_t mode) { return mode != 1 && mode != 2; }

  void SetPolygonMode(uint32_t mode) {
    if (SolidFill(mode)) mode = 3;
    if (mode == fill_) return;
    glPolygonMode(GL_FRONT_AND_BACK, mode == 1 ? GL_POINT : mode == 2 ? GL_LINE : GL_FILL);
    fill_ = mode;
  }

  void SetFogRange(float start, float end, uint32_t colour) {
    if (fogKnown_ && start == fogStart_ && end == fogEnd_ && colour == fogColour_) return;
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, end);
    const float c[4] = {((colour >> 16) & 255) / 255.0f, ((colour >> 8) & 255) / 255.0f, (colour & 255) / 255.0f, 1.0f};
    glFogfv(GL_FOG_COLOR, c);
    fogKnown_ = true;
    fogStart_ = start;
    fogEnd_ = end;
    fogColour_ = colour;
  }

  // Each vertex's sides of the view volume it lies beyond, into codes: bits
  // for x < -w, x > w, y < -w, y > w, z < -w, z > w. A triangle or mesh all of
  // whose vertices share a bit cannot light a pixel. The clip coordinates are
  // worked out in double with a margin far wider than the renderer's own
  // rounding. Returns the bits every vertex shares.
  static uint32_t ViewCodes(const std::vector<LunaVertex>& vs, const float world[16], const RenderState& rs,
                            std::vector<uint8_t>* codes) {
    double m[16], t[16];
    auto mul = [](double out[16], const double* a, const float* b) {
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
          out[i * 4 + j] = a[i * 4] * b[j] + a[i * 4 + 1] * b[4 + j] + a[i * 4 + 2] * b[8 + j] +
                           a[i * 4 + 3] * b[12 + j];
    };
    for (int i = 0; i < 16; ++i) m[i] = world[i];
    mul(t, m, rs.view);
    mul(m, t, rs.projection);
    mul(t, m, kClipFix);
    codes->resize(vs.size());
    uint32_t shared = 63;
    for (size_t n = 0; n < vs.size(); ++n) {
      const LunaVertex& v = vs[n];
      const double c[4] = {
          v.x * t[0] + v.y * t[4] + v.z * t[8] + t[12],
          v.x * t[1] + v.y * t[5] + v.z * t[9] + t[13],
          v.x * t[2] + v.y * t[6] + v.z * t[10] + t[14],
          v.x * t[3] + v.y * t[7] + v.z * t[11] + t[15],
      };
      uint32_t bits = 0;
      for (int k = 0; k < 3; ++k) {
        const double margin = 1e-3 * (std::fabs(c[k]) + std::fabs(c[3]));
        if (c[k] < -c[3] - margin) bits |= 1u << (k * 2);
        if (c[k] > c[3] + margin) bits |= 2u << (k * 2);
      }
      (*codes)[n] = uint8_t(bits);
      shared &= bits;
    }
    return shared;
  }

  void SetFog(bool on) {
    if (on == fog_) return;
    on ? glEnable(GL_FOG) : glDisable(GL_FOG);
    fog_ = on;
  }

  void SetTextureOffset(float u, float v) {
    if (u == offsetU_ && v == offsetV_) return;
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    if (u != 0 || v != 0) glTranslatef(u, v, 0);
    glMatrixMode(GL_MODELVIEW);
    offsetU_ = u;
    offsetV_ = v;
  }

  GLProcs gl_;
  bool videoInit_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint frameBuffer_ = 0, colourBuffer_ = 0, depthBuffer_ = 0;
  GLint maxTextureSize_ = 0;
  bool bgraColours_ = false;
  std::unordered_map<GLuint, TextureInfo> textures_;

  // State caches.
  bool frameBound_ = false;
  Mode mode_ = MODE_NONE;
  float loadedProjection_[16] = {};
  bool depthTest_ = false, depthWrite_ = false;
  int32_t blend_ = LUNA_BLEND_OPAQUE;
  uint32_t cull_ = 1, fill_ = 3;
  bool fog_ = false;
  bool fogKnown_ = false;
  float fogStart_ = 0, fogEnd_ = 0;
  uint32_t fogColour_ = 0;
  bool textureOn_ = false;
  GLuint boundTexture_ = 0;
  float offsetU_ = 0, offsetV_ = 0;
  LunaTexture* lastMeshTexture_ = nullptr;
  GLuint lastMeshName_ = 0;

  // The waiting runs of quads, in drawing order: the first waiting_ of runs2D_.
  static constexpr size_t kRunVertices = 4 * 1024;
  static constexpr size_t kMaxRuns = 16;
  static constexpr size_t kBoxChecks = 64;
  std::vector<QuadRun> runs2D_;
  size_t waiting_ = 0;

  // Scratch arrays kept between calls.
  std::vector<Vertex2D> verts2D_;
  std::vector<uint8_t> meshColours_;
  std::vector<uint32_t> runIndices_;
  std::vector<uint8_t> viewCodes_;
  std::vector<uint16_t> quadIndices_;
  struct Run {
    size_t start, count;
    GLuint texture;
    uint32_t low, high;  // vertices the run names
  };
  std::vector<Run> runs_;
};

}  // namespace

std::unique_ptr<VideoBackend> MakeGLBackend() { return std::make_unique<GLBackend>(); }

}  // namespace kit
