// The cell of a deferred integer and the spare cells kept for reuse, shared by
// the integer's own sources that make and read cells (DeferredInt, EagerRules)
// and by no one else. A cell's count is the number of Ints that hold it; a computed cell
// holds no operands, so that what a result depended on is freed once it is known.
#pragma once

#include "DeferredInt.hpp"

#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ModEnvironment {

struct Cell {
  std::uint32_t refs = 1;
  IntOp op = IntOp::Add;
  bool computed = false;
  // While pending: how many linear operations (EagerRules::linear) deep it is,
  // when every pending cell below it is one too and all of them rest on
  // computed integers; 0 when some may fail or cost more (an operation that is
  // not linear, an input line) or depends on one.
  std::uint8_t chain = 0;
  mpz_class value;                    // the result, once computed
  Int a, b;                           // operands, while pending
  std::unique_ptr<IntSource> source;  // for IntOp::Source, while pending
  // The decimal display of a big computed value, kept once made: an element
  // index is displayed at every access of its element.
  std::unique_ptr<std::string> shown;
};

namespace IntCell {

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

// Defined beside the cells' counts, in DeferredInt.cpp.
extern SpareCells spare;

}  // namespace IntCell

}  // namespace ModEnvironment
