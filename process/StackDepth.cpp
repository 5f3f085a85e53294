#include "StackDepth.hpp"

#include "Fatal.hpp"

namespace StackDepth {
void setLimit(const char* lowest) { lowestAllowed = lowest; }

void tooDeep() { Fatal::fatal("the program is nested too deeply"); }

}  // namespace StackDepth
