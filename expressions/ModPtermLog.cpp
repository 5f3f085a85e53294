#include "ModPtermLog.hpp"

#include "ModPfactLog.hpp"

namespace ModPtermLog {

using namespace parsing;
using namespace ModEnvironment;

namespace {
const char* const kTypeError = " eroare de tip la inumltirea logica SI ";
}

Eval myand(Eval left, Eval right) {
  return computation([left = std::move(left), right = std::move(right)](Context& context, Value& out) {
    Value x, y;
    if (!run(left, context, x) || !run(right, context, y)) return false;
    auto* i = std::get_if<IntVal>(&x);
    if (i == nullptr) return raise(context, kTypeError);
    bool leftIsOne = i->integer.isOne();
    auto* j = std::get_if<IntVal>(&y);
    if (j == nullptr) return raise(context, kTypeError);
    out = makeInt(Int::fromSmall(leftIsOne && j->integer.isOne() ? 1 : 0));
    return true;
  });
}

// andop = try("&&") blanks | try("SI") blanks
Parser<Binary> andop() {
  static const Parser<Binary> p = choice({
      yielding(token(try_(literal("&&"))), &myand),
      yielding(token(try_(literal("SI"))), &myand),
  });
  return p;
}

// termLog = try(factLog blanks andop blanks factLog blanks) | factLog
ConstructParser ptermLog(ConstructParser Q) {
  // The second alternative parses the first factor again; remembered.
  return joinedOnce(memo(ModPfactLog::pfactLog(std::move(Q))), andop());
}

}  // namespace ModPtermLog
