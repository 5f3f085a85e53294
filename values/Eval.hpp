// Computations and the context they run against: the environment, the store,
// the log and the run-time error channel. The terminal is the process's own.
#pragma once

#include "Store.hpp"
#include "StackDepth.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ModEnvironment {

// The environment handed to a run: a map of the store's kind, always empty.
using Env = Store;

// One log entry. Its text is made only when the log is displayed.
struct LogEntry {
  enum class Shape {
    Text,        // the text itself
    Assignment,  // " key=value"
    Bracketed,   // " name[index]=value"
  };
  Shape shape = Shape::Text;
  std::string text;
  KeyRef key;
  Value value;
};

std::string logText(LogEntry& entry);

class Log {
 public:
  explicit Log(bool keep = true) : keep_(keep) {}
  // A run whose log nothing will display keeps no entries.
  bool keeps() const { return keep_; }
  void append(LogEntry entry) {
    if (keep_) entries_.push_back(std::move(entry));
  }
  std::vector<LogEntry>& entries() { return entries_; }

 private:
  bool keep_;
  std::vector<LogEntry> entries_;
};

struct Context {
  Env env;
  Store store;
  Log log;
  std::string error;  // the message of the run-time error that ended the run
};

// A computation. run yields true with its value in out, or false after a
// run-time error whose message is in context.error.
class Computation {
 public:
  virtual ~Computation() = default;
  virtual bool run(Context& context, Value& out) const = 0;
  // Runs it for a condition: truth is 1 for a non-zero integer, 0 for zero and
  // -1 for a value that is not an integer. Computations that can tell without
  // making the value do so.
  virtual bool runCondition(Context& context, int& truth) const {
    Value v;
    if (!run(context, v)) return false;
    truth = truthOf(v);
    return true;
  }
  static int truthOf(const Value& v) {
    const auto* i = std::get_if<IntVal>(&v);
    return i == nullptr ? -1 : (i->integer.sign() != 0 ? 1 : 0);
  }

 protected:
  // Set by computations whose value already stands somewhere, so that running
  // them needs no call: a constant points at its value, a variable at its key.
  // A variable's run still answers when the key is absent (with its error).
  const Value* constant_ = nullptr;
  Key* variable_ = nullptr;

  friend const Value* standingValue(const Computation& computation, Context& context);
};

using Eval = std::shared_ptr<const Computation>;

// Where the value of a constant or a stored variable stands; nullptr for other
// computations and for an absent variable. The value stays in place while an
// expression runs, since expressions change no store entry.
inline const Value* standingValue(const Computation& computation, Context& context) {
  if (computation.constant_ != nullptr) return computation.constant_;
  if (computation.variable_ != nullptr) return context.store.lookup(*computation.variable_);
  return nullptr;
}

// Runs a nested computation that is not a standing value (a statement).
// Nesting in the program text nests runs, so the stack is checked here.
inline bool runStep(const Computation& computation, Context& context, Value& out) {
  StackDepth::check();
  return computation.run(context, out);
}

// Runs a nested computation.
inline bool run(const Eval& computation, Context& context, Value& out) {
  if (const Value* v = standingValue(*computation, context)) {
    copyValue(out, *v);
    return true;
  }
  return runStep(*computation, context, out);
}

// Runs a computation for its value: a pointer to it where it stands, or to
// scratch; nullptr after a run-time error.
inline const Value* evaluate(const Eval& computation, Context& context, Value& scratch) {
  if (const Value* v = standingValue(*computation, context)) return v;
  return runStep(*computation, context, scratch) ? &scratch : nullptr;
}

// A computation made from a function of (Context&, Value&) -> bool.
template <class F>
class FunctionComputation final : public Computation {
 public:
  explicit FunctionComputation(F f) : f_(std::move(f)) {}
  bool run(Context& context, Value& out) const override { return f_(context, out); }

 private:
  F f_;
};

template <class F>
Eval computation(F f) {
  return std::make_shared<const FunctionComputation<F>>(std::move(f));
}

// The computation that yields the value and does nothing else.
Eval yield(Value value);

// Ends the run with a run-time error.
Eval throwError(std::string message);
inline bool raise(Context& context, std::string message) {
  context.error = std::move(message);
  return false;
}

// Appends the texts to the log.
Eval tell(std::vector<std::string> texts);

// The terminal output of the computations: one line on standard output.
void putLine(const std::string& line);

// The current store, and replacing it.
Store& get(Context& context);
void put(Context& context, Store store);

// The map operations: lookup and insertion (replacing an entry with an equal key).
const Value* locate(const Store& map, Key& key);
void update(std::pair<KeyRef, Value> entry, Store& map);

// The store lookup: looks the key up in the current store, a store consultation,
// which performs the pending store changes first. Never fails; nullptr when absent.
inline const Value* tack(Context& context, const KeyRef& key) { return context.store.lookup(*key); }

// The store change, tick(update(key, value)): records the entry as a pending
// store change, performed at the next consultation.
inline void tick(Context& context, const KeyRef& key, const Value& value) { context.store.change(key, value); }

// The outcome of a run: the error message or the value, the log and the store.
struct RunResult {
  bool failed = false;
  std::string error;
  Value value;
  Log log;
  Store store;
};

// Runs the computation once against env and store, starting with an empty log.
// keepLog false: nothing will display the log, so no entries are kept. A store
// (an environment too) is a large object: the run holds its own on the heap,
// and callers should hold theirs and the result there, so that a small stack
// keeps its room for nesting.
RunResult runEvalIO(Env&& env, Store&& store, const Eval& computation, bool keepLog = true);

// runEvalIO with an empty environment and an empty store.
RunResult runarb(const Eval& computation);

}  // namespace ModEnvironment
