/*
 * Builds the term level of the expression grammar: chainl1 reads factors separated by the
 * operators mulop recognises, and each operator token yields the function that turns the two
 * operand computations into one through OperatorChain::apply.
 */
#include "ModPterm.hpp"

#include "ModPfact.hpp"
#include "OperatorChain.hpp"

namespace ModPterm {

using namespace parsing;
using ModEnvironment::Eval;
using ModEnvironment::IntOp;

namespace {
const char* const kTypeError = "type error in division / modulo";
}

// chainl1 passes the fold so far as left, so a * b % c first makes a chain for a * b that nothing
// else holds, then extends it in place with % c.
Eval mullt(Eval left, Eval right) { return OperatorChain::apply(IntOp::Mul, kTypeError, std::move(left), std::move(right)); }
Eval divlt(Eval left, Eval right) { return OperatorChain::apply(IntOp::Div, kTypeError, std::move(left), std::move(right)); }
Eval modlt(Eval left, Eval right) { return OperatorChain::apply(IntOp::Mod, kTypeError, std::move(left), std::move(right)); }

// mulop = try("*") blanks | try("/") blanks | try("%") blanks
Parser<Binary> mulop() {
  static const Parser<Binary> p = choice({
      yielding(token(try_(literal("*"))), &mullt),
      yielding(token(try_(literal("/"))), &divlt),
      yielding(token(try_(literal("%"))), &modlt),
  });
  return p;
}

// term = factor { mulop factor }
ConstructParser pterm(ConstructParser P) { return chainl1(ModPfact::pfact(std::move(P)), mulop()); }

}  // namespace ModPterm
