#include "Store.hpp"

#include "HugePages.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace ModEnvironment {

Key::Key(Made, std::string name, std::optional<Value> index, Display display)
    : text_(std::move(name)), nameLength_(text_.size()), index_(std::move(index)), display_(display) {}

std::shared_ptr<Key> Key::plain(std::string name) {
  // One key for each name: a plain key never changes, and all its users find the
  // same entry, so a program's many mentions of a name share it.
  static std::unordered_map<std::string, std::shared_ptr<Key>> keys;
  auto found = keys.find(name);
  if (found != keys.end()) return found->second;
  auto key = std::make_shared<Key>(Made{}, name, std::nullopt, appendShowValue);
  keys.emplace(std::move(name), key);
  return key;
}

std::shared_ptr<Key> Key::element(std::string name, Value index, Display display) {
  auto key = std::make_shared<Key>(Made{}, std::move(name), std::move(index), display);
  // An index whose display needs no pending integer is produced at once: nothing
  // can tell the difference.
  auto* i = std::get_if<IntVal>(&*key->index_);
  if (i == nullptr || i->integer.known()) key->produce();
  return key;
}

void Key::produce() {
  if (produced_ || !index_) return;
  display_(text_, *index_);
  produced_ = true;
}

int Key::at(size_t i) {
  if (i >= text_.size() && pending()) produce();
  return i < text_.size() ? static_cast<unsigned char>(text_[i]) : -1;
}

const std::string& Key::text() {
  produce();
  return text_;
}

int compareKeys(Key& sought, Key& stored) { return compareKeys(KeySide{&sought, {}}, KeySide{&stored, {}}); }

int compareKeys(const KeySide& sought, const KeySide& stored) {
  if (!sought.pending() && !stored.pending()) return sought.whole().compare(stored.whole());
  for (size_t i = 0;; ++i) {
    int a = sought.at(i);
    int b = stored.at(i);
    if (a != b) return a < b ? -1 : 1;
    if (a < 0) return 0;
  }
}

std::uint64_t Store::nextId() {
  static std::uint64_t last = 0;
  return ++last;
}

// A store moves with its identity, so the entries keys remember stay theirs; the
// emptied store gets a new one.
Store::Store(Store&& other) noexcept : Store() { *this = std::move(other); }

Store& Store::operator=(Store&& other) noexcept {
  if (this != &other) {
    destroyAll();
    generation_ = std::exchange(other.generation_, nextId());
    quietId_ = std::exchange(other.quietId_, other.generation_);
    root_ = std::exchange(other.root_, nullptr);
    nodes_ = std::exchange(other.nodes_, {});
    keys_ = std::exchange(other.keys_, {});
    settled_ = std::exchange(other.settled_, 0);
    pending_ = std::exchange(other.pending_, {});
    index_ = std::exchange(other.index_, {});
    pendingNames_ = std::exchange(other.pendingNames_, {});
    firstCharacters_ = other.firstCharacters_;
    other.firstCharacters_.fill(0);
    textBlocks_ = std::exchange(other.textBlocks_, {});
    textFree_ = std::exchange(other.textFree_, nullptr);
    textLeft_ = std::exchange(other.textLeft_, 0);
    unknownFirst_ = std::exchange(other.unknownFirst_, 0);
    dense_ = std::exchange(other.dense_, {});
    denseByName_ = std::exchange(other.denseByName_, {});
    lastDense_ = std::exchange(other.lastDense_, nullptr);
    denseNameLengths_ = std::exchange(other.denseNameLengths_, {});
    // The counts are copied and cleared in place: an exchange would put
    // copies of these large arrays on the stack.
    familyTables_ = other.familyTables_;
    other.familyTables_.fill(0);
    familyOthers_ = other.familyOthers_;
    other.familyOthers_.fill(0);
  }
  return *this;
}

Store::~Store() { destroyAll(); }

void Store::destroyAll() {
  root_ = nullptr;
  settled_ = 0;
  nodes_.clear();
  keys_.clear();
}

bool Store::meetsPending(std::string_view text) {
  return pendingNames_.begins(
      text, [](Node* n) { return n->pending(); }, [this](Node* n) { indexText(n); });
}

