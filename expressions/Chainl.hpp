// Left-associative operator chains, as a module of their own.
#pragma once

#include "Parser.hpp"

namespace Chainl {

// An operand, then any number of operator-operand pairs folded from the left;
// committed after each operator.
template <class T, class F>
parsing::Parser<T> chainl1(parsing::Parser<T> operand, parsing::Parser<F> op) {
  return parsing::chainl1(std::move(operand), std::move(op));
}

// chainl1, or else, when it fails without consuming input, the default result.
template <class T, class F>
parsing::Parser<T> chainl(parsing::Parser<T> operand, parsing::Parser<F> op, T fallback) {
  return parsing::optional(chainl1(std::move(operand), std::move(op)), std::move(fallback));
}

}  // namespace Chainl
