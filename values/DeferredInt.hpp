// The deferred integer inside an IntVal: a shared cell computed at most once.
//
// An Int is either a small integer held inline (no allocation) or a pointer to a
// Cell. A cell is in one of two states:
//   pending  - it holds an operation and its operands (or an outside source, such
//              as an input line) and computes them when first needed;
//   computed - it holds the result; the operands have been released.
// What an operation computes at once and what it leaves pending keeps every
// outcome and the moment of every failure: see EagerRules.hpp. In short, what
// cannot fail is computed at once while its cost is bounded; what may fail (a
// zero divisor, an input line), what depends on it, and work whose cost no
// constant bounds (big operands, a result that can outgrow them) stay pending,
// so a failure surfaces at the first need, in the operation's order.
//
// The sources: IntOp.hpp (the operations and what is asked of each),
// DeferredInt.cpp (the cell's counts, forcing and display),
// IntOperations (the operations on computed integers and the room check),
// EagerRules (what is computed at once and when a chain is gathered), and
// IntCell.hpp (the cell, shared by DeferredInt.cpp and EagerRules.cpp).
#pragma once

#include "IntOp.hpp"

#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace ModEnvironment {

// Computes an integer that is not an operation on others; it may end the process.
class IntSource {
 public:
  virtual ~IntSource() = default;
  virtual void compute(mpz_class& out) const = 0;
};

struct Cell;

class Int {
 public:
  // Small integers are held inline, shifted left by one with the low bit set.
  static constexpr std::int64_t kSmallMin = -(std::int64_t{1} << 61);
  static constexpr std::int64_t kSmallMax = (std::int64_t{1} << 61) - 1;

  Int() noexcept : bits_(1) {}  // 0
  static Int fromSmall(std::int64_t v) {
    if (v >= kSmallMin && v <= kSmallMax) return Int(static_cast<std::uintptr_t>((static_cast<std::uint64_t>(v) << 1) | 1));
    return big(v);
  }
  explicit Int(const mpz_class& v);
  explicit Int(mpz_class&& v);
  // A pending integer computed by the source when first needed.
  static Int deferred(std::unique_ptr<IntSource> source);

  Int(const Int& other) noexcept : bits_(other.bits_) {
    if (!isSmall()) retain(cell());
  }
  Int(Int&& other) noexcept : bits_(other.bits_) { other.bits_ = 1; }
  Int& operator=(const Int& other) noexcept {
    if (!other.isSmall()) retain(other.cell());
    std::uintptr_t old = bits_;
    bits_ = other.bits_;
    if ((old & 1) == 0) release(reinterpret_cast<Cell*>(old));
    return *this;
  }
  Int& operator=(Int&& other) noexcept {
    if (this == &other) return *this;
    std::uintptr_t old = bits_;
    bits_ = other.bits_;
    other.bits_ = 1;
    if ((old & 1) == 0) release(reinterpret_cast<Cell*>(old));
    return *this;
  }
  ~Int() {
    if (!isSmall()) release(cell());
  }

  // True when the integer is computed.
  bool known() const { return isSmall() || cellComputed(cell()); }
  // Computes the integer if it is pending. A failing computation ends the process.
  void force() const;

  // These force first.
  int sign() const {
    if (isSmall()) return (small() > 0) - (small() < 0);
    return bigSign();
  }
  bool isOne() const;
  std::string decimal() const;
  void appendDecimal(std::string& out) const;
  void toMpz(mpz_class& out) const;
  // The small value when the integer is known and fits in 62 bits.
  bool smallValue(std::int64_t& out) const {
    if (isSmall()) {
      out = small();
      return true;
    }
    return bigSmallValue(out);
  }
  // The limbs allocated for its digits: 0 when it is held inline. A kept integer
  // holds at most twice the limbs its value needs, or kEagerLimbs.
  std::size_t heldLimbs() const;
  // How many pending cells it holds, itself included: 0 when it is known.
  std::size_t pendingCells() const;

