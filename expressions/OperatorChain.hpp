// The computation of the arithmetic and comparison operators. A chain
// a op b op c ... folds from the left; it is kept as one flat list so that a
// long sum runs in a loop rather than one nested run per operator.
#pragma once

#include "Eval.hpp"

namespace OperatorChain {

// The computation of left op right: runs left, then right, checks that both are
// IntVals (raising typeError otherwise, when it is given) and yields the
// operation's deferred integer.
ModEnvironment::Eval apply(ModEnvironment::IntOp op, const char* typeError, ModEnvironment::Eval left,
                           ModEnvironment::Eval right);

}  // namespace OperatorChain
