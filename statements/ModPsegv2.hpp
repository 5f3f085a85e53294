// The block statement that the dispatcher uses: "{", statements separated by
// ";" or ",", and "}" or ";}". (ModPsegv holds a second block parser.)
#pragma once

#include "Construct.hpp"

namespace ModPsegv2 {

extern const char* const mybegin;  // "{"

// try("{") blanks chainl1(S, sepop) blanks (";}" | "}") blanks
parsing::ConstructParser psegv(parsing::ConstructParser S);

// ";" blanks (but not a ";" directly followed by "}") | "," blanks
parsing::Parser<parsing::Binary> sepop();

// Runs first, then second; yields second's value.
ModEnvironment::Eval segv(ModEnvironment::Eval first, ModEnvironment::Eval second);

}  // namespace ModPsegv2
