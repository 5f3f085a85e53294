// The ordered map: key order by character codes, element keys whose index is
// produced only when a comparison reaches it, and entries made without the map
// linked into it in the order made.
#include "OrderedMap.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace ModEnvironment;

#include "Sources.hpp"

namespace {

using testing_sources::CountingSource;

Value num(long v) { return makeInt(Int::fromSmall(v)); }
Value counted(long v, const std::shared_ptr<int>& calls) {
  return makeInt(Int::deferred(std::make_unique<CountingSource>(v, calls)));
}

KeyRef plain(const char* name) { return Key::plain(name); }
KeyRef element(const char* name, Value index) { return Key::element(name, std::move(index)); }

void insert(OrderedMap& map, const KeyRef& key, const Value& value) {
  bool made = false;
  map.insert(key, value, made);
}

std::vector<std::string> keysOf(const OrderedMap& map) {
  std::vector<std::string> keys;
  map.forEach([&](std::string_view key, const Value&) { keys.emplace_back(key); });
  return keys;
}

std::string valueAt(const OrderedMap& map, const KeyRef& key) {
  const OrderedMap::Entry* n = map.find(*key);
  return n == nullptr ? "absent" : showValue(n->value);
}

TEST(OrderedMap, OrderedByCharacterCodes) {
  OrderedMap map;
  insert(map, plain("b"), num(1));
  insert(map, element("a", num(10)), num(2));
  insert(map, plain("\xe9"), num(3));
  insert(map, element("a", num(2)), num(4));
  insert(map, plain("ab"), num(5));
  insert(map, plain("a_"), num(6));
  insert(map, element("a", makeInt(Int::binary(IntOp::Sub, Int::fromSmall(2), Int::fromSmall(3)))), num(7));
  insert(map, plain("B"), num(8));
  insert(map, plain("a"), num(9));
  insert(map, element("a", num(1)), num(10));
  const std::vector<std::string> expected = {"B", "a", "a-1", "a1", "a10", "a2", "a_", "ab", "b", "\xe9"};
  EXPECT_EQ(keysOf(map), expected);
}

TEST(OrderedMap, PendingIndicesListInTheSameOrder) {
  auto calls = std::make_shared<int>(0);
  OrderedMap map;
  const long indices[] = {2, 10, -1, 1};
  insert(map, plain("b"), num(0));
  for (long i : indices) insert(map, element("a", counted(i, calls)), num(i));
  insert(map, plain("ab"), num(0));
  insert(map, plain("a"), num(0));
  const std::vector<std::string> expected = {"a", "a-1", "a1", "a10", "a2", "ab", "b"};
  EXPECT_EQ(keysOf(map), expected);
  EXPECT_EQ(*calls, 4);
}

TEST(OrderedMap, ElementAndPlainVariableShareOneEntry) {
  auto calls = std::make_shared<int>(0);
  OrderedMap map;
  insert(map, element("a", num(3)), num(5));
  EXPECT_EQ(valueAt(map, plain("a3")), "5");
  insert(map, plain("a3"), num(6));
  EXPECT_EQ(valueAt(map, element("a", num(3))), "6");
  insert(map, element("a", counted(3, calls)), num(7));
  EXPECT_EQ(valueAt(map, plain("a3")), "7");
  EXPECT_EQ(keysOf(map), std::vector<std::string>{"a3"});
  EXPECT_EQ(valueAt(map, element("a", num(4))), "absent");
}

TEST(OrderedMap, SoughtIndexIsNeededOnlyWhenAStoredKeyBeginsWithTheName) {
  struct Case {
    std::vector<const char*> stored;
    bool needsIndex;
    const char* found;
  };
  const std::vector<Case> cases = {
      {{}, false, "absent"},
      {{"b", "c", "d", "e", "f", "g", "A", "B"}, false, "absent"},
      {{"b", "ab"}, true, "absent"},
      {{"a"}, true, "absent"},
      {{"c", "a7", "b"}, true, "\"a7\""},
      {{"a-1", "a8"}, true, "absent"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.size());
    auto calls = std::make_shared<int>(0);
    OrderedMap map;
    for (const char* k : c.stored) insert(map, plain(k), makeStr(k));
    EXPECT_EQ(valueAt(map, element("a", counted(7, calls))), c.found);
    EXPECT_EQ(*calls, c.needsIndex ? 1 : 0);
  }
}

// Entries made by text or by key, left out of the order, are linked before the
// next insertion or search: an insertion under an equal key finds them, and the
// visit lists every entry in key order, with a pending index produced then.
TEST(OrderedMap, EntriesMadeWithoutItAreLinkedWhenAnOrderIsNeeded) {
  auto calls = std::make_shared<int>(0);
  OrderedMap map;
  map.make("b", num(1));
  map.make(plain("a2"), num(2));
  insert(map, plain("b"), num(3));
  const std::string longText = "a" + std::string(40, '9');
  map.make(longText, num(4));
  map.make("c", num(5));
  map.make(element("d", counted(1, calls)), num(6));
  EXPECT_EQ(valueAt(map, plain("c")), "5");
  EXPECT_EQ(valueAt(map, plain("b")), "3");
  EXPECT_EQ(valueAt(map, element("a", num(2))), "2");
  EXPECT_EQ(valueAt(map, plain(longText.c_str())), "4");
  EXPECT_EQ(map.size(), 5u);
  // No stored key begins with d: linking d[1] and searching reached no index.
  EXPECT_EQ(*calls, 0);
  EXPECT_EQ(keysOf(map), (std::vector<std::string>{"a2", longText, "b", "c", "d1"}));
  EXPECT_EQ(*calls, 1);
}

}  // namespace
