// A place in the program text: the offset and its line and column.
#pragma once

#include <cstddef>
#include <cstdint>

namespace parsing {

struct State {
  size_t offset = 0;
  std::uint64_t line = 1;
  std::uint64_t column = 1;
};

// The state after taking character c: a line feed moves to the next line, a tab
// to the next column of the form 8k+1, anything else one column on.
inline State advance(State s, unsigned char c) {
  ++s.offset;
  if (c == '\n') {
    ++s.line;
    s.column = 1;
  } else if (c == '\t') {
    s.column += 8 - ((s.column - 1) % 8);
  } else {
    ++s.column;
  }
  return s;
}

}  // namespace parsing
