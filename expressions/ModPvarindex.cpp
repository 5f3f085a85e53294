#include "ModPvarindex.hpp"

#include "ModPdeclnume.hpp"

namespace ModPvarindex {

using namespace parsing;
using namespace ModEnvironment;

Eval varindex(std::string name, Eval index) {
  return computation([name = std::move(name), index = std::move(index)](Context& context, Value& out) {
    Value at;
    if (!run(index, context, at)) return false;
    // An index whose integer is known gives the key text at once; while the store
    // is quiet it is found by that text, without making a key.
    if (auto* i = std::get_if<IntVal>(&at); i != nullptr && i->integer.known()) {
      bool answered = false;
      const Value* found = nullptr;
      std::int64_t small = 0;
      if (i->integer.smallValue(small)) {
        found = context.store.lookupElement(name, small, answered);
      } else {
        found = context.store.lookupText(context.store.elementText(name, i->integer), answered);
      }
      if (answered) {
        if (found == nullptr) return raise(context, "Variabila indexata nedefinita (2):" + name);
        copyValue(out, *found);
        return true;
      }
    }
    const Value* found = tack(context, Key::element(name, std::move(at)));
    if (found == nullptr) return raise(context, "Variabila indexata nedefinita (2):" + name);
    copyValue(out, *found);
    return true;
  });
}

// element = try(name blanks "[" blanks) P blanks "]" blanks
ConstructParser pvarindex(ConstructParser P) {
  auto opening = try_(token(sequence<std::string>([name = token(ModPdeclnume::pdeclnume()), bracket = character('[')](Seq& s) {
    std::string n = s(name);
    s(bracket);
    return n;
  })));
  return sequence<Eval>([opening, P, closing = token(character(']')), skip = blanks()](Seq& s) {
    std::string name = s(opening);
    Eval index = s(P);
    s(skip);
    s(closing);
    if (s.failed()) return Eval();
    return varindex(std::move(name), std::move(index));
  });
}

}  // namespace ModPvarindex
