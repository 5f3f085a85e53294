#include "ModPexpr3.hpp"

#include "ModPterm.hpp"
#include "OperatorChain.hpp"

namespace ModPexpr3 {

using namespace parsing;
using ModEnvironment::Eval;
using ModEnvironment::IntOp;

Eval addlt(Eval left, Eval right) { return OperatorChain::apply(IntOp::Add, nullptr, std::move(left), std::move(right)); }
Eval sublt(Eval left, Eval right) { return OperatorChain::apply(IntOp::Sub, nullptr, std::move(left), std::move(right)); }

// addop = "+" blanks | "-" blanks
Parser<Binary> addop() {
  static const Parser<Binary> p = choice({
      yielding(token(literal("+")), &addlt),
      yielding(token(literal("-")), &sublt),
  });
  return p;
}

// expression = term { addop term }
ConstructParser pexp(ConstructParser P) { return chainl1(ModPterm::pterm(std::move(P)), addop()); }

ConstructParser parser() {
  // The comparison level parses an arithmetic expression again after a failed
  // attempt at the same place; remembering replies keeps that linear.
  static const ConstructParser p = fix<Eval>([](ConstructParser self) { return memo(pexp(self)); });
  return p;
}

}  // namespace ModPexpr3
