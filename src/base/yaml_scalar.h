#pragma once

#include <string>
#include <string_view>

namespace base {

// The text as a YAML scalar that every YAML 1.1 and 1.2 reader reads back as that same string:
// plain where that is certain, otherwise double-quoted. Never fails and never spans two lines.
std::string YamlScalar(std::string_view text);

// The text as a double-quoted YAML scalar with backslash escapes for quotes, backslashes,
// control characters and the characters YAML takes for line breaks or byte-order marks.
std::string YamlDoubleQuoted(std::string_view text);

}  // namespace base
