// Store keys: a variable name, or an element key whose index part is produced
// only when a comparison reaches it or the key is displayed, and the comparison
// of two keys character by character.
#pragma once

#include "Value.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ModEnvironment {

// A store key: a variable name, or an element key, the name followed directly by
// showValue of the index. The index part is produced only when a comparison
// reaches it or the key is displayed; a key is shared by the store and the log.
class Key {
 public:
  // Appends the display of an index value.
  using Display = void (*)(std::string& out, const Value& index);

  // Keys are made by plain and element only; the tag keeps the constructor theirs.
  class Made {
    friend class Key;
    Made() = default;
  };
  Key(Made, std::string name, std::optional<Value> index, Display display);

  // The key of a variable name; every call with one name yields the same key.
  static std::shared_ptr<Key> plain(std::string name);
  static std::shared_ptr<Key> element(std::string name, Value index, Display display = appendShowValue);

  // The character code at position i, or -1 past the end. Reaching the index
  // part produces it, which needs the index integer.
  int at(size_t i);
  // True while the index part has not been produced.
  bool pending() const { return index_.has_value() && !produced_; }
  // The whole key, producing the index part.
  const std::string& text();
  std::string_view name() const { return std::string_view(text_).substr(0, nameLength_); }
  // The index value of an element key, nullptr for a plain key.
  const Value* index() const { return index_ ? &*index_ : nullptr; }

 private:
  void produce();

  std::string text_;  // the name, then the index display once produced
  size_t nameLength_;
  std::optional<Value> index_;
  Display display_;
  bool produced_ = false;

  // The store entry this key was last found at: entries never move or go away,
  // so it stays valid for that store.
  friend class Store;
  std::uint64_t cachedStore_ = 0;
  void* cachedNode_ = nullptr;
};

using KeyRef = std::shared_ptr<Key>;

// Compares character by character; at each position the first key's character
// is produced before the second's. Negative, zero or positive.
int compareKeys(Key& sought, Key& stored);

// A key as a comparison sees it: a key, or the text of an entry made without one.
struct KeySide {
  Key* key;
  std::string_view text;  // when there is no key
  int at(size_t i) const {
    if (key != nullptr) return key->at(i);
    return i < text.size() ? static_cast<unsigned char>(text[i]) : -1;
  }
  bool pending() const { return key != nullptr && key->pending(); }
  std::string_view whole() const { return key != nullptr ? std::string_view(key->text()) : text; }
};
int compareKeys(const KeySide& sought, const KeySide& stored);

}  // namespace ModEnvironment
