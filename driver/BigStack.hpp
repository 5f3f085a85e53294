// Runs the interpreter on a large stack, so that deep nesting in a program text
// reaches the nesting guard rather than the end of the stack.
#pragma once

namespace BigStack {

// Calls body(arg) on a stack as large as the limits allow, with the nesting
// guard set near its end; returns body's result. The stack is mapped once: a
// thread runs on it, or where no thread can start, this thread switches to it.
// Where it cannot be mapped, body runs on this thread's own stack.
int run(int (*body)(void*), void* arg);

}  // namespace BigStack
