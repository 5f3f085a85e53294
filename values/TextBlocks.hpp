// Copies of texts that stay in place for as long as their holder lives, in
// blocks of many texts each.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace ModEnvironment {

class TextBlocks {
 public:
  TextBlocks() = default;
  TextBlocks(TextBlocks&& other) noexcept { *this = std::move(other); }
  TextBlocks& operator=(TextBlocks&& other) noexcept {
    blocks_ = std::exchange(other.blocks_, {});
    free_ = std::exchange(other.free_, nullptr);
    left_ = std::exchange(other.left_, 0);
    return *this;
  }

  // A copy of text.
  std::string_view keep(std::string_view text);

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;  // the free part of the last block
  std::size_t left_ = 0;
};

}  // namespace ModEnvironment
