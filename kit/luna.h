// The game's platform layer: window, frame loop, input, pictures, fonts,
// camera and models, sound, hit tests. Two video backends sit behind it (SDL2 +
// OpenGL, or a null backend that only records draw calls); which one runs is
// decided once, at start, from the environment.
//
// Conventions every caller relies on:
// - Screen coordinates are pixels of the 640x480 frame, origin top left, y down.
// - A rectangle (left, top, right, bottom) spans the edges it names: it covers
//   the pixels x with left <= x < right and y with top <= y < bottom; the same
//   rule cuts source cells out of a picture (the cell (0,0,10,10) is 10x10
//   texels). Right and bottom are therefore exclusive, for destinations and
//   sources alike. A destination whose left lies right of its right draws the
//   cell mirrored left to right; top below bottom mirrors it top to bottom.
// - Colours are 0xAARRGGBB and modulate the picture.
// - Angles reach the kit in units of 65536 a turn; positive turns clockwise on
//   the screen (y down), as the game's negated world angles expect.
// - Blend modes: 0 opaque, 1 alpha, 2 additive.
// - Paths may use '\' or '/'; they resolve against the program folder. Path
//   bytes are Shift-JIS (code page 932) and are converted to UTF-8 first.
// - Every create operation returns an object, never null: a picture whose pack
//   entry is missing is empty and draws nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// ---------------------------------------------------------------- basic types

struct LunaRect {
  int32_t left, top, right, bottom;
};
// The Windows helper the drawing code is written with.
inline void SetRect(LunaRect* r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  r->left = left;
  r->top = top;
  r->right = right;
  r->bottom = bottom;
}

struct LunaVector2 {
  float x, y;
};

struct LunaVector3 {
  float x, y, z;
  void Set(float nx, float ny, float nz) {
    x = nx;
    y = ny;
    z = nz;
  }
};

// Closed outline; the hit tests read count points (a rectangle is passed as
// its four corners and the first corner again).
struct LunaPolygon {
  LunaVector2 points[16];
  int32_t count;
};
struct LunaCircle {
  float x, y, radius;
};

typedef void (*LunaProgress)(int32_t);
typedef void (*LunaMessageHook)(uint32_t wparam, uint32_t lparam);

enum {
  LUNA_BLEND_OPAQUE = 0,
  LUNA_BLEND_ALPHA = 1,
  LUNA_BLEND_ADD = 2,
};

enum {
  LUNA_SURFACE_BACKBUFFER = 0,
  LUNA_SURFACE_ARGB32 = 1,
};

enum {
  LUNA_FONT_TARGET_BACKBUFFER = 0,
  LUNA_FONT_TARGET_TEXTURE = 1,
};

enum {
  LUNA_LIGHTING_NONE = 0,           // unlit: picture times material colour
  LUNA_LIGHTING_VERTEX_COLOUR = 1,  // ambient + lights baked into vertex colours
};

enum {
  LUNA_FOG_NONE = 0,
  LUNA_FOG_LINEAR = 1,
};

// Window messages and virtual-key codes as the key hook receives them.
enum : uint32_t {
  LUNA_WM_KEYDOWN = 256,
};
enum : uint32_t {
  LUNA_VK_SPACE = 32,
  LUNA_VK_ESCAPE = 27,
  LUNA_VK_RETURN = 13,
  LUNA_VK_LEFT = 37,
  LUNA_VK_UP = 38,
  LUNA_VK_RIGHT = 39,
  LUNA_VK_DOWN = 40,
  // Letters are their upper-case ASCII codes ('Z' = 90).
};

// Direct3D 8 render-state and texture-stage numbers the game passes.
enum : uint32_t {
  D3DRS_ZENABLE = 7,
  D3DRS_FILLMODE = 8,
  D3DRS_ZWRITEENABLE = 14,
  D3DRS_CULLMODE = 22,
  D3DRS_ALPHABLENDENABLE = 27,
  D3DRS_FOGENABLE = 28,
};
enum : uint32_t {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
  D3DTSS_MAGFILTER = 16,
  D3DTSS_MINFILTER = 17,
};

// ---------------------------------------------------------------- objects

// Reference counted; Release drops one reference and frees at zero.
class LunaObject {
 public:
  virtual ~LunaObject() = default;
  void AddRef() { ++refs_; }
  void Release();

 private:
  int32_t refs_ = 1;
};

class LunaTexture : public LunaObject {
 public:
  int32_t Width() const { return width; }
  int32_t Height() const { return height; }
  bool Empty() const { return width == 0 || height == 0; }

