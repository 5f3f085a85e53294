#include "ModPif.hpp"

#include "Condition.hpp"
#include "ModPnop.hpp"

namespace ModPif {

using namespace parsing;
using namespace ModEnvironment;

const char* const myif = "daca";
const char* const myatunci = "atunci";
const char* const myaltfel = "altfel";

Eval cond(Eval condition, Eval then, Eval otherwise) {
  return computation([condition = std::move(condition), then = std::move(then), otherwise = std::move(otherwise)](
                         Context& context, Value& out) {
    Condition::Test t;
    if (!Condition::test(condition, context, t)) return false;
    if (t == Condition::Test::NotAnInteger) return raise(context, "Valoare incorecta pt a fi conditie.");
    return run(t == Condition::Test::True ? then : otherwise, context, out);
  });
}

// if = "daca" blanks "(" blanks C blanks ")" blanks "atunci" blanks S blanks
//      [try("altfel" blanks S)]
ConstructParser pif(ConstructParser S, ConstructParser C) {
  // "daca" is not in a backtracking group: a statement that begins with 'd'
  // and does not go on with "aca" is reported here.
  auto otherwise = optional(try_(sequence<Eval>([keyword = token(literal(myaltfel)), S](Seq& s) {
    s(keyword);
    return s(S);
  })), ModPnop::nop());
  return label(sequence<Eval>([keyword = token(literal(myif)), open = token(literal("(")), C, skip = blanks(),
                               close = token(literal(")")), atunci = token(literal(myatunci)), S, otherwise](Seq& s) {
    s(keyword);
    s(open);
    Eval condition = s(C);
    s(skip);
    s(close);
    s(atunci);
    Eval then = s(S);
    s(skip);
    Eval orElse = s(otherwise);
    if (s.failed()) return Eval();
    return cond(std::move(condition), std::move(then), std::move(orElse));
  }), "Alternativa ");
}

}  // namespace ModPif
