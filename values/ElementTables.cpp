#include "ElementTables.hpp"

#include <algorithm>

namespace ModEnvironment {

ElementTables& ElementTables::operator=(ElementTables&& other) noexcept {
  tables_ = std::exchange(other.tables_, {});
  byName_ = std::exchange(other.byName_, {});
  last_ = std::exchange(other.last_, nullptr);
  nameLengths_ = std::exchange(other.nameLengths_, {});
  // The counts are copied and cleared in place: an exchange would put copies
  // of these large arrays on the stack.
  familyTables_ = other.familyTables_;
  other.familyTables_.fill(0);
  familyOthers_ = other.familyOthers_;
  other.familyOthers_.fill(0);
  return *this;
}

ElementTables::Table* ElementTables::tableOf(std::string_view name) {
  Table* t = findTable(name);
  if (t == nullptr) t = make(name);
  last_ = t;
  return t;
}

ElementTables::Table* ElementTables::make(std::string_view name) {
  tables_.push_back(std::make_unique<Table>());
  Table* t = tables_.back().get();
  t->name = name;
  byName_.insert(t->name, hashText(t->name), t);
  t->family = familyOf(name);
  ++familyTables_[t->family];
  if (std::find(nameLengths_.begin(), nameLengths_.end(), name.size()) == nameLengths_.end()) {
    nameLengths_.push_back(name.size());
  }
  return t;
}

ElementTables::Table* ElementTables::findTable(std::string_view name) const {
  if (last_ != nullptr && last_->name == name) return last_;
  return byName_.find(name, hashText(name));
}

ElementTables::Place ElementTables::placeOf(std::string_view name, std::int64_t index) {
  if (index >= 0 && index < kLimit) return {tableOf(name), static_cast<std::size_t>(index)};
  if (index < 0 && index > -kLimit) {
    Table* t = tableOf(name);
    if (t->minus == nullptr) {
      std::string minus = t->name + "-";
      t->minus = findTable(minus);
      if (t->minus == nullptr) t->minus = make(minus);
    }
    return {t->minus, static_cast<std::size_t>(-index)};
  }
  return {};
}

ElementTables::Entry* ElementTables::find(const Chunks<Entry>& entries, std::string_view name, std::int64_t index,
                                          Place& at, bool& answered) {
  at = placeOf(name, index);
  answered = false;
  if (at.table != nullptr && at.index < at.table->places.size()) {
    readAhead(*at.table, entries, at.index);
    if (std::uint32_t place = at.table->places[at.index]) {
      answered = true;
      return OrderedMap::entryOf(entries, place);
    }
    answered = holdsAll(*at.table);
  } else if (at.table != nullptr && covers(*at.table, at.index) && !marked(*at.table, at.index)) {
    answered = holdsAll(*at.table);
  }
  return nullptr;
}

ElementTables::Kept ElementTables::add(const Place& at, Entry* n) {
  Table& table = *at.table;
  if (put(table, at.index, n, true)) return Kept::inTable;
  ++table.outsideByWidth[widthOf(at.index)];
  if (mark(table, at.index)) {
    table.waiting.emplace_back(at.index, n);
    return Kept::waiting;
  }
  table.outside.emplace_back(at.index, n);
  return Kept::byText;
}

bool ElementTables::mark(Table& table, std::size_t i) {
  if (table.seen.empty() || widthOf(i) > table.seenWidth) {
    // At most 16 bytes of bits for each entry beyond the end: 128 places.
    std::size_t width = std::max<std::size_t>(widthOf(i), 6);
    std::size_t beyond = table.outside.size() + table.waiting.size() + 1;
    if ((std::size_t{1} << width) > 128 * beyond) return false;
    table.seen.resize((std::size_t{1} << width) / 64);
    table.seenWidth = width;
    // The waiting entries are marked already; those in the index by text may
    // lie beyond the bits before.
    for (auto [index, e] : table.outside) {
      if (widthOf(index) <= width) table.seen[index / 64] |= std::uint64_t{1} << (index % 64);
    }
  }
  table.seen[i / 64] |= std::uint64_t{1} << (i % 64);
  return true;
}

bool ElementTables::put(Table& table, std::size_t i, Entry* n, bool fresh) {
  if (i >= table.places.size()) {
    // The table grows to a power of two above i only where at least a quarter
    // of its places would be filled: by its entries, the new one and the
    // entries beyond its end that it would reach. An entry found by its text may
    // be one of those beyond the end, and is not counted again; one that is not
    // counts for nothing, which only makes the test stricter. Sparse indices
    // then cost no memory, while indices that fill a range in any order join
    // the table once they fill a quarter of it. It grows as far as the entries
    // beyond its end allow, so that they are taken in at once.
    std::size_t width = widthOf(i);
    std::size_t reached = table.filled + (fresh ? 1 : 0);
    for (std::size_t w = 0; w <= width; ++w) reached += table.outsideByWidth[w];
    if (reached < (std::size_t{1} << width) / 4) return false;
    for (std::size_t w = width + 1; w < kWidths; ++w) {
      if (table.outsideByWidth[w] == 0) continue;
      reached += table.outsideByWidth[w];
      if (reached >= (std::size_t{1} << w) / 4) width = w;
    }
    table.places.resize(std::size_t{1} << width);
    takeInside(table);
  }
  if (table.places[i] == 0) ++table.filled;
  table.places[i] = OrderedMap::refOf(n);
  return true;
}

void ElementTables::takeInside(Table& table) {
  takeInside(table, table.outside);
  takeInside(table, table.waiting);
  // Below the end the bits tell nothing.
  if (!table.seen.empty() && table.places.size() >= std::size_t{1} << table.seenWidth) {
    table.seen = {};
    table.seenWidth = 0;
  }
}

void ElementTables::takeInside(Table& table, std::vector<std::pair<std::size_t, Entry*>>& beyond) {
  std::size_t kept = 0;
  std::size_t count = beyond.size();
  for (std::size_t k = 0; k < count; ++k) {
    // The places are far apart: each is fetched a few entries ahead.
    constexpr std::size_t kAhead = 16;
    if (k + kAhead < count && beyond[k + kAhead].first < table.places.size()) {
      __builtin_prefetch(&table.places[beyond[k + kAhead].first], 1);
    }
    auto [index, n] = beyond[k];
    if (index >= table.places.size()) {
      beyond[kept++] = {index, n};
      continue;
    }
    --table.outsideByWidth[widthOf(index)];
    if (table.places[index] == 0) {
      table.places[index] = OrderedMap::refOf(n);
      ++table.filled;
    }
  }
  beyond.resize(kept);
  if (kept == 0) beyond.shrink_to_fit();
}

void ElementTables::readAhead(Table& table, const Chunks<Entry>& entries, std::size_t index) {
  // A table used with a steady step is far apart in memory when the step is
  // large, and so are elements made in one order and used in another: the
  // place 8 steps on is fetched, and the entry 4 steps on, whose place was
  // fetched 4 steps ago, so that both have come when they are used.
  auto step = static_cast<std::int64_t>(index - table.lastIndex);
  bool steady = step == table.lastStep && step != 0;
  table.lastIndex = index;
  table.lastStep = step;
  if (!steady) return;
  std::size_t size = table.places.size();
  std::size_t ahead = index + static_cast<std::size_t>(8 * step);
  if (ahead < size) __builtin_prefetch(&table.places[ahead]);
  std::size_t entry = index + static_cast<std::size_t>(4 * step);
  if (entry < size && table.places[entry] != 0) __builtin_prefetch(OrderedMap::entryOf(entries, table.places[entry]));
}

std::size_t ElementTables::familyOf(std::string_view text) {
  while (!text.empty() && text.back() >= '0' && text.back() <= '9') text.remove_suffix(1);
  return hashText(text) & (kFamilies - 1);
}

ElementTables::Entry* ElementTables::findText(const Chunks<Entry>& entries, std::string_view text,
                                              Table*& waiting) const {
  if (tables_.empty()) return nullptr;
  // An entry may stand only in a name's table. Its text is then that name and
  // the index in decimal without leading zeros: try the names of each length a
  // table has.
  for (std::size_t length : nameLengths_) {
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
    Table* t = findTable(text.substr(0, length));
    if (t == nullptr) continue;
    if (index < t->places.size()) {
      if (t->places[index] != 0) return OrderedMap::entryOf(entries, t->places[index]);
    } else if (!t->waiting.empty() && marked(*t, index)) {
      // An entry beyond the end that the index by text does not hold is one of
      // the waiting ones.
      waiting = t;
    }
  }
  return nullptr;
}

}  // namespace ModEnvironment
