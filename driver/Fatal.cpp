#include "Fatal.hpp"

#include "Terminal.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace Fatal {
namespace {

std::string programName = "quilo";
Handler handler = nullptr;
bool reporting = false;

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // nowhere left to report to
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

void setProgramName(std::string_view argv0) {
  auto slash = argv0.rfind('/');
  programName = std::string(slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1));
}

void setHandler(Handler h) { handler = h; }

void fatal(std::string_view message) {
  // A failure while flushing standard output reports itself through here; the
  // report of the first failure is the one that counts.
  if (!reporting) {
    reporting = true;
    Terminal::current().flushForReport();
  }
  reporting = false;
  if (handler != nullptr) {
    handler(message);
    std::abort();  // a handler must not return
  }
  // No allocation here: the report may be about memory running out.
  writeAll(STDERR_FILENO, programName);
  writeAll(STDERR_FILENO, ": ");
  writeAll(STDERR_FILENO, message);
  writeAll(STDERR_FILENO, "\n");
  std::exit(1);
}

}  // namespace Fatal
