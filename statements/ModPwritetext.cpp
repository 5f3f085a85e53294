#include "ModPwritetext.hpp"


namespace ModPwritetext {

using namespace parsing;
using namespace ModEnvironment;

const char* const mywritetext = "text";

Eval writetext(std::string text) {
  return computation([shown = showText(text), value = makeStr(text)](Context&, Value& out) {
    putLine(shown);
    out = value;
    return true;
  });
}

// text = try("text") blanks '"' { textChar } '"' blanks
ConstructParser pwritetext() {
  static const ConstructParser p = [] {
    // The characters a text may hold, in the order they are tried.
    std::vector<Parser<char>> chars{alphaNum()};
    for (char c : std::string_view("()-+[]_|\n:= %,!?$.@;/*<>`")) chars.push_back(character(c));
    auto quote = character('"');
    // The characters follow the opening quote directly: blanks there are text.
    return label(sequence<Eval>([keyword = token(try_(literal(mywritetext))), quote, body = manyChars(choice(chars)),
                                 close = token(quote)](Seq& s) {
      s(keyword);
      s(quote);
      std::string text = s(body);
      s(close);
      if (s.failed()) return Eval();
      return writetext(std::move(text));
    }), "Un text este format din litere, cifre si ()-+[]_:= %,.!?$@/*<>` ");
  }();
  return p;
}

}  // namespace ModPwritetext
