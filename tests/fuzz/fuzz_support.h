// Shared by the fuzz targets: the kit started headless in a folder of its
// own, and inputs handed to the readers as files (they take paths).
#pragma once

#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "kit/kit_internal.h"

namespace fuzz {

inline std::string& Folder() {
  static std::string folder;
  return folder;
}

// Headless kit, silent, unpaced, in a fresh folder without packs, which
// goes again when the run ends.
inline void StartKit() {
  setenv("VELKYRA_VIDEO", "null", 1);
  setenv("VELKYRA_AUDIO", "null", 1);
  setenv("VELKYRA_FAST", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  char folder[] = "/tmp/velkyra-fuzz-XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) abort();
  Folder() = folder;
  setenv("VELKYRA_HOME", folder, 1);
  atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
  });
  if (!LunaStartForTests()) abort();
  atexit(LunaShutdownForTests);  // the kit's threads end before the process
}

// An in-memory file holding the input, opened by path like any file.
class MemoryFile {
 public:
  MemoryFile() : fd_(memfd_create("fuzz-input", 0)) {
    if (fd_ < 0) abort();
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~MemoryFile() { close(fd_); }
  const char* Fill(const uint8_t* data, size_t size) {
    if (ftruncate(fd_, 0) != 0 || pwrite(fd_, data, size, 0) != ssize_t(size)) abort();
    return path_.c_str();
  }

 private:
  int fd_;
  std::string path_;
};

// Writes the input as a plain file of the current folder.
inline void WriteFile(const char* name, const uint8_t* data, size_t size) {
  FILE* f = fopen(name, "wb");
  if (!f) abort();
  if (size && fwrite(data, 1, size, f) != size) abort();
  fclose(f);
}

}  // namespace fuzz
