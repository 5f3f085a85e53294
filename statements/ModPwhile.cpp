#include "ModPwhile.hpp"

#include "Loop.hpp"

namespace ModPwhile {

using namespace parsing;
using ModEnvironment::Eval;

const char* const myWhile1 = "cat ";
const char* const myWhile2 = "timp";

Eval while_(Eval condition, Eval body) { return Loop::loop(std::move(condition), std::move(body), true, "type error in while"); }

// while = try("cat ") try("timp") blanks "(" blanks C blanks ")" blanks S blanks
ConstructParser pwhile(ConstructParser S, ConstructParser C) {
  // "timp" follows the blank of "cat " directly: no blanks are skipped there.
  return sequence<Eval>([first = try_(literal(myWhile1)), second = token(try_(literal(myWhile2))),
                         open = token(literal("(")), C, skip = blanks(), close = token(literal(")")), S](Seq& s) {
    s(first);
    s(second);
    s(open);
    Eval condition = s(C);
    s(skip);
    s(close);
    Eval body = s(S);
    s(skip);
    if (s.failed()) return Eval();
    return while_(std::move(condition), std::move(body));
  });
}

}  // namespace ModPwhile
