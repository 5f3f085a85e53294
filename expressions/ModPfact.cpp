#include "ModPfact.hpp"

#include "CharClass.hpp"

#include "ModPnumber.hpp"
#include "ModPvariable.hpp"
#include "ModPvarindex.hpp"

namespace ModPfact {

using namespace parsing;
using ModEnvironment::Eval;

namespace {

// What each kind of factor begins with; it fails without consuming elsewhere.
bool opensParenthesis(int c) { return c == '('; }
bool beginsName(int c) { return c >= 0 && isLetter(static_cast<unsigned char>(c)); }
bool beginsNumber(int c) { return c >= 0 && isDigit(static_cast<unsigned char>(c)); }

}  // namespace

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
  return choice({startsWith(opensParenthesis, parenthesised), startsWith(beginsName, ModPvarindex::pvarindex(P)),
                 startsWith(beginsName, ModPvariable::pvariable()), startsWith(beginsNumber, ModPnumber::pnumber())});
}

}  // namespace ModPfact
