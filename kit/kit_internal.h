// Shared inner state of the kit: settings, device state and the backend
// interface that the two video backends implement. Not for game code.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/luna.h"

namespace kit {

struct Settings {
  std::string appName = "Luna";
  int32_t width = 640, height = 480;
  int32_t frameRate = 60;
  bool windowed = true;
  bool fullScreen32 = false, texture32 = false;
  bool cursorVisible = true;
  LunaMessageHook keyHook = nullptr;
  uint32_t modules = 7;
  // From the environment.
  bool nullVideo = false;  // VELKYRA_VIDEO=null
  bool nullAudio = false;  // VELKYRA_AUDIO=null
  bool fast = false;       // VELKYRA_FAST=1
  std::string home;        // VELKYRA_HOME or the executable's folder
  // Set by programs that read no joystick (replay playback) before the kit
  // starts: opening the joystick devices is most of a headless start.
  bool noJoysticks = false;
};
Settings& GetSettings();

struct Light {
  bool enabled = false;
  float colour[3] = {1, 1, 1};
  float direction[3] = {0, 0, 1};  // normalised
};

// Device state as the game sets it with Direct3D numbers, kept across frames.
struct RenderState {
  bool alphaBlendEnable = true;
  bool zEnable = false;
  bool zWrite = false;
  bool fogEnable = false;
  uint32_t cullMode = 1;                               // 1 none, 2 clockwise, 3 counter-clockwise
  uint32_t fillMode = 3;                               // 1 point, 2 wireframe, 3 solid
  uint32_t colorOp = 4, colorArg1 = 2, colorArg2 = 1;  // modulate texture x diffuse
  uint32_t alphaOp = 4, alphaArg1 = 2, alphaArg2 = 1;
  uint32_t magFilter = 2, minFilter = 2;  // 1 point, 2 linear
  int32_t blend = LUNA_BLEND_ALPHA;
  float fogStart = 0, fogEnd = 1;
  uint32_t fogColour = 0xFF000000;
  float ambient = 0;
  Light lights[8];
  // Set by LunaCamera::Apply: row-vector matrices (v' = v * M).
  float view[16];
  float projection[16];
  bool orthoCamera = false;
  bool in2D = false;
  int32_t blend2D = LUNA_BLEND_ALPHA;
};
RenderState& GetRenderState();

// One 2D quad in frame pixels: corners in the order top-left, top-right,
// bottom-right, bottom-left of the source cell; texture coordinates 0..1.
struct Quad2D {
  float x[4], y[4];
  float u[4], v[4];
  float z;
  uint32_t colour;
  int32_t blend;
};

class VideoBackend {
 public:
  virtual ~VideoBackend() = default;
  virtual bool IsNull() const = 0;
  // Creates the window and device (nothing for the null backend).
  virtual bool Open(const Settings& settings) = 0;
  virtual void Close() = 0;
  // Called once per frame by LunaBeginScene.
  virtual bool BeginFrame() = 0;
  virtual void Clear(uint32_t colour) = 0;
  virtual void ClearDepth(float depth) = 0;
  // texture null: untextured quads in their colour.
  virtual void DrawQuads(LunaTexture* texture, const Quad2D* quads, int32_t count) = 0;
  // A closed or open line strip in frame pixels.
  virtual void DrawLineStrip(const float* xy, int32_t points, uint32_t colour, int32_t blend) = 0;
  // One mesh of a model with its world matrix, under the applied camera,
  // lights and fog of GetRenderState().
  virtual void RenderMesh(LunaModel* model, LunaMesh* mesh, const float world[16]) = 0;
  // The last presented frame into the texture at (dx, dy).
  virtual void CopyFrameToTexture(LunaTexture* texture, int32_t dx, int32_t dy, const LunaRect& src) = 0;
  virtual void CopySurfaceToFrame(LunaSurface* surface, int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w,
                                  int32_t h) = 0;
  virtual void Present() = 0;
  // The last presented frame, ARGB rows top-down (all zero for the null backend).
  virtual std::vector<uint32_t> ReadFrame() = 0;
  virtual void ForgetTexture(LunaTexture* texture) = 0;
  virtual void ForgetSurface(LunaSurface* surface) = 0;
  virtual void ForgetMesh(LunaMesh* mesh) = 0;
};
VideoBackend& Video();
std::unique_ptr<VideoBackend> MakeNullBackend();
std::unique_ptr<VideoBackend> MakeGLBackend();

// Text: rasterises UTF-8 text with the font into a premultiplied-free ARGB
// image whose alpha is the glyph coverage and colour the given colour.
struct TextImage {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
};
bool OpenFont(LunaFont* font);
void CloseFont(LunaFont* font);
TextImage RasteriseText(LunaFont* font, const std::string& utf8, uint32_t colour, bool smooth);

// Sound thread.
void StartSound(const Settings& settings);
void StopSound();

// Window events (SDL) when a real window exists: feeds keys and focus.
void PumpPlatformEvents();
// Quit requested (Escape handled by the game, window closed, frame limit).
bool QuitRequested();

// Row-vector 4x4 matrix helpers (Direct3D conventions, left-handed).
void MatIdentity(float m[16]);
void MatMultiply(float out[16], const float a[16], const float b[16]);  // a then b
void MatPerspectiveFovLH(float out[16], float fovY, float aspect, float zn, float zf);
void MatOrthoLH(float out[16], float w, float h, float zn, float zf);
void MatLookAtLH(float out[16], const LunaVector3& eye, const LunaVector3& at, const LunaVector3& up);

}  // namespace kit

