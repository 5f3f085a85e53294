/*
 * Sets the program name for fatal reports, sets up huge pages, then runs Main::main on BigStack's
 * large stack, with the command line passed by pointer.
 */
#include "BigStack.hpp"
#include "Fatal.hpp"
#include "HugePages.hpp"
#include "Main.hpp"

namespace {

struct CommandLine {
  int argc;
  char** argv;
};

int interpret(void* arg) {
  auto* line = static_cast<CommandLine*>(arg);
  return Main::main(line->argc, line->argv);
}

}  // namespace

int main(int argc, char** argv) {
  Fatal::setProgramName(argc > 0 && argv[0] != nullptr ? argv[0] : "quilo");
  HugePages::setUp();
  CommandLine line{argc, argv};
  return BigStack::run(interpret, &line);
}
