#include "Store.hpp"

#include "HugePages.hpp"

#include <charconv>
#include <utility>

namespace ModEnvironment {

std::uint64_t Store::nextId() {
  static std::uint64_t last = 0;
  return ++last;
}

// A store moves with its identity, so the entries keys remember stay theirs; the
// emptied store gets a new one.
Store::Store(Store&& other) noexcept : Store() { *this = std::move(other); }

Store& Store::operator=(Store&& other) noexcept {
  if (this != &other) {
    generation_ = std::exchange(other.generation_, nextId());
    quietId_ = std::exchange(other.quietId_, other.generation_);
    map_ = std::move(other.map_);
    pending_ = std::exchange(other.pending_, {});
    index_ = std::exchange(other.index_, {});
    pendingNames_ = std::exchange(other.pendingNames_, {});
    // Copied and cleared in place: an exchange would put a copy of its table on
    // the stack.
    firstCharacters_ = other.firstCharacters_;
    other.firstCharacters_.clear();
    texts_ = std::move(other.texts_);
    tables_ = std::move(other.tables_);
  }
  return *this;
}

// --- the pending changes and the quiet rule

bool Store::meetsPending(std::string_view text) {
  return pendingNames_.begins(
      text, [](Node* n) { return n->pending(); }, [this](Node* n) { indexText(n); });
}

void Store::record(const KeyRef& key, const Value& value) {
  // Performing the change now is the same as performing it at the next
  // consultation unless a key comparison could need a pending index integer.
  if (!key->pending() && quietFor(key->text())) {
    remember(*key, setNow(key, value));
    return;
  }
  pending_.emplace_back(key, value);
  quietId_ = kNotQuiet;
}

const Value* Store::search(Key& key) {
  consult();
  if (!key.pending() && quietFor(key.text())) {
    Node* n = byText(key.text());
    if (n == nullptr) return nullptr;
    remember(key, n);
    return &n->value;
  }
  return locate(key);
}

void Store::performPending() {
  while (!pending_.empty()) {
    auto [key, value] = std::move(pending_.front());
    pending_.pop_front();
    // As in record: once the older changes are performed, a change whose
    // comparisons could have no effect needs no search.
    if (!key->pending() && (pendingNames_.empty() || !meetsPending(key->text()))) {
      setNow(key, value);
    } else {
      update(std::move(key), std::move(value));
    }
  }
  quietId_ = generation_;
}

void Store::addPending(Node* n) {
  pendingNames_.add(n->key->name(), n);
  // Keys remembered before may begin with the new name.
  generation_ = nextId();
  if (quietId_ != kNotQuiet) quietId_ = generation_;
}

// --- lookups and changes by text

const Value* Store::lookupText(std::string_view text, bool& answered) {
  consult();
  answered = quietFor(text);
  if (!answered) return nullptr;
  Node* n = byText(text);
  return n != nullptr ? &n->value : nullptr;
}

bool Store::setText(std::string_view text, const Value& value) {
  if (!quietFor(text)) return false;
  if (Node* n = byText(text)) {
    copyValue(n->value, value);
  } else {
    addText(text, value, {}, kNoIndex);
  }
  return true;
}

const Value* Store::lookupElement(std::string_view name, std::int64_t index, bool& answered) {
  consult();
  answered = quietForElement(name, index);
  if (!answered) return nullptr;
  Node* n = elementNode(name, index);
  return n != nullptr ? &n->value : nullptr;
}

bool Store::setElement(std::string_view name, std::int64_t index, const Value& value) {
  if (!quietForElement(name, index)) return false;
  if (Node* n = elementNode(name, index)) {
    copyValue(n->value, value);
  } else {
    addText(elementText(name, index), value, name, index);
  }
  return true;
}

const std::string& Store::elementText(std::string_view name, std::int64_t index) {
  scratch_.assign(name);
  char digits[24];
  scratch_.append(digits, std::to_chars(digits, digits + sizeof digits, index).ptr);
  return scratch_;
}

// --- which part holds each entry

Store::Node* Store::byText(std::string_view text) {
  std::uint64_t hash = hashText(text);
  if (Node* n = index_.find(text, hash, map_.entries())) return n;
  ElementTables::Table* waiting = nullptr;
  Node* n = tables_.findText(map_.entries(), text, waiting);
  if (n != nullptr || waiting == nullptr) return n;
  // The entry waits beyond its table's end: the table's waiting entries join
  // the index by text.
  ElementTables::indexWaiting(*waiting, [this](Node* e) { indexElement(e); });
  return index_.find(text, hash, map_.entries());
}

Store::Node* Store::elementNode(std::string_view name, std::int64_t index) {
  ElementTables::Place at;
  bool answered = false;
  Node* n = tables_.find(map_.entries(), name, index, at, answered);
  if (answered) return n;
  n = byText(elementText(name, index));
  if (n != nullptr) tables_.found(at, n);
  return n;
}

void Store::indexText(Node* n) {
  tables_.countText(n->text());
  indexElement(n);
}

void Store::place(Node* n, std::string_view name, std::int64_t index) {
  // An element key with a small index goes in its name's table, where byText
  // finds it too. Any other key goes in the index by text.
  ElementTables::Place at = tables_.placeOf(name, index);
  if (at.table != nullptr) {
    // Beyond the table's reach for now: found by its text until the table reaches it.
    if (tables_.add(at, n) == ElementTables::Kept::byText) indexElement(n);
    return;
  }
  indexText(n);
}

Store::Node* Store::setNow(const KeyRef& key, const Value& value) {
  Node* n = byText(key->text());
  if (n == nullptr) return add(key, value);
  copyValue(n->value, value);
  return n;
}

Store::Node* Store::add(const KeyRef& key, const Value& value) {
  HugePages::cover();  // the entries are most of what a long run allocates
  Node* n = map_.make(key, value);
  countFirst(*n);
  // An element key's table needs its text to be the name followed by the index
  // in decimal, as the table's lookups make it.
  std::int64_t index = kNoIndex;
  if (const Value* i = key->index()) {
    auto* integer = std::get_if<IntVal>(i);
    if (integer == nullptr || !integer->integer.smallValue(index) || elementText(key->name(), index) != key->text()) {
      index = kNoIndex;
    }
  }
  place(n, key->name(), index);
  return n;
}

Store::Node* Store::addText(std::string_view text, const Value& value, std::string_view name, std::int64_t index) {
  Node* n = map_.make(text.size() <= Node::kInline ? text : texts_.keep(text), value);
  HugePages::cover();
  countFirst(*n);
  place(n, name, index);
  return n;
}

// --- the ordered map itself

Store::Node* Store::insertNode(KeyRef key, const Value& value) {
  if (key->pending() && firstCharacters_.noneBegins(key->name())) {
    // The insertion's comparisons would have no effect: none reaches either
    // index part, since no stored key shares even the name's first character.
    // The entry waits for the ordered map with the others, and when the map
    // links it in its turn it meets the same keys, so its comparisons still have none.
    Node* fresh = map_.make(std::move(key), value);
    countFirst(*fresh);
    addPending(fresh);
    return fresh;
  }
  bool made = false;
  Node* n = map_.insert(std::move(key), value, made);
  // An entry with an equal key keeps its key and takes the value.
  if (!made) return n;
  countFirst(*n);
  if (n->pending()) {
    addPending(n);
  } else {
    indexText(n);
  }
  return n;
}

void Store::update(KeyRef key, Value value) { insertNode(std::move(key), value); }

const Value* Store::locate(Key& key) const {
  const Node* n = map_.find(key);
  return n != nullptr ? &n->value : nullptr;
}

}  // namespace ModEnvironment
