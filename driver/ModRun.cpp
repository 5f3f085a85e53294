#include "ModRun.hpp"

#include "Fatal.hpp"
#include "Limits.hpp"
#include "ModPcommand.hpp"
#include "Parse.hpp"
#include "Terminal.hpp"

#include <vector>

namespace ModRun {

using namespace ModEnvironment;

namespace {

// A long line is written in pieces as it is produced; a short one is written
// whole, so a failure while producing it leaves nothing of it on the output.
constexpr size_t kPiece = 1 << 20;

class LineWriter {
 public:
  std::string& text() { return text_; }
  void mayFlush() {
    if (text_.size() >= kPiece) flush();
  }
  void flush() {
    Limits::output(text_.size());
    Terminal::current().write(text_);
    text_.clear();
  }

 private:
  std::string text_;
};

}  // namespace

void ResultLine::write() {
  LineWriter line;
  std::string& out = line.text();
  out += "((";
  if (result_->failed) {
    out += "Left ";
    appendShowText(out, result_->error);
  } else {
    out += "Right ";
    appendShowValue(out, result_->value);
  }
  out += ",[";
  bool first = true;
  for (LogEntry& entry : result_->log.entries()) {
    if (!first) out += ',';
    first = false;
    appendShowText(out, logText(entry));
    line.mayFlush();
  }
  out += "]),fromList ";
  result_->store.consult();
  out += '[';
  first = true;
  result_->store.forEach([&](std::string_view key, const Value& value) {
    if (!first) out += ',';
    first = false;
    out += '(';
    appendShowText(out, key);
    out += ',';
    appendShowValue(out, value);
    out += ')';
    line.mayFlush();
  });
  out += "])\n";
  line.flush();
}

ResultLine run(const parsing::ConstructParser& parser, std::string_view text, bool keepLog) {
  auto parsed = parsing::parseText(parser, text);
  if (!parsed.value) Fatal::fatal(parsed.error);
  // The environment, the store and the result are made in place on the heap.
  std::unique_ptr<Env> env(new Env);
  std::unique_ptr<Store> store(new Store);
  ResultLine result(
      std::unique_ptr<RunResult>(new RunResult(runEvalIO(std::move(*env), std::move(*store), *parsed.value, keepLog))));
  // The program is kept until the process ends: taking a large tree apart just
  // before exit is pure cost.
  static auto* kept = new std::vector<Eval>;
  kept->push_back(std::move(*parsed.value));
  return result;
}

ResultLine runpcommand(std::string_view text, bool keepLog) { return run(ModPcommand::ppcommand(), text, keepLog); }

}  // namespace ModRun
