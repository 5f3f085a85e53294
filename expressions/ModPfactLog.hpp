// The logical factor: the negation level over the comparison, where "!" may
// also take a parenthesised logical expression.
#pragma once

#include "Construct.hpp"

namespace ModPfactLog {

// pnot(try("(") blanks Q blanks ")" blanks | try(comparison) | expr | number)
parsing::ConstructParser pfactLog(parsing::ConstructParser Q);

}  // namespace ModPfactLog
