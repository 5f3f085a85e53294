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
    Value& acc = out;
    if (!ModEnvironment::run(first, context, acc)) return false;
    for (const Step& step : steps) {
      Value scratch;
      const Value* y = evaluate(step.operand, context, scratch);
      if (y == nullptr) return false;
      auto* i = std::get_if<IntVal>(&acc);
      auto* j = std::get_if<IntVal>(y);
      if (i == nullptr || j == nullptr) {
        // "+" and "-" check nothing of their own; no construct yields another kind.
        return raise(context, step.typeError != nullptr ? step.typeError : "type error in arithmetic");
      }
      i->integer = Int::binary(step.op, i->integer, j->integer);
    }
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
