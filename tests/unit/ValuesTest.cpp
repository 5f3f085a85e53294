// Values: the displays of values and texts, and deferred integers (computed at
// most once, shared, failing only when needed, and safe on very long chains).
#include "ModEnvironment.hpp"

#include "Fatal.hpp"

#include <gtest/gtest.h>

#include <gmpxx.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace ModEnvironment;

#include "Sources.hpp"

namespace {

using testing_sources::CountingSource;
using testing_sources::FailingSource;

Int counted(const char* value, const std::shared_ptr<int>& calls) {
  return Int::deferred(std::make_unique<CountingSource>(mpz_class(value, 10), calls));
}

Int failing(const char* message) { return Int::deferred(std::make_unique<FailingSource>(message)); }

Int big(const char* decimal) { return Int(mpz_class(decimal, 10)); }

std::string show(const Int& i) { return showValue(makeInt(i)); }

// Runs the check in a child process, so that a fatal error where none may happen
// is a failed expectation rather than the end of the test run.
template <class F>
void expectNoFatal(const std::string& what, F check) {
  SCOPED_TRACE(what);
  EXPECT_EXIT(std::exit(check() ? 0 : 2), testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------------------
// showText

// The display of each character code alone, between the quotes.
const char* const kCharDisplay[256] = {
    "\\NUL", "\\SOH", "\\STX", "\\ETX", "\\EOT", "\\ENQ", "\\ACK", "\\a", "\\b", "\\t", "\\n", "\\v", "\\f", "\\r", "\\SO", "\\SI",  // 0-15
    "\\DLE", "\\DC1", "\\DC2", "\\DC3", "\\DC4", "\\NAK", "\\SYN", "\\ETB", "\\CAN", "\\EM", "\\SUB", "\\ESC", "\\FS", "\\GS", "\\RS", "\\US",  // 16-31
    " ", "!", "\\\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",  // 32-47
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",  // 48-63
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",  // 64-79
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\\\", "]", "^", "_",  // 80-95
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",  // 96-111
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "\\DEL",  // 112-127
    "\\128", "\\129", "\\130", "\\131", "\\132", "\\133", "\\134", "\\135", "\\136", "\\137", "\\138", "\\139", "\\140", "\\141", "\\142", "\\143",  // 128-143
    "\\144", "\\145", "\\146", "\\147", "\\148", "\\149", "\\150", "\\151", "\\152", "\\153", "\\154", "\\155", "\\156", "\\157", "\\158", "\\159",  // 144-159
    "\\160", "\\161", "\\162", "\\163", "\\164", "\\165", "\\166", "\\167", "\\168", "\\169", "\\170", "\\171", "\\172", "\\173", "\\174", "\\175",  // 160-175
    "\\176", "\\177", "\\178", "\\179", "\\180", "\\181", "\\182", "\\183", "\\184", "\\185", "\\186", "\\187", "\\188", "\\189", "\\190", "\\191",  // 176-191
    "\\192", "\\193", "\\194", "\\195", "\\196", "\\197", "\\198", "\\199", "\\200", "\\201", "\\202", "\\203", "\\204", "\\205", "\\206", "\\207",  // 192-207
    "\\208", "\\209", "\\210", "\\211", "\\212", "\\213", "\\214", "\\215", "\\216", "\\217", "\\218", "\\219", "\\220", "\\221", "\\222", "\\223",  // 208-223
    "\\224", "\\225", "\\226", "\\227", "\\228", "\\229", "\\230", "\\231", "\\232", "\\233", "\\234", "\\235", "\\236", "\\237", "\\238", "\\239",  // 224-239
    "\\240", "\\241", "\\242", "\\243", "\\244", "\\245", "\\246", "\\247", "\\248", "\\249", "\\250", "\\251", "\\252", "\\253", "\\254", "\\255",  // 240-255
};

TEST(ShowText, EachCodeAlone) {
  for (int c = 0; c < 256; ++c) {
    std::string text(1, static_cast<char>(c));
    EXPECT_EQ(showText(text), std::string("\"") + kCharDisplay[c] + "\"") << "code " << c;
  }
}

TEST(ShowText, AllCodesInOrder) {
  // No code is followed by 'H' after 14 or by a digit after 127, so no separator appears.
  std::string text, expected = "\"";
  for (int c = 0; c < 256; ++c) {
    text.push_back(static_cast<char>(c));
    expected += kCharDisplay[c];
  }
  expected += "\"";
  EXPECT_EQ(showText(text), expected);
}

TEST(ShowText, SeparatorsAndSpecialTexts) {
  struct Case {
    std::string text;
    const char* display;
  };
  const std::vector<Case> cases = {
      {"", R"("")"},
      {"a\"b", R"("a\"b")"},
      {"\n", R"("\n")"},
      {"\t", R"("\t")"},
      {"\\", R"("\\")"},
      {"it's", R"("it's")"},
      {"\x0eH", R"("\SO\&H")"},
      {"x\x0eHy", R"("x\SO\&Hy")"},
      {"\x0eI", R"("\SOI")"},
      {"\x0e", R"("\SO")"},
      {"\x0e" "5", R"("\SO5")"},
      {"\x0e\x0eH", R"("\SO\SO\&H")"},
      {"\x01" "1", R"("\SOH1")"},
      {"\x7f" "5", R"("\DEL5")"},
      {"\xe9" "7", R"("\233\&7")"},
      {"\xe9x", R"("\233x")"},
      {"\xe9H", R"("\233H")"},
      {"\xe9\xe9", R"("\233\233")"},
      {"\x80" "0", R"("\128\&0")"},
      {"\xff" "9" "9", R"("\255\&99")"},
      {"a\xe9", R"("a\233")"},
      {std::string("\0" "1", 2), R"("\NUL1")"},
  };
  for (const auto& c : cases) EXPECT_EQ(showText(c.text), c.display) << "text of length " << c.text.size();
}

// ---------------------------------------------------------------------------
// showValue

TEST(ShowValue, Integers) {
  struct Case {
    Int integer;
    const char* display;
  };
  const std::vector<Case> cases = {
      {Int(), "0"},
      {Int::fromSmall(0), "0"},
      {Int::fromSmall(-7), "-7"},
      {Int::fromSmall(42), "42"},
      {big("1000000000000000000000000000000"), "1000000000000000000000000000000"},
      {big("-1234567890123456789012345678901"), "-1234567890123456789012345678901"},
      {big("-0000000000000000000000000000000000000000"), "0"},
      {Int::fromSmall(-(std::int64_t{1} << 62)), "-4611686018427387904"},
      {Int::fromSmall(INT64_MAX), "9223372036854775807"},
  };
  for (const auto& c : cases) EXPECT_EQ(show(c.integer), c.display);
}

TEST(ShowValue, TextsAndFunctions) {
  EXPECT_EQ(showValue(makeStr("ab")), R"("ab")");
  EXPECT_EQ(showValue(makeStr("a\"b\n")), R"("a\"b\n")");
  EXPECT_EQ(showValue(makeStr("")), R"("")");
  EXPECT_EQ(showValue(makeFun("x", "x + 1", "env")), "(lambda  x + 1. (...)) ");
  // The second field is written as it is: neither quoted nor escaped.
  EXPECT_EQ(showValue(makeFun("", "a\"b\n\xe9", "")), "(lambda  a\"b\n\xe9. (...)) ");
  EXPECT_EQ(showValue(makeFun("p", "", "q")), "(lambda  . (...)) ");
}

// ---------------------------------------------------------------------------
// Deferred integers

TEST(DeferredInt, ComputedOnceAndShared) {
  auto calls = std::make_shared<int>(0);
  Int x = counted("42", calls);
  Value v = makeInt(x);
  Value shared = v;  // a second holder of the same cell
  EXPECT_FALSE(x.known());
  EXPECT_EQ(*calls, 0);
  Int sum = Int::binary(IntOp::Add, x, Int::fromSmall(1));
  Int product = Int::binary(IntOp::Mul, x, x);
  Int negated = Int::negation(x);
  EXPECT_EQ(*calls, 0) << "making dependent integers needs nothing";
  EXPECT_EQ(show(sum), "43");
  EXPECT_EQ(*calls, 1);
  EXPECT_TRUE(x.known()) << "every holder sees the result";
  EXPECT_EQ(showValue(v), "42");
  EXPECT_EQ(showValue(shared), "42");
  EXPECT_EQ(show(product), "1764");
  EXPECT_EQ(show(negated), "0");
  EXPECT_EQ(show(x), "42");
  EXPECT_EQ(*calls, 1);
}

TEST(DeferredInt, NeverNeededNeverComputed) {
  auto calls = std::make_shared<int>(0);
  {
    Int x = counted("5", calls);
    Value v = makeInt(Int::binary(IntOp::Div, x, Int::fromSmall(0)));
    Value w = makeInt(Int::binary(IntOp::Lt, x, Int::fromSmall(3)));
  }
  EXPECT_EQ(*calls, 0);
}

TEST(DeferredInt, DivisionByZeroWaitsForTheFirstNeed) {
  auto quotient = [] { return Int::binary(IntOp::Div, Int::fromSmall(1), Int::fromSmall(0)); };
  auto remainder = [] { return Int::binary(IntOp::Mod, Int::fromSmall(1), Int::fromSmall(0)); };
  auto later = [&] { return Int::binary(IntOp::Add, Int::binary(IntOp::Mul, Int::fromSmall(0), quotient()), remainder()); };
  auto compared = [&] { return Int::binary(IntOp::Lt, quotient(), Int::fromSmall(2)); };
  auto negated = [&] { return Int::negation(remainder()); };
  // Making them, and values that hold them, fails nothing.
  expectNoFatal("making", [&] {
    Value v = makeInt(later());
    Value w = makeInt(compared());
    Value n = makeInt(negated());
    return !quotient().known() && !std::get<IntVal>(v).integer.known();
  });
  EXPECT_EXIT(show(quotient()), testing::ExitedWithCode(1), "divide by zero");
  EXPECT_EXIT(show(remainder()), testing::ExitedWithCode(1), "divide by zero");
  EXPECT_EXIT(show(later()), testing::ExitedWithCode(1), "divide by zero");
  EXPECT_EXIT(show(compared()), testing::ExitedWithCode(1), "divide by zero");
  EXPECT_EXIT(show(negated()), testing::ExitedWithCode(1), "divide by zero");
  EXPECT_EXIT(quotient().sign(), testing::ExitedWithCode(1), "divide by zero");
}

TEST(DeferredInt, DivisorIsComputedFirst) {
  // A zero divisor spares the dividend; a pending divisor that turns out to be 0 fails too.
  auto calls = std::make_shared<int>(0);
  EXPECT_EXIT(show(Int::binary(IntOp::Div, failing("dividend failed"), Int::fromSmall(0))), testing::ExitedWithCode(1),
              "divide by zero");
  EXPECT_EXIT(show(Int::binary(IntOp::Mod, failing("dividend failed"), counted("0", calls))),
              testing::ExitedWithCode(1), "divide by zero");
  EXPECT_EXIT(show(Int::binary(IntOp::Div, failing("dividend failed"), failing("divisor failed"))),
              testing::ExitedWithCode(1), "divisor failed");
  // With a non-zero divisor the dividend is needed.
  EXPECT_EXIT(show(Int::binary(IntOp::Div, failing("dividend failed"), Int::fromSmall(2))), testing::ExitedWithCode(1),
              "dividend failed");
}

TEST(DeferredInt, LeftOperandFirstForOtherOperations) {
  const IntOp ops[] = {IntOp::Add, IntOp::Sub, IntOp::Mul, IntOp::Eq, IntOp::Ne,
                       IntOp::Gt,  IntOp::Ge,  IntOp::Lt,  IntOp::Le};
  for (IntOp op : ops) {
    Int right = Int::binary(IntOp::Div, Int::fromSmall(1), Int::fromSmall(0));
    EXPECT_EXIT(show(Int::binary(op, failing("left failed"), right)), testing::ExitedWithCode(1), "left failed");
    EXPECT_EXIT(show(Int::binary(op, right, failing("right failed"))), testing::ExitedWithCode(1), "divide by zero");
  }
  // A zero operand spares nothing: 0 * x needs x.
  EXPECT_EXIT(show(Int::binary(IntOp::Mul, Int::fromSmall(0), failing("x failed"))), testing::ExitedWithCode(1),
              "x failed");
}

TEST(DeferredInt, FloorDivisionAndRemainder) {
  struct Case {
    const char *i, *j, *quotient, *remainder;
  };
  const std::vector<Case> cases = {
      {"7", "2", "3", "1"},
      {"-7", "2", "-4", "1"},
      {"7", "-2", "-4", "-1"},
      {"-7", "-2", "3", "-1"},
      {"6", "3", "2", "0"},
      {"-6", "3", "-2", "0"},
      {"0", "5", "0", "0"},
      {"1", "-5", "-1", "-4"},
      {"-1", "5", "-1", "4"},
      {"-100000000000000000001", "2", "-50000000000000000001", "1"},
      {"100000000000000000001", "-2", "-50000000000000000001", "-1"},
      {"-100000000000000000000", "-100000000000000000001", "0", "-100000000000000000000"},
      {"100000000000000000000", "-100000000000000000001", "-1", "-1"},
  };
  auto calls = std::make_shared<int>(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.i) + " / " + c.j);
    // Known operands, and the same operands still pending.
    EXPECT_EQ(show(Int::binary(IntOp::Div, big(c.i), big(c.j))), c.quotient);
    EXPECT_EQ(show(Int::binary(IntOp::Mod, big(c.i), big(c.j))), c.remainder);
    EXPECT_EQ(show(Int::binary(IntOp::Div, counted(c.i, calls), counted(c.j, calls))), c.quotient);
    EXPECT_EQ(show(Int::binary(IntOp::Mod, counted(c.i, calls), counted(c.j, calls))), c.remainder);
  }
}

TEST(DeferredInt, ExactArithmeticAcrossSizes) {
  struct Case {
    IntOp op;
    const char *i, *j, *result;
  };
  const std::vector<Case> cases = {
      {IntOp::Add, "2305843009213693951", "1", "2305843009213693952"},
      {IntOp::Sub, "-2305843009213693952", "1", "-2305843009213693953"},
      {IntOp::Add, "9223372036854775807", "9223372036854775807", "18446744073709551614"},
      {IntOp::Mul, "3037000500", "3037000500", "9223372037000250000"},
      {IntOp::Mul, "-3037000500", "3037000500", "-9223372037000250000"},
      {IntOp::Mul, "9999999999999999999", "9999999999999999999", "99999999999999999980000000000000000001"},
      {IntOp::Add, "99999999999999999999", "1", "100000000000000000000"},
      {IntOp::Sub, "100000000000000000000", "100000000000000000001", "-1"},
      {IntOp::Gt, "12345678901234567891", "12345678901234567890", "1"},
      {IntOp::Lt, "12345678901234567891", "12345678901234567890", "0"},
      {IntOp::Eq, "-5", "-5", "1"},
      {IntOp::Ne, "-5", "-5", "0"},
      {IntOp::Ge, "3", "3", "1"},
      {IntOp::Le, "4", "3", "0"},
  };
  auto calls = std::make_shared<int>(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.i) + " op " + c.j);
    EXPECT_EQ(show(Int::binary(c.op, big(c.i), big(c.j))), c.result);
    EXPECT_EQ(show(Int::binary(c.op, counted(c.i, calls), counted(c.j, calls))), c.result);
  }
  EXPECT_EQ(show(Int::negation(big("-3"))), "0");
  EXPECT_EQ(show(Int::negation(counted("0", calls))), "1");
  EXPECT_EQ(show(Int::negation(big("100000000000000000000"))), "0");
}

