#pragma once

#include <string>
#include <string_view>

namespace base {

// text with every character in lower case by Unicode's simple case mapping ("É" becomes "é");
// bytes that are not UTF-8 are kept as they are.
std::string ToLower(std::string_view text);

}  // namespace base
