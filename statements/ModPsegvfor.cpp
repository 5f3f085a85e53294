#include "ModPsegvfor.hpp"

#include "ModPsegv.hpp"

namespace ModPsegvfor {

using namespace parsing;

// list = S { "," blanks S } blanks
ConstructParser psegvfor(ConstructParser S) {
  return token(chainl1(std::move(S), yielding(token(character(',')), &ModPsegv::segv)));
}

}  // namespace ModPsegvfor