  void Draw(const LunaRect* dst, float z, const LunaRect* src, uint32_t colour, int32_t blend);
  // Turned about the destination's centre by angle (65536 a turn).
  void DrawRotated(const LunaRect* dst, float z, const LunaRect* src, int32_t angle, uint32_t colour, int32_t blend);
  // corners: screen points for the source's top-left, top-right,
  // bottom-right and bottom-left.
  void DrawQuad(const LunaVector2 corners[4], float z, const LunaRect* src, uint32_t colour, int32_t blend);
  // Copies a rectangle of the last finished frame into the picture at (x, y).
  void CopyFromRenderTarget(int32_t x, int32_t y, const LunaRect* src);
  // Sets every texel to colour (0 = fully transparent).
  void Fill(uint32_t colour);
  // Makes the texel memory the drawing source again after CPU writes (fonts).
  void Upload();

  // ---- kit side
  int32_t width = 0, height = 0;
  std::string name;              // pack entry, for the draw log
  std::vector<uint32_t> texels;  // ARGB, rows top-down, width*height
  bool alpha = true;
  bool dirty = true;       // texels changed since the backend saw them
  uint32_t backendId = 0;  // backend's handle
  ~LunaTexture() override;
};

class LunaSurface : public LunaObject {
 public:
  void SetAsDepthBuffer();
  // Copies w x h texels from (sx, sy) of the surface to (dx, dy) of the frame.
  void CopyToRenderTarget(int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w, int32_t h);

  // ---- kit side
  int32_t width = 0, height = 0;
  std::string name;
  std::vector<uint32_t> texels;
  bool depth = false;
  uint32_t backendId = 0;
  ~LunaSurface() override;
};

class LunaFont : public LunaObject {
 public:
  int32_t Begin();  // 1 when the font can draw
  void SetTarget(int32_t target, LunaTexture* texture = nullptr);
  // Plain text (Shift-JIS bytes), '\n' starts a new line; no formatting.
  void DrawText(int32_t x, int32_t y, uint32_t colour, const char* text);
  // The same, antialiased.
  void DrawTextSmooth(int32_t x, int32_t y, uint32_t colour, const char* text);
  void End();

  // ---- kit side
  std::string face;
  int32_t height = 0;
  bool italic = false, bold = false;
  int32_t target = LUNA_FONT_TARGET_BACKBUFFER;
  LunaTexture* targetTexture = nullptr;
  void* handle = nullptr;  // TTF_Font*
  bool begun = false;
  ~LunaFont() override;
};

class LunaCamera : public LunaObject {
 public:
  // aspect 0 takes the viewport's (4:3).
  void SetPerspective(float fovDegrees, float nearZ, float farZ, float aspect);
  void SetOrtho(float width, float height, float nearZ, float farZ);
  void ResetTransform();
  // up null: +y.
  void LookAt(const LunaVector3* eye, const LunaVector3* target, const LunaVector3* up);
  void UpdateView();
  void Apply();

  // ---- kit side: row-vector matrices, left-handed, as Direct3D
  float projection[16];
  float view[16];
  LunaVector3 eye{0, 0, 0}, target{0, 0, 1}, up{0, 1, 0};
  bool ortho = false;
  LunaCamera();
};

struct LunaVertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
  uint32_t colour;  // ARGB; filled by BakeLighting
};

struct LunaMaterial {
  float diffuse[4] = {1, 1, 1, 1};
  float specular[4] = {0, 0, 0, 1};
  float emissive[4] = {0, 0, 0, 1};
  float power = 0;
  std::string textureFile;  // as a model file names it
  LunaTexture* texture = nullptr;
};

struct LunaMesh {
  std::vector<LunaVertex> vertices;
  std::vector<uint32_t> indices;  // triangle list
  std::vector<LunaMaterial> materials;
  std::vector<uint32_t> triangleMaterial;  // per triangle, index into materials
  int32_t lighting = LUNA_LIGHTING_NONE;
  int32_t fog = LUNA_FOG_NONE;
  float offsetU = 0, offsetV = 0;
  bool billboard = false;
  uint32_t backendId = 0;
  bool dirty = true;
};

class LunaModel : public LunaObject {
 public:
  // texture: stage 0 only; mesh -1 all meshes; material -1 all materials.
  void SetTexture(int32_t stage, LunaTexture* texture, int32_t mesh = -1, int32_t material = -1);
  void SetLightingMode(int32_t mode, int32_t mesh = -1);
  void SetMaterialColour(float r, float g, float b, float a, int32_t mesh = -1);
  void SetFogMode(int32_t mode, int32_t mesh = -1);
  void BakeLighting(int32_t mesh = -1);
  void BuildShader(int32_t mesh = -1);

