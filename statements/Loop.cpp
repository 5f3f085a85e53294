#include "Loop.hpp"

#include "Condition.hpp"
#include "Limits.hpp"
#include "Sequence.hpp"

namespace Loop {

using namespace ModEnvironment;

Eval loop(Eval condition, Eval body, bool whileNonZero, const char* notAnInteger) {
  // A body that is a sequence runs its parts here, one call less per pass; body
  // is held so that its list stays as it is.
  std::vector<Eval> steps = Sequence::parts(body);
  return computation([condition = std::move(condition), body = std::move(body), steps = std::move(steps), whileNonZero,
                      notAnInteger](Context& context, Value& out) {
    Condition::Test go = whileNonZero ? Condition::Test::True : Condition::Test::False;
    Value discarded;
    for (;;) {
      Condition::Test t;
      if (!Condition::test(condition, context, t)) return false;
      if (t == Condition::Test::NotAnInteger) return raise(context, notAnInteger);
      if (t != go) break;
      Limits::loopPass();
      for (const Eval& step : steps) {
        if (!runStep(*step, context, discarded)) return false;
      }
    }
    out = makeInt(Int());
    return true;
  });
}

}  // namespace Loop
