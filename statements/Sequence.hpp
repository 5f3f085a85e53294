// Running computations one after another: the computation behind segv. A fold of
// many statements is kept as one flat list, so a long block runs in a loop.
#pragma once

#include "Eval.hpp"

#include <vector>

namespace Sequence {

// Runs first, then (unless it raised a run-time error) second; yields second's value.
ModEnvironment::Eval then(ModEnvironment::Eval first, ModEnvironment::Eval second);

// The computations a sequence runs in order; a computation that is not a
// sequence is one part. While the caller holds the sequence, the list stays as it is.
std::vector<ModEnvironment::Eval> parts(const ModEnvironment::Eval& computation);

}  // namespace Sequence
