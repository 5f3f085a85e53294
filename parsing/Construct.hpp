// Construct parsers: parsers whose result is the computation of the construct.
#pragma once

#include "Elements.hpp"
#include "Eval.hpp"
#include "Parser.hpp"

namespace parsing {

using ConstructParser = Parser<ModEnvironment::Eval>;

// An operator function: the computation of an operation from its operands'.
using Binary = ModEnvironment::Eval (*)(ModEnvironment::Eval, ModEnvironment::Eval);

// A token followed by the blanks after it.
template <class T>
Parser<T> token(Parser<T> p) {
  static const Parser<Unit> skip = blanks();
  return sequence<T>([p = std::move(p)](Seq& s) {
    T value = s(p);
    s(skip);
    return value;
  });
}

// A parser that yields a fixed value once p has matched.
template <class T, class U>
Parser<U> yielding(Parser<T> p, U value) {
  return map<T, U>(std::move(p), [value](T&&) { return value; });
}

}  // namespace parsing