TEST(DeferredInt, WorkOnBigOperandsWaitsForANeed) {
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 2, 2000);  // 32 limbs
  Int x(power);
  Int small(mpz_class("100000000000000000000000000000", 10));
  EXPECT_TRUE(Int::binary(IntOp::Mul, small, small).known()) << "small operands are multiplied at once";
  EXPECT_FALSE(Int::binary(IntOp::Mul, x, x).known());
  EXPECT_FALSE(Int::binary(IntOp::Add, x, Int::fromSmall(1)).known());
  EXPECT_FALSE(Int::binary(IntOp::Lt, x, x).known());
  // Squaring 2 forty times would need 2^40 bits; never needed, it costs nothing.
  Int y = Int::fromSmall(2);
  for (int k = 0; k < 40; ++k) y = Int::binary(IntOp::Mul, y, y);
  EXPECT_FALSE(y.known());
}

TEST(DeferredInt, KnownOperandsComputedAtOnceUpToTheEagerBound) {
  const IntOp ops[] = {IntOp::Add, IntOp::Sub, IntOp::Mul, IntOp::Div, IntOp::Mod, IntOp::Eq,
                       IntOp::Ne,  IntOp::Gt,  IntOp::Ge,  IntOp::Lt,  IntOp::Le};
  auto ofLimbs = [](std::size_t n) {  // 2^(bits of n limbs - 1): exactly n limbs
    mpz_class v;
    mpz_ui_pow_ui(v.get_mpz_t(), 2, GMP_NUMB_BITS * n - 1);
    return Int(v);
  };
  for (IntOp op : ops) {
    SCOPED_TRACE(static_cast<int>(op));
    EXPECT_TRUE(Int::binary(op, ofLimbs(kEagerLimbs - 2), ofLimbs(2)).known());
    EXPECT_FALSE(Int::binary(op, ofLimbs(kEagerLimbs - 1), ofLimbs(2)).known());
  }
}

