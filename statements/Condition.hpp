// Testing a condition's value: false when its integer is 0, true for any other.
#pragma once

#include "Eval.hpp"

namespace Condition {

enum class Test { False, True, NotAnInteger };

// Runs the condition and needs its integer at once. false after a run-time error.
// Inline: a loop tests its condition on every pass.
inline bool test(const ModEnvironment::Eval& condition, ModEnvironment::Context& context, Test& result) {
  int truth = 0;
  if (const ModEnvironment::Value* v = standingValue(*condition, context)) {
    truth = ModEnvironment::Computation::truthOf(*v);
  } else {
    StackDepth::check();
    if (!condition->runCondition(context, truth)) return false;
  }
  result = truth < 0 ? Test::NotAnInteger : (truth > 0 ? Test::True : Test::False);
  return true;
}

}  // namespace Condition
