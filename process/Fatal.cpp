#include "Fatal.hpp"

#include "Stream.hpp"
#include "Terminal.hpp"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace Fatal {
namespace {

std::string programName = "quilo";
Handler handler = nullptr;

// A failure to write the report leaves nowhere to report it.
void writeAll(std::string_view bytes) {
  size_t written = 0;
  Stream::writeAll(STDERR_FILENO, bytes, written);
}

}  // namespace

void setProgramName(std::string_view argv0) {
  auto slash = argv0.rfind('/');
  programName = std::string(slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1));
}

void setHandler(Handler h) { handler = h; }

void fatal(std::string_view message) {
  // What the run wrote comes before the report. flushForReport drops what it
  // cannot write and reports nothing, so this message is the one printed.
  Terminal::current().flushForReport();
  if (handler != nullptr) {
    handler(message);
    std::abort();  // a handler must not return
  }
  // No allocation here: the report may be about memory running out.
  writeAll(programName);
  writeAll(": ");
  writeAll(message);
  writeAll("\n");
  std::exit(1);
}

}  // namespace Fatal