// The draw log: every draw call of the game, recorded while a test has
// turned it on with LunaEnableDrawLog (off by default). The current frame's
// calls are moved to the last-frame log by LunaPresent.
struct LunaDrawRecord {
  enum Op {
    DRAW,
    DRAW_ROTATED,
    DRAW_QUAD,
    FILL_RECT,
    CIRCLE,
    MODEL,
    CLEAR,
    CLEAR_DEPTH,
    COPY_FROM_TARGET,
    COPY_SURFACE,
    TEXT,
  } op;
  std::string picture;  // entry name of the texture, surface or model, or the text (UTF-8)
  LunaRect dst{0, 0, 0, 0};
  LunaRect src{0, 0, 0, 0};
  LunaVector2 corners[4]{};
  float z = 0;
  int32_t angle = 0;
  uint32_t colour = 0;
  int32_t blend = 0;
  float position[3]{};  // models: world position
  float world[16]{};    // models: world matrix
};
const std::vector<LunaDrawRecord>& LunaGetDrawLog();
const std::vector<LunaDrawRecord>& LunaGetLastFrameDrawLog();
void LunaClearDrawLog();
void LunaEnableDrawLog(bool on);
namespace kit {
bool DrawLogOn();
// The null backend with the draw log off: a draw call leaves no trace.
bool DrawsUnseen();
void LogDraw(const LunaDrawRecord& record);
// Pictures made while drawing is unseen get their texels when first needed:
// whatever reads or writes a picture's texels calls this first.
void MaterialiseTexels(LunaTexture* texture);
// Every picture's texels, for drawing that becomes seen.
void MaterialiseAllTexels();
// Called by the kit whenever it opens or closes a video backend.
void NoteVideoBackend();
}  // namespace kit

// The sound command log: every command the sound thread served, in order,
// while the null audio path runs (tests read it).
struct LunaSoundRecord {
  enum Op { LOAD, PLAY, STOP, VOLUME, RELEASE } op;
  std::string entry;
  int32_t value = 0;  // loop flag, volume percent, load result
  bool loaded = false;
};
std::vector<LunaSoundRecord> LunaGetSoundLog();
void LunaClearSoundLog();

// Test entry: starts the kit without LunaRun (settings from the
// environment), and shuts it down again.
bool LunaStartForTests();
void LunaShutdownForTests();