const Value* Store::lookupText(std::string_view text, bool& answered) {
  consult();
  answered = quietFor(text);
  if (!answered) return nullptr;
  Node* n = byText(text);
  return n != nullptr ? &n->value : nullptr;
}

bool Store::setText(std::string_view text, const Value& value) {
  if (!quietFor(text) || text.size() > UINT32_MAX) return false;
  if (Node* n = byText(text)) {
    copyValue(n->value, value);
  } else {
    addText(text, value, {}, kNoIndex);
  }
  return true;
}

Store::Dense* Store::denseFor(std::string_view name) {
  Dense* d = findDense(name);
  if (d == nullptr) d = makeDense(name);
  lastDense_ = d;
  return d;
}

Store::Dense* Store::makeDense(std::string_view name) {
  dense_.push_back(std::make_unique<Dense>());
  Dense* d = dense_.back().get();
  d->name = name;
  denseByName_.insert(d->name, hashText(d->name), d);
  d->family = familyOf(name);
  ++familyTables_[d->family];
  if (std::find(denseNameLengths_.begin(), denseNameLengths_.end(), name.size()) == denseNameLengths_.end()) {
    denseNameLengths_.push_back(name.size());
  }
  return d;
}

Store::Dense* Store::tableFor(std::string_view name, std::int64_t index, std::size_t& place) {
  if (index >= 0 && index < kDenseLimit) {
    place = static_cast<std::size_t>(index);
    return denseFor(name);
  }
  if (index < 0 && index > -kDenseLimit) {
    Dense* d = denseFor(name);
    if (d->minus == nullptr) {
      std::string minus = d->name + "-";
      d->minus = findDense(minus);
      if (d->minus == nullptr) d->minus = makeDense(minus);
    }
    place = static_cast<std::size_t>(-index);
    return d->minus;
  }
  return nullptr;
}

bool Store::remember(Dense& dense, std::size_t i, Node* n) {
  if (i >= dense.entries.size()) {
    // A table at most a few times larger than the name's entries, so that sparse
    // indices cost no memory, while indices that fill a range in any order soon
    // all find a place.
    if (i >= 4 * std::max(dense.filled, dense.made) + 4096) return false;
    dense.entries.resize(std::max(i + 1, 2 * dense.entries.size()));
    takeInside(dense);
  }
  if (dense.entries[i] == nullptr) ++dense.filled;
  dense.entries[i] = n;
  return true;
}

void Store::takeInside(Dense& dense) {
  std::size_t kept = 0;
  for (auto [index, n] : dense.outside) {
    if (index >= dense.entries.size()) {
      dense.outside[kept++] = {index, n};
    } else if (dense.entries[index] == nullptr) {
      dense.entries[index] = n;
      ++dense.filled;
    }
  }
  dense.outside.resize(kept);
  if (kept == 0) dense.outside.shrink_to_fit();
}

void Store::readAhead(Dense& dense, std::size_t index) {
  // A table used with a steady step is far apart in memory when the step is
  // large, and so are elements made in one order and used in another: the
  // place 8 steps on is fetched, and the entry 4 steps on, whose place was
  // fetched 4 steps ago, so that both have come when they are used.
  auto step = static_cast<std::int64_t>(index - dense.lastIndex);
  bool steady = step == dense.lastStep && step != 0;
  dense.lastIndex = index;
  dense.lastStep = step;
  if (!steady) return;
  std::size_t size = dense.entries.size();
  std::size_t place = index + static_cast<std::size_t>(8 * step);
  if (place < size) __builtin_prefetch(&dense.entries[place]);
  std::size_t entry = index + static_cast<std::size_t>(4 * step);
  if (entry < size && dense.entries[entry] != nullptr) __builtin_prefetch(&dense.entries[entry]->value);
}

std::size_t Store::familyOf(std::string_view text) {
  while (!text.empty() && text.back() >= '0' && text.back() <= '9') text.remove_suffix(1);
  return hashText(text) & (kFamilies - 1);
}

void Store::indexText(Node* n) {
  std::string_view text = n->text();
  if (!text.empty() && text.back() >= '0' && text.back() <= '9') ++familyOthers_[familyOf(text)];
  index_.insert(hashText(text), n->number);
}

