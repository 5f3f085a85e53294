// Variable references: a name read from the store.
#pragma once

#include "Construct.hpp"

#include <string>

namespace ModPvariable {

// try(letter) { alphaNum | '_' } blanks; no label.
parsing::ConstructParser pvariable();

// Yields the value stored under the name; "Variabila neinitializata:<name>" when absent.
ModEnvironment::Eval var(std::string name);

}  // namespace ModPvariable
