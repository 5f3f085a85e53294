// A sequence of entries in chunks of a fixed count: an entry never moves, and
// its number finds it in two steps through a short table of chunks.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace ModEnvironment {

template <class T>
class Chunks {
 public:
  Chunks() = default;
  Chunks(Chunks&& other) noexcept
      : chunks_(std::exchange(other.chunks_, {})), size_(std::exchange(other.size_, 0)) {}
  Chunks& operator=(Chunks&& other) noexcept {
    Chunks gone(std::move(*this));
    chunks_ = std::exchange(other.chunks_, {});
    size_ = std::exchange(other.size_, 0);
    return *this;
  }
  ~Chunks() { clear(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) const { return chunks_[i >> kShift][i & kMask]; }

  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (size_ == chunks_.size() << kShift) {
      chunks_.push_back(static_cast<T*>(::operator new(sizeof(T) << kShift, kAlign)));
    }
    T* at = &(*this)[size_];
    new (at) T(std::forward<Args>(args)...);
    ++size_;
    return *at;
  }
  void pop_back() {
    --size_;
    (*this)[size_].~T();
  }
  void clear() {
    while (size_ > 0) pop_back();
    for (T* chunk : chunks_) ::operator delete(chunk, kAlign);
    chunks_.clear();
  }

 private:
  static constexpr std::size_t kShift = 12;
  static constexpr std::align_val_t kAlign{alignof(T)};  // kept for a T aligned beyond the default
  static constexpr std::size_t kMask = (std::size_t{1} << kShift) - 1;
  std::vector<T*> chunks_;
  std::size_t size_ = 0;
};

}  // namespace ModEnvironment
