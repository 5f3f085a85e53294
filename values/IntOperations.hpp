// The operations on computed integers, small or held in GMP's digits, and what
// keeps their results within bounds. Every operation here is exact: division is
// floor division with its remainder, a comparison or Not gives 0 or 1. None of
// them fails: an operation that fails on a zero right operand
// (failsOnZeroRight) is called only with a non-zero one, and a result that may
// outgrow its operands is checked against the room for it first (resultLimbs,
// ensureRoom), so that an integer too large for the machine ends the process with
// the fatal error report instead of an allocation failure inside GMP. A kept
// result holds at most twice the limbs its value needs, or kEagerLimbs
// (fitDigits). IntOp::Source marks a cell made by an outside source: it has no
// operands and never reaches these operations, and names its case only so that
// each switch over IntOp names every enumerator.
#pragma once

#include "DeferredInt.hpp"

#ifdef QUILO_FUZZ_LIMITS
#include "Fatal.hpp"
#endif

#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace ModEnvironment::IntOperations {

// Inline: these are on the path of every operation.

inline bool fitsSmall(std::int64_t v) { return v >= Int::kSmallMin && v <= Int::kSmallMax; }

inline void checkSize([[maybe_unused]] mpz_srcptr v) {
#ifdef QUILO_FUZZ_LIMITS
  if (mpz_sizeinbase(v, 2) > (1u << 16)) Fatal::fatal("integer too large for the fuzz build");
#endif
}

// Whether the comparison op holds of two integers whose comparison gave cmp.
inline bool relation(IntOp op, int cmp) {
  switch (op) {
    case IntOp::Eq: return cmp == 0;
    case IntOp::Ne: return cmp != 0;
    case IntOp::Gt: return cmp > 0;
    case IntOp::Ge: return cmp >= 0;
    case IntOp::Lt: return cmp < 0;
    case IntOp::Le: return cmp <= 0;
    // Not comparisons: no caller asks for them.
    case IntOp::Add:
    case IntOp::Sub:
    case IntOp::Mul:
    case IntOp::Div:
    case IntOp::Mod:
    case IntOp::Not:
    case IntOp::Source: break;  // never here: an input line's cell has no operands
  }
  // Reached for those; and the compiler asks for a return past a switch over an
  // enumeration even when it names every value.
  return false;
}

// A kept integer holds at most twice the limbs its value needs, or kEagerLimbs:
// a result written into the digits of a big operand or of a spare cell would
// otherwise keep all of them for as long as it lives. The small copy is made
// before the big digits are freed, so that it is not cut out of them, which would
// leave a hole too small for the next big integer.
inline void fitDigits(mpz_ptr v) {
  auto alloc = static_cast<std::size_t>(v->_mp_alloc);
  auto size = static_cast<std::size_t>(std::abs(v->_mp_size));
  if (alloc <= kEagerLimbs || alloc <= 2 * size) return;
  mpz_t fitted;
  mpz_init2(fitted, (size == 0 ? 1 : size) * GMP_NUMB_BITS);
  mpz_set(fitted, v);
  mpz_swap(fitted, v);
  mpz_clear(fitted);
}

// The operation on two small integers, when the result is small too; a right
// operand that would fail it (failsOnZeroRight) is non-zero. Each case must
// cost a constant, whatever its operands: it gives up (false) as soon as its
// result leaves 62 bits, so Int::general asks nothing before calling it.
inline bool computeSmall(IntOp op, std::int64_t i, std::int64_t j, std::int64_t& out) {
  switch (op) {
    case IntOp::Add: out = i + j; break;
    case IntOp::Sub: out = i - j; break;
    case IntOp::Mul:
      if (__builtin_mul_overflow(i, j, &out)) return false;
      break;
    case IntOp::Div:
    case IntOp::Mod: {
      std::int64_t q = i / j;
      std::int64_t r = i % j;
      if (r != 0 && ((r < 0) != (j < 0))) {
        q -= 1;
        r += j;
      }
      out = (op == IntOp::Div) ? q : r;
      break;
    }
    case IntOp::Not: out = (i == 0) ? 1 : 0; break;
    case IntOp::Eq:
    case IntOp::Ne:
    case IntOp::Gt:
    case IntOp::Ge:
    case IntOp::Lt:
    case IntOp::Le: out = relation(op, (i > j) - (i < j)) ? 1 : 0; break;
    // Never here: an input line's cell is computed by its source and has no
    // operands. The value only completes the switch.
    case IntOp::Source: out = 0; break;
  }
  return fitsSmall(out);
}

// The operation on two computed integers; a right operand that would fail it
// (failsOnZeroRight) is non-zero. out may be one of the operands.
void computeBig(IntOp op, mpz_srcptr i, mpz_srcptr j, mpz_ptr out);

// An upper bound of the limbs of op's result on operands of i and j limbs, when
// the result can hold more limbs than the larger operand; 0 when it cannot.
std::size_t resultLimbs(IntOp op, std::size_t i, std::size_t j);

}  // namespace ModEnvironment::IntOperations
