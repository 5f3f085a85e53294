// Standard output and standard input as the interpreter uses them: bytes, no
// encoding, no line-ending translation. Output is buffered, line by line on a
// terminal and in big blocks otherwise, and flushed before a line of input is
// read, before a fatal report and at the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Terminal {

class Device {
 public:
  virtual ~Device() = default;
  // Queues bytes for standard output; a write error is fatal.
  virtual void write(std::string_view bytes) = 0;
  // Writes out everything queued; a write error is fatal.
  virtual void flush() = 0;
  // Writes out what it can and drops the rest, reporting nothing: used on the
  // way to a fatal report.
  virtual void flushForReport() = 0;
  // Reads the next line of standard input without its line feed; false when
  // standard input has no character left. Standard output is flushed first.
  virtual bool readLine(std::string& line) = 0;
  // How many lines readLine has delivered so far.
  virtual std::uint64_t linesRead() const = 0;
};

// The process's terminal: standard output and input unless another was installed.
Device& current();
void install(Device* device);

inline void writeLine(std::string_view text) {
  Device& device = current();
  device.write(text);
  device.write("\n");
}

}  // namespace Terminal
