// What an operation on integers computes at once and what it leaves pending,
// when a pending chain is computed and how the terms of a pending sum are
// gathered: Int::binary's out-of-line part Int::general, Int::negation and
// their helpers chainAbove, cannotFail, splitSum and foldSum, all declared in
// DeferredInt.hpp (the helpers private to Int).
//
// The invariant: computing early never changes an outcome or the moment of a
// failure. So only what cannot fail is computed before it is needed, and only
// while its cost is bounded:
//   - Arithmetic on integers that are already known, and that cannot fail, is
//     done at once while its cost is bounded by a small constant (both small, or
//     together at most kEagerLimbs limbs for an operation whose result and work
//     are bounded by its operands' size, boundedByOperands): nothing can tell the
//     difference, and it keeps chains short.
//   - What stays pending is what may fail (a zero divisor, an input line), what
//     depends on it, and work whose cost no constant bounds (big operands, a
//     result that can outgrow them), which a never-needed result must not cost;
//     so a failure surfaces at the first need, in the operation's order.
//   - A chain is computed early, to bound what a loop of big additions holds:
//     a pending chain of linear operations (those that cannot fail and cost a
//     pass over their operands: linear, below) that rests on computed integers
//     alone is computed when it would grow kChainLength operations deep. Such a
//     loop then does one operation a pass, as over native integers, and holds a
//     chain of at most that depth instead of a cell for every pass. Nothing in
//     the chain can fail, so nothing can tell the difference.
//   - A pending operation that is not linear, an input line, and whatever
//     depends on them are not computed early; but adding to or subtracting from
//     a pending sum of one of those and a term that cannot fail gathers the
//     terms that cannot fail into one (foldSum), so that a loop adding to a
//     pending product or input line holds one cell too. The gathered terms
//     cannot fail, so the sum fails only when the term that may fail does, at
//     the same need as before.
#pragma once

#include "DeferredInt.hpp"

namespace ModEnvironment::EagerRules {

// The operations that cannot fail and cost no more than a pass over their
// operands' digits: those a gathered chain may hold.
bool linear(IntOp op);

}  // namespace ModEnvironment::EagerRules
