// Testing a condition's value: false when its integer is 0, true for any other.
#pragma once

#include "Eval.hpp"

namespace Condition {

enum class Test { False, True, NotAnInteger };

// Runs the condition and needs its integer at once. false after a run-time error.
bool test(const ModEnvironment::Eval& condition, ModEnvironment::Context& context, Test& result);

}  // namespace Condition
