// The statement dispatcher: the one place where the statements are joined.
#pragma once

#include "Construct.hpp"

namespace ModPcommand {

// The statements in their fixed order under the label "Comanda corecta.", with
// S handed to statements that nest statements and E to those with expressions.
parsing::ConstructParser pcommand(parsing::ConstructParser S, parsing::ConstructParser E);

// pcommand applied to itself and the expression parser: the statement parser.
parsing::ConstructParser ppcommand();

}  // namespace ModPcommand
