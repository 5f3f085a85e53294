// The whole-text parse: a parser applied to a text from line 1, column 1.
#pragma once

#include "Parser.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace parsing {

template <class T>
struct ParseOutcome {
  std::optional<T> value;  // the result of a success
  std::string error;       // the syntax-error text of a failure
};

// The parse succeeds wherever the parser stops; no end of the text is required.
// A failure is parsed again with error records to word the syntax error: the
// records never change what is accepted, and that parse resumes the long chains
// and runs of characters where the first one found their last rounds, so it
// reads little more than the end of each.
template <class T>
ParseOutcome<T> parseText(const Parser<T>& parser, std::string_view text) {
  State start;
  Resumes resumes;
  {
    Input fast(text, false);
    Reply<T> r = parser(fast, start);
    if (r.ok) return ParseOutcome<T>{std::move(r.value), {}};
    resumes = fast.takeResumes();
  }
  Input recording(text, true, std::move(resumes));
  Reply<T> r = parser(recording, start);
  // It fails as the first parse did; its results are not whole, and never used.
  return ParseOutcome<T>{std::nullopt, syntaxErrorText(r.ok ? Error() : r.error, start)};
}

}  // namespace parsing
