#include "Loop.hpp"

#include "Condition.hpp"
#include "Limits.hpp"

namespace Loop {

using namespace ModEnvironment;

Eval loop(Eval condition, Eval body, bool whileNonZero, const char* notAnInteger) {
  return computation([condition = std::move(condition), body = std::move(body), whileNonZero, notAnInteger](
                         Context& context, Value& out) {
    Condition::Test go = whileNonZero ? Condition::Test::True : Condition::Test::False;
    for (;;) {
      Condition::Test t;
      if (!Condition::test(condition, context, t)) return false;
      if (t == Condition::Test::NotAnInteger) return raise(context, notAnInteger);
      if (t != go) break;
      Limits::loopPass();
      Value discarded;
      if (!run(body, context, discarded)) return false;
    }
    out = makeInt(Int());
    return true;
  });
}

}  // namespace Loop
