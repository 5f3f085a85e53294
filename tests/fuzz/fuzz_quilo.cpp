// libFuzzer target: the whole interpreter, from parse to result line, on
// arbitrary bytes. Input layout: one flag byte (bit 0: show the result line),
// two bytes of program length (little-endian, taken modulo what is left), the
// program text, then standard input.
#include "BigStack.hpp"
#include "Fatal.hpp"
#include "Limits.hpp"
#include "ModRun.hpp"
#include "Terminal.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Thrown by the fatal report to end one input.
struct Stop {};

class FuzzTerminal final : public Terminal::Device {
 public:
  explicit FuzzTerminal(std::string_view input) : input_(input) {}
  void write(std::string_view) override {}
  void flush() override {}
  void flushForReport() override {}
  bool readLine(std::string& line) override {
    if (pos_ >= input_.size()) return false;
    size_t end = input_.find('\n', pos_);
    if (end == std::string_view::npos) end = input_.size();
    line.assign(input_.substr(pos_, end - pos_));
    pos_ = end + 1;
    ++lines_;
    return true;
  }
  std::uint64_t linesRead() const override { return lines_; }

 private:
  std::string_view input_;
  size_t pos_ = 0;
  std::uint64_t lines_ = 0;
};

struct Case {
  std::string_view program;
  std::string_view input;
  bool showResult;
};

int runCase(void* arg) {
  auto* c = static_cast<Case*>(arg);
  FuzzTerminal terminal(c->input);
  Terminal::install(&terminal);
  Limits::reset();
  try {
    ModRun::ResultLine result = ModRun::runpcommand(c->program, c->showResult);
    if (c->showResult) result.write();
  } catch (const Stop&) {
  }
  Terminal::install(nullptr);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const bool ready = [] {
    Fatal::setHandler([](std::string_view) { throw Stop{}; });
    return true;
  }();
  (void)ready;
  if (size < 3) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  bool showResult = (data[0] & 1) != 0;
  size_t rest = size - 3;
  size_t length = (static_cast<size_t>(data[1]) | (static_cast<size_t>(data[2]) << 8)) % (rest + 1);
  Case c{bytes.substr(3, length), bytes.substr(3 + length), showResult};
  BigStack::run(runCase, &c);
  return 0;
}