  // Transform. Pitch, Heading and Roll turn about the model's own axes (so a
  // Roll then a Heading of half a turn mirrors the rolled model);
  // RotateX/Y/Z turn about the world axes through the model's position.
  // Scale applies first, the position last.
  void ResetTransform();
  void Pitch(int32_t angle);
  void Heading(int32_t angle);
  void Roll(int32_t angle);
  void RotateX(int32_t angle);
  void RotateY(int32_t angle);
  void RotateZ(int32_t angle);
  void SetScale(float x, float y, float z);
  void SetPosition(float x, float y, float z);
  void SetTextureOffsetU(float u, int32_t mesh = -1);
  void SetTextureOffsetV(float v, int32_t mesh = -1);
  void UpdateTransform(int32_t flags = 0);
  void Render();

  // ---- kit side
  std::vector<LunaMesh> meshes;
  float rotation[9];  // 3x3, row vectors
  float scale[3];
  float position[3];
  float world[16];   // built by UpdateTransform
  std::string name;  // for the draw log
  LunaModel();
  ~LunaModel() override;
};

class LunaSound : public LunaObject {
 public:
  ~LunaSound() override;
  // ---- kit side, touched by the sound thread only
  void* impl = nullptr;
  std::string pack, entry;
};

// ---------------------------------------------------------------- start-up

// The kit owns the process: it reads the environment, calls init (settings
// only), creates the window and devices, calls main once and shuts down when
// main returns. Returns the process exit status.
int LunaRun(void (*init)(), void (*main)());

void LunaSetAppName(const char* name);
void LunaSetScreenSize(int32_t width, int32_t height);
void LunaSetFrameRate(int32_t fps);
void LunaSetWindowed(int32_t windowed);
void LunaSetFullScreen32Bit();
void LunaSetTexture32Bit();
void LunaSetCursorVisible(int32_t visible);
void LunaAddMessageHook(uint32_t message, LunaMessageHook hook);
void LunaSetModules(uint32_t modules);
void LunaSetBootMessages(int32_t on);

// ---------------------------------------------------------------- loop

// Dispatches pending events (the key hook runs here), waits for the next
// frame time; 0 once the window is closing.
int32_t LunaMessagePump();
// Dispatches pending window events (the key hook runs here) without waiting
// or counting a frame: for waits that must still see Escape and a closing window.
void LunaPumpEvents();
// 1 once the program is to quit (window closed, quit requested, frame limit).
int32_t LunaQuitRequested();
void LunaRequestQuit();
int32_t LunaIsActive();
// Frames pumped so far (the scripted input and frame limit count these).
int64_t LunaFrameCount();

// The program folder, without a trailing separator.
const char* LunaGetProgramFolder();
// A game path ('\' separators, Shift-JIS) as a path of this system.
std::string LunaResolvePath(const char* path);
// Only a regular file opens, at once: a FIFO, device or folder gives null,
// as a missing or unwritable file does.
FILE* LunaOpenFile(const char* path, const char* mode);
// Creates one folder; 1 when it exists afterwards.
int32_t LunaCreateFolder(const char* path);
// File names (not paths) in folder whose names match the '*' pattern, sorted.
std::vector<std::string> LunaListFolder(const char* folder, const char* pattern);
// Writes data to path whole or not at all (temporary file, then rename).
bool LunaWriteFileAtomic(const char* path, const void* data, size_t size);
// Removes what saves cut short by a crash left in folder (the temporary files
// of LunaWriteFileAtomic and the comment editor's .NAME.tmp); the number
// removed. Only for the one instance running from the program folder.
int32_t LunaRemoveWriteLeftovers(const char* folder);
void LunaSleep(uint32_t milliseconds);
// The seed for the game's random generator at start-up: from the clock, or 0
// in scripted runs (VELKYRA_INPUT), which must give the same trace every time.
uint32_t LunaStartSeed();
uint64_t LunaMilliseconds();  // monotonic
void LunaLog(const char* format, ...);

// ---------------------------------------------------------------- input

struct LunaJoystickState {
  int32_t x, y;         // about +-65535
  uint8_t buttons[16];  // non-zero = pressed
};
void LunaUpdateInput();
int32_t LunaGetJoystickState(int32_t pad, LunaJoystickState* state);
// Like GetKeyState: bit 0x8000 set while the key is held.
int16_t LunaGetKeyState(uint32_t virtualKey);

// ---------------------------------------------------------------- frame

