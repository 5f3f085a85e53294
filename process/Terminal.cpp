#include "Terminal.hpp"

#include "Fatal.hpp"
#include "Stream.hpp"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Terminal {
namespace {

constexpr size_t kOutputBuffer = 1 << 16;
constexpr size_t kInputChunk = 1 << 16;

class StdDevice final : public Device {
 public:
  // Like the C library: a terminal shows each line as it ends, so a watcher
  // sees a long run's output and Ctrl-C keeps it; a file or pipe gets big
  // blocks. Decided once, at the first use, which is the first output.
  StdDevice() : lineByLine_(::isatty(STDOUT_FILENO) == 1) {}

  void write(std::string_view bytes) override {
    out_.append(bytes);
    if (out_.size() >= kOutputBuffer || (lineByLine_ && endsLine(bytes))) flush();
  }

  void flush() override {
    int error = drain();
    if (error != 0) {
      out_.clear();
      Fatal::fatal(std::string("standard output: write error: ") + std::strerror(error));
    }
  }

  void flushForReport() override {
    drain();
    out_.clear();
  }

  bool readLine(std::string& line) override {
    flush();
    line.clear();
    bool any = false;
    for (;;) {
      if (inPos_ == in_.size()) {
        if (eof_ || !refill()) break;
      }
      const char* start = in_.data() + inPos_;
      size_t avail = in_.size() - inPos_;
      const void* nl = std::memchr(start, '\n', avail);
      any = true;
      if (nl != nullptr) {
        size_t len = static_cast<size_t>(static_cast<const char*>(nl) - start);
        line.append(start, len);
        inPos_ += len + 1;
        ++lines_;
        return true;
      }
      line.append(start, avail);
      inPos_ = in_.size();
    }
    if (!any) return false;
    ++lines_;  // a last line without a line feed
    return true;
  }

  std::uint64_t linesRead() const override { return lines_; }

 private:
  // Writes the buffer out; returns 0 or the error number of a failed write.
  int drain() {
    size_t done = 0;
    int error = Stream::writeAll(STDOUT_FILENO, out_, done);
    out_.erase(0, done);
    return error;
  }

  bool refill() {
    in_.resize(kInputChunk);
    inPos_ = 0;
    ssize_t n = Stream::readSome(STDIN_FILENO, in_.data(), in_.size());
    if (n < 0) {
      int error = errno;
      in_.clear();
      Fatal::fatal(std::string("standard input: read error: ") + std::strerror(error));
    }
    in_.resize(static_cast<size_t>(n));
    if (n == 0) eof_ = true;
    return n > 0;
  }

  static bool endsLine(std::string_view bytes) { return bytes.find('\n') != std::string_view::npos; }

  const bool lineByLine_;
  std::string out_;
  std::string in_;
  size_t inPos_ = 0;
  bool eof_ = false;
  std::uint64_t lines_ = 0;
};

StdDevice& standard() {
  static StdDevice device;
  return device;
}

Device* installed = nullptr;

}  // namespace

Device& current() { return installed != nullptr ? *installed : standard(); }

void install(Device* device) { installed = device; }

}  // namespace Terminal
