// The computation of the arithmetic and comparison operators. A chain
// a op b op c ... folds from the left; it is kept as one flat list so that a
// long sum runs in a loop rather than one nested run per operator.
#pragma once

#include "Eval.hpp"

namespace OperatorChain {

// The computation of left op right: runs left, then right, checks that both are
// IntVals (raising typeError otherwise, when it is given) and yields the
// operation's deferred integer. A left operand that is a chain nobody else holds
// is extended in place with op right instead of being wrapped in a new chain.
// A chain folds its steps in order, each on the result of all before it, so the
// extension computes (left) op right: it is the grouping of an operator folded
// from the left, as chainl1 folds a - b + c. An operator that groups from the
// right must hand its grouped right side in as right, a ^ (b ^ c) being
// apply(^, a, apply(^, b, c)); reaching a ^ b ^ c by extending a ^ b would
// compute (a ^ b) ^ c.
ModEnvironment::Eval apply(ModEnvironment::IntOp op, const char* typeError, ModEnvironment::Eval left,
                           ModEnvironment::Eval right);

}  // namespace OperatorChain
