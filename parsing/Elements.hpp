// The elements that read characters: literals, single characters, the
// character classes and blanks.
#pragma once

#include "Parser.hpp"

#include <string>
#include <string_view>

namespace parsing {

// A literal text. It counts as consumed once its first character matches; a
// failure is reported where the literal began, with the first differing
// character. Yields the matched text.
Parser<std::string_view> literal(std::string text);

// One given character.
Parser<char> character(char c);

// The character classes; each yields the character taken.
Parser<char> letter();
Parser<char> digit();
Parser<char> alphaNum();
Parser<char> space();

// Skips every blank (the class space); never fails. Its pending record names
// the first character that is not a blank and expects "space".
Parser<Unit> blanks();

// Runs of characters collected into a text.
Parser<std::string> manyChars(Parser<char> p);

}  // namespace parsing
