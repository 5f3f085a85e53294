// The variable store: an ordered map from keys to values whose key comparison
// asks for characters one at a time, and whose changes wait for the next
// consultation when performing them early could be told apart.
#pragma once

#include "Chunks.hpp"
#include "Fatal.hpp"
#include "FlatIndex.hpp"
#include "PendingNames.hpp"
#include "Value.hpp"

#include <array>
#include <cstring>
#include <climits>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  // Records the change of name[index] (indexValue is the index as a value) when
  // that needs no search: replaces the entry's value or makes the entry. false
  // otherwise (and nothing was done).
  bool setElement(std::string_view name, std::int64_t index, const Value& indexValue, const Value& value);
  // A store consultation: performs every pending change, oldest first.
  void consult() {
    if (pending_.empty()) return;
    performPending();
  }
  // Inserts or replaces at once (the map operation itself).
  void update(KeyRef key, Value value);
  // The value under key, nullptr when absent; the map operation itself.
  const Value* locate(Key& key) const;

  bool empty() const { return nodes_.empty() && pending_.empty(); }

  // Visits the entries in key order, as (key text, value), producing the keys
  // (call consult first for the current state).
  template <class F>
  void forEach(F visit) const {
    settle();
    std::vector<const Node*> path;
    const Node* n = root_;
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
  // An entry. One made by its text alone has no key: it holds a short text
  // itself, beside its value, so that a lookup that reaches it finds both in
  // one place, and a longer one in the store's text blocks.
  struct Node {
    static constexpr std::size_t kInline = 32;
    Node(std::uint32_t n, Key* k, Value v) : key(k), number(n), value(std::move(v)) {}
    // A text longer than kInline must stay in place.
    Node(std::uint32_t n, std::string_view t, Value v)
        : length(static_cast<std::uint32_t>(t.size())), number(n), value(std::move(v)) {
      if (t.size() <= kInline) {
        std::memcpy(inlineText, t.data(), t.size());
      } else {
        chars = t.data();
      }
    }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    Key* key = nullptr;        // held by keys_; nullptr for an entry made by its text
    std::uint32_t length = 0;  // of the text of an entry without a key
    std::uint32_t number;      // its place in nodes_
    std::uint8_t height = 1;
    bool linked = false;  // in the ordered map
    union {
      const char* chars;             // a text longer than kInline
      char inlineText[kInline] = {};  // a shorter one
    };
    Value value;
    Node* left = nullptr;
    Node* right = nullptr;

    bool pending() const { return key != nullptr && key->pending(); }
    // The key text, produced.
    std::string_view text() const {
      if (key != nullptr) return key->text();
      return {length <= kInline ? inlineText : chars, length};
    }
    // The key text of an entry in the index by text, whose key is produced.
    std::string_view indexText() const { return text(); }
  };
  // An entry's key as comparisons see it.
  static KeySide side(const Node& n) { return n.key != nullptr ? KeySide{n.key, {}} : KeySide{nullptr, n.text()}; }
  static Node* insert(Node* n, Node* fresh, Node*& at);
  void destroyAll();
  void performPending();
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
  // A new entry while the store is quiet: found by its text from now on, left out of
  // the ordered map until an order is needed.
  Node* add(const KeyRef& key, const Value& value);
  // The same for an entry known by its text, with the index when it is the
  // element key text name[index] with a small index, kNoIndex otherwise.
  Node* addText(std::string_view text, const Value& value, std::string_view name, std::int64_t index);
  static constexpr std::int64_t kNoIndex = INT64_MIN;  // beyond every table
  // Puts a new entry in the name's table when its index is small, else in the index by text.
  void place(Node* n, std::string_view name, std::int64_t index);
  // A copy of a key text in the store's text blocks.
  std::string_view keepText(std::string_view text);
  std::vector<std::unique_ptr<char[]>> textBlocks_;
  char* textFree_ = nullptr;
  std::size_t textLeft_ = 0;
  // Links the entries left out of the ordered map, in the order they were made:
  // the map comes out as if each had been inserted at once, and since all their
  // keys are produced, their comparisons have no effect.
  void settle() const;
  // The entry under a produced key text in a quiet store, nullptr when absent.
  Node* byText(std::string_view text) const;
  // Puts an entry in the index by text, counting it under its family when its
  // text could be an element's.
  void indexText(Node* n);
  // The entry of name[index] in a quiet store, nullptr when absent.
  Node* elementNode(std::string_view name, std::int64_t index);
  Node* insertNode(KeyRef key, Value value);
  void addPending(Node* n);
  void record(const KeyRef& key, const Value& value);
  // Performs the change of a produced key whose comparisons have no effect.
  Node* setNow(const KeyRef& key, const Value& value);
  const Value* search(Key& key);
  Node* locateNode(Key& key) const;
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
  mutable Chunks<Node> nodes_;  // every entry, in the order made; they never move
  // The keys of the entries that have one, in the order made.
  std::vector<KeyRef> keys_;
  // A new entry at the end of nodes_.
  Node* makeNode(std::string_view text, const Value& value) {
    if (nodes_.size() >= UINT32_MAX) Fatal::fatal("out of memory");
    return &nodes_.emplace_back(static_cast<std::uint32_t>(nodes_.size()), text, value);
  }
  Node* makeNode(KeyRef key, const Value& value) {
    if (nodes_.size() >= UINT32_MAX) Fatal::fatal("out of memory");
    keys_.push_back(std::move(key));
    return &nodes_.emplace_back(static_cast<std::uint32_t>(nodes_.size()), keys_.back().get(), value);
  }
  // Takes back the last entry made, which has a key.
  void dropLastNode() {
    nodes_.pop_back();
    keys_.pop_back();
  }
  mutable Node* root_ = nullptr;
  mutable std::size_t settled_ = 0;  // the entries before this one are all linked into the ordered map
  std::deque<std::pair<KeyRef, Value>> pending_;
  // Every stored key whose text is produced and that no table by index holds,
  // by that text (the text belongs to the key in the entry, which never changes
  // once produced).
  TextIndex<Node> index_;
  std::string scratch_;  // the key text of an element being looked up
  std::string textScratch_;  // the text made by elementText for a known index
  const std::string& elementText(std::string_view name, std::int64_t index);

  // The entries of name[index] with a small index from 0 up, in a table by index
  // for each name: elements used in order are found in order in memory. Filled
  // as such entries are made or found by text. name[-i] has the text of the
  // element i of the name followed by "-", and is held in that name's table.
  struct Dense {
    std::string name;
    std::vector<Node*> entries;
    std::size_t filled = 0;
    std::size_t made = 0;  // entries made of name[index] with a small index, in the table or not
    // The entries made beyond the table's end, by index, in the index by text
    // too. Each moves into the table when the table reaches it, so below the
    // end an empty place holds none of the name's own entries.
    std::vector<std::pair<std::size_t, Node*>> outside;
    std::size_t family = 0;  // the slot of the name's family
    std::size_t lastIndex = 0;  // the place last used
    std::int64_t lastStep = 0;  // from the place used before it
    Dense* minus = nullptr;  // the table of the name followed by "-", once needed
  };
  static constexpr std::int64_t kDenseLimit = std::int64_t{1} << 40;
  std::vector<std::unique_ptr<Dense>> dense_;
  FlatIndex<std::string_view, Dense> denseByName_;
  Dense* lastDense_ = nullptr;
  std::vector<std::size_t> denseNameLengths_;  // each length of a name with a table, once
  Dense* denseFor(std::string_view name);
  Dense* makeDense(std::string_view name);
  // The table that holds name[index] and the place in it, nullptr when the index
  // is too large for any table.
  Dense* tableFor(std::string_view name, std::int64_t index, std::size_t& place);
  // The name's table, nullptr when it has none.
  Dense* findDense(std::string_view name) const;
  // Puts the entry in the name's table where the table may grow that far.
  bool remember(Dense& dense, std::size_t index, Node* n);
  // Moves the entries made beyond the table's end that it now reaches into it.
  static void takeInside(Dense& dense);
  // Fetches ahead the places and entries a few steps on while the table is
  // used with a steady step.
  static void readAhead(Dense& dense, std::size_t index);
  // A text can be both a name's element and another name's, or a variable's
  // (a12 is a[12], a1[2] and the variable a12), only when the texts share their
  // family: what is left with the trailing digits removed. Families are counted
  // in slots of their hash: the names with a table, and the entries in the index
  // by text that end in a digit and are no table's own. A name alone in its slot
  // with no such entry has all its entries below its table's end in the table.
  static constexpr std::size_t kFamilies = 1024;
  static std::size_t familyOf(std::string_view text);
  std::array<std::uint32_t, kFamilies> familyTables_{};
  std::array<std::uint64_t, kFamilies> familyOthers_{};
  bool tableHoldsAll(const Dense& dense) const {
    return familyTables_[dense.family] == 1 && familyOthers_[dense.family] == 0;
  }
  PendingNames<Node> pendingNames_;  // entries whose key's index part is pending, not in index_ yet
  // How many entries' keys begin with each character, and how many keys' first
  // character is not known (a pending index after an empty name).
  std::array<std::uint64_t, 256> firstCharacters_{};
  std::uint64_t unknownFirst_ = 0;
  void countFirst(const Node& n);
  // True when no stored key can begin with name, which is not empty.
  bool noneBegins(std::string_view name) const {
    return !name.empty() && unknownFirst_ == 0 && firstCharacters_[static_cast<unsigned char>(name[0])] == 0;
  }
};

}  // namespace ModEnvironment
