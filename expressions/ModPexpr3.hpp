// The arithmetic expression: terms joined by "+" and "-".
#pragma once

#include "Construct.hpp"

namespace ModPexpr3 {

// chainl1 term addop
parsing::ConstructParser pexp(parsing::ConstructParser P);

// The arithmetic expression parser: pexp applied to itself.
parsing::ConstructParser parser();

// "+" blanks | "-" blanks
parsing::Parser<parsing::Binary> addop();

// Sum and difference; deferred.
ModEnvironment::Eval addlt(ModEnvironment::Eval left, ModEnvironment::Eval right);
ModEnvironment::Eval sublt(ModEnvironment::Eval left, ModEnvironment::Eval right);

}  // namespace ModPexpr3
