// The evaluation context of the language: values and their displays, deferred
// integers, the store, and computations with runEvalIO.
#pragma once

#include "DeferredInt.hpp"
#include "Eval.hpp"
#include "Store.hpp"
#include "Value.hpp"
