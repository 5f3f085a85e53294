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
// Every statement begins with its keyword's first character, and fails without
// consuming at any other: the parse goes straight to the ones that can match.
template <char C>
bool is(int c) {
  return c == C;
}

ConstructParser pcommand(ConstructParser S, ConstructParser E) {
  return label(choice({
                   startsWith(is<'e'>, ModPdowhile::pdowhile(S, E)),
                   startsWith(is<'p'>, ModPfor::pfor(S, E)),
                   startsWith(is<'r'>, ModPrepeat::prepeat(S, E)),
                   startsWith(is<'d'>, ModPif::pif(S, E)),
                   startsWith(is<'t'>, ModPwritetext::pwritetext()),
                   // A failed simple assignment is given back whole, so that the
                   // element assignment reads the statement again from "fie".
                   startsWith(is<'f'>, try_(ModPlet::plet(E))),
                   startsWith(is<'f'>, ModPletInd::pletInd(E)),
                   startsWith(is<'c'>, ModPwhile::pwhile(S, E)),
                   startsWith(is<'{'>, ModPsegv2::psegv(S)),
                   startsWith(is<'s'>, ModPrint::pprinter<ModPrint::EvalKind>(ModEnvironment::putLine,
                                                                              ModEnvironment::showValue, E)),
                   startsWith(is<'c'>, ModPread::pread(ModEnvironment::appendShowValue, E)),
               }),
               "Comanda corecta.");
}

ConstructParser ppcommand() {
  static const ConstructParser p =
      fix<Eval>([](ConstructParser self) { return pcommand(self, ModPexprLog::pparserLog()); });
  return p;
}

}  // namespace ModPcommand
