/*
 * Fuzz-build budgets for loop passes and output bytes: overspending either is fatal, and reset
 * refills both before the next input.
 */
#include "Limits.hpp"

#ifdef QUILO_FUZZ_LIMITS
#include "Fatal.hpp"

namespace Limits {
namespace {
constexpr size_t kPasses = 20000;
constexpr size_t kOutput = 1 << 20;
size_t passes = kPasses;
size_t outputLeft = kOutput;
}  // namespace

void loopPass() {
  // The check comes before the decrement, so calls 1 to 20000 pass and the 20001st ends the run.
  if (passes == 0) Fatal::fatal("loop pass limit of the fuzz build reached");
  --passes;
}

void output(size_t bytes) {
  if (bytes > outputLeft) Fatal::fatal("output limit of the fuzz build reached");
  outputLeft -= bytes;
}

void reset() {
  passes = kPasses;
  outputLeft = kOutput;
}

}  // namespace Limits
#endif
