#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "config/config.h"

namespace config {

// The configuration file as tavrin writes it: every setting with an explanatory comment, in a
// fixed layout, with profiles in ascending byte order of their IDs. The text is checked with
// Parse before it is returned; a configuration that does not survive that fails with "generated
// config did not validate: ..." (Parse's error kept reachable).
base::Result<std::string> renderConfigYAML(const Config& config);

// The text as a double-quoted YAML scalar: a backslash before every double quote and backslash;
// control, separator, format and other invisible characters as escapes (\n, \t, \x1b, \u00a0);
// every other character, and bytes that are not UTF-8, unchanged.
std::string quoteYAMLString(std::string_view text);

}  // namespace config
