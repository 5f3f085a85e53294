/*
 * Parses variable names: one letter, then any run of letters, digits and underscores, joined into
 * one string and labelled for syntax errors.
 */
#include "ModPdeclnume.hpp"

#include "Elements.hpp"

namespace ModPdeclnume {

using namespace parsing;

const char* const kNameLabel = "Numele variabilei e format din litere si cifre, incepe cu litera..";

Parser<char> nameChar() {
  static const Parser<char> p = choice({alphaNum(), character('_')});
  return p;
}

// name = letter { alphaNum | "_" }
Parser<std::string> pdeclnume() {
  static const Parser<std::string> p = label(sequence<std::string>([first = letter(), rest = manyChars(nameChar())](Seq& s) {
    char c = s(first);
    std::string more = s(rest);
    // For "x1_a", first gives 'x' and rest gives "1_a", so the result is "x1_a".
    return std::string(1, c) + more;
  }), kNameLabel);
  return p;
}

}  // namespace ModPdeclnume
