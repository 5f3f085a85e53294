// The while loop "cat timp (condition) statement".
#pragma once

#include "Construct.hpp"

namespace ModPwhile {

extern const char* const myWhile1;  // "cat " with its one blank
extern const char* const myWhile2;  // "timp"

// try("cat ") try("timp") blanks "(" blanks C blanks ")" blanks S blanks
parsing::ConstructParser pwhile(parsing::ConstructParser S, parsing::ConstructParser C);

// Runs the body while the condition's integer is not 0; yields IntVal 0.
ModEnvironment::Eval while_(ModEnvironment::Eval condition, ModEnvironment::Eval body);

}  // namespace ModPwhile
