// The variable store: an ordered map from keys to values whose key comparison
// asks for characters one at a time, and whose changes wait for the next
// consultation when performing them early could be told apart. While nothing
// waits, an entry is found by its text, in the index by text or its name's
// table by index, without the comparisons of a search.
#pragma once

#include "ElementTables.hpp"
#include "FirstCharacters.hpp"
#include "FlatIndex.hpp"
#include "Key.hpp"
#include "OrderedMap.hpp"
#include "PendingNames.hpp"
#include "TextBlocks.hpp"
#include "Value.hpp"

#include <climits>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

namespace ModEnvironment {

class Store {
 public:
  Store() = default;
  Store(Store&& other) noexcept;
  Store& operator=(Store&& other) noexcept;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Records the change of the entry under key to value (a pending store change).
  void change(const KeyRef& key, const Value& value) {
    // The common case: a known key whose entry is remembered, nothing pending.
    if (Node* n = remembered(*key)) {
      copyValue(n->value, value);
      return;
    }
    record(key, value);
  }
  // A consultation and lookup: the value under key after the pending changes,
  // nullptr when absent.
  const Value* lookup(Key& key) {
    if (Node* n = remembered(key)) return &n->value;
    return search(key);
  }
  // The same for a key known by its whole text, where that needs no search of the
  // ordered map; answered false when it does (and nothing was done).
  const Value* lookupText(std::string_view text, bool& answered);
  // The key text of name[index] for a known index, in a buffer that the store
  // reuses at the next call; lookupText and setText may be given it.
  std::string_view elementText(std::string_view name, const Int& index) {
    textScratch_.assign(name);
    index.appendDecimal(textScratch_);
    return textScratch_;
  }
  // Records the change of the entry under a key known by its text when that
  // needs no search: replaces the entry's value or makes the entry. false
  // otherwise (and nothing was done).
  bool setText(std::string_view text, const Value& value);
  // The same for the element key name[index] with a small known index, without
  // making a key.
  const Value* lookupElement(std::string_view name, std::int64_t index, bool& answered);
  // Records the change of name[index] when that needs no search: replaces the
  // entry's value or makes the entry. false otherwise (and nothing was done).
  bool setElement(std::string_view name, std::int64_t index, const Value& value);
  // A store consultation: performs every pending change, oldest first.
  void consult() {
    if (pending_.empty()) return;
    performPending();
  }
  // Inserts or replaces at once (the map operation itself).
  void update(KeyRef key, Value value);
  // The value under key, nullptr when absent; the map operation itself.
  const Value* locate(Key& key) const;

  bool empty() const { return map_.empty() && pending_.empty(); }

  // Visits the entries in key order, as (key text, value), producing the keys
  // (call consult first for the current state).
  template <class F>
  void forEach(F visit) const {
    map_.forEach(visit);
  }

 private:
  using Node = OrderedMap::Entry;

  // --- the pending changes and the quiet rule
  void performPending();
  void record(const KeyRef& key, const Value& value);
  const Value* search(Key& key);
  // True for a produced key text when no change is pending and no stored key
  // whose index part is pending has a name that begins the text: then the
  // comparisons of a search for it have no effect, and a remembered entry or the
  // index by text is as good as a search.
  bool quietFor(std::string_view text) {
    if (quietId_ == kNotQuiet) return false;
    return pendingNames_.empty() || !meetsPending(text);
  }
  // The same for the key text of name[index], made only when a pending name may begin it.
  bool quietForElement(std::string_view name, std::int64_t index) {
    if (quietId_ == kNotQuiet) return false;
    if (pendingNames_.empty() || (!name.empty() && !pendingNames_.mayBegin(name[0]))) return true;
    return !meetsPending(elementText(name, index));
  }
  bool meetsPending(std::string_view text);
  // The entry a key was last found at, while that needs no search: the key was
  // quiet when remembered, and since then no change has been left pending and no
  // pending name has come (names only go).
  Node* remembered(const Key& key) const {
    return key.cachedStore_ == quietId_ ? static_cast<Node*>(key.cachedNode_) : nullptr;
  }
  void remember(Key& key, Node* n) const {
    key.cachedStore_ = quietId_;
    key.cachedNode_ = n;
  }
  static constexpr std::uint64_t kNotQuiet = ~std::uint64_t{0};
  static std::uint64_t nextId();
  // A fresh id for each store and each time a pending name comes, so that the
  // entries keys remember are told apart across both.
  std::uint64_t generation_ = nextId();
  std::uint64_t quietId_ = generation_;  // generation_ while no change is pending, kNotQuiet otherwise
  std::deque<std::pair<KeyRef, Value>> pending_;
  PendingNames<Node> pendingNames_;  // entries whose key's index part is pending, not in index_ yet

  // --- the entries, and the part that answers each lookup
  // Performs the change of a produced key whose comparisons have no effect.
  Node* setNow(const KeyRef& key, const Value& value);
  // A new entry while the store is quiet: found by its text from now on, left out of
  // the ordered map until an order is needed.
  Node* add(const KeyRef& key, const Value& value);
  // The same for an entry known by its text, with the index when it is the
  // element key text name[index] with a small index, kNoIndex otherwise.
  Node* addText(std::string_view text, const Value& value, std::string_view name, std::int64_t index);
  static constexpr std::int64_t kNoIndex = INT64_MIN;  // beyond every table
  // Puts a new entry in the name's table when its index is small, else in the index by text.
  void place(Node* n, std::string_view name, std::int64_t index);
  // Puts an entry in the index by text.
  void indexText(Node* n);
  // The same for an element that is its table's own, which the families do not count.
  void indexElement(Node* n) { index_.insert(hashText(n->text()), n->number); }
  // The entry under a produced key text in a quiet store, nullptr when absent.
  Node* byText(std::string_view text);
  // The entry of name[index] in a quiet store, nullptr when absent.
  Node* elementNode(std::string_view name, std::int64_t index);
  Node* insertNode(KeyRef key, const Value& value);
  void addPending(Node* n);
  void countFirst(const Node& n) { firstCharacters_.count(n.pending() ? n.key->name() : n.text(), n.pending()); }
  const std::string& elementText(std::string_view name, std::int64_t index);

  OrderedMap map_;
  // Every stored key whose text is produced and that no table by index holds,
  // by that text (the text belongs to the key in the entry, which never changes
  // once produced).
  TextIndex<Node> index_;
  ElementTables tables_;
  TextBlocks texts_;  // the texts longer than an entry holds, of entries made by their text
  FirstCharacters firstCharacters_;  // of every entry's key
  std::string scratch_;  // the key text of an element being looked up
  std::string textScratch_;  // the text made by elementText for a known index
};

}  // namespace ModEnvironment
