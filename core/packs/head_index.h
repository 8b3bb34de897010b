// Where the heads of a pack lie, shared by the picture and sound readers: a
// pack's many entries cost one walk of its heads instead of one walk each.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/packs/pack_file.h"

class PackHeadIndex {
 public:
  // 16 bytes a head while a walk lasts, 32 MB at most; a pack with more heads
  // than that, after its repeated names are merged, is indexed up to there.
  static constexpr size_t kMaxHeads = size_t(1) << 21;

  static uint64_t HashName(const char* name, size_t length) {
    uint64_t h = 14695981039346656037u;  // FNV-1a
    for (size_t i = 0; i < length; ++i) h = (h ^ uint8_t(name[i])) * 1099511628211u;
    return h;
  }

  // What a walk makes: for each name's hash the first head that has it. Only
  // hashes are kept, so the caller reads the head again and checks its name.
  class Heads {
   public:
    // expected: at most this many heads, the pack's size tells.
    Heads(size_t expected, size_t maxHeads) : max_(maxHeads) { slots_.reserve(std::min(expected, maxHeads)); }
    // Adds the head at position, the walk going forwards; false when the index
    // is full, the heads from position on left out of it.
    bool Add(const char* name, size_t length, uint64_t position) {
      if (slots_.size() >= max_) {
        Merge();
        if (slots_.size() > max_ / 2) {
          partial_ = true;
          restAt_ = position;
          return false;
        }
      }
      const uint64_t hash = HashName(name, length);
      // A run of one name (empty heads, say) keeps its first head only.
      if (!slots_.empty() && slots_.back().first == hash) return true;
      slots_.push_back({hash, position});
      return true;
    }
    void Finish() {
      Merge();
      // Mostly repeated names: the room they took is given back.
      if (slots_.size() < slots_.capacity() / 2) slots_.shrink_to_fit();
    }
    // The first head whose name hashes as name's; 0 when none is indexed.
    uint64_t Find(const std::string& name) const {
      const uint64_t h = HashName(name.data(), name.size());
      auto it = std::lower_bound(slots_.begin(), slots_.end(), h,
                                 [](const std::pair<uint64_t, uint64_t>& s, uint64_t key) { return s.first < key; });
      return it != slots_.end() && it->first == h ? it->second : 0;
    }
    bool Partial() const { return partial_; }
    uint64_t RestAt() const { return restAt_; }

   private:
    // Sorted by hash, the earliest head of each hash kept.
    void Merge() {
      std::sort(slots_.begin(), slots_.end());
      slots_.erase(std::unique(slots_.begin(), slots_.end(),
                               [](const std::pair<uint64_t, uint64_t>& a, const std::pair<uint64_t, uint64_t>& b) {
                                 return a.first == b.first;
                               }),
                   slots_.end());
    }
    std::vector<std::pair<uint64_t, uint64_t>> slots_;  // hash, position
    size_t max_;
    bool partial_ = false;
    uint64_t restAt_ = 0;
  };

  // kAt: *at is where the first head of a name hashing as name's lies.
  // kBeyond: no head before *at has name; the heads from there on are not
  // indexed. kAbsent: no head has name. kUnknown: no memory for an index.
  enum class Found { kAt, kAbsent, kBeyond, kUnknown };

  explicit PackHeadIndex(size_t maxHeads = kMaxHeads) : maxHeads_(maxHeads) {}

  // Looks name up in the index of pack, made on first use by walk(file,
  // &heads), which reads every head from just after the magic and stops
  // when heads.Add refuses one; headBytes, a head's size, sizes the index
  // beforehand. An index is trusted only for the very file it was made from.
  template <class Walk>
  Found LookUp(PackFile& file, const char* pack, const std::string& name, size_t headBytes, uint64_t* at, Walk walk) {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = packs_.find(pack);
    if (it == packs_.end() || !(it->second.id == file.Id())) {
      try {
        Indexed index{file.Id(), Heads(size_t(file.Size() / headBytes) + 1, maxHeads_)};
        walk(file, &index.heads);
        index.heads.Finish();
        if (packs_.size() >= kMaxPacks) packs_.clear();
        it = packs_.insert_or_assign(pack, std::move(index)).first;
      } catch (const std::bad_alloc&) {
        packs_.erase(pack);
        return Found::kUnknown;
      }
    }
    const Heads& heads = it->second.heads;
    if (const uint64_t found = heads.Find(name)) {
      *at = found;
      return Found::kAt;
    }
    if (!heads.Partial()) return Found::kAbsent;
    *at = heads.RestAt();
    return Found::kBeyond;
  }

 private:
  static constexpr size_t kMaxPacks = 64;
  struct Indexed {
    PackFile::Identity id;
    Heads heads;
  };
  size_t maxHeads_;
  std::mutex lock_;
  std::unordered_map<std::string, Indexed> packs_;
};

// Reads a pack's heads in order through one buffer: a walk over a million
// heads costs a few hundred reads, not a million.
class PackHeadReader {
 public:
  explicit PackHeadReader(PackFile& file) : file_(file), buffer_(kBufferBytes) {}
  // The bytes at position, false where the file ends first.
  bool ReadAt(uint64_t position, void* target, size_t bytes) {
    if (position < start_ || position - start_ + bytes > filled_) {
      if (!file_.Seek(position)) return false;
      start_ = position;
      filled_ = file_.Read(buffer_.data(), buffer_.size());
      if (bytes > filled_) return false;
    }
    std::memcpy(target, buffer_.data() + (position - start_), bytes);
    return true;
  }

 private:
  static constexpr size_t kBufferBytes = 64 * 1024;
  PackFile& file_;
  std::vector<uint8_t> buffer_;
  uint64_t start_ = 0;
  size_t filled_ = 0;
};
