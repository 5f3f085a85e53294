/*
 * Hands out rule numbers in creation order, starting at zero.
 */
#include "Parser.hpp"

namespace parsing {

size_t nextMemoRule() {
  static size_t count = 0;
  return count++;
}

size_t nextResumeRule() {
  static size_t count = 0;
  return count++;
}

}  // namespace parsing
