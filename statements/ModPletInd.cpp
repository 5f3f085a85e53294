/*
 * Builds the element assignment "fie name[index] = expression". Its computation runs the index
 * first. It then either writes the store directly by the element's key text, or goes through
 * ModPlet's assignment step under a full element key.
 */
#include "ModPletInd.hpp"

#include "ModPdeclnume.hpp"
#include "ModPlet.hpp"

namespace ModPletInd {

using namespace parsing;
using namespace ModEnvironment;

const char* const mylet = "fie";

Eval attrib3(std::string name, Eval index, Eval value) {
  return computation([name = std::move(name), index = std::move(index), value = std::move(value)](Context& context,
                                                                                                   Value& out) {
    Value at;
    if (!run(index, context, at)) return false;
    // When nothing will show the log, the change needs no key: the entry is found
    // or made by its key text.
    auto* i = std::get_if<IntVal>(&at);
    // The direct path needs a log that keeps nothing, and an index that is an IntVal whose integer
    // is known. Any other index, or a keeping log, takes ModPlet::assign.
    if (!context.log.keeps() && i != nullptr && i->integer.known()) {
      if (!run(value, context, out)) return false;
      std::int64_t small = 0;
      if (i->integer.smallValue(small)) {
        // When setElement or setText returns false, the value, already computed, goes through
        // storeAndLog under the full key, so the value computation is not run twice.
        if (context.store.setElement(name, small, out)) return true;
      } else {
        if (context.store.setText(context.store.elementText(name, i->integer), out)) return true;
      }
      ModPlet::storeAndLog(context, Key::element(name, std::move(at)), out);
      return true;
    }
    return ModPlet::assign(context, Key::element(name, std::move(at)), value, out);
  });
}

// letInd = try("fie") blanks name blanks "[" blanks E blanks "]" blanks "=" blanks E
ConstructParser pletInd(ConstructParser E) {
  return sequence<Eval>([keyword = token(try_(literal(mylet))), name = token(ModPdeclnume::pdeclnume()),
                         open = token(literal("[")), E, skip = blanks(), close = token(literal("]")),
                         equals = token(literal("="))](Seq& s) {
    s(keyword);
    std::string n = s(name);
    s(open);
    Eval index = s(E);
    s(skip);
    s(close);
    s(equals);
    Eval value = s(E);
    if (s.failed()) return Eval();
    return attrib3(std::move(n), std::move(index), std::move(value));
  });
}

}  // namespace ModPletInd
