// Negation: "!" in front of a comparison or an operand.
#pragma once

#include "Construct.hpp"

namespace ModPnot {

// try(try("!") blanks comparison blanks) | try("!") blanks P blanks | comparison | P
parsing::ConstructParser pnot(parsing::ConstructParser P);

// 1 when the operand's integer is 0, else 0; deferred. "type error in not" for
// an operand that is not an IntVal.
ModEnvironment::Eval non(ModEnvironment::Eval operand);

}  // namespace ModPnot
