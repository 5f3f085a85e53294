// Runs the interpreter on a large stack, so that deep nesting in a program text
// reaches the nesting guard rather than the end of the stack.
#pragma once

namespace BigStack {

// Calls body(arg) on a stack as large as the limits allow, with the nesting
// guard set near its end; returns body's result. The stack is a thread's, or
// where no thread can start, one switched to on this thread.
int run(int (*body)(void*), void* arg);

}  // namespace BigStack
