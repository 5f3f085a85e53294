// Syntax errors of whole programs: the error path of the whole-text parse,
// which resumes long chains and runs of characters, words every error as the
// parse with records from the start does.
#include "ModPcommand.hpp"
#include "Parse.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace parsing;

namespace {

// Appends the parts in order (a literal plus a temporary string makes GCC 12
// warn of an overlapping copy that cannot happen).
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out += part;
  return out;
}

// The message of the parse with records from the start, with no resumes.
std::string wholeRecordingError(const std::string& text) {
  Input input(text, true);
  Reply<ModEnvironment::Eval> r = ModPcommand::ppcommand()(input, State{});
  return r.ok ? "accepted" : syntaxErrorText(r.error, State{});
}

std::string errorPathError(const std::string& text) {
  ParseOutcome<ModEnvironment::Eval> parsed = parseText(ModPcommand::ppcommand(), text);
  return parsed.value ? "accepted" : parsed.error;
}

// Whether the parse without records found a long chain to resume.
bool resumes(const std::string& text) {
  Input fast(text, false);
  (void)ModPcommand::ppcommand()(fast, State{});
  return !fast.takeResumes().empty();
}

// Statements after the first character of each: the parse without records
// passes over the alternatives that begin otherwise ('c': while and read, 'f':
// two assignments), the parse with records tries them all.
std::string statements(int count) {
  const std::vector<std::string> kinds = {"fie a = a + 1", "fie v[a] = 2",      "citeste b",
                                          "cat timp (a < 3) fie a = a + 1", "scrie a", "text \"t\"",
                                          "daca (a) atunci scrie 1 altfel scrie 2"};
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ";\n";
    out += kinds[static_cast<size_t>(i) % kinds.size()];
  }
  return out;
}

TEST(SyntaxErrors, LongProgramsExactMessages) {
  const std::string body = statements(40);  // ends with "cat timp (a < 3) fie a = a + 1"
  std::string sum = "scrie 1";
  for (int i = 0; i < 30; ++i) sum += " + 1";
  struct Case {
    const char* what;
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"closing brace missing", cat({"{", body, "\n"}),
       "(line 41, column 1):\nunexpected end of input\n"
       "expecting space, \"*\", \"/\", \"%\", \"+\", \"-\", \";\", \",\", \";}\" or \"}\""},
      {"closing brace missing after a read", cat({"{", statements(38), "\n"}),
       "(line 39, column 1):\nunexpected end of input\nexpecting space, \"[\", \";\", \",\", \";}\" or \"}\""},
      // The first statement alternative, tried only with records, finds the 'c'.
      {"a 'c' that neither while nor read goes on from", cat({"{", body, ";\nck}"}),
       "(line 41, column 1):\nunexpected \"c\"\nexpecting space or Comanda corecta."},
      {"an 'f' that neither assignment goes on from", cat({"{", body, ";\nfi a = 1}"}),
       "(line 41, column 1):\nunexpected \"f\"\nexpecting space or Comanda corecta."},
      {"no statement after the last separator", cat({"{", body, ";\n%}"}),
       "(line 41, column 1):\nunexpected \"%\"\nexpecting space or Comanda corecta."},
      {"a bad statement in the middle", cat({"{", statements(20), ";\nfie = 1;\n", body, "}"}),
       "(line 21, column 5):\nunexpected \"=\"\nexpecting space or "
       "Numele variabilei e format din litere si cifre, incepe cu litera.."},
      {"a block closed, the one around it not", cat({"{", body, ";\n{", body, "\n}"}),
       "(line 81, column 2):\nunexpected end of input\nexpecting space, \";\", \",\", \";}\" or \"}\""},
      {"a long text whose quote is missing", "{text \"ab cd ef gh ij kl mn op}",
       "(line 1, column 31):\nunexpected \"}\"\nexpecting letter or digit, "
       "\"(\", \")\", \"-\", \"+\", \"[\", \"]\", \"_\", \"|\", \"\\n\", \":\", \"=\", \" \", \"%\", \",\", "
       "\"!\", \"?\", \"$\", \".\", \"@\", \";\", \"/\", \"*\", \"<\", \">\", \"`\" or \"\\\"\""},
      {"a long sum ending in an operator", cat({sum, " +"}),
       "(line 1, column 130):\nunexpected end of input\nexpecting space, \"(\", "
       "Numele variabilei e format din litere si cifre, incepe cu litera.., letter or Number expected."},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(resumes(c.text)) << c.what;
    EXPECT_EQ(errorPathError(c.text), c.error) << c.what;
    EXPECT_EQ(wholeRecordingError(c.text), c.error) << c.what;
  }
}

