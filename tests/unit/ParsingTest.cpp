// The parsing kernel on small grammars: what each element consumes, how error
// records merge, commit and backtrack, and the exact syntax-error texts.
#include "Elements.hpp"
#include "Parse.hpp"
#include "Parser.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

using namespace parsing;

namespace {

template <class T>
Parser<Unit> u(Parser<T> p) {
  return map<T, Unit>(std::move(p), [](T&&) { return Unit{}; });
}

// The elements one after the other.
template <class... Ps>
Parser<Unit> seq(Ps... ps) {
  std::vector<Parser<Unit>> parts = {u(std::move(ps))...};
  return sequence<Unit>([parts](Seq& s) {
    for (const auto& p : parts) s(p);
    return Unit{};
  });
}

template <class... Ps>
Parser<Unit> alt(Ps... ps) {
  return choice<Unit>({u(std::move(ps))...});
}

Parser<Unit> ch(char c) { return u(character(c)); }
Parser<Unit> lit(const char* text) { return u(literal(text)); }

// The outcome: ok or error, consumed or empty, and where it stopped or the
// syntax-error text of its record.
template <class T>
std::string describe(const Parser<T>& p, std::string_view text) {
  Input input(text, true);
  Reply<T> r = p(input, State{});
  if (r.ok) return std::string(r.consumed ? "ok consumed @" : "ok empty @") + std::to_string(r.state.offset);
  return std::string(r.consumed ? "error consumed: " : "error empty: ") + syntaxErrorText(r.error, State{});
}

struct Case {
  const char* what;
  Parser<Unit> grammar;
  std::string text;
  std::string outcome;
};

void check(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(describe(c.grammar, c.text), c.outcome) << c.what;
}

TEST(Parsing, Literals) {
  check({
      {"mismatch after the first character", lit("daca"), "do",
       "error consumed: (line 1, column 1):\nunexpected \"o\"\nexpecting \"daca\""},
      {"mismatch at the first character", lit("daca"), "x",
       "error empty: (line 1, column 1):\nunexpected \"x\"\nexpecting \"daca\""},
      {"input ends inside", lit("daca"), "da",
       "error consumed: (line 1, column 1):\nunexpected end of input\nexpecting \"daca\""},
      {"empty input", lit("daca"), "", "error empty: (line 1, column 1):\nunexpected end of input\nexpecting \"daca\""},
      {"no check after the keyword", lit("daca"), "dacaX", "ok consumed @4"},
      {"case-sensitive", lit("daca"), "Daca", "error empty: (line 1, column 1):\nunexpected \"D\"\nexpecting \"daca\""},
      {"reported where the literal began", seq(lit("ab"), lit("cde")), "abcdx",
       "error consumed: (line 1, column 3):\nunexpected \"x\"\nexpecting \"cde\""},
      {"began on a later line", seq(lit("a\n"), lit("xyz")), "a\nxz",
       "error consumed: (line 2, column 1):\nunexpected \"z\"\nexpecting \"xyz\""},
      {"escaped in the expected item", lit("a\"\n"), "b",
       "error empty: (line 1, column 1):\nunexpected \"b\"\nexpecting \"a\\\"\\n\""},
  });
}

TEST(Parsing, CharactersAndClasses) {
  check({
      {"character", ch('('), "x", "error empty: (line 1, column 1):\nunexpected \"x\"\nexpecting \"(\""},
      {"character at the end", ch('x'), "", "error empty: (line 1, column 1):\nunexpected end of input\nexpecting \"x\""},
      {"letter", u(letter()), "1", "error empty: (line 1, column 1):\nunexpected \"1\"\nexpecting letter"},
      {"digit", u(digit()), "a", "error empty: (line 1, column 1):\nunexpected \"a\"\nexpecting digit"},
      {"alphaNum", u(alphaNum()), "_", "error empty: (line 1, column 1):\nunexpected \"_\"\nexpecting letter or digit"},
      {"space", u(space()), "x", "error empty: (line 1, column 1):\nunexpected \"x\"\nexpecting space"},
      {"line feed found", ch('x'), "\n", "error empty: (line 1, column 1):\nunexpected \"\\n\"\nexpecting \"x\""},
      {"code 233 found", u(digit()), "\xe9", "error empty: (line 1, column 1):\nunexpected \"\\233\"\nexpecting digit"},
      {"blank found", ch('x'), " ", "error empty: (line 1, column 1):\nunexpected \" \"\nexpecting \"x\""},
      {"code 128 as a character", ch('\x80'), "\x80", "ok consumed @1"},
  });
}

TEST(Parsing, ClassMembershipByCode) {
  auto inRanges = [](int c, std::initializer_list<std::pair<int, int>> ranges) {
    for (auto [lo, hi] : ranges) {
      if (c >= lo && c <= hi) return true;
    }
    return false;
  };
  for (int c = 0; c < 256; ++c) {
    bool isLetter = inRanges(c, {{65, 90}, {97, 122}, {170, 170}, {181, 181}, {186, 186}, {192, 214}, {216, 246}, {248, 255}});
    bool isDigit = inRanges(c, {{48, 57}});
    bool isAlphaNum = isLetter || isDigit || inRanges(c, {{178, 179}, {185, 185}, {188, 190}});
    bool isSpace = inRanges(c, {{9, 13}, {32, 32}, {160, 160}});
    std::string text(1, static_cast<char>(c));
    auto accepts = [&](const Parser<char>& p) { return describe(p, text) == "ok consumed @1"; };
    EXPECT_EQ(accepts(letter()), isLetter) << "letter " << c;
    EXPECT_EQ(accepts(digit()), isDigit) << "digit " << c;
    EXPECT_EQ(accepts(alphaNum()), isAlphaNum) << "alphaNum " << c;
    EXPECT_EQ(accepts(space()), isSpace) << "space " << c;
  }
}

TEST(Parsing, SequencesMergePendingRecords) {
  check({
      {"blanks then a failing element", seq(blanks(), ch('x')), "  y",
       "error consumed: (line 1, column 3):\nunexpected \"y\"\nexpecting space or \"x\""},
      {"no blanks at their place", seq(blanks(), ch('x')), "y",
       "error empty: (line 1, column 1):\nunexpected \"y\"\nexpecting space or \"x\""},
      {"blanks after a token", seq(ch('{'), blanks(), lit("fie")), "{}",
       "error consumed: (line 1, column 2):\nunexpected \"}\"\nexpecting space or \"fie\""},
      {"a failure after consuming replaces the pending record", seq(ch('{'), blanks(), lit("fie")), "{ fx",
       "error consumed: (line 1, column 3):\nunexpected \"x\"\nexpecting \"fie\""},
      {"many keeps its last attempt", seq(many(character('a')), ch('b')), "aac",
       "error consumed: (line 1, column 3):\nunexpected \"c\"\nexpecting \"a\" or \"b\""},
      {"many with no match", seq(many(character('a')), ch('b')), "c",
       "error empty: (line 1, column 1):\nunexpected \"c\"\nexpecting \"a\" or \"b\""},
      {"many then the next element", seq(many(character('a')), ch('b')), "aab", "ok consumed @3"},
      {"many failing after consuming", u(many(literal("ab"))), "abac",
       "error consumed: (line 1, column 3):\nunexpected \"c\"\nexpecting \"ab\""},
      {"many1 needs one", u(many1(digit())), "x", "error empty: (line 1, column 1):\nunexpected \"x\"\nexpecting digit"},
      {"many1 keeps its last attempt", seq(many1(digit()), ch(';')), "12x",
       "error consumed: (line 1, column 3):\nunexpected \"x\"\nexpecting digit or \";\""},
      {"blanks never fail", u(blanks()), "", "ok empty @0"},
      {"blanks take every blank", u(blanks()), " \t\n\v\f\r\xa0x", "ok consumed @7"},
      {"duplicates shown once", seq(blanks(), blanks(), ch('x')), "y",
       "error empty: (line 1, column 1):\nunexpected \"y\"\nexpecting space or \"x\""},
  });
}

TEST(Parsing, OrderedChoice) {
  check({
      {"two failures", alt(ch('a'), ch('b')), "x", "error empty: (line 1, column 1):\nunexpected \"x\"\nexpecting \"a\" or \"b\""},
      {"three failures", alt(ch('a'), ch('b'), lit("cd")), "x",
       "error empty: (line 1, column 1):\nunexpected \"x\"\nexpecting \"a\", \"b\" or \"cd\""},
      {"four failures", alt(ch('a'), ch('b'), ch('c'), u(digit())), "x",
       "error empty: (line 1, column 1):\nunexpected \"x\"\nexpecting \"a\", \"b\", \"c\" or digit"},
      {"duplicate alternatives", alt(ch('a'), ch('b'), ch('a')), "x",
       "error empty: (line 1, column 1):\nunexpected \"x\"\nexpecting \"a\" or \"b\""},
      {"later alternative succeeds", alt(ch('a'), ch('b')), "b", "ok consumed @1"},
      {"consumed alternative commits", alt(seq(lit("ab"), lit("cd")), lit("x")), "abce",
       "error consumed: (line 1, column 3):\nunexpected \"e\"\nexpecting \"cd\""},
      {"partial literal commits", alt(lit("daca"), lit("do")), "do",
       "error consumed: (line 1, column 1):\nunexpected \"o\"\nexpecting \"daca\""},
      {"alternative that consumed then succeeds drops earlier failures", seq(alt(ch('a'), seq(ch('b'), blanks())), ch('z')),
       "b ", "error consumed: (line 1, column 3):\nunexpected end of input\nexpecting space or \"z\""},
  });
}

TEST(Parsing, BacktrackingGroups) {
  check({
      {"gives input back, keeps entries at the group's start", alt(try_(seq(lit("ab"), lit("cd"))), lit("x")), "abce",
       "error empty: (line 1, column 1):\nunexpected \"e\"\nexpecting \"cd\" or \"x\""},
      {"the next alternative reads the text again", alt(try_(seq(lit("ab"), lit("cd"))), lit("abx")), "abx",
       "ok consumed @3"},
      {"a partial literal in a group", try_(lit("daca")), "do",
       "error empty: (line 1, column 1):\nunexpected \"o\"\nexpecting \"daca\""},
      {"a success after consuming stays one", try_(lit("ab")), "abc", "ok consumed @2"},
      {"a failure without consuming is unchanged", try_(lit("ab")), "x",
       "error empty: (line 1, column 1):\nunexpected \"x\"\nexpecting \"ab\""},
      {"failure far into the text, on a later line", alt(try_(seq(lit("a\nb"), blanks(), lit("cd"))), ch('z')),
       "a\nb  cx", "error empty: (line 1, column 1):\nunexpected \"x\"\nexpecting \"cd\" or \"z\""},
      {"group after a token", seq(ch('{'), alt(try_(seq(lit("ab"), lit("cd"))), ch('z'))), "{abq",
       "error consumed: (line 1, column 2):\nunexpected \"q\"\nexpecting \"cd\" or \"z\""},
  });
}

TEST(Parsing, Labels) {
  check({
      {"replaces when nothing was consumed", label(lit("daca"), "conditional"), "x",
       "error empty: (line 1, column 1):\nunexpected \"x\"\nexpecting conditional"},
      {"inner items show once input was consumed", label(lit("daca"), "conditional"), "do",
       "error consumed: (line 1, column 1):\nunexpected \"o\"\nexpecting \"daca\""},
      {"replaces every expected item", label(seq(blanks(), ch('x')), "X"), "y",
       "error empty: (line 1, column 1):\nunexpected \"y\"\nexpecting X"},
      {"blanks consumed: no replacement", label(seq(blanks(), ch('x')), "X"), "  y",
       "error consumed: (line 1, column 3):\nunexpected \"y\"\nexpecting space or \"x\""},
      {"pending record of an empty success", seq(label(many(character('a')), "as"), ch('b')), "c",
       "error empty: (line 1, column 1):\nunexpected \"c\"\nexpecting as or \"b\""},
      {"pending record after consuming", seq(label(many(character('a')), "as"), ch('b')), "ac",
       "error consumed: (line 1, column 2):\nunexpected \"c\"\nexpecting \"a\" or \"b\""},
      {"keeps the group's unexpected item", label(try_(seq(lit("ab"), lit("cd"))), "L"), "abx",
       "error empty: (line 1, column 1):\nunexpected \"x\"\nexpecting L"},
      {"an empty label shows no expecting line", label(ch('x'), ""), "y", "error empty: (line 1, column 1):\nunexpected \"y\""},
      {"labels inside a choice", alt(label(ch('a'), "A"), label(ch('b'), "B")), "",
       "error empty: (line 1, column 1):\nunexpected end of input\nexpecting A or B"},
  });
}

TEST(Parsing, Optional) {
  check({
      {"nothing, with the attempt pending", seq(optional(character('a'), 'z'), ch('b')), "c",
       "error empty: (line 1, column 1):\nunexpected \"c\"\nexpecting \"a\" or \"b\""},
      {"present", seq(optional(character('a'), 'z'), ch('b')), "ab", "ok consumed @2"},
      {"no backtracking", u(optional(literal("ab"), std::string_view())), "ac",
       "error consumed: (line 1, column 1):\nunexpected \"c\"\nexpecting \"ab\""},
  });
  Input input("x", true);
  Reply<char> r = optional(character('a'), 'z')(input, State{});
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.consumed);
  EXPECT_EQ(r.value, 'z');
}

