#include "Stream.hpp"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace Stream {
namespace {

// Waits until fd is ready for `events`; returns 0 or the error number of poll.
// Readiness includes an error or hang-up, which the next read or write reports.
int waitFor(int fd, short events) {
  pollfd entry{fd, events, 0};
  while (::poll(&entry, 1, -1) < 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

bool tryAgain(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

int writeAll(int fd, std::string_view bytes, size_t& written) {
  written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n >= 0) {
      written += static_cast<size_t>(n);
      continue;
    }
    int error = errno;
    if (error == EINTR) continue;
    if (!tryAgain(error)) return error;
    error = waitFor(fd, POLLOUT);
    if (error != 0) return error;
  }
  return 0;
}

ssize_t readSome(int fd, char* buffer, size_t size) {
  for (;;) {
    ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) return n;
    int error = errno;
    if (error == EINTR) continue;
    if (tryAgain(error)) error = waitFor(fd, POLLIN);
    if (error != 0) {
      errno = error;
      return -1;
    }
  }
}

}  // namespace Stream
