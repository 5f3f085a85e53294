// Running computations one after another: the computation behind segv. A fold of
// many statements is kept as one flat list, so a long block runs in a loop.
#pragma once

#include "Eval.hpp"

namespace Sequence {

// Runs first, then (unless it raised a run-time error) second; yields second's value.
ModEnvironment::Eval then(ModEnvironment::Eval first, ModEnvironment::Eval second);

}  // namespace Sequence
