#include "ModPfact.hpp"

#include "ModPnumber.hpp"
#include "ModPvariable.hpp"
#include "ModPvarindex.hpp"

namespace ModPfact {

using namespace parsing;
using ModEnvironment::Eval;

// factor = try("(") blanks P blanks ")" blanks | element | variable | number
ConstructParser pfact(ConstructParser P) {
  // Committed once the "(" has matched.
  auto parenthesised = sequence<Eval>(
      [open = token(try_(literal("("))), P, skip = blanks(), close = token(literal(")"))](Seq& s) {
        s(open);
        Eval inner = s(P);
        s(skip);
        s(close);
        return inner;
      });
  return choice({parenthesised, ModPvarindex::pvarindex(P), ModPvariable::pvariable(), ModPnumber::pnumber()});
}

}  // namespace ModPfact
