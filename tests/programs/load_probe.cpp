// Loads one thing through the kit as the game does and reports what came of
// it, so that a test can read the process's own peak resident memory.
//
//   load_probe model FILE              meshes and triangles of the X model
//   load_probe effects                 se.dat of VELKYRA_HOME, every voice; how many loaded
//   load_probe picture PACK ENTRY...   texture or surface (ENTRY:s) per entry, seen; which are empty
//
// The last line is "peak KB" with the process's high-water mark of resident memory.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/audio.h"
#include "core/datafiles.h"
#include "kit/kit_internal.h"

namespace {

long PeakKb() {
  FILE* f = fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (fgets(line, sizeof line, f))
    if (strncmp(line, "VmHWM:", 6) == 0) kb = atol(line + 6);
  fclose(f);
  return kb;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !LunaStartForTests()) return 2;
  const std::string what = argv[1];
  if (what == "model" && argc == 3) {
    LunaModel* m = LunaCreateModelFromX(argv[2]);
    size_t triangles = 0;
    // What was built, to compare two builds' loads of one file.
    uint64_t hash = 1469598103934665603u;
    auto mix = [&](const void* p, size_t n) {
      for (size_t i = 0; i < n; ++i) hash = (hash ^ static_cast<const uint8_t*>(p)[i]) * 1099511628211u;
    };
    for (const LunaMesh& mesh : m->meshes) {
      triangles += mesh.indices.size() / 3;
      mix(mesh.vertices.data(), mesh.vertices.size() * sizeof(LunaVertex));
      mix(mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t));
      for (const LunaMaterial& mat : mesh.materials) mix(mat.textureFile.data(), mat.textureFile.size());
    }
    printf("meshes %zu triangles %zu hash %016llx\n", m->meshes.size(), triangles, (unsigned long long)hash);
    m->Release();
  } else if (what == "effects") {
    gConfig.soundOff = 0;
    LoadSoundEffects();
    LunaWaitSound();
    int voices = 0, loaded = 0;
    for (const SoundEffectSlot& slot : gSoundEffects)
      for (LunaSound* v : slot.voices) {
        if (!v) break;
        ++voices;
        // A voice that loaded plays; one that did not stays silent.
        LunaPlaySound(v, 1);
        LunaWaitSound();
        loaded += LunaIsSoundPlaying(v);
        LunaStopSound(v);
      }
    LunaWaitSound();
    printf("voices %d loaded %d\n", voices, loaded);
    ReleaseSoundEffects();
    LunaWaitSound();
  } else if (what == "picture" && argc >= 4) {
    // Seen drawing reads every picture's texels at once.
    LunaEnableDrawLog(true);
    std::vector<LunaObject*> kept;
    for (int i = 3; i < argc; ++i) {
      std::string entry = argv[i];
      const bool surface = entry.size() > 2 && entry.compare(entry.size() - 2, 2, ":s") == 0;
      if (surface) entry.resize(entry.size() - 2);
      bool empty;
      if (surface) {
        LunaSurface* s = LunaCreateSurfaceFromPack(argv[2], entry.c_str(), LUNA_SURFACE_ARGB32);
        empty = s->texels.empty();
        kept.push_back(s);
      } else {
        LunaTexture* t = LunaCreateTextureFromPack(argv[2], entry.c_str(), 1);
        empty = t->Empty() || t->texels.empty();
        kept.push_back(t);
      }
      printf("%s %s\n", entry.c_str(), empty ? "empty" : "loaded");
    }
    for (LunaObject* o : kept) o->Release();
    LunaEnableDrawLog(false);
  } else {
    return 2;
  }
  printf("peak KB %ld\n", PeakKb());
  fflush(stdout);
  LunaShutdownForTests();
  return 0;
}
