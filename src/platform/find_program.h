#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace platform {

// The path of the executable program name: name itself when it holds a "/", else the first
// directory of search_path (a PATH value, entries separated by ":") holding an executable regular
// file of that name. Fails with "<name>: executable file not found in $PATH" (or "<name>: not an
// executable file" for a name with a "/").
base::Result<std::string> FindProgram(std::string_view name, std::string_view search_path);

}  // namespace platform