TEST(DeferredInt, ForcingReusesDigitsOnlyOfOperandsNobodyElseHolds) {
  // f = 300! built pass by pass, pending once it is big; every tenth partial
  // product is also kept, so its digits must survive the forcing of the chain.
  mpz_class want = 1;
  std::vector<std::pair<Int, mpz_class>> kept;
  Int f = Int::fromSmall(1);
  for (long i = 1; i <= 300; ++i) {
    f = Int::binary(IntOp::Mul, f, Int::fromSmall(i));
    want *= i;
    if (i % 10 == 0) kept.emplace_back(f, want);
  }
  Int doubled = Int::binary(IntOp::Add, f, f);
  Int minus = Int::binary(IntOp::Sub, Int::fromSmall(1), Int::binary(IntOp::Mul, f, Int::fromSmall(3)));
  EXPECT_FALSE(f.known());
  EXPECT_EQ(show(minus), mpz_class(1 - want * 3).get_str());
  EXPECT_EQ(show(doubled), mpz_class(want * 2).get_str());
  EXPECT_EQ(show(f), want.get_str());
  for (const auto& [partial, value] : kept) EXPECT_EQ(show(partial), value.get_str());
}

// A kept integer holds at most twice the limbs its value needs, or kEagerLimbs.
void expectSized(const Int& kept, const mpz_class& want) {
  EXPECT_EQ(show(kept), want.get_str());
  std::size_t needs = mpz_size(want.get_mpz_t());
  EXPECT_LE(kept.heldLimbs(), std::max(2 * needs, kEagerLimbs)) << "value of " << needs << " limbs";
}