Store::Dense* Store::findDense(std::string_view name) const {
  if (lastDense_ != nullptr && lastDense_->name == name) return lastDense_;
  return denseByName_.find(name, hashText(name));
}

Store::Node* Store::byText(std::string_view text) const {
  if (Node* n = index_.find(text, hashText(text), nodes_)) return n;
  if (dense_.empty()) return nullptr;
  // An entry may stand only in a name's table. Its text is then that name and
  // the index in decimal without leading zeros: try the names of each length a
  // table has.
  for (std::size_t length : denseNameLengths_) {
    if (length >= text.size() || text.size() - length > 18) continue;  // 18 digits: beyond any table
    std::string_view digits = text.substr(length);
    if (digits.size() > 1 && digits[0] == '0') continue;
    std::uint64_t index = 0;
    bool decimal = true;
    for (char c : digits) {
      if (c < '0' || c > '9') {
        decimal = false;
        break;
      }
      index = index * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (!decimal) continue;
    const Dense* d = findDense(text.substr(0, length));
    if (d != nullptr && index < d->entries.size() && d->entries[index] != nullptr) return d->entries[index];
  }
  return nullptr;
}

const std::string& Store::elementText(std::string_view name, std::int64_t index) {
  scratch_.assign(name);
  char digits[24];
  scratch_.append(digits, std::to_chars(digits, digits + sizeof digits, index).ptr);
  return scratch_;
}

Store::Node* Store::elementNode(std::string_view name, std::int64_t index) {
  std::size_t i = 0;
  Dense* dense = tableFor(name, index, i);
  if (dense != nullptr) {
    if (i < dense->entries.size()) {
      readAhead(*dense, i);
      if (Node* n = dense->entries[i]) return n;
      if (tableHoldsAll(*dense)) return nullptr;
    }
  }
  Node* n = byText(elementText(name, index));
  if (n != nullptr && dense != nullptr) remember(*dense, i, n);
  return n;
}

const Value* Store::lookupElement(std::string_view name, std::int64_t index, bool& answered) {
  consult();
  answered = quietForElement(name, index);
  if (!answered) return nullptr;
  Node* n = elementNode(name, index);
  return n != nullptr ? &n->value : nullptr;
}

bool Store::setElement(std::string_view name, std::int64_t index, const Value& indexValue, const Value& value) {
  if (!quietForElement(name, index)) return false;
  if (Node* n = elementNode(name, index)) {
    copyValue(n->value, value);
  } else if (name.size() < UINT32_MAX - 24) {
    addText(elementText(name, index), value, name, index);
  } else {
    add(Key::element(std::string(name), indexValue), value);
  }
  return true;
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

Store::Node* Store::setNow(const KeyRef& key, const Value& value) {
  Node* n = byText(key->text());
  if (n == nullptr) return add(key, value);
  copyValue(n->value, value);
  return n;
}

Store::Node* Store::add(const KeyRef& key, const Value& value) {
  HugePages::cover();  // the entries are most of what a long run allocates
  Node* n = makeNode(key, value);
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
  Node* n = makeNode(text.size() <= Node::kInline ? text : keepText(text), value);
  HugePages::cover();
  countFirst(*n);
  place(n, name, index);
  return n;
}

void Store::place(Node* n, std::string_view name, std::int64_t index) {
  // An element key with a small index goes in its name's table, where byText
  // finds it too. Any other key goes in the index by text.
  std::size_t i = 0;
  if (Dense* dense = tableFor(name, index, i)) {
    ++dense->made;
    if (remember(*dense, i, n)) return;
    // Beyond the table's reach for now: found by its text until the table reaches it.
    dense->outside.emplace_back(i, n);
    index_.insert(hashText(n->text()), n->number);
    return;
  }
  indexText(n);
}

std::string_view Store::keepText(std::string_view text) {
  if (text.size() > textLeft_) {
    // Blocks of many texts; a text longer than that has a block of its own.
    constexpr std::size_t kBlock = 64 << 10;
    std::size_t size = std::max(kBlock, text.size());
    textBlocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    textFree_ = textBlocks_.back().get();
    textLeft_ = size;
  }
  char* kept = textFree_;
  std::memcpy(kept, text.data(), text.size());
  textFree_ += text.size();
  textLeft_ -= text.size();
  return {kept, text.size()};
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

namespace {
template <class N>
int height(N* n) { return n == nullptr ? 0 : n->height; }

template <class N>
void fix(N* n) { n->height = static_cast<std::uint8_t>(1 + std::max(height(n->left), height(n->right))); }

template <class N>
N* rotateRight(N* n) {
  N* l = n->left;
  n->left = l->right;
  l->right = n;
  fix(n);
  fix(l);
  return l;
}

template <class N>
N* rotateLeft(N* n) {
  N* r = n->right;
  n->right = r->left;
  r->left = n;
  fix(n);
  fix(r);
  return r;
}

template <class N>
N* rebalance(N* n) {
  fix(n);
  int balance = height(n->left) - height(n->right);
  if (balance > 1) {
    if (height(n->left->left) < height(n->left->right)) n->left = rotateLeft(n->left);
    return rotateRight(n);
  }
  if (balance < -1) {
    if (height(n->right->right) < height(n->right->left)) n->right = rotateRight(n->right);
    return rotateLeft(n);
  }
  return n;
}
}  // namespace

Store::Node* Store::insert(Node* n, Node* fresh, Node*& at) {
  if (n == nullptr) {
    at = fresh;
    return fresh;
  }
  int c = compareKeys(side(*fresh), side(*n));
  if (c == 0) {
    at = n;
    return n;
  }
  if (c < 0) {
    n->left = insert(n->left, fresh, at);
  } else {
    n->right = insert(n->right, fresh, at);
  }
  return at == fresh ? rebalance(n) : n;
}

void Store::settle() const {
  for (; settled_ < nodes_.size(); ++settled_) {
    Node& fresh = nodes_[settled_];
    if (fresh.linked) continue;
    Node* at = nullptr;
    root_ = insert(root_, &fresh, at);
    fresh.linked = true;
  }
}

void Store::countFirst(const Node& n) {
  std::string_view known = n.pending() ? n.key->name() : n.text();
  if (!known.empty()) {
    ++firstCharacters_[static_cast<unsigned char>(known[0])];
  } else if (n.pending()) {
    ++unknownFirst_;
  }
}

Store::Node* Store::insertNode(KeyRef key, Value value) {
  if (key->pending() && noneBegins(key->name())) {
    // The insertion's comparisons would have no effect: none reaches either
    // index part, since no stored key shares even the name's first character.
    // The entry waits for the ordered map with the others, and when settle links
    // it in its turn it meets the same keys, so its comparisons still have none.
    Node* fresh = makeNode(std::move(key), value);
    countFirst(*fresh);
    addPending(fresh);
    return fresh;
  }
  settle();
  Node* fresh = makeNode(std::move(key), value);
  Node* at = nullptr;
  root_ = insert(root_, fresh, at);
  if (at != fresh) {
    // An entry with an equal key keeps its key and takes the value.
    at->value = std::move(fresh->value);
    dropLastNode();
    return at;
  }
  fresh->linked = true;
  countFirst(*fresh);
  if (fresh->pending()) {
    addPending(fresh);
  } else {
    indexText(fresh);
  }
  return fresh;
}

void Store::addPending(Node* n) {
  pendingNames_.add(n->key->name(), n);
  // Keys remembered before may begin with the new name.
  generation_ = nextId();
  if (quietId_ != kNotQuiet) quietId_ = generation_;
}

void Store::update(KeyRef key, Value value) { insertNode(std::move(key), std::move(value)); }

Store::Node* Store::locateNode(Key& key) const {
  settle();
  Node* n = root_;
  while (n != nullptr) {
    int c = compareKeys(KeySide{&key, {}}, side(*n));
    if (c == 0) return n;
    n = c < 0 ? n->left : n->right;
  }
  return nullptr;
}

const Value* Store::locate(Key& key) const {
  const Node* n = locateNode(key);
  return n != nullptr ? &n->value : nullptr;
}

}  // namespace ModEnvironment
