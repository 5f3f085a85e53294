#include "Store.hpp"

#include <algorithm>

namespace ModEnvironment {

Key::Key(std::string name, std::optional<Value> index, Display display)
    : text_(std::move(name)), nameLength_(text_.size()), index_(std::move(index)), display_(display) {}

std::shared_ptr<Key> Key::plain(std::string name) {
  return std::shared_ptr<Key>(new Key(std::move(name), std::nullopt, appendShowValue));
}

std::shared_ptr<Key> Key::element(std::string name, Value index, Display display) {
  std::shared_ptr<Key> key(new Key(std::move(name), std::move(index), display));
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

int compareKeys(Key& sought, Key& stored) {
  if (!sought.pending() && !stored.pending()) return sought.text().compare(stored.text());
  for (size_t i = 0;; ++i) {
    int a = sought.at(i);
    int b = stored.at(i);
    if (a != b) return a < b ? -1 : 1;
    if (a < 0) return 0;
  }
}

Store::Store(Store&& other) noexcept
    : root_(other.root_), pending_(std::move(other.pending_)), pendingKeys_(std::move(other.pendingKeys_)) {
  other.root_ = nullptr;
}

Store& Store::operator=(Store&& other) noexcept {
  if (this != &other) {
    destroy(root_);
    root_ = other.root_;
    other.root_ = nullptr;
    pending_ = std::move(other.pending_);
    pendingKeys_ = std::move(other.pendingKeys_);
  }
  return *this;
}

Store::~Store() { destroy(root_); }

void Store::destroy(Node* n) {
  // The tree is balanced, so the recursion is as deep as its height.
  if (n == nullptr) return;
  destroy(n->left);
  destroy(n->right);
  delete n;
}

bool Store::hasPendingKeys() {
  std::erase_if(pendingKeys_, [](const KeyRef& k) { return !k->pending(); });
  return !pendingKeys_.empty();
}

void Store::change(KeyRef key, Value value) {
  // Performing the change now is the same as performing it at the next
  // consultation unless a key comparison could need a pending index integer.
  if (pending_.empty() && !key->pending() && !hasPendingKeys()) {
    update(std::move(key), std::move(value));
    return;
  }
  pending_.emplace_back(std::move(key), std::move(value));
}

void Store::consult() {
  while (!pending_.empty()) {
    auto [key, value] = std::move(pending_.front());
    pending_.pop_front();
    update(std::move(key), std::move(value));
  }
}

namespace {
template <class N>
int height(N* n) { return n == nullptr ? 0 : n->height; }

template <class N>
void fix(N* n) { n->height = 1 + std::max(height(n->left), height(n->right)); }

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

Store::Node* Store::insert(Node* n, KeyRef& key, Value& value, bool& added) {
  if (n == nullptr) {
    added = true;
    return new Node{std::move(key), std::move(value)};
  }
  int c = compareKeys(*key, *n->key);
  if (c == 0) {
    n->value = std::move(value);
    return n;
  }
  if (c < 0) {
    n->left = insert(n->left, key, value, added);
  } else {
    n->right = insert(n->right, key, value, added);
  }
  return added ? rebalance(n) : n;
}

void Store::update(KeyRef key, Value value) {
  KeyRef kept = key;
  bool added = false;
  root_ = insert(root_, key, value, added);
  if (added && kept->pending()) pendingKeys_.push_back(std::move(kept));
}

const Value* Store::locate(Key& key) const {
  const Node* n = root_;
  while (n != nullptr) {
    int c = compareKeys(key, *n->key);
    if (c == 0) return &n->value;
    n = c < 0 ? n->left : n->right;
  }
  return nullptr;
}

}  // namespace ModEnvironment