// Random programs with long statement lists, sums, names and texts, each broken
// in one place: the error path words every error as the whole parse with
// records does.
class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  std::string program() { return block(0); }

  // The text with one character taken out, put in, changed, or the rest cut off.
  std::string broken(std::string text) {
    static const std::string kInserted = "{};,()[]=+-*/%<>!&|#\" \n\tfiecstdpx0";
    // Often near the end, after the long chains.
    size_t at = chance(2) ? text.size() - pick(text.size() / 4 + 1) : pick(text.size() + 1);
    char c = kInserted[pick(kInserted.size())];
    switch (pick(4)) {
      case 0:
        if (at < text.size()) text.erase(at, 1);
        break;
      case 1: text.insert(at, 1, c); break;
      case 2:
        if (at < text.size()) text[at] = c;
        break;
      default: text.resize(at); break;
    }
    return text;
  }

 private:
  size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
  bool chance(size_t in) { return pick(in) == 0; }
  std::string blank() {
    static const char* const kBlanks[] = {"", "", " ", "\n", "\t", " \n "};
    return kBlanks[pick(6)];
  }

  std::string quoted(const std::string& words) {
    std::string out = "text \"";
    out += words;
    out += '"';
    return out;
  }
  // Most of them long runs of characters.
  std::string words() {
    static const std::string kChars = "ab 1()-+:=%,!?.@";
    std::string out;
    for (size_t n = chance(3) ? 3 : 16 + pick(16); n > 0; --n) out += kChars[pick(kChars.size())];
    return out;
  }
  std::string factor(int depth) {
    switch (pick(depth == 0 ? 5 : 3)) {
      case 0: return std::to_string(pick(100));
      case 1: return chance(3) ? "alfa_beta_gamma_delta_1" : "a";
      case 2: return cat({"b", blank()});
      case 3: return cat({"v[", expression(depth + 1), "]"});
      default: return cat({"(", blank(), expression(depth + 1), ")"});
    }
  }
  std::string expression(int depth) {
    static const char* const kOps[] = {" + ", "-", " * ", " % ", "/"};
    size_t terms = depth == 0 && chance(6) ? 16 + pick(6) : 1 + pick(3);
    std::string out = factor(depth);
    for (size_t i = 1; i < terms; ++i) {
      out += kOps[pick(5)];
      out += blank();
      out += factor(depth);
    }
    return out;
  }
  std::string condition(int depth) {
    static const char* const kRelations[] = {" < ", " <= ", "==", " != ", " # ", ">"};
    std::string out = expression(depth) + kRelations[pick(6)] + expression(depth);
    if (chance(3)) {
      out += chance(2) ? " && " : " SAU ";
      out += expression(depth);
    }
    return chance(4) ? cat({"!(", out, ")"}) : out;
  }
  std::string statement(int depth) {
    switch (pick(depth == 0 ? 11 : 8)) {
      case 0: return cat({"fie a =", blank(), expression(depth)});
      case 1: return cat({"fie v[", expression(depth), "] = ", expression(depth)});
      case 2: return cat({"scrie ", expression(depth)});
      case 3: return "citeste b";
      case 4: return cat({"citeste v[", expression(depth), "]"});
      case 5: return quoted(words());
      case 6: return cat({"fie b = ", condition(depth)});
      case 7: return cat({"cat timp (", condition(depth), ")", blank(), "fie a = a - 1"});
      case 8: return cat({"daca (", condition(depth), ") atunci ", block(depth + 1), " altfel ", statement(depth + 1)});
      case 9: return cat({"pentru (fie i = 1; i < 3; fie i = i + 1) ", block(depth + 1)});
      default: return block(depth + 1);
    }
  }
  std::string block(int depth) {
    // Long enough to be resumed mostly at the top, where nesting cannot multiply it.
    bool isLong = depth == 0 ? !chance(4) : chance(4);
    size_t count = isLong ? 16 + pick(depth == 0 ? 24 : 4) : 1 + pick(3);
    std::string out = "{";
    out += blank();
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) {
        out += chance(5) ? "," : ";";
        out += blank();
      }
      out += statement(depth);
    }
    return out + blank() + (chance(4) ? ";}" : "}");
  }

  std::mt19937 random_;
};

TEST(SyntaxErrors, ErrorPathMatchesTheWholeParseWithRecords) {
  Generator generate(20240601);
  int failed = 0, resumed = 0;
  for (int i = 0; i < 800; ++i) {
    std::string text = generate.broken(generate.program());
    std::string expected = wholeRecordingError(text);
    if (expected == "accepted") continue;
    ++failed;
    if (resumes(text)) ++resumed;
    ASSERT_EQ(errorPathError(text), expected) << text;
  }
  // The generated programs must exercise what they test: most fail, and many
  // of those have long chains to resume.
  EXPECT_GT(failed, 400);
  EXPECT_GT(resumed, failed / 3);
}

}  // namespace
