// The logical expression: one logical term, or two joined by "||" or "SAU";
// and the expression parser that every statement uses.
#pragma once

#include "Construct.hpp"

namespace ModPexprLog {

// try(termLog blanks orop blanks termLog blanks) | termLog
parsing::ConstructParser pexpLog(parsing::ConstructParser Q);

// "||" blanks | "SAU" blanks
parsing::Parser<parsing::Binary> orop();

// Runs both operands; passes the other operand on when one is 0, yields 1 for
// two 1s, and raises " eroare de tip la adunarea logica SAU " otherwise.
ModEnvironment::Eval ori(ModEnvironment::Eval left, ModEnvironment::Eval right);

// pexpLog applied to itself: the full expression grammar.
parsing::ConstructParser pparserLog();

}  // namespace ModPexprLog
