// The computation of the arithmetic and comparison operators. A chain
// a op b op c ... folds from the left; it is kept as one flat list so that a
// long sum runs in a loop rather than one nested run per operator.
#pragma once

#include "Eval.hpp"

namespace OperatorChain {

// The computation of left op right: runs left, then right, checks that both are
// IntVals (raising typeError otherwise, when it is given) and yields the
// operation's deferred integer. A left operand that is a chain nobody else holds
// is extended in place with op right instead of being wrapped in a new chain:
// a chain folds its steps in order, each on the result of all before it, so the
// extended chain is left op right, whatever op is and however the parser grouped
// the operands (an operator grouping from the right passes its grouped right
// side as right). That rests on the fold alone: a chain whose steps combined in
// any other order could not be extended.
ModEnvironment::Eval apply(ModEnvironment::IntOp op, const char* typeError, ModEnvironment::Eval left,
                           ModEnvironment::Eval right);

}  // namespace OperatorChain
