// The loop "repeta statement pina cand (condition)", with "pana" for "pina": the
// body runs until the condition is non-zero, tested before every pass.
#pragma once

#include "Construct.hpp"

namespace ModPrepeat {

extern const char* const myuntil1;  // "pina"
extern const char* const myuntil2;  // "cand"

// try("repeta") blanks S blanks (try("pina") | "pana") blanks "cand" blanks "("
// blanks C blanks ")" blanks
parsing::ConstructParser prepeat(parsing::ConstructParser S, parsing::ConstructParser C);

// Runs the body while the condition's integer is 0; yields IntVal 0.
ModEnvironment::Eval repeatit(ModEnvironment::Eval body, ModEnvironment::Eval condition);

}  // namespace ModPrepeat
