#include "ModPnot.hpp"

#include "ModPcomp.hpp"

namespace ModPnot {

using namespace parsing;
using namespace ModEnvironment;

Eval non(Eval operand) {
  return computation([operand = std::move(operand)](Context& context, Value& out) {
    Value x;
    if (!run(operand, context, x)) return false;
    auto* i = std::get_if<IntVal>(&x);
    if (i == nullptr) return raise(context, "type error in not");
    setInt(out, Int::negation(i->integer));
    return true;
  });
}

// not = try(try("!") blanks comparison blanks) | try("!") blanks P blanks | comparison | P
ConstructParser pnot(ConstructParser P) {
  auto bang = token(try_(literal("!")));
  auto negated = [bang](ConstructParser operand) {
    return sequence<Eval>([bang, operand, skip = blanks()](Seq& s) {
      s(bang);
      Eval e = s(operand);
      s(skip);
      if (s.failed()) return Eval();
      return non(std::move(e));
    });
  };
  ConstructParser comparison = ModPcomp::pcomp();
  // Once the "!" of the second alternative has matched, the choice is committed.
  return choice({try_(negated(comparison)), negated(P), comparison, P});
}

}  // namespace ModPnot
