// A pointer to a shared constant, one word wide: a value that holds one stays
// as small as an integer. The count is not atomic, as the interpreter runs on
// one thread at a time.
#pragma once

#include <cstddef>
#include <utility>

namespace ModEnvironment {

template <class T>
class Shared {
 public:
  explicit Shared(T value) : box_(new Box{1, std::move(value)}) {}
  Shared(const Shared& other) noexcept : box_(other.box_) { ++box_->count; }
  Shared(Shared&& other) noexcept : box_(std::exchange(other.box_, nullptr)) {}
  Shared& operator=(const Shared& other) noexcept {
    Shared copy(other);
    std::swap(box_, copy.box_);
    return *this;
  }
  Shared& operator=(Shared&& other) noexcept {
    Shared gone(std::move(other));
    std::swap(box_, gone.box_);
    return *this;
  }
  ~Shared() {
    if (box_ != nullptr && --box_->count == 0) delete box_;
  }

  const T& operator*() const { return box_->value; }
  const T* operator->() const { return &box_->value; }

 private:
  struct Box {
    std::size_t count;
    const T value;
  };
  Box* box_;  // nullptr only once moved from
};

}  // namespace ModEnvironment
