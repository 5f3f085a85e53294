/*
 * Builds the loop "repeta ... pina cand (...)". The body is read before the condition, and
 * repeatit asks Loop::loop to run passes while the condition's integer is 0. The condition is
 * tested before every pass, the first one included.
 */
#include "ModPrepeat.hpp"

#include "Loop.hpp"

namespace ModPrepeat {

using namespace parsing;
using ModEnvironment::Eval;

const char* const myuntil1 = "pina";
const char* const myuntil2 = "cand";

Eval repeatit(Eval body, Eval condition) {
  return Loop::loop(std::move(condition), std::move(body), false, "Valoare incorecta pt a fi conditie.");
}

// repeat = try("repeta") blanks S blanks (try("pina") | "pana") blanks "cand" blanks
//          "(" blanks C blanks ")" blanks
ConstructParser prepeat(ConstructParser S, ConstructParser C) {
  // The try_ around "pina" gives the "p" back on failure, so "pana", which begins with the same
  // letter, can still match.
  return sequence<Eval>([keyword = token(try_(literal("repeta"))), S, skip = blanks(),
                         until = token(choice({try_(literal(myuntil1)), literal("pana")})),
                         cand = token(literal(myuntil2)), open = token(literal("(")), C,
                         close = token(literal(")"))](Seq& s) {
    s(keyword);
    Eval body = s(S);
    s(skip);
    s(until);
    s(cand);
    s(open);
    Eval condition = s(C);
    s(skip);
    s(close);
    if (s.failed()) return Eval();
    return repeatit(std::move(body), std::move(condition));
  });
}

}  // namespace ModPrepeat
