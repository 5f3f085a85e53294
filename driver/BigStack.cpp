#include "BigStack.hpp"

#include "StackDepth.hpp"

#include <cstddef>
#include <pthread.h>

namespace BigStack {
namespace {

// Room left below the guard for the deepest step that does not check it: a
// fatal report, an integer operation, a display.
constexpr size_t kReserve = size_t{4} << 20;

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
    if (size > 2 * kReserve) StackDepth::setLimit(static_cast<const char*>(base) + kReserve);
  }
  call->result = call->body(call->arg);
  return nullptr;
}

}  // namespace

int run(int (*body)(void*), void* arg) {
  Call call{body, arg, 0};
  // The stack is reserved address space; only the part a run touches is used.
  for (size_t size = size_t{4} << 30; size >= (size_t{16} << 20); size /= 4) {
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
  // No larger stack to be had: run here, guarded by the stack this thread has.
  start(&call);
  return call.result;
}

}  // namespace BigStack
