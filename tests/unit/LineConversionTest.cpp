// Input lines: converted at once only when the value is small; larger values,
// up to what one integer can hold, wait for their first need.
#include "LineConversion.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ModEnvironment::Int;

TEST(LineConversion, SmallValuesAtOnceLargeOnesWhenNeeded) {
  struct Case {
    std::string line;
    bool atOnce;
    const char* value;  // nullptr: checked by size only
  };
  const std::vector<Case> cases = {
      {"42", true, "42"},
      {"( -7 )", true, "-7"},
      {"-(7)", false, nullptr},
      {"0x1F", true, "31"},
      {"12e2", true, "1200"},
      {"1e200", true, nullptr},
      {"1e400", false, nullptr},
      {"0e100000000000000000000", true, "0"},
      {"1e100000", false, nullptr},
      {std::string(400, '9'), false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Int x = LineConversion::convert(c.line, 1);
    EXPECT_EQ(x.known(), c.atOnce);
    if (c.value != nullptr) {
      EXPECT_EQ(x.decimal(), c.value);
    }
  }
  std::string power = "1";
  power.append(400, '0');
  EXPECT_EQ(LineConversion::convert("1e400", 1).decimal(), power);
  EXPECT_EQ(LineConversion::convert("-0o17", 1).decimal(), "-15");
}

TEST(LineConversion, ValuesBeyondOneIntegerRefusedWhenNeeded) {
  // A value beyond what GMP holds in one integer is refused when needed; GMP
  // would abort the process.
  EXPECT_EXIT(LineConversion::convert("1e99999999999", 3).sign(), testing::ExitedWithCode(1),
              "standard input line 3 is too large a number: \"1e99999999999\"");
  Int unused = LineConversion::convert("1e99999999999", 4);
  EXPECT_FALSE(unused.known());
}

}  // namespace
