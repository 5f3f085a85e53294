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
  int first = p.first();
  return sequence<T>([p = std::move(p)](Seq& s) {
    T value = s(p);
    s(skip);
    return value;
  }, first);
}

// A parser that yields a fixed value once p has matched.
template <class T, class U>
Parser<U> yielding(Parser<T> p, U value) {
  return map<T, U>(std::move(p), [value](T&&) { return value; });
}

// At most one operator joining two operands:
//   try(operand blanks op blanks operand blanks) | operand
// Where the operator or the second operand is missing, the input is given back
// and the operand alone is read again.
inline ConstructParser joinedOnce(ConstructParser operand, Parser<Binary> op) {
  auto joined = try_(sequence<ModEnvironment::Eval>([operand, op = std::move(op), skip = blanks()](Seq& s) {
    ModEnvironment::Eval left = s(operand);
    s(skip);
    Binary f = s(op);
    s(skip);
    ModEnvironment::Eval right = s(operand);
    s(skip);
    if (s.failed()) return ModEnvironment::Eval();
    return f(std::move(left), std::move(right));
  }));
  return choice({joined, operand});
}

}  // namespace parsing