// Single digits joined by an operator, folded with subtraction.
using Minus = int (*)(int, int);
int subtract(int a, int b) { return a - b; }
Parser<int> digitValue() { return map<char, int>(digit(), [](char c) { return c - '0'; }); }

TEST(Parsing, Chainl1) {
  auto chain = [](Parser<Minus> op) { return chainl1(digitValue(), std::move(op)); };
  Parser<Minus> minus = map<char, Minus>(character('-'), [](char) { return &subtract; });
  Parser<Minus> minusBlanks =
      sequence<Minus>([m = minus, b = blanks()](Seq& s) {
        Minus f = s(m);
        s(b);
        return f;
      });
  Parser<Minus> doubleMinus = map<std::string_view, Minus>(literal("--"), [](std::string_view) { return &subtract; });

  struct ValueCase {
    std::string text;
    int value;
    size_t stop;
  };
  const std::vector<ValueCase> values = {{"9-3-2", 4, 5}, {"9", 9, 1}, {"9-3x", 6, 3}, {"8-1-1-1-1", 4, 9}};
  for (const auto& c : values) {
    Input input(c.text, true);
    Reply<int> r = chain(minus)(input, State{});
    ASSERT_TRUE(r.ok) << c.text;
    EXPECT_EQ(r.value, c.value) << c.text;
    EXPECT_EQ(r.state.offset, c.stop) << c.text;
  }
  check({
      {"operator without operand at the end", u(chain(minus)), "9-",
       "error consumed: (line 1, column 3):\nunexpected end of input\nexpecting digit"},
      {"operator without operand", u(chain(minus)), "9-x", "error consumed: (line 1, column 3):\nunexpected \"x\"\nexpecting digit"},
      {"operator's blanks pending", u(chain(minusBlanks)), "9- x",
       "error consumed: (line 1, column 4):\nunexpected \"x\"\nexpecting space or digit"},
      {"operator failing after consuming", u(chain(doubleMinus)), "9-3",
       "error consumed: (line 1, column 2):\nunexpected \"3\"\nexpecting \"--\""},
      {"the last operator attempt stays pending", seq(chain(minus), ch(';')), "9x",
       "error consumed: (line 1, column 2):\nunexpected \"x\"\nexpecting \"-\" or \";\""},
      {"first operand missing", u(chain(minus)), "-1", "error empty: (line 1, column 1):\nunexpected \"-\"\nexpecting digit"},
  });
}

