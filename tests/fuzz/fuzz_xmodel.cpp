// X models, text, binary and packed: the whole load path, our reader and
// the importer behind it, then a render of what loaded.
#include <vector>

#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartKit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::MemoryFile file;
  LunaModel* m = LunaCreateModelFromX(file.Fill(data, size));
  for (const LunaMesh& mesh : m->meshes)
    for (uint32_t i : mesh.indices)
      if (i >= mesh.vertices.size()) abort();
  m->UpdateTransform();
  m->Render();
  m->Release();
  LunaClearDrawLog();
  return 0;
}