TEST(DeferredInt, ResultWrittenIntoABigOperandKeepsOnlyItsOwnSize) {
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 7, 50000);  // over 2000 limbs, squared twice as many
  Int x(power);
  Int square = Int::binary(IntOp::Mul, x, x);  // held here too: its digits are not reused
  struct Case {
    IntOp op;
    Int second;
    mpz_class want;
  };
  const mpz_class big = power * power + 5;
  const std::vector<Case> cases = {
      {IntOp::Mod, Int::fromSmall(10), big % 10},
      {IntOp::Div, square, 1},
      {IntOp::Sub, square, 5},
      {IntOp::Lt, x, 0},
      {IntOp::Div, x, big / power},  // big enough to keep
  };
  for (const Case& c : cases) {
    // x * x + 5 is held only by the cell computed from it, which writes into its digits.
    Int first = Int::binary(IntOp::Add, Int::binary(IntOp::Mul, x, x), Int::fromSmall(5));
    Int kept = Int::binary(c.op, first, c.second);
    first = Int();
    expectSized(kept, c.want);
  }
}

TEST(DeferredInt, SpareCellsReusedKeepOnlyTheResultsSize) {
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 7, 50000);
  Int x(power);
  // Pending cells take every spare cell there is; then a big computed integer
  // given back is the only one left.
  std::vector<Int> pending;
  for (int k = 0; k < 64; ++k) pending.push_back(Int::binary(IntOp::Add, x, Int::fromSmall(k)));
  auto bigGivenBack = [&] {
    Int y = Int::binary(IntOp::Mul, x, x);
    y.force();
  };
  bigGivenBack();
  Int twenty = big("10000000000000000000");
  Int sum = Int::binary(IntOp::Add, twenty, Int::fromSmall(7));  // computed at once
  expectSized(sum, mpz_class("10000000000000000007", 10));
  bigGivenBack();
  Int rest = Int::binary(IntOp::Mod, x, twenty);  // pending; x is held here
  expectSized(rest, power % mpz_class("10000000000000000000", 10));
}

