#include "ModPrint.hpp"

namespace ModPrint {

const char* const myprint = "scrie";

}  // namespace ModPrint
