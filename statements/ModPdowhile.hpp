// The loop "executa statement atat cat (condition)": the condition, written after
// the body, is tested before every pass.
#pragma once

#include "Construct.hpp"

namespace ModPdowhile {

// try("executa") blanks S blanks "atat" blanks "cat" blanks "(" blanks C blanks
// ")" blanks, labelled.
parsing::ConstructParser pdowhile(parsing::ConstructParser S, parsing::ConstructParser C);

// Runs the body while the condition's integer is not 0; yields IntVal 0.
ModEnvironment::Eval dowhile(ModEnvironment::Eval body, ModEnvironment::Eval condition);

}  // namespace ModPdowhile
