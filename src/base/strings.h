#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace base {

// Surrounding white space (space, tab, CR, LF, VT, FF) removed.
std::string_view TrimSpace(std::string_view text);
bool IsBlank(std::string_view text);
// Splits on every occurrence of sep; an empty text gives one empty piece.
std::vector<std::string_view> Split(std::string_view text, std::string_view sep);
// Every occurrence of from replaced by to.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// Text with every trailing "\n" removed.
std::string_view TrimTrailingNewlines(std::string_view text);
// text in double quotes with backslash escapes, as a %q format shows it.
std::string Quote(std::string_view text);

}  // namespace base
