// The deferred integer inside an IntVal: a shared cell computed at most once.
//
// An Int is either a small integer held inline (no allocation) or a pointer to a
// Cell. A cell is in one of two states:
//   pending  - it holds an operation and its operands (or an outside source, such
//              as an input line) and computes them when first needed;
//   computed - it holds the result; the operands have been released.
// Arithmetic on integers that are already known, and that cannot fail, is done at
// once: nothing can tell the difference, and it keeps chains short. What stays
// pending is only what may fail (a zero divisor, an input line) and what depends
// on it, so a failure surfaces at the first need, in the operation's order.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <memory>
#include <string>

namespace ModEnvironment {

enum class IntOp : std::uint8_t {
  Add, Sub, Mul, Div, Mod,
  Eq, Ne, Gt, Ge, Lt, Le,
  Not,
  Source,  // computed by an outside source (an input line)
};

// Computes an integer that is not an operation on others; it may end the process.
class IntSource {
 public:
  virtual ~IntSource() = default;
  virtual void compute(mpz_class& out) const = 0;
};

struct Cell;

class Int {
 public:
  Int() noexcept : bits_(1) {}  // 0
  static Int fromSmall(std::int64_t v);
  explicit Int(const mpz_class& v);
  explicit Int(mpz_class&& v);
  // A pending integer computed by the source when first needed.
  static Int deferred(std::unique_ptr<IntSource> source);

  Int(const Int& other) noexcept;
  Int(Int&& other) noexcept : bits_(other.bits_) { other.bits_ = 1; }
  Int& operator=(const Int& other) noexcept;
  Int& operator=(Int&& other) noexcept;
  ~Int();

  // True when the integer is computed.
  bool known() const;
  // Computes the integer if it is pending. A failing computation ends the process.
  void force() const;

  // These force first.
  int sign() const;
  bool isOne() const;
  std::string decimal() const;
  void toMpz(mpz_class& out) const;
  // The small value when the integer is known and fits in 62 bits.
  bool smallValue(std::int64_t& out) const;

  // Operations: computed at once when both operands are known and the operation
  // cannot fail, otherwise pending. The result of a comparison or Not is 0 or 1.
  static Int binary(IntOp op, const Int& a, const Int& b);
  static Int negation(const Int& a);

 private:
  friend struct Cell;
  friend class Forcing;
  explicit Int(Cell* cell) noexcept;
  bool isSmall() const { return (bits_ & 1) != 0; }
  std::int64_t small() const { return static_cast<std::int64_t>(bits_) >> 1; }
  Cell* cell() const { return reinterpret_cast<Cell*>(bits_); }

  std::uintptr_t bits_;
};

}  // namespace ModEnvironment
