// Expressions: the full expression grammar parsed with the statement expression
// parser and run against a prepared store.
#include "ModEnvironment.hpp"
#include "ModPdeclnume.hpp"
#include "ModPexprLog.hpp"
#include "ModPcomp.hpp"
#include "ModPnot.hpp"
#include "ModPnumber.hpp"
#include "ModPterm.hpp"
#include "ModPtermLog.hpp"

#include "Fatal.hpp"
#include "Parse.hpp"

#include <gtest/gtest.h>

#include <gmpxx.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace ModEnvironment;
using namespace parsing;

#include "Sources.hpp"

namespace {

using testing_sources::CountingSource;
using testing_sources::FailingSource;

using Entries = std::vector<std::pair<std::string, Value>>;

// A known integer. counted and failingX below build deferred integers instead, which a run can
// leave pending; the tests force them by displaying the value or through an operator that needs
// the integer.
Value num(long v) { return makeInt(Int::fromSmall(v)); }
// The shared counter is how IndexIsComputedOnlyWhenAStoredKeyBeginsWithTheName sees how many times
// the deferred integer was worked out: 0 there means the index expression never ran.
Value counted(long v, const std::shared_ptr<int>& calls) {
  return makeInt(Int::deferred(std::make_unique<CountingSource>(v, calls)));
}
// A deferred integer whose computation fails; the death tests expect "x failed" on the child's
// output with exit code 1 once something forces it.
Value failingX() { return makeInt(Int::deferred(std::make_unique<FailingSource>())); }

// Each entry goes in under a plain key, in order. Element keys are plain too, such as "a1" for
// a[1], because an element read looks up the name followed by the display of its index.
Store storeOf(const Entries& entries) {
  Store store;
  for (const auto& [key, value] : entries) update({Key::plain(key), value}, store);
  return store;
}

struct Ran {
  // When this is non-empty, result is left default-constructed and must not be read.
  std::string syntaxError;  // empty when the text parsed
  RunResult result;
};

// Parses the text as a statement's expression and runs it; displays nothing.
Ran runOnly(const std::string& text, const Entries& store = {}) {
  Ran ran;
  // pparserLog is the whole logical-expression grammar. Nothing checks that it reached the end of
  // the text, so evaluate shows the value of whatever prefix parsed (see DoNotChain).
  ParseOutcome<Eval> parsed = parseText(ModPexprLog::pparserLog(), text);
  if (!parsed.value) {
    ran.syntaxError = parsed.error;
  } else {
    // Runs with an empty Env and the prepared store. A deferred integer in the result stays
    // pending here; evaluate forces it when it displays the value.
    ran.result = runEvalIO(Env{}, storeOf(store), *parsed.value);
  }
  return ran;
}

// The display of the outcome: the value, "error <message>" or "syntax error <text>".
std::string evaluate(const std::string& text, const Entries& store = {}) {
  Ran r = runOnly(text, store);
  // A syntax error wins over everything else; only a parsed text gets to the run-time error or the
  // value. For example, "x + y" on an empty store gives "error Variabila neinitializata:x".
  if (!r.syntaxError.empty()) return "syntax error " + r.syntaxError;
  if (r.result.failed) return "error " + r.result.error;
  return showValue(r.result.value);
}

// Where the expression parser stops, or -1 when it fails.
long stopsAt(const std::string& text) {
  Input input(text, true);
  // Applies the parser at offset 0 and reads the reply's offset. For example, "a < b < c" stops at
  // 6, just past "a < b " with its trailing blank, because comparisons do not chain.
  Reply<Eval> r = ModPexprLog::pparserLog()(input, State{});
  return r.ok ? static_cast<long>(r.state.offset) : -1;
}

bool pending(const RunResult& r) {
  auto* i = std::get_if<IntVal>(&r.value);
  // True only for a run that did not fail and yields an integer that is not yet known: a deferred
  // computation nobody has forced.
  return !r.failed && i != nullptr && !i->integer.known();
}

// Runs the check in a child process, so that a fatal error where none may happen
// is a failed expectation rather than the end of the test run.
template <class F>
void expectNoFatal(const std::string& what, F check) {
  SCOPED_TRACE(what);
  // The child exits with 0 when check holds and 2 when it does not, while a fatal report ends it
  // with another code (1 in the death tests below). So only a true check passes. The empty pattern
  // accepts any output.
  EXPECT_EXIT(std::exit(check() ? 0 : 2), testing::ExitedWithCode(0), "");
}

struct Case {
  std::string text;
  std::string outcome;
  // Most cases run on an empty store, so every name there is uninitialised.
  Entries store = {};
};

void check(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(evaluate(c.text, c.store), c.outcome) << c.text;
}

// The tail of the "expecting" list wherever a factor may start: a parenthesis, a name or a number.
// After an operator it follows "space", and at the very start it follows "!".
const char* const kFactorItems =
    "\"(\", Numele variabilei e format din litere si cifre, incepe cu litera.., letter or Number expected.";
// Matched as a whole message, blanks included; it appears in both Or and KindChecks.
const std::string kSauError = "error  eroare de tip la adunarea logica SAU ";

// ---------------------------------------------------------------------------
// Names and number literals

TEST(Names, ReadByPdeclnume) {
  struct NameCase {
    std::string text;
    std::string outcome;
  };
  // Each outcome is the name read and the offset where the parser stopped, or the error text.
  // "x-1", "x[2]" and "x " all stop at 1: the name ends at the first character that is not a
  // letter, digit or "_", and no trailing blank is taken.
  const std::vector<NameCase> cases = {
      {"x_1", "x_1 @3"},
      {"a1b2", "a1b2 @4"},
      {"Fie", "Fie @3"},
      {"\xe9t\xe9", "\xe9t\xe9 @3"},
      {"x-1", "x @1"},
      {"x[2]", "x @1"},
      {"x ", "x @1"},
      {"_x", "(line 1, column 1):\nunexpected \"_\"\nexpecting Numele variabilei e format din litere si cifre, incepe cu litera.."},
      {"1x", "(line 1, column 1):\nunexpected \"1\"\nexpecting Numele variabilei e format din litere si cifre, incepe cu litera.."},
      {" x", "(line 1, column 1):\nunexpected \" \"\nexpecting Numele variabilei e format din litere si cifre, incepe cu litera.."},
  };
  for (const auto& c : cases) {
    Input input(c.text, true);
    Reply<std::string> r = ModPdeclnume::pdeclnume()(input, State{});
    std::string got = r.ok ? r.value + " @" + std::to_string(r.state.offset) : syntaxErrorText(r.error, State{});
    EXPECT_EQ(got, c.outcome) << c.text;
    // A failed name must consume nothing, so that a surrounding choice can still try other
    // alternatives at the same place.
    if (!r.ok) {
      EXPECT_FALSE(r.consumed) << c.text;
    }
  }
}

TEST(Names, NumberLiterals) {
  struct NumberCase {
    std::string text;
    std::string outcome;
  };
  // Leading zeros vanish from the value but not from the offset. "12 \n x" stops at 5, so the
  // blanks after a number, newline included, belong to it. There is no sign or fraction: "1.5"
  // stops at 1 and "-5" is rejected.
  const std::vector<NumberCase> cases = {
      {"007", "7 @3"},
      {"12abc", "12 @2"},
      {"12 \n x", "12 @5"},
      {"1.5", "1 @1"},
      {"1234567890123456789012345678901234567890", "1234567890123456789012345678901234567890 @40"},
      {"0000000000000000000000000000000000000042", "42 @40"},
      {"-5", "(line 1, column 1):\nunexpected \"-\"\nexpecting Number expected."},
      {"", "(line 1, column 1):\nunexpected end of input\nexpecting Number expected."},
  };
  for (const auto& c : cases) {
    Input input(c.text, true);
    Reply<Eval> r = ModPnumber::pnumber()(input, State{});
    std::string got = syntaxErrorText(r.error, State{});
    if (r.ok) got = showValue(runarb(r.value).value) + " @" + std::to_string(r.state.offset);
    EXPECT_EQ(got, c.outcome) << c.text;
  }
}

TEST(Names, WhatStaysPendingAfterANameOrANumber) {
  // Appending a required character makes the parse fail just after the name or number. The error
  // then lists what that parser could still have taken there: after "12" a digit or a space, but
  // after "12 " only a space.
  auto then = [](auto p, char c) {
    return sequence<Unit>([p, next = character(c)](Seq& s) {
      s(p);
      s(next);
      return Unit{};
    });
  };
  auto error = [](const Parser<Unit>& p, std::string text) {
    Input input(text, true);
    return syntaxErrorText(p(input, State{}).error, State{});
  };
  Parser<Unit> number = then(ModPnumber::pnumber(), ';');
  Parser<Unit> name = then(ModPdeclnume::pdeclnume(), '=');
  EXPECT_EQ(error(number, "12x"), "(line 1, column 3):\nunexpected \"x\"\nexpecting digit, space or \";\"");
  EXPECT_EQ(error(number, "12 x"), "(line 1, column 4):\nunexpected \"x\"\nexpecting space or \";\"");
  EXPECT_EQ(error(name, "ab+"), "(line 1, column 3):\nunexpected \"+\"\nexpecting letter or digit, \"_\" or \"=\"");
}

// ---------------------------------------------------------------------------
// Arithmetic

TEST(Arithmetic, PrecedenceAndLeftGrouping) {
  // "10 - 4 - 3" gives 3, which is (10 - 4) - 3; grouping from the right would give 9. "3 -2" is
  // binary minus, since a number literal never takes a sign.
  check({
      {"2 + 3 * 4", "14"},
      {"(2 + 3) * 4", "20"},
      {"10 - 4 - 3", "3"},
      {"100 / 10 / 5", "2"},
      {"7 % 4 % 2", "1"},
      {"2 * 3 % 4", "2"},
      {"7 / 2 * 2", "6"},
      {"2 * 3 / 4", "1"},
      {"1 - 2 + 3", "2"},
      {"((2))", "2"},
      {"( a )", "7", {{"a", num(7)}}},
      {"a * b - c % b", "13", {{"a", num(7)}, {"b", num(2)}, {"c", num(3)}}},
      {"2+3*4", "14"},
      {"(2+3)*4", "20"},
      {"2 \t+\n 3\r\n*  4  ", "14"},
      {"3 -2", "1"},
      {"3-2", "1"},
      {"007 + 1", "8"},
  });
}

TEST(Arithmetic, FloorDivisionSigns) {
  // Division floors and the remainder takes the divisor's sign: (0 - 7) / 2 is -4 and (0 - 7) % 2
  // is 1, since -4 * 2 + 1 = -7. "0 - 7 / 2" is -3 because 7 / 2 = 3 is done first.
  check({
      {"7 / 2", "3"},
      {"7 % 2", "1"},
      {"0 - 7 / 2", "-3"},
      {"(0 - 7) / 2", "-4"},
      {"(0 - 7) % 2", "1"},
      {"7 / (0 - 2)", "-4"},
      {"7 % (0 - 2)", "-1"},
      {"(0 - 7) / (0 - 2)", "3"},
      {"(0 - 7) % (0 - 2)", "-1"},
      {"(0 - 7) / 2 * 2 + (0 - 7) % 2", "-7"},
      {"7 / (0 - 2) * (0 - 2) + 7 % (0 - 2)", "7"},
      {"(0 - 100000000000000000001) / 2", "-50000000000000000001"},
      {"(0 - 100000000000000000001) % 2", "1"},
  });
}

TEST(Arithmetic, ExactAtAnySize) {
  // Results go beyond 64 bits with no loss, as in the product of two 19-digit numbers.
  check({
      {"1234567890123456789012345678901234567890", "1234567890123456789012345678901234567890"},
      {"0000000000000000000000000000000000000001", "1"},
      {"1234567890123456789012345678901234567890 + 1", "1234567890123456789012345678901234567891"},
      {"1234567890123456789012345678901234567890 * 10 - 1", "12345678901234567890123456789012345678899"},
      {"0 - 1234567890123456789012345678901234567890", "-1234567890123456789012345678901234567890"},
      {"9999999999999999999 * 9999999999999999999", "99999999999999999980000000000000000001"},
      {"99999999999999999999 + 1", "100000000000000000000"},
      {"1234567890123456789012345678901234567890 / 1234567890123456789012345678901234567889", "1"},
      {"1234567890123456789012345678901234567890 % 1234567890123456789012345678901234567889", "1"},
  });
}

TEST(Arithmetic, OperandErrorsLeftFirst) {
  // The left operand's error is the one reported. "x * 0" still fails, because a zero on one side
  // does not skip reading the other.
  check({
      {"x + y", "error Variabila neinitializata:x"},
      {"1 + y", "error Variabila neinitializata:y"},
      {"x * 0", "error Variabila neinitializata:x"},
  });
}

// ---------------------------------------------------------------------------
// Comparisons

TEST(Comparisons, Relations) {
  // Comparisons yield 1 or 0, and "#" is another spelling of "!=". Arithmetic binds tighter: "1 <
  // 2 + 3" compares 1 with 5.
  check({
      {"3 < 4", "1"},
      {"3 < 3", "0"},
      {"3 <= 3", "1"},
      {"4 <= 3", "0"},
      {"4 > 3", "1"},
      {"3 > 3", "0"},
      {"3 >= 4", "0"},
      {"3 >= 3", "1"},
      {"3 == 3", "1"},
      {"3 == 4", "0"},
      {"3 != 3", "0"},
      {"3 != 4", "1"},
      {"3 # 4", "1"},
      {"3 # 3", "0"},
      {"(0 - 5) < 0", "1"},
      {"12345678901234567891 > 12345678901234567890", "1"},
      {"12345678901234567890 > 12345678901234567891", "0"},
      {"1 < 2 + 3", "1"},
      {"a + 1 == b * 2", "1", {{"a", num(3)}, {"b", num(2)}}},
      {"a<=b", "0", {{"a", num(3)}, {"b", num(2)}}},
      {"7", "7"},
      {"x < 1", "error Variabila neinitializata:x"},
      {"1 < y", "error Variabila neinitializata:y"},
  });
}

TEST(Comparisons, DoNotChain) {
  // Only one comparison is parsed, and the rest of the text is left unread. So "1 < 2 < 3" shows 1
  // < 2 = 1, and "5 = 5" shows 5 because a single "=" is no operator. "3 < 0 - 1" is 3 < -1 = 0.
  check({
      {"1 < 2 < 3", "1"},
      {"3 > 2 > 1", "1"},
      {"5 = 5", "5"},
      {"5 > = 4", "5"},
      {"3 <> 3", "3"},
      {"3 =< 4", "3"},
      {"3 => 4", "3"},
      {"3 < 0 - 1", "0"},
  });
}

// ---------------------------------------------------------------------------
// Negation

TEST(Negation, Forms) {
  // "!" yields 1 for 0 and 0 for anything else, negative numbers included. It covers the
  // comparison that follows it: with a=1 and b=2, "! a > b" is !(1 > 2) = 1. With a=0, "!(a) + 1"
  // is !(0 + 1) = 0, not !0 + 1 = 2.
  check({
      {"!0", "1"},
      {"!5", "0"},
      {"! 0", "1"},
      {"!a", "0", {{"a", num(-3)}}},
      {"! a > b", "1", {{"a", num(1)}, {"b", num(2)}}},
      {"! a > b", "0", {{"a", num(3)}, {"b", num(2)}}},
      {"! a SI b", "0", {{"a", num(0)}, {"b", num(0)}}},
      {"!(a SI b)", "1", {{"a", num(0)}, {"b", num(0)}}},
      {"!(a SI b)", "0", {{"a", num(1)}, {"b", num(1)}}},
      {"!(a)", "0", {{"a", num(5)}}},
      {"!(a) < b", "1", {{"a", num(5)}, {"b", num(2)}}},
      {"!(a) + 1", "0", {{"a", num(0)}}},
      {"!( a < b )", "0", {{"a", num(1)}, {"b", num(2)}}},
      {"! ( a < b ) ", "1", {{"a", num(2)}, {"b", num(2)}}},
      {"!(!a)", "0", {{"a", num(0)}}},
      {"!(!a)", "1", {{"a", num(7)}}},
      {"!(!(!a))", "1", {{"a", num(0)}}},
      {"!(a SAU b) SI 1", "1", {{"a", num(0)}, {"b", num(0)}}},
      {"!x", "error Variabila neinitializata:x"},
  });
}

// ---------------------------------------------------------------------------
// SI and SAU

TEST(Logical, And) {
  // SI yields 1 only when both operands are 1, so "2 SI 2" is 0. In "a SIMPLU", SI is taken even
  // though letters follow it, so the text reads a SI MPLU; "aSIb" is a single name.
  check({
      {"1 SI 1", "1"},
      {"2 SI 2", "0"},
      {"1 SI 5", "0"},
      {"0 SI 1", "0"},
      {"1 SI 0", "0"},
      {"1 && 1", "1"},
      {"1&&1", "1"},
      {"a < b SI b < c", "1", {{"a", num(1)}, {"b", num(2)}, {"c", num(3)}}},
      {"a < b SI b < c", "0", {{"a", num(1)}, {"b", num(2)}, {"c", num(2)}}},
      {"a SIMPLU", "1", {{"a", num(1)}, {"MPLU", num(1)}}},
      {"aSIb", "4", {{"aSIb", num(4)}}},
      {"0 SI x", "error Variabila neinitializata:x"},
      {"x SI y", "error Variabila neinitializata:x"},
  });
}

TEST(Logical, Or) {
  // SAU yields the other operand when one operand is 0, and 1 for 1 SAU 1. Any other pair of
  // non-zero operands, such as 2 and 1 or -1 and 1, is the type error.
  check({
      {"0 SAU 7", "7"},
      {"7 SAU 0", "7"},
      {"0 SAU 0", "0"},
      {"1 SAU 1", "1"},
      {"0 || 7", "7"},
      {"0||0-7", "-7"},
      {"2 SAU 1", kSauError},
      {"1 SAU 2", kSauError},
      {"5 SAU 5", kSauError},
      {"(0 - 1) SAU 1", kSauError},
      {"y SAU x", "error Variabila neinitializata:y"},
      {"0 SAU x", "error Variabila neinitializata:x"},
  });
}

TEST(Logical, SiBindsTighterThanSau) {
  // "2 SAU 0 SI 1" is 2 SAU (0 SI 1) = 2 SAU 0 = 2. Grouping as (2 SAU 0) SI 1 would give 2 SI 1 =
  // 0. The word and symbol spellings mix freely.
  check({
      {"2 SAU 0 SI 1", "2"},
      {"0 SI 1 SAU 3", "3"},
      {"1 SI 1 SAU 0 SI 0", "1"},
      {"a SI b SAU c SI d", "1", {{"a", num(1)}, {"b", num(1)}, {"c", num(0)}, {"d", num(1)}}},
      {"a && b || c && d", "1", {{"a", num(1)}, {"b", num(1)}, {"c", num(0)}, {"d", num(1)}}},
      {"a SI b || c && d", "0", {{"a", num(1)}, {"b", num(0)}, {"c", num(0)}, {"d", num(1)}}},
  });
}

// ---------------------------------------------------------------------------
// Kind checks: no expression yields a text, so operands are built by hand.

TEST(KindChecks, OperatorsRejectNonIntegerOperands) {
  struct KindCase {
    const char* what;
    Binary op;
    Value left, right;
    std::string outcome;
  };
  const Value text = makeStr("t");
  const Value fun = makeFun("", "f", "");
  const std::string si = "error  eroare de tip la inumltirea logica SI ";
  // Each expected message is compared exactly, including the text shared by "*", "/" and "%". The
  // SI and SAU cases show that the right operand's kind is checked even when the left operand
  // alone would settle the result.
  const std::vector<KindCase> cases = {
      {"*", &ModPterm::mullt, text, num(1), "error type error in division / modulo"},
      {"/", &ModPterm::divlt, num(1), text, "error type error in division / modulo"},
      {"%", &ModPterm::modlt, fun, fun, "error type error in division / modulo"},
      {"==", &ModPcomp::cmpeq, text, num(1), "error type error in =="},
      {"!=", &ModPcomp::cmpne, num(1), text, "error type error in !="},
      {">", &ModPcomp::cmpgt, text, text, "error type error in >"},
      {">=", &ModPcomp::cmpge, fun, num(1), "error type error in >="},
      {"<", &ModPcomp::cmplt, num(1), fun, "error type error in <"},
      {"<=", &ModPcomp::cmple, text, num(1), "error type error in <="},
      {"SI left", &ModPtermLog::myand, text, num(1), si},
      {"SI right after a left 1", &ModPtermLog::myand, num(1), text, si},
      {"SI right after a left 0", &ModPtermLog::myand, num(0), text, si},
      {"SAU left", &ModPexprLog::ori, text, num(0), kSauError},
      {"SAU right after a left 0", &ModPexprLog::ori, num(0), text, kSauError},
      {"SAU right after a left 1", &ModPexprLog::ori, num(1), fun, kSauError},
      {"* on integers", &ModPterm::mullt, num(6), num(7), "42"},
      {"SI on integers", &ModPtermLog::myand, num(1), num(1), "1"},
  };
  for (const auto& c : cases) {
    // The operator functions are called directly on yield of ready-made values, since no
    // expression can produce a text or a function value.
    RunResult r = runarb(c.op(yield(c.left), yield(c.right)));
    EXPECT_EQ(r.failed ? "error " + r.error : showValue(r.value), c.outcome) << c.what;
  }
  RunResult n = runarb(ModPnot::non(yield(text)));
  EXPECT_EQ(n.error, "type error in not");
  // Both operands run before either kind is inspected.
  RunResult later = runarb(ModPcomp::cmpeq(yield(text), throwError("right failed")));
  EXPECT_EQ(later.error, "right failed");
  later = runarb(ModPexprLog::ori(yield(text), throwError("right failed")));
  EXPECT_EQ(later.error, "right failed");
}

// ---------------------------------------------------------------------------
// Element references

TEST(Elements, KeyIsNameAndIndexDisplay) {
  // a[i] reads the stored key made of the name followed by the display of the index: a[2 - 3]
  // reads "a-1". A missing key gives the "(2)" error naming only the array.
  check({
      {"a[1]", "5", {{"a1", num(5)}}},
      {"a [ 1 ] ", "5", {{"a1", num(5)}}},
      {"a[2 - 3]", "9", {{"a-1", num(9)}}},
      {"a[1 + 2]", "4", {{"a3", num(4)}}},
      {"a[b] + a[b + 1]", "11", {{"b", num(1)}, {"a1", num(5)}, {"a2", num(6)}}},
      {"a[a[1]]", "1", {{"a1", num(1)}}},
      {"a[2]", "error Variabila indexata nedefinita (2):a", {{"a1", num(5)}}},
      {"a[q]", "error Variabila neinitializata:q", {{"a1", num(5)}}},
  });
  // No stored key begins with q: the failing index is never computed.
  expectNoFatal("empty store", [] { return evaluate("q[1 / 0]") == "error Variabila indexata nedefinita (2):q"; });
  expectNoFatal("other keys", [] {
    return evaluate("q[1 / 0]", {{"b", num(1)}, {"r5", num(1)}}) == "error Variabila indexata nedefinita (2):q";
  });
}

TEST(Elements, IndexIsComputedOnlyWhenAStoredKeyBeginsWithTheName) {
  struct IndexCase {
    std::vector<const char*> others;
    int calls;
    std::string outcome;
  };
  // Any stored key that begins with "a" (including "ab", or "a" itself) is enough to compute the
  // index, which is counted once even when the element is then missing. Keys such as "b" through
  // "g" leave it uncomputed.
  const std::vector<IndexCase> cases = {
      {{"b"}, 0, "error Variabila indexata nedefinita (2):a"},
      {{"b", "c", "d", "e", "f", "g"}, 0, "error Variabila indexata nedefinita (2):a"},
      {{"a7"}, 1, "5"},
      {{"ab"}, 1, "error Variabila indexata nedefinita (2):a"},
      {{"a"}, 1, "error Variabila indexata nedefinita (2):a"},
  };
  for (const auto& c : cases) {
    auto calls = std::make_shared<int>(0);
    Entries store = {{"i", counted(7, calls)}};
    for (const char* k : c.others) store.emplace_back(k, num(5));
    EXPECT_EQ(evaluate("a[i]", store), c.outcome) << c.others.back();
    EXPECT_EQ(*calls, c.calls) << c.others.back();
  }
  // With "q5" or "q" stored, the index 1 / 0 is computed, and division by zero is a fatal report
  // that ends the child with code 1.
  EXPECT_EXIT(evaluate("q[1 / 0]", {{"q5", num(1)}}), testing::ExitedWithCode(1), "divide by zero");
  EXPECT_EXIT(evaluate("q[1 / 0]", {{"q", num(1)}}), testing::ExitedWithCode(1), "divide by zero");
}

TEST(Elements, ReadingLogsNothing) {
  // Reading names and elements leaves the run's log empty.
  Ran r = runOnly("a + a[1] < 3", {{"a", num(1)}, {"a1", num(1)}});
  EXPECT_EQ(showValue(r.result.value), "1");
  EXPECT_TRUE(r.result.log.entries().empty());
}

// ---------------------------------------------------------------------------
// Deferred integers through expressions

TEST(DeferredInExpressions, DivisionByZeroFailsOnlyWhenNeeded) {
  // None of these runs fails, and each leaves its integer pending. Division by zero or a failing x
  // is not reported until something needs the number.
  const char* const deferred[] = {"1 / 0", "1 % 0", "(1 / 0) < 2", "!(1 / 0)", "0 * (1 / 0)", "0 SAU 1 / 0",
                                  "x + 1",  "0 SAU x", "x == 1 / 0"};
  for (const char* text : deferred) {
    expectNoFatal(text, [text] { return pending(runOnly(text, {{"x", failingX()}}).result); });
  }
  // With a left 0, SI yields a known 0 without forcing its right operand.
  expectNoFatal("0 SI 1 / 0", [] { return evaluate("0 SI 1 / 0") == "0"; });
  expectNoFatal("0 SI x", [] { return evaluate("0 SI x", {{"x", failingX()}}) == "0"; });
  // The same texts are fatal under evaluate, because displaying the value forces the deferred
  // integer.
  EXPECT_EXIT(evaluate("1 / 0"), testing::ExitedWithCode(1), "divide by zero");
  EXPECT_EXIT(evaluate("(1 / 0) < 2"), testing::ExitedWithCode(1), "divide by zero");
  EXPECT_EXIT(evaluate("!(1 / 0)"), testing::ExitedWithCode(1), "divide by zero");
  EXPECT_EXIT(evaluate("0 * (1 / 0)"), testing::ExitedWithCode(1), "divide by zero");
  EXPECT_EXIT(evaluate("0 SAU 1 / 0"), testing::ExitedWithCode(1), "divide by zero");
}

TEST(DeferredInExpressions, SiAndSauNeedTheirIntegersWhenTheyRun) {
  const Entries x = {{"x", failingX()}};
  // Running SI or SAU is enough to force the integers they need, without any display. In "1 / 0 SI
  // x" the left operand is forced first, so division by zero is what gets reported.
  EXPECT_EXIT(runOnly("1 SI 1 / 0"), testing::ExitedWithCode(1), "divide by zero");
  EXPECT_EXIT(runOnly("1 / 0 SAU 0"), testing::ExitedWithCode(1), "divide by zero");
  EXPECT_EXIT(runOnly("2 SAU 1 / 0"), testing::ExitedWithCode(1), "divide by zero");
  EXPECT_EXIT(runOnly("1 SI x", x), testing::ExitedWithCode(1), "x failed");
  EXPECT_EXIT(runOnly("x SAU 1 / 0", x), testing::ExitedWithCode(1), "x failed");
  EXPECT_EXIT(runOnly("1 / 0 SI x", x), testing::ExitedWithCode(1), "divide by zero");
}

TEST(DeferredInExpressions, WhichFailureIsReported) {
  const Entries x = {{"x", failingX()}};
  // Division reports a zero divisor before it forces the dividend: "x / 0" reports division by
  // zero, but "x / 2" reports x. Other operators force the left operand first. "0 * x" has no
  // shortcut for zero.
  EXPECT_EXIT(evaluate("x / 0", x), testing::ExitedWithCode(1), "divide by zero");
  EXPECT_EXIT(evaluate("x % 0", x), testing::ExitedWithCode(1), "divide by zero");
  EXPECT_EXIT(evaluate("x + (1 / 0)", x), testing::ExitedWithCode(1), "x failed");
  EXPECT_EXIT(evaluate("(1 / 0) + x", x), testing::ExitedWithCode(1), "divide by zero");
  EXPECT_EXIT(evaluate("x < 1 / 0", x), testing::ExitedWithCode(1), "x failed");
  EXPECT_EXIT(evaluate("1 / 0 == x", x), testing::ExitedWithCode(1), "divide by zero");
  EXPECT_EXIT(evaluate("x / 2", x), testing::ExitedWithCode(1), "x failed");
  EXPECT_EXIT(evaluate("0 * x", x), testing::ExitedWithCode(1), "x failed");
}

// ---------------------------------------------------------------------------
// Where the parse stops, and syntax errors

TEST(Unconsumed, ParseStopsWhereTheGrammarEnds) {
  struct StopCase {
    std::string text;
    long stop;
  };
  // Each stop is a character offset, trailing blanks included. SI and SAU each join only once ("a
  // SI b SI c" stops at 7), yet "a SI b SAU c SI d" is read to its end at 17. A keyword with
  // nothing usable after it, as in "a SAU", is backed out to 2. Lower-case "si" and "sau" are not
  // keywords.
  const std::vector<StopCase> cases = {
      {"a < b < c", 6},      {"a > = b", 2},       {"a = b", 2},          {"a <> b", 2},
      {"a =< b", 2},         {"a => b", 2},        {"a < -1", 2},         {"x == (y < z)", 2},
      {"a b", 2},            {"a | b", 2},         {"a & b", 2},          {"a SI b SI c", 7},
      {"a SAU b SAU c", 8},  {"a SI b SAU c SI d", 17}, {"12abc", 2},   {"1.5", 1},
      {"12 \n x", 5},        {"!(a SI b) < c", 10}, {"a SIMPLU", 8},      {"aSIb", 4},
      {"a sau b", 2},        {"a si b", 2},        {"7 ", 2},             {"a[1] b", 5},
      {"a SAU", 2},          {"a SI !", 2},        {"1 + 2 ) ", 6},         {"!(a) < b", 8},
  };
  for (const auto& c : cases) EXPECT_EQ(stopsAt(c.text), c.stop) << c.text;
}

TEST(Unconsumed, SyntaxErrors) {
  const std::string factor = kFactorItems;
  check({
      {"", "syntax error (line 1, column 1):\nunexpected end of input\nexpecting \"!\", " + factor},
      {" 1", "syntax error (line 1, column 1):\nunexpected \" \"\nexpecting \"!\", " + factor},
      {"-7", "syntax error (line 1, column 1):\nunexpected \"-\"\nexpecting \"!\", " + factor},
      {"3 - - 2", "syntax error (line 1, column 5):\nunexpected \"-\"\nexpecting space, " + factor},
      {"3 + )", "syntax error (line 1, column 5):\nunexpected \")\"\nexpecting space, " + factor},
      {"1 +", "syntax error (line 1, column 4):\nunexpected end of input\nexpecting space, " + factor},
      {"()", "syntax error (line 1, column 2):\nunexpected \")\"\nexpecting space, " + factor},
      {"a[]", "syntax error (line 1, column 3):\nunexpected \"]\"\nexpecting space, " + factor},
      {"a[", "syntax error (line 1, column 3):\nunexpected end of input\nexpecting space, " + factor},
      {"!!a", "syntax error (line 1, column 2):\nunexpected \"!\"\nexpecting space, " + factor},
      {"(a < b)",
       "syntax error (line 1, column 4):\nunexpected \"<\"\nexpecting space, \"*\", \"/\", \"%\", \"+\", \"-\" or \")\""},
      {"(a SI b)",
       "syntax error (line 1, column 4):\nunexpected \"S\"\nexpecting space, \"*\", \"/\", \"%\", \"+\", \"-\" or \")\""},
      {"(a < b) + 1",
       "syntax error (line 1, column 4):\nunexpected \"<\"\nexpecting space, \"*\", \"/\", \"%\", \"+\", \"-\" or \")\""},
      {"a[1 < 2]",
       "syntax error (line 1, column 5):\nunexpected \"<\"\nexpecting space, \"*\", \"/\", \"%\", \"+\", \"-\" or \"]\""},
      {"!(a SI b SI c)",
       "syntax error (line 1, column 10):\nunexpected \"S\"\nexpecting space, \"*\", \"/\", \"%\", \"+\", \"-\" or \")\""},
      {"(1\n+\t2",
       "syntax error (line 2, column 10):\nunexpected end of input\nexpecting digit, space, \"*\", \"/\", \"%\", \"+\", \"-\" or \")\""},
  });
}

}  // namespace
