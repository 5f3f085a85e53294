// Sequencing of two computations, and a second block parser no construct reaches.
#pragma once

#include "Construct.hpp"

namespace ModPsegv {

extern const char* const mybegin;  // "{"
extern const char* const myend;    // "}"

// Runs first, then second; yields second's value.
ModEnvironment::Eval segv(ModEnvironment::Eval first, ModEnvironment::Eval second);

// A block in which every statement may be followed by ";", joined from the right
// onto nop, so its value is always 0.
parsing::ConstructParser psegv(parsing::ConstructParser S);

}  // namespace ModPsegv
