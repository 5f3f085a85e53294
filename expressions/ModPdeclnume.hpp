// Variable names: a letter, then letters, digits and '_'.
#pragma once

#include "Parser.hpp"

#include <string>

namespace ModPdeclnume {

// The label of a name in syntax errors.
extern const char* const kNameLabel;

// letter { alphaNum | '_' }, labelled; skips no blanks.
parsing::Parser<std::string> pdeclnume();

// The characters a name may hold after its first letter.
parsing::Parser<char> nameChar();

}  // namespace ModPdeclnume
