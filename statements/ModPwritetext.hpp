// The text-output statement: "text" and a text between double quotes.
#pragma once

#include "Construct.hpp"

#include <string>

namespace ModPwritetext {

extern const char* const mywritetext;  // "text"

// try("text") blanks '"' { text character } '"' blanks, labelled.
parsing::ConstructParser pwritetext();

// Writes showText of the text on a line; yields StrVal of the text.
ModEnvironment::Eval writetext(std::string text);

}  // namespace ModPwritetext
