/*
 * Reads characters straight from Input. Each element tests the character at the state's offset,
 * advances the state past what it takes, and answers with a Reply whose error record is built only
 * when the input records errors. satisfy is the shared single-character case; literal, blanks and
 * manyChars loop over characters themselves. manyChars also notes where long runs ended, so that
 * the recording parse can resume there.
 */
#include "Elements.hpp"

#include "CharClass.hpp"
#include "Value.hpp"

namespace parsing {
namespace {

// The unexpected item for the character at offset: its code, or the end of input.
int found(const Input& input, size_t offset) {
  // Input::at gives -1 past the end; this maps it to kEndOfInput, which the report words as "end
  // of input".
  int c = input.at(offset);
  return c < 0 ? kEndOfInput : c;
}

template <class Test>
Parser<char> satisfy(Test test, std::string item, int first = kAnyFirst) {
  return primitive<char>([test, expected = expectedItem(std::move(item))](Input& input, const State& state) {
    int c = input.at(state.offset);
    if (c >= 0 && test(static_cast<unsigned char>(c))) {
      return Reply<char>::success(true, static_cast<char>(c), advance(state, static_cast<unsigned char>(c)), Error());
    }
    return Reply<char>::failure(false, input.error(state, found(input, state.offset), expected));
  }, first);
}

}  // namespace

Parser<std::string_view> literal(std::string text) {
  auto expected = expectedItem(ModEnvironment::showText(text));
  // The first character lets choice skip this literal when the next character differs; an empty
  // text has none, so it gets kAnyFirst.
  int first = text.empty() ? kAnyFirst : static_cast<unsigned char>(text[0]);
  return primitive<std::string_view>([text = std::move(text), expected](Input& input, const State& state) {
    State at = state;
    for (size_t k = 0; k < text.size(); ++k) {
      int c = input.at(at.offset);
      if (c != static_cast<unsigned char>(text[k])) {
        // A mismatch after the first character counts as consumed, so "&&" against "&x" commits
        // unless wrapped in try_; the record still sits at the literal's start, naming the
        // character that differed.
        return Reply<std::string_view>::failure(k > 0, input.error(state, found(input, at.offset), expected));
      }
      at = advance(at, static_cast<unsigned char>(c));
    }
    return Reply<std::string_view>::success(true, input.text().substr(state.offset, text.size()), at, Error());
  }, first);
}

Parser<char> character(char c) {
  return satisfy([c](unsigned char x) { return x == static_cast<unsigned char>(c); },
                 ModEnvironment::showText(std::string(1, c)), static_cast<unsigned char>(c));
}

Parser<char> letter() { return satisfy(isLetter, "letter"); }
Parser<char> digit() { return satisfy(isDigit, "digit"); }
Parser<char> alphaNum() { return satisfy(isAlphaNum, "letter or digit"); }
Parser<char> space() { return satisfy(isSpace, "space"); }

Parser<Unit> blanks() {
  static const Expected expected = expectedItem("space");
  return primitive<Unit>([](Input& input, const State& state) {
    State at = state;
    for (;;) {
      int c = input.at(at.offset);
      if (c < 0 || !isSpace(static_cast<unsigned char>(c))) break;
      at = advance(at, static_cast<unsigned char>(c));
    }
    // Consumed only when at least one blank was skipped; the pending record names the next
    // non-blank, for Seq to merge when the following element fails without consuming.
    return Reply<Unit>::success(at.offset != state.offset, Unit{}, at,
                                input.error(at, found(input, at.offset), expected));
  });
}

Parser<std::string> manyChars(Parser<char> p) {
  return primitive<std::string>([p = std::move(p), rule = nextResumeRule()](Input& input, const State& state) {
    std::string text;
    State at = state;
    // Only the last, failed attempt makes the record, so a parse with records
    // starts a long run there, as it does a long chain; its text is not whole.
    if (const Resume* resume = input.recordsErrors() ? input.resumeAt(rule, state.offset) : nullptr) at = resume->at;
    for (;;) {
      Reply<char> r = p(input, at);
      if (r.ok && r.consumed) {
        text.push_back(r.value);
        at = r.state;
        continue;
      }
      if (text.size() >= kLongRepetition && !input.recordsErrors()) {
        input.rememberResume(rule, state.offset, Resume{at, true});
      }
      // A character parser that failed after consuming fails the whole run; otherwise the run
      // succeeds, consumed only if it moved, with the failed attempt as its pending record.
      if (!r.ok && r.consumed) return Reply<std::string>::failure(true, std::move(r.error));
      return Reply<std::string>::success(at.offset != state.offset, std::move(text), at, std::move(r.error));
    }
  });
}

}  // namespace parsing
