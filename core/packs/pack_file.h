// Bounded reading of a pack file, shared by the picture and sound readers.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

class PackFile {
 public:
  PackFile() = default;
  PackFile(const PackFile&) = delete;
  PackFile& operator=(const PackFile&) = delete;
  ~PackFile() {
    if (file_) std::fclose(file_);
  }

  bool Open(const char* path) {
    file_ = std::fopen(path, "rb");
    if (!file_) return false;
    struct stat st;
    if (fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size_ = uint64_t(st.st_size);
    identity_ = {uint64_t(st.st_dev), uint64_t(st.st_ino), size_,
                 int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                 int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
    return true;
  }
  // Which file this is, as far as the file system tells: a file replaced or
  // written since has another.
  struct Identity {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modified = 0, changed = 0;
    bool operator==(const Identity&) const = default;
  };
  const Identity& Id() const { return identity_; }
  uint64_t Size() const { return size_; }
  size_t Read(void* target, size_t bytes) { return bytes ? std::fread(target, 1, bytes, file_) : 0; }
  bool Seek(uint64_t position) { return fseeko(file_, off_t(position), SEEK_SET) == 0; }

 private:
  FILE* file_ = nullptr;
  uint64_t size_ = 0;
  Identity identity_;
};

// A name field of fieldSize bytes holds the name up to its first zero, or all
// fieldSize bytes when it has none.
inline bool PackNameEquals(const char* field, size_t fieldSize, const char* name, size_t nameLength) {
  if (nameLength > fieldSize) return false;
  size_t stored = 0;
  while (stored < fieldSize && field[stored] != '\0') ++stored;
  return stored == nameLength && std::memcmp(field, name, nameLength) == 0;
}
