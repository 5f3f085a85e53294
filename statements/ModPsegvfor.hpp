// A comma-separated statement list; the counted loop names it, nothing reaches it.
#pragma once

#include "Construct.hpp"

namespace ModPsegvfor {

// S { "," blanks S } blanks, folded from the left with segv.
parsing::ConstructParser psegvfor(parsing::ConstructParser S);

}  // namespace ModPsegvfor
