// Hash indexes from keys to entries, for finding a store entry without a search
// of the ordered map. Open addressing with linear probing: one flat array, no
// allocation per entry. The caller supplies each key's hash.
#pragma once

#include "HugePages.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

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

// The slots of a table: a flat array of slots that are free while all their bits
// are zero (free() says so), each placed by the hash its where() gives. A large
// array lies on huge pages.
template <class Slot>
class Slots {
  static_assert(std::is_trivially_copyable_v<Slot>);

 public:
  Slots() = default;
  Slots(Slots&& other) noexcept { swap(other); }
  Slots& operator=(Slots&& other) noexcept {
    Slots gone(std::move(*this));
    swap(other);
    return *this;
  }
  ~Slots() { HugePages::release(slots_, size_ * sizeof(Slot)); }

  // The slot of the first entry that same accepts along the hash's run, nullptr
  // when a free slot comes first. same also compares the hashes.
  template <class Same>
  const Slot* find(std::uint64_t hash, Same same) const {
    if (size_ == 0) return nullptr;
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.free()) return nullptr;
      if (same(s)) return &s;
    }
  }
  // Puts the slot in the first free place of its run, or over the slot that same
  // accepts.
  template <class Same>
  void insert(const Slot& slot, Same same) {
    if ((used_ + 1) * 4 > size_ * 3) grow();
    if (place(slot, same)) ++used_;
  }

 private:
  void swap(Slots& other) noexcept {
    std::swap(slots_, other.slots_);
    std::swap(size_, other.size_);
    std::swap(mask_, other.mask_);
    std::swap(used_, other.used_);
  }
  template <class Same>
  bool place(const Slot& slot, Same same) {
    for (std::size_t i = slot.where() & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.free() || same(s)) {
        bool added = s.free();
        s = slot;
        return added;
      }
    }
  }
  void grow() {
    Slot* old = slots_;
    std::size_t oldSize = size_;
    size_ = oldSize == 0 ? 16 : oldSize * 2;
    HugePages::cover();  // a small table comes from the heap: marked before it is first touched
    slots_ = static_cast<Slot*>(HugePages::allocate(size_ * sizeof(Slot)));
    mask_ = size_ - 1;
    // The entries of the old table are all different.
    for (std::size_t i = 0; i < oldSize; ++i) {
      if (!old[i].free()) place(old[i], [](const Slot&) { return false; });
    }
    HugePages::release(old, oldSize * sizeof(Slot));
  }

  Slot* slots_ = nullptr;
  std::size_t size_ = 0;
  std::size_t mask_ = 0;
  std::size_t used_ = 0;
};

// Entries under keys held beside them.
template <class K, class T>
class FlatIndex {
 public:
  // The entry under key, nullptr when none.
  T* find(const K& key, std::uint64_t hash) const {
    const Slot* s = slots_.find(hash, [&](const Slot& at) { return at.hash == hash && at.key == key; });
    return s != nullptr ? s->entry : nullptr;
  }
  // Adds an entry under a key, replacing the one it had. What the key refers to
  // must stay in place while the index holds it.
  void insert(const K& key, std::uint64_t hash, T* entry) {
    slots_.insert(Slot{hash, key, entry}, [&](const Slot& at) { return at.hash == hash && at.key == key; });
  }

 private:
  struct Slot {
    std::uint64_t hash;
    K key;
    T* entry;
    std::uint64_t where() const { return hash; }
    bool free() const { return entry == nullptr; }
  };
  Slots<Slot> slots_;
};

// Entries numbered from 0 in a sequence, each with a key text that stays in
// place, read by indexText(). A slot is eight bytes, the low half of the hash
// and the entry's number, so that a large index stays small beside its entries;
// the hash bits beyond those that place a slot tell most other keys apart
// without reaching their entries.
template <class T>
class TextIndex {
 public:
  // The entry under text in entries, nullptr when none.
  template <class Entries>
  T* find(std::string_view text, std::uint64_t hash, const Entries& entries) const {
    auto low = static_cast<std::uint32_t>(hash);
    T* found = nullptr;
    slots_.find(low, [&](const Slot& at) {
      if (at.low != low) return false;
      T& e = entries[at.number - 1];
      if (e.indexText() != text) return false;
      found = &e;
      return true;
    });
    return found;
  }
  // Adds entry number under its text; no entry of the same text is in the index.
  void insert(std::uint64_t hash, std::uint32_t number) {
    slots_.insert(Slot{static_cast<std::uint32_t>(hash), number + 1}, [](const Slot&) { return false; });
  }

 private:
  struct Slot {
    std::uint32_t low;
    std::uint32_t number;  // the entry's number plus one, 0 when free
    std::uint64_t where() const { return low; }
    bool free() const { return number == 0; }
  };
  Slots<Slot> slots_;
};

}  // namespace ModEnvironment
