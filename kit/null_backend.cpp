// The null video backend: no window and no device. Pictures count as drawn,
// the frame reads back black; the draw log is all that the frame leaves.
#include "kit/kit_internal.h"

namespace kit {
namespace {

class NullBackend : public VideoBackend {
 public:
  bool IsNull() const override { return true; }
  bool Open(const Settings&) override { return true; }
  void Close() override {}
  bool BeginFrame() override { return true; }
  void Clear(uint32_t) override {}
  void ClearDepth(float) override {}
  void DrawQuads(LunaTexture* t, const Quad2D*, int32_t) override {
    if (t) t->dirty = false;
  }
  void DrawLineStrip(const float*, int32_t, uint32_t, int32_t) override {}
  void RenderMesh(LunaModel*, LunaMesh*, const float*) override {}
  void CopyFrameToTexture(LunaTexture*, int32_t, int32_t, const LunaRect&) override {}
  void CopySurfaceToFrame(LunaSurface*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
  void Present() override {}
  std::vector<uint32_t> ReadFrame() override { return std::vector<uint32_t>(640 * 480, 0xFF000000u); }
  void ForgetTexture(LunaTexture*) override {}
  void ForgetSurface(LunaSurface*) override {}
  void ForgetMesh(LunaMesh*) override {}
};

}  // namespace

std::unique_ptr<VideoBackend> MakeNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace kit
