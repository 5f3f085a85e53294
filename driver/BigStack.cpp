#include "BigStack.hpp"

#include "StackDepth.hpp"

#include <algorithm>
#include <cstddef>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>

namespace BigStack {
namespace {

constexpr size_t kLargest = size_t{4} << 30;
constexpr size_t kSmallestThread = size_t{16} << 20;
constexpr size_t kSmallestMain = size_t{64} << 10;

// Room left below the guard for the deepest step that does not check it: a
// fatal report, an integer operation, a display. 4 MB is ample; a smaller
// stack keeps a quarter of itself, and at least 64 KB while that leaves half
// of it for nesting.
constexpr size_t kMostReserve = size_t{4} << 20;
constexpr size_t kLeastReserve = size_t{64} << 10;

size_t reserveFor(size_t size) {
  size_t reserve = std::max(size / 4, std::min(kLeastReserve, size / 2));
  return std::min(reserve, kMostReserve);
}

void guard(const char* lowest, size_t size) { StackDepth::setLimit(lowest + reserveFor(size)); }

struct Call {
  int (*body)(void*);
  void* arg;
  int result;
};

void* start(void* arg) {
  auto* call = static_cast<Call*>(arg);
  pthread_attr_t attr;
  void* base = nullptr;
  size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    pthread_attr_getstack(&attr, &base, &size);
    pthread_attr_destroy(&attr);
    guard(static_cast<const char*>(base), size);
  }
  call->result = call->body(call->arg);
  return nullptr;
}

// Whether this much address space can still be had.
bool canMap(size_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return false;
  munmap(p, size);
  return true;
}

// Guards the main thread's stack. Its limit (RLIMIT_STACK, or the gap below it
// when that is unlimited) does not promise the room: under an address-space or
// commit limit, growing the stack fails once the heap has taken the room, and
// that failure is a crash. So the stack takes a size the process can map twice
// over, leaving the heap at least as much, and grows to it now.
void guardMainStack() {
  char* here = static_cast<char*>(__builtin_frame_address(0));
  char* top = here;
  size_t size = 0;
  pthread_attr_t attr;
  void* base = nullptr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    pthread_attr_getstack(&attr, &base, &size);
    pthread_attr_destroy(&attr);
    top = static_cast<char*>(base) + size;
  } else {
    // Not knowing where the stack starts, count on half the limit from here.
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) == 0) size = limit.rlim_cur == RLIM_INFINITY ? kLargest : limit.rlim_cur / 2;
  }
  size = std::min(size, kLargest);
  while (size >= kSmallestMain && !canMap(2 * size)) size /= 2;
  if (size < kSmallestMain || static_cast<size_t>(top - here) >= size) {
    StackDepth::setLimit(here);  // no room to nest at all
    return;
  }
  char* lowest = top - size;
  // One touch at the far end makes the kernel extend the stack mapping to it.
  *static_cast<volatile char*>(lowest) = 0;
  guard(lowest, size);
}

}  // namespace

int run(int (*body)(void*), void* arg) {
  Call call{body, arg, 0};
  // The stack is reserved address space; only the part a run touches is used.
  for (size_t size = kLargest; size >= kSmallestThread; size /= 4) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) break;
    pthread_t thread;
    bool started = pthread_attr_setstacksize(&attr, size) == 0 && pthread_create(&thread, &attr, start, &call) == 0;
    pthread_attr_destroy(&attr);
    if (started) {
      pthread_join(thread, nullptr);
      return call.result;
    }
  }
  // No larger stack to be had: run here, on the stack this thread has.
  guardMainStack();
  return body(arg);
}

}  // namespace BigStack
