// The empty computation, and an empty statement no construct reaches.
#pragma once

#include "Construct.hpp"

namespace ModPnop {

// Does nothing and yields IntVal 0.
ModEnvironment::Eval nop();

// try(";") blanks, labelled "Instructiunea vida"; yields nop.
parsing::ConstructParser psemicollon();

}  // namespace ModPnop
