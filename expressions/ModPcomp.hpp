// Comparisons: two arithmetic expressions joined by one relational operator.
#pragma once

#include "Construct.hpp"

namespace ModPcomp {

// try(expr blanks relop blanks expr blanks) | expr
parsing::ConstructParser pcomp();

// try("!=") blanks | ">" ["="] blanks | "<" ["="] blanks | "==" blanks | "#" blanks
parsing::Parser<parsing::Binary> relop();

// 1 when the relation holds between the operands' integers, else 0; deferred.
ModEnvironment::Eval cmpeq(ModEnvironment::Eval left, ModEnvironment::Eval right);
ModEnvironment::Eval cmpne(ModEnvironment::Eval left, ModEnvironment::Eval right);
ModEnvironment::Eval cmpgt(ModEnvironment::Eval left, ModEnvironment::Eval right);
ModEnvironment::Eval cmpge(ModEnvironment::Eval left, ModEnvironment::Eval right);
ModEnvironment::Eval cmplt(ModEnvironment::Eval left, ModEnvironment::Eval right);
ModEnvironment::Eval cmple(ModEnvironment::Eval left, ModEnvironment::Eval right);

}  // namespace ModPcomp
