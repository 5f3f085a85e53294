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
  // An entry. One made by its text alone has no key: it holds a short text
  // itself, beside its value, so that a lookup that reaches it finds both in
  // one place; a longer text is held by the caller and stays in place.
  struct Entry {
    static constexpr std::size_t kInline = 32;
    Entry(std::uint32_t n, Key* k, Value v) : key(k), number(n), value(std::move(v)) {}
    // A text longer than kInline must stay in place.
    Entry(std::uint32_t n, std::string_view t, Value v)
        : length(static_cast<std::uint32_t>(t.size())), number(n), value(std::move(v)) {
      if (t.size() <= kInline) {
        std::memcpy(inlineText, t.data(), t.size());
      } else {
        chars = t.data();
      }
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    Key* key = nullptr;        // held by the map; nullptr for an entry made by its text
    std::uint32_t length = 0;  // of the text of an entry without a key
    std::uint32_t number;      // its place in the order made
    std::uint8_t height = 1;
    bool linked = false;  // in the order
    union {
      const char* chars;             // a text longer than kInline
      char inlineText[kInline] = {};  // a shorter one
    };
    Value value;
    Entry* left = nullptr;
    Entry* right = nullptr;

    bool pending() const { return key != nullptr && key->pending(); }
    // The key text, produced.
    std::string_view text() const {
      if (key != nullptr) return key->text();
      return {length <= kInline ? inlineText : chars, length};
    }
    // The key text of an entry in an index by text, whose key is produced.
    std::string_view indexText() const { return text(); }
    // The entry's key as comparisons see it.
    KeySide side() const { return key != nullptr ? KeySide{key, {}} : KeySide{nullptr, text()}; }
  };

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
        n = n->left;
      }
      n = path.back();
      path.pop_back();
      visit(n->text(), n->value);
      n = n->right;
    }
  }

 private:
  static Entry* link(Entry* n, Entry* fresh, Entry*& at);
  void checkRoom() const;
  void clear();

  mutable Chunks<Entry> entries_;  // every entry, in the order made; they never move
  std::vector<KeyRef> keys_;  // the keys of the entries that have one, in the order made
  mutable Entry* root_ = nullptr;
  mutable std::size_t linked_ = 0;  // the entries before this one are all linked
};

}  // namespace ModEnvironment
