// The fatal error report: the one way the process ends early.
#pragma once

#include <string_view>

namespace Fatal {

// Remembers the program name for reports: the part of argv[0] after its last '/'.
void setProgramName(std::string_view argv0);

// Flushes standard output, writes "<program name>: <message>\n" to standard error
// and ends the process with exit status 1.
[[noreturn]] void fatal(std::string_view message);

// Replaces the final step of the report (writing it and exiting). Only the fuzz
// harness does this, to stop one input without ending the process; the handler
// must not return.
using Handler = void (*)(std::string_view message);
void setHandler(Handler handler);

}  // namespace Fatal
