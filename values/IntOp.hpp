// The operations on integers, and the questions the code asks of each one:
// one switch a question, with no default, so that a new operation is a compile
// error (-Werror=switch) at every place that must decide about it. What each
// operation computes is in IntOperations; what may be computed early is in
// EagerRules.
#pragma once

#include <cstdint>

namespace ModEnvironment {

// Those that Int::binary combines inline come first, so that combinesInline
// compiles to one comparison on the path of every operation.
enum class IntOp : std::uint8_t {
  Add, Sub,
  Eq, Ne, Gt, Ge, Lt, Le,
  Mul, Div, Mod,
  Not,
  Source,  // computed by an outside source (an input line); such a cell has no operands
};

// True for an operation that fails when its right operand, the divisor, is
// zero: the one failure an operation's operands can cause (running out of
// memory can end any of them). It needs that operand first, so that a zero
// divisor ends the run before the dividend is computed. Asked where the
// operands are forced (Forcing::run) and before computing known operands at
// once (Int::general).
constexpr bool failsOnZeroRight(IntOp op) {
  switch (op) {
    case IntOp::Div:
    case IntOp::Mod: return true;
    case IntOp::Add:
    case IntOp::Sub:
    case IntOp::Mul:
    case IntOp::Eq:
    case IntOp::Ne:
    case IntOp::Gt:
    case IntOp::Ge:
    case IntOp::Lt:
    case IntOp::Le:
    case IntOp::Not:
    case IntOp::Source: break;
  }
  return false;
}

// True when Int::binary combines two integers held inline by itself: an
// operation on two operands that cannot fail and that, on two 62-bit integers,
// is one native operation whose result fits in 64 bits. Any other operation on
// two operands goes to Int::general; one with a single operand or none is never
// given to Int::binary.
constexpr bool combinesInline(IntOp op) {
  switch (op) {
    case IntOp::Add:
    case IntOp::Sub:
    case IntOp::Eq:
    case IntOp::Ne:
    case IntOp::Gt:
    case IntOp::Ge:
    case IntOp::Lt:
    case IntOp::Le: return true;
    case IntOp::Mul:
    case IntOp::Div:
    case IntOp::Mod:
    case IntOp::Not:
    case IntOp::Source: break;
  }
  return false;
}

// True for an operation on one operand, a: its cell's b is left empty and is
// neither forced nor read. Source has none; it is computed by its source.
constexpr bool hasOneOperand(IntOp op) {
  switch (op) {
    case IntOp::Not: return true;
    case IntOp::Add:
    case IntOp::Sub:
    case IntOp::Mul:
    case IntOp::Div:
    case IntOp::Mod:
    case IntOp::Eq:
    case IntOp::Ne:
    case IntOp::Gt:
    case IntOp::Ge:
    case IntOp::Lt:
    case IntOp::Le:
    case IntOp::Source: break;
  }
  return false;
}

// True when the size of the result, and the work of computing it, are bounded
// by the sizes of the operands: known operands that together hold at most
// kEagerLimbs limbs are then computed at once, at a cost bounded by a constant.
// An operation whose result can outgrow its operands (a power, say) must answer
// false: unless computeSmall gives its result, it then stays pending until the
// result is needed, since a never-needed result must cost nothing. Asked by
// Int::general.
constexpr bool boundedByOperands(IntOp op) {
  switch (op) {
    case IntOp::Add:
    case IntOp::Sub:
    case IntOp::Mul:
    case IntOp::Div:
    case IntOp::Mod:
    case IntOp::Eq:
    case IntOp::Ne:
    case IntOp::Gt:
    case IntOp::Ge:
    case IntOp::Lt:
    case IntOp::Le:
    case IntOp::Not: return true;
    // Computed by its source, not from operands; never asked.
    case IntOp::Source: break;
  }
  return false;
}

}  // namespace ModEnvironment
