#include "DeferredInt.hpp"

#include "Fatal.hpp"

#include <charconv>
#include <vector>

namespace ModEnvironment {

struct Cell {
  std::uint32_t refs = 1;
  IntOp op = IntOp::Add;
  bool computed = false;
  mpz_class value;                    // the result, once computed
  Int a, b;                           // operands, while pending
  std::unique_ptr<IntSource> source;  // for IntOp::Source, while pending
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

void checkSize([[maybe_unused]] const mpz_class& v) {
#ifdef QUILO_FUZZ_LIMITS
  if (mpz_sizeinbase(v.get_mpz_t(), 2) > (1u << 16)) Fatal::fatal("integer too large for the fuzz build");
#endif
}

// Floor division and its remainder. gmpxx's / and % truncate toward zero, which
// gives the wrong answer for operands of different signs.
void floorDivide(IntOp op, const mpz_class& i, const mpz_class& j, mpz_class& out) {
  if (op == IntOp::Div) {
    mpz_fdiv_q(out.get_mpz_t(), i.get_mpz_t(), j.get_mpz_t());
  } else {
    mpz_fdiv_r(out.get_mpz_t(), i.get_mpz_t(), j.get_mpz_t());
  }
}

bool relation(IntOp op, int cmp) {
  switch (op) {
    case IntOp::Eq: return cmp == 0;
    case IntOp::Ne: return cmp != 0;
    case IntOp::Gt: return cmp > 0;
    case IntOp::Ge: return cmp >= 0;
    case IntOp::Lt: return cmp < 0;
    case IntOp::Le: return cmp <= 0;
    default: return false;
  }
}

// The operation on two computed integers, the divisor known to be non-zero.
void computeBig(IntOp op, const mpz_class& i, const mpz_class& j, mpz_class& out) {
  switch (op) {
    case IntOp::Add: out = i + j; break;
    case IntOp::Sub: out = i - j; break;
    case IntOp::Mul: out = i * j; break;
    case IntOp::Div:
    case IntOp::Mod: floorDivide(op, i, j, out); break;
    case IntOp::Not: out = (sgn(i) == 0) ? 1 : 0; break;
    default: out = relation(op, cmp(i, j)) ? 1 : 0; break;
  }
  checkSize(out);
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
    default: out = relation(op, (i > j) - (i < j)) ? 1 : 0; break;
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
        checkSize(c->value);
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
      mpz_class i, j;
      computeBig(c->op, c->a.view(i), c->op != IntOp::Not ? c->b.view(j) : j, c->value);
      c->computed = true;
      c->a = Int();
      c->b = Int();
      stack.pop_back();
    }
  }

 private:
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
  force();
  if (isSmall()) return std::to_string(small());
  return cell()->value.get_str(10);
}

void Int::appendDecimal(std::string& out) const {
  force();
  if (isSmall()) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, small()).ptr;
    out.append(digits, end);
    return;
  }
  size_t at = out.size();
  out.resize(at + mpz_sizeinbase(cell()->value.get_mpz_t(), 10) + 2);
  mpz_get_str(out.data() + at, 10, cell()->value.get_mpz_t());
  out.resize(at + std::char_traits<char>::length(out.data() + at));
}

const mpz_class& Int::view(mpz_class& tmp) const {
  if (!isSmall()) return cell()->value;
  tmp = static_cast<long>(small());
  return tmp;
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

Int Int::general(IntOp op, const Int& a, const Int& b) {
  if (a.known() && b.known()) {
    bool divides = op == IntOp::Div || op == IntOp::Mod;
    if (!(divides && b.sign() == 0)) {
      std::int64_t i = 0, j = 0, r = 0;
      if (a.smallValue(i) && b.smallValue(j) && computeSmall(op, i, j, r)) return fromSmall(r);
      // The operands' own values, not copies: copying big integers would cost as
      // much as adding them. The result goes into a spare cell's digits.
      mpz_class x, y;
      Cell* c = spare.take();
      computeBig(op, a.view(x), b.view(y), c->value);
      c->computed = true;
      if (mpz_fits_slong_p(c->value.get_mpz_t())) {
        long s = mpz_get_si(c->value.get_mpz_t());
        if (fitsSmall(s)) {
          spare.give(c);
          return fromSmall(s);
        }
      }
      return Int(c);
    }
  }
  Cell* c = spare.take();
  c->op = op;
  c->a = a;
  c->b = b;
  return Int(c);
}

Int Int::negation(const Int& a) {
  if (a.known()) return fromSmall(a.sign() == 0 ? 1 : 0);
  Cell* c = new Cell;
  c->op = IntOp::Not;
  c->a = a;
  return Int(c);
}

}  // namespace ModEnvironment
