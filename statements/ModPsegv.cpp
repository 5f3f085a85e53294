#include "ModPsegv.hpp"

#include "ModPnop.hpp"
#include "Sequence.hpp"

namespace ModPsegv {

using namespace parsing;
using ModEnvironment::Eval;

const char* const mybegin = "{";
const char* const myend = "}";

Eval segv(Eval first, Eval second) { return Sequence::then(std::move(first), std::move(second)); }

// block = try("{") blanks rest blanks
// rest  = end | semicolon | statements
// end = try("}") blanks; semicolon = try(";") blanks (end | statements) blanks;
// statements = try(S) blanks (end | semicolon) blanks
ConstructParser psegv(ConstructParser S) {
  auto skip = blanks();
  auto end = label(yielding(token(try_(literal(myend))), ModPnop::nop()), "Terminator de secventa");
  // The three parts refer to each other; each is built on first use.
  struct Parts {
    ConstructParser semicolon, statements;
  };
  auto parts = std::make_shared<Parts>();
  auto semicolonRef = primitive<Eval>([weak = std::weak_ptr<Parts>(parts)](Input& input, const State& state) {
    StackDepth::check();
    return weak.lock()->semicolon(input, state);
  });
  auto statementsRef = primitive<Eval>([weak = std::weak_ptr<Parts>(parts)](Input& input, const State& state) {
    StackDepth::check();
    return weak.lock()->statements(input, state);
  });
  parts->semicolon = label(sequence<Eval>([open = token(try_(literal(";"))), next = choice({end, statementsRef}), skip](Seq& s) {
    s(open);
    Eval rest = s(next);
    s(skip);
    return rest;
  }), "Secventa corecta (2)");
  parts->statements = label(sequence<Eval>([first = try_(S), next = choice({end, semicolonRef}), skip](Seq& s) {
    Eval statement = s(first);
    s(skip);
    Eval rest = s(next);
    s(skip);
    if (s.failed()) return Eval();
    return segv(std::move(statement), std::move(rest));
  }), "Secventa corecta (3)");
  auto rest = choice({end, semicolonRef, statementsRef});
  return label(sequence<Eval>([parts, open = token(try_(literal(mybegin))), rest, skip](Seq& s) {
    s(open);
    Eval body = s(rest);
    s(skip);
    return body;
  }), "Secventa corecta (1)");
}

}  // namespace ModPsegv
