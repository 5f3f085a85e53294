#include "Sequence.hpp"

#include <vector>

namespace Sequence {

using namespace ModEnvironment;

namespace {

class Steps final : public Computation {
 public:
  std::vector<Eval> steps;

  bool run(Context& context, Value& out) const override {
    for (const Eval& step : steps) {
      if (!runStep(*step, context, out)) return false;
    }
    return true;
  }
};

}  // namespace

std::vector<Eval> parts(const Eval& computation) {
  if (auto* steps = dynamic_cast<const Steps*>(computation.get())) return steps->steps;
  return {computation};
}

Eval then(Eval first, Eval second) {
  // Extended in place when this fold is the list's only holder: nobody else can
  // see the difference.
  if (first.use_count() == 1) {
    if (auto* steps = dynamic_cast<const Steps*>(first.get())) {
      const_cast<Steps*>(steps)->steps.push_back(std::move(second));
      return first;
    }
  }
  auto steps = std::make_shared<Steps>();
  steps->steps.push_back(std::move(first));
  steps->steps.push_back(std::move(second));
  return steps;
}

}  // namespace Sequence
