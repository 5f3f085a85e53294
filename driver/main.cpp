#include "BigStack.hpp"
#include "Fatal.hpp"
#include "Main.hpp"

int main(int argc, char** argv) {
  Fatal::setProgramName(argc > 0 && argv[0] != nullptr ? argv[0] : "quilo");
  return BigStack::run(Main::main, argc, argv);
}
