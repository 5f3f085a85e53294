// Element references: a name and an index in square brackets.
#pragma once

#include "Construct.hpp"

#include <string>

namespace ModPvarindex {

// try(name blanks "[" blanks) P blanks "]" blanks; no label.
parsing::ConstructParser pvarindex(parsing::ConstructParser P);

// Runs the index, then yields the value under the element key;
// "Variabila indexata nedefinita (2):<name>" when absent.
ModEnvironment::Eval varindex(std::string name, ModEnvironment::Eval index);

}  // namespace ModPvarindex