TEST(Parsing, Positions) {
  struct PositionCase {
    std::string text;
    const char* position;
  };
  // Letters, digits and blanks, then the "." where "!" is expected.
  Parser<Unit> grammar = seq(many(choice<char>({alphaNum(), space()})), ch('!'));
  const std::vector<PositionCase> cases = {
      {".", "(line 1, column 1):"},        {"\t.", "(line 1, column 9):"},       {"a\t.", "(line 1, column 9):"},
      {"abcdefg\t.", "(line 1, column 9):"}, {"abcdefgh\t.", "(line 1, column 17):"}, {"\t\t.", "(line 1, column 17):"},
      {"a\n.", "(line 2, column 1):"},     {"a\n\tb.", "(line 2, column 10):"},  {"a\r.", "(line 1, column 3):"},
      {"\r\n.", "(line 2, column 1):"},    {"\xe9\xe9.", "(line 1, column 3):"}, {"\n\n\n.", "(line 4, column 1):"},
      {"\v\f.", "(line 1, column 3):"},    {"\xa0.", "(line 1, column 2):"},
  };
  for (const auto& c : cases) {
    std::string d = describe(grammar, c.text);
    std::string prefix = std::string(c.text.size() > 1 ? "error consumed: " : "error empty: ") + c.position;
    EXPECT_EQ(d.substr(0, prefix.size()), prefix) << c.text;
  }
  EXPECT_EQ(describe(grammar, "a\t."),
            "error consumed: (line 1, column 9):\nunexpected \".\"\nexpecting letter or digit, space or \"!\"");
}

