/*
 * Builds the assignment computations and the "fie" parsers. Each assignment ends in store: tick
 * writes the value under the key, and a log entry is appended only when the context's log keeps
 * entries. The entry's shape tells a plain key from a bracketed one. Assignment, assign and
 * attrib3 run the value computation before storing, so a value that fails leaves the store and log
 * untouched. attrib ticks without logging.
 */
#include "ModPlet.hpp"

#include "ModPdeclnume.hpp"

namespace ModPlet {

using namespace parsing;
using namespace ModEnvironment;

const char* const mylet = "fie";

namespace {

// Kept apart from the store change, which runs on every assignment, so that
// the change stays small enough to be inlined.
[[gnu::noinline]] void logChange(Context& context, const KeyRef& key, const Value& value, LogEntry::Shape shape) {
  context.log.append(LogEntry{shape, {}, key, value});
}

bool store(Context& context, const KeyRef& key, const Value& value, LogEntry::Shape shape) {
  tick(context, key, value);
  // When the log keeps nothing, an assignment costs only the tick.
  if (context.log.keeps()) logChange(context, key, value, shape);
  return true;
}

class Assignment final : public Computation {
 public:
  Assignment(KeyRef key, Eval value) : key_(std::move(key)), value_(std::move(value)) {}
  bool run(Context& context, Value& out) const override {
    if (!ModEnvironment::run(value_, context, out)) return false;
    return store(context, key_, out, LogEntry::Shape::Assignment);
  }

 private:
  KeyRef key_;
  Eval value_;
};

}  // namespace

void storeAndLog(Context& context, const KeyRef& key, const Value& value) {
  store(context, key, value, LogEntry::Shape::Assignment);
}

bool assign(Context& context, const KeyRef& key, const Eval& value, Value& out) {
  if (!run(value, context, out)) return false;
  return store(context, key, out, LogEntry::Shape::Assignment);
}

// The key is built by the caller before this is called, not again on each run; plet makes it from
// the parsed name.
Eval attrib2(KeyRef key, Eval value) { return std::make_shared<const Assignment>(std::move(key), std::move(value)); }

Eval attrib3(std::string name, Eval index, Eval value) {
  return computation([name = std::move(name), index = std::move(index), value = std::move(value)](Context& context,
                                                                                                   Value& out) {
    Value at;
    if (!run(index, context, at)) return false;
    // The index runs before the value, so the value computation sees any effect of the index. The
    // key holds the index value as it was computed.
    KeyRef key = Key::element(name, std::move(at));
    if (!run(value, context, out)) return false;
    return store(context, key, out, LogEntry::Shape::Bracketed);
  });
}

Eval attrib(std::string name, Eval value, Eval second) {
  return computation([key = Key::plain(std::move(name)), value = std::move(value), second = std::move(second)](
                         Context& context, Value& out) {
    Value v;
    if (!run(value, context, v)) return false;
    // tick is called here without store, so this change never reaches the log.
    tick(context, key, v);
    return run(second, context, out);
  });
}

// let = try("fie") blanks name blanks "=" blanks E blanks
ConstructParser plet(ConstructParser E) {
  return label(sequence<Eval>([keyword = token(try_(literal(mylet))), name = token(ModPdeclnume::pdeclnume()),
                               equals = token(literal("=")), E, skip = blanks()](Seq& s) {
    s(keyword);
    std::string n = s(name);
    s(equals);
    Eval value = s(E);
    s(skip);
    if (s.failed()) return Eval();
    return attrib2(Key::plain(std::move(n)), std::move(value));
  }), "Atribuirea la o variabila simpla");
}

// let3 = try("fie") space {space} name blanks "[" blanks E blanks "]" blanks "=" blanks E blanks
ConstructParser plet3(ConstructParser E) {
  // Unlike in plet, the keyword is not a token, and at least one space must follow it. Without
  // that space, "fie" directly followed by the name does not match.
  return label(sequence<Eval>([keyword = try_(literal(mylet)), gap = many1(space()),
                               name = token(ModPdeclnume::pdeclnume()), open = token(literal("[")), E,
                               close = token(literal("]")), equals = token(literal("=")), skip = blanks()](Seq& s) {
    s(keyword);
    s(gap);
    std::string n = s(name);
    s(open);
    Eval index = s(E);
    s(skip);
    s(close);
    s(equals);
    Eval value = s(E);
    s(skip);
    if (s.failed()) return Eval();
    return attrib3(std::move(n), std::move(index), std::move(value));
  }), "Atribuirea la un element de vector");
}

}  // namespace ModPlet
