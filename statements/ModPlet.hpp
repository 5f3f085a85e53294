// The simple assignment "fie name = expression", and the assignment step that
// every statement writing the store ends with.
#pragma once

#include "Construct.hpp"

#include <string>

namespace ModPlet {

extern const char* const mylet;  // "fie"

// try("fie") blanks name blanks "=" blanks E blanks, labelled.
parsing::ConstructParser plet(parsing::ConstructParser E);

// The assignment step: runs the value computation, stores its value under the
// key (a pending store change), logs " key=value" and yields the value.
ModEnvironment::Eval attrib2(ModEnvironment::KeyRef key, ModEnvironment::Eval value);

// The assignment step run directly, for statements that make the key as they run.
bool assign(ModEnvironment::Context& context, const ModEnvironment::KeyRef& key, const ModEnvironment::Eval& value,
            ModEnvironment::Value& out);
// Its end, once the value is known: the store change and the log entry.
void storeAndLog(ModEnvironment::Context& context, const ModEnvironment::KeyRef& key,
                 const ModEnvironment::Value& value);

// An element assignment whose log entry keeps the brackets; no construct reaches it.
parsing::ConstructParser plet3(parsing::ConstructParser E);
ModEnvironment::Eval attrib3(std::string name, ModEnvironment::Eval index, ModEnvironment::Eval value);

// Stores the value under the name without logging, then runs the second
// computation and yields its value; no construct reaches it.
ModEnvironment::Eval attrib(std::string name, ModEnvironment::Eval value, ModEnvironment::Eval second);

}  // namespace ModPlet
