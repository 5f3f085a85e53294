// The element tables by index: a table grows only where it stays at least a
// quarter full, and every element made is either in its table's place or among
// the entries beyond the table's end (in the index by text or waiting for it).
#include "ElementTables.hpp"
#include "OrderedMap.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace ModEnvironment;

namespace {

Value num(long v) { return makeInt(Int::fromSmall(v)); }

// Makes the elements of name at the indices, in order, and checks after each
// that the table is at least a quarter full; answers the table.
const ElementTables::Table& makeAll(ElementTables& tables, OrderedMap& map, const std::string& name,
                                    const std::vector<std::int64_t>& indices) {
  const ElementTables::Table* table = nullptr;
  for (std::int64_t i : indices) {
    ElementTables::Place at = tables.placeOf(name, i);
    std::string text = name + std::to_string(i);
    tables.add(at, map.make(text, num(i)));
    table = at.table;
    SCOPED_TRACE(text);
    EXPECT_LE(table->places.size(), 4 * table->filled);
  }
  // Every element is in its place or beyond the end.
  for (std::int64_t i : indices) {
    std::size_t place = static_cast<std::size_t>(i < 0 ? -i : i);
    const ElementTables::Table& t = *tables.placeOf(name, i).table;
    bool inside = place < t.places.size() && t.places[place] != 0;
    auto here = [&](const auto& e) { return e.first == place; };
    int beyond = static_cast<int>(std::count_if(t.outside.begin(), t.outside.end(), here) +
                                  std::count_if(t.waiting.begin(), t.waiting.end(), here));
    EXPECT_EQ((inside ? 1 : 0) + beyond, 1) << name << "[" << i << "]";
  }
  return *table;
}

TEST(ElementTables, OneFarElementTakesNoRange) {
  for (std::int64_t far : {std::int64_t{4000}, std::int64_t{-4000}}) {
    ElementTables tables;
    OrderedMap map;
    const ElementTables::Table& table = makeAll(tables, map, "n", {far});
    EXPECT_EQ(table.outside.size() + table.waiting.size(), 1u);
    // After a dense run, the far element still stays beyond the end.
    std::vector<std::int64_t> dense;
    for (std::int64_t i = 0; i < 100; ++i) dense.push_back(far < 0 ? -i : i);
    makeAll(tables, map, "n", dense);
    EXPECT_LE(table.places.size(), 512u);
    EXPECT_EQ(table.outside.size() + table.waiting.size(), 1u);
  }
}

TEST(ElementTables, ScatteredIndicesJoinTheTableOnceTheyFillIt) {
  ElementTables tables;
  OrderedMap map;
  constexpr std::int64_t kCount = 10000;
  std::vector<std::int64_t> scattered;
  for (std::int64_t i = 0; i < kCount; ++i) scattered.push_back(i * 7919 % kCount);
  const ElementTables::Table& table = makeAll(tables, map, "a", scattered);
  EXPECT_TRUE(table.outside.empty());
  EXPECT_TRUE(table.waiting.empty());
  EXPECT_EQ(table.filled, static_cast<std::size_t>(kCount));
}

}  // namespace