TEST(DeferredInt, BigDisplayKeptWithTheIntegerAndShared) {
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 7, 2000);
  Int x = Int::binary(IntOp::Add, Int(power), Int::fromSmall(0));
  Int shared = x;
  std::string first = "a";
  x.appendDecimal(first);
  std::string second = "b";
  shared.appendDecimal(second);
  const std::string digits = power.get_str();
  EXPECT_EQ(first.substr(0, 1), "a");
  EXPECT_EQ(first.substr(1), digits);
  EXPECT_EQ(second.substr(0, 1), "b");
  EXPECT_EQ(second.substr(1), digits);
  EXPECT_EQ(x.decimal(), power.get_str());
  // Used up as an operand, the integer still displays its own value.
  Int next = Int::binary(IntOp::Mul, shared, Int::fromSmall(-1));
  EXPECT_EQ(show(next), mpz_class(-power).get_str());
  EXPECT_EQ(show(x), power.get_str());
}

TEST(DeferredInt, LoopsOfBigAdditionsHoldABoundedChain) {
  // Fibonacci numbers, as a loop over two variables builds them: big after about
  // 700 passes, when every addition would stay pending.
  Int a = Int::fromSmall(0), b = Int::fromSmall(1);
  mpz_class wantA = 0, wantB = 1;
  std::vector<std::pair<Int, mpz_class>> kept;
  std::size_t most = 0;
  for (int k = 0; k < 5000; ++k) {
    Int t = Int::binary(IntOp::Add, a, b);
    a = b;
    b = t;
    mpz_class u = wantA + wantB;
    wantA = wantB;
    wantB = u;
    if (k % 100 == 0) most = std::max(most, b.pendingCells());
    if (k % 500 == 0) kept.emplace_back(b, wantB);
  }
  EXPECT_LE(most, std::size_t{kChainLength});
  EXPECT_EQ(show(a), wantA.get_str());
  EXPECT_EQ(show(b), wantB.get_str());
  for (const auto& [partial, value] : kept) EXPECT_EQ(show(partial), value.get_str());

  // A big sum with subtractions, comparisons and negations in its chain.
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, 400);
  const Int limit(power);
  Int s(power);
  mpz_class want = power;
  most = 0;
  for (long i = 0; i < 20000; ++i) {
    // s swings around the limit, so that the comparison is sometimes 1.
    long delta = i % 2 == 0 ? i : -i;
    Int below = Int::binary(IntOp::Lt, s, limit);
    s = Int::binary(IntOp::Add, s, Int::fromSmall(delta));
    s = Int::binary(IntOp::Sub, s, below);
    s = Int::binary(IntOp::Add, s, Int::negation(below));
    int wantBelow = want < power ? 1 : 0;
    want += delta + 1 - 2 * wantBelow;
    if (i % 100 == 0) most = std::max(most, s.pendingCells());
  }
  EXPECT_LE(most, 4 * std::size_t{kChainLength});
  EXPECT_EQ(show(s), want.get_str());
}

