#include "ModPcomp.hpp"

#include "ModPexpr3.hpp"
#include "OperatorChain.hpp"

namespace ModPcomp {

using namespace parsing;
using namespace ModEnvironment;

namespace {

// Runs left, then right, and raises typeError unless both are IntVals: the
// arithmetic operators' computation.
Eval compare(IntOp op, const char* typeError, Eval left, Eval right) {
  return OperatorChain::apply(op, typeError, std::move(left), std::move(right));
}

}  // namespace

Eval cmpeq(Eval l, Eval r) { return compare(IntOp::Eq, "type error in ==", std::move(l), std::move(r)); }
Eval cmpne(Eval l, Eval r) { return compare(IntOp::Ne, "type error in !=", std::move(l), std::move(r)); }
Eval cmpgt(Eval l, Eval r) { return compare(IntOp::Gt, "type error in >", std::move(l), std::move(r)); }
Eval cmpge(Eval l, Eval r) { return compare(IntOp::Ge, "type error in >=", std::move(l), std::move(r)); }
Eval cmplt(Eval l, Eval r) { return compare(IntOp::Lt, "type error in <", std::move(l), std::move(r)); }
Eval cmple(Eval l, Eval r) { return compare(IntOp::Le, "type error in <=", std::move(l), std::move(r)); }

// relop = try("!=") blanks | ">" ("=" | nothing) blanks | "<" ("=" | nothing) blanks
//       | "==" blanks | "#" blanks
Parser<Binary> relop() {
  auto orEqual = [](const char* first, Binary strict, Binary orEq) {
    return sequence<Binary>([first = literal(first), eq = optional(yielding(literal("="), orEq), strict),
                             skip = blanks()](Seq& s) {
      s(first);
      Binary f = s(eq);
      s(skip);
      return f;
    });
  };
  static const Parser<Binary> p = choice({
      yielding(token(try_(literal("!="))), &cmpne),
      orEqual(">", &cmpgt, &cmpge),
      orEqual("<", &cmplt, &cmple),
      yielding(token(literal("==")), &cmpeq),
      yielding(token(literal("#")), &cmpne),
  });
  return p;
}

// comparison = try(expr blanks relop blanks expr blanks) | expr
ConstructParser pcomp() {
  // Remembered: "!" and the logical factor try the comparison twice at one place.
  static const ConstructParser p = memo(joinedOnce(ModPexpr3::parser(), relop()));
  return p;
}

}  // namespace ModPcomp
