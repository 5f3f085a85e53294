#include "EagerRules.hpp"

#include "IntCell.hpp"
#include "IntOperations.hpp"

namespace ModEnvironment {

using IntCell::spare;

bool EagerRules::linear(IntOp op) {
  switch (op) {
    case IntOp::Add:
    case IntOp::Sub:
    case IntOp::Eq:
    case IntOp::Ne:
    case IntOp::Gt:
    case IntOp::Ge:
    case IntOp::Lt:
    case IntOp::Le:
    case IntOp::Not: return true;
    case IntOp::Mul:
    case IntOp::Div:
    case IntOp::Mod: break;
    // Never asked: an input line's cell is made by Int::deferred, outside any
    // chain (its chain is 0).
    case IntOp::Source: break;
  }
  return false;
}

std::uint8_t Int::chainAbove(IntOp op, const Int& a, const Int& b) {
  if (!EagerRules::linear(op)) return 0;
  std::uint8_t below = 0;
  for (const Int* x : {&a, &b}) {
    if (x->known()) continue;
    std::uint8_t chain = x->cell()->chain;
    if (chain == 0) return 0;
    if (chain > below) below = chain;
  }
  return static_cast<std::uint8_t>(below + 1);
}

bool Int::cannotFail(const Int& x) { return x.known() || x.cell()->chain != 0; }

bool Int::splitSum(const Int& x, const Int*& p, bool& negP, const Int*& k, bool& negK) {
  if (x.known()) return false;
  const Cell* c = x.cell();
  if (c->chain != 0 || (c->op != IntOp::Add && c->op != IntOp::Sub)) return false;
  bool sub = c->op == IntOp::Sub;
  if (cannotFail(c->b) && !cannotFail(c->a)) {
    p = &c->a;
    negP = false;
    k = &c->b;
    negK = sub;
    return true;
  }
  if (cannotFail(c->a) && !cannotFail(c->b)) {
    p = &c->b;
    negP = sub;
    k = &c->a;
    negK = false;
    return true;
  }
  return false;
}

bool Int::foldSum(IntOp op, const Int& a, const Int& b, Int& out) {
  // One operand is a pending sum or difference s of p and k (see splitSum), the
  // other, d, cannot fail. k and d are gathered into one term g, and the result
  // is one cell over p and g. The cases, with the flags as they stand once d - s
  // has negated both of s's terms (negC: g is taken negatively):
  //
  //   a op b           s                negP negK negD   g       result
  //   s + d or d + s   p + k or k + p   0    0    0      k + d   p + g
  //                    p - k            0    1    0      d - k   p + g
  //                    k - p            1    0    0      k + d   g - p
  //   s - d            p + k or k + p   0    0    1      k - d   p + g
  //                    p - k            0    1    1      k + d   p - g  (negC)
  //                    k - p            1    0    1      k - d   g - p
  //   d - s            p + k or k + p   1    1    0      d - k   g - p
  //                    p - k            1    0    0      k + d   g - p
  //                    k - p            0    1    0      d - k   p + g
  const Int *p = nullptr, *k = nullptr, *d = nullptr;
  bool negP = false, negK = false, negD = false;
  if (cannotFail(b) && splitSum(a, p, negP, k, negK)) {
    d = &b;
    negD = op == IntOp::Sub;
  } else if (cannotFail(a) && splitSum(b, p, negP, k, negK)) {
    d = &a;
    if (op == IntOp::Sub) {
      negP = !negP;
      negK = !negK;
    }
  } else {
    return false;
  }
  bool negC = negK && negD;
  // Never taken: negD is set only for s - d, where negP and negK are splitSum's
  // own, of which at most one is set; so negC, which needs negK and negD, comes
  // without negP (the table's one negC row). Kept as a guard: the cell below
  // cannot negate both p and g, so such a sum would be left unfolded.
  if (negP && negC) return false;
  Int gathered;
  if (negK == negD) {
    gathered = binary(IntOp::Add, *k, *d);
  } else if (negK) {
    gathered = binary(IntOp::Sub, *d, *k);
  } else {
    gathered = binary(IntOp::Sub, *k, *d);
  }
  Cell* c = spare.take();
  if (negP) {
    c->op = IntOp::Sub;
    c->a = std::move(gathered);
    c->b = *p;
  } else {
    c->op = negC ? IntOp::Sub : IntOp::Add;
    c->a = *p;
    c->b = std::move(gathered);
  }
  out = Int(c);
  return true;
}

Int Int::general(IntOp op, const Int& a, const Int& b) {
  if (a.known() && b.known() && !(failsOnZeroRight(op) && b.sign() == 0)) {
    std::int64_t i = 0, j = 0, r = 0;
    // No guard for two small integers: computeSmall works on native integers
    // and gives up once the result leaves 62 bits, so it costs a constant
    // whatever the operation.
    if (a.smallValue(i) && b.smallValue(j) && IntOperations::computeSmall(op, i, j, r)) return fromSmall(r);
    // Otherwise at once only while the cost is bounded by a constant: operands
    // of at most kEagerLimbs limbs together, for an operation whose result and
    // work are bounded by its operands' size. Anything else waits for a need: a
    // result that is never needed must cost nothing.
    if (boundedByOperands(op) && a.limbs() + b.limbs() <= kEagerLimbs) {
      // The operands' own values, not copies. The result goes into a spare
      // cell's digits.
      __mpz_struct x, y;
      mp_limb_t lx = 0, ly = 0;
      Cell* c = spare.take();
      IntOperations::computeBig(op, a.view(x, lx), b.view(y, ly), c->value.get_mpz_t());
      c->computed = true;
      if (mpz_fits_slong_p(c->value.get_mpz_t())) {
        long s = mpz_get_si(c->value.get_mpz_t());
        if (IntOperations::fitsSmall(s)) {
          spare.give(c);
          return fromSmall(s);
        }
      }
      IntOperations::fitDigits(c->value.get_mpz_t());
      return Int(c);
    }
  }
  Int folded;
  if ((op == IntOp::Add || op == IntOp::Sub) && foldSum(op, a, b, folded)) return folded;
  std::uint8_t chain = chainAbove(op, a, b);
  if (chain >= kChainLength) {
    // The chain below is computed now, once in kChainLength operations: its cost
    // is then that of the same loop over native integers, and what a loop of
    // additions holds stays bounded instead of growing a cell a pass. Nothing in
    // it can fail, so nothing can tell the difference. Both operands are then
    // known, and this is not reached again.
    a.force();
    b.force();
    return general(op, a, b);
  }
  Cell* c = spare.take();
  c->op = op;
  c->chain = chain;
  c->a = a;
  c->b = b;
  return Int(c);
}

Int Int::negation(const Int& a) {
  if (a.known()) return fromSmall(a.sign() == 0 ? 1 : 0);
  std::uint8_t chain = chainAbove(IntOp::Not, a, Int());
  if (chain >= kChainLength) {
    a.force();
    return fromSmall(a.sign() == 0 ? 1 : 0);
  }
  Cell* c = new Cell;
  c->op = IntOp::Not;
  c->chain = chain;
  c->a = a;
  return Int(c);
}

}  // namespace ModEnvironment