TEST(Parsing, SyntaxErrorTextOfRecords) {
  const State at{0, 2, 5};
  const State elsewhere{0, 1, 7};
  EXPECT_EQ(syntaxErrorText(Error(), State{0, 3, 7}), "(line 3, column 7):unknown parse error");
  EXPECT_EQ(syntaxErrorText(makeError(at, kNoUnexpected, Expected()), State{}), "(line 2, column 5):unknown parse error");
  EXPECT_EQ(syntaxErrorText(makeError(at, kNoUnexpected, expectedItem("x")), State{}), "(line 2, column 5):\nexpecting x");
  EXPECT_EQ(syntaxErrorText(makeError(at, kEndOfInput, Expected()), State{}), "(line 2, column 5):\nunexpected end of input");
  EXPECT_EQ(syntaxErrorText(makeError(at, kNoUnexpected, expectedItem("")), State{}), "(line 2, column 5):");
  // Merging keeps the first record's position; its entries come first.
  EXPECT_EQ(syntaxErrorText(merge(makeError(at, 'a', expectedItem("A")), makeError(elsewhere, 'b', expectedItem("B"))),
                            State{}),
            "(line 2, column 5):\nunexpected \"a\"\nexpecting A or B");
  EXPECT_EQ(syntaxErrorText(merge(makeError(at, kNoUnexpected, expectedItem("A")),
                                  makeError(elsewhere, 'b', expectedItem("B"))),
                            State{}),
            "(line 2, column 5):\nunexpected \"b\"\nexpecting A or B");
  EXPECT_EQ(syntaxErrorText(merge(makeError(at, 'a', expectedItem("")), makeError(elsewhere, 'b', expectedItem("B"))),
                            State{}),
            "(line 2, column 5):\nunexpected \"a\"\nexpecting B");
  EXPECT_EQ(syntaxErrorText(makeError(at, 0, expectedItem("x")), State{}), "(line 2, column 5):\nunexpected \"\\NUL\"\nexpecting x");
}

