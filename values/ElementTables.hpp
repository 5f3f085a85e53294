// The entries of name[index] with a small index, in a table by index for each
// name: elements used in order are found in order in memory. name[-i] has the
// text of the element i of the name followed by "-", and is held in that name's
// table. A table holds entries made elsewhere too: the store puts an entry in
// its table when it makes it or finds it by its text.
#pragma once

#include "FlatIndex.hpp"
#include "OrderedMap.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ModEnvironment {

class ElementTables {
 public:
  using Entry = OrderedMap::Entry;

  static constexpr std::int64_t kLimit = std::int64_t{1} << 40;  // the indices a table may hold, below it
  static constexpr std::size_t kWidths = 41;  // bit widths of those indices, 0 to 40

  struct Table {
    std::string name;
    // The places from 0 up, a power of two of them, at least a quarter of
    // them filled: a table grows only where it stays that full. A place holds
    // its entry by reference (OrderedMap::refOf), 0 when empty.
    std::vector<std::uint32_t> places;
    std::size_t filled = 0;
    // The entries made beyond the table's end, by index: those in outside are
    // in the index by text too, those in waiting are not yet. Each moves into
    // the table when the table reaches it, so below the end an empty place
    // holds none of the name's own entries.
    std::vector<std::pair<std::size_t, Entry*>> outside;
    std::vector<std::pair<std::size_t, Entry*>> waiting;
    // How many of them have each bit width of their index: those below 2^w are
    // the ones of width w or less.
    std::array<std::uint32_t, kWidths> outsideByWidth{};
    // A bit for each place below 2^seenWidth, set where an entry beyond the end
    // was made; kept while it costs at most a few bytes for each such entry.
    // An entry waits for the index by text only where its bit is set.
    std::vector<std::uint64_t> seen;
    std::size_t seenWidth = 0;
    std::size_t family = 0;  // the slot of the name's family
    std::size_t lastIndex = 0;  // the place last used
    std::int64_t lastStep = 0;  // from the place used before it
    Table* minus = nullptr;  // the table of the name followed by "-", once needed
  };
  // The place of name[index]: its table and the index in it; no table when the
  // index is too large for any table.
  struct Place {
    Table* table = nullptr;
    std::size_t index = 0;
  };

  ElementTables() = default;
  ElementTables(ElementTables&& other) noexcept { *this = std::move(other); }
  ElementTables& operator=(ElementTables&& other) noexcept;

  bool empty() const { return tables_.empty(); }

  // The place of name[index], making the name's table when it has none.
  Place placeOf(std::string_view name, std::int64_t index);
  // The entry of name[index] where its table answers for it (answered true):
  // the entry in its place, or nullptr for an empty place below the table's end
  // or a place beyond it where no entry was made, when no other entry can have
  // the text of the place. at is the element's place.
  // entries are the map's.
  Entry* find(const Chunks<Entry>& entries, std::string_view name, std::int64_t index, Place& at, bool& answered);
  // Puts an entry found by its text in its place where the table may grow that far.
  void found(const Place& at, Entry* n) {
    if (at.table != nullptr) put(*at.table, at.index, n, false);
  }
  // Where a new entry is kept: in its table, in the index by text (the caller
  // puts it there), or beyond its table's end waiting for the index by text
  // until a lookup by text may need it.
  enum class Kept { inTable, byText, waiting };
  // Puts a new entry of name[index] in its place where the table may grow that
  // far, else beyond the table's end, until the table reaches it.
  Kept add(const Place& at, Entry* n);
  // Moves the table's waiting entries among those in the index by text;
  // index(entry) puts each there.
  template <class Index>
  static void indexWaiting(Table& table, Index index) {
    for (auto [i, n] : table.waiting) {
      index(n);
      table.outside.emplace_back(i, n);
    }
    table.waiting.clear();
    table.waiting.shrink_to_fit();
  }

  // Counts an entry of the index by text that no table holds, which may share
  // its text with a table's element.
  void countText(std::string_view text) {
    if (!text.empty() && text.back() >= '0' && text.back() <= '9') ++familyOthers_[familyOf(text)];
  }
  // The entry under a text that only a table may hold, nullptr when none does.
  // waiting is the table whose waiting entries hold it, nullptr when none does.
  Entry* findText(const Chunks<Entry>& entries, std::string_view text, Table*& waiting) const;

 private:
  Table* tableOf(std::string_view name);
  Table* make(std::string_view name);
  // The name's table, nullptr when it has none.
  Table* findTable(std::string_view name) const;
  // Puts the entry in the table where the table may grow that far; fresh when
  // it is a new entry, not one of those beyond the end.
  static bool put(Table& table, std::size_t index, Entry* n, bool fresh);
  // Marks the place of a new entry beyond the table's end where the bits may
  // reach it; false where they do not.
  static bool mark(Table& table, std::size_t index);
  // True when the bits reach the place.
  static bool covers(const Table& table, std::size_t index) {
    return !table.seen.empty() && widthOf(index) <= table.seenWidth;
  }
  // True when the bits reach the place and an entry was made there.
  static bool marked(const Table& table, std::size_t index) {
    return covers(table, index) && (table.seen[index / 64] >> (index % 64) & 1) != 0;
  }
  // The bit width of an index: an index of width w is below 2^w.
  static std::size_t widthOf(std::size_t index) { return static_cast<std::size_t>(std::bit_width(index)); }
  // Moves the entries made beyond the table's end that it now reaches into it.
  static void takeInside(Table& table);
  static void takeInside(Table& table, std::vector<std::pair<std::size_t, Entry*>>& beyond);
  // Fetches ahead the places and entries a few steps on while the table is
  // used with a steady step.
  static void readAhead(Table& table, const Chunks<Entry>& entries, std::size_t index);

  std::vector<std::unique_ptr<Table>> tables_;
  FlatIndex<std::string_view, Table> byName_;
  Table* last_ = nullptr;
  std::vector<std::size_t> nameLengths_;  // each length of a name with a table, once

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
  bool holdsAll(const Table& table) const {
    return familyTables_[table.family] == 1 && familyOthers_[table.family] == 0;
  }
};

}  // namespace ModEnvironment
