/*
 * Builds the loop "executa ... atat cat (...)". The parser reads the body before the condition,
 * and dowhile hands both to Loop::loop with whileNonZero set. The condition is then tested before
 * every pass, so the body may never run.
 */
#include "ModPdowhile.hpp"

#include "Loop.hpp"

namespace ModPdowhile {

using namespace parsing;
using ModEnvironment::Eval;

Eval dowhile(Eval body, Eval condition) {
  return Loop::loop(std::move(condition), std::move(body), true, "Valoare incorecta pt a fi conditie.");
}

// dowhile = try("executa") blanks S blanks "atat" blanks "cat" blanks "(" blanks C
//           blanks ")" blanks
ConstructParser pdowhile(ConstructParser S, ConstructParser C) {
  return label(sequence<Eval>([keyword = token(try_(literal("executa"))), S, skip = blanks(),
                               atat = token(literal("atat")), cat = token(literal("cat")), open = token(literal("(")),
                               C, close = token(literal(")"))](Seq& s) {
    s(keyword);
    Eval body = s(S);
    s(skip);
    s(atat);
    s(cat);
    s(open);
    Eval condition = s(C);
    s(skip);
    s(close);
    // Checked once, after every step, so that no loop is built from the body or condition of a
    // failed parse.
    if (s.failed()) return Eval();
    return dowhile(std::move(body), std::move(condition));
  }), "Bucla cu test final de infirmat");
}

}  // namespace ModPdowhile
