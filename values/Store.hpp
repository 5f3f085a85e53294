// The variable store: an ordered map from keys to values whose key comparison
// asks for characters one at a time, and whose changes wait for the next
// consultation when performing them early could be told apart.
#pragma once

#include "Value.hpp"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ModEnvironment {

// A store key: a variable name, or an element key, the name followed directly by
// showValue of the index. The index part is produced only when a comparison
// reaches it or the key is displayed; a key is shared by the store and the log.
class Key {
 public:
  // Appends the display of an index value.
  using Display = void (*)(std::string& out, const Value& index);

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
  Key(std::string name, std::optional<Value> index, Display display);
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

class Store {
 public:
  Store() = default;
  Store(Store&& other) noexcept;
  Store& operator=(Store&& other) noexcept;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store();

  // Records the change of the entry under key to value (a pending store change).
  void change(const KeyRef& key, const Value& value) {
    // The common case: a known key whose entry is remembered, nothing pending.
    if (pending_.empty() && pendingNodes_.empty() && !key->pending()) {
      if (Node* n = cached(*key)) {
        copyValue(n->value, value);
        return;
      }
    }
    record(key, value);
  }
  // A consultation and lookup: the value under key after the pending changes,
  // nullptr when absent.
  const Value* lookup(Key& key) {
    // The common case, a known key at the entry it was found at before.
    if (pending_.empty() && pendingNodes_.empty() && !key.pending()) {
      if (Node* n = cached(key)) return &n->value;
    }
    return search(key);
  }
  // The same for a key known by its whole text, where that needs no search of the
  // ordered map; answered false when it does (and nothing was done).
  const Value* lookupText(std::string_view text, bool& answered);
  // Replaces the value under a key known by its text when that needs no search
  // and the entry exists; false otherwise (and nothing was done).
  bool replaceText(std::string_view text, const Value& value);
  // A store consultation: performs every pending change, oldest first.
  void consult();
  // Inserts or replaces at once (the map operation itself).
  void update(KeyRef key, Value value);
  // The value under key, nullptr when absent; the map operation itself.
  const Value* locate(Key& key) const;

  bool empty() const { return root_ == nullptr && pending_.empty(); }

  // Visits the entries in key order (call consult first for the current state).
  template <class F>
  void forEach(F visit) const {
    std::vector<const Node*> path;
    const Node* n = root_;
    while (n != nullptr || !path.empty()) {
      while (n != nullptr) {
        path.push_back(n);
        n = n->left;
      }
      n = path.back();
      path.pop_back();
      visit(*n->key, n->value);
      n = n->right;
    }
  }

 private:
  struct Node {
    KeyRef key;
    Value value;
    Node* left = nullptr;
    Node* right = nullptr;
    int height = 1;
  };
  static Node* insert(Node* n, KeyRef& key, Value& value, bool& added, Node*& at);
  static void destroy(Node* n);
  bool hasPendingKeys();
  // True when no change is pending and no stored key has a pending index part:
  // then comparisons have no effect, and a cached entry or the index by text is
  // as good as a search.
  bool quiet() { return pending_.empty() && !hasPendingKeys(); }
  Node* insertNode(KeyRef key, Value value);
  void record(const KeyRef& key, const Value& value);
  const Value* search(Key& key);
  Node* locateNode(Key& key) const;
  Node* cached(const Key& key) const {
    return key.cachedStore_ == id_ ? static_cast<Node*>(key.cachedNode_) : nullptr;
  }
  void remember(Key& key, Node* n) const {
    key.cachedStore_ = id_;
    key.cachedNode_ = n;
  }

  std::uint64_t id_ = nextId();
  static std::uint64_t nextId();
  Node* root_ = nullptr;
  std::deque<std::pair<KeyRef, Value>> pending_;
  // Every stored key whose text is produced, by that text (the text belongs to
  // the key in the entry, which never changes once produced).
  std::unordered_map<std::string_view, Node*> index_;
  std::vector<Node*> pendingNodes_;  // entries whose key's index part is pending, not in index_ yet
};

}  // namespace ModEnvironment
