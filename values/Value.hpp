// Run-time values and their displays.
#pragma once

#include "DeferredInt.hpp"
#include "Shared.hpp"

#include <string>
#include <string_view>
#include <variant>

namespace ModEnvironment {

// An integer, also the truth values; its integer may still be pending.
struct IntVal {
  Int integer;
};

// A text; only the text-output statement yields one.
struct StrVal {
  Shared<std::string> text;
};

// A function value: displayable, built by no construct of the language.
struct FunVal {
  struct Parts {
    std::string first, second, third;
  };
  Shared<Parts> parts;
};

// One word and its kind: the store holds many.
using Value = std::variant<IntVal, StrVal, FunVal>;
static_assert(sizeof(Value) == 16);

Value makeInt(Int integer);

// Assignments that stay cheap in the common case of an integer replacing an integer.
inline void copyValue(Value& to, const Value& from) {
  auto* t = std::get_if<IntVal>(&to);
  auto* f = std::get_if<IntVal>(&from);
  if (t != nullptr && f != nullptr) {
    t->integer = f->integer;
  } else {
    to = from;
  }
}

inline void setInt(Value& to, Int integer) {
  if (auto* t = std::get_if<IntVal>(&to)) {
    t->integer = std::move(integer);
  } else {
    to = IntVal{std::move(integer)};
  }
}
Value makeStr(std::string text);
Value makeFun(std::string first, std::string second, std::string third);

// The display of a value: an integer in decimal with a leading '-' when negative
// (forcing it), a text quoted by showText, a function as "(lambda  <second>. (...)) ".
std::string showValue(const Value& value);
void appendShowValue(std::string& out, const Value& value);

// A text between double quotes, each character displayed by the escape table.
std::string showText(std::string_view text);
void appendShowText(std::string& out, std::string_view text);

// The text of a StrVal; any other value ends the process with a fatal error.
const std::string& unStrVal(const Value& value);

}  // namespace ModEnvironment
