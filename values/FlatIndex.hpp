// A hash index from keys to entries, for finding a store entry without a search
// of the ordered map. Open addressing with linear probing: one flat array, no
// allocation per entry. The caller supplies each key's hash.
#pragma once

#include "HugePages.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace ModEnvironment {

// Eight bytes at a time, each mixed in by a multiplication; the last step spreads
// the high bits into the low ones, which pick the slot.
inline std::uint64_t hashText(std::string_view text) {
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ text.size();
  const char* p = text.data();
  std::size_t n = text.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, p, 8);
    h = (h ^ chunk) * 0xbf58476d1ce4e5b9ULL;
  }
  if (n > 0) {
    std::uint64_t chunk = 0;
    for (std::size_t i = 0; i < n; ++i) chunk |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    h = (h ^ chunk) * 0xbf58476d1ce4e5b9ULL;
  }
  h ^= h >> 31;
  h *= 0x94d049bb133111ebULL;
  return h ^ (h >> 29);
}

template <class K, class T>
class FlatIndex {
 public:
  // The entry under key, nullptr when none.
  T* find(const K& key, std::uint64_t hash) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.entry == nullptr) return nullptr;
      if (s.hash == hash && s.key == key) return s.entry;
    }
  }
  // Adds an entry under a key, replacing the one it had. What the key refers to
  // must stay in place while the index holds it.
  void insert(const K& key, std::uint64_t hash, T* entry) {
    if ((used_ + 1) * 4 > slots_.size() * 3) grow();
    if (place(Slot{hash, key, entry})) ++used_;
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    K key{};
    T* entry = nullptr;
  };

  // Puts the slot in the first free place of its run, or over a slot of the same
  // key; true when it took a free place.
  bool place(const Slot& slot) {
    for (std::size_t i = slot.hash & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.entry == nullptr || (s.hash == slot.hash && s.key == slot.key)) {
        bool added = s.entry == nullptr;
        s = slot;
        return added;
      }
    }
  }
  void grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    std::size_t size = old.empty() ? 16 : old.size() * 2;
    slots_.reserve(size);
    HugePages::cover();  // before the new table is first touched
    slots_.resize(size);
    mask_ = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.entry != nullptr) place(s);
    }
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t used_ = 0;
};

}  // namespace ModEnvironment
