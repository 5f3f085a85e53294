/*
 * Records the lowest allowed stack address and which report reaching it gives; tooDeep reports
 * running out of memory only for Bound::memory.
 */
#include "StackDepth.hpp"

#include "Fatal.hpp"

namespace StackDepth {
namespace {
Bound limitBound = Bound::nesting;
}  // namespace

void setLimit(const char* lowest, Bound bound) {
  lowestAllowed = lowest;
  limitBound = bound;
}

void tooDeep() {
  Fatal::fatal(limitBound == Bound::memory ? "out of memory" : "the program is nested too deeply");
}

}  // namespace StackDepth
