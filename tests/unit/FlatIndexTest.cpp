// The hash indexes: entries found by their keys across growth, and entries
// numbered in chunks found by their texts.
#include "Chunks.hpp"
#include "FlatIndex.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace ModEnvironment;

namespace {

TEST(FlatIndexTable, FindsEveryEntryAcrossGrowthAndReplaces) {
  std::vector<std::string> texts;
  for (int i = 0; i < 1000; ++i) {
    std::string t = "k";
    t += std::to_string(i);
    texts.push_back(t);
  }
  std::vector<int> entries(1000);
  FlatIndex<std::string_view, int> index;
  for (int i = 0; i < 1000; ++i) index.insert(texts[i], hashText(texts[i]), &entries[i]);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(index.find(texts[i], hashText(texts[i])), &entries[i]);
  EXPECT_EQ(index.find("k1000", hashText("k1000")), nullptr);
  int other = 0;
  index.insert(texts[5], hashText(texts[5]), &other);
  EXPECT_EQ(index.find("k5", hashText("k5")), &other);
  // Texts of every length up to two chunks hash apart from their prefixes.
  std::string text;
  for (int n = 0; n < 17; ++n, text += 'a') EXPECT_NE(hashText(text), hashText(text + 'a'));
}

// Entries numbered in chunks, found by their texts: across the growth of the
// index (into a table mapped on its own) and across chunks, and not by a text
// that differs from theirs only past the hash bits that place them.
TEST(TextIndexTable, FindsEveryEntryByNumberAcrossGrowth) {
  struct Entry {
    std::string text;
    std::string_view indexText() const { return text; }
  };
  auto textOf = [](std::uint32_t i) {
    std::string text = "e";
    text += std::to_string(i);
    return text;
  };
  constexpr std::uint32_t kCount = 600000;
  Chunks<Entry> entries;
  TextIndex<Entry> index;
  for (std::uint32_t i = 0; i < kCount; ++i) {
    Entry& e = entries.emplace_back(Entry{textOf(i)});
    index.insert(hashText(e.text), i);
  }
  for (std::uint32_t i = 0; i < kCount; i += 997) {
    std::string text = textOf(i);
    EXPECT_EQ(index.find(text, hashText(text), entries), &entries[i]);
  }
  EXPECT_EQ(index.find("e600000", hashText("e600000"), entries), nullptr);
  // The same low half of the hash, another text.
  EXPECT_EQ(index.find("x", hashText("e5") & 0xffffffffULL, entries), nullptr);
  entries.pop_back();
  EXPECT_EQ(entries.size(), kCount - 1);
}

}  // namespace
