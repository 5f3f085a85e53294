#include "BigStack.hpp"

#include "AddressSpace.hpp"
#include "StackDepth.hpp"

#include <algorithm>
#include <cstddef>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <ucontext.h>
#include <unistd.h>

namespace BigStack {
namespace {

constexpr size_t kLargest = size_t{4} << 30;
constexpr size_t kSmallestThread = size_t{64} << 10;
// Below this size a thread stack that fails to start is not tried smaller:
// a stack switched to on this thread serves as well.
constexpr size_t kRetried = size_t{16} << 20;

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

// Sets the nesting guard for a stack whose lowest address is `lowest`, from
// the room left below the caller's frame: the frames above it are in use.
void guard(const char* lowest, const char* here) {
  size_t room = here > lowest ? static_cast<size_t>(here - lowest) : 0;
  StackDepth::setLimit(lowest + reserveFor(room));
}

// The stack that a reservation may take: what the limits leave it, and no
// more than the largest that deep nesting needs.
size_t stackShare() { return std::min(kLargest, AddressSpace::share()); }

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
    guard(static_cast<const char*>(base), static_cast<const char*>(__builtin_frame_address(0)));
  }
  call->result = call->body(call->arg);
  return nullptr;
}

// Guards the main thread's stack. Its limit (RLIMIT_STACK, or the gap below it
// when that is unlimited) does not promise the room: under an address-space
// limit, growing the stack fails once the heap has taken the room, and that
// failure is a crash. So the stack takes no more than a reservation's share of
// the room, and grows to it now.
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
  size = std::min(size, stackShare());
  if (static_cast<size_t>(top - here) >= size) {
    StackDepth::setLimit(here);  // no room to nest at all
    return;
  }
  char* lowest = top - size;
  // One touch at the far end makes the kernel extend the stack mapping to it.
  *static_cast<volatile char*>(lowest) = 0;
  guard(lowest, here);
}

// Without a thread, a stack of the size the stack limit sets (or unlimited:
// the largest) runs the body all the same, on a mapping of its own: the main
// thread's stack holds frames already, and a small one has no room for the
// deepest unchecked step (integer operations use the stack for large
// temporaries). It takes no less than kLeastOwn, and no more than a
// reservation's share of the room.
constexpr size_t kLeastOwn = size_t{1} << 20;
Call* ownCall = nullptr;  // the call the stack of its own runs: its entry takes no pointer
const char* ownLowest = nullptr;

void enterOwn() {
  guard(ownLowest, static_cast<const char*>(__builtin_frame_address(0)));
  ownCall->result = ownCall->body(ownCall->arg);
}

size_t ownStackSize(size_t page) {
  rlimit limit{};
  size_t size = kLargest;
  if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) size = limit.rlim_cur;
  size = std::min(std::max(size, kLeastOwn), stackShare());
  return size & ~(page - 1);
}

bool runOnOwnStack(Call& call) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t size = ownStackSize(page);
  if (size < kSmallestThread) return false;
  void* area = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (area == MAP_FAILED) return false;
  // The lowest page stays unmapped for access, so that an overflow faults
  // rather than writes over whatever lies below.
  mprotect(area, page, PROT_NONE);
  ucontext_t caller;
  ucontext_t own;
  if (getcontext(&own) != 0) {
    munmap(area, size);
    return false;
  }
  own.uc_stack.ss_sp = area;
  own.uc_stack.ss_size = size;
  own.uc_link = &caller;
  makecontext(&own, enterOwn, 0);
  ownCall = &call;
  ownLowest = static_cast<const char*>(area) + page;
  bool ran = swapcontext(&caller, &own) == 0;
  munmap(area, size);
  return ran;
}

}  // namespace

int run(int (*body)(void*), void* arg) {
  Call call{body, arg, 0};
  // The stack is reserved address space; only the part a run touches is used.
  size_t size = std::max(stackShare(), kSmallestThread);
  for (;;) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) break;
    pthread_t thread;
    bool started = pthread_attr_setstacksize(&attr, size) == 0 && pthread_create(&thread, &attr, start, &call) == 0;
    pthread_attr_destroy(&attr);
    if (started) {
      pthread_join(thread, nullptr);
      return call.result;
    }
    if (size / 4 < kRetried) break;
    size /= 4;
  }
  if (runOnOwnStack(call)) return call.result;
  // No other stack to be had: run here, on the stack this thread has.
  guardMainStack();
  return body(arg);
}

}  // namespace BigStack
