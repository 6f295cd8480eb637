// Calling one exported function of a component of the installed product.
#pragma once

#include "base/string_list.h"

// Loads the library (by full path; its own folder is searched for what it needs) and calls the
// function. The COM registration entries run without arguments while OLE is initialised; any other
// function gets the non-empty string arguments and may use either calling convention. With an
// expected error value, the result is shown and the call fails when it equals that value. A library or
// function that cannot be found is a success. With run_once, position and list, the entry at
// *position is removed and *position decreased, so that the caller's loop goes on with the next one.
bool CallDllFunction(const char* library_path, const char* function_name, const char* first,
                     const char* second, bool run_once, const char* expected_error, int* position,
                     StringList* list);
