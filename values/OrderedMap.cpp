/*
 * Keeps entries in a height-balanced binary tree whose children are 32-bit references (an entry's
 * number plus one, 0 for none) into the chunked list of entries. insert and find first link every
 * entry left out, in the order made, so the tree matches one built by inserting each entry when it
 * was made. Keys are compared through compareKeys, so a pending index part is produced only when a
 * comparison reaches it.
 */
#include "OrderedMap.hpp"

#include "Fatal.hpp"

#include <algorithm>
#include <climits>
#include <utility>

namespace ModEnvironment {

// clear empties this map before taking the other's entries; the other is left with no root and
// nothing linked.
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

// An entry's reference is its number plus one in 32 bits, so the count must stay below UINT32_MAX
// for the last reference to fit.
void OrderedMap::checkRoom() const {
  if (entries_.size() >= UINT32_MAX) Fatal::fatal("out of memory");
}

void OrderedMap::fix(Entry* n) const {
  n->height = static_cast<std::uint8_t>(1 + std::max(height(n->left), height(n->right)));
}

OrderedMap::Entry* OrderedMap::rotateRight(Entry* n) const {
  Entry* l = at(n->left);
  n->left = l->right;
  l->right = refOf(n);
  fix(n);
  fix(l);
  return l;
}

OrderedMap::Entry* OrderedMap::rotateLeft(Entry* n) const {
  Entry* r = at(n->right);
  n->right = r->left;
  r->left = refOf(n);
  fix(n);
  fix(r);
  return r;
}

OrderedMap::Entry* OrderedMap::rebalance(Entry* n) const {
  fix(n);
  int balance = height(n->left) - height(n->right);
  // A balance of 2, say heights 3 and 1, is too deep on the left; a right-heavy left child is
  // first turned left, making a double rotation.
  if (balance > 1) {
    Entry* l = at(n->left);
    if (height(l->left) < height(l->right)) n->left = refOf(rotateLeft(l));
    return rotateRight(n);
  }
  if (balance < -1) {
    Entry* r = at(n->right);
    if (height(r->right) < height(r->left)) n->right = refOf(rotateRight(r));
    return rotateLeft(n);
  }
  return n;
}

OrderedMap::Entry* OrderedMap::link(Entry* n, Entry* fresh, Entry*& found) const {
  if (n == nullptr) {
    found = fresh;
    return fresh;
  }
  int c = compareKeys(fresh->side(), n->side());
  if (c == 0) {
    found = n;
    return n;
  }
  if (c < 0) {
    n->left = refOf(link(at(n->left), fresh, found));
  } else {
    n->right = refOf(link(at(n->right), fresh, found));
  }
  // Heights change only along the path to a newly linked entry; finding an equal key changed
  // nothing.
  return found == fresh ? rebalance(n) : n;
}

void OrderedMap::linkAll() const {
  for (; linked_ < entries_.size(); ++linked_) {
    Entry* found = nullptr;
    root_ = link(root_, &entries_[linked_], found);
  }
}

OrderedMap::Entry* OrderedMap::insert(KeyRef key, const Value& value, bool& made) {
  linkAll();
  Entry* fresh = make(std::move(key), value);
  Entry* found = nullptr;
  root_ = link(root_, fresh, found);
  made = found == fresh;
  if (!made) {
    found->value = std::move(fresh->value);
    // The fresh entry was made last, so popping the back of both lists removes it and its key; the
    // found entry keeps its own key.
    entries_.pop_back();
    keys_.pop_back();
    return found;
  }
  linked_ = entries_.size();
  return fresh;
}

OrderedMap::Entry* OrderedMap::find(Key& key) const {
  linkAll();
  Entry* n = root_;
  while (n != nullptr) {
    int c = compareKeys(KeySide{&key, {}}, n->side());
    if (c == 0) return n;
    n = at(c < 0 ? n->left : n->right);
  }
  return nullptr;
}

}  // namespace ModEnvironment
