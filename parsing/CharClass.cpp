#include "CharClass.hpp"

namespace parsing {

bool isLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 170 || c == 181 || c == 186 ||
         (c >= 192 && c <= 214) || (c >= 216 && c <= 246) || c >= 248;
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Letters, digits, and the other number characters of Latin-1: superscripts
// two, three and one, and the three vulgar fractions.
bool isAlphaNum(unsigned char c) {
  return isLetter(c) || isDigit(c) || c == 178 || c == 179 || c == 185 || c == 188 || c == 189 || c == 190;
}

bool isSpace(unsigned char c) { return (c >= 9 && c <= 13) || c == ' ' || c == 160; }

}  // namespace parsing
