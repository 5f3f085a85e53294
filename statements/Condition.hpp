// Testing a condition's value: false when its integer is 0, true for any other.
#pragma once

#include "Eval.hpp"

namespace Condition {

enum class Test { False, True, NotAnInteger };

// Runs the condition and needs its integer at once. false after a run-time error.
// Inline: a loop tests its condition on every pass.
inline bool test(const ModEnvironment::Eval& condition, ModEnvironment::Context& context, Test& result) {
  ModEnvironment::Value scratch;
  const ModEnvironment::Value* v = evaluate(condition, context, scratch);
  if (v == nullptr) return false;
  auto* i = std::get_if<ModEnvironment::IntVal>(v);
  if (i == nullptr) {
    result = Test::NotAnInteger;
  } else {
    result = i->integer.sign() == 0 ? Test::False : Test::True;
  }
  return true;
}

}  // namespace Condition
