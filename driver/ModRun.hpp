// The runner: parses a program text as one statement and runs it once.
#pragma once

#include "Construct.hpp"

#include <memory>
#include <string_view>

namespace ModRun {

// The run result, shown as one line when it is written:
//   ((Right <value> | Left <message>,[<log>]),fromList [(<key>,<value>),...])
// Whatever it shows that is still pending is computed as the line is produced,
// from left to right.
class ResultLine {
 public:
  explicit ResultLine(std::unique_ptr<ModEnvironment::RunResult> result) : result_(std::move(result)) {}
  // Produces the line and writes it, with its line feed, to standard output.
  void write();

 private:
  std::unique_ptr<ModEnvironment::RunResult> result_;  // large: kept off the stack
};

// Parses the text with the parser, ending the process with the syntax error when
// it fails, then runs the computation. keepLog false when nothing will write the
// result line.
ResultLine run(const parsing::ConstructParser& parser, std::string_view text, bool keepLog = true);

// run with the statement parser.
ResultLine runpcommand(std::string_view text, bool keepLog = true);

}  // namespace ModRun
