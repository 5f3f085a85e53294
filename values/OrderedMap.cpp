#include "OrderedMap.hpp"

#include "Fatal.hpp"

#include <algorithm>
#include <climits>
#include <utility>

namespace ModEnvironment {

OrderedMap& OrderedMap::operator=(OrderedMap&& other) noexcept {
  if (this != &other) {
    clear();
    root_ = std::exchange(other.root_, nullptr);
    entries_ = std::exchange(other.entries_, {});
    keys_ = std::exchange(other.keys_, {});
    linked_ = std::exchange(other.linked_, 0);
  }
  return *this;
}

void OrderedMap::clear() {
  root_ = nullptr;
  linked_ = 0;
  entries_.clear();
  keys_.clear();
}

void OrderedMap::checkRoom() const {
  if (entries_.size() >= UINT32_MAX) Fatal::fatal("out of memory");
}

namespace {
using Entry = OrderedMap::Entry;

int height(Entry* n) { return n == nullptr ? 0 : n->height; }

void fix(Entry* n) { n->height = static_cast<std::uint8_t>(1 + std::max(height(n->left), height(n->right))); }

Entry* rotateRight(Entry* n) {
  Entry* l = n->left;
  n->left = l->right;
  l->right = n;
  fix(n);
  fix(l);
  return l;
}

Entry* rotateLeft(Entry* n) {
  Entry* r = n->right;
  n->right = r->left;
  r->left = n;
  fix(n);
  fix(r);
  return r;
}

Entry* rebalance(Entry* n) {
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

OrderedMap::Entry* OrderedMap::link(Entry* n, Entry* fresh, Entry*& at) {
  if (n == nullptr) {
    at = fresh;
    return fresh;
  }
  int c = compareKeys(fresh->side(), n->side());
  if (c == 0) {
    at = n;
    return n;
  }
  if (c < 0) {
    n->left = link(n->left, fresh, at);
  } else {
    n->right = link(n->right, fresh, at);
  }
  return at == fresh ? rebalance(n) : n;
}

void OrderedMap::linkAll() const {
  for (; linked_ < entries_.size(); ++linked_) {
    Entry& fresh = entries_[linked_];
    if (fresh.linked) continue;
    Entry* at = nullptr;
    root_ = link(root_, &fresh, at);
    fresh.linked = true;
  }
}

OrderedMap::Entry* OrderedMap::insert(KeyRef key, const Value& value, bool& made) {
  linkAll();
  Entry* fresh = make(std::move(key), value);
  Entry* at = nullptr;
  root_ = link(root_, fresh, at);
  made = at == fresh;
  if (!made) {
    at->value = std::move(fresh->value);
    entries_.pop_back();
    keys_.pop_back();
    return at;
  }
  fresh->linked = true;
  return fresh;
}

OrderedMap::Entry* OrderedMap::find(Key& key) const {
  linkAll();
  Entry* n = root_;
  while (n != nullptr) {
    int c = compareKeys(KeySide{&key, {}}, n->side());
    if (c == 0) return n;
    n = c < 0 ? n->left : n->right;
  }
  return nullptr;
}

}  // namespace ModEnvironment
