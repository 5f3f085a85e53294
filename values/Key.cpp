#include "Key.hpp"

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

}  // namespace ModEnvironment
