#pragma once

#include <string>
#include <string_view>

namespace cli {

// The version before display: the build constant, or the module version recorded at build time
// when the constant is empty.
std::string resolveVersion(std::string_view build_constant, std::string_view module_version);

// The version as shown: "dev" for an empty or "(devel)" version, else without one leading "v".
std::string displayedVersion(std::string_view build_constant, std::string_view module_version);

// displayedVersion of this build's constant (1.0.0 in this release); a C++ executable records no
// module version of its own.
std::string displayedVersion();

}  // namespace cli
