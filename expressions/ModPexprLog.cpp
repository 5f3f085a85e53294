/*
 * Builds the OR level of logical expressions: ori defers a computation over two operands'
 * integers, orop reads "||" or "SAU", and pexpLog takes one logical term or exactly two joined by
 * one operator. pparserLog ties the grammar's knot by passing the finished parser back in as the
 * inner expression.
 */
#include "ModPexprLog.hpp"

#include "ModPtermLog.hpp"

namespace ModPexprLog {

using namespace parsing;
using namespace ModEnvironment;

namespace {
const char* const kTypeError = " eroare de tip la adunarea logica SAU ";
}

Eval ori(Eval left, Eval right) {
  return computation([left = std::move(left), right = std::move(right)](Context& context, Value& out) {
    Value x, y;
    if (!run(left, context, x) || !run(right, context, y)) return false;
    auto* i = std::get_if<IntVal>(&x);
    if (i == nullptr) return raise(context, kTypeError);
    bool leftIsZero = i->integer.sign() == 0;
    auto* j = std::get_if<IntVal>(&y);
    // 0 || 5 yields 5: a zero left operand passes the right one on.
    if (leftIsZero && j != nullptr) {
      out = makeInt(j->integer);  // still deferred
      return true;
    }
    // 7 || 0 yields 7.
    if (j != nullptr && j->integer.sign() == 0) {
      out = makeInt(i->integer);
      return true;
    }
    // 1 || 1 yields 1; any other pair, such as 2 || 3, falls through to the type error.
    if (j != nullptr && i->integer.isOne() && j->integer.isOne()) {
      out = makeInt(Int::fromSmall(1));
      return true;
    }
    return raise(context, kTypeError);
  });
}

// orop = "||" blanks | "SAU" blanks
Parser<Binary> orop() {
  static const Parser<Binary> p = choice({
      yielding(token(literal("||")), &ori),
      yielding(token(literal("SAU")), &ori),
  });
  return p;
}

// exprLog = try(termLog blanks orop blanks termLog blanks) | termLog
ConstructParser pexpLog(ConstructParser Q) {
  // The second alternative parses the first term again; remembered.
  return joinedOnce(memo(ModPtermLog::ptermLog(std::move(Q))), orop());
}

ConstructParser pparserLog() {
  static const ConstructParser p = fix<Eval>([](ConstructParser self) { return pexpLog(self); });
  return p;
}

}  // namespace ModPexprLog
