// The character classes of the language, by character code (Latin-1).
#pragma once

namespace parsing {

bool isLetter(unsigned char c);
bool isDigit(unsigned char c);
bool isAlphaNum(unsigned char c);
bool isSpace(unsigned char c);

}  // namespace parsing
