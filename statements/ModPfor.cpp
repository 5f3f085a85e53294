#include "ModPfor.hpp"

#include "ModPsegv.hpp"
#include "ModPsegvfor.hpp"
#include "ModPwhile.hpp"

namespace ModPfor {

using namespace parsing;
using ModEnvironment::Eval;

Eval forul(Eval initial, Eval condition, Eval step, Eval body) {
  return ModPsegv::segv(std::move(initial),
                        ModPwhile::while_(std::move(condition), ModPsegv::segv(std::move(body), std::move(step))));
}

// for = try("pentru") blanks '(' blanks part blanks ";" blanks C blanks ";" blanks
//       part blanks ")" blanks S blanks
ConstructParser pfor(ConstructParser S, ConstructParser C) {
  // The statement list begins with S, so it is tried only where S failed without
  // consuming input, and fails there too.
  auto part = choice({S, ModPsegvfor::psegvfor(S)});
  return label(sequence<Eval>([keyword = token(try_(literal("pentru"))), open = token(character('(')), part,
                               skip = blanks(), semicolon = token(literal(";")), C, close = token(literal(")")),
                               S](Seq& s) {
    s(keyword);
    s(open);
    Eval initial = s(part);
    s(skip);
    s(semicolon);
    Eval condition = s(C);
    s(skip);
    s(semicolon);
    Eval step = s(part);
    s(skip);
    s(close);
    Eval body = s(S);
    s(skip);
    if (s.failed()) return Eval();
    return forul(std::move(initial), std::move(condition), std::move(step), std::move(body));
  }), "Instructiunea bucla cu contor");
}

}  // namespace ModPfor