TEST(Parsing, WholeTextParse) {
  ParseOutcome<std::string_view> failed = parseText(literal("daca"), "do");
  EXPECT_FALSE(failed.value.has_value());
  EXPECT_EQ(failed.error, "(line 1, column 1):\nunexpected \"o\"\nexpecting \"daca\"");
  // No end of the text is required.
  ParseOutcome<std::string_view> ok = parseText(literal("da"), "daXYZ");
  ASSERT_TRUE(ok.value.has_value());
  EXPECT_EQ(*ok.value, "da");
  ParseOutcome<Unit> empty = parseText(seq(ch('{'), blanks(), lit("fie")), "{\t}");
  EXPECT_EQ(empty.error, "(line 1, column 9):\nunexpected \"}\"\nexpecting space or \"fie\"");
  empty = parseText(seq(ch('{'), blanks(), lit("fie")), "{\n}");
  EXPECT_EQ(empty.error, "(line 2, column 1):\nunexpected \"}\"\nexpecting space or \"fie\"");
}

// Parenthesised x, nested to any depth.
Parser<Unit> nested() {
  return fix<Unit>([](Parser<Unit> self) { return alt(seq(ch('('), self, ch(')')), ch('x')); });
}

TEST(Parsing, RecursiveGrammars) {
  check({
      {"nested", nested(), "((x))", "ok consumed @5"},
      {"unclosed", nested(), "((x)", "error consumed: (line 1, column 5):\nunexpected end of input\nexpecting \")\""},
      {"bad inside", nested(), "(y", "error consumed: (line 1, column 2):\nunexpected \"y\"\nexpecting \"(\" or \"x\""},
  });
}

