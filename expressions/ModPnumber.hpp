// Integer literals: one or more decimal digits.
#pragma once

#include "Construct.hpp"

#include <gmpxx.h>

namespace ModPnumber {

// digit { digit } blanks, labelled "Number expected."; yields the literal's value.
parsing::ConstructParser pnumber();

// The computation that yields the integer and does nothing else.
ModEnvironment::Eval con(const mpz_class& value);

}  // namespace ModPnumber
