#include "DeferredInt.hpp"

#include "Fatal.hpp"

#include <charconv>
#include <cstdlib>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace ModEnvironment {

struct Cell {
  std::uint32_t refs = 1;
  IntOp op = IntOp::Add;
  bool computed = false;
  // While pending: how many additions, subtractions, comparisons or negations
  // deep it is, when every pending cell below it is one of those and all of them
  // rest on computed integers; 0 when some may fail or cost more (a product, a
  // division, an input line) or depends on one.
  std::uint8_t chain = 0;
  mpz_class value;                    // the result, once computed
  Int a, b;                           // operands, while pending
  std::unique_ptr<IntSource> source;  // for IntOp::Source, while pending
  // The decimal display of a big computed value, kept once made: an element
  // index is displayed at every access of its element.
  std::unique_ptr<std::string> shown;
};

namespace {

bool fitsSmall(std::int64_t v) { return v >= Int::kSmallMin && v <= Int::kSmallMax; }

// Releasing the last holder of a long chain of cells must not recurse along it:
// cells whose count drops to zero are queued and destroyed one after another.
std::vector<Cell*> doomed;
bool draining = false;

// A few cells given back keep their digits for the next big result, so that a
// loop of big operations does not allocate and free them on every pass.
class SpareCells {
 public:
  ~SpareCells() {
    for (Cell* c : cells_) delete c;
  }
  Cell* take() {
    if (cells_.empty()) return new Cell;
    Cell* c = cells_.back();
    cells_.pop_back();
    return c;
  }
  void give(Cell* c) {
    constexpr std::size_t kCells = 8;
    constexpr std::size_t kDigitBytes = std::size_t{1} << 20;  // larger integers are freed
    auto bytes = static_cast<std::size_t>(c->value.get_mpz_t()->_mp_alloc) * sizeof(mp_limb_t);
    if (cells_.size() >= kCells || bytes > kDigitBytes || c->source != nullptr) {
      delete c;
      return;
    }
    c->refs = 1;
    c->op = IntOp::Add;
    c->computed = false;
    c->chain = 0;
    c->shown.reset();
    cells_.push_back(c);
  }

 private:
  std::vector<Cell*> cells_;
};

SpareCells spare;

}  // namespace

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

