// Every allocation through operator new is counted, so that a test can see
// the most a load held at once (the readers, the importer and the standard
// containers all allocate through it). It replaces the program's operator
// new and delete: include it from one file of a test program only.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace counted {

inline std::atomic<size_t> gLive{0}, gPeak{0};
// Requests above this fail, as they would on a machine out of memory.
inline std::atomic<size_t> gFailAbove{SIZE_MAX};
constexpr size_t kHead = 16;  // keeps the block's size, and malloc's alignment

inline void* Allocate(size_t size) {
  if (size > gFailAbove.load()) throw std::bad_alloc();
  void* p = std::malloc(size + kHead);
  if (!p) throw std::bad_alloc();
  *static_cast<size_t*>(p) = size;
  const size_t now = gLive.fetch_add(size) + size;
  size_t peak = gPeak.load();
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(p) + kHead;
}

inline void Free(void* p) {
  if (!p) return;
  char* block = static_cast<char*>(p) - kHead;
  gLive.fetch_sub(*reinterpret_cast<size_t*>(block));
  std::free(block);
}

// What one load cost: the most memory it held at once beyond what was held
// before, and its time.
struct Cost {
  size_t peak = 0;
  double seconds = 0;
};

template <class F>
Cost Measure(F load) {
  const size_t before = gLive.load();
  gPeak.store(before);
  const auto start = std::chrono::steady_clock::now();
  load();
  return {gPeak.load() - before, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

}  // namespace counted

void* operator new(size_t size) { return counted::Allocate(size); }
void* operator new[](size_t size) { return counted::Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return counted::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return counted::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { counted::Free(p); }
void operator delete[](void* p) noexcept { counted::Free(p); }
void operator delete(void* p, size_t) noexcept { counted::Free(p); }
void operator delete[](void* p, size_t) noexcept { counted::Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { counted::Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { counted::Free(p); }