  // The operations; the result of a comparison or Not is 0 or 1. Int::binary
  // itself combines two integers held inline, at once, when the operation allows
  // it (combinesInline); every other operation, and any operand in a cell, even
  // a computed one, goes to Int::general. Int::general and
  // Int::negation compute at once or leave pending by the rules in EagerRules.hpp.
  static Int binary(IntOp op, const Int& a, const Int& b) {
    // The common case, two small integers added, subtracted or compared, stays inline.
    if (a.isSmall() && b.isSmall() && combinesInline(op)) {
      std::int64_t i = a.small(), j = b.small();
      if (op == IntOp::Add) return fromSmall(i + j);  // the most common by far
      switch (op) {
        case IntOp::Add: return fromSmall(i + j);
        case IntOp::Sub: return fromSmall(i - j);
        case IntOp::Eq: return bit(i == j);
        case IntOp::Ne: return bit(i != j);
        case IntOp::Gt: return bit(i > j);
        case IntOp::Ge: return bit(i >= j);
        case IntOp::Lt: return bit(i < j);
        case IntOp::Le: return bit(i <= j);
        // Not combined inline (combinesInline): left to general.
        case IntOp::Mul:
        case IntOp::Div:
        case IntOp::Mod:
        case IntOp::Not:
        case IntOp::Source: break;
      }
    }
    return general(op, a, b);
  }
  static Int negation(const Int& a);

 private:
  friend struct Cell;
  friend class Forcing;
  explicit Int(Cell* cell) noexcept;
  explicit Int(std::uintptr_t bits) noexcept : bits_(bits) {}
  static Int bit(bool b) { return Int(static_cast<std::uintptr_t>(b ? 3 : 1)); }
  static Int big(std::int64_t v);
  int bigSign() const;
  bool bigSmallValue(std::int64_t& out) const;
  static Int general(IntOp op, const Int& a, const Int& b);
  // The chain length of a pending op on a and b: see Cell::chain.
  static std::uint8_t chainAbove(IntOp op, const Int& a, const Int& b);
  // True when x is known, or a pending chain (Cell::chain != 0): linear
  // operations resting on computed integers alone, which cannot fail and cost at
  // most a pass over them. Anything else counts as what may fail or cost more.
  static bool cannotFail(const Int& x);
  // x as (-)p + (-)k: true when x is a pending addition or subtraction of an
  // integer that may fail or cost more, p, and one that cannot, k. At most one of
  // negP and negK is set: a difference negates one term, a sum neither.
  static bool splitSum(const Int& x, const Int*& p, bool& negP, const Int*& k, bool& negK);
  // The pending addition or subtraction op of a and b, when one is a sum that
  // splitSum splits and the other cannot fail: the terms that cannot fail are
  // gathered into one, so that a loop adding to a pending product or input line
  // holds one cell instead of one a pass. Only p can fail, as before.
  static bool foldSum(IntOp op, const Int& a, const Int& b, Int& out);
  static void retain(Cell* c);
  static void release(Cell* c);
  static bool cellComputed(const Cell* c);
  // The computed integer as a read-only mpz: the cell's own, or tmp laid over
  // limb for a small one.
  mpz_srcptr view(__mpz_struct& tmp, mp_limb_t& limb) const;
  // How many limbs the computed integer holds (at least 1).
  std::size_t limbs() const;
  // The decimal display of a computed integer held in a cell.
  void appendBigDecimal(std::string& out) const;
  bool isSmall() const { return (bits_ & 1) != 0; }
  std::int64_t small() const { return static_cast<std::int64_t>(bits_) >> 1; }
  Cell* cell() const { return reinterpret_cast<Cell*>(bits_); }

  std::uintptr_t bits_;
};

// Operations on known operands that together hold at most this many limbs are
// computed at once when their result and work are bounded by the operands' size
// (boundedByOperands): their cost is then bounded by a small constant.
inline constexpr std::size_t kEagerLimbs = 16;

// A pending chain of operations that cannot fail and cost a pass over their
// operands is computed when it would grow this long.
inline constexpr std::uint8_t kChainLength = 32;

// Ends the process with "out of memory" when an integer of this many limbs cannot
// be made: beyond the largest integer GMP can hold, or beyond what the machine's
// memory can hold beside an operation's operands.
void ensureRoom(std::size_t limbs);

// The largest number of limbs GMP can hold in one integer.
inline constexpr std::size_t kGmpMaxLimbs = 0x7fffffffu - 1024;

}  // namespace ModEnvironment
