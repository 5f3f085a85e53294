// The loop operation shared by the four loops: test the condition before every
// pass, the first one included, and run the passes in a loop, so that the stack
// does not grow with their number.
#pragma once

#include "Eval.hpp"

namespace Loop {

// Runs body while the condition's integer is non-zero (whileNonZero) or zero
// (otherwise); yields IntVal 0 when the loop ends. A condition that is not an
// IntVal raises notAnInteger.
ModEnvironment::Eval loop(ModEnvironment::Eval condition, ModEnvironment::Eval body, bool whileNonZero,
                          const char* notAnInteger);

}  // namespace Loop
