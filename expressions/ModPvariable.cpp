#include "ModPvariable.hpp"

#include "ModPdeclnume.hpp"

namespace ModPvariable {

using namespace parsing;
using namespace ModEnvironment;

namespace {

class Variable final : public Computation {
 public:
  explicit Variable(std::string name) : key_(Key::plain(std::move(name))) { variable_ = key_.get(); }

  // Runs only where the key was not found by a lookup already: looks again,
  // which changes nothing, and reports the error.
  bool run(Context& context, Value& out) const override {
    const Value* found = tack(context, key_);
    if (found == nullptr) return raise(context, "Variabila neinitializata:" + std::string(key_->name()));
    copyValue(out, *found);
    return true;
  }

 private:
  KeyRef key_;
};

}  // namespace

Eval var(std::string name) { return std::make_shared<const Variable>(std::move(name)); }

// variable = try(letter) { alphaNum | "_" } blanks
ConstructParser pvariable() {
  static const ConstructParser p = sequence<Eval>(
      [first = try_(letter()), rest = manyChars(ModPdeclnume::nameChar()), skip = blanks()](Seq& s) {
        std::string name(1, s(first));
        name += s(rest);
        s(skip);
        if (s.failed()) return Eval();
        return var(std::move(name));
      });
  return p;
}

}  // namespace ModPvariable
