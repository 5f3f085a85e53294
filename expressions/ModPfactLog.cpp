/*
 * Builds the logical factor: a parenthesised logical expression, a comparison, an arithmetic
 * expression or a number, handed to pnot for an optional "!".
 */
#include "ModPfactLog.hpp"

#include "ModPcomp.hpp"
#include "ModPexpr3.hpp"
#include "ModPnot.hpp"
#include "ModPnumber.hpp"

namespace ModPfactLog {

using namespace parsing;
using ModEnvironment::Eval;

// factLog = not(try("(") blanks Q blanks ")" blanks | try(comparison) | expr | number)
ConstructParser pfactLog(ConstructParser Q) {
  auto parenthesised = sequence<Eval>(
      [open = token(try_(literal("("))), Q, skip = blanks(), close = token(literal(")"))](Seq& s) {
        s(open);
        Eval inner = s(Q);
        s(skip);
        s(close);
        return inner;
      });
  // try_ lets a comparison that fails after consuming input give way to the plain expression.
  auto operand = choice({parenthesised, try_(ModPcomp::pcomp()), ModPexpr3::parser(), ModPnumber::pnumber()});
  return ModPnot::pnot(operand);
}

}  // namespace ModPfactLog
