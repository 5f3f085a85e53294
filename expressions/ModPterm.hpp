// The term: factors joined by "*", "/" and "%".
#pragma once

#include "Construct.hpp"

namespace ModPterm {

// chainl1 factor mulop
parsing::ConstructParser pterm(parsing::ConstructParser P);

// try("*") blanks | try("/") blanks | try("%") blanks
parsing::Parser<parsing::Binary> mulop();

// Product, floor quotient and its remainder; deferred, "divide by zero" when the
// divisor is 0 at the first need.
ModEnvironment::Eval mullt(ModEnvironment::Eval left, ModEnvironment::Eval right);
ModEnvironment::Eval divlt(ModEnvironment::Eval left, ModEnvironment::Eval right);
ModEnvironment::Eval modlt(ModEnvironment::Eval left, ModEnvironment::Eval right);

}  // namespace ModPterm
