// The names of the stored element keys whose index part is still pending, each
// with its entries. A comparison reaches a stored key's index part only when the
// other key begins with the stored key's whole name, so a key that none of these
// names begins meets no pending index, whatever entries a search visits.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ModEnvironment {

template <class Entry>
class PendingNames {
 public:
  bool empty() const { return names_.empty(); }

  // Adds an entry whose key's index part is pending, under the key's name.
  void add(std::string_view name, Entry* entry) {
    auto found = names_.find(name);
    if (found == names_.end()) {
      found = names_.emplace(std::string(name), std::vector<Entry*>{}).first;
      count(name, true);
    }
    found->second.push_back(entry);
  }

  // A cheap first test: false when no name begins a text whose first character is c.
  bool mayBegin(char c) const { return hasEmptyName() || first_[static_cast<unsigned char>(c)] != 0; }

  // True when a name with an entry still pending begins text (or is text). On
  // the way, the entries of the names met whose index part has been produced
  // since are handed to produced and forgotten, and so are names left without
  // entries; pending(entry) tells whether an entry's index part is still pending.
  template <class Pending, class Produced>
  bool begins(std::string_view text, Pending pending, Produced produced) {
    if (names_.empty() || (!text.empty() && !mayBegin(text[0]))) return false;
    bool met = false;
    // From the longest down: forgetting a name drops at most the length being looked at.
    for (std::size_t i = lengths_.size(); i-- > 0;) {
      std::size_t length = lengths_[i].first;
      if (length > text.size()) continue;
      auto found = names_.find(text.substr(0, length));
      if (found == names_.end()) continue;
      std::erase_if(found->second, [&](Entry* e) {
        if (pending(e)) return false;
        produced(e);
        return true;
      });
      if (!found->second.empty()) {
        met = true;
      } else {
        count(found->first, false);
        names_.erase(found);
      }
    }
    return met;
  }

 private:
  bool hasEmptyName() const { return !lengths_.empty() && lengths_.front().first == 0; }
  // Counts a name in or out of the first characters and the lengths.
  void count(std::string_view name, bool in) {
    if (!name.empty()) {
      std::uint32_t& n = first_[static_cast<unsigned char>(name[0])];
      n = in ? n + 1 : n - 1;
    }
    auto at = lengths_.begin();
    while (at != lengths_.end() && at->first < name.size()) ++at;
    if (at == lengths_.end() || at->first != name.size()) at = lengths_.insert(at, {name.size(), 0});
    at->second = in ? at->second + 1 : at->second - 1;
    if (at->second == 0) lengths_.erase(at);
  }

  std::map<std::string, std::vector<Entry*>, std::less<>> names_;
  std::array<std::uint32_t, 256> first_{};  // how many names begin with each character
  std::vector<std::pair<std::size_t, std::size_t>> lengths_;  // each name length, ascending, and how many names have it
};

}  // namespace ModEnvironment
