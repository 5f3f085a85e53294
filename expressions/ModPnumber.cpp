#include "ModPnumber.hpp"

namespace ModPnumber {

using namespace parsing;
using namespace ModEnvironment;

Eval con(const mpz_class& value) { return yield(makeInt(Int(value))); }

// number = digit { digit } blanks
ConstructParser pnumber() {
  static const ConstructParser p = label(sequence<Eval>([first = digit(), digits = manyChars(digit()), skip = blanks()](Seq& s) {
    // The conversion cannot fail, so it is done once, here, rather than each
    // time the literal's value is needed.
    char c = s(first);
    std::string more = s(digits);
    s(skip);
    if (s.failed()) return Eval();
    more.insert(more.begin(), c);
    return con(mpz_class(more, 10));
  }), "Number expected.");
  return p;
}

}  // namespace ModPnumber