int32_t LunaBeginScene();
void LunaEndScene();
void LunaPresent();
// 0 when draw calls leave no trace (no video and no draw log): drawing that
// only makes pixels may then be skipped, what it changes besides must not.
int32_t LunaDrawingSeen();
void LunaClearScreen(uint32_t colour);
void LunaClearDepth(float depth);
void LunaSetRenderState(uint32_t state, uint32_t value);
void LunaSetTextureStageState(uint32_t stage, uint32_t type, uint32_t value);
void LunaSetFillMode(uint32_t mode);
void LunaSetBlendMode(int32_t blend);
void LunaBegin2D(int32_t blend);
void LunaFillRect(const LunaRect* rect, uint32_t colour);
// The fourth argument is unused; at most 64 segments are drawn.
void LunaDrawCircle(int32_t cx, int32_t cy, int32_t radius, int32_t unused, int32_t segments, uint32_t colour);
void LunaEnd2D();
void LunaSetFog(float start, float end, uint32_t colour);
void LunaSetAmbient(float level);
void LunaSetLightColour(int32_t light, float r, float g, float b);
void LunaSetLightDirection(int32_t light, const LunaVector3* direction);
void LunaEnableLight(int32_t light, int32_t on);
// Writes the last presented frame as an uncompressed 24-bit BMP; 1 on success.
int32_t LunaSaveScreenshot(const char* path);
// The last presented frame, ARGB, 640x480 rows top-down (empty with no pixels).
std::vector<uint32_t> LunaReadFrame();

// ---------------------------------------------------------------- pictures

LunaTexture* LunaCreateTextureFromPack(const char* pack, const char* entry, int32_t alpha,
                                       LunaProgress progress = nullptr);
LunaSurface* LunaCreateSurfaceFromPack(const char* pack, const char* entry, int32_t format,
                                       LunaProgress progress = nullptr);
LunaTexture* LunaCreateTexture(int32_t width, int32_t height, int32_t alpha);
LunaTexture* LunaCreateScreenTexture(int32_t width, int32_t height, LunaProgress progress = nullptr);
LunaSurface* LunaCreateDepthSurface(int32_t width, int32_t height, LunaProgress progress = nullptr);
LunaFont* LunaCreateFont(const char* face, int32_t height, int32_t italic, int32_t bold);
// Shift-JIS (CP932) to UTF-8; invalid bytes become U+FFFD.
std::string LunaSjisToUtf8(const char* text);
std::string LunaUtf8ToSjis(const char* text);

// ---------------------------------------------------------------- camera, models

LunaCamera* LunaCreateCamera();
LunaModel* LunaCreatePlaneXY(float width, float height, int32_t columns, int32_t rows, float textureScale,
                             LunaProgress progress = nullptr);
LunaModel* LunaCreatePlaneXZ(float width, float depth, int32_t columns, int32_t rows, float textureScale,
                             LunaProgress progress = nullptr);
LunaModel* LunaCreateSphere(float rx, float ry, float rz, int32_t slices, int32_t stacks);
LunaModel* LunaCreateBox(float sx, float sy, float sz);
// A square facing the camera whatever the model's turn.
LunaModel* LunaCreateBillboard(float width, float height);
// Terrain from the heights (red channel) of map: divisions x divisions
// meshes over width x depth, heights 0 to height, the picture repeated
// textureRepeat times across.
LunaModel* LunaCreateHeightField(LunaSurface* map, int32_t divisions, float width, float depth, float height,
                                 float textureRepeat);
// The pack that X models' texture names are looked up in.
void LunaSetModelTexturePack(const char* pack);
LunaModel* LunaCreateModelFromX(const char* path);

// ---------------------------------------------------------------- sound

LunaSound* LunaCreateSoundFromPack(const char* pack, const char* entry);
void LunaPlaySound(LunaSound* sound, int32_t loop);
void LunaStopSound(LunaSound* sound);
// percent 100 = full; attenuation (100 - percent)^2 hundredths of a decibel.
void LunaSetSoundVolume(LunaSound* sound, int32_t percent);
int32_t LunaIsSoundPlaying(LunaSound* sound);
void LunaReleaseSound(LunaSound* sound);
// Blocks until the sound thread has run every command posted so far.
void LunaWaitSound();

// ---------------------------------------------------------------- hit tests, angles

// Non-zero exactly when the shapes overlap (crossing edges, one inside the
// other, or touching).
int32_t LunaHitPolygonPolygon(const LunaPolygon* a, const LunaPolygon* b);
int32_t LunaHitCirclePolygon(const LunaCircle* circle, const LunaPolygon* polygon);

// trunc(radians * 10430.378) & 0xFFFF, in single precision.
int32_t LunaRadianToAngle(float radians);
// degrees * 65536 / 360 in 32-bit integers, truncated, not masked.
int32_t LunaDegreeToAngle(int32_t degrees);
