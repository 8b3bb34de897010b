// Where the heads of a pack lie, shared by the picture and sound readers: a
// pack's many entries cost one walk of its heads instead of one walk each.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/packs/pack_file.h"

class PackHeadIndex {
 public:
  using Heads = std::unordered_map<std::string, uint64_t>;  // name -> its first head's position
  static constexpr size_t kMaxHeads = 4096;  // far more than any pack of the game holds; a bigger one is walked

  enum class Found { kAt, kAbsent, kUnknown };

  // Looks name up in the index of pack, made on first use by walk(file,
  // &heads) from the open file positioned just after its magic; walk is false
  // when the pack holds more than kMaxHeads. An index is trusted only for the
  // very file it was made from, and the caller reads the head at *at again and
  // checks its name.
  template <class Walk>
  Found LookUp(PackFile& file, const char* pack, const std::string& name, uint64_t* at, Walk walk) {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = packs_.find(pack);
    if (it == packs_.end() || !(it->second.id == file.Id())) {
      Indexed index;
      index.id = file.Id();
      if (!walk(file, &index.heads)) return Found::kUnknown;
      if (packs_.size() >= kMaxPacks) packs_.clear();
      it = packs_.insert_or_assign(pack, std::move(index)).first;
    }
    const auto found = it->second.heads.find(name);
    if (found == it->second.heads.end()) return Found::kAbsent;
    *at = found->second;
    return Found::kAt;
  }

 private:
  static constexpr size_t kMaxPacks = 64;
  struct Indexed {
    PackFile::Identity id;
    Heads heads;
  };
  std::mutex lock_;
  std::unordered_map<std::string, Indexed> packs_;
};
