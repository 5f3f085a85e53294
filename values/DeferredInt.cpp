#include "DeferredInt.hpp"

#include "IntCell.hpp"
#include "IntOperations.hpp"

#include "Fatal.hpp"

#include <charconv>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace ModEnvironment {

using IntOperations::checkSize;
using IntOperations::computeBig;
using IntOperations::fitDigits;
using IntOperations::fitsSmall;
using IntOperations::resultLimbs;

namespace {

// Releasing the last holder of a long chain of cells must not recurse along it:
// cells whose count drops to zero are queued and destroyed one after another.
std::vector<Cell*> doomed;
bool draining = false;

}  // namespace

namespace IntCell {

SpareCells spare;

}  // namespace IntCell

using IntCell::spare;

bool Int::cellComputed(const Cell* c) { return c->computed; }

void Int::retain(Cell* c) { ++c->refs; }

void Int::release(Cell* c) {
  if (--c->refs != 0) return;
  doomed.push_back(c);
  if (draining) return;
  draining = true;
  while (!doomed.empty()) {
    Cell* d = doomed.back();
    doomed.pop_back();
    // Dropping the operands queues them instead of recursing.
    d->a = Int();
    d->b = Int();
    spare.give(d);
  }
  draining = false;
}

Int::Int(Cell* cell) noexcept : bits_(reinterpret_cast<std::uintptr_t>(cell)) {}

Int Int::big(std::int64_t v) { return Int(mpz_class(static_cast<long>(v))); }

Int::Int(const mpz_class& v) : Int(mpz_class(v)) {}

Int::Int(mpz_class&& v) : bits_(1) {
  if (mpz_fits_slong_p(v.get_mpz_t())) {
    long s = mpz_get_si(v.get_mpz_t());
    if (fitsSmall(s)) {
      bits_ = (static_cast<std::uintptr_t>(s) << 1) | 1;
      return;
    }
  }
  Cell* c = new Cell;
  c->computed = true;
  c->value = std::move(v);
  bits_ = reinterpret_cast<std::uintptr_t>(c);
}

Int Int::deferred(std::unique_ptr<IntSource> source) {
  Cell* c = new Cell;
  c->op = IntOp::Source;
  c->source = std::move(source);
  return Int(c);
}

std::size_t Int::limbs() const {
  if (isSmall()) return 1;
  auto size = static_cast<std::size_t>(std::abs(cell()->value.get_mpz_t()->_mp_size));
  return size == 0 ? 1 : size;
}

std::size_t Int::heldLimbs() const {
  return isSmall() ? 0 : static_cast<std::size_t>(cell()->value.get_mpz_t()->_mp_alloc);
}

std::size_t Int::pendingCells() const {
  std::unordered_set<const Cell*> seen;
  std::vector<const Int*> stack = {this};
  while (!stack.empty()) {
    const Int* x = stack.back();
    stack.pop_back();
    if (x->known() || !seen.insert(x->cell()).second) continue;
    stack.push_back(&x->cell()->a);
    stack.push_back(&x->cell()->b);
  }
  return seen.size();
}

mpz_srcptr Int::view(__mpz_struct& tmp, mp_limb_t& limb) const {
  if (!isSmall()) return cell()->value.get_mpz_t();
  std::int64_t v = small();
  limb = static_cast<mp_limb_t>(v < 0 ? -v : v);
  return mpz_roinit_n(&tmp, &limb, v < 0 ? -1 : (v > 0 ? 1 : 0));
}

// Computes pending cells with an explicit stack, so that a chain of millions of
// pending operations does not recurse on the C++ stack.
class Forcing {
 public:
  static void run(Cell* root) {
    std::vector<Cell*>& stack = stack_;
    stack.clear();
    stack.push_back(root);
    while (!stack.empty()) {
      Cell* c = stack.back();
      if (c->computed) {
        stack.pop_back();
        continue;
      }
      if (c->op == IntOp::Source) {
        c->source->compute(c->value);
        checkSize(c->value.get_mpz_t());
        fitDigits(c->value.get_mpz_t());
        c->source.reset();
        c->computed = true;
        stack.pop_back();
        continue;
      }
      // The operands in the order the operation needs them: the divisor first,
      // so that a zero divisor spares the dividend.
      bool rightFirst = failsOnZeroRight(c->op);
      const Int& first = rightFirst ? c->b : c->a;
      if (!first.known()) {
        stack.push_back(first.cell());
        continue;
      }
      if (rightFirst && first.sign() == 0) Fatal::fatal("divide by zero");
      if (!hasOneOperand(c->op)) {
        const Int& second = rightFirst ? c->a : c->b;
        if (!second.known()) {
          stack.push_back(second.cell());
          continue;
        }
      }
      compute(c);
      c->computed = true;
      c->a = Int();
      c->b = Int();
      stack.pop_back();
    }
  }

