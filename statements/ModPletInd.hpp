// The element assignment "fie name[index] = expression".
#pragma once

#include "Construct.hpp"

#include <string>

namespace ModPletInd {

extern const char* const mylet;  // "fie"

// try("fie") blanks name blanks "[" blanks E blanks "]" blanks "=" blanks E; no label.
parsing::ConstructParser pletInd(parsing::ConstructParser E);

// Runs the index, then the assignment step under the element key.
ModEnvironment::Eval attrib3(std::string name, ModEnvironment::Eval index, ModEnvironment::Eval value);

}  // namespace ModPletInd
