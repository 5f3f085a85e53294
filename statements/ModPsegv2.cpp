#include "ModPsegv2.hpp"

#include "Sequence.hpp"

namespace ModPsegv2 {

using namespace parsing;
using ModEnvironment::Eval;

const char* const mybegin = "{";

Eval segv(Eval first, Eval second) { return Sequence::then(std::move(first), std::move(second)); }

// sepop = ";" blanks | "," blanks
Parser<Binary> sepop() {
  static const Parser<Binary> p = [] {
    // A ';' directly followed by '}' is left for the block's ending ";}": there
    // the separator fails without consuming input, as it does at any character
    // other than ';'.
    Parser<char> semicolon = character(';');
    Parser<char> semicolonNotEnding = primitive<char>(
        [semicolon, expected = expectedItem("\";\"")](Input& input, const State& state) {
          if (input.at(state.offset) == ';' && input.at(state.offset + 1) == '}') {
            return Reply<char>::failure(false, input.error(state, ';', expected));
          }
          return semicolon(input, state);
        });
    return choice({yielding(token(semicolonNotEnding), &segv), yielding(token(character(',')), &segv)});
  }();
  return p;
}

// block = try("{") blanks statement { sepop statement } blanks (";}" | "}") blanks
ConstructParser psegv(ConstructParser S) {
  return sequence<Eval>([open = token(try_(literal(mybegin))), body = chainl1(std::move(S), sepop()), skip = blanks(),
                         close = token(choice({literal(";}"), literal("}")}))](Seq& s) {
    s(open);
    Eval statements = s(body);
    s(skip);
    s(close);
    return statements;
  });
}

}  // namespace ModPsegv2