 private:
  // True when x is a cell that c alone holds: c may then take its digits.
  static bool onlyHeldByCell(const Int& x) { return !x.isSmall() && x.cell()->refs == 1; }

  // Computes c from its computed operands. The result goes into the digits of an
  // operand that c alone holds, when there is one: forcing a chain such as a
  // product built pass by pass then grows one integer in place, as a loop over
  // a native integer would. A result much smaller than those digits is then
  // copied out of them.
  static void compute(Cell* c) {
    const Int& a = c->a;
    const Int& b = c->b;
    mpz_ptr out = c->value.get_mpz_t();
    __mpz_struct ta, tb;
    mp_limb_t la = 0, lb = 0;
    if (hasOneOperand(c->op)) {
      mpz_srcptr i = a.view(ta, la);
      computeBig(c->op, i, i, out);
      fitDigits(out);
      return;
    }
    ensureRoom(resultLimbs(c->op, a.limbs(), b.limbs()));
    if (onlyHeldByCell(a)) {
      mpz_swap(out, a.cell()->value.get_mpz_t());
      computeBig(c->op, out, b.view(tb, lb), out);
    } else if (onlyHeldByCell(b)) {
      mpz_swap(out, b.cell()->value.get_mpz_t());
      computeBig(c->op, a.view(ta, la), out, out);
    } else {
      computeBig(c->op, a.view(ta, la), b.view(tb, lb), out);
    }
    checkSize(out);
    fitDigits(out);
  }

  static std::vector<Cell*> stack_;
};

std::vector<Cell*> Forcing::stack_;

void Int::force() const {
  if (!known()) Forcing::run(cell());
}

int Int::bigSign() const {
  force();
  if (isSmall()) return (small() > 0) - (small() < 0);
  return sgn(cell()->value);
}

bool Int::isOne() const {
  force();
  if (isSmall()) return small() == 1;
  return cell()->value == 1;
}

std::string Int::decimal() const {
  std::string out;
  appendDecimal(out);
  return out;
}

void Int::appendDecimal(std::string& out) const {
  force();
  if (isSmall()) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, small()).ptr;
    out.append(digits, end);
    return;
  }
  appendBigDecimal(out);
}

namespace {

// Writes the decimal display of v at the end of out.
void appendMpz(std::string& out, mpz_srcptr v) {
  size_t at = out.size();
  out.resize(at + mpz_sizeinbase(v, 10) + 2);
  mpz_get_str(out.data() + at, 10, v);
  out.resize(at + std::char_traits<char>::length(out.data() + at));
}

}  // namespace

void Int::appendBigDecimal(std::string& out) const {
  Cell* c = cell();
  // Small displays are made afresh: keeping them would cost more memory than
  // making them costs time.
  if (limbs() < kEagerLimbs) {
    appendMpz(out, c->value.get_mpz_t());
    return;
  }
  if (c->shown == nullptr) {
    auto shown = std::make_unique<std::string>();
    appendMpz(*shown, c->value.get_mpz_t());
    c->shown = std::move(shown);
  }
  out.append(*c->shown);
}

void Int::toMpz(mpz_class& out) const {
  force();
  if (isSmall()) {
    out = static_cast<long>(small());
  } else {
    out = cell()->value;
  }
}

bool Int::bigSmallValue(std::int64_t& out) const {
  if (!cell()->computed || !mpz_fits_slong_p(cell()->value.get_mpz_t())) return false;
  out = mpz_get_si(cell()->value.get_mpz_t());
  return fitsSmall(out);
}

}  // namespace ModEnvironment
