#include "ModPvariable.hpp"

#include "ModPdeclnume.hpp"

namespace ModPvariable {

using namespace parsing;
using namespace ModEnvironment;

Eval var(std::string name) {
  return computation([key = Key::plain(name), name](Context& context, Value& out) {
    const Value* found = tack(context, key);
    if (found == nullptr) return raise(context, "Variabila neinitializata:" + name);
    out = *found;
    return true;
  });
}

// variable = try(letter) { alphaNum | "_" } blanks
ConstructParser pvariable() {
  static const ConstructParser p = sequence<Eval>(
      [first = try_(letter()), rest = manyChars(ModPdeclnume::nameChar()), skip = blanks()](Seq& s) {
        char c = s(first);
        std::string more = s(rest);
        s(skip);
        if (s.failed()) return Eval();
        return var(std::string(1, c) + more);
      });
  return p;
}

}  // namespace ModPvariable