// A remembered operand read again after a failed attempt gives the same outcomes.
TEST(Parsing, MemoChangesNoOutcome) {
  auto grammar = [](bool remembered) {
    Parser<Unit> operand = seq(many1(digit()), blanks());
    if (remembered) operand = memo(operand);
    return alt(try_(seq(operand, ch('+'), blanks(), operand)), operand);
  };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"12 + 3", "ok consumed @6"},
      {"12 ", "ok consumed @3"},
      {"12 +", "ok consumed @3"},
      {"x", "error empty: (line 1, column 1):\nunexpected \"x\"\nexpecting digit"},
      {"1 + x", "ok consumed @2"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(describe(grammar(false), text), expected) << text;
    EXPECT_EQ(describe(grammar(true), text), expected) << text;
  }
}

// A parse without error records passes over alternatives by their first
// character; what it accepts, and where it stops, must not change.
TEST(Parsing, FastParseAcceptsTheSame) {
  auto isB = [](int c) { return c == 'b'; };
  const std::vector<Parser<Unit>> grammars = {
      alt(ch('a'), ch('b'), lit("cd")),
      alt(lit("daca"), lit("do"), u(digit())),
      alt(try_(lit("ab")), label(lit("ac"), "ac"), u(try_(literal("b")))),
      alt(u(startsWith(+isB, literal("bc"))), seq(ch('b'), blanks()), lit("x")),
      seq(alt(ch('a'), seq(ch('b'), blanks())), alt(ch('z'), u(memo(literal("y"))))),
  };
  const std::vector<std::string> texts = {"", "a", "b", "b z", "by", "bc", "cd", "ce", "do", "dacax", "7", "ab", "ac", "x"};
  auto outcome = [](const Parser<Unit>& p, std::string_view text, bool records) {
    Input input(text, records);
    Reply<Unit> r = p(input, State{});
    return std::string(r.ok ? "ok " : "error ") + (r.consumed ? "consumed @" : "empty @") +
           std::to_string(r.ok ? r.state.offset : 0);
  };
  for (size_t g = 0; g < grammars.size(); ++g) {
    for (const auto& text : texts) {
      EXPECT_EQ(outcome(grammars[g], text, false), outcome(grammars[g], text, true)) << "grammar " << g << " on " << text;
    }
  }
}

}  // namespace

