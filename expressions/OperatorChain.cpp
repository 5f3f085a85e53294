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
    Int result;
    if (quick(context, result)) {
      setInt(out, std::move(result));
      return true;
    }
    // The integers are folded in acc; out is scratch for operands until the end.
    const Value* x = evaluate(first, context, out);
    if (x == nullptr) return false;
    const auto* i = std::get_if<IntVal>(x);
    const bool firstIsInt = i != nullptr;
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

  bool runCondition(Context& context, int& truth) const override {
    Int result;
    if (quick(context, result)) {
      truth = result.sign() != 0 ? 1 : 0;
      return true;
    }
    return Computation::runCondition(context, truth);
  }

 private:
  // The common case, one operator on two integers standing in place (constants
  // or stored variables): the result at once. false in any other case, after
  // at most the lookups the full fold begins with, which it then repeats to no
  // further effect.
  bool quick(Context& context, Int& result) const {
    if (steps.size() != 1) return false;
    const Value* x = standingValue(*first, context);
    if (x == nullptr) return false;
    const Value* y = standingValue(*steps.front().operand, context);
    if (y == nullptr) return false;
    const auto* i = std::get_if<IntVal>(x);
    const auto* j = std::get_if<IntVal>(y);
    if (i == nullptr || j == nullptr) return false;
    result = Int::binary(steps.front().op, i->integer, j->integer);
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
