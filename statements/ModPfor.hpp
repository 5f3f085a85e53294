// The counted loop "pentru (initial; condition; step) statement".
#pragma once

#include "Construct.hpp"

namespace ModPfor {

// try("pentru") blanks '(' blanks part blanks ";" blanks C blanks ";" blanks part
// blanks ")" blanks S blanks, labelled; part = S | statement list.
parsing::ConstructParser pfor(parsing::ConstructParser S, parsing::ConstructParser C);

// The counted loop's computation: runs the initial part once, then the while loop
// of the condition over the body followed by the step part.
ModEnvironment::Eval forul(ModEnvironment::Eval initial, ModEnvironment::Eval condition, ModEnvironment::Eval step,
                           ModEnvironment::Eval body);

}  // namespace ModPfor
