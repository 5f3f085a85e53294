/*
 * Defines the out-of-line parts of computations: the log text, made only when the log is
 * displayed; a constant computation whose value is read in place; computations that raise an error
 * or append to the log; one-line terminal output; store access; and the entry point of a run.
 * runEvalIO builds a heap context, runs the computation through run, and returns the value or
 * error together with the log and store.
 */
#include "Eval.hpp"

#include "Limits.hpp"
#include "Terminal.hpp"

#include <memory>

namespace ModEnvironment {

// Text entries return their text as it is; the other two shapes build " key" or " name[index]" and
// then share the "=value" ending after the switch.
std::string logText(LogEntry& entry) {
  std::string out;
  switch (entry.shape) {
    case LogEntry::Shape::Text:
      return entry.text;
    case LogEntry::Shape::Assignment:
      out.push_back(' ');
      out.append(entry.key->text());
      break;
    case LogEntry::Shape::Bracketed:
      out.push_back(' ');
      out.append(entry.key->name());
      out.push_back('[');
      appendShowValue(out, *entry.key->index());
      out.push_back(']');
      break;
  }
  out.push_back('=');
  appendShowValue(out, entry.value);
  return out;
}

namespace {

class Constant final : public Computation {
 public:
  // constant_ points at this object's own value_, so run and evaluate copy or read the value in
  // place without calling run.
  explicit Constant(Value value) : value_(std::move(value)) { constant_ = &value_; }
  bool run(Context&, Value& out) const override {
    copyValue(out, value_);
    return true;
  }

 private:
  Value value_;
};

}  // namespace

Eval yield(Value value) { return std::make_shared<const Constant>(std::move(value)); }

Eval throwError(std::string message) {
  // out is left untouched; raise stores the message in context.error and returns false, which ends
  // the run.
  return computation([message = std::move(message)](Context& context, Value&) { return raise(context, message); });
}

Eval tell(std::vector<std::string> texts) {
  return computation([texts = std::move(texts)](Context& context, Value& out) {
    // Each text becomes a Text entry; a log that keeps nothing drops them. The result is an empty
    // Value.
    for (const auto& t : texts) context.log.append(LogEntry{LogEntry::Shape::Text, t, nullptr, Value{}});
    out = Value{};
    return true;
  });
}

void putLine(const std::string& line) {
  // The length counted includes one for the newline.
  Limits::output(line.size() + 1);
  Terminal::writeLine(line);
}

Store& get(Context& context) { return context.store; }

void put(Context& context, Store store) { context.store = std::move(store); }

const Value* locate(const Store& map, Key& key) { return map.locate(key); }

void update(std::pair<KeyRef, Value> entry, Store& map) { map.update(std::move(entry.first), std::move(entry.second)); }



RunResult runEvalIO(Env&& env, Store&& store, const Eval& computation, bool keepLog) {
  // The context lives on the heap so that the stack keeps its room for nesting.
  std::unique_ptr<Context> context(new Context{std::move(env), std::move(store), Log(keepLog), {}});
  RunResult result;
  Value value;
  if (run(computation, *context, value)) {
    result.value = std::move(value);
  } else {
    // On failure the value is not used; the log and store are returned in either case.
    result.failed = true;
    result.error = std::move(context->error);
  }
  result.log = std::move(context->log);
  result.store = std::move(context->store);
  return result;
}

RunResult runarb(const Eval& computation) { return runEvalIO(Env{}, Store{}, computation); }

}  // namespace ModEnvironment
