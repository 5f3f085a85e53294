// The conditional "daca (condition) atunci statement [altfel statement]".
#pragma once

#include "Construct.hpp"

namespace ModPif {

extern const char* const myif;      // "daca"
extern const char* const myatunci;  // "atunci"
extern const char* const myaltfel;  // "altfel"

// "daca" blanks "(" blanks C blanks ")" blanks "atunci" blanks S blanks
// [try("altfel" blanks S)], labelled "Alternativa ".
parsing::ConstructParser pif(parsing::ConstructParser S, parsing::ConstructParser C);

// Runs the condition, then the then-computation when its integer is not 0 and
// the else-computation when it is.
ModEnvironment::Eval cond(ModEnvironment::Eval condition, ModEnvironment::Eval then,
                          ModEnvironment::Eval otherwise);

}  // namespace ModPif
