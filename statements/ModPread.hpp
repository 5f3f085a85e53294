// The read statement "citeste name" or "citeste name[index]": one line of
// standard input becomes the variable's integer.
#pragma once

#include "Construct.hpp"

#include <string>

namespace ModPread {

extern const char* const myread7;  // "citeste", the read statement's keyword

// try("citeste") blanks letter { alphaNum | '_' } blanks ["[" E blanks "]" blanks],
// labelled. d displays the index for the element key.
parsing::ConstructParser pread(ModEnvironment::Key::Display d, parsing::ConstructParser E);

// Reads a line into the variable.
ModEnvironment::Eval reade(std::string name);

// Runs the index; the element must exist ("Variabila indexata nedefinita (3) :<name>"
// otherwise, reading nothing); then reads a line into it.
ModEnvironment::Eval readvindex(ModEnvironment::Key::Display d, std::string name, ModEnvironment::Eval index);

// This module's copy of the assignment step, ModPlet::attrib2.
ModEnvironment::Eval attrib2(ModEnvironment::KeyRef key, ModEnvironment::Eval value);

}  // namespace ModPread
