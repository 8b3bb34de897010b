// Bounded reading of a pack file, shared by the picture and sound readers.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

// Opens path (open's flags, O_RDONLY by default) only when it is a regular
// file, without waiting: opening a FIFO would wait for the other end for
// ever. The descriptor, blocking again, with its status in *st, or -1.
inline int OpenRegularFile(const char* path, struct stat* st, int flags = O_RDONLY) {
  const int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  const int status = fcntl(fd, F_GETFL);
  if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode) || status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

class PackFile {
 public:
  PackFile() = default;
  PackFile(const PackFile&) = delete;
  PackFile& operator=(const PackFile&) = delete;
  ~PackFile() {
    if (fd_ >= 0) close(fd_);
  }

  // Read at positions without a stream's buffer: a lookup reads a head or
  // two, a picture its data in one go.
  bool Open(const char* path) {
    struct stat st;
    fd_ = OpenRegularFile(path, &st);
    if (fd_ < 0) return false;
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
  // Up to bytes from the position on, fewer where the file ends.
  size_t Read(void* target, size_t bytes) {
    size_t done = 0;
    while (done < bytes) {
      const ssize_t n = pread(fd_, static_cast<char*>(target) + done, bytes - done, off_t(position_ + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += size_t(n);
    }
    position_ += done;
    return done;
  }
  bool Seek(uint64_t position) {
    if (position > uint64_t(INT64_MAX)) return false;
    position_ = position;
    return true;
  }

 private:
  int fd_ = -1;
  uint64_t position_ = 0;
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
