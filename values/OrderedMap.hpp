// An ordered map from keys to values whose key comparison asks for characters
// one at a time, so that a key's index part is produced only when a comparison
// reaches it. Its entries are kept in the order made and never move; an entry
// may be made without being linked into the order, and is linked, in the order
// made, before the next insertion, search or visit needs the order.
#pragma once

#include "Chunks.hpp"
#include "Key.hpp"
#include "Value.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace ModEnvironment {

class OrderedMap {
 public:
  // An entry, one cache line. One made by its text alone has no key: it holds a
  // short text itself, beside its value, so that a lookup that reaches it finds
  // both in one place; a longer text is held by the caller and stays in place.
  struct alignas(64) Entry {
    static constexpr std::size_t kInline = 32;
    Entry(std::uint32_t n, Key* k, Value v) : value(std::move(v)), number(n), kind(kKeyed), key(k) {}
    // A text longer than kInline must stay in place.
    Entry(std::uint32_t n, std::string_view t, Value v) : value(std::move(v)), number(n) {
      if (t.size() <= kInline) {
        kind = static_cast<std::uint8_t>(t.size());
        std::memcpy(inlineText, t.data(), t.size());
      } else {
        kind = kOutside;
        outside = {t.data(), t.size()};
      }
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    Value value;
    // The children in the order, by reference: half a pointer, which leaves room for the text.
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    std::uint32_t number;  // its place in the order made
    // The length of an inline text, or which of the others the entry holds.
    static constexpr std::uint8_t kKeyed = 0xff, kOutside = 0xfe;
    std::uint8_t kind;
    std::uint8_t height = 1;
    struct Outside {
      const char* chars;
      std::size_t size;
    };
    union {
      Key* key;         // held by the map, for an entry made with a key
      Outside outside;  // a text longer than kInline
      char inlineText[kInline] = {};  // a shorter one
    };

    bool keyed() const { return kind == kKeyed; }
    bool pending() const { return keyed() && key->pending(); }
    // The key text, produced.
    std::string_view text() const {
      if (kind <= kInline) return {inlineText, kind};
      if (kind == kOutside) return {outside.chars, outside.size};
      return key->text();
    }
    // The key text of an entry in an index by text, whose key is produced.
    std::string_view indexText() const { return text(); }
    // The entry's key as comparisons see it.
    KeySide side() const { return keyed() ? KeySide{key, {}} : KeySide{nullptr, text()}; }
  };
  static_assert(sizeof(Entry) == 64);

  OrderedMap() = default;
  OrderedMap(OrderedMap&& other) noexcept { *this = std::move(other); }
  OrderedMap& operator=(OrderedMap&& other) noexcept;
  OrderedMap(const OrderedMap&) = delete;
  OrderedMap& operator=(const OrderedMap&) = delete;
  ~OrderedMap() { clear(); }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // Every entry, by its number.
  const Chunks<Entry>& entries() const { return entries_; }
  // An entry by reference: its number plus one, 0 for none; half a pointer.
  static std::uint32_t refOf(const Entry* n) { return n == nullptr ? 0 : n->number + 1; }
  static Entry* entryOf(const Chunks<Entry>& entries, std::uint32_t ref) {
    return ref == 0 ? nullptr : &entries[ref - 1];
  }

  // A new entry at the end, left out of the order.
  Entry* make(std::string_view text, const Value& value) {
    checkRoom();
    return &entries_.emplace_back(static_cast<std::uint32_t>(entries_.size()), text, value);
  }
  Entry* make(KeyRef key, const Value& value) {
    checkRoom();
    keys_.push_back(std::move(key));
    return &entries_.emplace_back(static_cast<std::uint32_t>(entries_.size()), keys_.back().get(), value);
  }
  // Inserts value under key after linking the entries left out: into a new
  // entry (made true), or into the entry whose key is equal, which keeps its key.
  Entry* insert(KeyRef key, const Value& value, bool& made);
  // The entry under key, nullptr when none; links the entries left out first.
  Entry* find(Key& key) const;
  // Links the entries left out of the order, in the order they were made: the
  // map comes out as if each had been inserted when made.
  void linkAll() const;

  // Visits the entries in key order, as (key text, value), producing the keys.
  template <class F>
  void forEach(F visit) const {
    linkAll();
    std::vector<const Entry*> path;
    const Entry* n = root_;
    while (n != nullptr || !path.empty()) {
      while (n != nullptr) {
        path.push_back(n);
        n = at(n->left);
      }
      n = path.back();
      path.pop_back();
      visit(n->text(), n->value);
      n = at(n->right);
    }
  }

 private:
  Entry* at(std::uint32_t child) const { return entryOf(entries_, child); }
  int height(std::uint32_t child) const { return child == 0 ? 0 : at(child)->height; }
  void fix(Entry* n) const;
  Entry* rotateRight(Entry* n) const;
  Entry* rotateLeft(Entry* n) const;
  Entry* rebalance(Entry* n) const;
  Entry* link(Entry* n, Entry* fresh, Entry*& found) const;
  void checkRoom() const;
  void clear();

  mutable Chunks<Entry> entries_;  // every entry, in the order made; they never move
  std::vector<KeyRef> keys_;  // the keys of the entries that have one, in the order made
  mutable Entry* root_ = nullptr;
  mutable std::size_t linked_ = 0;  // the entries before this one are all linked
};

}  // namespace ModEnvironment
