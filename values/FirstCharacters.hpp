// How many stored keys begin with each character, so that a name that no
// stored key can begin is told at once.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace ModEnvironment {

class FirstCharacters {
 public:
  // Counts a key by the part of it that is known: its whole text, or its name
  // while its index part is pending (pending true), whose first character is not
  // known when the name is empty.
  void count(std::string_view known, bool pending) {
    if (!known.empty()) {
      ++first_[static_cast<unsigned char>(known[0])];
    } else if (pending) {
      ++unknown_;
    }
  }
  void clear() {
    first_.fill(0);
    unknown_ = 0;
  }
  // True when no counted key can begin with name, which is not empty.
  bool noneBegins(std::string_view name) const {
    return !name.empty() && unknown_ == 0 && first_[static_cast<unsigned char>(name[0])] == 0;
  }

 private:
  std::array<std::uint64_t, 256> first_{};
  std::uint64_t unknown_ = 0;  // keys whose first character is not known
};

}  // namespace ModEnvironment
