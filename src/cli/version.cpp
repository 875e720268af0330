/*
 * Chooses between the build constant and the module version, then tidies the choice for display;
 * the overload without arguments passes the constant compiled in through TAVRIN_VERSION.
 */
#include "cli/version.h"

#ifndef TAVRIN_VERSION
#error "TAVRIN_VERSION must be defined by the build"
#endif

namespace cli {

std::string resolveVersion(std::string_view build_constant, std::string_view module_version) {
  return std::string(build_constant.empty() ? module_version : build_constant);
}

std::string displayedVersion(std::string_view build_constant, std::string_view module_version) {
  std::string version = resolveVersion(build_constant, module_version);
  if (version.empty() || version == "(devel)") {
    return "dev";
  }
  // Only one "v" is removed, so "vv1" is shown as "v1".
  if (version.starts_with('v')) {
    version.erase(0, 1);
  }
  return version;
}

std::string displayedVersion() {
  return displayedVersion(TAVRIN_VERSION, "");
}

}  // namespace cli
