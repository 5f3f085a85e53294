// Error records of the parser: a position, the first unexpected item and the
// expected items in order. Records are built on every failure and merged often,
// so merging is a constant-time join of shared lists; the text is made only when
// a syntax error is reported.
#pragma once

#include "State.hpp"

#include <cstdint>
#include <string>
#include <utility>

namespace parsing {

// A non-atomic shared pointer for the record nodes.
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* p) : p_(p) {}
  Ref(const Ref& o) : p_(o.p_) {
    if (p_ != nullptr) ++p_->refs;
  }
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~Ref() {
    if (p_ != nullptr) drop();
  }
  T* get() const { return p_; }
  void drop() {
    if (--p_->refs == 0) delete p_;
  }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// A list of expected items: one text, or two lists one after the other.
struct ExpectedList {
  std::uint32_t refs = 1;
  std::string text;
  Ref<ExpectedList> first, second;
};
using Expected = Ref<ExpectedList>;

Expected expectedItem(std::string text);

// The unexpected item: a character code, or one of these.
constexpr int kNoUnexpected = -1;
constexpr int kEndOfInput = 256;

struct ErrorNode {
  std::uint32_t refs = 1;
  std::uint64_t line = 1, column = 1;
  int unexpected = kNoUnexpected;
  Expected expected;
};

// An error record; the null record is the empty one.
using Error = Ref<ErrorNode>;

Error makeError(const State& at, int unexpected, const Expected& expected);
// The first record's position and entries followed by the second's.
Error mergeRecords(const Error& a, const Error& b);
inline Error merge(const Error& a, const Error& b) {
  // A parse that builds no records merges empty ones; keep that cheap.
  if (!a) return b;
  if (!b) return a;
  return mergeRecords(a, b);
}
// The same position and unexpected item, with the one expected item in place of
// all expected items.
Error relabel(const Error& e, const Expected& label);
// The same entries at another position.
Error moveTo(const Error& e, const State& at);

// The syntax-error text: "(line L, column C):" with the "unexpected" and
// "expecting" lines. An empty record is reported at the fallback position.
std::string syntaxErrorText(const Error& e, const State& fallback);

}  // namespace parsing
