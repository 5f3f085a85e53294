/*
 * Holds one shared computation yielding IntVal 0, made on the first call, and the empty-statement
 * parser that yields it.
 */
#include "ModPnop.hpp"

namespace ModPnop {

using namespace parsing;
using ModEnvironment::Eval;

Eval nop() {
  static const Eval zero = ModEnvironment::yield(ModEnvironment::makeInt(ModEnvironment::Int()));
  return zero;
}

// empty = try(";") blanks
ConstructParser psemicollon() {
  static const ConstructParser p = label(yielding(token(try_(literal(";"))), nop()), "Instructiunea vida");
  return p;
}

}  // namespace ModPnop
