// The arithmetic factor.
#pragma once

#include "Construct.hpp"

namespace ModPfact {

// "(" P ")" | element | variable | number, tried in this order.
parsing::ConstructParser pfact(parsing::ConstructParser P);

}  // namespace ModPfact
