#pragma once
// The script language's built-in functions (the list in script_host.h).
#include <QString>
#include <vector>

#include "core/value.h"

namespace orv::script {

// Whether `name` (any case) is a built-in function.
bool isBuiltin(const QString& name);
// Calls the built-in; throws VbError for a wrong argument count ("Wrong
// number of arguments or invalid property assignment: '<name>'") or a failure
// of the function itself.
Value callBuiltin(const QString& name, const std::vector<Value>& args);

}  // namespace orv::script
