#include "ModPcommand.hpp"

#include "ModPdowhile.hpp"
#include "ModPexprLog.hpp"
#include "ModPfor.hpp"
#include "ModPif.hpp"
#include "ModPlet.hpp"
#include "ModPletInd.hpp"
#include "ModPread.hpp"
#include "ModPrepeat.hpp"
#include "ModPrint.hpp"
#include "ModPsegv2.hpp"
#include "ModPwhile.hpp"
#include "ModPwritetext.hpp"

namespace ModPcommand {

using namespace parsing;
using ModEnvironment::Eval;

// statement = dowhile | for | repeat | if | text | try(let) | letInd | while
//           | block | print | read
ConstructParser pcommand(ConstructParser S, ConstructParser E) {
  return label(choice({
                   ModPdowhile::pdowhile(S, E),
                   ModPfor::pfor(S, E),
                   ModPrepeat::prepeat(S, E),
                   ModPif::pif(S, E),
                   ModPwritetext::pwritetext(),
                   // A failed simple assignment is given back whole, so that the
                   // element assignment reads the statement again from "fie".
                   try_(ModPlet::plet(E)),
                   ModPletInd::pletInd(E),
                   ModPwhile::pwhile(S, E),
                   ModPsegv2::psegv(S),
                   ModPrint::pprinter<ModPrint::EvalKind>(ModEnvironment::putLine, ModEnvironment::showValue, E),
                   ModPread::pread(ModEnvironment::appendShowValue, E),
               }),
               "Comanda corecta.");
}

ConstructParser ppcommand() {
  static const ConstructParser p =
      fix<Eval>([](ConstructParser self) { return pcommand(self, ModPexprLog::pparserLog()); });
  return p;
}

}  // namespace ModPcommand
