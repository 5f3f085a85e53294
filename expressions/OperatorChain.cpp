#include "OperatorChain.hpp"

#include <vector>

namespace OperatorChain {

using namespace ModEnvironment;

namespace {

struct Step {
  IntOp op;
  const char* typeError;
  Eval operand;
};

class Chain final : public Computation {
 public:
  Eval first;
  std::vector<Step> steps;

  bool run(Context& context, Value& out) const override {
    // The integers are folded in acc; out is scratch for operands until the end.
    const Value* x = evaluate(first, context, out);
    if (x == nullptr) return false;
    const auto* i = std::get_if<IntVal>(x);
    const bool firstIsInt = i != nullptr;
    // The common case, one operator on an integer standing in place: no fold.
    if (firstIsInt && steps.size() == 1) {
      const Step& step = steps.front();
      if (const Value* y = standingValue(*step.operand, context)) {
        if (const auto* j = std::get_if<IntVal>(y)) {
          setInt(out, Int::binary(step.op, i->integer, j->integer));
          return true;
        }
      }
    }
    Int acc = firstIsInt ? i->integer : Int();
    for (const Step& step : steps) {
      const Value* y = evaluate(step.operand, context, out);
      if (y == nullptr) return false;
      const auto* j = std::get_if<IntVal>(y);
      if (!firstIsInt || j == nullptr) {
        // "+" and "-" check nothing of their own; no construct yields another kind.
        return raise(context, step.typeError != nullptr ? step.typeError : "type error in arithmetic");
      }
      acc = Int::binary(step.op, acc, j->integer);
    }
    setInt(out, std::move(acc));
    return true;
  }
};

}  // namespace

Eval apply(IntOp op, const char* typeError, Eval left, Eval right) {
  // The left operand is extended in place when this fold is its only holder:
  // nobody else can see the difference.
  if (left.use_count() == 1) {
    if (auto* chain = dynamic_cast<const Chain*>(left.get())) {
      const_cast<Chain*>(chain)->steps.push_back(Step{op, typeError, std::move(right)});
      return left;
    }
  }
  auto chain = std::make_shared<Chain>();
  chain->first = std::move(left);
  chain->steps.push_back(Step{op, typeError, std::move(right)});
  return chain;
}

}  // namespace OperatorChain