TEST(DeferredInt, LoopsAddingToAPendingIntegerHoldOneSum) {
  // An input line, added to and subtracted from on either side, with terms small
  // and big: the terms are gathered into one, and the line is read only when needed.
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, 400);
  auto calls = std::make_shared<int>(0);
  Int s = counted(power.get_str().c_str(), calls);
  mpz_class want = power;
  std::size_t most = 0;
  for (long i = 0; i < 20000; ++i) {
    mpz_class term = i % 7 == 0 ? mpz_class(power + i) : mpz_class(i);
    Int k(term);
    switch (i % 4) {
      case 0: s = Int::binary(IntOp::Add, s, k), want += term; break;
      case 1: s = Int::binary(IntOp::Sub, k, s), want = term - want; break;
      case 2: s = Int::binary(IntOp::Sub, s, k), want -= term; break;
      default: s = Int::binary(IntOp::Add, k, s), want += term; break;
    }
    if (i % 100 == 0) most = std::max(most, s.pendingCells());
  }
  EXPECT_LE(most, std::size_t{kChainLength} + 1);
  EXPECT_EQ(*calls, 0);
  EXPECT_EQ(show(s), want.get_str());
  EXPECT_EQ(*calls, 1);
}

TEST(DeferredInt, ChainsOnWhatMayFailOrCostMoreStayPending) {
  // Additions on a product of 2^40 bits, never needed, cost nothing.
  Int y = Int::fromSmall(2);
  for (int k = 0; k < 40; ++k) y = Int::binary(IntOp::Mul, y, y);
  Int s = y;
  for (int k = 0; k < 1000; ++k) s = Int::binary(IntOp::Add, s, Int::fromSmall(k));
  EXPECT_FALSE(y.known());
  EXPECT_LE(s.pendingCells(), y.pendingCells() + 1) << "the terms added are gathered into one";
  // Additions on a division by zero fail only when needed.
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, 400);
  auto onQuotient = [&] {
    Int q = Int::binary(IntOp::Div, Int(power), Int::fromSmall(0));
    for (int k = 0; k < 1000; ++k)
      q = Int::binary(IntOp::Sub, Int::binary(IntOp::Add, q, Int(power)), Int::fromSmall(k));
    return q;
  };
  expectNoFatal("making", [&] { return !onQuotient().known(); });
  EXPECT_EXIT(show(onQuotient()), testing::ExitedWithCode(1), "divide by zero");
  // And on an input line, which is read only when needed.
  auto calls = std::make_shared<int>(0);
  Int line = counted(power.get_str().c_str(), calls);
  for (int k = 0; k < 1000; ++k) line = Int::binary(IntOp::Add, line, Int(power));
  EXPECT_EQ(*calls, 0);
  EXPECT_EQ(show(line), mpz_class(power * 1001).get_str());
}

