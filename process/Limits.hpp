// Bounds that only the fuzz build sets, so that every input finishes quickly:
// loop passes and output are counted and end the run when they run out.
#pragma once

#include <cstddef>

namespace Limits {

#ifdef QUILO_FUZZ_LIMITS
void loopPass();
void output(size_t bytes);
// Restores the budgets before the next input.
void reset();
#else
inline void loopPass() {}
inline void output(size_t) {}
inline void reset() {}
#endif

}  // namespace Limits
