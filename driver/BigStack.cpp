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
constexpr size_t kSmallest = size_t{64} << 10;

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

// The nesting that a minimal program needs above the reserve is a few KB; this
// leaves it room to spare. Memory limits that cut a stack below it leave no
// program room to run: reaching its guard means memory ran out, whatever the
// program's nesting.
constexpr size_t kLeastNesting = size_t{16} << 10;

// Sets the nesting guard for a stack whose lowest address is `lowest`, from
// the room left below the caller's frame: the frames above it are in use.
// `cut`: the memory limits made the stack smaller than it would be otherwise.
void guard(const char* lowest, const char* here, bool cut) {
  size_t room = here > lowest ? static_cast<size_t>(here - lowest) : 0;
  size_t reserve = reserveFor(room);
  bool starved = cut && room - reserve < kLeastNesting;
  StackDepth::setLimit(lowest + reserve, starved ? StackDepth::Bound::memory : StackDepth::Bound::nesting);
}

// The stack that a reservation may take: what the limits leave it, and no
// more than the largest that deep nesting needs.
size_t stackShare() { return std::min(kLargest, AddressSpace::share()); }

// The stack mapped for the run. Its lowest page is left without access, so
// that an overflow faults rather than writes over whatever lies below.
struct Stack {
  char* area = nullptr;
  size_t size = 0;
};

// A stack of the share (at least kSmallest), tried smaller while it cannot be
// mapped; none when not even kSmallest can. The stack is reserved address
// space: only the part a run touches is used.
Stack mapStack(size_t page) {
  size_t size = std::max(stackShare(), kSmallest) & ~(page - 1);
  for (;;) {
    void* area = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (area != MAP_FAILED) {
      mprotect(area, page, PROT_NONE);
      return {static_cast<char*>(area), size};
    }
    if (size / 4 < kSmallest) return {};
    size = size / 4 & ~(page - 1);
  }
}

struct Call {
  int (*body)(void*);
  void* arg;
  const char* lowest;  // the lowest address the body may nest down to, before the reserve
  bool cut;            // as for guard
  int result;
};

void* start(void* arg) {
  auto* call = static_cast<Call*>(arg);
  guard(call->lowest, static_cast<const char*>(__builtin_frame_address(0)), call->cut);
  call->result = call->body(call->arg);
  return nullptr;
}

// Runs the call on a thread with the whole stack; false when no thread can start.
bool runOnThread(Call& call, const Stack& stack, size_t page) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  call.lowest = stack.area + page;
  call.cut = stack.size < kLargest;
  pthread_t thread;
  bool started = pthread_attr_setstack(&attr, stack.area + page, stack.size - page) == 0 &&
                 pthread_create(&thread, &attr, start, &call) == 0;
  pthread_attr_destroy(&attr);
  if (started) pthread_join(thread, nullptr);
  return started;
}

// Without a thread, the body runs on the stack all the same, switched to on
// this thread: the main thread's stack holds frames already, and a small one
// has no room for the deepest unchecked step (integer operations use the stack
// for large temporaries). There it nests as deep as a stack of the size the
// stack limit sets (or unlimited: the largest) would, at least kLeastOwn, and
// the mapping permitting.
constexpr size_t kLeastOwn = size_t{1} << 20;
Call* ownCall = nullptr;  // the call the switched-to stack runs: its entry takes no pointer

void enterOwn() {
  guard(ownCall->lowest, static_cast<const char*>(__builtin_frame_address(0)), ownCall->cut);
  ownCall->result = ownCall->body(ownCall->arg);
}

size_t ownStackSize(size_t page) {
  rlimit limit{};
  size_t size = kLargest;
  if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) size = limit.rlim_cur;
  return std::max(size, kLeastOwn) & ~(page - 1);
}

bool runOnOwnStack(Call& call, const Stack& stack, size_t page) {
  size_t wanted = ownStackSize(page);
  size_t size = std::min(wanted, stack.size);
  ucontext_t caller;
  ucontext_t own;
  if (getcontext(&own) != 0) return false;
  own.uc_stack.ss_sp = stack.area;
  own.uc_stack.ss_size = stack.size;
  own.uc_link = &caller;
  makecontext(&own, enterOwn, 0);
  // The nesting keeps to the top `size` bytes, as on a mapping of that size.
  call.lowest = stack.area + (stack.size - size) + page;
  call.cut = size < wanted;
  ownCall = &call;
  return swapcontext(&caller, &own) == 0;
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
  size_t share = stackShare();
  bool cut = share < size;
  size = std::min(size, share);
  if (static_cast<size_t>(top - here) >= size) {
    guard(here, here, cut);  // no room to nest at all
    return;
  }
  char* lowest = top - size;
  // One touch at the far end makes the kernel extend the stack mapping to it.
  *static_cast<volatile char*>(lowest) = 0;
  guard(lowest, here, cut);
}

}  // namespace

int run(int (*body)(void*), void* arg) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  Call call{body, arg, nullptr, false, 0};
  // One mapping serves a thread or, failing that, this thread: a run takes
  // one share of the room for its stack whichever way it goes.
  Stack stack = mapStack(page);
  if (stack.area != nullptr) {
    bool ran = runOnThread(call, stack, page) || runOnOwnStack(call, stack, page);
    munmap(stack.area, stack.size);
    if (ran) return call.result;
  }
  // No stack to be had: run here, on the stack this thread has.
  guardMainStack();
  return body(arg);
}

}  // namespace BigStack