namespace {

void checkSize([[maybe_unused]] mpz_srcptr v) {
#ifdef QUILO_FUZZ_LIMITS
  if (mpz_sizeinbase(v, 2) > (1u << 16)) Fatal::fatal("integer too large for the fuzz build");
#endif
}

bool relation(IntOp op, int cmp) {
  switch (op) {
    case IntOp::Eq: return cmp == 0;
    case IntOp::Ne: return cmp != 0;
    case IntOp::Gt: return cmp > 0;
    case IntOp::Ge: return cmp >= 0;
    case IntOp::Lt: return cmp < 0;
    case IntOp::Le: return cmp <= 0;
    case IntOp::Add:
    case IntOp::Sub:
    case IntOp::Mul:
    case IntOp::Div:
    case IntOp::Mod:
    case IntOp::Not:
    case IntOp::Source: break;  // not comparisons: no caller asks for them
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
void fitDigits(mpz_ptr v) {
  auto alloc = static_cast<std::size_t>(v->_mp_alloc);
  auto size = static_cast<std::size_t>(std::abs(v->_mp_size));
  if (alloc <= kEagerLimbs || alloc <= 2 * size) return;
  mpz_t fitted;
  mpz_init2(fitted, (size == 0 ? 1 : size) * GMP_NUMB_BITS);
  mpz_set(fitted, v);
  mpz_swap(fitted, v);
  mpz_clear(fitted);
}

// The operation on two computed integers, the divisor known to be non-zero. out
// may be one of the operands.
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
    // An input line's integer is made by its source, never by an operation.
    case IntOp::Source: mpz_set_ui(out, 0); break;
  }
}

// An upper bound of the limbs of the result, for the operations that grow.
std::size_t resultLimbs(IntOp op, std::size_t i, std::size_t j) {
  switch (op) {
    case IntOp::Add:
    case IntOp::Sub: return (i > j ? i : j) + 1;
    case IntOp::Mul: return i + j;
    // The others give no more limbs than their operands hold.
    case IntOp::Div:
    case IntOp::Mod:
    case IntOp::Eq:
    case IntOp::Ne:
    case IntOp::Gt:
    case IntOp::Ge:
    case IntOp::Lt:
    case IntOp::Le:
    case IntOp::Not:
    case IntOp::Source: break;
  }
  // Reached for those; and the compiler asks for a return past a switch over an
  // enumeration even when it names every value.
  return 0;
}

// The operation on two small integers, when the result is small too.
bool computeSmall(IntOp op, std::int64_t i, std::int64_t j, std::int64_t& out) {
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
    // An input line's integer is made by its source, never by an operation.
    case IntOp::Source: out = 0; break;
  }
  return fitsSmall(out);
}

}  // namespace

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
      bool divides = c->op == IntOp::Div || c->op == IntOp::Mod;
      const Int& first = divides ? c->b : c->a;
      if (!first.known()) {
        stack.push_back(first.cell());
        continue;
      }
      if (divides && first.sign() == 0) Fatal::fatal("divide by zero");
      if (c->op != IntOp::Not) {
        const Int& second = divides ? c->a : c->b;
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
    if (c->op == IntOp::Not) {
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

namespace {

// The operations that cannot fail and cost no more than a pass over their
// operands' digits.
bool linear(IntOp op) {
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
    case IntOp::Mod:
    case IntOp::Source: break;
  }
  return false;
}

}  // namespace

std::uint8_t Int::chainAbove(IntOp op, const Int& a, const Int& b) {
  if (!linear(op)) return 0;
  std::uint8_t below = 0;
  for (const Int* x : {&a, &b}) {
    if (x->known()) continue;
    std::uint8_t chain = x->cell()->chain;
    if (chain == 0) return 0;
    if (chain > below) below = chain;
  }
  return static_cast<std::uint8_t>(below + 1);
}

bool Int::steady(const Int& x) { return x.known() || x.cell()->chain != 0; }

bool Int::splitSum(const Int& x, const Int*& p, bool& negP, const Int*& k, bool& negK) {
  if (x.known()) return false;
  const Cell* c = x.cell();
  if (c->chain != 0 || (c->op != IntOp::Add && c->op != IntOp::Sub)) return false;
  bool sub = c->op == IntOp::Sub;
  if (steady(c->b) && !steady(c->a)) {
    p = &c->a;
    negP = false;
    k = &c->b;
    negK = sub;
    return true;
  }
  if (steady(c->a) && !steady(c->b)) {
    p = &c->b;
    negP = sub;
    k = &c->a;
    negK = false;
    return true;
  }
  return false;
}

bool Int::foldSum(IntOp op, const Int& a, const Int& b, Int& out) {
  // One operand is a pending sum p + k or difference (of p and k, either way
  // round), the other, d, cannot fail: the result is +-p + (+-k +- d).
  const Int *p = nullptr, *k = nullptr, *d = nullptr;
  bool negP = false, negK = false, negD = false;
  if (steady(b) && splitSum(a, p, negP, k, negK)) {
    d = &b;
    negD = op == IntOp::Sub;
  } else if (steady(a) && splitSum(b, p, negP, k, negK)) {
    d = &a;
    if (op == IntOp::Sub) {
      negP = !negP;
      negK = !negK;
    }
  } else {
    return false;
  }
  // A sum holds at most one term taken negatively, so p and the gathered terms
  // are never both negated.
  bool negC = negK && negD;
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
  bool divides = op == IntOp::Div || op == IntOp::Mod;
  if (a.known() && b.known() && !(divides && b.sign() == 0)) {
    std::int64_t i = 0, j = 0, r = 0;
    if (a.smallValue(i) && b.smallValue(j) && computeSmall(op, i, j, r)) return fromSmall(r);
    // Big operands wait for a need: the work grows with their size, and a result
    // that is never needed must cost nothing.
    if (a.limbs() + b.limbs() <= kEagerLimbs) {
      // The operands' own values, not copies. The result goes into a spare
      // cell's digits.
      __mpz_struct x, y;
      mp_limb_t lx = 0, ly = 0;
      Cell* c = spare.take();
      computeBig(op, a.view(x, lx), b.view(y, ly), c->value.get_mpz_t());
      c->computed = true;
      if (mpz_fits_slong_p(c->value.get_mpz_t())) {
        long s = mpz_get_si(c->value.get_mpz_t());
        if (fitsSmall(s)) {
          spare.give(c);
          return fromSmall(s);
        }
      }
      fitDigits(c->value.get_mpz_t());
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
