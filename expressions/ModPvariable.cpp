#include "ModPvariable.hpp"

#include "ModPdeclnume.hpp"

namespace ModPvariable {

using namespace parsing;
using namespace ModEnvironment;

namespace {

class Variable final : public Computation {
 public:
  explicit Variable(std::string name) : key_(Key::plain(name)), name_(std::move(name)) {}

  bool run(Context& context, Value& out) const override {
    bool failed = false;
    const Value* found = view(context, failed);
    if (found == nullptr) return false;
    copyValue(out, *found);
    return true;
  }

  const Value* view(Context& context, bool& failed) const override {
    const Value* found = tack(context, key_);
    if (found == nullptr) {
      failed = true;
      raise(context, "Variabila neinitializata:" + name_);
    }
    return found;
  }

 private:
  KeyRef key_;
  std::string name_;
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
