// The logical term: one logical factor, or two joined by "&&" or "SI".
#pragma once

#include "Construct.hpp"

namespace ModPtermLog {

// try(factLog blanks andop blanks factLog blanks) | factLog
parsing::ConstructParser ptermLog(parsing::ConstructParser Q);

// try("&&") blanks | try("SI") blanks
parsing::Parser<parsing::Binary> andop();

// Runs both operands; 1 when both integers are exactly 1, else 0. The right
// integer is needed only when the left one is 1.
ModEnvironment::Eval myand(ModEnvironment::Eval left, ModEnvironment::Eval right);

}  // namespace ModPtermLog
