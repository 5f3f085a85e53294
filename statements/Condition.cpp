/*
 * Evaluates a condition to a three-way result: a nonzero integer gives True, zero gives False and
 * any other value gives NotAnInteger. It returns false, leaving result untouched, only when
 * evaluate returns null.
 */
#include "Condition.hpp"

namespace Condition {

using namespace ModEnvironment;

bool test(const Eval& condition, Context& context, Test& result) {
  Value scratch;
  const Value* v = evaluate(condition, context, scratch);
  if (v == nullptr) return false;
  auto* i = std::get_if<IntVal>(v);
  if (i == nullptr) {
    result = Test::NotAnInteger;
  } else {
    result = i->integer.sign() == 0 ? Test::False : Test::True;
  }
  return true;
}

}  // namespace Condition
