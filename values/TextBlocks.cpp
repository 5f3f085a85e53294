#include "TextBlocks.hpp"

#include <algorithm>
#include <cstring>

namespace ModEnvironment {

std::string_view TextBlocks::keep(std::string_view text) {
  if (text.size() > left_) {
    // Blocks of many texts; a text longer than that has a block of its own.
    constexpr std::size_t kBlock = 64 << 10;
    std::size_t size = std::max(kBlock, text.size());
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    free_ = blocks_.back().get();
    left_ = size;
  }
  char* kept = free_;
  std::memcpy(kept, text.data(), text.size());
  free_ += text.size();
  left_ -= text.size();
  return {kept, text.size()};
}

}  // namespace ModEnvironment
