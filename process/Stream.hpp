// Reading and writing a file descriptor that may be non-blocking: a parent can
// hand over standard input or output with O_NONBLOCK set. "Try again" (EAGAIN)
// waits until the descriptor is ready and EINTR retries; only a real error
// ends an operation.
#pragma once

#include <cstddef>
#include <string_view>
#include <sys/types.h>

namespace Stream {

// Writes all of bytes to fd; `written` counts what went out. Returns 0, or the
// error number of the write that failed.
int writeAll(int fd, std::string_view bytes, size_t& written);

// Reads at most size bytes from fd into buffer: the count read (0 at the end
// of the stream), or -1 with errno set on a real error.
ssize_t readSome(int fd, char* buffer, size_t size);

}  // namespace Stream