// A chain of a million pending additions: forcing it and releasing it must not
// recurse along the chain. Each case runs in a child process, so that a stack
// overflow shows as a failed expectation. A known step is gathered into one
// term; a pending one keeps the chain a million cells long.
void longChain(bool leftNested, bool force, bool pendingStep) {
  auto calls = std::make_shared<int>(0);
  auto stepCalls = std::make_shared<int>(0);
  Int x = counted("7", calls);
  Int one = pendingStep ? counted("1", stepCalls) : Int::fromSmall(1);
  for (int k = 0; k < 1000000; ++k) {
    x = leftNested ? Int::binary(IntOp::Add, x, one) : Int::binary(IntOp::Add, one, x);
  }
  if (x.known() || *calls != 0) std::exit(2);
  if (pendingStep && x.pendingCells() <= 1000000) std::exit(4);
  if (force) {
    if (show(x) != "1000007" || *calls != 1) std::exit(3);
  }
  x = Int();
  std::exit(0);
}

TEST(DeferredInt, MillionPendingAdditions) {
  for (bool pendingStep : {false, true}) {
    SCOPED_TRACE(pendingStep ? "pending step" : "known step");
    EXPECT_EXIT(longChain(true, true, pendingStep), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(longChain(false, true, pendingStep), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(longChain(true, false, pendingStep), testing::ExitedWithCode(0), "");
  }
}

}  // namespace
