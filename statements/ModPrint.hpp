// The value-output statement "scrie expression". It is written for any kind of
// computation that can run an effect after a value, any line output and any
// value display; the dispatcher uses it with Eval, the terminal and showValue.
#pragma once

#include "Construct.hpp"

namespace ModPrint {

extern const char* const myprint;  // "scrie"

// Kind provides:
//   Computation, Value
//   static Computation afterwards(Computation c, F effect): runs c, then
//     effect(value) when c yielded a value, and yields that value.
//
// The computation of "scrie": runs the expression, then writes the display of
// its value as one line; yields the value.
template <class Kind, class LineOut, class Display>
typename Kind::Computation printe(LineOut lineOut, Display display, typename Kind::Computation expression) {
  return Kind::afterwards(std::move(expression),
                          [lineOut, display](const typename Kind::Value& value) { lineOut(display(value)); });
}

// try("scrie") blanks E
template <class Kind, class LineOut, class Display>
parsing::Parser<typename Kind::Computation> pprinter(LineOut lineOut, Display display,
                                                     parsing::Parser<typename Kind::Computation> E) {
  using Computation = typename Kind::Computation;
  return parsing::sequence<Computation>(
      [lineOut, display, keyword = parsing::token(parsing::try_(parsing::literal(myprint))), E](parsing::Seq& s) {
        s(keyword);
        Computation expression = s(E);
        if (s.failed()) return Computation();
        return printe<Kind>(lineOut, display, std::move(expression));
      });
}

// The Eval computations, for printe and pprinter.
struct EvalKind {
  using Computation = ModEnvironment::Eval;
  using Value = ModEnvironment::Value;

  template <class F>
  static Computation afterwards(Computation c, F effect) {
    return ModEnvironment::computation([c = std::move(c), effect](ModEnvironment::Context& context, Value& out) {
      if (!ModEnvironment::run(c, context, out)) return false;
      effect(out);
      return true;
    });
  }
};

}  // namespace ModPrint
