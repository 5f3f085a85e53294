#include "ModPread.hpp"

#include "Fatal.hpp"
#include "LineConversion.hpp"
#include "ModPdeclnume.hpp"
#include "ModPlet.hpp"
#include "Terminal.hpp"

namespace ModPread {

using namespace parsing;
using namespace ModEnvironment;

const char* const myread7 = "citeste";

namespace {

// The next line of standard input as an IntVal whose integer is its deferred
// conversion. The end of standard input ends the process at once.
Value readLine() {
  Terminal::Device& terminal = Terminal::current();
  std::string line;
  if (!terminal.readLine(line)) Fatal::fatal("standard input: end of file while reading a line");
  return makeInt(LineConversion::convert(line, terminal.linesRead()));
}

}  // namespace

Eval attrib2(KeyRef key, Eval value) { return ModPlet::attrib2(std::move(key), std::move(value)); }

Eval reade(std::string name) {
  return computation([key = Key::plain(std::move(name))](Context& context, Value& out) {
    out = readLine();
    ModPlet::storeAndLog(context, key, out);
    return true;
  });
}

Eval readvindex(Key::Display d, std::string name, Eval index) {
  return computation([d, name = std::move(name), index = std::move(index)](Context& context, Value& out) {
    Value at;
    if (!run(index, context, at)) return false;
    KeyRef key = Key::element(name, std::move(at), d);
    if (tack(context, key) == nullptr) return raise(context, "Variabila indexata nedefinita (3) :" + name);
    out = readLine();
    ModPlet::storeAndLog(context, key, out);
    return true;
  });
}

// read = try("citeste") blanks letter { alphaNum | "_" } blanks ["[" E blanks "]" blanks]
ConstructParser pread(Key::Display d, ConstructParser E) {
  // No blanks between "[" and the index: the index follows it directly.
  auto indexPart = optional(sequence<Eval>([open = literal("["), E, skip = blanks(), close = token(literal("]"))](Seq& s) {
    s(open);
    Eval index = s(E);
    s(skip);
    s(close);
    return index;
  }), Eval());
  return label(sequence<Eval>([d, keyword = token(try_(literal(myread7))), first = letter(),
                               rest = token(manyChars(ModPdeclnume::nameChar())), indexPart](Seq& s) {
    s(keyword);
    std::string name(1, s(first));
    name += s(rest);
    Eval index = s(indexPart);
    if (s.failed()) return Eval();
    return index ? readvindex(d, std::move(name), std::move(index)) : reade(std::move(name));
  }), "Instructiune de citire.");
}

}  // namespace ModPread
