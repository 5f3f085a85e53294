/*
 * Holds the lowest stack address the nesting may reach, and reports nesting past it as fatal.
 */
#include "StackDepth.hpp"

#include "Fatal.hpp"

namespace StackDepth {
namespace {
const char* lowestAllowed = nullptr;
}

void setLimit(const char* lowest) { lowestAllowed = lowest; }

const char* limit() { return lowestAllowed; }

void tooDeep() { Fatal::fatal("the program is nested too deeply"); }

}  // namespace StackDepth