// A parse with records resumes a long chain at the last round that a parse
// without records found; the record, and so the message, is the one of the
// whole parse with records.
TEST(Parsing, ResumedChainsWordTheSameError) {
  Parser<int> operand = sequence<int>([d = digitValue(), b = blanks()](Seq& s) {
    int v = s(d);
    s(b);
    return v;
  });
  auto op = [](Parser<std::string_view> text) {
    return sequence<Minus>([text = std::move(text), b = blanks()](Seq& s) {
      s(text);
      s(b);
      return &subtract;
    });
  };
  Parser<Minus> ops = choice({op(literal("-")), op(literal("+-"))});
  Parser<Unit> grammar = seq(chainl1(operand, ops), ch(';'));
  // Long enough to be resumed, and short of it.
  const std::string long20 = "1 - 2-3-4-5-6-7-8-9-1-2-3-4-5-6-7-8-9-1-2";
  const std::string short3 = "1 - 2-3";
  struct ResumeCase {
    std::string text;
    bool resumed;
    std::string error;
  };
  const std::vector<ResumeCase> cases = {
      {long20 + " x", true, "(line 1, column 43):\nunexpected \"x\"\nexpecting space, \"-\", \"+-\" or \";\""},
      {long20 + "-x", true, "(line 1, column 43):\nunexpected \"x\"\nexpecting space or digit"},
      {long20 + "- \n", true, "(line 2, column 1):\nunexpected end of input\nexpecting space or digit"},
      {long20 + "+x", true, "(line 1, column 42):\nunexpected \"x\"\nexpecting \"+-\""},
      {long20 + "\t", true, "(line 1, column 49):\nunexpected end of input\nexpecting space, \"-\", \"+-\" or \";\""},
      {"1-" + long20 + "x", true, "(line 1, column 44):\nunexpected \"x\"\nexpecting space, \"-\", \"+-\" or \";\""},
      {short3 + " x", false, "(line 1, column 9):\nunexpected \"x\"\nexpecting space, \"-\", \"+-\" or \";\""},
      {"x", false, "(line 1, column 1):\nunexpected \"x\"\nexpecting digit"},
  };
  for (const auto& c : cases) {
    Input fast(c.text, false);
    EXPECT_FALSE(grammar(fast, State{}).ok) << c.text;
    Resumes resumes = fast.takeResumes();
    EXPECT_EQ(!resumes.empty(), c.resumed) << c.text;
    Input resumed(c.text, true, std::move(resumes));
    EXPECT_EQ(syntaxErrorText(grammar(resumed, State{}).error, State{}), c.error) << c.text;
    EXPECT_EQ(parseText(grammar, c.text).error, c.error) << c.text;
    // The whole parse with records, from the first round.
    Input whole(c.text, true);
    EXPECT_EQ(syntaxErrorText(grammar(whole, State{}).error, State{}), c.error) << c.text;
  }
}

// The same for a long run of characters: only its last, failed attempt makes
// the record.
TEST(Parsing, ResumedCharacterRunsWordTheSameError) {
  // "ab" pairs: a pair that breaks off after its "a" fails after consuming.
  Parser<char> pair = sequence<char>([a = character('a'), b = character('b')](Seq& s) {
    s(a);
    s(b);
    return 'a';
  });
  const std::vector<Parser<Unit>> grammars = {seq(manyChars(choice<char>({alphaNum(), character(' ')})), ch('"')),
                                              seq(manyChars(pair), ch(';'))};
  const std::string words = "ab cd ef gh ij kl mn";
  std::string pairs;
  for (int i = 0; i < 16; ++i) pairs += "ab";
  struct RunCase {
    size_t grammar;
    std::string text;
    bool resumed;
    std::string error;
  };
  const std::vector<RunCase> cases = {
      {0, words + "!", true, "(line 1, column 21):\nunexpected \"!\"\nexpecting letter or digit, \" \" or \"\\\"\""},
      {0, words, true, "(line 1, column 21):\nunexpected end of input\nexpecting letter or digit, \" \" or \"\\\"\""},
      {0, "ab!", false, "(line 1, column 3):\nunexpected \"!\"\nexpecting letter or digit, \" \" or \"\\\"\""},
      {1, pairs + "ac", true,
       "(line 1, column 34):\nunexpected \"c\"\nexpecting \"b\""},
      {1, pairs + "x", true,
       "(line 1, column 33):\nunexpected \"x\"\nexpecting \"a\" or \";\""},
  };
  for (const auto& c : cases) {
    const Parser<Unit>& grammar = grammars[c.grammar];
    Input fast(c.text, false);
    EXPECT_FALSE(grammar(fast, State{}).ok) << c.text;
    Resumes resumes = fast.takeResumes();
    EXPECT_EQ(!resumes.empty(), c.resumed) << c.text;
    EXPECT_EQ(parseText(grammar, c.text).error, c.error) << c.text;
    Input whole(c.text, true);
    EXPECT_EQ(syntaxErrorText(grammar(whole, State{}).error, State{}), c.error) << c.text;
  }
}
