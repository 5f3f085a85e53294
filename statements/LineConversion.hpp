// The integer of an input line read by "citeste": decimal, decimal with an
// exponent, hexadecimal or octal, optionally after "-", inside any number of
// parentheses, with blanks between the tokens.
#pragma once

#include "DeferredInt.hpp"

#include <cstdint>
#include <string_view>

namespace LineConversion {

// The line's integer, deferred: a line that is not an integer fails only when
// the integer is first needed, with a fatal error naming the line.
ModEnvironment::Int convert(std::string_view line, std::uint64_t lineNumber);

}  // namespace LineConversion
