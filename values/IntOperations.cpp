#include "IntOperations.hpp"

#include "Fatal.hpp"

#include <unistd.h>

namespace ModEnvironment {

namespace IntOperations {

void computeBig(IntOp op, mpz_srcptr i, mpz_srcptr j, mpz_ptr out) {
  switch (op) {
    case IntOp::Add: mpz_add(out, i, j); break;
    case IntOp::Sub: mpz_sub(out, i, j); break;
    case IntOp::Mul: mpz_mul(out, i, j); break;
    // gmpxx's / and % truncate toward zero, which is wrong for operands of
    // different signs: floor division and its remainder.
    case IntOp::Div: mpz_fdiv_q(out, i, j); break;
    case IntOp::Mod: mpz_fdiv_r(out, i, j); break;
    case IntOp::Not: mpz_set_ui(out, mpz_sgn(i) == 0 ? 1 : 0); break;
    case IntOp::Eq:
    case IntOp::Ne:
    case IntOp::Gt:
    case IntOp::Ge:
    case IntOp::Lt:
    case IntOp::Le: mpz_set_ui(out, relation(op, mpz_cmp(i, j)) ? 1 : 0); break;
    // Never here: an input line's cell is computed by its source and has no
    // operands. The value only completes the switch.
    case IntOp::Source: mpz_set_ui(out, 0); break;
  }
}

std::size_t resultLimbs(IntOp op, std::size_t i, std::size_t j) {
  switch (op) {
    case IntOp::Add:
    case IntOp::Sub: return (i > j ? i : j) + 1;
    case IntOp::Mul: return i + j;
    // No more limbs than the larger operand holds: nothing to check.
    case IntOp::Div:
    case IntOp::Mod:
    case IntOp::Eq:
    case IntOp::Ne:
    case IntOp::Gt:
    case IntOp::Ge:
    case IntOp::Lt:
    case IntOp::Le:
    case IntOp::Not: break;
    // Never here: an input line's cell is computed by its source and has no
    // operands.
    case IntOp::Source: break;
  }
  // Reached for those; and the compiler asks for a return past a switch over an
  // enumeration even when it names every value.
  return 0;
}

}  // namespace IntOperations

namespace {

// The most limbs an integer may have here: GMP's own bound, and half the
// machine's memory, since an operation holds its operands beside its result.
std::size_t roomLimbs() {
  static const std::size_t room = [] {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    std::size_t limbs = kGmpMaxLimbs;
    if (pages > 0 && pageSize > 0) {
      std::size_t half = static_cast<std::size_t>(pages) / 2 * static_cast<std::size_t>(pageSize) / sizeof(mp_limb_t);
      if (half < limbs) limbs = half;
    }
    return limbs;
  }();
  return room;
}

}  // namespace

void ensureRoom(std::size_t limbs) {
  if (limbs > roomLimbs()) Fatal::fatal("out of memory");
}

}  // namespace ModEnvironment
