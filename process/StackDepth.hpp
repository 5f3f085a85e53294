// A guard against running out of C++ stack. Nesting in the program text recurses
// in the parser and in the run; past the depth the stack allows, the process
// ends with a fatal report instead of overflowing.
#pragma once

#include <cstddef>

namespace StackDepth {

// What reaching the limit reports: the program's nesting, or, for a stack that
// the memory limits left too small for even a minimal program, memory running
// out.
enum class Bound { nesting, memory };

// Sets the lowest stack address that recursion may reach.
void setLimit(const char* lowest, Bound bound = Bound::nesting);

// The current limit, or nullptr when none is set.
inline const char* lowestAllowed = nullptr;
inline const char* limit() { return lowestAllowed; }

// Ends the run with the report that the limit's bound gives.
[[noreturn]] void tooDeep();

// Checks the calling frame against the limit.
inline void check() {
  const char* here = static_cast<const char*>(__builtin_frame_address(0));
  const char* lowest = limit();
  if (lowest != nullptr && here < lowest) tooDeep();
}

}  // namespace StackDepth
